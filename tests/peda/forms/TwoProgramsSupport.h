#pragma once
// Two copies of the program on one project database, through the forms:
// the test's forms are one copy, a second connection on the same file is
// the other. The fixture and the small helpers every such test shares.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "common/SpecimenFlags.h"
#include "peda/core/FormInterface.h"
#include "peda/core/OpenProject.h"
#include "peda/forms/FormTestSupport.h"
#include "platform/ado/ADODataBase.h"

// ZK1-1 of project PD-2026 with most tests ticked; consolidation
// instruments T1-T3 and ring R5 in the settings.
class TwoProgramsFormsTest : public FormTest {
 protected:
  TwoProgramsFormsTest() : FormTest(QStringLiteral("PD-2026"), QStringLiteral("两人同时录入")) {}
  void SetUp() override {
    FormTest::SetUp();
    OutputMessage(QString());
    t.addSpecimen(
        QStringLiteral("ZK1"), QStringLiteral("1"), 1.5,
        {QStringLiteral("SY_WCKY"), QStringLiteral("SY_PZT"), QStringLiteral("SY_KFSX"), QStringLiteral("SY_GJSY"),
         QStringLiteral("SY_MIDU"), QStringLiteral("SY_JSSY"), QStringLiteral("SY_XDMSD"), QStringLiteral("SY_ST"),
         QStringLiteral("SY_BGBP"), QStringLiteral("SY_SXXS"), QStringLiteral("SY_ZJ")});
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values "
                       "('T1', 0, 0, 0), ('T1', 200, 0.150, 0), ('T2', 0, 0, 0), ('T2', 200, 0.150, 0), "
                       "('T3', 0, 0, 0), ('T3', 200, 0.150, 0)")));
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R5', 45.123, 60, 0)")));
  }

 public:
  // The cases' way to the forms.
  template <typename Form>
  std::unique_ptr<Form> openForm(const QString& title, unsigned command, const QSize& size = QSize(1200, 700)) {
    return open<Form>(title, command, size);
  }
  // The other program: its own connection on the project's file.
  void otherExecutes(const QString& sql, const QVariantList& params) {
    CADODataBase other;
    ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath())) << other.GetLastError().toStdString();
    ASSERT_TRUE(other.Execute(sql, params)) << other.GetLastError().toStdString();
    other.Close();
  }
  // This program renames ZK1-<from> to ZK1-<to> and tells its windows
  // (here the form, when given, which has no main frame around it), as
  // the specimen table does.
  void renameHere(QWidget* form, const QString& from = QStringLiteral("1"), const QString& to = QStringLiteral("1E")) {
    CADODataBase& db = theApp().m_dbProject;
    const specimen::Key a{QStringLiteral("ZK1"), from}, b{QStringLiteral("ZK1"), to};
    QString error;
    ASSERT_TRUE(db.Execute(QStringLiteral("update ShiYang set SYBH = ? where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?"),
                           {to, project, from}));
    ASSERT_TRUE(specimen::MoveTestRows(db, project, a, b, &error)) << error.toStdString();
    ProjectChange change;
    change.kind = ProjectChange::SpecimensRenamed;
    change.project = project;
    change.renamed.append({a, b});
    formHost().NotifyProjectChanged(change);
    if (form) dynamic_cast<IFormView*>(form)->OnProjectChanged(change);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // `act` runs while the other program holds a write of `sql` open
  // (statements split by ';', every '?' the project); the other commits it
  // the moment this program first waits for its lock, that is between
  // anything this program read before and its own write. False when the
  // other's write never came in between.
  bool otherWritesJustBefore(const QString& sql, const std::function<void()>& act) {
    CADODataBase other;
    EXPECT_TRUE(other.Open(theApp().m_dbProject.GetPath())) << other.GetLastError().toStdString();
    EXPECT_TRUE(other.Execute(QStringLiteral("BEGIN IMMEDIATE")));
    for (const QString& statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      EXPECT_TRUE(other.Execute(statement, QVariantList(statement.count(QLatin1Char('?')), project)))
          << other.GetLastError().toStdString();
    bool committed = false;
    theApp().m_dbProject.SetBusyListener([&] {
      if (!committed) committed = other.Execute(QStringLiteral("COMMIT"));
    });
    act();
    theApp().m_dbProject.SetBusyListener(nullptr);
    if (!committed) other.Execute(QStringLiteral("ROLLBACK"));
    other.Close();
    return committed;
  }
  // What a write of the other program meets right now, waiting for nothing:
  // empty when it goes in at once, else the database's words (a lock this
  // program holds, as while it shows a box inside its own transaction).
  QString otherWriteNow() {
    CADODataBase other;
    other.SetBusyTimeout(0);
    if (!other.Open(theApp().m_dbProject.GetPath()) || !other.Execute(QStringLiteral("BEGIN IMMEDIATE")))
      return other.GetLastError();
    other.Execute(QStringLiteral("ROLLBACK"));
    return {};
  }
  // Types over a header edit as the user does (the form marks it changed).
  static void typeOver(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  static QString headerRefusal(const QString& captions) {
    return QStringLiteral("试样ZK1-1:表头的%1已被其它程序修改,本次操作没有写入数据库,表头将重新读取数据!")
        .arg(captions);
  }
};

namespace twoprograms {

template <typename Form>
Form* as(QWidget* w) {
  return static_cast<Form*>(w);
}

inline QComboBox* comboOf(QWidget* form, const char* name) { return form->findChild<QComboBox*>(QLatin1String(name)); }
inline QLineEdit* editOf(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); }

// A stored value as the form would show it: numbers as numbers.
inline bool storedAs(const QVariant& stored, const QString& text) {
  bool a = false, b = false;
  const double x = stored.toString().toDouble(&a), y = text.toDouble(&b);
  return a && b ? std::abs(x - y) < 1e-9 : stored.toString() == text;
}

inline void choose(QComboBox* combo, const QString& text) {
  if (combo->findText(text) < 0) combo->addItem(text);
  combo->setCurrentIndex(combo->findText(text));
}

}  // namespace twoprograms
