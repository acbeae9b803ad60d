// Every test form, and quick entry, follows its specimen when the specimen
// changes under it. Once: the form open on ZK1-1; ZK1-1 renamed to ZK1-1E in
// the specimen table of the same program; a reading (and, where the form has
// a header, a header value) typed; the form closed: everything typed is
// stored under ZK1-1E, no row is left under ZK1-1, and nothing speaks of
// another program. Twice: the same with ZK1-1 deleted by a second connection
// (another user's program): nothing is stored for ZK1-1 and the window names
// it. A form the tables below lack is named.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "common/SpecimenFlags.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/OpenProject.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/SpecimenRows.h"
#include "support/peda/FormWalk.h"

namespace {

// One reading of a form: the grid it is typed into, and where it is stored
// (the same table but for quick entry, whose grid is a working table).
struct FollowReading {
  const char* form;
  const char* grid;
  const char* field;
  const char* value;
  const char* storedIn;  // null: the grid's table
  const char* storedField;
};

const FollowReading kFollowReadings[] = {
    {"CDlgHSL", "HanShuiLvHGRec", "HSL_HG_HZST", "57.158", nullptr, nullptr},
    {"CDlgHSLNew", "HanShuiLvHGRec", "HSL_HG_HZST", "57.158", nullptr, nullptr},
    {"CDlgHSLCJT", "HanShuiLvCJTRec", "TRHSL", "19.34", nullptr, nullptr},
    {"CDlgMD", "MiDuHDRec", "MD_HD_HSTZ", "160.51", nullptr, nullptr},
    {"CDlgMDNew", "MiDuHDRec", "MD_HD_HSTZ", "160.51", nullptr, nullptr},
    {"CDlgBZ", "BiZhongBZPRec", "BZ_BZP_GT", "15.125", nullptr, nullptr},
    {"CDlgBZNew", "BiZhongBZPRec", "BZ_BZP_GT", "15.125", nullptr, nullptr},
    {"CDlgKFSX", "KeFenSXRec", "KFXS_SUMTZL", "12.5", nullptr, nullptr},
    {"CDlgKFMDJ", "KeFenMDJRec", "KFMDJ_MDJDS", "25.5", nullptr, nullptr},
    {"CDlgKFYYG", "KeFenYYGRec", "KFYYG_BZL", "30.125", nullptr, nullptr},
    {"CDlgJXHSL", "JieXianLHCDRec", "LHCD_XCSD", "18.5", nullptr, nullptr},
    {"CDlgJXHSLDS", "JieXianDSYRec", "DSY_JS", "27", nullptr, nullptr},
    {"CDlgJXHSLCT", "JieXianCTRec", "CT_HZST", "27.40", nullptr, nullptr},
    {"CDlgJXHSLCTNew", "JieXianCTRec", "CT_HZST", "27.40", nullptr, nullptr},
    {"CDlgJXHSLZJ", "JieXianZJRec", "ZJ_HZST", "38.00", nullptr, nullptr},
    {"CDlgJXHSLZJNew", "JieXianZJRec", "ZJ_HZST", "38.00", nullptr, nullptr},
    {"CDlgXDMSD", "XDMinMiDu", "MINXDMD_SYZL", "1350.2", nullptr, nullptr},
    {"CDlgGJ", "GuJieRec1", "GJ_SYZBXL", "0.512", nullptr, nullptr},
    {"CDlgGJXS", "GuJieXSRec", "GJ_BXDS", "0.012", nullptr, nullptr},
    {"CDlgZJ", "ZhiJianRec", "ZJ_LLHDS", "120", nullptr, nullptr},
    {"CDlgSZNGJNPS", "SanZouMiDu", "SZ_MD_SYZJS", "3.91", nullptr, nullptr},
    {"CDlgSZGJNPS", "SanZouMiDu", "SZ_MD_SYZJS", "3.91", nullptr, nullptr},
    {"CDlgSZGJPS", "SanZouMiDu", "SZ_MD_SYZJS", "3.91", nullptr, nullptr},
    {"CDlgJS", "JsGmdRec", "JSGMD_TTZ", "3950.5", nullptr, nullptr},
    {"CDlgWCKY", "WuCeKangYaRec", "WC_LLHDS", "12.5", nullptr, nullptr},
    {"CDlgSXXS", "ShiXianSXXS", "SYDS", "105.0", nullptr, nullptr},
    {"CDlgSXXS", "ShiXianZZXS", "SYDS", "95.5", nullptr, nullptr},
    {"CDlgSXXS", "ShiXianRLXS", "RLDS", "210.5", nullptr, nullptr},
    {"CDlgZZYL", "ShiXianSXYL", "SYMD", "1.62", nullptr, nullptr},
    {"CDlgSXDXFZH", "ShiXianSXQSYL", "SYDS", "35.5", nullptr, nullptr},
    {"CDlgSXSXFZH", "ShiXianSXQSYL", "SYDS", "35.5", nullptr, nullptr},
    {"CDlgYJZ", "YouJiZhiZSRec", "YJZ_ZS_GGST", "33.1373", nullptr, nullptr},
    {"CDlgFxfYjz", "YouJiZhiHXRec", "YJZ_HX_TYZL", "0.2010", nullptr, nullptr},
    {"CDlgZYPZL", "PengZhangTuZYPZL", "PZTJ", "16.5", nullptr, nullptr},
    {"CDlgYHZPZL", "PengZhangTuYHZPZL", "PZDS", "152.0", nullptr, nullptr},
    {"CDlgPzl", "PengZhangTuPZL", "PHHZ", "185.0", nullptr, nullptr},
    {"CDlgSSSY", "ShouSuoRec", "SYZL", "128.42", nullptr, nullptr},
    {"CDlgCSTST", "ShenTouCST", "STSL", "215.0", nullptr, nullptr},
    {"CDlgBSTST", "ShenTouBST", "KSST", "150.5", nullptr, nullptr},
    {"CDlgDZKY", "YSDZKYRec", "PHHZ", "98.5", nullptr, nullptr},
    {"CDlgQuickInputGrid", "QuickInput", "HSL_HSLV", "25.5", "HanShuiLv", "HSL_HSLV"},
};

// A header value of a form: the edit it is typed into and where it is stored.
struct FollowHeader {
  const char* form;
  const char* edit;
  const char* value;
  const char* table;
  const char* field;
};

const FollowHeader kFollowHeaders[] = {
    {"CDlgKFSX", "edit1097", "500", "KeFen", "KLTYZL"},  // 试样总质量
    {"CDlgGJ", "edit1190", "R7", "GuJie", "GJ_HDH"},     // 环刀号
};


const FollowHeader* followHeaderOf(const QString& form) {
  for (const FollowHeader& h : kFollowHeaders)
    if (form == QLatin1String(h.form)) return &h;
  return nullptr;
}

// The window to test: every test form, and quick entry (which keeps the moisture of a specimen with the moisture test).
std::vector<TestFormCase> followCases() {
  std::vector<TestFormCase> cases = EveryTestFormCase();
  cases.push_back({cmd::QuickInput, -1});
  return cases;
}

using FollowFrame = MainFrameWithPane;

// The main window on a project with ZK1-1 and ZK1-2, both with the test of
// the command (and the moisture test, which quick entry types into).
CPEDAFormView* followOpen(FollowFrame& f, const TestFormCase& k) {
  const cmd::Command* c = cmd::findCommand(k.command);
  if (!c) return nullptr;
  QStringList flags{QStringLiteral("SY_HSL"), QStringLiteral("SY_HSLCJT")};
  if (!c->flag.isEmpty()) flags << c->flag;
  AddTwoSpecimens(f.t, flags);
  // Quick entry types into a moisture the specimen has.
  for (const char* sybh : {"1", "2"})
    f.t.app().m_dbProject.Execute(
        QStringLiteral("insert into HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) values (?, 'ZK1', ?, 23.8)"),
        {formHost().Project().id, QString::fromLatin1(sybh)});
  // The form once the events its opening posted, and those they post in turn, have run.
  return OpenFormOfCase(f.frame, k, WalkEvents::RunQueued);
}

// The form's reading whose grid it shows (a form some commands open on other grids has one for each), and that grid.
const FollowReading* followReadingOf(CPEDAFormView* form, CTestGridCtrl** grid) {
  const QString name = QString::fromLatin1(form->metaObject()->className());
  for (const FollowReading& r : kFollowReadings)
    if (name == QLatin1String(r.form))
      if ((*grid = ShowGridOf(form, QLatin1String(r.grid), WalkEvents::RunQueued))) return &r;
  return nullptr;
}

// The row of the specimen in the grid; the new-row line when it has none; -1 when neither.
int followRowOf(CTestGridCtrl* g, const QString& borehole, const QString& specimen) {
  const bool keyed = g->ColumnIndex(QStringLiteral("ZKBH")) >= 0 && g->ColumnIndex(QStringLiteral("SYBH")) >= 0;
  for (int r = 0; r < g->RecordCount(); ++r) {
    if (!keyed) return r;
    if (g->Column(QStringLiteral("ZKBH")).CellValue(r).toString().compare(borehole, Qt::CaseInsensitive) == 0 &&
        g->Column(QStringLiteral("SYBH")).CellValue(r).toString().compare(specimen, Qt::CaseInsensitive) == 0)
      return r;
  }
  return g->NewRowLine();
}

// Types a cell as a technician does, and writes the row.
void followType(CTestGridCtrl* g, int row, const QString& field, const QString& text) {
  const int column = g->ColumnIndex(field);
  ASSERT_GE(column, 0) << field.toStdString();
  ASSERT_TRUE(g->SetCurrentCell(row, column)) << field.toStdString();
  g->SetEditActive(true);
  ASSERT_TRUE(g->IsEditActive()) << field.toStdString() << " takes no typing";
  g->SetEditText(text);
  g->SetEditActive(false);
  runQueuedEvents();
  if (g->DataChanged()) g->Update();
  runQueuedEvents();
}

void followTypeHeader(CPEDAFormView* form, const FollowHeader& h) {
  auto* edit = form->findChild<QLineEdit*>(QLatin1String(h.edit));
  ASSERT_NE(edit, nullptr) << h.edit;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QLatin1String(h.value));
  QTest::keyClick(edit, Qt::Key_Tab);
  runQueuedEvents();
}

void followClose(FollowFrame& f, CPEDAFormView* form) {
  for (CChildFrame* c : f.frame.ChildFrames())
    if (c->formWidget() == form) {
      // Closed as the technician closes it; a row the form refused is given up at the second try.
      c->close();
      runQueuedEvents();
      if (f.frame.ChildFrames().contains(c)) c->CloseWithoutQuestion();
      runQueuedEvents();
      return;
    }
}

// The rows of any specimen-keyed table of the project (the open one unless
// given) under the key, as "table:count".
QStringList followRowsUnder(CADODataBase& db, const QString& borehole, const QString& specimen, int project = -1) {
  if (project < 0) project = formHost().Project().id;
  QStringList found;
  for (const QString& table : specimen::SpecimenKeyedTables(db)) {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(table),
                 {project, borehole, specimen}))
      continue;
    if (const int n = rs.GetFieldValue(0).toInt(); n > 0) found << QStringLiteral("%1:%2").arg(table).arg(n);
  }
  return found;
}

bool followStored(CADODataBase& db, const QString& table, const QString& field, const QString& value,
                  const QString& specimen, int project = -1) {
  if (project < 0) project = formHost().Project().id;
  CADORecordset rs(&db);
  bool number = false;
  const double v = value.toDouble(&number);
  const QString condition =
      number ? QStringLiteral("abs(%1 - ?) < 1e-6").arg(field) : QStringLiteral("%1 = ?").arg(field);
  if (!rs.Open(QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = ? and %2")
                   .arg(table, condition),
               {project, specimen, number ? QVariant(v) : QVariant(value)}))
    return false;
  return rs.GetFieldValue(0).toInt() > 0;
}

// What the program says that blames the wrong cause of a rename made elsewhere.
void expectNoWrongCause(const QStringList& said) {
  for (const QString& text : said) {
    EXPECT_FALSE(text.contains(QStringLiteral("本程序的其它窗口"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("已不做该试验"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("数据写入失败"))) << text.toStdString();
  }
}

// The tail of the renames by another program, which end on ZK1-1Y of
// `project`: the reading (and the form's header value) typed into ZK1-1Y's
// row, `finish` run (it closes the form or the project); then all that was
// typed is stored under ZK1-1Y, no row is left under ZK1-1 or ZK1-1X, and
// nothing said (in boxes, in the pane) blames a wrong cause.
void typeUnder1YAndCheck(FollowFrame& f, const ScriptedBoxes& boxes, CPEDAFormView* form, CTestGridCtrl* g,
                         const FollowReading& reading, int project, const std::function<void()>& finish) {
  const int row = followRowOf(g, QStringLiteral("ZK1"), QStringLiteral("1Y"));
  ASSERT_GE(row, 0) << "no row of ZK1-1Y, nor a new-row line";
  followType(g, row, QLatin1String(reading.field), QLatin1String(reading.value));
  const FollowHeader* header = followHeaderOf(QString::fromLatin1(form->metaObject()->className()));
  if (header) followTypeHeader(form, *header);
  finish();

  CADODataBase& db = f.t.app().m_dbProject;
  for (const char* gone : {"1", "1X"})
    EXPECT_EQ(
        followRowsUnder(db, QStringLiteral("ZK1"), QLatin1String(gone), project).join(QLatin1Char(' ')).toStdString(),
        "")
        << gone;
  const QString storedIn = QLatin1String(reading.storedIn ? reading.storedIn : reading.grid);
  const QString storedField = QLatin1String(reading.storedField ? reading.storedField : reading.field);
  EXPECT_TRUE(followStored(db, storedIn, storedField, QLatin1String(reading.value), QStringLiteral("1Y"), project))
      << reading.value << " not stored in " << storedIn.toStdString() << "." << storedField.toStdString()
      << " of ZK1-1Y";
  if (header)
    EXPECT_TRUE(followStored(db, QLatin1String(header->table), QLatin1String(header->field),
                             QLatin1String(header->value), QStringLiteral("1Y"), project))
        << "header " << header->edit << " not stored under ZK1-1Y";
  expectNoWrongCause(boxes.shown() + f.pane);
}

class SpecimenFollowSweep : public ::testing::TestWithParam<TestFormCase> {};

}  // namespace

TEST_P(SpecimenFollowSweep, WhatIsTypedAfterARenameHereGoesUnderTheNewNumber) {
  FollowFrame f;
  ScriptedBoxes boxes;
  boxes.allow(QString());  // what a form says on the way is looked at below
  CPEDAFormView* form = followOpen(f, GetParam());
  ASSERT_NE(form, nullptr);
  const QString name = QString::fromLatin1(form->metaObject()->className());
  SCOPED_TRACE(name.toStdString());
  CTestGridCtrl* g = nullptr;
  const FollowReading* reading = followReadingOf(form, &g);
  ASSERT_NE(reading, nullptr) << "no reading in the table for a grid form " << name.toStdString() << " shows";

  RenameInSpecimenTable(f.frame, QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("1E"));
  const int row = followRowOf(g, QStringLiteral("ZK1"), QStringLiteral("1E"));
  ASSERT_GE(row, 0) << "no row of ZK1-1E, nor a new-row line";
  followType(g, row, QLatin1String(reading->field), QLatin1String(reading->value));
  const FollowHeader* header = followHeaderOf(name);
  if (header) followTypeHeader(form, *header);
  followClose(f, form);

  CADODataBase& db = f.t.app().m_dbProject;
  EXPECT_EQ(followRowsUnder(db, QStringLiteral("ZK1"), QStringLiteral("1")).join(QLatin1Char(' ')).toStdString(), "");
  const QString storedIn = QLatin1String(reading->storedIn ? reading->storedIn : reading->grid);
  const QString storedField = QLatin1String(reading->storedField ? reading->storedField : reading->field);
  EXPECT_TRUE(followStored(db, storedIn, storedField, QLatin1String(reading->value), QStringLiteral("1E")))
      << reading->value << " not stored in " << storedIn.toStdString() << "." << storedField.toStdString()
      << " of ZK1-1E";
  if (header)
    EXPECT_TRUE(followStored(db, QLatin1String(header->table), QLatin1String(header->field),
                             QLatin1String(header->value), QStringLiteral("1E")))
        << "header " << header->edit << " not stored under ZK1-1E";
  // Nothing here was another program's doing.
  for (const QString& text : boxes.shown() + f.pane)
    EXPECT_FALSE(text.contains(QStringLiteral("其它程序"))) << text.toStdString();
}

TEST_P(SpecimenFollowSweep, NothingIsStoredForASpecimenAnotherUserDeleted) {
  FollowFrame f;
  ScriptedBoxes boxes;
  boxes.allow(QString());
  CPEDAFormView* form = followOpen(f, GetParam());
  ASSERT_NE(form, nullptr);
  const QString name = QString::fromLatin1(form->metaObject()->className());
  SCOPED_TRACE(name.toStdString());
  CTestGridCtrl* g = nullptr;
  const FollowReading* reading = followReadingOf(form, &g);
  ASSERT_NE(reading, nullptr) << "no reading in the table for a grid form " << name.toStdString() << " shows";

  {
    // Another user's program deletes ZK1-1 with all its test rows.
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.t.app().m_dbProject.GetPath())) << other.GetLastError().toStdString();
    QString error;
    ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, formHost().Project().id,
                                                 {{QStringLiteral("ZK1"), QStringLiteral("1")}}, &error))
        << error.toStdString();
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                              {formHost().Project().id}));
    other.Close();
  }
  const int row = followRowOf(g, QStringLiteral("ZK1"), QStringLiteral("1"));
  ASSERT_GE(row, 0) << "no row of ZK1-1, nor a new-row line";
  followType(g, row, QLatin1String(reading->field), QLatin1String(reading->value));
  if (const FollowHeader* header = followHeaderOf(name)) followTypeHeader(form, *header);
  followClose(f, form);

  EXPECT_EQ(followRowsUnder(f.t.app().m_dbProject, QStringLiteral("ZK1"), QStringLiteral("1"))
                .join(QLatin1Char(' '))
                .toStdString(),
            "");
  bool named = false;
  for (const QString& text : boxes.shown() + f.pane) named = named || text.contains(QStringLiteral("ZK1-1"));
  EXPECT_TRUE(named) << "no message names ZK1-1: " << (boxes.shown() + f.pane).join(QLatin1Char('\n')).toStdString();
}

// Another user's program renames ZK1-1 to 1X while the form shows it, and
// later 1X to 1Y: the form follows both (the first at the program's next
// idle moment, the second at the next look), the reading and header typed
// then are stored under ZK1-1Y, and 关闭工程 closes the project.
TEST_P(SpecimenFollowSweep, FollowsTwoRenamesByAnotherProgramAndTheProjectCloses) {
  FollowFrame f;
  ScriptedBoxes boxes;
  boxes.allow(QString());
  CPEDAFormView* form = followOpen(f, GetParam());
  ASSERT_NE(form, nullptr);
  const QString name = QString::fromLatin1(form->metaObject()->className());
  SCOPED_TRACE(name.toStdString());
  CTestGridCtrl* g = nullptr;
  const FollowReading* reading = followReadingOf(form, &g);
  ASSERT_NE(reading, nullptr) << "no reading in the table for a grid form " << name.toStdString() << " shows";
  CADODataBase& db = f.t.app().m_dbProject;
  const int project = formHost().Project().id;

  RenameSpecimenElsewhere(db.GetPath(), project, {QStringLiteral("ZK1"), QStringLiteral("1")}, QStringLiteral("1X"));
  f.idleMoment();
  EXPECT_TRUE(f.pane.join(QLatin1Char('\n')).contains(QStringLiteral("改名为ZK1-1X")))
      << "the rename was not seen at an idle moment";
  RenameSpecimenElsewhere(db.GetPath(), project, {QStringLiteral("ZK1"), QStringLiteral("1X")}, QStringLiteral("1Y"));
  formHost().FollowOtherPrograms();
  runQueuedEvents();

  typeUnder1YAndCheck(f, boxes, form, g, *reading, project, [&f] {
    EXPECT_TRUE(f.frame.OnProjectClose()) << "关闭工程 stopped";
    runQueuedEvents();
    EXPECT_EQ(formHost().Project().id, -1);
  });
}

// Another user's program renames ZK1-1 to 1X, then this program renames 1X
// to 1Y in its specimen table: the form follows both, says nothing of a
// test no longer done or of another window, and stores what is typed under
// ZK1-1Y.
TEST_P(SpecimenFollowSweep, FollowsARenameByAnotherProgramAndThenOneHere) {
  FollowFrame f;
  ScriptedBoxes boxes;
  boxes.allow(QString());
  CPEDAFormView* form = followOpen(f, GetParam());
  ASSERT_NE(form, nullptr);
  const QString name = QString::fromLatin1(form->metaObject()->className());
  SCOPED_TRACE(name.toStdString());
  CTestGridCtrl* g = nullptr;
  const FollowReading* reading = followReadingOf(form, &g);
  ASSERT_NE(reading, nullptr) << "no reading in the table for a grid form " << name.toStdString() << " shows";
  const int project = formHost().Project().id;

  RenameSpecimenElsewhere(f.t.app().m_dbProject.GetPath(), project, {QStringLiteral("ZK1"), QStringLiteral("1")},
                          QStringLiteral("1X"));
  // Opening the specimen table is a command: the program looks first.
  RenameInSpecimenTable(f.frame, QStringLiteral("ZK1"), QStringLiteral("1X"), QStringLiteral("1Y"));
  typeUnder1YAndCheck(f, boxes, form, g, *reading, project, [&f, form] { followClose(f, form); });
}

INSTANTIATE_TEST_SUITE_P(EveryTestFormAndQuickEntry, SpecimenFollowSweep, ::testing::ValuesIn(followCases()),
                         [](const ::testing::TestParamInfo<TestFormCase>& info) {
                           const TestFormCase& k = info.param;
                           return std::to_string(k.command) + (k.mode < 0 ? std::string()
                                                               : k.mode   ? "_standard"
                                                                          : "_classic");
                         });

// A reading typed but not yet written when the program renames the specimen
// (switching to the specimen table writes it first; a rename that comes
// without a switch finds it pending), in the form that shows one specimen and
// in the one that shows all: the row's edit follows the rename and is written
// under the new number, nothing refused. The same for a new determination
// being typed on the new-row line.
TEST(SpecimenFollow, AnEditPendingAtTheRenameIsWrittenUnderTheNewNumber) {
  struct Case {
    const char* name;
    int mode;      // of the moisture test: 0 one specimen at a time, 1 all specimens
    bool newLine;  // typed on the new-row line instead of the specimen's first row
  };
  const Case cases[] = {
      {"classic, its row", 0, false}, {"standard, its row", 1, false}, {"classic, a new row", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowFrame f;
    ScriptedBoxes boxes;
    boxes.allow(QString());
    CPEDAFormView* form = followOpen(f, {cmd::MoistureOven, c.mode});
    ASSERT_NE(form, nullptr);
    CTestGridCtrl* g = ShowGridOf(form, QStringLiteral("HanShuiLvHGRec"), WalkEvents::RunQueued);
    ASSERT_NE(g, nullptr);
    const int row = c.newLine ? g->NewRowLine() : followRowOf(g, QStringLiteral("ZK1"), QStringLiteral("1"));
    ASSERT_GE(row, 0);
    const int column = g->ColumnIndex(QStringLiteral("HSL_HG_HZST"));
    ASSERT_TRUE(g->SetCurrentCell(row, column));
    g->SetEditActive(true);
    g->SetEditText(QStringLiteral("61.25"));
    g->SetEditActive(false);
    runQueuedEvents();
    ASSERT_TRUE(g->DataChanged());

    CADODataBase& db = f.t.app().m_dbProject;
    const specimen::Key from{QStringLiteral("ZK1"), QStringLiteral("1")},
        to{QStringLiteral("ZK1"), QStringLiteral("1E")};
    QString error;
    ASSERT_TRUE(
        db.Execute(QStringLiteral("update ShiYang set SYBH = '1E' where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                   {formHost().Project().id}));
    ASSERT_TRUE(specimen::MoveTestRows(db, formHost().Project().id, from, to, &error)) << error.toStdString();
    ProjectChange change;
    change.kind = ProjectChange::SpecimensRenamed;
    change.project = formHost().Project().id;
    change.renamed.append({from, to});
    formHost().NotifyProjectChanged(change);
    runQueuedEvents();
    EXPECT_TRUE(g->DataChanged()) << "the edit was dropped";
    EXPECT_TRUE(g->Update()) << "the edit was refused";
    runQueuedEvents();
    EXPECT_TRUE(followStored(db, QStringLiteral("HanShuiLvHGRec"), QStringLiteral("HSL_HG_HZST"),
                             QStringLiteral("61.25"), QStringLiteral("1E")));
    EXPECT_EQ(followRowsUnder(db, QStringLiteral("ZK1"), QStringLiteral("1")).join(QLatin1Char(' ')).toStdString(), "");
    for (const QString& text : boxes.shown() + f.pane)
      EXPECT_FALSE(text.contains(QStringLiteral("其它程序"))) << text.toStdString();
  }
}

namespace {

// Types a cell through its editor and leaves it, without writing the row.
void followTypePending(CTestGridCtrl* g, int row, const QString& field, const QString& text) {
  const int column = g->ColumnIndex(field);
  ASSERT_GE(column, 0) << field.toStdString();
  ASSERT_TRUE(g->SetCurrentCell(row, column)) << field.toStdString();
  g->SetEditActive(true);
  ASSERT_TRUE(g->IsEditActive()) << field.toStdString() << " takes no typing";
  g->SetEditText(text);
  g->SetEditActive(false);
  ASSERT_TRUE(g->DataChanged()) << field.toStdString();
}

int countWhere(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  if (!rs.Open(sql, params) || rs.IsEOF()) return -1;
  return rs.GetFieldValue(0).toInt();
}

}  // namespace

// Another user deletes the open project while this program has the moisture
// form open with a reading typed but not written, and the specimen table.
// Whether a new specimen is typed before the program looks (refused, naming
// the project; the program then looks at once) or the program sees it at an
// idle moment: the project is closed (title and status bar no longer name
// it, the forms closed, the pending reading named as dropped), a box says so,
// and no specimen or test row is stored under the deleted project.
TEST(SpecimenFollow, AProjectAnotherProgramDeletedTakesNoMoreWrites) {
  struct Case {
    const char* name;
    bool typeSpecimen;  // a specimen is typed before the program looks
  };
  const Case cases[] = {{"a specimen typed before the program looks", true}, {"seen at an idle moment", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowFrame f;
    ScriptedBoxes boxes;
    boxes.allow(QString());
    CPEDAFormView* moisture = followOpen(f, {cmd::MoistureOven, 0});
    ASSERT_NE(moisture, nullptr);
    CTestGridCtrl* g = ShowGridOf(moisture, QStringLiteral("HanShuiLvHGRec"), WalkEvents::RunQueued);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(f.frame.OnCommand(cmd::SpecimenData));
    runQueuedEvents();
    auto* table = qobject_cast<CPEDAFormView*>(f.frame.ActiveChildFrame()->formWidget());
    ASSERT_NE(table, nullptr);
    CTestGridCtrl* specimens = table->GetCurrentGrid();
    ASSERT_NE(specimens, nullptr);
    // Typing into a window brings it to the front, where the program looks:
    // the reading is pending before the other program deletes the project.
    if (!c.typeSpecimen)
      followTypePending(g, followRowOf(g, QStringLiteral("ZK1"), QStringLiteral("1")), QStringLiteral("HSL_HG_HZST"),
                        QStringLiteral("61.25"));

    CADODataBase& db = f.t.app().m_dbProject;
    const int project = formHost().Project().id;
    {
      // The other program deletes the project with every row of it, as 删除工程 does.
      CADODataBase other;
      ASSERT_TRUE(other.Open(db.GetPath())) << other.GetLastError().toStdString();
      QString error;
      ASSERT_TRUE(specimen::DeleteSpecimenTestRows(
          other, project, {{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("2")}},
          &error))
          << error.toStdString();
      ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ?"), {project}));
      ASSERT_TRUE(other.Execute(QStringLiteral("delete from GongCheng where GCSY = ?"), {project}));
      other.Close();
    }

    if (c.typeSpecimen) {
      const int line = specimens->NewRowLine();
      followTypePending(specimens, line, QStringLiteral("ZKBH"), QStringLiteral("ZK1"));
      followTypePending(specimens, line, QStringLiteral("SYBH"), QStringLiteral("3"));
      EXPECT_FALSE(specimens->Update()) << "the new specimen was taken";
      EXPECT_TRUE(
          boxes.shown().join(QLatin1Char('\n')).contains(QStringLiteral("试样基本数据:工程P-1已被删除,数据没有保存!")))
          << boxes.shown().join(QLatin1Char('\n')).toStdString();
      runQueuedEvents();
    } else {
      f.idleMoment();
      runQueuedEvents();
      EXPECT_EQ(formHost().Project().id, -1) << "not seen at an idle moment";
    }
    runQueuedEvents();

    EXPECT_EQ(formHost().Project().id, -1);
    EXPECT_TRUE(f.frame.ChildFrames().isEmpty());
    for (const QString& shown : {f.frame.windowTitle(), f.frame.PaneText(1), f.frame.PaneText(2)}) {
      EXPECT_FALSE(shown.contains(QStringLiteral("P-1"))) << shown.toStdString();
      EXPECT_FALSE(shown.contains(QStringLiteral("试验工程"))) << shown.toStdString();
    }
    EXPECT_TRUE(boxes.shown().join(QLatin1Char('\n')).contains(QStringLiteral("工程P-1(试验工程)已被其它程序删除")))
        << boxes.shown().join(QLatin1Char('\n')).toStdString();
    const QString pane = f.pane.join(QLatin1Char('\n'));
    if (!c.typeSpecimen)
      EXPECT_TRUE(pane.contains(QStringLiteral("含水率【烘干法】:工程已被删除,试样ZK1-1尚未保存的一行数据")) &&
                  pane.contains(QStringLiteral("61.25")))
          << pane.toStdString();
    EXPECT_EQ(countWhere(db, QStringLiteral("select count(*) from ShiYang where ZKBH = 'ZK1' and SYBH = '3'")), 0);
    EXPECT_EQ(countWhere(db, QStringLiteral("select count(*) from ShiYang where GCSY = ?"), {project}), 0);
    EXPECT_EQ(
        countWhere(db, QStringLiteral("select count(*) from HanShuiLvHGRec where abs(HSL_HG_HZST - 61.25) < 1e-6")), 0);
  }
}

// 关闭工程, or closing the form, with a new 直剪 reading typed for ZK1-1
// after another user deleted that specimen: the row cannot be stored; the
// program says what it is and offers to drop it. 是 drops it (named in the
// pane) and closes; 否 keeps the form open.
TEST(SpecimenFollow, ARowThatCanNoLongerBeStoredNeverHoldsTheFormOpen) {
  struct Case {
    const char* name;
    int drop;
    bool closes;
  };
  const Case cases[] = {{"是 drops it", IDYES, true}, {"否 stays", IDNO, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowFrame f;
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("放弃这行数据并关闭窗口吗"), c.drop);
    boxes.allow(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    boxes.allow(QString());
    CPEDAFormView* form = followOpen(f, {cmd::DirectShear, -1});
    ASSERT_NE(form, nullptr);
    CTestGridCtrl* g = ShowGridOf(form, QStringLiteral("ZhiJianRec"), WalkEvents::RunQueued);
    ASSERT_NE(g, nullptr);
    {
      CADODataBase other;
      ASSERT_TRUE(other.Open(f.t.app().m_dbProject.GetPath())) << other.GetLastError().toStdString();
      QString error;
      ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, formHost().Project().id,
                                                   {{QStringLiteral("ZK1"), QStringLiteral("1")}}, &error))
          << error.toStdString();
      ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                                {formHost().Project().id}));
      other.Close();
    }
    followTypePending(g, g->NewRowLine(), QStringLiteral("ZJ_LLHDS"), QStringLiteral("120"));

    CChildFrame* frame = f.frame.ActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->CanCloseFrame(), c.closes);
    const QString asked = boxes.shown().join(QLatin1Char('\n'));
    EXPECT_TRUE(asked.contains(QStringLiteral("无法保存!\n放弃这行数据并关闭窗口吗?")) &&
                asked.contains(QStringLiteral("120")))
        << asked.toStdString();
    const QString pane = f.pane.join(QLatin1Char('\n'));
    EXPECT_EQ(pane.contains(QStringLiteral("无法保存,已放弃!")), c.closes) << pane.toStdString();
    if (!c.closes) EXPECT_TRUE(form->HasPendingEdit() || !f.frame.ChildFrames().isEmpty());
    // Either way the project closes afterwards.
    runQueuedEvents();
    EXPECT_TRUE(f.frame.OnProjectClose());
    EXPECT_EQ(countWhere(f.t.app().m_dbProject, QStringLiteral("select count(*) from ZhiJianRec where ZJ_LLHDS = 120")),
              0);
  }
}
