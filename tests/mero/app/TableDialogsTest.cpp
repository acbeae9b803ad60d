/*
 * Drives the table dialogs without showing them: each test fills a dialog's public members or
 * widgets, calls its slots directly, then reads the result code and the members back. Message
 * boxes go through ScriptedBoxes, so the text a step should raise is registered before the call
 * that raises it. The calculation-item tests share the helpers below, while the project test runs
 * against a database under a temporary home.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <memory>
#include <tuple>

#include "mero/app/TableDialogs.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

QStringList rows(const CCalcItemsDlg& dlg) {
  QStringList out;
  for (int i = 0; i < dlg.list()->topLevelItemCount(); ++i) out << dlg.list()->topLevelItem(i)->text(0);
  return out;
}

void selectRows(CCalcItemsDlg& dlg, std::initializer_list<int> rs) {
  // Rows left selected by an earlier step would otherwise move or be checked along with the
  // requested ones.
  dlg.list()->clearSelection();
  for (int r : rs) dlg.list()->topLevelItem(r)->setSelected(true);
}

// The caller owns the returned dialog, which has no parent. The explicit length 4 keeps the zero
// byte for B inside the array; without it the data would end after A.
CCalcItemsDlg* fourItems(QByteArray checks = QByteArray("\1\0\1\1", 4)) {
  auto* dlg = new CCalcItemsDlg;
  dlg->m_arNames = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
  dlg->m_arChecked = checks;
  dlg->fillList();
  return dlg;
}

}  // namespace

TEST(CalcItemsDlg, RowsMoveAndOkGivesTheirOrder) {
  std::unique_ptr<CCalcItemsDlg> dlg(fourItems());
  EXPECT_EQ(dlg->list()->headerItem()->text(0), QStringLiteral("项目名称"));
  EXPECT_FALSE(dlg->list()->header()->isHidden());
  selectRows(*dlg, {1, 2});
  dlg->moveUp();
  EXPECT_EQ(rows(*dlg), (QStringList{"B", "C", "A", "D"}));
  // The selection travels with the moved rows, so the next moveUp starts with row 0 selected.
  EXPECT_TRUE(dlg->list()->topLevelItem(0)->isSelected());
  EXPECT_TRUE(dlg->list()->topLevelItem(1)->isSelected());
  EXPECT_FALSE(dlg->list()->topLevelItem(2)->isSelected());
  dlg->moveUp();  // the first row is selected: nothing moves
  EXPECT_EQ(rows(*dlg), (QStringList{"B", "C", "A", "D"}));
  dlg->accept();
  // Each entry is the item's index in the caller's list, in the new row order: B was 1, C 2, A 0,
  // D 3. The checks are rearranged the same way, so B's 0 now comes first.
  EXPECT_EQ(dlg->m_arOrder, (QVector<quint16>{1, 2, 0, 3}));
  EXPECT_EQ(dlg->m_arChecked, QByteArray("\0\1\1\1", 4));

  std::unique_ptr<CCalcItemsDlg> down(fourItems());
  selectRows(*down, {1, 2});
  down->moveDown();
  EXPECT_EQ(rows(*down), (QStringList{"A", "D", "B", "C"}));
  down->moveDown();  // the last row is selected: nothing moves
  EXPECT_EQ(rows(*down), (QStringList{"A", "D", "B", "C"}));
  // Default brings the caller's order and checks back.
  down->selectAll(false);
  // No accept has run on this dialog, so its arrays still hold the input and the refill discards
  // both the move and the cleared checks.
  down->fillList();
  EXPECT_EQ(rows(*down), (QStringList{"A", "B", "C", "D"}));
  EXPECT_EQ(down->list()->topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(down->list()->topLevelItem(2)->checkState(0), Qt::Checked);
}

TEST(CalcItemsDlg, ChecksAndTheirMessages) {
  ScriptedBoxes boxes;
  std::unique_ptr<CCalcItemsDlg> dlg(fourItems());
  dlg->list()->clearSelection();
  boxes.expect(QStringLiteral("请至少选中一行"));
  dlg->checkSelected(true);
  selectRows(*dlg, {1});
  dlg->checkSelected(true);
  EXPECT_EQ(dlg->list()->topLevelItem(1)->checkState(0), Qt::Checked);
  dlg->selectAll(false);
  boxes.expect(QStringLiteral("请至少选择一列!"));
  dlg->accept();
  EXPECT_NE(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(dlg->m_arChecked, QByteArray(4, '\0'));  // the arrays hold the new state all the same
}

TEST(InputValueDlg, DecimalPlacesAndPlainValues) {
  ScriptedBoxes boxes;
  const struct {
    const char* text;
    int decimalMode;
    bool accepted;
    // Mode 1 takes whole numbers from -1 up: "-2" is too low, and "2.0" is refused although its
    // value is whole. Text after the leading digits is ignored, so "12abc" gives 12 and "abc"
    // gives 0. Mode 0 cuts "12.5" to 12. The value of a refused case is a filler that is not
    // compared.
    long value;
  } cases[] = {
      {"-1", 1, true, -1}, {"0", 1, true, 0},     {"3", 1, true, 3},      {"-2", 1, false, 0},
      {"2.5", 1, false, 0}, {"2.0", 1, false, 0}, {"abc", 1, true, 0},    {"12abc", 1, true, 12},
      {"12.5", 0, true, 12}, {"", 0, true, 0},
  };
  for (const auto& c : cases) {
    CInputValueDlg dlg;
    dlg.m_strPrompt = QStringLiteral("请输入小数位数:");
    dlg.m_strNote = QStringLiteral("如果列类型是文本型,请设置为－1");
    dlg.m_bDecimalPlaces = c.decimalMode;
    dlg.m_strValue = QString::fromUtf8(c.text);
    dlg.load();
    if (!c.accepted) boxes.expect(QStringLiteral("小数位数输入非法!"));
    dlg.accept();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(dlg.m_nValue, c.value) << c.text;
    }
    EXPECT_EQ(dlg.m_strValue, QString::fromUtf8(c.text));
  }
}

TEST(SortOptionsAndCellText, MembersInAndOut) {
  CSortOptionsDlg sort;
  EXPECT_EQ(sort.m_nSortKey, -1);
  sort.accept();
  // Accepting with no button chosen keeps -1, so callers can meet that value after OK.
  EXPECT_EQ(sort.m_nSortKey, -1);
  sort.byChainage()->setChecked(true);
  sort.accept();
  EXPECT_EQ(sort.m_nSortKey, 1);
  CCellTextDlg text;
  text.edit()->setPlainText(QStringLiteral("第一行\n第二行"));
  text.accept();
  EXPECT_EQ(text.m_strText, QStringLiteral("第一行\n第二行"));
}

TEST(OpenProjectDlg, ListsTheProjectsAndFindsOneByItsExactNumber) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(CADODataBase::ConnectionString(home.projectDb())));
  for (const auto& p : {std::tuple{1, "K-2", "二号线"}, std::tuple{2, "K-10", "十号线"}, std::tuple{3, "O'Hare", "机场"}})
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO x_GongCheng (GCSY, GCBH, GCMC, PZBZ) VALUES (?, ?, ?, 2)"),
                           {std::get<0>(p), QString::fromUtf8(std::get<1>(p)), QString::fromUtf8(std::get<2>(p))}));
  ScriptedBoxes boxes;
  COpenProjectDlg dlg(&db);
  dlg.m_strNumber = QStringLiteral("K-1");
  dlg.load();
  QStringList listed;
  for (int i = 0; i < dlg.combo()->count(); ++i) listed << dlg.combo()->itemText(i);
  // The numbers sort as text, not in insertion or numeric order: "K-10" precedes "K-2" because '1'
  // sorts before '2'.
  EXPECT_EQ(listed, (QStringList{"K-10", "K-2", "O'Hare"}));
  EXPECT_EQ(dlg.combo()->currentText(), QStringLiteral("K-1"));
  // A prefix of a listed number, or the number in other letters, is no project.
  for (const char* typed : {"K-1", "k-2"}) {
    boxes.expect(QStringLiteral("此工程编号不存在!"));
    dlg.combo()->setEditText(QString::fromUtf8(typed));
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted) << typed;
  }
  // The apostrophe must reach the lookup as plain data. The same dialog is reused, so the earlier
  // refusals must not block a later valid number.
  dlg.combo()->setEditText(QStringLiteral("O'Hare"));
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_nProjectId, 3);
  EXPECT_EQ(dlg.m_nConfigSet, 2);
  EXPECT_EQ(dlg.m_strName, QStringLiteral("机场"));
}
