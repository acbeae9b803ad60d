// A form's header row follows its specimen like a grid row, and a window
// that must drop the specimen it shows says so before it takes another key.
//
// Headers: the form open on ZK1-1 through the main window; the specimen
// renamed (here in the specimen table, by another program, by another
// program and straight back with a look in between or without one); a
// header value typed; the project closed. The value is stored under the
// specimen's number at the end, nothing is refused, and no row is left
// under a number the specimen no longer has.
//
// Dropping: another program unticks the shown specimen's test, or deletes
// the specimen quick entry's cursor is on, while keys are already on their
// way; at the next look the window shows a box naming the specimen, and the
// keys typed before it land nowhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "common/LabTests.h"
#include "common/SpecimenFlags.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "platform/ado/ADORecordset.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/SpecimenRows.h"
#include "support/peda/FormWalk.h"

namespace {

struct HeaderFrame : MainFrameWithPane {
  CADODataBase& db() { return t.app().m_dbProject; }
  int project() const { return formHost().Project().id; }
};

// ZK1-1 and ZK1-2 with the command's test (and the moisture test), ZK1-1
// with a row of `headerTable` when given, the form open on ZK1-1.
CPEDAFormView* openOnFirst(HeaderFrame& f, const TestFormCase& k, const char* headerTable = nullptr,
                           bool headerRow = true) {
  const cmd::Command* c = cmd::findCommand(k.command);
  if (!c) return nullptr;
  QStringList flags{QStringLiteral("SY_HSL")};
  if (!c->flag.isEmpty() && !flags.contains(c->flag)) flags << c->flag;
  AddTwoSpecimens(f.t, flags);
  // A moisture of each specimen, which quick entry shows.
  for (const char* sybh : {"1", "2"})
    f.db().Execute(QStringLiteral("insert into HanShuiLv (GCSY, ZKBH, SYBH) select ?, 'ZK1', ? where not exists "
                                  "(select 1 from HanShuiLv where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?)"),
                   {f.project(), QLatin1String(sybh), f.project(), QLatin1String(sybh)});
  f.db().Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 23.8 where GCSY = ?"), {f.project()});
  if (headerTable && !headerRow)
    f.db().Execute(QStringLiteral("delete from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                       .arg(QLatin1String(headerTable)),
                   {f.project()});
  else if (headerTable)
    f.db().Execute(QStringLiteral("insert into %1 (GCSY, ZKBH, SYBH) select ?, 'ZK1', '1' where not exists "
                                  "(select 1 from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1')")
                       .arg(QLatin1String(headerTable)),
                   {f.project(), f.project()});
  return OpenFormOfCase(f.frame, k, WalkEvents::RunQueued);
}

// A header value of a form: the combo or edit it is typed into and where it is stored.
struct HeaderField {
  TestFormCase form;
  const char* control;
  const char* table;
  const char* field;
  const char* value;
};

const HeaderField kHeaderFields[] = {
    {{cmd::DirectShear, -1}, "combo1146", "ZhiJian", "ZJ_SYFZR", "zhang"},
    {{cmd::TriaxialUU, -1}, "combo1146", "SanZhou", "SZ_SYFZR", "zhang"},
    {{cmd::LimitsCone, -1}, "combo1146", "JieXianHanShuiLv", "JXHS_SYFZR", "zhang"},
    {{cmd::RelativeDensity, -1}, "combo1146", "XDMiDu", "XDMD_SYFZR", "zhang"},
    {{cmd::Unconfined, -1}, "combo1146", "WuCeKangYa", "WC_SYFZR", "zhang"},
    {{cmd::Compaction, -1}, "combo1146", "JSShiYan", "JSSY_SYFZR", "zhang"},
    {{cmd::SaturatedSelfWeightPressure, -1}, "combo1146", "ShiXianZZXS", "SX_SYFZR", "zhang"},
    {{cmd::CollapseSingleLine, -1}, "combo1146", "ShiXian", "SX_SYFZR", "zhang"},
    {{cmd::MoistureOven, 0}, "combo1146", "HanShuiLv", "HSL_SYFZR", "zhang"},
    {{cmd::GradingSieve, -1}, "combo1140", "KeFenSX", "KFXS_SYFZR", "zhang"},
    {{cmd::GradingHydrometer, -1}, "combo1140", "KeFenMDJ", "KFMDJ_SYFZR", "zhang"},
    {{cmd::GradingPipette, -1}, "combo1140", "KeFenYYG", "KFYYG_SYFZR", "zhang"},
    {{cmd::Consolidation, -1}, "edit1190", "GuJie", "GJ_HDH", "R7"},
};

void typeHeader(CPEDAFormView* form, const HeaderField& h) {
  QLineEdit* edit = form->findChild<QLineEdit*>(QLatin1String(h.control));
  if (auto* combo = form->findChild<QComboBox*>(QLatin1String(h.control))) edit = combo->lineEdit();
  ASSERT_NE(edit, nullptr) << h.control;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QLatin1String(h.value));
  QTest::keyClick(edit, Qt::Key_Tab);
  runQueuedEvents();
}

// Another program's write, begun while a box is up: "" when it got the
// write lock at once, else why not (the box's store still held it).
QString otherWritesNow(HeaderFrame& f) {
  CADODataBase other;
  other.SetBusyTimeout(0);
  if (!other.Open(f.db().GetPath()) || !other.Execute(QStringLiteral("BEGIN IMMEDIATE"))) return other.GetLastError();
  other.Execute(QStringLiteral("ROLLBACK"));
  return {};
}

QString storedUnder(HeaderFrame& f, const HeaderField& h, const QString& specimen, int project) {
  CADORecordset rs(&f.db());
  if (!rs.Open(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?")
                   .arg(QLatin1String(h.field), QLatin1String(h.table)),
               {project, specimen}) ||
      rs.IsEOF())
    return QStringLiteral("<no row>");
  return rs.GetFieldValue(0).toString();
}

// The header's rows of the project, "ZKBH-SYBH:value" each.
std::string headerRows(HeaderFrame& f, const HeaderField& h) {
  CADORecordset rs(&f.db());
  if (!rs.Open(QStringLiteral("select ZKBH, SYBH, %1 from %2 where GCSY = ?").arg(QLatin1String(h.field),
                                                                                 QLatin1String(h.table)),
               {f.project()}))
    return "unreadable";
  std::string out;
  for (; !rs.IsEOF(); rs.MoveNext())
    out += QStringLiteral(" %1-%2:%3")
               .arg(rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH")),
                    rs.GetFieldValue(2).toString())
               .toStdString();
  return out;
}

// How the specimen is renamed before the header is typed; it ends as ZK1-<end>.
struct RenameSequence {
  const char* name;
  const char* end;
  std::function<void(HeaderFrame&)> run;
};

std::vector<RenameSequence> renameSequences() {
  return {
      {"renamed here (control)", "1E",
       [](HeaderFrame& f) {
         RenameInSpecimenTable(f.frame, QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("1E"));
       }},
      {"renamed elsewhere", "1X",
       [](HeaderFrame& f) {
         RenameSpecimenElsewhere(f.db().GetPath(), f.project(), {QStringLiteral("ZK1"), QStringLiteral("1")},
                                 QStringLiteral("1X"));
         f.idleMoment();
       }},
      {"renamed elsewhere and back, seen between", "1",
       [](HeaderFrame& f) {
         RenameSpecimenElsewhere(f.db().GetPath(), f.project(), {QStringLiteral("ZK1"), QStringLiteral("1")},
                                 QStringLiteral("1X"));
         f.idleMoment();
         RenameSpecimenElsewhere(f.db().GetPath(), f.project(), {QStringLiteral("ZK1"), QStringLiteral("1X")},
                                 QStringLiteral("1"));
         f.idleMoment();
       }},
      {"renamed elsewhere and back, unseen", "1",
       [](HeaderFrame& f) {
         RenameSpecimenElsewhere(f.db().GetPath(), f.project(), {QStringLiteral("ZK1"), QStringLiteral("1")},
                                 QStringLiteral("1X"));
         RenameSpecimenElsewhere(f.db().GetPath(), f.project(), {QStringLiteral("ZK1"), QStringLiteral("1X")},
                                 QStringLiteral("1"));
         f.idleMoment();
       }},
  };
}

class HeaderAfterRename : public ::testing::TestWithParam<HeaderField> {};

}  // namespace

TEST_P(HeaderAfterRename, IsStoredUnderTheNumberTheSpecimenHasNow) {
  const HeaderField& h = GetParam();
  for (const RenameSequence& sequence : renameSequences()) {
    SCOPED_TRACE(sequence.name);
    HeaderFrame f;
    ScriptedBoxes boxes;
    boxes.allow(QString());  // what is said is looked at below
    CPEDAFormView* form = openOnFirst(f, h.form, h.table);
    ASSERT_NE(form, nullptr);
    SCOPED_TRACE(form->metaObject()->className());
    const int project = f.project();

    sequence.run(f);
    typeHeader(form, h);
    ASSERT_TRUE(f.frame.OnProjectClose()) << "关闭工程 stopped";
    runQueuedEvents();

    EXPECT_EQ(storedUnder(f, h, QLatin1String(sequence.end), project).toStdString(), h.value)
        << (boxes.shown() + f.pane).join(QLatin1Char('\n')).toStdString() << "\nrows:" << headerRows(f, h);
    for (const char* gone : {"1", "1E", "1X"})
      if (QLatin1String(gone) != QLatin1String(sequence.end))
        EXPECT_EQ(storedUnder(f, h, QLatin1String(gone), project).toStdString(), "<no row>") << gone;
    for (const QString& said : boxes.shown() + f.pane) {
      EXPECT_FALSE(said.contains(QStringLiteral("没有写入数据库"))) << said.toStdString();
      EXPECT_FALSE(said.contains(QStringLiteral("本程序的其它窗口"))) << said.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFormWithAHeader, HeaderAfterRename, ::testing::ValuesIn(kHeaderFields),
                         [](const ::testing::TestParamInfo<HeaderField>& info) {
                           return std::string(info.param.table) + "_" + info.param.field;
                         });

namespace {
// What became of ZK1-1's header row between the form reading it and the
// save (as the box is left, or at 关闭工程), the other program's part in it,
// and what the save does.
struct HeaderBranch {
  const char* name;
  bool rowWhenShown;
  const char* otherDoes;  // SQL of the other program on the header's table (%1), or none
  bool typed;             // the header value typed before closing
  const char* box;        // a part of the box the save shows, or none
  const char* stored;     // the header column's value afterwards; none: the value typed
};

const HeaderBranch kHeaderBranches[] = {
    {"the row shown", true, nullptr, true, nullptr, nullptr},
    {"the row shown and deleted since", true, "delete from %1 where GCSY = ?", true, "中已没有本试样的行",
     "<no row>"},
    {"a row made elsewhere since none was shown", false, "insert into %1 (GCSY,ZKBH,SYBH,%2) values (?,'ZK1','1','li')",
     true, "表头所在的行已被另行写入", "li"},
    {"a row made elsewhere, nothing typed", false,
     "insert into %1 (GCSY,ZKBH,SYBH,%2) values (?,'ZK1','1','li')", false, nullptr, "li"},
    // No readings, results or curve: what the user typed makes the row, and
    // nothing typed makes none.
    {"no row, only the header typed", false, nullptr, true, nullptr, nullptr},
    {"no row, nothing typed", false, nullptr, false, nullptr, "<no row>"},
};

class HeaderSaveBranches : public ::testing::TestWithParam<HeaderField> {};
}  // namespace

TEST_P(HeaderSaveBranches, EachFateOfTheRowIsStoredOrRefusedAsItShouldBe) {
  const HeaderField& h = GetParam();
  for (const HeaderBranch& b : kHeaderBranches) {
    SCOPED_TRACE(b.name);
    HeaderFrame f;
    CPEDAFormView* form = openOnFirst(f, h.form, h.table, b.rowWhenShown);
    ASSERT_NE(form, nullptr);
    const int project = f.project();
    if (b.otherDoes) {
      CADODataBase other;
      ASSERT_TRUE(other.Open(f.db().GetPath()));
      ASSERT_TRUE(other.Execute(QString::fromLatin1(b.otherDoes).arg(QLatin1String(h.table), QLatin1String(h.field)),
                                {project}))
          << other.GetLastError().toStdString();
    }
    {
      ScriptedBoxes boxes;
      if (b.box) boxes.expect(QString::fromUtf8(b.box));
      // The value is stored as its box is left, or at 关闭工程: either way one box.
      if (b.typed) typeHeader(form, h);
      ASSERT_TRUE(f.frame.OnProjectClose()) << "关闭工程 stopped";
      runQueuedEvents();
      EXPECT_EQ(boxes.shown().size(), b.box ? 1 : 0) << boxes.shown().join(QLatin1Char('|')).toStdString();
      if (b.box && !boxes.shown().isEmpty())
        EXPECT_TRUE(boxes.shown().front().startsWith(QStringLiteral("试样ZK1-1:"))) << "the box names the specimen";
    }
    EXPECT_EQ(storedUnder(f, h, QStringLiteral("1"), project).toStdString(), b.stored ? b.stored : h.value)
        << headerRows(f, h);
  }
}

// A specimen without a row shows the staff of the specimen shown before
// (the date it clears): leaving it untouched makes no row for it.
TEST_P(HeaderSaveBranches, StaffLeftFromTheSpecimenBeforeMakeNoRow) {
  const HeaderField& h = GetParam();
  HeaderFrame f;
  CPEDAFormView* form = openOnFirst(f, h.form, h.table);
  ASSERT_NE(form, nullptr);
  const int project = f.project();
  f.db().Execute(QStringLiteral("delete from %1 where GCSY = ? and SYBH = '2'").arg(QLatin1String(h.table)), {project});
  typeHeader(form, h);
  ScriptedBoxes boxes;
  form->MoveNextSpecimen();
  runQueuedEvents();
  QString borehole, specimen;
  ASSERT_TRUE(form->GetCurrentSpecimen(&borehole, &specimen));
  ASSERT_EQ(specimen.toStdString(), "2");
  ASSERT_TRUE(f.frame.OnProjectClose()) << "关闭工程 stopped";
  runQueuedEvents();
  EXPECT_EQ(storedUnder(f, h, QStringLiteral("1"), project).toStdString(), h.value) << headerRows(f, h);
  EXPECT_EQ(storedUnder(f, h, QStringLiteral("2"), project).toStdString(), "<no row>") << headerRows(f, h);
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
}

// Another program deletes ZK1-1 while the form shows it and makes it again
// under its numbers, its header row under the row id and version of the
// one shown (a program writing the rows itself): the header typed for the
// specimen that went is refused with a box saying so, and nothing of it
// reaches the new ZK1-1.
TEST_P(HeaderSaveBranches, AHeaderOfASpecimenMadeAgainTakesNothing) {
  const HeaderField& h = GetParam();
  HeaderFrame f;
  CPEDAFormView* form = openOnFirst(f, h.form, h.table);
  ASSERT_NE(form, nullptr);
  const int project = f.project();
  f.idleMoment();
  const QString table = QLatin1String(h.table);
  const cmd::Command* c = cmd::findCommand(h.form.command);
  ASSERT_NE(c, nullptr);
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    CADORecordset rs(&other);
    ASSERT_TRUE(rs.Open(QStringLiteral("select rowid from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'").arg(table),
                        {project}));
    ASSERT_FALSE(rs.IsEOF());
    const qint64 rowid = rs.GetFieldValue(0).toLongLong();
    rs.Close();
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                              {project}));
    QString flags = QStringLiteral("SY_HSL");
    if (!c->flag.isEmpty() && c->flag != flags) flags += QStringLiteral(", ") + c->flag;
    ASSERT_TRUE(other.Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, %1) "
                                             "values (?, 'ZK1', '1', 'ZK1-1', 1, 'ZK', 1, %2)")
                                  .arg(flags, flags.contains(QLatin1Char(',')) ? QStringLiteral("-1, -1") : QStringLiteral("-1")),
                              {project}))
        << other.GetLastError().toStdString();
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'").arg(table),
                              {project}));
    ASSERT_TRUE(other.Execute(
        QStringLiteral("insert into %1 (rowid, GCSY, ZKBH, SYBH) values (?, ?, 'ZK1', '1')").arg(table), {rowid, project}))
        << other.GetLastError().toStdString();
  }
  ScriptedBoxes boxes;
  // While the refusal is read, another program writes at once: the refused
  // save holds no lock.
  QStringList blocked;
  boxes.allow(QStringLiteral("另行加入的另一个试样"), IDOK, [&] {
    if (const QString why = otherWritesNow(f); !why.isEmpty()) blocked << why;
  });
  boxes.allow(QString());  // what is said is looked at below
  typeHeader(form, h);
  ASSERT_TRUE(f.frame.OnProjectClose()) << "关闭工程 stopped";
  runQueuedEvents();
  EXPECT_TRUE(blocked.isEmpty()) << blocked.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(storedUnder(f, h, QStringLiteral("1"), project).toStdString(), "") << headerRows(f, h);
  bool named = false;
  for (const QString& said : boxes.shown())
    named = named || said.contains(QStringLiteral("试样ZK1-1:已被其它程序删除,现在的试样ZK1-1是其它程序另行加入的另一个试样"));
  EXPECT_TRUE(named) << (boxes.shown() + f.pane).join(QLatin1Char('\n')).toStdString();
}

// Every form whose header row is made by its save: direct shear, a triaxial
// test, the cone limits, relative density, unconfined compression,
// compaction, a classic test, the three particle-size analyses (the sieve
// analysis's staff in a second header row, beside its masses) and
// consolidation (its summary row saved with the load steps that follow it).
// The collapse forms' rows come with the specimen's test flag alone.
INSTANTIATE_TEST_SUITE_P(FormsOnTheDoor, HeaderSaveBranches,
                         ::testing::Values(kHeaderFields[0], kHeaderFields[1], kHeaderFields[2], kHeaderFields[3],
                                           kHeaderFields[4], kHeaderFields[5], kHeaderFields[8], kHeaderFields[9],
                                           kHeaderFields[10], kHeaderFields[11], kHeaderFields[12]),
                         [](const ::testing::TestParamInfo<HeaderField>& info) {
                           return std::string(info.param.table);
                         });

namespace {
// Key presses as the window system queues them for the widget with the focus.
void queueKeys(const QString& text) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr) << "no widget has the focus";
  for (const QChar c : text) {
    const int key = c == QLatin1Char('.') ? int(Qt::Key_Period)
                    : c.isDigit()         ? Qt::Key_0 + c.digitValue()
                                          : Qt::Key_A + (c.toUpper().unicode() - 'A');
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
  }
}
}  // namespace

// Another program unticks the consolidation test of the specimen the form
// shows while the technician types its ring number: a box names the
// specimen before the form, now on ZK1-2, takes a key, and the keys typed
// before the box reach neither the box nor ZK1-2's header.
TEST(ShownSpecimenDropped, AnUntickElsewhereIsToldBeforeTheNextKey) {
  HeaderFrame f;
  CPEDAFormView* form = openOnFirst(f, {cmd::Consolidation, -1});
  ASSERT_NE(form, nullptr);
  auto* ring = form->findChild<QLineEdit*>(QStringLiteral("edit1190"));
  ASSERT_NE(ring, nullptr);
  ring->setFocus();
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    QString error;
    ASSERT_TRUE(specimen::DeleteTestRows(other, f.project(), QStringLiteral("SY_GJSY"),
                                         {QStringLiteral("ZK1"), QStringLiteral("1")}, &error))
        << error.toStdString();
    ASSERT_TRUE(other.Execute(
        QStringLiteral("update ShiYang set SY_GJSY = 0 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"), {f.project()}));
  }
  queueKeys(QStringLiteral("R1"));
  const QString told = QStringLiteral("其它程序已去掉试样ZK1-1的该项试验");
  {
    ScriptedBoxes boxes;
    QString ringWhenTold = QStringLiteral("box never shown");
    boxes.expect(told, IDOK, [&] { ringWhenTold = ring->text(); });
    f.idleMoment();
    runQueuedEvents();
    ASSERT_EQ(boxes.shown().size(), 1) << boxes.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.shown().front().endsWith(QStringLiteral("本窗口现在显示试样ZK1-2!")))
        << "the box says where the next key goes: " << boxes.shown().front().toStdString();
    EXPECT_EQ(ringWhenTold.toStdString(), "") << "a key reached the form before the box";
  }
  QString borehole, specimen;
  ASSERT_TRUE(form->GetCurrentSpecimen(&borehole, &specimen));
  EXPECT_EQ(specimen.toStdString(), "2");
  EXPECT_EQ(ring->text().toStdString(), "") << "keys typed before the box landed on ZK1-2";
  for (CChildFrame* c : f.frame.ChildFrames()) c->close();
  runQueuedEvents();
  CADORecordset rs(&f.db());
  ASSERT_TRUE(rs.Open(QStringLiteral("select count(*) from GuJie where GCSY = ? and GJ_HDH = 'R1'"), {f.project()}));
  EXPECT_EQ(rs.GetFieldValue(0).toInt(), 0);
}

// Another program deletes the specimen quick entry's cursor is on while a
// moisture is being typed: the rows move up, a box names ZK1-1 before the
// grid takes a key, and the digits typed before it land on no row.
TEST(ShownSpecimenDropped, ADeletionElsewhereUnderQuickEntrysCursorIsToldBeforeTheNextKey) {
  HeaderFrame f;
  CPEDAFormView* form = openOnFirst(f, {cmd::QuickInput, -1});
  ASSERT_NE(form, nullptr);
  CTestGridCtrl* g = form->GetCurrentGrid();
  ASSERT_NE(g, nullptr);
  const int moisture = g->ColumnIndex(QStringLiteral("HSL_HSLV"));
  ASSERT_GE(moisture, 0);
  ASSERT_EQ(g->Column(QStringLiteral("SYBH")).CellValue(0).toString().toStdString(), "1");
  ASSERT_TRUE(g->SetCurrentCell(0, moisture));
  g->setFocus();
  runQueuedEvents();
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    QString error;
    ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, f.project(), {{QStringLiteral("ZK1"), QStringLiteral("1")}},
                                                 &error))
        << error.toStdString();
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                              {f.project()}));
  }
  queueKeys(QStringLiteral("31"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("试样ZK1-1已被其它程序删除"));
    f.idleMoment();
    runQueuedEvents();
    ASSERT_EQ(boxes.shown().size(), 1) << boxes.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.shown().front().endsWith(QStringLiteral("光标现在在试样ZK1-2的行上!")))
        << "the box says where the next key goes: " << boxes.shown().front().toStdString();
  }
  ASSERT_GE(g->RecordCount(), 1);
  EXPECT_EQ(g->Column(QStringLiteral("SYBH")).CellValue(0).toString().toStdString(), "2");
  EXPECT_FALSE(g->DataChanged()) << "keys typed before the box began an edit of ZK1-2's row";
  for (CChildFrame* c : f.frame.ChildFrames()) c->close();
  runQueuedEvents();
  CADORecordset rs(&f.db());
  ASSERT_TRUE(rs.Open(QStringLiteral("select HSL_HSLV from HanShuiLv where GCSY = ? and SYBH = '2'"), {f.project()}));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 23.8);
}

namespace {
// A grid over several specimens, the cursor on ZK1-2's first row, and what
// another program does above it.
enum class Elsewhere { DeleteZK11, UntickZK11, AddZK01 };
struct RowAboveGone {
  const char* name;
  TestFormCase form;
  const char* field;  // the cell the cursor is on
  const char* typed;  // what the technician types there
  Elsewhere act;
  bool typing;        // the technician has begun the reading when the other program acts
  const char* told;   // what the box says of the row above
  const char* table;  // where the typed value is stored, and its column
  const char* column;
};

const RowAboveGone kRowsAboveGone[] = {
    {"quick entry, ZK1-1 deleted", {cmd::QuickInput, -1}, "HSL_HSLV", "25.5", Elsewhere::DeleteZK11, false,
     "试样ZK1-1已被其它程序删除", "HanShuiLv", "HSL_HSLV"},
    {"quick entry, ZK1-1 deleted while ZK1-2's moisture is typed", {cmd::QuickInput, -1}, "HSL_HSLV", "25.5",
     Elsewhere::DeleteZK11, true, "试样ZK1-1已被其它程序删除", "HanShuiLv", "HSL_HSLV"},
    {"quick entry, ZK0-1 added above", {cmd::QuickInput, -1}, "HSL_HSLV", "25.5", Elsewhere::AddZK01, false,
     "其它程序加入了试样ZK0-1的数据,表格的行已移动", "HanShuiLv", "HSL_HSLV"},
    {"含水率【烘干法】, ZK1-1 deleted", {cmd::MoistureOven, 1}, "HSL_HG_HH", "T9", Elsewhere::DeleteZK11, false,
     "试样ZK1-1已被其它程序删除", "HanShuiLvHGRec", "HSL_HG_HH"},
    {"含水率【烘干法】, its test unticked for ZK1-1", {cmd::MoistureOven, 1}, "HSL_HG_HH", "T9",
     Elsewhere::UntickZK11, false, "其它程序已去掉试样ZK1-1的该项试验", "HanShuiLvHGRec", "HSL_HG_HH"},
};

void PrintTo(const RowAboveGone& k, std::ostream* out) { *out << k.name; }

class RowsMovedUnderTheCursor : public ::testing::TestWithParam<RowAboveGone> {};
}  // namespace

// Another program takes away ZK1-1 (or adds ZK0-1) while the cursor is on
// ZK1-2's row below it: the rows move under the technician's hands. A box
// names the specimen and the row the cursor is on now before the grid takes
// a key; the keys typed before it land on no row, and what is typed after it
// goes where it said. A reading begun before the change is written to its
// own row first, and the box comes as the rows move.
TEST_P(RowsMovedUnderTheCursor, ABoxNamesTheSpecimenAndTheRowTheCursorIsOn) {
  const RowAboveGone& k = GetParam();
  HeaderFrame f;
  CPEDAFormView* form = openOnFirst(f, k.form);
  ASSERT_NE(form, nullptr);
  CTestGridCtrl* g = form->GetCurrentGrid();
  ASSERT_NE(g, nullptr);
  const int column = g->ColumnIndex(QLatin1String(k.field));
  ASSERT_GE(column, 0);
  int below = -1;
  for (int r = 0; r < g->RecordCount() && below < 0; ++r)
    if (g->Column(QStringLiteral("SYBH")).CellValue(r).toString() == QLatin1String("2")) below = r;
  ASSERT_GT(below, 0) << "ZK1-2's first row is under ZK1-1's";
  ASSERT_TRUE(g->SetCurrentCell(below, column));
  g->setFocus();
  runQueuedEvents();
  auto type = [](const QString& text) {
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  };
  const QString typed = QLatin1String(k.typed);
  if (k.typing) type(typed.left(1));
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    QString error;
    const specimen::Key first{QStringLiteral("ZK1"), QStringLiteral("1")};
    switch (k.act) {
      case Elsewhere::UntickZK11:
        ASSERT_TRUE(specimen::DeleteTestRows(other, f.project(), QStringLiteral("SY_HSL"), first, &error))
            << error.toStdString();
        ASSERT_TRUE(other.Execute(
            QStringLiteral("update ShiYang set SY_HSL = 0 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"), {f.project()}));
        break;
      case Elsewhere::DeleteZK11:
        ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, f.project(), {first}, &error)) << error.toStdString();
        ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                                  {f.project()}));
        break;
      case Elsewhere::AddZK01:
        ASSERT_TRUE(other.Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) "
                                                 "values (?, 'ZK0', '1', 'ZK0-1', 0.5, 'ZK', 0, -1)"),
                                  {f.project()}));
        ASSERT_TRUE(specimen::InsertTestRows(other, f.project(), QStringLiteral("SY_HSL"),
                                             {QStringLiteral("ZK0"), QStringLiteral("1")}, &error))
            << error.toStdString();
        break;
    }
  }
  ScriptedBoxes boxes;
  boxes.expect(QString::fromUtf8(k.told));
  if (k.typing) {
    // The reading goes on; the rows stay until it is written, then move, and the box comes.
    f.idleMoment();
    runQueuedEvents();
    EXPECT_TRUE(boxes.shown().isEmpty()) << "a box took the reading being typed";
    type(typed.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    runQueuedEvents();
  } else {
    queueKeys(typed);
    f.idleMoment();
    runQueuedEvents();
  }
  ASSERT_EQ(boxes.shown().size(), 1) << boxes.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(boxes.shown().front().endsWith(QStringLiteral("光标现在在试样ZK1-2的行上!")))
      << "the box says where the next key goes: " << boxes.shown().front().toStdString();
  EXPECT_FALSE(g->DataChanged()) << "keys typed before the box began an edit of ZK1-2's row";
  ASSERT_GE(g->CurrentRow(), 0);
  auto specimenAt = [&](int r) {
    return (g->Column(QStringLiteral("ZKBH")).CellValue(r).toString() + QLatin1Char('-') +
            g->Column(QStringLiteral("SYBH")).CellValue(r).toString())
        .toStdString();
  };
  EXPECT_EQ(specimenAt(g->CurrentRow()), "ZK1-2");
  EXPECT_TRUE(g->CurrentRow() == 0 || specimenAt(g->CurrentRow() - 1) != "ZK1-2") << "the cursor stays on ZK1-2's first row";
  auto stored = [&] {
    CADORecordset rs(&f.db());
    EXPECT_TRUE(rs.Open(QStringLiteral("select group_concat(ifnull(%1, '-'), '|') from %2 where GCSY = ? and SYBH = '2'")
                            .arg(QLatin1String(k.column), QLatin1String(k.table)),
                        {f.project()}));
    return rs.GetFieldValue(0).toString();
  };
  if (k.typing) {
    EXPECT_TRUE(stored().contains(typed)) << "the reading begun before went to its own row: " << stored().toStdString();
  } else {
    EXPECT_FALSE(stored().contains(typed)) << stored().toStdString();
    // Told, the technician types the reading into the row the box named.
    ASSERT_TRUE(g->SetCurrentCell(g->CurrentRow(), column));
    type(typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    runQueuedEvents();
    if (g->DataChanged()) ASSERT_TRUE(g->Update());
    EXPECT_TRUE(stored().contains(typed)) << stored().toStdString();
  }
  for (CChildFrame* c : f.frame.ChildFrames()) c->close();
  runQueuedEvents();
}

INSTANTIATE_TEST_SUITE_P(AboveTheCursor, RowsMovedUnderTheCursor, ::testing::ValuesIn(kRowsAboveGone),
                         [](const ::testing::TestParamInfo<RowAboveGone>& info) {
                           return std::to_string(info.index);
                         });

namespace {
// The specimen of a grid row, "ZKBH-SYBH", and the first row of a specimen.
std::string specimenOfRow(CTestGridCtrl* g, int r) {
  return (g->Column(QStringLiteral("ZKBH")).CellValue(r).toString() + QLatin1Char('-') +
          g->Column(QStringLiteral("SYBH")).CellValue(r).toString())
      .toStdString();
}

int rowOfSpecimen(CTestGridCtrl* g, const char* specimen) {
  for (int r = 0; r < g->RecordCount(); ++r)
    if (specimenOfRow(g, r) == specimen) return r;
  return -1;
}
}  // namespace

namespace {
// Quick entry in front, the specimen table open as a tab behind it, the
// cursor in ZK1-3's moisture with the first digit of 25.5 typed, and what
// another program does meanwhile.
enum class WhileTyping { DeleteZK11, RenameZK11, AddZK01, UntickZK11 };
struct ReadingUnderWay {
  const char* name;
  WhileTyping act;
  const char* quickEntryTells;     // quick entry's box once 25.5 is written, or none
  const char* specimenTableTells;  // the specimen table's box when its tab is shown, or none
  const char* firstRow;            // quick entry's first row afterwards
};

const ReadingUnderWay kReadingsUnderWay[] = {
    {"ZK1-1 deleted", WhileTyping::DeleteZK11, "常规物理指标快速录入:试样ZK1-1已被其它程序删除",
     "试样基本数据:试样ZK1-1已被其它程序删除", "ZK1-2"},
    {"ZK1-1 renamed ZK1-9", WhileTyping::RenameZK11, nullptr, nullptr, "ZK1-9"},
    {"ZK0-1 added above", WhileTyping::AddZK01, "常规物理指标快速录入:其它程序加入了试样ZK0-1的数据,表格的行已移动",
     "试样基本数据:其它程序加入了试样ZK0-1的数据,表格的行已移动", "ZK0-1"},
    {"ZK1-1's moisture unticked", WhileTyping::UntickZK11, nullptr, nullptr, "ZK1-1"},
};

void PrintTo(const ReadingUnderWay& k, std::ostream* out) { *out << k.name; }

class ReadingTypedWhileRowsMove : public ::testing::TestWithParam<ReadingUnderWay> {};
}  // namespace

// A reading typed down quick entry's moisture column while another program
// changes the specimens: no box comes in the middle of the reading, from
// quick entry or from the window behind it. Quick entry tells first, once
// the reading in hand is written to its own row, and then shows the rows as
// stored; the window behind tells when it is shown, naming its own rows. No
// key is lost and none lands in a box or in another specimen's row.
TEST_P(ReadingTypedWhileRowsMove, NoBoxTakesTheReadingAndEachWindowTellsInTurn) {
  const ReadingUnderWay& k = GetParam();
  HeaderFrame f;
  AddTwoSpecimens(f.t, {QStringLiteral("SY_HSL")});
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("3"), 3.0, {QStringLiteral("SY_HSL")});
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("4"), 4.0, {QStringLiteral("SY_HSL")});
  for (const char* sybh : {"1", "2", "3", "4"})
    ASSERT_TRUE(
        f.db().Execute(QStringLiteral("insert into HanShuiLv (GCSY, ZKBH, SYBH) select ?, 'ZK1', ? where not "
                                      "exists (select 1 from HanShuiLv where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?)"),
                       {f.project(), QLatin1String(sybh), f.project(), QLatin1String(sybh)}));
  ASSERT_TRUE(f.db().Execute(
      QStringLiteral("update HanShuiLv set HSL_HSLV = 23.8 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
      {f.project()}));
  g_nEnterDirection = 1;  // 回车下移: the readings are typed down the column (the frame puts it back)

  CPEDAFormView* table = OpenFormOfCase(f.frame, {cmd::SpecimenData, -1}, WalkEvents::RunQueued);
  ASSERT_NE(table, nullptr);
  CTestGridCtrl* tg = table->GetCurrentGrid();
  ASSERT_NE(tg, nullptr);
  ASSERT_TRUE(tg->SetCurrentCell(rowOfSpecimen(tg, "ZK1-4"), tg->ColumnIndex(QStringLiteral("SYSD"))));
  CPEDAFormView* quick = OpenFormOfCase(f.frame, {cmd::QuickInput, -1}, WalkEvents::RunQueued);
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(quick, table);
  CTestGridCtrl* g = quick->GetCurrentGrid();
  ASSERT_NE(g, nullptr);
  const int moisture = g->ColumnIndex(QStringLiteral("HSL_HSLV"));
  ASSERT_GE(moisture, 0);
  ASSERT_TRUE(g->SetCurrentCell(rowOfSpecimen(g, "ZK1-3"), moisture));
  g->setFocus();
  runQueuedEvents();
  auto type = [](const QString& text) {
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  };
  auto enter = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    runQueuedEvents();
  };
  type(QStringLiteral("2"));
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    QString error;
    const specimen::Key first{QStringLiteral("ZK1"), QStringLiteral("1")};
    switch (k.act) {
      case WhileTyping::DeleteZK11:
        ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, f.project(), {first}, &error)) << error.toStdString();
        ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                                  {f.project()}));
        break;
      case WhileTyping::RenameZK11:
        RenameSpecimenElsewhere(f.db().GetPath(), f.project(), first, QStringLiteral("9"));
        break;
      case WhileTyping::AddZK01:
        ASSERT_TRUE(other.Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) "
                                                 "values (?, 'ZK0', '1', 'ZK0-1', 0.5, 'ZK', 0, -1)"),
                                  {f.project()}));
        ASSERT_TRUE(specimen::InsertTestRows(other, f.project(), QStringLiteral("SY_HSL"),
                                             {QStringLiteral("ZK0"), QStringLiteral("1")}, &error))
            << error.toStdString();
        break;
      case WhileTyping::UntickZK11:
        ASSERT_TRUE(specimen::DeleteTestRows(other, f.project(), QStringLiteral("SY_HSL"), first, &error))
            << error.toStdString();
        ASSERT_TRUE(other.Execute(
            QStringLiteral("update ShiYang set SY_HSL = 0 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
            {f.project()}));
        break;
    }
  }
  {
    ScriptedBoxes boxes;
    f.idleMoment();
    runQueuedEvents();
    EXPECT_TRUE(boxes.shown().isEmpty()) << "a box came in the middle of the reading: "
                                         << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  {
    // The reading goes on and is written to ZK1-3; then quick entry tells, naming the row the cursor went to.
    ScriptedBoxes boxes;
    if (k.quickEntryTells) boxes.expect(QString::fromUtf8(k.quickEntryTells));
    type(QStringLiteral("5.5"));
    enter();
    f.idleMoment();
    runQueuedEvents();
    ASSERT_EQ(boxes.shown().size(), k.quickEntryTells ? 1 : 0) << boxes.shown().join(QLatin1Char('|')).toStdString();
    if (k.quickEntryTells)
      EXPECT_TRUE(boxes.shown().front().endsWith(QStringLiteral("光标现在在试样ZK1-4的行上!")))
          << boxes.shown().front().toStdString();
    ASSERT_GE(g->CurrentRow(), 0);
    EXPECT_EQ(specimenOfRow(g, g->CurrentRow()), "ZK1-4");
    type(QStringLiteral("24.0"));
    enter();
    EXPECT_EQ(boxes.shown().size(), k.quickEntryTells ? 1 : 0) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  auto moistureOf = [&](const char* sybh) {
    CADORecordset rs(&f.db());
    EXPECT_TRUE(rs.Open(QStringLiteral("select ifnull(HSL_HSLV, '-') from HanShuiLv where GCSY = ? and SYBH = ?"),
                        {f.project(), QLatin1String(sybh)}));
    return rs.IsEOF() ? std::string("<no row>") : rs.GetFieldValue(0).toString().toStdString();
  };
  EXPECT_EQ(moistureOf("3"), "25.5");
  EXPECT_EQ(moistureOf("4"), "24");
  // Quick entry shows the rows as stored.
  EXPECT_FALSE(g->DataChanged());
  EXPECT_EQ(specimenOfRow(g, 0), k.firstRow);
  EXPECT_EQ(rowOfSpecimen(g, "ZK1-1") >= 0, k.act == WhileTyping::UntickZK11 || k.act == WhileTyping::AddZK01);
  if (const int r = rowOfSpecimen(g, "ZK1-1"); r >= 0)
    EXPECT_EQ(g->Column(moisture).CellValue(r).toString().toStdString(),
              k.act == WhileTyping::UntickZK11 ? "" : "23.8");
  {
    // The specimen table tells when its tab is shown, naming the row its own cursor is on.
    ScriptedBoxes boxes;
    if (k.specimenTableTells) boxes.expect(QString::fromUtf8(k.specimenTableTells));
    auto* tableFrame = qobject_cast<QMdiSubWindow*>(table->parentWidget());
    ASSERT_NE(tableFrame, nullptr);
    f.frame.mdiArea()->setActiveSubWindow(tableFrame);
    runQueuedEvents();
    f.idleMoment();
    runQueuedEvents();
    ASSERT_EQ(boxes.shown().size(), k.specimenTableTells ? 1 : 0) << boxes.shown().join(QLatin1Char('|')).toStdString();
    if (k.specimenTableTells)
      EXPECT_TRUE(boxes.shown().front().endsWith(QStringLiteral("光标现在在试样ZK1-4的行上!")))
          << boxes.shown().front().toStdString();
    EXPECT_EQ(specimenOfRow(tg, tg->CurrentRow()), "ZK1-4");
  }
}

INSTANTIATE_TEST_SUITE_P(QuickEntryWithTheSpecimenTableBehind, ReadingTypedWhileRowsMove,
                         ::testing::ValuesIn(kReadingsUnderWay),
                         [](const ::testing::TestParamInfo<ReadingUnderWay>& info) {
                           return std::to_string(info.index);
                         });

namespace {
// A grid over every specimen, the cursor in ZK1-1's last row with the first
// digit of a reading typed; another program deletes ZK1-1 and adds ZK1-9, or
// makes ZK1-1 again (its test ticked, and in a test form with a
// determination), whose rows take the row ids of ZK1-1's last ones: SQLite
// gives the last row id again.
// Both specimens are made as an interface import makes them (the flag in
// the insert); the other program may update ZK1-9's row after making it.
struct TypedRowTaken {
  const char* name;
  TestFormCase form;
  const char* flag;    // the test's flag
  const char* table;   // where the reading is stored: the determinations, or quick entry's summary
  const char* column;  // the reading's column
  bool determinations;
  int updates = 0;  // how often the other program updates ZK1-9's specimen row after making it
  const char* made = "9";  // the number of the specimen the other program makes
  bool looked = true;      // the program looked at the specimens before the reading was finished
};

const TypedRowTaken kTypedRowsTaken[] = {
    {"含水率【烘干法】 standard mode, wet mass",
     {cmd::MoistureOven, 1},
     "SY_HSL",
     "HanShuiLvHGRec",
     "HSL_HG_HZST",
     true},
    {"密度【环刀法】 standard mode, ring and wet soil",
     {cmd::DensityRing, 1},
     "SY_MIDU",
     "MiDuHDRec",
     "MD_HD_HSTZ",
     true},
    {"quick entry, moisture", {cmd::QuickInput, -1}, "SY_HSL", "HanShuiLv", "HSL_HSLV", false},
    {"含水率【烘干法】, ZK1-9 updated once", {cmd::MoistureOven, 1}, "SY_HSL", "HanShuiLvHGRec", "HSL_HG_HZST", true,
     1},
    {"quick entry, ZK1-9 updated once", {cmd::QuickInput, -1}, "SY_HSL", "HanShuiLv", "HSL_HSLV", false, 1},
    {"quick entry, ZK1-9 updated three times", {cmd::QuickInput, -1}, "SY_HSL", "HanShuiLv", "HSL_HSLV", false, 3},
    {"含水率【烘干法】, ZK1-1 made again", {cmd::MoistureOven, 1}, "SY_HSL", "HanShuiLvHGRec", "HSL_HG_HZST", true, 0,
     "1"},
    {"含水率【烘干法】, ZK1-1 made again and updated", {cmd::MoistureOven, 1}, "SY_HSL", "HanShuiLvHGRec", "HSL_HG_HZST",
     true, 1, "1"},
    {"quick entry, ZK1-1 made again", {cmd::QuickInput, -1}, "SY_HSL", "HanShuiLv", "HSL_HSLV", false, 0, "1"},
    // The reading is written before the program looks again.
    {"含水率【烘干法】, ZK1-1 made again, unseen", {cmd::MoistureOven, 1}, "SY_HSL", "HanShuiLvHGRec", "HSL_HG_HZST",
     true, 0, "1", false},
    {"quick entry, ZK1-1 made again, unseen", {cmd::QuickInput, -1}, "SY_HSL", "HanShuiLv", "HSL_HSLV", false, 0, "1",
     false},
};

void PrintTo(const TypedRowTaken& k, std::ostream* out) { *out << k.name; }

class TypedRowOfADeletedSpecimen : public ::testing::TestWithParam<TypedRowTaken> {};
}  // namespace

// The row being typed is known by its specimen as well as its row id: no
// box comes in the middle of the reading, the reading typed for ZK1-1 is
// written nowhere (ZK1-9's row keeps what the other program stored), and a
// box names the deletion of ZK1-1.
TEST_P(TypedRowOfADeletedSpecimen, IsWrittenNowhereAndTheDeletionIsNamed) {
  const TypedRowTaken& k = GetParam();
  HeaderFrame f;
  const QString table = QLatin1String(k.table), flag = QLatin1String(k.flag);
  // ZK1-1 made last, so that its specimen row is the last one as well.
  for (const char* sybh : {"2", "1"})
    ASSERT_TRUE(f.db().Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, %1) "
                                              "values (?, 'ZK1', ?, 'ZK1-' || ?, ?, 'ZK', 1, -1)")
                                   .arg(flag),
                               {f.project(), QLatin1String(sybh), QLatin1String(sybh), QString::fromLatin1(sybh).toDouble()}))
        << f.db().GetLastError().toStdString();
  if (k.determinations) {
    // ZK1-1's newest determination (added after ZK1-2's) is the table's last row.
    for (const char* sybh : {"1", "2", "2", "1"})
      ASSERT_TRUE(f.db().Execute(QStringLiteral("insert into %1 (GCSY, ZKBH, SYBH, SNBH, SYXH) select ?, 'ZK1', ?, "
                                                "'ZK1-' || ?, 1 + (select count(*) from %1 where SYBH = ?)")
                                     .arg(table),
                                 {f.project(), QLatin1String(sybh), QLatin1String(sybh), QLatin1String(sybh)}))
          << f.db().GetLastError().toStdString();
  } else {
    for (const char* sybh : {"2", "1"})
      ASSERT_TRUE(f.db().Execute(QStringLiteral("insert into %1 (GCSY, ZKBH, SYBH) values (?, 'ZK1', ?)").arg(table),
                                 {f.project(), QLatin1String(sybh)}))
          << f.db().GetLastError().toStdString();
  }
  qint64 last = 0;
  {
    CADORecordset rs(&f.db());
    ASSERT_TRUE(rs.Open(QStringLiteral("select max(rowid) from %1").arg(table), {}));
    last = rs.GetFieldValue(0).toLongLong();
  }
  CPEDAFormView* form = OpenFormOfCase(f.frame, k.form, WalkEvents::RunQueued);
  ASSERT_NE(form, nullptr);
  CTestGridCtrl* g = form->GetCurrentGrid();
  ASSERT_NE(g, nullptr);
  const int column = g->ColumnIndex(QLatin1String(k.column));
  ASSERT_GE(column, 0);
  int row = -1;
  for (int r = 0; r < g->RecordCount(); ++r)
    if (specimenOfRow(g, r) == "ZK1-1") row = r;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(g->SetCurrentCell(row, column));
  g->setFocus();
  runQueuedEvents();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
  ASSERT_TRUE(g->IsEditActive()) << "the reading is being typed";
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    QString error;
    const specimen::Key first{QStringLiteral("ZK1"), QStringLiteral("1")};
    ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, f.project(), {first}, &error)) << error.toStdString();
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                              {f.project()}));
    const QString made = QLatin1String(k.made);
    ASSERT_TRUE(other.Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, %1) "
                                             "values (?, 'ZK1', ?, 'ZK1-' || ?, 1.0, 'ZK', 1, -1)")
                                  .arg(flag),
                              {f.project(), made, made}));
    ASSERT_TRUE(specimen::InsertTestRows(other, f.project(), flag, {QStringLiteral("ZK1"), made}, &error))
        << error.toStdString();
    for (int u = 0; u < k.updates; ++u)
      ASSERT_TRUE(other.Execute(
          QStringLiteral("update ShiYang set SYSD = SYSD + 0.1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?"),
          {f.project(), made}));
    if (k.determinations)
      ASSERT_TRUE(other.Execute(
          QStringLiteral("insert into %1 (GCSY, ZKBH, SYBH, SNBH, SYXH) values (?, 'ZK1', ?, 'ZK1-' || ?, 1)").arg(table),
          {f.project(), made, made}));
    CADORecordset rs(&other);
    ASSERT_TRUE(rs.Open(QStringLiteral("select max(rowid) from %1 where SYBH = ?").arg(table), {made}));
    ASSERT_EQ(rs.GetFieldValue(0).toLongLong(), last) << "the new specimen's row takes the row id of ZK1-1's last one";
  }
  ScriptedBoxes boxes;
  // While a box names the deletion, another program writes at once.
  QStringList blocked;
  boxes.allow(QStringLiteral("ZK1-1"), IDOK, [&] {
    if (const QString why = otherWritesNow(f); !why.isEmpty()) blocked << why;
  });
  if (k.looked) f.idleMoment();
  runQueuedEvents();
  EXPECT_TRUE(boxes.shown().isEmpty()) << "a box came in the middle of the reading";
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5.2"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  runQueuedEvents();
  if (g->DataChanged()) g->Update();
  runQueuedEvents();
  for (CChildFrame* c : f.frame.ChildFrames()) c->close();
  runQueuedEvents();
  CADORecordset rs(&f.db());
  ASSERT_TRUE(rs.Open(QStringLiteral("select group_concat(SYBH || ':' || %1) from %2 where %1 is not null")
                          .arg(QLatin1String(k.column), table),
                      {}));
  EXPECT_EQ(rs.GetFieldValue(0).toString().toStdString(), "") << "a reading typed for ZK1-1 was stored";
  bool named = false;
  for (const QString& said : boxes.shown())
    named = named || said.contains(QStringLiteral("试样ZK1-1已被其它程序删除")) ||
            said.contains(QStringLiteral("试样ZK1-1:已被其它程序删除"));
  EXPECT_TRUE(named) << "no box names the deletion: " << (boxes.shown() + f.pane).join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(blocked.isEmpty()) << "a box was up while the write lock was held: "
                                 << blocked.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(GridsOverEverySpecimen, TypedRowOfADeletedSpecimen, ::testing::ValuesIn(kTypedRowsTaken),
                         [](const ::testing::TestParamInfo<TypedRowTaken>& info) {
                           return std::to_string(info.index);
                         });
