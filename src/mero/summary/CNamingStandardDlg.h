#pragma once
// "请选择室内定名依据": the standard the soils of the results summary are
// named by, asked at every generation. The buttons are listed in the order
// laboratories look for them, which is not the order of the codes.

#include <QDialog>

class QButtonGroup;

class CNamingStandardDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CNamingStandardDlg(QWidget* parent = nullptr);
  // The chosen standard, 0-6 (naming::Standard); 0 at construction.
  int m_nStandard = 0;
  int exec() override;
  void accept() override;
  QButtonGroup* group() const { return m_pGroup; }

 private:
  QButtonGroup* m_pGroup;
};
