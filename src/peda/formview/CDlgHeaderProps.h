#pragma once
// CDlgHeaderProps: the modal "编辑表头属性" dialog of the column-header
// command: header text, header background colour and decimals of one grid
// column, or colour and decimals of several at once. The caller fills the
// members, runs it and stores what it returns (CPEDAFormView::EditColumnHeader).

#include <QColor>
#include <QDialog>
#include <QString>

class CColorButton;
class QComboBox;
class QPlainTextEdit;

namespace Ui {
class CDlgHeaderProps;
}

class CDlgHeaderProps : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgHeaderProps(QWidget* parent = nullptr);
  ~CDlgHeaderProps() override;

  // Shows the members in the controls.
  void OnInitDialog();
  // OnInitDialog, then the modal run.
  int DoModal();
  // Takes the controls' values; false (dialog stays) when the user declines a loss of decimals.
  bool OnOK();
  // The grid's own header colour (the system's button face).
  void OnDefaultColor();

  // The colour of a header the user did not colour.
  static QColor DefaultHeaderColor();

  QString m_strHeaderText;      // one column only; several lines allowed
  QString m_strFieldName;
  QString m_strDecimals;        // the list's text on 确定
  QColor m_color{0, 0, 0};
  bool m_bMultiColumns = false;
  // 0-6 rounding; -2 "未设置" (no rounding); -1 the column has no decimals setting: no choice offered.
  int m_nDecimals = -1;

  CColorButton* ColorButton() const;    // button1282
  QPlainTextEdit* HeaderEdit() const;   // edit1281
  QComboBox* DecimalsList() const;      // combo1102

 private:
  Ui::CDlgHeaderProps* ui;
};
