#pragma once
// CDlgBalance: the modeless "电子天平数据采集" window. It reads a laboratory
// balance on a serial port (settings in section ElectronicBalance of the
// settings file), shows the current reading, optionally asks the balance for
// a weighing at a fixed interval, and writes the reading into the current
// cell of the active form's grid, followed by Enter: on request (F12 here,
// the fill button, or F12 and double-click in a grid through FillIfShown())
// or, with auto-fill, as soon as a reading arrives.
//
// One window per program. The main frame's balance command calls
// ToggleWindow(frame); closing the window ends it (a later command makes it
// anew). Readings go to a CBalanceTarget: by default the form whose widgets
// last had the keyboard focus; the main frame may install a provider that
// answers with its active form instead (SetTargetProvider).

#include <QDialog>
#include <QFont>
#include <functional>

#include "peda/formview/CBalanceTarget.h"
#include "platform/serial/BalanceReader.h"

class QTimer;
namespace Ui {
class CDlgBalance;
}

// 1 while the balance window is meant to be shown: set when it is made and
// shown, cleared when it is closed, toggled by the main frame's command.
extern int g_bBalanceVisible;

class CDlgBalance : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgBalance(QWidget* parent = nullptr);
  ~CDlgBalance() override;

  // Opens the port (a failure is told in a message box; the window stays)
  // and, on success, gives the reading its look and starts polling.
  bool OnInitDialog();
  // Opens the port with the settings; the display shows "0.00" after.
  bool OpenPort();
  // Starts the command timer when the balance sends only when asked, else stops it.
  void LoadSendSettings();
  // Writes the displayed reading into the target form's current cell, then
  // Enter. Without a target: a message-pane line and a beep; false.
  bool FillReading();
  // The settings dialog; on OK the port is opened again with the new settings.
  void OnSettings();
  // What OnSettings does after OK: reopen the port (message box on failure) and poll anew.
  bool ApplySettings();

  void SetReading(const QString& text);
  QString Reading() const;  // the displayed text
  bool IsAutoFill() const { return m_nAutoFill != 0; }
  bool IsPolling() const;
  int PollInterval() const;  // milliseconds; meaningful while polling
  QByteArray CommandBytes() const { return m_commandBytes; }
  bool IsPortOpen() const { return m_reader.IsOpen(); }
  serial::BalanceReader& Reader() { return m_reader; }

  // The window of this program, or null.
  static CDlgBalance* Instance();
  // The grid's F12 and double-click: fills when the window is meant to be shown.
  static bool FillIfShown();
  // The main frame's balance command: the first call makes the window at the
  // frame's top right, `gap` pixels left of the corner, and shows it; later
  // calls hide and show it. Returns the window.
  static CDlgBalance* ToggleWindow(QWidget* frame, int gap = 55);
  // Moves the window to the frame's top right, `gap` pixels left of the corner.
  void PlaceAtFrame(QWidget* frame, int gap);

  // Where readings go; null restores the default (the form last focused).
  using TargetProvider = std::function<CBalanceTarget*()>;
  static void SetTargetProvider(TargetProvider provider);
  static CBalanceTarget* CurrentTarget();

 signals:
  // Every reading, as displayed, before an auto-fill.
  void readingReceived(const QString& reading);

 public slots:
  void reject() override;  // close: the window ends
  void accept() override;  // Enter: nothing

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void onReading(const QString& reading);
  void onTimer();
  QString iniFile() const;
  void tellPortFailure();

  Ui::CDlgBalance* ui;
  serial::BalanceReader m_reader;
  QTimer* m_pTimer;
  QByteArray m_commandBytes;
  int m_nAutoFill = 0;
  QString m_strReading = QStringLiteral("0.00");
  QFont m_fontReading;
};
