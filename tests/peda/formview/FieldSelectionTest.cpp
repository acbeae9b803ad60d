#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "SampleMoistureForm.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CDlgHeaderProps.h"
#include "peda/formview/CDlgSelectFields.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ColorButton.h"
#include "platform/ui/RecordsetModel.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
const QString kFieldsSection = QStringLiteral("ZIDUANPEIZHI");
const QString kMoisture = QStringLiteral("HanShuiLvHGRec");
// A table definition for the dialog alone: A2 and A6 are never offered; A1's
// caption begins A2's; A3's caption has a line break; A4 and A5 share one.
const QString kPick = QStringLiteral("ZiDuanCeShi");

// Runs `act` on the modal dialog of class D as soon as it is shown, and
// closes it afterwards if `act` left it open, so that a failing test never hangs.
template <class D>
void onDialog(std::function<void(D*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dlg = qobject_cast<D*>(modal);
    if (!dlg) {
      ADD_FAILURE() << "the expected dialog is not open";
      if (modal) modal->close();
      return;
    }
    act(dlg);
    if (dlg->isVisible()) dlg->reject();
  });
}

void click(QWidget* dialog, const char* button) {
  auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
  ASSERT_NE(b, nullptr) << button;
  b->click();
}

QStringList texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QStringList selectedTexts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) out << list->item(i)->text();
  return out;
}

void selectRows(QListWidget* list, const QList<int>& rows) {
  for (int r : rows) list->item(r)->setSelected(true);
}

int row(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return i;
  return -1;
}

// A form that shows one table with all permissions, the way the table forms do.
class CPlainTableForm : public CPEDAFormView {
 public:
  explicit CPlainTableForm(const QString& table) : m_strGridTable(table) {}
  void OnInitialUpdate() override {
    CPEDAFormView::OnInitialUpdate();
    CreateGrid();
    m_bBuilt = InitGrid(m_strGridTable, true, true, true, true);
  }
  QString m_strGridTable;
  bool m_bBuilt = false;
};

class FieldSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = t.createProject(QStringLiteral("P-1"), QStringLiteral("样例工程"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
    for (int n = 1; n <= 3; ++n)
      ASSERT_TRUE(t.app().m_dbProject.Execute(
          QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SNBH, SYXH, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST, HSL_HG_HZGT,"
                         " HSL_HG_ST, HSL_HG_GT, HSL_HG_HSLREC) VALUES (?, 'ZK1', '1', 'ZK1-1', ?, ?, 15.2, 45.2, 40.2, 30, 25, 20)"),
          {project, n, QString::number(n + 10)}));
    defineTable(kPick, QStringLiteral("A1,A2,A3,A4,A5,A6"), QStringLiteral("A1,A2"), QStringLiteral("A2,A6"),
                {{QStringLiteral("A1"), QStringLiteral("含水率")},
                 {QStringLiteral("A2"), QStringLiteral("含水率(%)")},
                 {QStringLiteral("A3"), QStringLiteral("湿土\n质量")},
                 {QStringLiteral("A4"), QStringLiteral("备注")},
                 {QStringLiteral("A5"), QStringLiteral("备注")},
                 {QStringLiteral("A6"), QStringLiteral("编号")}});
    SetMessageSink([this](const QString& line) { pane << line; });
  }
  void TearDown() override { SetMessageSink(nullptr); }

  // A DATATABLE row and the dictionary rows of its fields, loaded into the field map.
  void defineTable(const QString& name, const QString& all, const QString& shown, const QString& never,
                   const QList<QPair<QString, QString>>& captions) {
    CADODataBase& db = t.app().m_dbConfig;
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX) "
                                          "VALUES (?, 0, ?, 0, ?, ?, ?)"),
                           {name, name, all, shown, never.isEmpty() ? QVariant() : QVariant(never)}))
        << db.GetLastError().toStdString();
    for (const auto& [field, caption] : captions)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES (?, ?, ?, 70, 2)"),
                             {name, field, caption}));
    ASSERT_TRUE(t.app().LoadFieldDictionary());
  }
  QString saved(const QString& table) { return profile::getString(kFieldsSection, table, QStringLiteral("<none>"), t.iniFile()); }
  void save(const QString& table, const QString& list) { profile::writeString(kFieldsSection, table, list, t.iniFile()); }
  QStringList dictList(const char* column) {
    CADORecordset def(&t.app().m_dbConfig);
    EXPECT_TRUE(def.Open(QStringLiteral("select * from DATATABLE where NAME = ? and PZBZ = 0"), {kMoisture}));
    return def.GetString(QString::fromLatin1(column)).split(QLatin1Char(','), Qt::SkipEmptyParts);
  }
  QString fieldRow(const char* field) {
    CADORecordset rs(&t.app().m_dbConfig);
    EXPECT_TRUE(rs.Open(QStringLiteral("select ZD_CAPTION, ZD_BTBJS, ZD_POINT from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0"),
                        {kMoisture, QString::fromLatin1(field)}));
    return rs.GetString(QStringLiteral("ZD_CAPTION")) + QLatin1Char('|') + rs.GetString(QStringLiteral("ZD_BTBJS")) + QLatin1Char('|') +
           rs.GetString(QStringLiteral("ZD_POINT"));
  }
  CFieldInfo field(const char* name) {
    CFieldInfo info;
    EXPECT_TRUE(t.app().LookupField(kMoisture, QString::fromLatin1(name), info)) << name;
    return info;
  }
  template <class F>
  std::unique_ptr<F> show(std::unique_ptr<F> form) {
    form->resize(1000, 420);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    return form;
  }
  std::unique_ptr<CSampleMoistureForm> openForm() {
    theApp().m_strFormTitle = kSampleMoistureTitle;
    theApp().m_nFormCommandId = 32790;
    return show(std::make_unique<CSampleMoistureForm>());
  }
  // The fields of the visible columns, left to right.
  static QStringList shownFields(CDataGrid* g) {
    QStringList out;
    for (int p = 0; p < g->ColumnCount(); ++p) {
      const int c = g->ColumnAtPosition(p);
      if (c >= 0 && g->Column(c).IsVisible()) out << g->Column(c).DataField();
    }
    return out;
  }
  // A second run of the program on the same installation folder (it becomes theApp()).
  std::unique_ptr<CPEDAApp> newRun() {
    t.app().m_dbProject.Close();
    t.app().m_dbConfig.Close();
    auto app = std::make_unique<CPEDAApp>();
    app->m_strIniPath = t.iniFile();
    EXPECT_TRUE(app->ConnectDatabases());
    EXPECT_TRUE(app->LoadFieldDictionary());
    // The new run opens the project the last one had open.
    app->SetProject(t.app().Project());
    return app;
  }
  static int col(CDataGrid* g, const char* field) { return g->ColumnIndex(QString::fromLatin1(field)); }

  PedaTestApp t;
  int project = -1;
  QStringList pane;
};
}  // namespace

// ============================================================== the field-selection dialog

TEST_F(FieldSelectionTest, TheDialogListsTheSavedChoiceOrTheTablesDefaults) {
  {
    CDlgSelectFields dlg;
    dlg.m_strTable = kPick;
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("选择显示字段"));
    // Never-offered fields show only on the shown side; a caption is listed without its line break.
    EXPECT_EQ(texts(dlg.ShownFieldsList()), (QStringList{QStringLiteral("含水率"), QStringLiteral("含水率(%)")}));
    EXPECT_EQ(texts(dlg.AllFieldsList()),
              (QStringList{QStringLiteral("*含水率"), QStringLiteral("湿土质量"), QStringLiteral("备注"), QStringLiteral("备注")}));
    EXPECT_EQ(dlg.m_mapCaptions.value(QStringLiteral("湿土质量")), QStringLiteral("A3"));
    EXPECT_EQ(dlg.m_mapCaptions.value(QStringLiteral("备注")), QStringLiteral("A5")) << "of two fields with one caption the later one wins";
    EXPECT_EQ(saved(kPick), QStringLiteral("<none>"));
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_arrFields, (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_EQ(saved(kPick), QStringLiteral("A1,A2"));
  }
  // A saved choice wins over the defaults, never-offered fields and all.
  save(kPick, QStringLiteral("A3,A6,A1"));
  CDlgSelectFields dlg;
  dlg.m_strTable = kPick;
  ASSERT_TRUE(dlg.OnInitDialog());
  EXPECT_EQ(texts(dlg.ShownFieldsList()), (QStringList{QStringLiteral("湿土质量"), QStringLiteral("编号"), QStringLiteral("含水率")}));
  EXPECT_EQ(texts(dlg.AllFieldsList()),
            (QStringList{QStringLiteral("*含水率"), QStringLiteral("*湿土质量"), QStringLiteral("备注"), QStringLiteral("备注")}));
  // Cancel writes nothing.
  click(&dlg, "button2");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(saved(kPick), QStringLiteral("A3,A6,A1"));
}

TEST_F(FieldSelectionTest, ButtonsMoveEntriesBetweenAndWithinTheLists) {
  // Without a saved list: shown 含水率 (A1), 含水率(%) (A2); offered *含水率, 湿土质量, 备注 (A4), 备注 (A5).
  struct Case {
    const char* name;
    QString saved;               // the saved choice before the dialog opens ("" = none)
    QList<int> pickAll, pickShown;  // rows selected before the buttons are pressed
    QStringList buttons;
    QStringList all, shown, selectedShown;
    QString savedAfterOk;  // "" = 确定 is not pressed
  };
  const QString w = QStringLiteral("含水率"), wp = QStringLiteral("含水率(%)"), st = QStringLiteral("湿土质量"), bz = QStringLiteral("备注"),
                bh = QStringLiteral("编号");
  const QString mw = QLatin1Char('*') + w, mst = QLatin1Char('*') + st, mbz = QLatin1Char('*') + bz;
  const Case cases[] = {
      {"add the selected entry", {}, {1}, {}, {"button1061"}, {mw, mst, bz, bz}, {w, wp, st}, {}, "A1,A2,A3"},
      {"add the second of two fields with one caption", {}, {3}, {}, {"button1061"}, {mw, st, bz, mbz}, {w, wp, bz}, {}, "A1,A2,A5"},
      {"add an entry already shown", {}, {0}, {}, {"button1061"}, {mw, st, bz, bz}, {w, wp}, {}, "A1,A2"},
      {"add all twice adds nothing the second time", {}, {}, {}, {"button1062", "button1062"}, {mw, mst, mbz, mbz}, {w, wp, st, bz, bz}, {},
       "A1,A2,A3,A4,A5"},
      {"remove a field whose caption begins another's", {}, {}, {0}, {"button1063"}, {w, st, bz, bz}, {wp}, {}, "A2"},
      {"a removed never-offered field becomes available", {}, {}, {1}, {"button1063"}, {mw, st, bz, bz, wp}, {w}, {}, "A1"},
      {"remove all", {}, {}, {}, {"button1064"}, {w, st, bz, bz}, {}, {}, ""},
      {"remove all, then add all", {}, {}, {}, {"button1064", "button1062"}, {mw, mst, mbz, mbz}, {w, st, bz, bz}, {}, "A1,A3,A4,A5"},
      {"the first entry does not move up", "A1,A3,A4", {}, {0}, {"button1065"}, {mw, mst, mbz, bz}, {w, st, bz}, {w}, "A1,A3,A4"},
      {"the last entry does not move down", "A1,A3,A4", {}, {2}, {"button1066"}, {mw, mst, mbz, bz}, {w, st, bz}, {bz}, "A1,A3,A4"},
      {"two neighbours move up together", "A1,A3,A4", {}, {1, 2}, {"button1065"}, {mw, mst, mbz, bz}, {st, bz, w}, {st, bz}, "A3,A4,A1"},
      {"the entry passed upwards keeps its selection", "A1,A3,A4", {}, {0, 2}, {"button1065"}, {mw, mst, mbz, bz}, {w, bz, st}, {w, bz},
       "A1,A4,A3"},
      {"two neighbours move down together", "A1,A3,A4,A6", {}, {0, 1}, {"button1066"}, {mw, mst, mbz, bz}, {bz, w, st, bh}, {w, st},
       "A4,A1,A3,A6"},
      {"neighbours whose lower one is last swap", "A1,A3,A4,A6", {}, {2, 3}, {"button1066"}, {mw, mst, mbz, bz}, {w, st, bh, bz}, {bz},
       "A1,A3,A6,A4"},
  };
  for (const Case& c : cases) {
    if (c.saved.isEmpty()) profile::deleteKey(kFieldsSection, kPick, t.iniFile());
    else save(kPick, c.saved);
    CDlgSelectFields dlg;
    dlg.m_strTable = kPick;
    ASSERT_TRUE(dlg.OnInitDialog()) << c.name;
    selectRows(dlg.AllFieldsList(), c.pickAll);
    selectRows(dlg.ShownFieldsList(), c.pickShown);
    for (const QString& b : c.buttons) click(&dlg, b.toLatin1().constData());
    EXPECT_EQ(texts(dlg.AllFieldsList()), c.all) << c.name;
    EXPECT_EQ(texts(dlg.ShownFieldsList()), c.shown) << c.name;
    EXPECT_EQ(selectedTexts(dlg.ShownFieldsList()), c.selectedShown) << c.name;
    EXPECT_TRUE(dlg.AllFieldsList()->selectedItems().isEmpty()) << c.name << ": the offered side's selection is cleared";
    if (c.savedAfterOk.isEmpty()) continue;
    click(&dlg, "button1");
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.name;
    EXPECT_EQ(saved(kPick), c.savedAfterOk) << c.name;
  }
}

TEST_F(FieldSelectionTest, DoubleClicksAddAndRemoveLikeTheButtons) {
  CDlgSelectFields dlg;
  dlg.m_strTable = kPick;
  ASSERT_TRUE(dlg.OnInitDialog());
  dlg.show();
  waitForWindowExposed(&dlg);
  auto dblClick = [](QListWidget* list, int r) {
    const QPoint at = list->visualItemRect(list->item(r)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  };
  dblClick(dlg.AllFieldsList(), row(dlg.AllFieldsList(), QStringLiteral("湿土质量")));
  EXPECT_EQ(texts(dlg.ShownFieldsList()), (QStringList{QStringLiteral("含水率"), QStringLiteral("含水率(%)"), QStringLiteral("湿土质量")}));
  dblClick(dlg.ShownFieldsList(), 0);
  EXPECT_EQ(texts(dlg.ShownFieldsList()), (QStringList{QStringLiteral("含水率(%)"), QStringLiteral("湿土质量")}));
  EXPECT_EQ(texts(dlg.AllFieldsList()),
            (QStringList{QStringLiteral("含水率"), QStringLiteral("*湿土质量"), QStringLiteral("备注"), QStringLiteral("备注")}));
}

TEST_F(FieldSelectionTest, FieldsMissingFromTheDictionaryAndAnEmptyChoiceAreRefused) {
  ScriptedBoxes boxes;
  // Nothing chosen: the dialog stays open and nothing is written.
  {
    save(kPick, QStringLiteral("A4"));
    CDlgSelectFields dlg;
    dlg.m_strTable = kPick;
    ASSERT_TRUE(dlg.OnInitDialog());
    click(&dlg, "button1064");
    boxes.expect(QStringLiteral("至少选择一个字段!"));
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(saved(kPick), QStringLiteral("A4"));
  }
  // A shown field the dictionary lacks: the dialog does not open, the saved list stays.
  {
    save(kPick, QStringLiteral("A1,ZZ9"));
    CDlgSelectFields dlg;
    dlg.m_strTable = kPick;
    boxes.expect(QStringLiteral("字段表中没有 ZZ9 这个字段\n 请在字段表中添加该字段"));
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    EXPECT_EQ(saved(kPick), QStringLiteral("A1,ZZ9"));
  }
  // An offered field the dictionary lacks: the dialog opens with what was listed before it.
  defineTable(QStringLiteral("ZiDuanQueShi"), QStringLiteral("B1,B9,B2"), QStringLiteral("B1"), {},
              {{QStringLiteral("B1"), QStringLiteral("甲")}, {QStringLiteral("B2"), QStringLiteral("乙")}});
  CDlgSelectFields dlg;
  dlg.m_strTable = QStringLiteral("ZiDuanQueShi");
  boxes.expect(QStringLiteral("字段表中没有这个字段 B9 \n 请在字段表中添加该字段的说明"));
  EXPECT_TRUE(dlg.OnInitDialog());
  EXPECT_EQ(texts(dlg.AllFieldsList()), QStringList{QStringLiteral("*甲")});
  EXPECT_EQ(texts(dlg.ShownFieldsList()), QStringList{QStringLiteral("甲")});
}

// ============================================================== choosing the fields of a form's grid

TEST_F(FieldSelectionTest, ChosenFieldsRebuildTheGridAndComeBackInANewRun) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_EQ(g->SplitCount(), 2);  // SNBH, ZKBH and SYBH are fixed
  // The form forbids deleting here; the rebuilt grid must too.
  ASSERT_TRUE(form->InitGrid(kMoisture, true, false, true, false, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {},
                             {QStringLiteral("ZK1"), QStringLiteral("1")}));
  ASSERT_TRUE(g->SetCurrentCell(1, col(g, "HSL_HG_HZST")));
  const QStringList before = shownFields(g);

  // Cancel: nothing written, nothing changed.
  onDialog<CDlgSelectFields>([](CDlgSelectFields* dlg) {
    dlg->findChild<QPushButton*>(QStringLiteral("button1064"))->click();
    dlg->findChild<QPushButton*>(QStringLiteral("button2"))->click();
  });
  EXPECT_TRUE(form->OnCmdMsg(cmd::ChooseFields));
  EXPECT_EQ(saved(kMoisture), QStringLiteral("<none>"));
  EXPECT_EQ(shownFields(g), before);

  // Drop the fixed SNBH and the tare, move the moisture up two places.
  onDialog<CDlgSelectFields>([](CDlgSelectFields* dlg) {
    QListWidget* shown = dlg->ShownFieldsList();
    for (const QString& caption : {QStringLiteral("室内编号"), QStringLiteral("盒质量(g)")}) shown->item(row(shown, caption))->setSelected(true);
    dlg->findChild<QPushButton*>(QStringLiteral("button1063"))->click();
    shown->item(row(shown, QStringLiteral("含水率(%)")))->setSelected(true);
    dlg->findChild<QPushButton*>(QStringLiteral("button1065"))->click();
    dlg->findChild<QPushButton*>(QStringLiteral("button1065"))->click();
    dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  EXPECT_TRUE(form->OnCmdMsg(cmd::ChooseFields));
  QStringList expected = dictList("FIELDS_XS");
  expected.removeAll(QStringLiteral("SNBH"));
  expected.removeAll(QStringLiteral("HSL_HG_HZ"));
  const int moisture = expected.indexOf(QStringLiteral("HSL_HG_HSLREC"));
  expected.move(moisture, moisture - 2);
  EXPECT_EQ(saved(kMoisture), expected.join(QLatin1Char(',')));
  EXPECT_EQ(shownFields(g), expected);
  // The fixed pane keeps the fixed fields still chosen, and so does the table definition.
  ASSERT_EQ(g->SplitCount(), 2);
  EXPECT_TRUE(g->Column(QStringLiteral("ZKBH")).IsVisible(0));
  EXPECT_TRUE(g->Column(QStringLiteral("SYBH")).IsVisible(0));
  EXPECT_FALSE(g->Column(QStringLiteral("SNBH")).IsVisible());
  EXPECT_EQ(dictList("FIELDS_GDL"), (QStringList{QStringLiteral("ZKBH"), QStringLiteral("SYBH")}));
  // Same rows, same permissions, same cell.
  EXPECT_EQ(g->RecordCount(), 3);
  EXPECT_TRUE(g->AllowAddNew());
  EXPECT_FALSE(g->AllowDelete());
  EXPECT_EQ(g->CurrentRow(), 1);
  EXPECT_EQ(g->CurrentColumn(), col(g, "HSL_HG_HZST"));
  EXPECT_EQ(g->m_nLastVisiblePos, g->LastVisiblePosition());

  // The form's own rebuild shows the choice too.
  ASSERT_TRUE(form->ShowSpecimen(true));
  EXPECT_EQ(shownFields(g), expected);

  // A new run of the program on the same installation.
  form.reset();
  auto second = newRun();
  form = openForm();
  EXPECT_EQ(shownFields(form->m_pGrid), expected);
  form.reset();
  EXPECT_TRUE(pane.isEmpty()) << pane.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FieldSelectionTest, DroppingEveryFixedFieldReleasesTheFixedPane) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_EQ(g->SplitCount(), 2);
  onDialog<CDlgSelectFields>([](CDlgSelectFields* dlg) {
    QListWidget* shown = dlg->ShownFieldsList();
    for (const QString& caption : {QStringLiteral("室内编号"), QStringLiteral("钻孔编号"), QStringLiteral("试样编号")})
      shown->item(row(shown, caption))->setSelected(true);
    dlg->findChild<QPushButton*>(QStringLiteral("button1063"))->click();
    dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  form->DoGridCommand(CPEDAFormView::OpCustomizeFields);
  EXPECT_EQ(g->SplitCount(), 1);
  EXPECT_TRUE(dictList("FIELDS_GDL").isEmpty());
  EXPECT_FALSE(shownFields(g).contains(QStringLiteral("ZKBH")));
  // The next opening does not bring them back.
  form = openForm();
  EXPECT_EQ(form->m_pGrid->SplitCount(), 1);
  EXPECT_FALSE(shownFields(form->m_pGrid).contains(QStringLiteral("SNBH")));
}

TEST_F(FieldSelectionTest, ALongFieldListIsKeptWhole) {
  // A wide table: 120 fields with long names, far more than 2000 characters of list.
  QStringList fields, columns;
  QList<QPair<QString, QString>> captions;
  for (int i = 0; i < 120; ++i) {
    const QString f = QStringLiteral("CHANG_ZIDUAN_MINGCHENG_%1").arg(i, 3, 10, QLatin1Char('0'));
    fields << f;
    columns << f + QStringLiteral(" REAL");
    captions.append({f, QStringLiteral("长字段%1").arg(i)});
  }
  ASSERT_TRUE(t.app().m_dbProject.Execute(QStringLiteral("CREATE TABLE ChangBiao (GCSY INTEGER, %1)").arg(columns.join(QStringLiteral(", ")))));
  ASSERT_TRUE(t.app().m_dbProject.Execute(QStringLiteral("INSERT INTO ChangBiao (GCSY) VALUES (?)"), {project}));
  defineTable(QStringLiteral("ChangBiao"), QStringLiteral("GCSY,") + fields.join(QLatin1Char(',')), fields.mid(0, 5).join(QLatin1Char(',')),
              QStringLiteral("GCSY"), captions);

  auto form = show(std::make_unique<CPlainTableForm>(QStringLiteral("ChangBiao")));
  ASSERT_TRUE(form->m_bBuilt);
  ASSERT_EQ(shownFields(form->m_pGrid), fields.mid(0, 5));
  // Everything, with the first field moved three places down.
  onDialog<CDlgSelectFields>([](CDlgSelectFields* dlg) {
    dlg->findChild<QPushButton*>(QStringLiteral("button1062"))->click();
    dlg->ShownFieldsList()->item(0)->setSelected(true);
    for (int i = 0; i < 3; ++i) dlg->findChild<QPushButton*>(QStringLiteral("button1066"))->click();
    dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  form->CustomizeFields();
  QStringList expected = fields;
  expected.move(0, 3);
  const QString list = saved(QStringLiteral("ChangBiao"));
  EXPECT_GT(list.size(), 2000);
  EXPECT_EQ(list, expected.join(QLatin1Char(',')));
  EXPECT_EQ(shownFields(form->m_pGrid), expected);

  // Read back whole: by the dialog and by a new run of the program.
  {
    CDlgSelectFields dlg;
    dlg.m_strTable = QStringLiteral("ChangBiao");
    ASSERT_TRUE(dlg.OnInitDialog());
    ASSERT_EQ(dlg.ShownFieldsList()->count(), 120);
    EXPECT_EQ(dlg.ShownFieldsList()->item(119)->text(), QStringLiteral("长字段119"));
  }
  form.reset();
  auto second = newRun();
  form = show(std::make_unique<CPlainTableForm>(QStringLiteral("ChangBiao")));
  EXPECT_TRUE(form->m_bBuilt);
  EXPECT_EQ(shownFields(form->m_pGrid), expected);
  form.reset();
}

// ============================================================== header properties

TEST_F(FieldSelectionTest, TheHeaderDialogOffersTheDecimalsTheColumnCanTake) {
  struct Case {
    const char* name;
    int decimals;  // what the dialog opens with
    int pick;      // the list item chosen; -1 = none
    int answer;    // to the precision question; 0 = not asked
    bool accepted;
    int result;
    QString shown;  // the list's text when the dialog opens
    bool enabled;
  };
  const QString notSet = QStringLiteral("未设置");
  const Case cases[] = {
      {"kept", 2, -1, 0, true, 2, QStringLiteral("2"), true},
      {"not set stays not set", -2, -1, 0, true, -2, notSet, true},
      {"a column without a setting gets no choice", -1, -1, 0, true, -1, {}, false},
      {"7 opens on not set", 7, -1, 0, true, -2, notSet, true},
      {"a larger number opens without a choice and reads 0", 9, -1, IDYES, true, 0, {}, true},
      {"fewer decimals declined keeps the dialog open", 3, 1, IDNO, false, 3, QStringLiteral("3"), true},
      {"fewer decimals accepted", 3, 1, IDYES, true, 1, QStringLiteral("3"), true},
      {"more decimals need no question", 1, 4, 0, true, 4, QStringLiteral("1"), true},
      {"from not set to a number", -2, 1, 0, true, 1, notSet, true},
      {"to not set", 2, 7, 0, true, -2, QStringLiteral("2"), true},
  };
  for (const Case& c : cases) {
    ScriptedBoxes boxes;
    CDlgHeaderProps dlg;
    dlg.m_nDecimals = c.decimals;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.DecimalsList()->currentText(), c.shown) << c.name;
    EXPECT_EQ(dlg.DecimalsList()->isEnabled(), c.enabled) << c.name;
    if (c.pick >= 0) dlg.DecimalsList()->setCurrentIndex(c.pick);
    if (c.answer) boxes.expect(QStringLiteral("您设置的小数点位数比原来的小数点位数小,可能会发生精度损失!确定继续吗?"), c.answer);
    EXPECT_EQ(dlg.OnOK(), c.accepted) << c.name;
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.name;
    EXPECT_EQ(dlg.m_nDecimals, c.result) << c.name;
  }

  // The default colour and the colour palette's entries.
  CDlgHeaderProps dlg;
  EXPECT_EQ(dlg.m_strHeaderText, QStringLiteral("未设置"));
  dlg.m_color = QColor(1, 2, 3);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("编辑表头属性"));
  EXPECT_EQ(dlg.ColorButton()->GetColor(), QColor(1, 2, 3));
  EXPECT_EQ(dlg.ColorButton()->ColumnsNumber(), 10);
  click(&dlg, "button1283");
  EXPECT_EQ(dlg.ColorButton()->GetColor(), CDlgHeaderProps::DefaultHeaderColor());
  EXPECT_TRUE(dlg.OnOK());
  EXPECT_EQ(dlg.m_color, CDlgHeaderProps::DefaultHeaderColor());
}

TEST_F(FieldSelectionTest, OneColumnsHeaderIsStoredAndShownAtOnce) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  bool enabled = false, checked = false;
  ASSERT_TRUE(form->OnUpdateCmdUI(cmd::EditHeader, &enabled, &checked));
  EXPECT_TRUE(enabled);
  ASSERT_TRUE(g->SetCurrentCell(0, col(g, "HSL_HG_HH")));
  g->ClearColumnSelection();

  // A column without decimals and never coloured; a caption with an apostrophe is just text.
  const QString caption = QStringLiteral("盒号'\n(编号)");
  onDialog<CDlgHeaderProps>([&caption](CDlgHeaderProps* dlg) {
    EXPECT_EQ(dlg->HeaderEdit()->toPlainText(), QStringLiteral("盒号"));
    EXPECT_TRUE(dlg->HeaderEdit()->isEnabled());
    EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("edit1286"))->text(), QStringLiteral("HSL_HG_HH"));
    EXPECT_EQ(dlg->ColorButton()->GetColor(), CDlgHeaderProps::DefaultHeaderColor());
    EXPECT_FALSE(dlg->DecimalsList()->isEnabled());
    dlg->HeaderEdit()->setPlainText(caption);
    dlg->ColorButton()->SetColor(QColor(200, 10, 20));
    dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  EXPECT_TRUE(form->OnCmdMsg(cmd::EditHeader));
  EXPECT_EQ(fieldRow("HSL_HG_HH"), caption + QStringLiteral("|200,10,20|-1"));
  EXPECT_EQ(field("HSL_HG_HH").m_strCaption, caption);
  EXPECT_EQ(field("HSL_HG_HH").m_strHeaderColor, QStringLiteral("200,10,20"));
  EXPECT_EQ(field("HSL_HG_HH").m_nDecimals, -1);
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HH")).Caption(), caption);
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HH")).HeaderColor(), QColor(200, 10, 20));

  // Unchanged default colour on a column with decimals: the button face is stored; fewer decimals asked about.
  ASSERT_TRUE(g->SetCurrentCell(0, col(g, "HSL_HG_HZ")));
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("精度损失"), IDYES);
  onDialog<CDlgHeaderProps>([](CDlgHeaderProps* dlg) {
    EXPECT_EQ(dlg->DecimalsList()->currentText(), QStringLiteral("3"));
    dlg->DecimalsList()->setCurrentIndex(1);
    dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  form->DoGridCommand(CPEDAFormView::OpEditHeader);
  const QString face = ColorText(CDlgHeaderProps::DefaultHeaderColor());
  EXPECT_EQ(fieldRow("HSL_HG_HZ"), QStringLiteral("盒质量\n(g)|") + face + QStringLiteral("|1"));
  EXPECT_TRUE(g->Column(QStringLiteral("HSL_HG_HZ")).FormatText());
  QVariant value = 15.26;
  emit g->formatText(col(g, "HSL_HG_HZ"), &value, g->Bookmark());
  EXPECT_EQ(value.toString(), QStringLiteral("15.3")) << "the new decimals show at once";

  // Cancel changes nothing.
  onDialog<CDlgHeaderProps>([](CDlgHeaderProps* dlg) {
    dlg->HeaderEdit()->setPlainText(QStringLiteral("不要"));
    dlg->findChild<QPushButton*>(QStringLiteral("button2"))->click();
  });
  form->EditColumnHeader();
  EXPECT_EQ(fieldRow("HSL_HG_HZ"), QStringLiteral("盒质量\n(g)|") + face + QStringLiteral("|1"));

  // The next build takes the header from the dictionary.
  form = openForm();
  EXPECT_EQ(form->m_pGrid->Column(QStringLiteral("HSL_HG_HH")).Caption(), caption);
  EXPECT_EQ(form->m_pGrid->Column(QStringLiteral("HSL_HG_HH")).HeaderColor(), QColor(200, 10, 20));

  // Without a grid the command is off.
  CPEDAFormView bare;
  ASSERT_TRUE(bare.OnUpdateCmdUI(cmd::EditHeader, &enabled, &checked));
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(bare.CanEditHeader());
}

TEST_F(FieldSelectionTest, SeveralColumnsShareColourAndDecimals) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  // Masses with 3 decimals and the coloured moisture with 2.
  const int st = col(g, "HSL_HG_ST"), gt = col(g, "HSL_HG_GT"), rec = col(g, "HSL_HG_HSLREC");
  ASSERT_EQ(g->DisplayPosition(gt), g->DisplayPosition(st) + 1);
  ASSERT_EQ(g->DisplayPosition(rec), g->DisplayPosition(gt) + 1);
  g->SetColumnSelection(g->DisplayPosition(st), g->DisplayPosition(rec));
  onDialog<CDlgHeaderProps>([](CDlgHeaderProps* dlg) {
    EXPECT_FALSE(dlg->HeaderEdit()->isEnabled());
    EXPECT_EQ(dlg->HeaderEdit()->toPlainText(), QStringLiteral("未设置"));
    EXPECT_TRUE(dlg->findChild<QLineEdit*>(QStringLiteral("edit1286"))->text().isEmpty());
    EXPECT_EQ(dlg->ColorButton()->GetColor(), CDlgHeaderProps::DefaultHeaderColor()) << "the colours differ";
    EXPECT_EQ(dlg->DecimalsList()->currentText(), QStringLiteral("未设置")) << "the decimals differ";
    dlg->ColorButton()->SetColor(QColor(10, 20, 30));
    dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  form->DoGridCommand(CPEDAFormView::OpEditHeader);
  for (const char* f : {"HSL_HG_ST", "HSL_HG_GT", "HSL_HG_HSLREC"}) {
    EXPECT_EQ(fieldRow(f).section(QLatin1Char('|'), 1), QStringLiteral("10,20,30|-2")) << f;
    EXPECT_EQ(field(f).m_nDecimals, -2) << f;
    EXPECT_EQ(g->Column(QString::fromLatin1(f)).HeaderColor(), QColor(10, 20, 30)) << f;
    EXPECT_FALSE(g->Column(QString::fromLatin1(f)).FormatText()) << f;
  }
  EXPECT_EQ(fieldRow("HSL_HG_HSLREC").section(QLatin1Char('|'), 0, 0), QStringLiteral("含水率\n(%)")) << "captions stay";

  // Columns moved so that the left one of the range has the higher index: both are changed. The
  // left one has no decimals setting, so there is no choice and each keeps its own.
  const int number = col(g, "SYXH"), flag = col(g, "HSL_SFCY");
  ASSERT_LT(number, flag);
  g->SetDisplayPosition(flag, g->DisplayPosition(number));
  ASSERT_EQ(g->DisplayPosition(number), g->DisplayPosition(flag) + 1);
  g->SetColumnSelection(g->DisplayPosition(flag), g->DisplayPosition(number));
  onDialog<CDlgHeaderProps>([](CDlgHeaderProps* dlg) {
    EXPECT_FALSE(dlg->DecimalsList()->isEnabled());
    dlg->ColorButton()->SetColor(QColor(1, 2, 3));
    dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  form->EditColumnHeader();
  EXPECT_EQ(fieldRow("HSL_SFCY").section(QLatin1Char('|'), 1), QStringLiteral("1,2,3|-1"));
  EXPECT_EQ(fieldRow("SYXH").section(QLatin1Char('|'), 1), QStringLiteral("1,2,3|0"));
  EXPECT_EQ(g->Column(QStringLiteral("SYXH")).HeaderColor(), QColor(1, 2, 3));

  // A refused update: the columns before it keep the change, the others stay as they were.
  ASSERT_TRUE(t.app().m_dbConfig.Execute(QStringLiteral(
      "CREATE TRIGGER refuse_gt BEFORE UPDATE ON ZIDUAN WHEN NEW.ZD_FIELD = 'HSL_HG_GT' BEGIN SELECT RAISE(ABORT, 'locked'); END")));
  g->SetColumnSelection(g->DisplayPosition(st), g->DisplayPosition(rec));
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("修改失败!修改配置数据库中的字段表时发生错误."));
  onDialog<CDlgHeaderProps>([](CDlgHeaderProps* dlg) {
    EXPECT_EQ(dlg->ColorButton()->GetColor(), QColor(10, 20, 30)) << "one colour for all";
    dlg->ColorButton()->SetColor(QColor(40, 50, 60));
    dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
  });
  form->EditColumnHeader();
  EXPECT_EQ(fieldRow("HSL_HG_ST").section(QLatin1Char('|'), 1), QStringLiteral("40,50,60|-2"));
  EXPECT_EQ(fieldRow("HSL_HG_GT").section(QLatin1Char('|'), 1), QStringLiteral("10,20,30|-2"));
  EXPECT_EQ(fieldRow("HSL_HG_HSLREC").section(QLatin1Char('|'), 1), QStringLiteral("10,20,30|-2"));
  EXPECT_EQ(field("HSL_HG_GT").m_strHeaderColor, QStringLiteral("10,20,30"));
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_ST")).HeaderColor(), QColor(40, 50, 60));
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_GT")).HeaderColor(), QColor(10, 20, 30));
  EXPECT_FALSE(t.app().m_dbConfig.InTransaction());
}

// ============================================================== widths, order and cell display

TEST_F(FieldSelectionTest, WidthsOrderAndRoundedValues) {
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  // A width is stored to two decimals, the field map keeps it whole.
  g->Column(QStringLiteral("HSL_HG_HZ")).SetWidth(86.456);
  form->SaveColumnWidth(col(g, "HSL_HG_HZ"));
  EXPECT_FLOAT_EQ(field("HSL_HG_HZ").m_fWidth, 86.456f);
  CADORecordset rs(&t.app().m_dbConfig);
  ASSERT_TRUE(rs.Open(QStringLiteral("select ZD_WIDTH from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = 'HSL_HG_HZ'"), {kMoisture}));
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("ZD_WIDTH")), 86.46);
  // A field the dictionary lacks is not saved.
  t.app().m_mapFields.remove(CFieldInfo::Key(kMoisture, QStringLiteral("HSL_HG_HH")));
  g->Column(QStringLiteral("HSL_HG_HH")).SetWidth(200);
  form->SaveColumnWidth(col(g, "HSL_HG_HH"));
  ASSERT_TRUE(rs.Open(QStringLiteral("select ZD_WIDTH from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = 'HSL_HG_HH'"), {kMoisture}));
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("ZD_WIDTH")), 55.0);

  // The saved order names the visible columns only.
  g->SetDisplayPosition(col(g, "HSL_HG_HSLREC"), g->DisplayPosition(col(g, "SYXH")));
  form->SaveColumnOrder();
  EXPECT_EQ(saved(kMoisture), shownFields(g).join(QLatin1Char(',')));
  EXPECT_FALSE(saved(kMoisture).contains(QStringLiteral("GCSY")));

  // A cell shows its number rounded to the field's decimals and not padded,
  // typed or computed alike; a field without decimals, a whole number and a
  // text show as they are.
  struct Case {
    const char* what;
    const char* field;
    QVariant in;
    const char* shown;
  };
  const Case cases[] = {
      {"a typed tin mass, three decimals", "HSL_HG_HZ", 15.5, "15.5"},
      {"a tin mass typed with more digits", "HSL_HG_HZ", 30.4123, "30.412"},
      {"a result, two decimals", "HSL_HG_HSLREC", 1.236, "1.24"},
      {"a result with fewer digits", "HSL_HG_HSLREC", 1.2, "1.2"},
      {"a whole result", "HSL_HG_HSLREC", 12.0, "12"},
      {"a result too small for its decimals", "HSL_HG_HSLREC", 0.0004, "0"},
      {"no decimals place", "SYXH", 2.6, "3"},
      {"a whole number", "SYXH", 3, "3"},
      {"a column without decimals", "HSL_HG_HH", 30.4123, "30.4123"},
      {"a text", "HSL_HG_HSLREC", QStringLiteral("1.236"), "1.236"},
  };
  for (const Case& c : cases) {
    QVariant v = c.in;
    emit g->formatText(col(g, c.field), &v, g->Bookmark());
    EXPECT_EQ(v.toString(), QLatin1String(c.shown)) << c.what;
  }
}

// What a cell shows, read from the grid's model as the view paints it: the
// number rounded to its column's decimals and never padded, typed or
// computed alike; the editor opens on the value as stored, and a cell only
// looked at in the editor keeps every digit it had.
TEST_F(FieldSelectionTest, ACellShowsItsNumberRoundedToItsDecimalsAndEditsAsStored) {
  // The three rows of the fixture, each given the values of its cases.
  struct Case {
    const char* what;
    int row;            // SYXH
    const char* field;  // HSL_HG_HZ three decimals, HSL_HG_HSLREC two, HSL_HG_HH none
    QVariant stored;
    const char* shown;
  };
  const Case cases[] = {
      {"a tin mass with fewer digits than its decimals", 1, "HSL_HG_HZ", 15.5, "15.5"},
      {"a tin mass with more digits than its decimals", 2, "HSL_HG_HZ", 30.4123, "30.412"},
      {"a tin mass that is whole", 3, "HSL_HG_HZ", 16.0, "16"},
      {"a weighing with more digits than its decimals", 2, "HSL_HG_HZST", 45.2567, "45.257"},
      {"a computed moisture", 1, "HSL_HG_HSLREC", 1.236, "1.24"},
      {"a moisture from binary arithmetic", 2, "HSL_HG_HSLREC", 20.459999999999997, "20.46"},
      {"a moisture rounding up across a whole number", 3, "HSL_HG_HSLREC", 0.995, "1"},
      {"a negative value", 1, "HSL_HG_GT", -2.3455, "-2.346"},
      {"a negative value rounding to zero", 2, "HSL_HG_GT", -0.0004, "0"},
      {"an empty cell", 3, "HSL_HG_GT", QVariant(), ""},
      {"a number in a column without decimals", 1, "HSL_HG_HH", 30.4123, "30.4123"},
  };
  // The moistures go in last: a reading stored after them would have its
  // row's moisture worked out again from the masses.
  for (const bool moisture : {false, true})
    for (const Case& c : cases)
      if ((QLatin1String(c.field) == QLatin1String("HSL_HG_HSLREC")) == moisture)
        ASSERT_TRUE(t.app().m_dbProject.Execute(
            QStringLiteral("UPDATE HanShuiLvHGRec SET %1 = ? WHERE GCSY = ? AND SYXH = ?").arg(QLatin1String(c.field)),
            {c.stored, project, c.row}));
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 3);
  QAbstractItemModel* model = g->PaneView(g->SplitCount() - 1)->model();
  auto rowOf = [g](int number) {
    for (int r = 0; r < g->RecordCount(); ++r)
      if (g->Column(QStringLiteral("SYXH")).CellValue(r).toInt() == number) return r;
    return -1;
  };
  for (const Case& c : cases) {
    const QModelIndex at = model->index(rowOf(c.row), col(g, c.field));
    EXPECT_EQ(at.data(Qt::DisplayRole).toString(), QLatin1String(c.shown)) << c.what;
    // The editor's text is the stored value, so nothing is lost by editing.
    const QString stored = c.stored.isNull() ? QString() : CRecordsetModel::NumberText(c.stored.toDouble());
    EXPECT_EQ(at.data(Qt::EditRole).toString(), stored) << c.what;
  }

  // 15.5 typed by keys into a tin mass shows 15.5; a cell of more digits
  // opened in the editor and left with Return keeps them.
  g_nEnterDirection = 0;
  const int first = rowOf(1), second = rowOf(2);
  ASSERT_TRUE(g->SetCurrentCell(first, col(g, "HSL_HG_HZST")));
  g->setFocus();
  for (QChar ch : QStringLiteral("45.25")) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
  EXPECT_EQ(model->index(first, col(g, "HSL_HG_HZST")).data(Qt::DisplayRole).toString(), QStringLiteral("45.25"));
  ASSERT_TRUE(g->SetCurrentCell(second, col(g, "HSL_HG_HZST")));
  g->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "Insert opens the cell's editor";
  EXPECT_EQ(editor->text(), QStringLiteral("45.2567"));
  QTest::keyClick(editor, Qt::Key_Return);
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
  CADORecordset rs(&t.app().m_dbProject);
  ASSERT_TRUE(
      rs.Open(QStringLiteral("SELECT HSL_HG_HZST FROM HanShuiLvHGRec WHERE GCSY = ? AND SYXH = ?"), {project, 2}));
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("HSL_HG_HZST")), 45.2567);
  ASSERT_TRUE(
      rs.Open(QStringLiteral("SELECT HSL_HG_HZST FROM HanShuiLvHGRec WHERE GCSY = ? AND SYXH = ?"), {project, 1}));
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("HSL_HG_HZST")), 45.25);
}
