/*
 * Drives the balance settings dialog against the ini file of a PedaTestApp. The dialog reads that
 * file when it is constructed, so a test writes its keys first and then creates the dialog; a
 * later change needs a second dialog to be seen. Controls are found by object name, and saving is
 * judged by reading the keys back. One test also follows how the two sending-mode radio buttons
 * enable and disable the other controls.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "peda/formview/CDlgBalanceSetup.h"
#include "platform/profile/Profile.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
const QString kSetupSection = QStringLiteral("ElectronicBalance");

// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test runs on after
// a failed write.
void write(const QString& ini, const char* key, const QString& value) {
  ASSERT_TRUE(profile::writeString(kSetupSection, QString::fromLatin1(key), value, ini));
}
QString read(const QString& ini, const char* key) {
  return profile::getString(kSetupSection, QString::fromLatin1(key), QStringLiteral("<none>"), ini);
}
// Reports a control name that is not found by printing it, then returns the null pointer; ASSERT
// cannot be used in a function that returns a value.
template <typename T>
T* child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(c) << name;
  return c;
}
}  // namespace

TEST(CDlgBalanceSetup, ShowsTheStoredSettings) {
  PedaTestApp app;
  const QString ini = app.iniFile();
  write(ini, "ChuanKouHao", QStringLiteral("2"));
  write(ini, "BoTeLv", QStringLiteral("4800"));
  write(ini, "JiaoYanWei", QStringLiteral("E"));
  write(ini, "ShuJuWei", QStringLiteral("7"));
  write(ini, "TingZhiWei", QStringLiteral("1.5"));
  write(ini, "XieYi", QStringLiteral("2"));
  write(ini, "CharRule", QStringLiteral("12"));
  write(ini, "AutoSend", QStringLiteral("1"));
  write(ini, "SendCommand", QStringLiteral("SI"));
  write(ini, "AddEsc", QStringLiteral("0"));
  write(ini, "SendInterval", QStringLiteral("0.500000"));
  write(ini, "IsAutoFill", QStringLiteral("0"));

  CDlgBalanceSetup dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("电子天平参数设置"));
  // PortDevice is not stored, so the device shown comes from ChuanKouHao: port 2 is ttyS1.
  EXPECT_EQ(child<QComboBox>(&dlg, "combo1118")->currentText(), QStringLiteral("/dev/ttyS1"));
  EXPECT_EQ(child<QComboBox>(&dlg, "combo1102")->currentText(), QStringLiteral("4800"));
  EXPECT_EQ(child<QComboBox>(&dlg, "combo1117")->currentText(), QStringLiteral("偶校验(E)"));
  EXPECT_EQ(child<QComboBox>(&dlg, "combo1119")->currentText(), QStringLiteral("7"));
  EXPECT_EQ(child<QComboBox>(&dlg, "combo1120")->currentIndex(), 1);
  EXPECT_EQ(child<QComboBox>(&dlg, "combo1296")->currentText(), QStringLiteral("RTS / CTS"));
  EXPECT_EQ(child<QComboBox>(&dlg, "combo1297")->currentText(), QStringLiteral("12"));
  EXPECT_TRUE(child<QRadioButton>(&dlg, "radio1304")->isChecked());
  EXPECT_EQ(child<QLineEdit>(&dlg, "edit1305")->text(), QStringLiteral("SI"));
  EXPECT_FALSE(child<QCheckBox>(&dlg, "check1168")->isChecked());
  // AddCR was not written; a missing key counts as on, whereas AddEsc was stored as 0.
  EXPECT_TRUE(child<QCheckBox>(&dlg, "check1169")->isChecked());
  // The stored 0.500000 is shown without its trailing zeros.
  EXPECT_EQ(child<QLineEdit>(&dlg, "edit1306")->text(), QStringLiteral("0.5"));
  EXPECT_FALSE(child<QCheckBox>(&dlg, "check1171")->isChecked());

  // A baud rate that is not in the list selects nothing; an unknown parity the first entry.
  write(ini, "BoTeLv", QStringLiteral("57600"));
  write(ini, "JiaoYanWei", QStringLiteral("Q"));
  CDlgBalanceSetup other;
  EXPECT_EQ(child<QComboBox>(&other, "combo1102")->currentIndex(), -1);
  EXPECT_EQ(child<QComboBox>(&other, "combo1117")->currentIndex(), 0);
}

TEST(CDlgBalanceSetup, SendingModeSwitchesTheControlsThatApply) {
  PedaTestApp app;
  CDlgBalanceSetup dlg;  // AutoSend missing: the balance sends by itself
  auto* command = child<QLineEdit>(&dlg, "edit1305");
  auto* interval = child<QLineEdit>(&dlg, "edit1306");
  auto* esc = child<QCheckBox>(&dlg, "check1168");
  auto* autoFill = child<QCheckBox>(&dlg, "check1171");
  EXPECT_TRUE(child<QRadioButton>(&dlg, "radio1303")->isChecked());
  EXPECT_FALSE(command->isEnabled());
  EXPECT_FALSE(interval->isEnabled());
  EXPECT_FALSE(esc->isEnabled());
  EXPECT_TRUE(autoFill->isEnabled());
  // A missing auto-fill key shows auto-fill on.
  EXPECT_TRUE(autoFill->isChecked());

  // With polling chosen, command, interval and ESC become usable and auto-fill is locked; choosing
  // the other button turns this round again.
  QTest::mouseClick(child<QRadioButton>(&dlg, "radio1304"), Qt::LeftButton);
  EXPECT_TRUE(command->isEnabled());
  EXPECT_TRUE(interval->isEnabled());
  EXPECT_TRUE(esc->isEnabled());
  EXPECT_FALSE(autoFill->isEnabled());
  QTest::mouseClick(child<QRadioButton>(&dlg, "radio1303"), Qt::LeftButton);
  EXPECT_FALSE(command->isEnabled());
  EXPECT_TRUE(autoFill->isEnabled());
}

TEST(CDlgBalanceSetup, SavesEveryKeyAndRefusesAnIntervalOutOfRange) {
  PedaTestApp app;
  const QString ini = app.iniFile();
  CDlgBalanceSetup dlg;
  // setEditText enters the path as if typed, so it need not be an entry of the list.
  child<QComboBox>(&dlg, "combo1118")->setEditText(QStringLiteral("/dev/ttyUSB0"));
  child<QComboBox>(&dlg, "combo1102")->setCurrentIndex(7);  // 19200
  child<QComboBox>(&dlg, "combo1117")->setCurrentIndex(4);  // M
  child<QComboBox>(&dlg, "combo1120")->setCurrentIndex(2);  // 2
  child<QRadioButton>(&dlg, "radio1304")->click();
  child<QLineEdit>(&dlg, "edit1305")->setText(QStringLiteral("Q"));

  // One value below 0.01, one above 60, a word and an empty text. Each has to raise the message
  // and make OnSave return false, with SendInterval still missing from the file.
  for (const char* bad : {"0.005", "61", "abc", ""}) {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("0.01 和 60"));
    child<QLineEdit>(&dlg, "edit1306")->setText(QString::fromLatin1(bad));
    EXPECT_FALSE(dlg.OnSave()) << bad;
    EXPECT_EQ(read(ini, "SendInterval"), QStringLiteral("<none>")) << bad;
  }

  child<QLineEdit>(&dlg, "edit1306")->setText(QStringLiteral("0.25"));
  // Enter does not close the dialog; 确定 saves and closes it.
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  QTest::mouseClick(child<QPushButton>(&dlg, "button1294"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Keys whose controls were not changed are written too, with the defaults shown. ttyUSB0 names
  // no numbered port, so ChuanKouHao keeps 1, and IsAutoFill is saved as 1 although its check box
  // is disabled in polling mode.
  const struct {
    const char* key;
    const char* value;
  } expected[] = {{"PortDevice", "/dev/ttyUSB0"}, {"ChuanKouHao", "1"}, {"BoTeLv", "19200"}, {"JiaoYanWei", "M"},
                  {"ShuJuWei", "8"}, {"TingZhiWei", "2"}, {"XieYi", "0"}, {"CharRule", "16"}, {"AutoSend", "1"},
                  {"SendCommand", "Q"}, {"AddEsc", "1"}, {"AddCR", "1"}, {"AddLF", "1"}, {"SendInterval", "0.250000"},
                  {"IsAutoFill", "1"}};
  for (const auto& e : expected) EXPECT_EQ(read(ini, e.key), QString::fromLatin1(e.value)) << e.key;
}
