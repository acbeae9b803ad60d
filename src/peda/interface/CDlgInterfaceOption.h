#pragma once
// The options of an interface import ("标准接口"): what happens to data that
// already exists (0 update it, 1 keep it) and how the file's specimen
// identifier maps onto the system's specimen keys (0 laboratory number,
// 1 specimen number, 2 borehole number + separator + specimen number). The
// command decides, before the dialog shows, whether the locating group is
// offered at all and whether the combined choice and its separator are locked.

#include <QDialog>
#include <QString>
#include <memory>

class QShowEvent;

namespace Ui {
class CDlgInterfaceOption;
}

class CDlgInterfaceOption : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgInterfaceOption(QWidget* parent = nullptr);
  ~CDlgInterfaceOption() override;

  int m_nUpdate = 1;
  int m_nLocate = 1;
  QString m_strSeparator = QStringLiteral("-");

  // 0 disables the whole locating group.
  void EnableLocateChoice(int enable) { m_nLocateEnabled = enable; }
  // Non-zero disables the combined choice and its separator.
  void LockSeparatorChoice(int lock) { m_nSeparatorLocked = lock; }

  // Sets the controls from the values and applies the enabling rules.
  void OnInitDialog();
  // Takes the controls; refuses a separator that is not one character.
  void OnOK();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onLocateClicked(int choice);

  std::unique_ptr<Ui::CDlgInterfaceOption> m_ui;
  int m_nLocateEnabled = 1;
  int m_nSeparatorLocked = 0;
  bool m_bInitialised = false;
};
