/*
 * Exercises the form view and its data grid against a project database and a configuration
 * database: building columns from the dictionaries, writing or keeping typed rows, and running
 * commands, sorting, fixed columns, printing and open frames. The tests seed a small project, open
 * a form, drive it with keys or direct calls, and compare the grid with what SQL reads back. The
 * command id must be in the app before a form is constructed, because the form takes its grid kind
 * from it. Expected message boxes are scripted ahead, and message-pane lines collect in a list.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "peda/app/CChildFrame.h"
#include "peda/core/CFieldInfo.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/RecordsetModel.h"
#include "support/EventWait.h"
#include "support/ModalDialogs.h"
#include "support/UnwritableProjectDb.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "SampleMoistureForm.h"

namespace {

// A project with three specimens for the moisture test, two determinations
// of the first, and a specimen of another project with a row that no grid of
// this one shows.
class FormViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned number is the project key that the rows carry in GCSY; project + 1 serves as
    // the key of the foreign project.
    project = t.createProject(QStringLiteral("P-1"), QStringLiteral("样例工程"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_HSL")});
    t.addSpecimen(QStringLiteral("ZK'2"), QStringLiteral("1"), 2.0, {QStringLiteral("SY_HSL")});
    addRecord(project, QStringLiteral("ZK1"), QStringLiteral("1"), 1, QStringLiteral("12"), 15.2, 45.2, 40.2);
    addRecord(project, QStringLiteral("ZK1"), QStringLiteral("1"), 2, QStringLiteral("7"), 14.853, 44.1, 39.3);
    addRecord(project, QStringLiteral("ZK'2"), QStringLiteral("1"), 1, QStringLiteral("3"), 15.0, 50.0, 44.0);
    // The foreign specimen has the same borehole and specimen numbers as the first one here, and
    // its record is numbered 9. A query that left out the project condition would therefore show
    // an additional row at once.
    addOtherProjectSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"));
    addRecord(project + 1, QStringLiteral("ZK1"), QStringLiteral("1"), 9, QStringLiteral("99"), 1.0, 2.0, 1.5);
    SetMessageSink([this](const QString& line) { pane << line; });
  }
  // The sink captures the fixture, so it has to be removed before the fixture goes away; a later
  // message would otherwise be appended to a destroyed list.
  void TearDown() override { SetMessageSink(nullptr); }

  // Stores one record and derives the two soil masses as differences: tare 14.853, wet 44.1 and
  // dry 39.3 give 29.247 and 24.447. SNBH is joined from borehole and specimen, so ZK1 and 1 give
  // ZK1-1. The values are bound as parameters, which is why the apostrophe in ZK'2 needs no
  // escaping.
  void addRecord(int gcsy, const QString& zkbh, const QString& sybh, int syxh, const QString& tin, double tare, double wet, double dry) {
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SNBH, SYXH, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST,"
                                            " HSL_HG_HZGT, HSL_HG_ST, HSL_HG_GT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {gcsy, zkbh, sybh, zkbh + QLatin1Char('-') + sybh, syxh, tin, tare, wet, dry, wet - tare, dry - tare}));
  }
  // A specimen of the project after this one, which no grid of this one shows.
  void addOtherProjectSpecimen(const QString& zkbh, const QString& sybh) {
    // OR IGNORE keeps a second call from failing on the project row that the first call stored.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT OR IGNORE INTO GongCheng (GCSY, GCBH) VALUES (?, 'P-other')"),
                             {project + 1}));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (?, ?, ?)"),
                             {project + 1, zkbh, sybh}))
        << db().GetLastError().toStdString();
  }
  CADODataBase& db() { return t.app().m_dbProject; }
  // A field list of the moisture grid's table-dictionary row, as shipped.
  QStringList dictList(const char* column) {
    CADORecordset def(&t.app().m_dbConfig);
    EXPECT_TRUE(def.Open(QStringLiteral("select %1 from DATATABLE where NAME = 'HanShuiLvHGRec' and PZBZ = 0").arg(QLatin1String(column))));
    QStringList out;
    // Empty entries are skipped and names trimmed, so a text such as "A, B," yields A and B and
    // can be compared directly with the field names of the grid.
    for (const QString& f : def.GetString(QString::fromLatin1(column)).split(QLatin1Char(','), Qt::SkipEmptyParts)) out << f.trimmed();
    return out;
  }
  // Uses EXPECT because a fatal ASSERT needs a function returning void. After a failed lookup the
  // caller therefore still gets a default-made info, and its later comparisons may fail as well.
  CFieldInfo field(const char* name) {
    CFieldInfo info;
    EXPECT_TRUE(t.app().LookupField(QStringLiteral("HanShuiLvHGRec"), QString::fromLatin1(name), info)) << name;
    return info;
  }
  // Returns one string for each row, with the fields joined by bars, so that several columns are
  // compared in one step. An empty field leaves nothing between two bars, as in 007||7. A query
  // without rows gives an empty list.
  QStringList rows(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    CADORecordset rs(&db());
    EXPECT_TRUE(rs.Open(sql, params)) << rs.GetLastError().toStdString();
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList cells;
      for (int c = 0; c < rs.GetFieldCount(); ++c) cells << rs.GetString(rs.GetFieldName(c));
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  // Title and command go into the app before the form is constructed. The window is then shown,
  // activated and waited for, because the key helpers send to the application's focus widget, and
  // there is one only while a window of the program is active.
  std::unique_ptr<CSampleMoistureForm> openForm() {
    t.app().m_strFormTitle = kSampleMoistureTitle;
    t.app().m_nFormCommandId = 32790;
    auto form = std::make_unique<CSampleMoistureForm>();
    form->resize(1000, 420);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    return form;
  }
  QWidget* focus() const { return QApplication::focusWidget(); }
  // Asks for the focus widget at each key instead of keeping a pointer, since opening or closing a
  // cell editor can move the focus between two keys.
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
  // Works for Latin-1 text only: toLatin1 gives 0 for a character outside that set, so Chinese
  // text cannot be typed with this helper.
  void type(const QString& text) {
    for (QChar c : text) QTest::keyClick(focus(), c.toLatin1());
  }

  PedaTestApp t;
  int project = -1;
  QStringList pane;
};

int col(CDataGrid* g, const char* field) { return g->ColumnIndex(QString::fromLatin1(field)); }
}  // namespace

TEST_F(FormViewTest, InitGridBuildsTheGridFromTheDictionaries) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_EQ(g, &form->m_wndGrid);
  EXPECT_EQ(form->windowTitle(), kSampleMoistureTitle);
  EXPECT_EQ(form->minimumSize(), QSize(565, 325));
  EXPECT_EQ(form->MinimumFormSize(), QSize(565, 325));
  EXPECT_TRUE(form->m_frame->isHidden());

  // The shown columns in the dictionary's order, every other field hidden.
  QStringList shown;
  // Walks the display positions and not the column indexes, because the dictionary list fixes the
  // order on the screen, which may differ from the order of the fields in the query.
  for (int p = 0; p < g->ColumnCount(); ++p)
    if (g->Column(g->ColumnAtPosition(p)).IsVisible()) shown << g->Column(g->ColumnAtPosition(p)).DataField();
  EXPECT_EQ(shown, dictList("FIELDS_XS"));
  EXPECT_FALSE(g->Column(QStringLiteral("GCSY")).IsVisible());
  EXPECT_EQ(g->LastVisiblePosition(), g->DisplayPosition(g->ColumnIndex(dictList("FIELDS_XS").back())));
  // The stored position has to agree with the computed one after the columns are laid out; the
  // test that moves columns checks the same pair again.
  EXPECT_EQ(g->m_nLastVisiblePos, g->LastVisiblePosition());
  // The table's fixed columns live in the left pane.
  const QStringList fixed = dictList("FIELDS_GDL");
  ASSERT_FALSE(fixed.isEmpty());
  EXPECT_EQ(g->SplitCount(), 2);
  // Split 0 is the left pane. A shown column may be visible there only if the table's fixed list
  // names it.
  for (const QString& f : shown) EXPECT_EQ(g->Column(f).IsVisible(0), fixed.contains(f)) << f.toStdString();

  // Look of the columns, as the field dictionary says.
  for (const char* name : {"HSL_HG_HZST", "HSL_HG_HSLREC", "HSL_HG_HH"}) {
    const CFieldInfo info = field(name);
    const CDataGridColumn c = g->Column(QString::fromLatin1(name));
    EXPECT_EQ(c.Caption(), info.m_strCaption) << name;
    EXPECT_DOUBLE_EQ(c.Width(), info.m_fWidth) << name;
    // A negative number of decimals means that the column gets no number format.
    EXPECT_EQ(c.FormatText(), info.m_nDecimals >= 0) << name;
    EXPECT_EQ(c.HeaderColor().isValid(), !info.m_strHeaderColor.isEmpty()) << name;
    if (!info.m_strHeaderColor.isEmpty()) EXPECT_EQ(c.HeaderColor(), ParseColorText(info.m_strHeaderColor)) << name;
  }
  EXPECT_TRUE(g->Column(QStringLiteral("HSL_HG_HZST")).Caption().contains(QLatin1Char('\n')));
  EXPECT_EQ(g->Column(QStringLiteral("HSL_SFCY")).GetPresentation(), CDataGridColumn::CheckBox);
  EXPECT_EQ(form->m_arrCheckFields, QStringList{QStringLiteral("HSL_SFCY")});
  EXPECT_TRUE(g->AllowAddNew() && g->AllowDelete() && g->AllowUpdate());

  // The open project's rows of the specimen, in the table's order; masses rounded to three decimals.
  ASSERT_EQ(g->RecordCount(), 2);
  EXPECT_EQ(g->Column(QStringLiteral("SYXH")).CellText(0), QStringLiteral("1"));
  // The masses were computed in binary doubles, where a value such as 29.247 has no exact form, so
  // the text depends on rounding. Trailing zeros are dropped: 45.2 - 15.2 shows as 30 and not as
  // 30.000.
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_ST")).CellText(0), QStringLiteral("30"));
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_ST")).CellText(1), QStringLiteral("29.247"));
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_GT")).CellText(1), QStringLiteral("24.447"));
  EXPECT_EQ(g->m_strTable, QStringLiteral("HanShuiLvHGRec"));
  EXPECT_EQ(g->m_strFrom, QStringLiteral("HanShuiLvHGRec"));
  EXPECT_EQ(g->m_strSelect, QStringLiteral("HanShuiLvHGRec.*"));
  EXPECT_EQ(g->m_nInDb, 0);

  // A borehole with an apostrophe is a value like any other.
  form->MoveNextSpecimen();
  // Two steps lead from ZK1-1 over ZK1-2 to the specimen of ZK'2.
  form->MoveNextSpecimen();
  QString b, s;
  ASSERT_TRUE(form->GetCurrentSpecimen(&b, &s));
  EXPECT_EQ(b, QStringLiteral("ZK'2"));
  ASSERT_EQ(g->RecordCount(), 1);
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HH")).CellText(0), QStringLiteral("3"));
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HSLREC")).Caption(), QStringLiteral("含水率\n(%)"));  // columns kept
  // Definitions that cannot be used are reported in the pane, so an empty pane shows that neither
  // the build nor the two specimen changes met one.
  EXPECT_TRUE(pane.isEmpty()) << pane.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormViewTest, TheUsersFieldListAndBrokenDefinitionsAreHonoured) {
  ASSERT_TRUE(t.app().m_dbConfig.Execute(QStringLiteral("UPDATE DATATABLE SET FIELDS_GDL = NULL WHERE NAME = 'HanShuiLvHGRec'")));
  // The profile entry is found by the table's name and takes the place of the dictionary's list.
  // Its three fields fill positions 0 to 2 in the order written, and ZKBH, which it does not name,
  // is hidden.
  profile::writeString(QStringLiteral("ZIDUANPEIZHI"), QStringLiteral("HanShuiLvHGRec"), QStringLiteral("SYXH,HSL_HG_HH,HSL_HG_HSLREC"),
                       t.iniFile());
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  EXPECT_EQ(g->ColumnAtPosition(0), col(g, "SYXH"));
  EXPECT_EQ(g->ColumnAtPosition(1), col(g, "HSL_HG_HH"));
  EXPECT_EQ(g->ColumnAtPosition(2), col(g, "HSL_HG_HSLREC"));
  EXPECT_FALSE(g->Column(QStringLiteral("ZKBH")).IsVisible());
  EXPECT_EQ(g->LastVisiblePosition(), 2);

  // One way to spoil a grid definition. An empty text leaves that part of the statement to its
  // default, so each case is wrong in a single part.
  struct Case {
    const char* name;
    QString table, from, select, order, where;
    const char* paneLine;  // a part of the message-pane line
  };
  const Case cases[] = {
      {"a table the dictionary does not know", QStringLiteral("NoSuchTable"), {}, {}, {}, {}, "NoSuchTable"},
      {"a statement smuggled into the FROM text", QStringLiteral("HanShuiLvHGRec"), QStringLiteral("HanShuiLvHGRec; drop table ShiYang"), {},
       {}, {}, "drop table"},
      {"a join with a table the schema lacks", QStringLiteral("HanShuiLvHGRec"), QStringLiteral("HanShuiLvHGRec,Nowhere"), {}, {}, {},
       "Nowhere"},
      {"an expression as the order", QStringLiteral("HanShuiLvHGRec"), {}, {}, QStringLiteral("SYXH; delete from ShiYang"), {}, "delete"},
      {"a condition the database refuses", QStringLiteral("HanShuiLvHGRec"), {}, {}, {}, QStringLiteral("NoColumn = 1"), "NoColumn"},
  };
  // Each case has to return false and name the offending text in the pane. The pane is cleared
  // first, so a line from the case before cannot satisfy the check. The specimen count after the
  // loop shows that the drop and delete texts were not run.
  for (const Case& c : cases) {
    pane.clear();
    EXPECT_FALSE(form->InitGrid(c.table, true, true, true, false, c.where, c.from, c.select, c.order)) << c.name;
    ASSERT_FALSE(pane.isEmpty()) << c.name;
    EXPECT_TRUE(pane.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.paneLine))) << c.name << ": " << pane.join(QLatin1Char('\n')).toStdString();
  }
  // Every specimen is still there: the project's three and the other project's one.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from ShiYang")), QStringList{QStringLiteral("4")});

  // NOORDER and an explicit order.
  ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), true, true, true, false, {}, {}, {}, QStringLiteral("SYXH DESC")));
  EXPECT_TRUE(g->m_rs.GetQuery().endsWith(QStringLiteral("order by SYXH DESC")));
  EXPECT_EQ(g->Column(QStringLiteral("SYXH")).CellText(0), QStringLiteral("2"));
  // NOORDER is a keyword and not a column: it leaves the order clause out altogether. The project
  // condition is still added although the caller passes no condition.
  ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), true, true, true, false, {}, {}, {}, QStringLiteral("NOORDER")));
  EXPECT_FALSE(g->m_rs.GetQuery().contains(QStringLiteral("order by")));
  EXPECT_EQ(g->RecordCount(), 3);  // the whole project's records, not the other project's
}

TEST_F(FormViewTest, RowsTypedInAreWrittenAndSurviveReopeningTheProgram) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_TRUE(g->SetCurrentCell(g->NewRowLine(), col(g, "HSL_HG_HH")));
  g->setFocus();
  type(QStringLiteral("21"));
  key(Qt::Key_Return);  // the new record starts: keys, number and project come by themselves
  EXPECT_EQ(g->AddNewState(), CDataGrid::AddNewPending);
  EXPECT_EQ(g->Column(QStringLiteral("GCSY")).Value().toInt(), project);
  EXPECT_EQ(g->Column(QStringLiteral("ZKBH")).Text(), QStringLiteral("ZK1"));
  EXPECT_EQ(g->Column(QStringLiteral("SNBH")).Text(), QStringLiteral("ZK1-1"));
  // Records 1 and 2 of this specimen are stored, so the new one is numbered 3.
  EXPECT_EQ(g->Column(QStringLiteral("SYXH")).Text(), QStringLiteral("3"));
  EXPECT_EQ(g->CurrentColumn(), col(g, "HSL_HG_HZ"));
  for (const char* value : {"15.1", "46.3"}) {
    type(QString::fromLatin1(value));
    key(Qt::Key_Return);
  }
  EXPECT_TRUE(form->HasPendingEdit());
  // The table still holds the project's three seeded records, two of ZK1 and one of ZK'2; the row
  // being typed would be the fourth.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from HanShuiLvHGRec where GCSY = ?"), {project}), QStringList{QStringLiteral("3")});
  // Return on the row's last weighing passes the soil masses the program
  // takes as differences and the computed moisture: the record is written,
  // and the next one starts in its first input column (the tin), not on the
  // locked keys, the number the form gives it or the participation tick.
  type(QStringLiteral("41"));
  key(Qt::Key_Return);
  EXPECT_NE(g->AddNewState(), CDataGrid::AddNewPending);
  EXPECT_FALSE(form->HasPendingEdit());
  EXPECT_EQ(g->RecordCount(), 3);
  // With three records stored, the cursor now stands on the new-row line below them.
  EXPECT_TRUE(g->IsAfterLast());
  EXPECT_EQ(g->CurrentColumn(), col(g, "HSL_HG_HH"));
  // Tab at the end of a stored row goes to the next row's first input column alike.
  ASSERT_TRUE(g->SetCurrentCell(0, g->ColumnAtPosition(g->LastVisiblePosition())));
  key(Qt::Key_Tab);
  EXPECT_EQ(g->CurrentRow(), 1);
  EXPECT_EQ(g->CurrentColumn(), col(g, "HSL_HG_HH"));
  // Only the tin and the three weighings were typed. The keys, the number 3 and the participation
  // value -1 come from the form, and reading them back shows that they are stored and not merely
  // displayed.
  EXPECT_EQ(rows(QStringLiteral("select ZKBH, SYBH, SNBH, SYXH, HSL_SFCY, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST, HSL_HG_HZGT from HanShuiLvHGRec"
                                " where GCSY = ? and SYXH = 3"),
                 {project}),
            QStringList{QStringLiteral("ZK1|1|ZK1-1|3|-1|21|15.1|46.3|41")});

  // A changed stored row is written when the cursor leaves it.
  g->SetCurrentCell(0, col(g, "HSL_HG_HH"));
  type(QStringLiteral("8"));
  key(Qt::Key_Tab);
  // Tab moves to another column of the same row, so the table still has the old tin 12. Down
  // leaves the row, and that writes the 8.
  EXPECT_EQ(rows(QStringLiteral("select HSL_HG_HH from HanShuiLvHGRec where GCSY = ? and SYXH = 1 and ZKBH = 'ZK1'"), {project}),
            QStringList{QStringLiteral("12")});
  key(Qt::Key_Down);
  EXPECT_EQ(rows(QStringLiteral("select HSL_HG_HH from HanShuiLvHGRec where GCSY = ? and SYXH = 1 and ZKBH = 'ZK1'"), {project}),
            QStringList{QStringLiteral("8")});

  // Close the form and the databases, start again, open the form: the rows are there.
  form.reset();
  t.app().m_dbProject.Close();
  t.app().m_dbConfig.Close();
  // The field dictionary is read from the configuration database, so the connection must come
  // first, and both must be done before a form builds its columns.
  ASSERT_TRUE(t.app().ConnectDatabases());
  ASSERT_TRUE(t.app().LoadFieldDictionary());
  form = openForm();
  g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 3);
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HH")).CellText(0), QStringLiteral("8"));
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HH")).CellText(2), QStringLiteral("21"));
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HZST")).CellText(2), QStringLiteral("46.3"));
}

TEST_F(FormViewTest, RefusedEditsAndDataErrors) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  g->setFocus();
  // The computed moisture is refused by the form, the keys are locked.
  for (const char* field : {"HSL_HG_HSLREC", "ZKBH", "HSL_HG_PJZ"}) {
    g->SetCurrentCell(0, col(g, field));
    type(QStringLiteral("5"));
    // The refusal comes before an editor opens, so the row is not marked as changed and there is
    // nothing to cancel afterwards.
    EXPECT_FALSE(g->IsEditActive()) << field;
    EXPECT_FALSE(form->HasPendingEdit()) << field;
  }
  // A text in a mass column: the program's message naming the cell and the mark; the box took its own
  // Enter, so the next Enter is the user's and moves on (clearing the mark).
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("数据类型不匹配!\n第1行“盒质量(g)”列:“abc”不是"));
  g->SetCurrentCell(0, col(g, "HSL_HG_HZ"));
  type(QStringLiteral("abc"));
  key(Qt::Key_Return);
  EXPECT_EQ(form->m_nGridError, kErrTypeMismatch);
  EXPECT_TRUE(g->IsEditActive());
  key(Qt::Key_Escape);  // Esc drops the text and the row's changes
  EXPECT_FALSE(g->IsEditActive());
  EXPECT_FALSE(form->HasPendingEdit());
  // Escape drops the text but not the error mark. The mark stays until the next Enter, which
  // clears it and moves on.
  EXPECT_EQ(form->m_nGridError, kErrTypeMismatch);
  key(Qt::Key_Return);
  EXPECT_EQ(g->CurrentColumn(), col(g, "HSL_HG_HZST")) << "the Enter after the box moves on";
  // The Enter has cleared the mark already, so there is none left to clear and the result is
  // false.
  EXPECT_FALSE(form->ClearGridError());
}

TEST_F(FormViewTest, DeletingRowsAsksFirstAndRespectsThePermission) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  g->setFocus();
  g->SetCurrentCell(0, col(g, "HSL_HG_HH"));
  key(Qt::Key_D, Qt::ControlModifier);  // nothing selected: no question, nothing deleted
  // The first Shift+Down selects the current row without moving. The second one moves to row 1 and
  // extends the selection to both rows.
  key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(g->SelectedBookmarks().size(), 1);
  EXPECT_EQ(g->CurrentRow(), 0);
  key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(g->SelectedBookmarks().size(), 2);
  EXPECT_EQ(g->CurrentRow(), 1);
  {
    ScriptedBoxes boxes;
    // Cancel has to leave both the records and the selection alone: the Delete key below asks
    // about the same two rows without selecting them again.
    boxes.expect(QStringLiteral("你确认要删除这些记录吗?"), IDCANCEL);
    key(Qt::Key_D, Qt::ControlModifier);
  }
  EXPECT_EQ(g->RecordCount(), 2);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("你确认要删除这些记录吗?"), IDOK);
    key(Qt::Key_Delete);
  }
  EXPECT_EQ(g->RecordCount(), 0);
  EXPECT_TRUE(g->SelectedBookmarks().isEmpty());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from HanShuiLvHGRec where GCSY = ? and ZKBH = 'ZK1'"), {project}),
            QStringList{QStringLiteral("0")});
  // Four records were seeded and two deleted. Those left are the one of ZK'2 and the one of the
  // foreign project, so the deletion touched only the selected rows.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from HanShuiLvHGRec")), QStringList{QStringLiteral("2")});

  // A grid that does not allow deleting says so in the message pane.
  form->MoveNextSpecimen();
  form->MoveNextSpecimen();
  // The three flags after the table's name allow adding, deleting and updating, in that order, so
  // only deleting is withheld here. The last list supplies the value for the question mark in the
  // condition.
  ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), true, false, true, false, QStringLiteral("ZKBH = ?"), {}, {}, {},
                             {QStringLiteral("ZK'2")}));
  g->SelectRow(g->RowBookmark(0));
  g->SetCurrentRow(0);
  // No box is scripted for this call: the permission is checked before the question is asked, and
  // the refusal goes to the pane.
  form->DeleteRows();
  EXPECT_EQ(pane.back(), QStringLiteral("当前表格不允许行删除操作!"));
  EXPECT_EQ(g->RecordCount(), 1);
}

TEST_F(FormViewTest, FixedColumnsAreStoredAndComeBackWithTheGrid) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_EQ(g->SplitCount(), 2);  // the table's fixed columns as shipped
  // Reads the stored list from the configuration database and tells NULL from an empty text,
  // because releasing the fixed columns has to leave NULL.
  auto storedFixed = [&] {
    CADORecordset def(&t.app().m_dbConfig);
    EXPECT_TRUE(def.Open(QStringLiteral("select FIELDS_GDL from DATATABLE where NAME = 'hanshuilvhgrec'")));
    return def.IsFieldNull(QStringLiteral("FIELDS_GDL")) ? QStringLiteral("<null>") : def.GetString(QStringLiteral("FIELDS_GDL"));
  };

  // Releasing them keeps the permissions the form gave the grid.
  ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), false, false, true, true, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {},
                             {QStringLiteral("ZK1"), QStringLiteral("1")}));
  ASSERT_EQ(g->SplitCount(), 2);
  g->setFocus();
  key(Qt::Key_F8);
  EXPECT_EQ(g->SplitCount(), 1);
  EXPECT_FALSE(g->AllowAddNew());
  EXPECT_FALSE(g->AllowDelete());
  EXPECT_TRUE(g->AllowUpdate());
  EXPECT_EQ(g->RecordCount(), 2);
  EXPECT_EQ(storedFixed(), QStringLiteral("<null>"));
  // With a single pane left, the column that is not frozen any more is found in split 0, the same
  // index the left pane had.
  EXPECT_TRUE(g->Column(QStringLiteral("ZKBH")).IsVisible(0));
  bool enabled = false, checked = false;
  // The return value says that the form knows the command; whether it can be used now is in the
  // enabled flag.
  ASSERT_TRUE(form->OnUpdateCmdUI(cmd::UnfixColumns, &enabled, &checked));
  EXPECT_FALSE(enabled);

  // The fixed columns are those of the selected range, stored for the table.
  g->SetColumnSelection(g->DisplayPosition(col(g, "SYXH")), g->DisplayPosition(col(g, "HSL_HG_HH")));
  form->DoGridCommand(CPEDAFormView::OpFix);
  ASSERT_EQ(g->SplitCount(), 2);
  // The selection runs over display positions from SYXH to HSL_HG_HH, so HSL_SFCY, which stands
  // between them, is fixed as well.
  EXPECT_EQ(g->m_strFixedFields, QStringLiteral("SYXH,HSL_SFCY,HSL_HG_HH"));
  EXPECT_EQ(storedFixed(), QStringLiteral("SYXH,HSL_SFCY,HSL_HG_HH"));
  ASSERT_TRUE(form->OnUpdateCmdUI(cmd::FixColumns, &enabled, &checked));
  EXPECT_FALSE(enabled);
  ASSERT_TRUE(form->OnUpdateCmdUI(cmd::UnfixColumns, &enabled, &checked));
  EXPECT_TRUE(enabled);

  // Opening the form again restores them.
  form = openForm();
  // Assigning the new form destroyed the old one together with its grid, so the pointer must be
  // taken again before it is used.
  g = form->m_pGrid;
  ASSERT_EQ(g->SplitCount(), 2);
  for (const char* f : {"SYXH", "HSL_SFCY", "HSL_HG_HH"}) {
    // A fixed column must show in the left pane and be hidden in the right one; otherwise it would
    // appear twice on the screen.
    EXPECT_TRUE(g->Column(QString::fromLatin1(f)).IsVisible(0)) << f;
    EXPECT_FALSE(g->Column(QString::fromLatin1(f)).IsVisible(1)) << f;
  }
  EXPECT_TRUE(g->Column(QStringLiteral("ZKBH")).IsVisible(1));

  // F7 with no selection fixes the current column.
  g->setFocus();
  // The columns have to be released first, because fixing is disabled as long as the grid has
  // fixed columns.
  key(Qt::Key_F8);
  g->SetCurrentCell(0, col(g, "SYBH"));
  key(Qt::Key_F7);
  EXPECT_EQ(g->m_strFixedFields, QStringLiteral("SYBH"));
  EXPECT_EQ(storedFixed(), QStringLiteral("SYBH"));
}

TEST_F(FormViewTest, CommandsSettleAPendingRowFirst) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  g->setFocus();
  // Leaves a changed row behind: Tab closes the cell editor but stays in the row, so the value is
  // pending and not yet written.
  auto edit = [&](const QString& text) {
    g->setFocus();
    g->SetCurrentCell(0, col(g, "HSL_HG_HZ"));
    type(text);
    key(Qt::Key_Tab);
  };
  const QString tare = QStringLiteral("select HSL_HG_HZ from HanShuiLvHGRec where GCSY = ? and ZKBH = 'ZK1' and SYXH = 1");
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDNO);
    edit(QStringLiteral("15.5"));
    key(Qt::Key_F5);  // from the keyboard: the refresh asks too
    // No drops the edit, so the table and the cell both hold 15.2 again. The refresh keeps the
    // cursor in the column that Tab had reached.
    EXPECT_FALSE(form->HasPendingEdit());
    EXPECT_EQ(rows(tare, {project}), QStringList{QStringLiteral("15.2")});
    EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HZ")).CellText(0), QStringLiteral("15.2"));
    EXPECT_EQ(g->CurrentColumn(), col(g, "HSL_HG_HZST"));
  }
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    edit(QStringLiteral("15.5"));
    EXPECT_TRUE(form->OnCmdMsg(cmd::Refresh));
    EXPECT_EQ(rows(tare, {project}), QStringList{QStringLiteral("15.5")});
  }
  // A row the database refuses stops the command: it stays on the screen to be mended.
  ASSERT_TRUE(db().Execute(QStringLiteral("CREATE TRIGGER no_negative_tare BEFORE UPDATE ON HanShuiLvHGRec WHEN NEW.HSL_HG_HZ < 0 "
                                          "BEGIN SELECT RAISE(ABORT, '盒质量不能为负'); END")));
  {
    ScriptedBoxes boxes;
    // The order of the two boxes matters: first comes the question, then the trigger's own
    // message, because only the answer Yes starts the write that the trigger aborts.
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    boxes.expect(QStringLiteral("盒质量不能为负"));
    edit(QStringLiteral("-1"));
    form->DoGridCommand(CPEDAFormView::OpSort);
    EXPECT_TRUE(form->HasPendingEdit());
    // The sort did not run: the query is unchanged and the row with -1 is still pending.
    EXPECT_FALSE(g->m_rs.GetQuery().contains(QStringLiteral("DESC")));
  }
  // The close question's three answers.
  {
    ScriptedBoxes boxes;
    // Committing directly does not ask the question again, so only the refusal of the database
    // appears.
    boxes.expect(QStringLiteral("盒质量不能为负"));
    EXPECT_FALSE(form->CommitPendingEdit());
  }
  form->CancelPendingEdit();
  EXPECT_FALSE(form->HasPendingEdit());
  g->SetCurrentCell(0, col(g, "HSL_HG_HZ"));
  type(QStringLiteral("14"));  // still in the editor: counts as pending
  EXPECT_TRUE(form->HasPendingEdit());
  EXPECT_TRUE(form->CommitPendingEdit());
  EXPECT_EQ(rows(tare, {project}), QStringList{QStringLiteral("14")});

  // Showing other rows writes a pending row first; one the database refuses keeps its rows on the screen.
  edit(QStringLiteral("-2"));
  const QString other = QStringLiteral("ZKBH = ?");
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("盒质量不能为负"));
    // The pending row is written before the new query replaces the old rows. As the trigger
    // refuses -2, the call returns false and the grid still shows ZK1.
    EXPECT_FALSE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), true, true, true, false, other, {}, {}, {}, {QStringLiteral("ZK'2")}));
  }
  EXPECT_TRUE(form->HasPendingEdit());
  EXPECT_EQ(g->Column(QStringLiteral("ZKBH")).CellText(0), QStringLiteral("ZK1"));
  // With 13 in place of -2 the trigger no longer objects. The same call now stores the row first
  // and then shows the rows of ZK'2.
  EXPECT_TRUE(g->Column(QStringLiteral("HSL_HG_HZ")).SetValue(13));
  EXPECT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), true, true, true, false, other, {}, {}, {}, {QStringLiteral("ZK'2")}));
  EXPECT_EQ(rows(tare, {project}), QStringList{QStringLiteral("13")});
  EXPECT_EQ(g->Column(QStringLiteral("ZKBH")).CellText(0), QStringLiteral("ZK'2"));
}

// The database refuses the row, for the account's rights or for another
// program's write lock: the box names why and the file in the program's
// words, the row stays on the screen to be stored later, and nothing is
// written, as a new connection reads.
TEST_F(FormViewTest, ARowTheDatabaseRefusesIsNamedAndKept) {
  const QString tare =
      QStringLiteral("select HSL_HG_HZ from HanShuiLvHGRec where GCSY = %1 and ZKBH = 'ZK1' and SYXH = 1").arg(project);
  // Opens a connection of its own for each read, because the form's connection could show a change
  // that was never committed. The project number is put into the text beforehand, so the query
  // needs no parameters.
  auto stored = [&] {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(t.home().projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(tare));
    return rs.GetString(QStringLiteral("HSL_HG_HZ"));
  };
  for (UnwritableProjectDb::Why why : {UnwritableProjectDb::Locked, UnwritableProjectDb::ReadOnly}) {
    SCOPED_TRACE(why == UnwritableProjectDb::Locked ? "locked" : "read-only");
    // Declared ahead of the form and so destroyed after it: the form is gone before this cause
    // ends and the next one begins.
    UnwritableProjectDb unwritable(t.home(), db(), why);
    // GTEST_SKIP returns from the whole test and not just from this turn of the loop.
    if (!unwritable.inEffect()) GTEST_SKIP() << "the file's rights cannot be taken away here";
    ASSERT_TRUE(unwritable.ready());
    auto form = openForm();
    CTestGridCtrl* g = form->m_pGrid;
    g->setFocus();
    g->SetCurrentCell(0, col(g, "HSL_HG_HZ"));
    type(QStringLiteral("15.5"));
    {
      ScriptedBoxes boxes;
      boxes.expect(unwritable.refusal());
      EXPECT_FALSE(form->CommitPendingEdit());
      // A refusal of the database file warns; it says nothing about the value typed.
      EXPECT_EQ(boxes.shownTypes().value(0) & 0xF0, unsigned(MB_ICONWARNING));
    }
    EXPECT_TRUE(form->HasPendingEdit());
    // The failed write must not leave a transaction open, since later statements on this
    // connection would fall into it.
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(stored(), QStringLiteral("15.2"));
    form->CancelPendingEdit();
  }
}

TEST_F(FormViewTest, SortingKeepsRowsWhenTheQueryCannotSortAsAsked) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), true, true, true, false));  // the project's records
  ASSERT_EQ(g->RecordCount(), 3);
  g->setFocus();
  g->SetCurrentCell(0, col(g, "ZKBH"));
  key(Qt::Key_F3);  // by the record table's own borehole column: there is no specimen table in the query
  ASSERT_EQ(g->RecordCount(), 3);
  // F3 sorts in descending order. The names differ first at their third character, where the digit
  // 1 (0x31) is greater than the apostrophe (0x27), so ZK1 comes before ZK'2.
  EXPECT_EQ(g->Column(QStringLiteral("ZKBH")).CellText(0), QStringLiteral("ZK1"));
  EXPECT_EQ(g->Column(QStringLiteral("ZKBH")).CellText(2), QStringLiteral("ZK'2"));
  EXPECT_TRUE(g->m_bRebuildColumns);

  // Joined with the specimens, the borehole sorts by the specimens' sort columns.
  ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), false, false, true, true,
                             QStringLiteral("ShiYang.GCSY = HanShuiLvHGRec.GCSY and ShiYang.ZKBH = HanShuiLvHGRec.ZKBH and "
                                            "ShiYang.SYBH = HanShuiLvHGRec.SYBH"),
                             QStringLiteral("HanShuiLvHGRec,ShiYang")));
  EXPECT_FALSE(g->m_bRebuildColumns);
  // Gives ZK'2 the sort parts A and 1. The joined query orders by these two columns of the
  // specimen table and not by the text of the borehole.
  db().Execute(QStringLiteral("UPDATE ShiYang SET ZKH = 'A', ZKV = 1 WHERE ZKBH = 'ZK''2'"));
  g->SetColumnSelection(g->DisplayPosition(col(g, "ZKBH")), g->DisplayPosition(col(g, "ZKBH")));
  key(Qt::Key_F2);
  EXPECT_TRUE(g->m_rs.GetQuery().contains(QStringLiteral("order by ShiYang.ZKH ASC,ShiYang.ZKV ASC")));
  EXPECT_EQ(g->Column(QStringLiteral("ZKBH")).CellText(0), QStringLiteral("ZK'2"));

  // A sort the database refuses: a message, and the rows stay.
  ASSERT_TRUE(db().Execute(QStringLiteral("ALTER TABLE HanShuiLvHGRec RENAME TO HanShuiLvHGRecOld")));
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("表格排序失败"));
  // The table has been renamed, so the sorted query cannot be opened. The three rows already on
  // the screen must outlive the attempt.
  form->SortGrid(true);
  EXPECT_EQ(g->RecordCount(), 3);
}

TEST_F(FormViewTest, NewRowsOfTheSpecimenTableNumberAndCopyFromTheLastRow) {
  // A dictionary that numbers the specimen number (the shipped one does not).
  ASSERT_TRUE(t.app().m_dbConfig.Execute(QStringLiteral("UPDATE DATATABLE SET FIELDS_ZJ = 'SYBH' WHERE NAME = 'ShiYang'")));
  t.app().m_strFormTitle = QStringLiteral("试样基本数据");
  t.app().m_nFormCommandId = 32791;
  CPEDAFormView form;
  EXPECT_EQ(form.m_wndGrid.m_nGridKind, 2);
  form.resize(900, 300);
  form.show();
  CTestGridCtrl* g = form.CreateGrid();
  // Shows the boreholes that begin with T. The seeded ones begin with ZK, so the first build gives
  // an empty grid. A failing ASSERT here ends only the lambda, and the test goes on after the
  // call.
  auto build = [&] {
    ASSERT_TRUE(form.InitGrid(QStringLiteral("ShiYang"), true, true, true, true, QStringLiteral("ZKBH like ?"), {}, {}, {},
                              {QStringLiteral("T%")}));
  };
  // The current cell matters as well as the text: the column it stands in counts as the one being
  // typed, and the automatic numbering leaves that column alone.
  auto addRow = [&](const char* typedField, const QString& text) {
    g->SetCurrentCell(g->NewRowLine(), col(g, typedField));
    EXPECT_TRUE(g->Column(QString::fromLatin1(typedField)).SetText(text));
    EXPECT_TRUE(g->Update());
  };
  // Reads the last stored row of the grid, the one that the latest addRow has appended.
  auto last = [&](const char* field) { return g->Column(QString::fromLatin1(field)).CellText(g->RecordCount() - 1); };

  build();
  addRow("SNBH", QStringLiteral("L-1"));  // an empty grid: only the project
  EXPECT_EQ(last("SNBH"), QStringLiteral("L-1"));
  EXPECT_EQ(last("SYBH"), QString());
  EXPECT_EQ(rows(QStringLiteral("select GCSY from ShiYang where SNBH = 'L-1'")), QStringList{QString::number(project)});

  // Prepares the row that later ones copy from. A borehole beginning with T lets the filter find
  // it, and the specimen number T-9 is where the numbering goes on. The grid must be built again,
  // as the change was made past it.
  db().Execute(QStringLiteral("UPDATE ShiYang SET ZKBH = 'T1', SYBH = 'T-9', SY_SYLX = '原状样', TCBH = '②' WHERE SNBH = 'L-1'"));
  build();
  struct Case {
    const char* name;
    const char* typed;
    QString text;
    QString sybh, zkbh;
  };
  // The cases build on each other, so their order counts. T-9 is followed by T-10; then X5 is
  // typed and kept; then X5 is followed by X6. Borehole, sample type and layer are copied from the
  // row above each time.
  const Case cases[] = {
      {"numbered on and copied down", "SNBH", QStringLiteral("L-2"), QStringLiteral("T-10"), QStringLiteral("T1")},
      {"the column being typed is the user's", "SYBH", QStringLiteral("X5"), QStringLiteral("X5"), QStringLiteral("T1")},
      {"a number after a text part", "SNBH", QStringLiteral("L-3"), QStringLiteral("X6"), QStringLiteral("T1")},
  };
  for (const Case& c : cases) {
    addRow(c.typed, c.text);
    EXPECT_EQ(last("SYBH"), c.sybh) << c.name;
    EXPECT_EQ(last("ZKBH"), c.zkbh) << c.name;
    EXPECT_EQ(last("SY_SYLX"), QStringLiteral("原状样")) << c.name;
    EXPECT_EQ(last("TCBH"), QStringLiteral("②")) << c.name;
  }
  // The flag is global, so it is set for this one row only and taken back at once. addRow uses
  // only EXPECT checks, so a failed check cannot skip the reset.
  g_bPastingRows = true;  // pasted rows get the project only
  addRow("SNBH", QStringLiteral("L-4"));
  g_bPastingRows = false;
  EXPECT_EQ(last("SYBH"), QString());
  EXPECT_EQ(last("ZKBH"), QString());
  // Four rows L-1 to L-4 carry this project's number, the pasted one among them.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from ShiYang where GCSY = ? and SNBH like 'L-%'"), {project}), QStringList{QStringLiteral("4")});
}

TEST_F(FormViewTest, TheCombinedKeyFieldFillsItsTwoParts) {
  CPEDAFormView form;
  auto* layout = new QVBoxLayout(&form);
  layout->addWidget(form.CreateGrid());
  form.resize(900, 300);
  form.show();
  QApplication::setActiveWindow(&form);
  waitForWindowActive(&form);
  CTestGridCtrl* g = form.m_pGrid;
  // As shipped the specimen table's part fields include the combined field itself: nothing is split.
  ASSERT_TRUE(form.InitGrid(QStringLiteral("ShiYang"), true, true, true, true));
  g->SetCurrentCell(0, col(g, "ZKBH"));
  g->setFocus();
  type(QStringLiteral("ZK12"));
  key(Qt::Key_Tab);
  EXPECT_EQ(g->Column(QStringLiteral("ZKBH")).Text(), QStringLiteral("ZK12"));
  EXPECT_EQ(g->Column(QStringLiteral("SYBH")).Text(), QStringLiteral("1"));
  // Drops the typed ZK12. The next InitGrid would otherwise write the pending row before it builds
  // the grid anew.
  g->CancelUpdate();

  // FIELDS_CF names the two parts and FIELDS_BCF the field that is taken apart. The combined field
  // is no longer among its own parts, so the split takes effect with the next InitGrid.
  ASSERT_TRUE(t.app().m_dbConfig.Execute(QStringLiteral("UPDATE DATATABLE SET FIELDS_CF = 'ZKH,ZKV', FIELDS_BCF = 'ZKBH' WHERE NAME = 'ShiYang'")));
  ASSERT_TRUE(form.InitGrid(QStringLiteral("ShiYang"), true, true, true, true));
  struct Case {
    QString typed, zkh, zkv;
  };
  // The digits at the end go to ZKV as a number, and the text before them goes to ZKH. ZK12 gives
  // ZK and 12, ZK without digits gives 0, and 007 gives an empty text and 7, so leading zeros are
  // lost in the part but not in the combined field.
  const Case cases[] = {{QStringLiteral("ZK12"), QStringLiteral("ZK"), QStringLiteral("12")},
                        {QStringLiteral("ZK"), QStringLiteral("ZK"), QStringLiteral("0")},
                        {QStringLiteral("007"), QString(), QStringLiteral("7")}};
  for (const Case& c : cases) {
    g->SetCurrentCell(0, col(g, "ZKBH"));
    type(c.typed);
    key(Qt::Key_Tab);
    EXPECT_EQ(g->Column(QStringLiteral("ZKH")).Text(), c.zkh) << c.typed.toStdString();
    EXPECT_EQ(g->Column(QStringLiteral("ZKV")).Text(), c.zkv) << c.typed.toStdString();
  }
  // Typing into another column leaves the parts alone.
  g->SetCurrentCell(0, col(g, "SNBH"));
  type(QStringLiteral("N1"));
  key(Qt::Key_Tab);
  // The 7 comes from the last case: all three were typed into the same pending row, each replacing
  // the parts of the one before.
  EXPECT_EQ(g->Column(QStringLiteral("ZKV")).Text(), QStringLiteral("7"));
  ASSERT_TRUE(g->Update());
  // The row is stored with the unsplit 007, an empty text part and the number 7.
  EXPECT_EQ(rows(QStringLiteral("select ZKBH, ZKH, ZKV from ShiYang where SNBH = 'N1'")), QStringList{QStringLiteral("007||7")});
}

TEST_F(FormViewTest, EnterInAnyControlOfTheFormMovesTheGridCursor) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  g->SetCurrentCell(0, col(g, "HSL_HG_HH"));
  // The key goes to an ordinary edit box and not to the grid. The form has to catch Enter for its
  // controls and pass it on as a move of the grid cursor.
  form->m_editTester->setFocus();
  QTest::keyClick(form->m_editTester, Qt::Key_Return);
  // Past the tin's mass, which the row holds already.
  EXPECT_EQ(g->CurrentColumn(), col(g, "HSL_HG_HZST"));
  EXPECT_EQ(form->m_editTester->text(), QString());

  g->setFocus();
  key(Qt::Key_F12);  // no balance window: nothing happens
  EXPECT_EQ(g->CurrentColumn(), col(g, "HSL_HG_HZST"));
  EXPECT_FALSE(form->HasPendingEdit());

  form->OnCmdMsg(cmd::EnterDown);
  // The direction is kept in a global for the running program and in the ini file for the next
  // start, so both are checked.
  EXPECT_EQ(g_nEnterDirection, 1);
  EXPECT_EQ(profile::getString(QStringLiteral("XUANXIANG"), QStringLiteral("EnterDirection"), {}, t.iniFile()), QStringLiteral("1"));
  EXPECT_EQ(pane.back(), QStringLiteral("按回车键后光标向下移动一个单元格!"));
  bool enabled = false, checked = false;
  ASSERT_TRUE(form->OnUpdateCmdUI(cmd::EnterDown, &enabled, &checked));
  EXPECT_TRUE(checked);
  g->setFocus();
  key(Qt::Key_Return);
  // With direction 1 the Enter key goes to the next row instead of the next column.
  EXPECT_EQ(g->CurrentRow(), 1);
  // Tests the way back and also leaves the shared global at 0, the direction in which Enter moves
  // to the right.
  form->OnCmdMsg(cmd::EnterRight);
  EXPECT_EQ(g_nEnterDirection, 0);
}

TEST_F(FormViewTest, HelpTipsColoursAndTheContextMenu) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  // The spy is connected before the cell changes, because the field's help text is sent at the
  // moment of that change.
  QSignalSpy status(form.get(), &CPEDAFormView::statusText);
  g->SetCurrentCell(0, col(g, "HSL_HG_HSLREC"));
  ASSERT_FALSE(status.isEmpty());
  EXPECT_EQ(status.back().front().toString(), QStringLiteral("(湿土质量-干土质量)/干土质量×100"));

  struct Tip {
    int column, row;
    QString text;
  };
  // Column -1 stands for the row selectors, row -1 for the header and row -5 for the new-row line.
  // An ordinary cell has no help text of its own.
  const Tip tips[] = {{-1, 0, QStringLiteral("点击此处,选择行.同时按Shift键,选择多行.")},
                      {col(g, "HSL_HG_HH"), -1, QStringLiteral("铝盒编号,盒号在铝盒表中时自动取盒质量")},
                      {col(g, "HSL_HG_HH"), -5, QStringLiteral("在此行输入,添加一行")},
                      {col(g, "HSL_HG_HH"), 0, QString()}};
  for (const Tip& tip : tips) {
    // Filled beforehand with other text, so that the last case shows that the handler empties it
    // and does not merely leave it alone.
    QString text = QStringLiteral("cell text");
    emit g->fetchCellTips(0, tip.column, tip.row, &text);
    EXPECT_EQ(text, tip.text) << tip.column << "," << tip.row;
  }

  // The current row shows the option's colour; the others the odd and even colours.
  g_clrCurRow = QColor(166, 202, 240);
  // Asks the model for the background colour, so the check depends neither on painting nor on the
  // current style.
  auto background = [&](int row) { return g->Model()->index(row, col(g, "HSL_HG_HH")).data(Qt::BackgroundRole).value<QBrush>().color(); };
  g->SetCurrentRow(1);
  EXPECT_EQ(background(1), QColor(166, 202, 240));
  // The stripes count rows from one, so the row with index 0 is an odd row.
  EXPECT_EQ(background(0), g_clrOddRow);

  // The right button opens the grid menu with the keys that work (the table comes with fixed columns).
  ASSERT_EQ(g->SplitCount(), 2);
  // Pane 1 is the one to the right of the fixed columns. The click is aimed at the middle of a
  // cell there.
  QTableView* view = g->PaneView(1);
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(g->Model()->index(0, col(g, "HSL_HG_HH"))).center());
  QMenu* menu = form->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  QHash<QString, bool> enabled;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) {
      texts << a->text();
      enabled.insert(a->text(), a->isEnabled());
    }
  // Compares the whole list, so the order of the items, their wording and the key shown after the
  // tab are all fixed.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("撤销(&Esc)\tCtrl+Z"), QStringLiteral("复制(&C)\tCtrl+C"), QStringLiteral("粘贴(&P)\tCtrl+V"),
                                QStringLiteral("粘贴追加行(&P)\tCtrl+B"), QStringLiteral("删除行(&D)\tCtrl+D"), QStringLiteral("刷新(&R)\tF5"),
                                QStringLiteral("查找(&F)\tCtrl+F"), QStringLiteral("升序排序(&S)\tF2"), QStringLiteral("降序排序(&J)\tF3"),
                                QStringLiteral("固定列(&G)\tF7"), QStringLiteral("取消固定列\tF8"), QStringLiteral("定制显示字段(B)\tF4"),
                                QStringLiteral("编辑表头(&T)")}));
  // No pending row: nothing to undo; the columns are fixed already: only releasing them is offered.
  EXPECT_FALSE(enabled.value(QStringLiteral("撤销(&Esc)\tCtrl+Z")));
  EXPECT_FALSE(enabled.value(QStringLiteral("固定列(&G)\tF7")));
  EXPECT_TRUE(enabled.value(QStringLiteral("取消固定列\tF8")));
  EXPECT_TRUE(enabled.value(QStringLiteral("删除行(&D)\tCtrl+D")));
  EXPECT_TRUE(enabled.value(QStringLiteral("查找(&F)\tCtrl+F")));
  // A menu item runs its command on the form.
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("取消固定列\tF8")) a->trigger();
  // Triggering the item released the fixed columns, so only one pane is left.
  EXPECT_EQ(g->SplitCount(), 1);
  menu->close();
}

TEST_F(FormViewTest, MovedColumnsAndNewWidthsAreSavedForTheNextOpening) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  QHeaderView* header = g->PaneView(1)->horizontalHeader();
  const int hz = col(g, "HSL_HG_HZ"), hzst = col(g, "HSL_HG_HZST");
  // Moves the wet mass to the place of the tare. The header counts by visual position, so both
  // column indexes are translated first.
  header->moveSection(header->visualIndex(hzst), header->visualIndex(hz));
  EXPECT_EQ(g->DisplayPosition(hzst) + 1, g->DisplayPosition(hz));
  EXPECT_EQ(g->m_nLastVisiblePos, g->LastVisiblePosition());
  QCoreApplication::processEvents();  // the order is saved once the move is over
  // Makes the same move in the shipped list. The ini file should hold that list joined with
  // commas, with the wet mass directly before the tare.
  QStringList expected = dictList("FIELDS_XS");
  expected.move(expected.indexOf(QStringLiteral("HSL_HG_HZST")), expected.indexOf(QStringLiteral("HSL_HG_HZ")));
  EXPECT_EQ(profile::getString(QStringLiteral("ZIDUANPEIZHI"), QStringLiteral("HanShuiLvHGRec"), {}, t.iniFile()),
            expected.join(QLatin1Char(',')));

  header->resizeSection(hz, 140);
  // A new width is stored as soon as the header reports it, without waiting for the event loop. It
  // goes into the dictionary in memory, checked here, and into the configuration table, checked
  // below.
  EXPECT_DOUBLE_EQ(field("HSL_HG_HZ").m_fWidth, 140.0);
  CADORecordset width(&t.app().m_dbConfig);
  ASSERT_TRUE(width.Open(QStringLiteral("select ZD_WIDTH from ZIDUAN where ZD_INTABLE = 'HanShuiLvHGRec' and ZD_FIELD = 'HSL_HG_HZ'")));
  EXPECT_DOUBLE_EQ(width.GetFieldValue(0).toDouble(), 140.0);

  // The next opening shows both.
  form = openForm();
  g = form->m_pGrid;
  EXPECT_EQ(g->DisplayPosition(col(g, "HSL_HG_HZST")) + 1, g->DisplayPosition(col(g, "HSL_HG_HZ")));
  EXPECT_DOUBLE_EQ(g->Column(QStringLiteral("HSL_HG_HZ")).Width(), 140.0);
}

// Switching to another form never loses a row typed in the one left.
TEST_F(FormViewTest, ActivatingAnotherFormKeepsThePendingRow) {
  // The main frame creates forms by class name, so the class must be registered before the first
  // OpenFormView.
  RegisterFormClass(QStringLiteral("CSampleMoistureForm"), [] { return new CSampleMoistureForm; });
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  frame.show();
  frame.OpenFormView(QStringLiteral("CSampleMoistureForm"), kSampleMoistureTitle, 32790);
  CChildFrame* first = frame.FindFrameByTitle(kSampleMoistureTitle);
  ASSERT_NE(first, nullptr);
  auto* form = dynamic_cast<CSampleMoistureForm*>(first->formWidget());
  ASSERT_NE(form, nullptr);
  form->m_pGrid->SetCurrentCell(0, col(form->m_pGrid, "HSL_HG_HH"));
  ASSERT_TRUE(form->m_pGrid->Column(QStringLiteral("HSL_HG_HH")).SetText(QStringLiteral("55")));
  ASSERT_TRUE(form->HasPendingEdit());

  // The same form class is opened under a second title. Frames are found by their title, so the
  // two can be told apart.
  const QString other = QStringLiteral("密度【环刀法】");
  frame.OpenFormView(QStringLiteral("CSampleMoistureForm"), other, 32794);
  CChildFrame* second = frame.FindFrameByTitle(other);
  ASSERT_NE(second, nullptr);
  // Goes to the second frame and back, so that the first form loses the activation with a row
  // pending and then gets it again.
  frame.findChild<QMdiArea*>()->setActiveSubWindow(second);
  frame.findChild<QMdiArea*>()->setActiveSubWindow(first);
  // Written or still pending, the typed value is there.
  const QStringList stored = rows(QStringLiteral("select HSL_HG_HH from HanShuiLvHGRec where GCSY = ? and ZKBH = 'ZK1' and SYXH = 1"), {project});
  EXPECT_TRUE(stored == QStringList{QStringLiteral("55")} || form->HasPendingEdit());
  EXPECT_EQ(form->m_pGrid->Column(QStringLiteral("HSL_HG_HH")).CellText(0), QStringLiteral("55"));
  // Closed without a question because the row may still be pending, and no box is scripted here to
  // answer one.
  first->CloseWithoutQuestion();
  second->CloseWithoutQuestion();
  // The frame is a local object that ends with the test, so the app must not keep a pointer to it.
  t.app().setMainFrame(nullptr);
}

TEST_F(FormViewTest, PrintPreviewOpensOnTheGridWithItsTitleAndPageLine) {
  auto form = openForm();
  bool enabled = false, checked = false;
  ASSERT_TRUE(form->OnUpdateCmdUI(57609, &enabled, &checked));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(form->m_pGrid->PrintInfo().title, QStringLiteral("数据一览表"));
  EXPECT_EQ(form->m_pGrid->PrintInfo().pageFooter, QStringLiteral("第\\p页 共\\P页"));
  // The handler below has to be in place before the command is sent. The preview is modal, so
  // OnCmdMsg returns only after the handler has read the button texts and closed it.
  QStringList actions;
  // Looked for until it shows, however long the preview takes to build.
  onDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
    for (QAction* a : dialog->findChildren<QAction*>()) actions << a->text();
    dialog->close();
  });
  EXPECT_TRUE(form->OnCmdMsg(57609));
  EXPECT_TRUE(actions.contains(QStringLiteral("打印"))) << actions.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(actions.contains(QStringLiteral("下一页")));

  // Without a grid the print commands are off and do nothing.
  CPEDAFormView bare;
  ASSERT_TRUE(bare.OnUpdateCmdUI(57609, &enabled, &checked));
  EXPECT_FALSE(enabled);
  // Returns true even without a grid: the command counts as handled although it does nothing.
  EXPECT_TRUE(bare.OnCmdMsg(57609));
}

TEST_F(FormViewTest, ValueListQueriesTakeTheProjectAsAParameter) {
  // ZD_DZISSQL = 1 makes the value list a query, and 0 in the next statement makes it a fixed
  // text. The %d stands for the number of the open project.
  ASSERT_TRUE(t.app().m_dbConfig.Execute(
      QStringLiteral("UPDATE ZIDUAN SET ZD_DISPXS = 2, ZD_HAVEDZ = 1, ZD_DZISSQL = 1, ZD_SQLINDB = 0, "
                     "ZD_DZRL = 'select distinct ZKBH from ShiYang where GCSY = %d order by ZKBH' "
                     "WHERE ZD_INTABLE = 'HanShuiLvHGRec' AND ZD_FIELD = 'ZKBH'")));
  ASSERT_TRUE(t.app().m_dbConfig.Execute(
      QStringLiteral("UPDATE ZIDUAN SET ZD_DISPXS = 3, ZD_HAVEDZ = 1, ZD_DZISSQL = 0, ZD_DZRL = '-1-参与,0-不参与' "
                     "WHERE ZD_INTABLE = 'HanShuiLvHGRec' AND ZD_FIELD = 'SNBH'")));
  // Lookups use the dictionary loaded in memory, so it must be read again before the form builds
  // its columns from the changed rows.
  ASSERT_TRUE(t.app().LoadFieldDictionary());
  // A borehole of the foreign project. It must be missing from the drop-down list, which shows
  // that the query was limited to the open project.
  db().Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (?, 'OTHER', '1')"), {project + 1});
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  QStringList boreholes;
  for (const CValueItem& item : g->Column(QStringLiteral("ZKBH")).ValueItems()) boreholes << item.text;
  EXPECT_EQ(boreholes, (QStringList{QStringLiteral("ZK'2"), QStringLiteral("ZK1")}));
  // The list opens with as many rows as it has values, here the two boreholes of the project.
  EXPECT_EQ(g->Column(QStringLiteral("ZKBH")).DropDownRows(), 2);
  EXPECT_FALSE(g->Column(QStringLiteral("ZKBH")).Translate());
  const QList<CValueItem> codes = g->Column(QStringLiteral("SNBH")).ValueItems();
  ASSERT_EQ(codes.size(), 2);
  // The entry reads -1-参与. The first minus sign belongs to the value and the second one separates
  // it from the text, so the value is -1 and the text 参与.
  EXPECT_EQ(codes[0].value.toString(), QStringLiteral("-1"));
  EXPECT_EQ(codes[0].text, QStringLiteral("参与"));
  EXPECT_TRUE(g->Column(QStringLiteral("SNBH")).Translate());
  EXPECT_TRUE(pane.isEmpty()) << pane.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormViewTest, OpenFormsAreFoundByTitleForSpecimenChecksAndRefreshes) {
  RegisterFormClass(QStringLiteral("CSampleMoistureForm"), [] { return new CSampleMoistureForm; });
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  EXPECT_TRUE(CPEDAFormView::CheckSpecimenNotOpen(QStringLiteral("ZK1"), QStringLiteral("1"), 3));  // no form open
  frame.show();
  frame.OpenFormView(QStringLiteral("CSampleMoistureForm"), kSampleMoistureTitle, 32790);
  CChildFrame* child = frame.FindFrameByTitle(kSampleMoistureTitle);
  ASSERT_NE(child, nullptr);
  auto* form = dynamic_cast<CSampleMoistureForm*>(child->formWidget());
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* name;
    QString borehole, specimen;
    int kind;
    bool free;
  };
  // True means that the specimen is free. Borehole, specimen and test kind must all match an open
  // form to block it, and letter case counts: zk1 is not ZK1.
  const Case cases[] = {
      {"the specimen shown", QStringLiteral("ZK1"), QStringLiteral("1"), 3, false},
      {"another specimen", QStringLiteral("ZK1"), QStringLiteral("2"), 3, true},
      {"the borehole in other letter case", QStringLiteral("zk1"), QStringLiteral("1"), 3, true},
      {"another test kind", QStringLiteral("ZK1"), QStringLiteral("1"), 4, true},
      {"a kind without forms", QStringLiteral("ZK1"), QStringLiteral("1"), 14, true},
  };
  for (const Case& c : cases) EXPECT_EQ(CPEDAFormView::CheckSpecimenNotOpen(c.borehole, c.specimen, c.kind), c.free) << c.name;

  // A refresh of the kind shows rows written behind the form's back.
  addRecord(project, QStringLiteral("ZK1"), QStringLiteral("1"), 3, QStringLiteral("5"), 15.0, 40.0, 35.0);
  // Kind 4 does not concern the moisture form, so its grid keeps two rows. Only the refresh for
  // kind 3 reads the added record and shows three.
  CPEDAFormView::RefreshOpenTestViews(4);
  EXPECT_EQ(form->m_pGrid->RecordCount(), 2);
  CPEDAFormView::RefreshOpenTestViews(3);
  EXPECT_EQ(form->m_pGrid->RecordCount(), 3);

  // The frame's close question goes through the form's pending row.
  form->m_pGrid->SetCurrentCell(0, col(form->m_pGrid, "HSL_HG_HH"));
  form->m_pGrid->Column(QStringLiteral("HSL_HG_HH")).SetText(QStringLiteral("77"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDCANCEL);
    EXPECT_FALSE(child->CanCloseFrame());
    EXPECT_TRUE(form->HasPendingEdit());
    // Cancel has kept both the frame and the edit, so the second try asks the same question again.
    // Yes writes the row, and the frame may close.
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    EXPECT_TRUE(child->CanCloseFrame());
  }
  EXPECT_EQ(rows(QStringLiteral("select HSL_HG_HH from HanShuiLvHGRec where GCSY = ? and ZKBH = 'ZK1' and SYXH = 1"), {project}),
            QStringList{QStringLiteral("77")});
  // CanCloseFrame only answers whether closing is allowed; the frame itself is still open and has
  // to be closed here.
  child->CloseWithoutQuestion();
  t.app().setMainFrame(nullptr);
}

TEST_F(FormViewTest, TheOpeningCommandGivesTheGridKind) {
  struct Case {
    unsigned command;
    int kind;
  };
  // Pairs of opening command and expected kind. The last four commands select no special kind and
  // give -1.
  const Case cases[] = {{32774, 0}, {32964, 21}, {32981, 2}, {32790, -1}, {32938, -1}, {32946, -1}, {32948, -1}};
  for (const Case& c : cases) {
    t.app().m_nFormCommandId = c.command;
    CPEDAFormView form;
    EXPECT_EQ(form.m_wndGrid.m_nGridKind, c.kind) << c.command;
    EXPECT_EQ(form.GetCommandId(), c.command);
    // The grid object is a member and exists from the start, but the pointer stays null until
    // CreateGrid has run. Code that uses it must allow for a form without a grid.
    EXPECT_EQ(form.m_pGrid, nullptr) << c.command;
  }
}

namespace {
// Any table of the program in a plain grid, as the base builds it.
class TableForm : public CPEDAFormView {
 public:
  // A layout created with the form as its parent becomes the form's layout, so layout() is not
  // null when OnInitialUpdate adds the grid to it.
  explicit TableForm(const QString& table) : m_table(table) { new QVBoxLayout(this); }
  // The grid must be created and placed before InitGrid fills it. Only updating is allowed, and
  // the rows come without an order clause.
  void OnInitialUpdate() override {
    CPEDAFormView::OnInitialUpdate();
    CreateGrid();
    layout()->addWidget(&m_wndGrid);
    InitGrid(m_table, false, false, true, true, {}, {}, {}, QStringLiteral("NOORDER"));
  }
  QString m_table;
};
}  // namespace

TEST_F(FormViewTest, EveryGridShowsTheDictionaryDecimalsAndKeepsTypedMasses) {
  struct Case {
    const char* table;
    const char* field;
    const char* typed;
    const char* shown;  // as every grid shows it
  };
  // Masses of the balance in every test grid keep what was typed (these had two decimals before).
  const Case masses[] = {
      {"GuJieHSLRec", "HSL_HG_HZ", "15.805", "15.805"}, {"JieXianLHCDRec", "LHCD_HZST", "71.805", "71.805"},
      {"JieXianDSYRec", "DSY_HZL", "15.805", "15.805"}, {"SanZouHsl", "SZ_HSL_GT", "56", "56"},
      {"JsHslRec", "JSHSL_HZST1", "40.125", "40.125"},  {"YouJiZhiZSRec", "YJZ_ZS_GGZ", "18.203", "18.203"},
      {"ShouSuoRec", "SYZL", "141.9", "141.9"},         {"XDMinMiDu", "MINXDMD_SYZL", "0.5", "0.5"},
  };
  for (const Case& c : masses) {
    const QString table = QString::fromLatin1(c.table), field = QString::fromLatin1(c.field);
    // A table name cannot be bound as a parameter, so it is put into the text; the project number
    // is bound. Emptying the table first leaves exactly the one row inserted next.
    ASSERT_TRUE(db().Execute(QStringLiteral("DELETE FROM %1").arg(table)));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO %1 (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', '1')").arg(table), {project}))
        << c.table;
    t.app().m_strFormTitle = table;
    TableForm form(table);
    form.resize(900, 300);
    form.show();
    QApplication::setActiveWindow(&form);
    waitForWindowActive(&form);
    CTestGridCtrl* g = form.m_pGrid;
    // The grid is made in OnInitialUpdate, so this also checks that showing the form has run that
    // step.
    ASSERT_NE(g, nullptr) << c.table;
    ASSERT_EQ(g->RecordCount(), 1) << c.table;
    ASSERT_TRUE(g->SetCurrentCell(0, g->ColumnIndex(field))) << c.table;
    g->setFocus();
    type(QString::fromLatin1(c.typed));
    key(Qt::Key_Return);
    // Return only finishes the cell. Update writes the row if it is still pending, so the query
    // below reads the stored value.
    ASSERT_TRUE(g->Update()) << c.table;
    EXPECT_EQ(g->Column(field).CellText(0), QLatin1String(c.shown)) << c.table << "." << c.field;
    // Formats the typed number with up to ten significant digits, so 15.805 stays 15.805 and 56
    // stays 56. A value rounded to two decimals on the way into the table would differ.
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM %2").arg(field, table)), QStringList{QString::number(QString::fromLatin1(c.typed).toDouble(), 'g', 10)})
        << c.table << "." << c.field;
  }

  // Numbers of any grid show rounded to the dictionary's decimals, not only the test forms' grids.
  auto moisture = openForm();
  TableForm specimens(QStringLiteral("ShiYang"));
  specimens.show();
  struct Shown {
    CTestGridCtrl* grid;
    const char* field;
    const char* text;
  };
  for (const Shown& c : {Shown{moisture->m_pGrid, "HSL_HG_HZ", "15.2"}, Shown{moisture->m_pGrid, "HSL_HG_ST", "30"},
                         Shown{moisture->m_pGrid, "SYXH", "1"}, Shown{specimens.m_pGrid, "SYSD", "1.5"}}) {
    CTestGridCtrl* g = c.grid;
    const QString field = QString::fromLatin1(c.field);
    ASSERT_GE(g->RecordCount(), 1) << c.field;
    EXPECT_EQ(g->Column(field).CellText(0), QLatin1String(c.text)) << c.field;
    // Picks the pane that really shows the column: the left one for a fixed column, otherwise the
    // last one, which is pane 1 with two splits and pane 0 with one.
    QTableView* view = g->PaneView(g->SplitCount() == 2 && g->Column(field).IsVisible(0) ? 0 : g->SplitCount() - 1);
    // Checks the text the view gets from its model as well, since the cell text alone would not
    // show that the pane displays the rounded number.
    EXPECT_EQ(view->model()->index(0, g->ColumnIndex(field)).data(Qt::DisplayRole).toString(), QLatin1String(c.text)) << c.field;
  }
}
