#pragma once
// The options of the investigation-program export ("接口类型"): the version
// class of the receiving program (0 to 5) and whether an empty grain-size
// fraction is written as 0. Both are kept in PEDA.CFG [KanChaJieKou]
// (kanchaType, KFNullTo0) when the settings file exists. There is no cancel
// button: Esc and the close box cancel.

#include <QDialog>
#include <memory>

namespace Ui {
class CDlgInterfaceType;
}

class CDlgInterfaceType : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgInterfaceType(QWidget* parent = nullptr);
  ~CDlgInterfaceType() override;

  int m_nKanchaType = 0;
  int m_nKFNullTo0 = 0;

  // Reads the settings and sets the controls.
  void OnInitDialog();
  // Button 1284: the results program opens the summary-table template, where the decimals are set.
  void OnOpenTemplate();
  // Reads the controls, stores them in the settings file and closes with OK.
  void OnOK();

 private:
  std::unique_ptr<Ui::CDlgInterfaceType> m_ui;
};
