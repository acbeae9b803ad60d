#pragma once
// CDlgOptions: the modal "选项" dialog in which the user chooses the colours
// every data grid uses (current row, odd and even rows and whether they
// differ, cells whose parallel difference exceeds its limit, the test-flag
// cells of the specimen table). It reads the seven keys of section XUANXIANG
// of the settings file when it opens and writes them all on 确认; Cancel
// writes nothing. The main frame's "设置表格颜色..." command runs it through
// ShowGridColorOptions, which also makes the new colours take effect in every
// open form.

#include <QColor>
#include <QDialog>

namespace Ui {
class CDlgOptions;
}
class CColorButton;
class CPEDAFormView;

class CDlgOptions : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgOptions(QWidget* parent = nullptr);
  ~CDlgOptions() override;

  // Reads the settings into the members and the controls (run by the constructor).
  void OnInitDialog();
  // Check box 1168: the odd-row and even-row colours can be chosen only while it is ticked.
  void OnCheckOddEven();
  // Takes the controls' values, writes the seven keys and closes with OK.
  void OnOK();

  // Copies the members into the program's option values and redraws the
  // grids of every open form with them (each form reloads its rows).
  void ApplyToProgram() const;
  // Gives one form's grids the odd/even look of the options and reloads the form.
  static void ApplyToForm(CPEDAFormView* form);

  CColorButton* ColorButton(int id) const;  // 1253 … 1258, null for any other id

  // The values shown; after OK, the values written.
  int m_bOddEvenColors = 0;
  QColor m_clrCurRow;
  QColor m_clrEvenRow;
  QColor m_clrOddRow;
  QColor m_clrPxcBack;
  QColor m_clrPxcFore;
  QColor m_clrTestItem;

 private:
  // Moves the members into the controls (`toControls`) or back.
  void DoDataExchange(bool toControls);
  QString iniFile() const;

  Ui::CDlgOptions* ui;
};

// The "设置表格颜色..." command: runs the dialog and, on OK, applies the new
// colours to the program and every open form. Returns whether OK was chosen.
bool ShowGridColorOptions(QWidget* parent = nullptr);
