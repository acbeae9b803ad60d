#pragma once
// The fixture of the form tests: an application on fresh databases with one
// open project, scripted message boxes, the lines of the message pane, forms
// shown offscreen at a working size, and cells typed as a user types them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <memory>

#include "peda/app/CPEDAApp.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CResizePropertySheet.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/ui/DataGrid.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

// Clicks a cell of a grid in `window`, which puts the keyboard there.
inline void clickGridCell(QWidget* window, CDataGrid* g, int row, const QString& field) {
  QApplication::setActiveWindow(window);
  waitForWindowActive(window);
  const int column = g->ColumnIndex(field);
  ASSERT_GE(column, 0) << field.toStdString();
  QTableView* view = g->PaneView(g->SplitCount() == 2 && g->Column(column).IsVisible(0) ? 0 : g->SplitCount() - 1);
  const QModelIndex index = view->model()->index(row, column);
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
  ASSERT_EQ(g->CurrentRow(), row) << field.toStdString();
  ASSERT_EQ(g->CurrentColumn(), column) << field.toStdString();
  ASSERT_TRUE(view->hasFocus());
}

// Puts the keyboard into a box above the grids of `window` with a click,
// as a technician does, and types `text` over what it shows; the box is not
// left (see leaveBox).
inline void typeIntoBox(QWidget* window, QWidget* box, const QString& text) {
  QApplication::setActiveWindow(window);
  waitForWindowActive(window);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
  ASSERT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}
// Leaves the box being typed with `key` (Tab unless given), as a technician does.
inline void leaveBox(Qt::Key key = Qt::Key_Tab) {
  QTest::keyClick(QApplication::focusWidget(), key);
  QApplication::processEvents();
}

class FormTest : public ::testing::Test {
 protected:
  // The project every test opens: its number and its name.
  explicit FormTest(const QString& code = QStringLiteral("P-1"), const QString& name = QStringLiteral("试验工程"))
      : projectCode(code), projectName(name) {}

  void SetUp() override {
    project = t.createProject(projectCode, projectName);
    SetMessageSink([this](const QString& line) { pane << line; });
    SetMessageRetractSink(
        [this](const QString& prefix) { pane.removeIf([&](const QString& l) { return l.startsWith(prefix); }); });
    SetMessageClock([this] { return ++clock; });  // every line reaches the pane
  }
  void TearDown() override {
    SetMessageSink(nullptr);
    SetMessageRetractSink(nullptr);
  }

  // A form as the main frame opens it: title and command recorded, shown at
  // `size` (1200 x 700 unless a form wants room for more).
  template <typename Form>
  std::unique_ptr<Form> open(const QString& title, unsigned command, const QSize& size = QSize(1200, 700)) {
    theApp().m_strFormTitle = title;
    theApp().m_nFormCommandId = command;
    auto form = std::make_unique<Form>();
    form->resize(size);
    form->show();
    form->EnsureInitialUpdate();
    QApplication::processEvents();
    return form;
  }

  // Types `text` into a cell of the grid and leaves the cell, as a user does.
  // False when the grid refuses to edit the cell.
  static bool type(CDataGrid* g, int row, const QString& field, const QString& text) {
    const int column = g->ColumnIndex(field);
    if (column < 0 || !g->SetCurrentCell(row, column)) return false;
    g->SetEditActive(true);
    if (!g->IsEditActive()) return false;
    g->SetEditText(text);
    g->SetEditActive(false);
    return !g->IsEditActive();
  }
  // Clicks a cell of the grid, which puts the keyboard there.
  static void focusCell(QWidget* form, CDataGrid* g, int row, const QString& field) {
    clickGridCell(form, g, row, field);
  }
  // Keys typed where the focus is, one by one as a technician types: the
  // first opens the cell's editor, which takes the others.
  static void keys(const QString& text) {
    for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  }
  static void press(Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(QApplication::focusWidget(), key);
  }
  // Tab from the current cell to `field` of the same row.
  static void tabTo(CDataGrid* g, const QString& field) {
    for (int guard = 0; guard < 30 && g->Column(g->CurrentColumn()).DataField() != field; ++guard) press(Qt::Key_Tab);
    ASSERT_EQ(g->Column(g->CurrentColumn()).DataField(), field);
  }
  // The new-row line, after writing a record still being added there.
  static int newRow(CDataGrid* g) {
    if (g->DataChanged()) EXPECT_TRUE(g->Update());
    return g->NewRowLine();
  }
  // Ticks or clears a check-box cell with the space bar, as a user does.
  static bool tick(CDataGrid* g, int row, const QString& field) {
    const int column = g->ColumnIndex(field);
    if (column < 0 || !g->SetCurrentCell(row, column)) return false;
    const QVariant before = g->Column(column).Value();
    g->PaneView(g->SplitCount() == 2 && g->Column(column).IsVisible(0) ? 0 : g->SplitCount() - 1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    return g->Column(column).Value() != before;
  }
  static QVariant cell(CDataGrid* g, int row, const QString& field) { return g->Column(field).CellValue(row); }
  static QVariant cell(CDataGrid* g, int row, const char* field) { return cell(g, row, QString::fromLatin1(field)); }
  // The grid row of a specimen's determination, or -1.
  static int rowOf(CDataGrid* g, const char* specimen, int number) {
    for (int i = 0; i < g->RecordCount(); ++i)
      if (cell(g, i, "SYBH").toString() == QLatin1String(specimen) && cell(g, i, "SYXH").toInt() == number) return i;
    return -1;
  }

  // One value of the project database, or "<no row>".
  QVariant value(const QString& sql, const QVariantList& params = {}) {
    CADORecordset rs(&theApp().m_dbProject);
    EXPECT_TRUE(rs.Open(sql, params)) << sql.toStdString() << ": " << rs.GetLastError().toStdString();
    return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
  }
  // One value as a later start of the program finds it: read through a new
  // connection to the project database file, so only committed writes count.
  QVariant valueAfterRestart(const QString& sql, const QVariantList& params = {}) {
    CADODataBase db;
    EXPECT_TRUE(db.Open(theApp().m_dbProject.GetPath())) << db.GetLastError().toStdString();
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(sql, params)) << sql.toStdString() << ": " << rs.GetLastError().toStdString();
    const QVariant v = rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
    rs.Close();
    db.Close();
    return v;
  }
  int count(const QString& table, const QString& where = QStringLiteral("1 = 1"), const QVariantList& params = {}) {
    return value(QStringLiteral("select count(*) from %1 where GCSY = %2 and (%3)").arg(table).arg(project).arg(where), params).toInt();
  }
  bool exec(const QString& sql, const QVariantList& params = {}) {
    const bool ok = theApp().m_dbProject.Execute(sql, params);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << theApp().m_dbProject.GetLastError().toStdString();
    return ok;
  }
  // A specimen's summary row, created as ticking the test's flag creates it.
  void summaryRow(const QString& table, const QString& borehole, const QString& specimen) {
    exec(QStringLiteral("insert into %1 (GCSY,ZKBH,SYBH) values (?,?,?)").arg(table), {project, borehole, specimen});
  }
  bool paneHas(const QString& part) const {
    for (const QString& l : pane)
      if (l.contains(part)) return true;
    return false;
  }
  // How many colours a picture shows, sampled every seventh pixel: a blank
  // window shows one or two.
  static int colourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    return colours.size();
  }
  // A picture of the form that shows more than a blank window; saved under
  // PEDA_SCREENSHOTS when that is set.
  static void shot(QWidget* form, const QString& name) {
    const QImage image = form->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(colourCount(image), 3) << name.toStdString();
    const QString dir = qEnvironmentVariable("PEDA_SCREENSHOTS");
    if (!dir.isEmpty()) image.save(QDir(dir).filePath(name));
  }
  // Each page of the form's sheet from `first` to `last` as the technician
  // sees it: the page shows more than its background (a grid or a chart).
  // The pictures of the form go to PEDA_SCREENSHOTS as <prefix>_page<N>.png
  // when that is set.
  static void shotPages(QWidget* form, CResizePropertySheet* sheet, int first, int last, const QString& prefix) {
    const QString dir = qEnvironmentVariable("PEDA_SCREENSHOTS");
    for (int page = first; page <= last; ++page) {
      ASSERT_TRUE(sheet->SetActivePage(page));
      runQueuedEvents();  // the shown page lays itself out
      const QImage shot = form->grab().toImage();
      ASSERT_FALSE(shot.isNull());
      EXPECT_GT(colourCount(sheet->GetActivePage()->grab().toImage()), 3) << "page " << page;
      if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QStringLiteral("%1_page%2.png").arg(prefix).arg(page)));
    }
  }

  // Writes `picture` as file `name` in the test's home folder and reads it
  // back with ezdxf into `read`: ezdxf must find no errors in it.
  void readBackDxf(const CDXF_3D& picture, const QString& name, QJsonObject* read) {
    const QString path = QDir(t.home().path()).filePath(name);
    ASSERT_TRUE(picture.Write_MemDxf_To_File(path));
    QString err;
    *read = ezdxfRead(path, &err);
    ASSERT_FALSE(read->isEmpty()) << err.toStdString();
    EXPECT_TRUE(read->value(QStringLiteral("errors")).toArray().isEmpty()) << name.toStdString();
  }

  const QString projectCode;
  const QString projectName;
  PedaTestApp t;
  ScriptedBoxes boxes;
  QStringList pane;
  qint64 clock = 0;
  int project = -1;
};

// Compares a stored number with an expected one (an empty expectation: NULL).
#define EXPECT_STORED(actual, expected)                                                         \
  do {                                                                                          \
    const QVariant a_ = (actual);                                                               \
    const QVariant e_ = (expected);                                                             \
    if (e_.isNull())                                                                            \
      EXPECT_TRUE(a_.isNull()) << "expected NULL, got " << a_.toString().toStdString();         \
    else                                                                                        \
      EXPECT_NEAR(a_.toDouble(), e_.toDouble(), 1e-9) << "got " << a_.toString().toStdString(); \
  } while (0)
