#pragma once
// CDlgBalanceSetup: the modal "电子天平参数设置" dialog for the balance's port
// and polling settings (section ElectronicBalance of the settings file). It
// reads the settings when it opens and writes every key on 确定.

#include <QDialog>

#include "peda/formview/BalanceSettings.h"

namespace Ui {
class CDlgBalanceSetup;
}

class CDlgBalanceSetup : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgBalanceSetup(QWidget* parent = nullptr);
  ~CDlgBalanceSetup() override;

  // Reads the settings (auto-fill on when the key is missing) into the controls.
  void OnInitDialog();
  // Checks and stores the controls; false (dialog stays) on a value out of range.
  bool OnSave();
  // The balance sends by itself: auto-fill can be chosen, the command cannot.
  void OnAutoSend();
  // The balance sends when asked: the command can be edited, auto-fill cannot.
  void OnSendOnCommand();

  // The values shown, as read or as last saved.
  CBalanceSettings m_settings;

  static const QStringList& BaudRates();
  static const QStringList& ParityLetters();  // N O E S M, in list order

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool readControls(CBalanceSettings* s);
  QString iniFile() const;

  Ui::CDlgBalanceSetup* ui;
};
