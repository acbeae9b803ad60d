#include <QLineEdit>
#include <QPushButton>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/physical/CDlgXDMSD.h"
#include "platform/text/Numbers.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"

namespace {
class RelativeDensityFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_XDMSD")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_XDMSD")});
    exec(QStringLiteral("insert into BiZhong (GCSY,ZKBH,SYBH,BZ_BZV) values (?, 'ZK1', '1', 2.65)"), {project});
    exec(QStringLiteral("insert into MiDu (GCSY,ZKBH,SYBH,MD_MDV) values (?, 'ZK1', '1', 1.80)"), {project});
    exec(QStringLiteral("insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?, 'ZK1', '1', 20)"), {project});
  }
  QString summary(const QString& specimen) {
    QStringList out;
    for (const char* c : {"XDMD_MINGMD", "XDMD_MINGMDPXC", "XDMD_MAXGMD", "XDMD_MAXGMDPXC", "XDMD_MINKXB", "XDMD_MAXKXB", "XDMD_XDMDZ"}) {
      const QVariant v = value(QStringLiteral("select %1 from XDMiDu where SYBH = ?").arg(QLatin1String(c)), {specimen});
      out << (v.isNull() ? QStringLiteral("-") : text::formatFixed(v.toDouble(), 2));
    }
    return out.join(QLatin1Char(' '));
  }
  void enter(CDataGrid* g, const char* prefix, std::initializer_list<const char*> masses) {
    for (const char* m : masses) {
      const int r = newRow(g);
      ASSERT_TRUE(type(g, r, QStringLiteral("%1_SYTJ").arg(QLatin1String(prefix)), QStringLiteral("1000")));
      ASSERT_TRUE(type(g, r, QStringLiteral("%1_SYZL").arg(QLatin1String(prefix)), QString::fromLatin1(m)));
    }
    ASSERT_TRUE(g->Update());
  }
};

TEST_F(RelativeDensityFormTest, LimitsVoidRatiosAndRelativeDensity) {
  auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
  CDataGrid* g = form->m_pGrid;
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1114"))->text(), QStringLiteral("2.65"));
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1151"))->text(), QStringLiteral("1.50"));
  enter(g, "MINXDMD", {"1400", "1420"});
  EXPECT_EQ(value(QStringLiteral("select group_concat(MINXDMD_SYXH || '/' || MINXDMD_SYCY || '/' || MINXDMD_GMD || '/' || MINXDMD_MAXKXB, ' ') "
                                 "from XDMinMiDu")).toString(),
            QStringLiteral("1/-1/1.4/0.89 2/-1/1.42/0.87"));
  form->SelectPage(1);
  enter(g, "MAXXDMD", {"1600", "1610", "1660"});
  form->OnCalculate();
  // The maximum dry density stored is the mean shown (1.62), and e_min and Dr follow from it.
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1157"))->text(), QStringLiteral("1.62"));
  EXPECT_EQ(summary(QStringLiteral("1")), QStringLiteral("1.41 0.02 1.62 0.06 0.64 0.88 0.46"));
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1126"))->text(), QStringLiteral("0.46"));
  // A natural dry density below the minimum (1.56 g/cm3 at 20 %: 1.30) gives a
  // negative Dr, 1.62 x (1.30 - 1.41) / (0.21 x 1.30) = -0.65: stored empty,
  // and the window shows what is stored.
  exec(QStringLiteral("update MiDu set MD_MDV = 1.56 where SYBH = '1'"));
  form->LoadNaturalState(1);
  form->OnCalculate();
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1126"))->text(), QString());
  EXPECT_EQ(summary(QStringLiteral("1")), QStringLiteral("1.41 0.02 1.62 0.06 0.64 0.88 -"));
  exec(QStringLiteral("update MiDu set MD_MDV = 1.80 where SYBH = '1'"));
  form->LoadNaturalState(1);

  // ZK1-2: minimum determinations only, saved while the empty maximum page is shown.
  form->MoveNextSpecimen();
  EXPECT_EQ(form->CurrentPage(), 1);
  EXPECT_TRUE(paneHas(QStringLiteral("目前数据库没有试样ZK1-2的比重记录")));
  form->SelectPage(0);
  enter(g, "MINXDMD", {"1400"});
  form->SelectPage(1);
  form->OnCalculate();
  EXPECT_EQ(summary(QStringLiteral("2")), QStringLiteral("1.40 - - - - - -"));
  // Equal limits give no relative density, and the pane says why.
  form->MovePrevSpecimen();
  exec(QStringLiteral("update XDMaxMiDu set MAXXDMD_SYZL = 1410, MAXXDMD_GMD = 1.41"));
  exec(QStringLiteral("update XDMinMiDu set MINXDMD_SYZL = 1410, MINXDMD_GMD = 1.41 where SYBH = '1'"));
  form->OnCalculate();
  EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("edit1126"))->text().isEmpty());
  EXPECT_TRUE(paneHas(QStringLiteral("最大干密度与最小干密度相等,无法计算相对密度")));
  EXPECT_TRUE(value(QStringLiteral("select XDMD_XDMDZ from XDMiDu where SYBH = '1'")).isNull());
  form.reset();
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select XDMD_MINGMD from XDMiDu where SYBH = '1'")), 1.41);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select XDMD_MINGMD from XDMiDu where SYBH = '2'")), 1.40);
}

TEST_F(RelativeDensityFormTest, LookingAtSpecimensWritesNothing) {
  auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
  form->MoveNextSpecimen();
  form->SelectPage(1);
  form->MoveFirstSpecimen();
  form.reset();
  EXPECT_EQ(count(QStringLiteral("XDMiDu")), 0);
  EXPECT_EQ(count(QStringLiteral("XDMinMiDu")) + count(QStringLiteral("XDMaxMiDu")), 0);
}
// The specimen's Gs and natural dry density come from other tests, and the
// results from the determinations: the technician sees they are not typed
// here, and keys typed at them never reach the grid.
TEST_F(RelativeDensityFormTest, FieldsFilledFromElsewhereLookReadOnlyAndKeepTheirKeys) {
  auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
  CDataGrid* g = form->m_pGrid;
  enter(g, "MINXDMD", {"1400"});
  focusCell(form.get(), g, 0, QStringLiteral("MINXDMD_SYTJ"));
  for (const char* name : {"edit1114", "edit1151", "edit1155", "edit1126"}) {
    SCOPED_TRACE(name);
    auto* edit = form->findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_TRUE(edit);
    const QString before = edit->text();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->toolTip().isEmpty());
    // Not the white of a field that takes typing.
    EXPECT_NE(edit->palette().color(QPalette::Base), QLineEdit().palette().color(QPalette::Base));
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus());
    keys(QStringLiteral("2.65"));
    press(Qt::Key_Return);
    EXPECT_EQ(edit->text(), before);
    EXPECT_FALSE(g->IsEditActive());
    EXPECT_FALSE(g->DataChanged());
    EXPECT_EQ(g->RecordCount(), 1);
    EXPECT_EQ(g->CurrentRow(), 0);
  }
  shot(form.get(), QStringLiteral("relative_density_read_only.png"));
  form.reset();
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select group_concat(cast(MINXDMD_SYTJ as integer), ' ') from XDMinMiDu"))
                .toString(),
            QStringLiteral("1000"));
}

// A summary table that cannot be opened is told in a box, and nothing is written.
TEST_F(RelativeDensityFormTest, ASummaryThatCannotBeOpenedIsToldInABox) {
  auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
  enter(form->m_pGrid, "MINXDMD", {"1400"});
  exec(QStringLiteral("alter table XDMiDu rename to XDMiDuAway"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("无法打开相对密度成果汇总表!"));
    form->findChild<QPushButton*>(QStringLiteral("button1094"))->click();
  }
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from XDMiDuAway")).toInt(), 0);
  exec(QStringLiteral("alter table XDMiDuAway rename to XDMiDu"));
}
}  // namespace

// A pending determination the database refuses (its number taken meanwhile
// by another program's determination) keeps the page, and the technician
// reads why. The number is the form's to give: it takes no typing.
TEST_F(RelativeDensityFormTest, ARefusedRowKeepsThePageAndSaysWhy) {
  auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
  CDataGrid* g = form->m_pGrid;
  enter(g, "MINXDMD", {"1400"});
  const int r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("MINXDMD_SYTJ"), QStringLiteral("1000")));
  EXPECT_FALSE(type(g, r, QStringLiteral("MINXDMD_SYXH"), QStringLiteral("1")));
  exec(QStringLiteral("insert into XDMinMiDu (GCSY,ZKBH,SYBH,MINXDMD_SYXH,MINXDMD_SYZL,MINXDMD_SYTJ) "
                      "values (?, 'ZK1', '1', 2, 1390, 1000)"),
       {project});
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。\n\t改变该字段中的或包含重复数据的字段中的数据再试一次!"));
    form->SelectPage(1);
  }
  EXPECT_EQ(form->CurrentPage(), 0);
  EXPECT_EQ(count(QStringLiteral("XDMinMiDu")), 2);
  // Once the number is free again the row goes in and the page changes.
  exec(QStringLiteral("delete from XDMinMiDu where MINXDMD_SYZL = 1390"));
  form->SelectPage(1);
  EXPECT_EQ(form->CurrentPage(), 1);
  EXPECT_EQ(count(QStringLiteral("XDMinMiDu")), 2);
}

namespace {
// The project open is the second of the database, and the first holds the
// same specimen with determinations of its own.
class RelativeDensitySecondProjectTest : public RelativeDensityFormTest {
 protected:
  void SetUp() override {
    const int first = t.createProject(QStringLiteral("P-0"), QStringLiteral("先前工程"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_XDMSD")});
    exec(
        QStringLiteral(
            "insert into XDMinMiDu (GCSY,ZKBH,SYBH,MINXDMD_SYXH,MINXDMD_SYZL,MINXDMD_SYTJ) values (?, 'ZK1', '1', 1, 1390, 1000)"),
        {first});
    RelativeDensityFormTest::SetUp();
  }
  // Keys as a technician types them, the program's events handled between them.
  static void slowly(const std::function<void()>& key) {
    key();
    QApplication::processEvents();
  }
};
}  // namespace

// The first reading typed into an empty grid straight after the form opens,
// keys handled one by one as the program runs: the cursor waits in the
// first cell that takes typing (not in the hidden project column the grid
// was bound on), so the reading is stored whole under the open project with
// number 1, and so is the next; the other project's reading stays its own.
TEST_F(RelativeDensitySecondProjectTest, TheFirstReadingOfAnEmptyGridIsStoredUnderTheOpenProject) {
  ASSERT_EQ(project, 2);
  auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
  QApplication::setActiveWindow(form.get());
  waitForWindowActive(form.get());
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 0) << "the other project's reading is not shown";
  ASSERT_TRUE(g->isAncestorOf(QApplication::focusWidget())) << "the grid has the keyboard";
  EXPECT_EQ(g->CurrentRow(), g->NewRowLine());
  EXPECT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("MINXDMD_SYZL"));
  auto typeRow = [&](const QString& mass, const QString& volume) {
    for (QChar c : mass) slowly([&] { QTest::keyClick(QApplication::focusWidget(), c.toLatin1()); });
    slowly([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); });
    for (QChar c : volume) slowly([&] { QTest::keyClick(QApplication::focusWidget(), c.toLatin1()); });
    slowly([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); });
    ASSERT_TRUE(g->Update());
  };
  typeRow(QStringLiteral("1420"), QStringLiteral("1000"));
  focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("MINXDMD_SYZL"));
  typeRow(QStringLiteral("1430"), QStringLiteral("1000"));
  form.reset();
  EXPECT_EQ(valueAfterRestart(
                QStringLiteral(
                    "select group_concat(GCSY || '/' || MINXDMD_SYXH || '/' || cast(MINXDMD_SYZL as integer) || '/' || "
                    "cast(MINXDMD_SYTJ as integer), ' ') from (select * from XDMinMiDu order by GCSY, MINXDMD_SYXH)"))
                .toString(),
            QStringLiteral("1/1/1390/1000 2/1/1420/1000 2/2/1430/1000"));
}
