#include <gtest/gtest.h>

#include "support/EventWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <deque>
#include <memory>

#include "peda/core/SharedRoutines.h"
#include "peda/formview/CBalanceTarget.h"
#include "peda/formview/CDlgBalance.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/serial/HeldQuietTime.h"
#include "platform/serial/PtyPair.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/DataGrid.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {

const QString kBalanceSection = QStringLiteral("ElectronicBalance");

// A form with one grid on a weighing table, as the test forms have.
class WeighingForm : public QWidget, public CBalanceTarget {
 public:
  explicit WeighingForm(CADODataBase* db) : rs(db) {
    EXPECT_TRUE(db->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Weighing (M1 REAL, M2 REAL, M3 REAL)")));
    EXPECT_TRUE(rs.Open(QStringLiteral("select M1, M2, M3 from Weighing"), {}, QStringLiteral("Weighing")));
    auto* layout = new QVBoxLayout(this);
    grid = new CDataGrid(this);
    layout->addWidget(grid);
    grid->SetAllowAddNew(true);
    grid->SetDataSource(&rs);
    grid->SetEnterDirection(CDataGrid::EnterRight);
    resize(500, 300);
  }
  bool FillBalanceReading(const QString& reading) override { return FillGridCellWithReading(grid, reading); }

  CADORecordset rs;
  CDataGrid* grid;
};

// The balance at the other end of the line: it answers every polling
// command with the next of its scripted answers, each answer written in
// one or more pieces a little apart.
class SimulatedBalance : public QObject {
 public:
  explicit SimulatedBalance(const QString& device) {
    serial::SerialSettings s;
    s.device = device;
    opened = port.Open(s);
    QObject::connect(&port, &serial::CSerialPort::dataReceived, this, [this](const QByteArray& b) {
      received += b;
      while (received.contains(command)) {
        received.remove(0, received.indexOf(command) + command.size());
        ++commands;
        answerNext();
      }
    });
  }
  void answerNext() {
    if (answers.empty()) return;
    const QList<QByteArray> pieces = answers.front();
    answers.pop_front();
    int delay = 0;
    for (const QByteArray& piece : pieces) {
      QTimer::singleShot(delay, this, [this, piece] { port.Write(piece); });
      delay += 40;
    }
  }

  serial::CSerialPort port;
  bool opened = false;
  QByteArray command = QByteArray("\x1bp\r\n");
  QByteArray received;
  int commands = 0;
  std::deque<QList<QByteArray>> answers;
};

class CDlgBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bBalanceVisible = 0;
    SetMessageSink([this](const QString& line) { messages << line; });
  }
  void TearDown() override {
    if (CDlgBalance* dlg = CDlgBalance::Instance()) delete dlg;
    CDlgBalance::SetTargetProvider(nullptr);
    SetMessageSink(nullptr);
  }
  void set(const char* key, const QString& value) {
    ASSERT_TRUE(profile::writeString(kBalanceSection, QString::fromLatin1(key), value, app.iniFile()));
  }
  QList<QVariantList> storedRows() {
    CADORecordset q(&app.app().m_dbProject);
    EXPECT_TRUE(q.Open(QStringLiteral("select M1, M2, M3 from Weighing order by rowid")));
    QList<QVariantList> rows;
    for (; !q.IsEOF(); q.MoveNext()) rows.append({q.GetFieldValue(0), q.GetFieldValue(1), q.GetFieldValue(2)});
    return rows;
  }

  PedaTestApp app;
  QStringList messages;
};

}  // namespace

TEST_F(CDlgBalanceTest, PolledReadingsGoIntoTheGridCellByCell) {
  PtyPair pty;
  if (!pty.ready()) GTEST_SKIP() << "socat cannot make a pty pair";
  set("PortDevice", pty.program());
  set("AutoSend", QStringLiteral("1"));
  set("SendInterval", QStringLiteral("0.200000"));
  set("IsAutoFill", QStringLiteral("1"));

  SimulatedBalance balance(pty.device());
  ASSERT_TRUE(balance.opened);
  balance.answers = {
      {"  +123.45 g\r\n"},                     // whole frame
      {"  -0.5", "0 g\r\n"},                   // split in two
      // Noise, then kilograms: the bytes after the noise's line end are
      // kept and joined with the rest of the reading.
      {"OVERLOAD\r\n1.2", "34 kg\r\n"},
  };

  WeighingForm form(&app.app().m_dbProject);
  form.show();
  ASSERT_TRUE(form.grid->SetCurrentCell(form.grid->NewRowLine(), 0));
  CDlgBalance::SetTargetProvider([&] { return static_cast<CBalanceTarget*>(&form); });

  CDlgBalance dlg;
  // The pieces of an answer are one frame however long the machine takes
  // between them: every frame here ends with its line end.
  HeldQuietTime held(dlg.Reader());
  ASSERT_TRUE(held.holding());
  QStringList readings;
  QObject::connect(&dlg, &CDlgBalance::readingReceived, [&](const QString& r) { readings << r; });
  ASSERT_TRUE(dlg.OnInitDialog()) << messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(dlg.IsPolling());
  EXPECT_EQ(dlg.PollInterval(), 200);
  EXPECT_EQ(dlg.CommandBytes(), QByteArray("\x1bp\r\n"));

  waitFor([&] { return readings.size() >= 3; });
  EXPECT_EQ(readings.mid(0, 3), (QStringList{QStringLiteral("+123.45"), QStringLiteral("-0.50"), QStringLiteral("1234.000000")}));
  EXPECT_EQ(dlg.Reading(), QStringLiteral("1234.000000"));
  // Three cells filled left to right; Enter at the last one wrote the row.
  const QList<QVariantList> rows = storedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), 123.45);
  EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), -0.5);
  EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 1234.0);
  // The noise was reported, not written anywhere.
  EXPECT_EQ(messages.filter(QStringLiteral("没有读数")).size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(messages.filter(QStringLiteral("OVERLOAD")).size() == 1);
  EXPECT_GE(balance.commands, 3);
}

TEST_F(CDlgBalanceTest, FillingByHandAndWithoutAForm) {
  PtyPair pty;
  if (!pty.ready()) GTEST_SKIP() << "socat cannot make a pty pair";
  set("PortDevice", pty.program());
  SimulatedBalance balance(pty.device());
  ASSERT_TRUE(balance.opened);

  WeighingForm form(&app.app().m_dbProject);
  CDlgBalance dlg;
  ASSERT_TRUE(dlg.OnInitDialog());
  EXPECT_FALSE(dlg.IsPolling());  // the balance sends by itself
  EXPECT_FALSE(dlg.IsAutoFill());
  EXPECT_EQ(dlg.Reading(), QStringLiteral("0.00"));
  balance.port.Write("  +42.10 g\r\n");
  waitFor([&] { return dlg.Reading() != QStringLiteral("0.00"); });
  EXPECT_EQ(dlg.Reading(), QStringLiteral("+42.10"));
  EXPECT_TRUE(storedRows().isEmpty());  // no auto-fill

  // No form to write into: a message-pane line, nothing else.
  EXPECT_FALSE(dlg.FillReading());
  EXPECT_EQ(messages.filter(QStringLiteral("无法将读数填入到表格内!请确保已经打开表格!")).size(), 1);

  form.show();
  ASSERT_TRUE(form.grid->SetCurrentCell(form.grid->NewRowLine(), 1));
  CDlgBalance::SetTargetProvider([&] { return static_cast<CBalanceTarget*>(&form); });

  // The form's key handler sees the Enter that follows a reading.
  QList<int> keysSeen;
  QObject::connect(form.grid, &CDataGrid::keyDown, [&](int* key, int shift) { keysSeen << *key << shift; });

  // F12 in the window fills (the reading as displayed, also when typed over);
  // Enter in the window does nothing.
  dlg.show();
  dlg.SetReading(QStringLiteral("7.5"));
  QTest::keyClick(&dlg, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  QTest::keyClick(&dlg, Qt::Key_F12);
  EXPECT_EQ(form.grid->CurrentColumn(), 2);  // Enter moved on
  EXPECT_EQ(form.grid->Column(1).Text(), QStringLiteral("7.5"));
  EXPECT_EQ(keysSeen, (QList<int>{Qt::Key_Return, 0}));

  // The grid's F12 fills only while the window is meant to be shown.
  dlg.SetReading(QStringLiteral("8.25"));
  g_bBalanceVisible = 0;
  EXPECT_FALSE(CDlgBalance::FillIfShown());
  g_bBalanceVisible = 1;
  EXPECT_TRUE(CDlgBalance::FillIfShown());
  // Enter in the last cell of the new row wrote it.
  const QList<QVariantList> rows = storedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0][0].isNull());
  EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 7.5);
  EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 8.25);

  // A form that takes Enter itself: the reading is in the cell, the cursor stays.
  QObject::connect(form.grid, &CDataGrid::keyDown, [](int* key, int) { *key = 0; });
  const int column = form.grid->CurrentColumn();
  dlg.SetReading(QStringLiteral("9.0"));
  EXPECT_TRUE(dlg.FillReading());
  EXPECT_EQ(form.grid->CurrentColumn(), column);
  EXPECT_EQ(form.grid->EditText(), QStringLiteral("9.0"));
}

TEST_F(CDlgBalanceTest, TheFormThatLastHadTheFocusReceivesTheReading) {
  CDlgBalance dlg;  // the port is not needed to fill by hand
  WeighingForm first(&app.app().m_dbProject), second(&app.app().m_dbProject);
  for (WeighingForm* f : {&first, &second}) {
    f->show();
    ASSERT_TRUE(f->grid->SetCurrentCell(f->grid->NewRowLine(), 0));
  }
  QApplication::setActiveWindow(&second);
  second.grid->setFocus();
  waitFor([&] {
    return second.grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == second.grid;
  });
  // Clicking into the balance window does not make it the target.
  QApplication::setActiveWindow(&dlg);
  dlg.show();
  dlg.SetReading(QStringLiteral("3.5"));
  EXPECT_TRUE(dlg.FillReading());
  EXPECT_EQ(second.grid->Column(0).Text(), QStringLiteral("3.5"));
  EXPECT_TRUE(first.grid->Column(0).Text().isEmpty());
}

TEST_F(CDlgBalanceTest, TheFramesCommandShowsHidesAndShowsOneWindow) {
  PtyPair pty;
  if (!pty.ready()) GTEST_SKIP() << "socat cannot make a pty pair";
  set("PortDevice", pty.program());
  QMainWindow frame;
  frame.setGeometry(100, 80, 900, 600);
  frame.show();

  CDlgBalance* dlg = CDlgBalance::ToggleWindow(&frame);
  ASSERT_TRUE(dlg);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(g_bBalanceVisible, 1);
  EXPECT_EQ(dlg->frameGeometry().left(), frame.frameGeometry().left() + frame.frameGeometry().width() - dlg->frameGeometry().width() - 55);
  EXPECT_EQ(dlg->frameGeometry().top(), frame.frameGeometry().top());
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("电子天平数据采集"));

  EXPECT_EQ(CDlgBalance::ToggleWindow(&frame), dlg);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(g_bBalanceVisible, 0);
  EXPECT_EQ(CDlgBalance::ToggleWindow(&frame), dlg);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(g_bBalanceVisible, 1);

  // Closing ends the window; the next command makes a new one.
  QTest::keyClick(dlg, Qt::Key_Escape);
  EXPECT_EQ(g_bBalanceVisible, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CDlgBalance::Instance(), nullptr);

  // A port that cannot be opened is told; the window still comes.
  set("PortDevice", QStringLiteral("/dev/no-such-balance"));
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("端口打开失败!请检查参数设置."));
  CDlgBalance* again = CDlgBalance::ToggleWindow(&frame);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isVisible());
  EXPECT_FALSE(again->IsPortOpen());
  EXPECT_EQ(again->Reading(), QStringLiteral("0.00"));
}

TEST_F(CDlgBalanceTest, NewSettingsReopenThePortAndChangeThePolling) {
  PtyPair pty;
  if (!pty.ready()) GTEST_SKIP() << "socat cannot make a pty pair";
  set("PortDevice", pty.program());
  set("AutoSend", QStringLiteral("1"));
  set("SendInterval", QStringLiteral("0.500000"));
  CDlgBalance dlg;
  ASSERT_TRUE(dlg.OnInitDialog());
  EXPECT_TRUE(dlg.IsPolling());
  EXPECT_EQ(dlg.PollInterval(), 500);

  // Through the settings dialog: switching to "the balance sends by itself" stops the commands.
  QTimer::singleShot(0, [] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_TRUE(modal);
    modal->findChild<QRadioButton*>(QStringLiteral("radio1303"))->click();
    modal->findChild<QPushButton*>(QStringLiteral("button1294"))->click();
  });
  dlg.OnSettings();
  EXPECT_TRUE(dlg.IsPortOpen());
  EXPECT_FALSE(dlg.IsPolling());
  EXPECT_EQ(profile::getString(kBalanceSection, QStringLiteral("AutoSend"), QString(), app.iniFile()), QStringLiteral("0"));
  // The settings dialog showed auto-fill on (key missing) and saved it: now the window fills at once.
  EXPECT_TRUE(dlg.IsAutoFill());

  // A port that no longer opens: the message, and nothing is sent.
  set("PortDevice", QStringLiteral("/dev/no-such-balance"));
  set("AutoSend", QStringLiteral("1"));
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("端口打开失败!请检查参数设置."));
  EXPECT_FALSE(dlg.ApplySettings());
  EXPECT_FALSE(dlg.IsPortOpen());
}
