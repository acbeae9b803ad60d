#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/summary/SummaryFixture.h"
#include "mero/summary/SummaryWriteBack.h"

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
}  // namespace

class SummaryWriteBackTest : public SummaryDb {
 protected:
  void SetUp() override {
    SummaryDb::SetUp();
    for (int p : {project, other})
      addRow(QStringLiteral("ShiYangHZ"), p, QStringLiteral("OLD"), QStringLiteral("1"), {QStringLiteral("QYSNDM")}, {S("旧")});
    addRow(QStringLiteral("ShiYangHZ2"), project, QStringLiteral("OLD"), QStringLiteral("1"), {QStringLiteral("JAV1_2")}, {0.5});
    addRow(QStringLiteral("GuJie"), project, QStringLiteral("ZK1"), QStringLiteral("2"), {QStringLiteral("GJ_SYFF")}, {S("快速法")});
  }
  // The rows of a summary table of the project, as texts "ZKBH|SYBH|col…".
  QStringList stored(const QString& table, const QStringList& cols, int gcsy = -1) {
    CADODataBase fresh;  // read back through a new connection
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT ZKBH, SYBH, %1 FROM %2 WHERE GCSY = ? ORDER BY rowid").arg(cols.join(QLatin1Char(',')), table),
                        {gcsy < 0 ? project : gcsy}));
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList row;
      for (int i = 0; i < rs.GetFieldCount(); ++i) {
        const QVariant v = rs.GetFieldValue(i);
        row << (v.isNull() ? QStringLiteral("NULL") : v.toString());
      }
      out << row.join(QLatin1Char('|'));
    }
    return out;
  }
  QStringList oldRows() { return {S("OLD|1|旧")}; }
};

TEST_F(SummaryWriteBackTest, TheTableReplacesBothSummaryTablesOfTheProject) {
  const QList<SummaryColumn> columns = {{"KHYH", 0, true},  {"ZKBH", 0, true}, {"SYBH", 0, true},   {"SYSD", 0, true},
                                        {"SYDSD", 0, true}, {"SYHSL", 0, true}, {"JAV1_2", 1, true}, {"QYSNDM", 0, true},
                                        {"SNBH", 0, false}, {"W_ALL", 2, true}};
  const QVector<QStringList> rows = {
      {"ZK1-1", "ZK1", "1", "1.2", "1.20", "25.0", "0.320", S("粉质黏土"), "21.0\r\n21.1"},
      {"ZK1-2", "ZK1", "2", "3.4", "", "", "", "", ""},
      {"x", "zk'3", "7", "", "5.5", "19.5", "0.150", S("黏土"), ""},
  };
  QString message;
  ASSERT_TRUE(StoreSummaryTable(db, project, columns, rows, &message)) << message.toStdString();
  EXPECT_EQ(message, kStoreSummaryDone);
  EXPECT_EQ(stored(QStringLiteral("ShiYangHZ"), {QStringLiteral("SYDSD"), QStringLiteral("SYHSL"), QStringLiteral("QYSNDM"), QStringLiteral("SNBH")}),
            (QStringList{S("ZK1|1|1.2|25|粉质黏土|NULL"), S("ZK1|2|NULL|NULL|NULL|NULL"), S("zk'3|7|5.5|19.5|黏土|NULL")}));
  EXPECT_EQ(stored(QStringLiteral("ShiYangHZ2"), {QStringLiteral("JAV1_2"), QStringLiteral("JSYFF")}),
            (QStringList{S("ZK1|1|0.32|NULL"), S("ZK1|2|NULL|快速法"), S("zk'3|7|0.15|NULL")}));
  EXPECT_EQ(stored(QStringLiteral("ShiYangHZ"), {QStringLiteral("QYSNDM")}, other), oldRows()) << "other projects stay";

  // A table without consolidation columns leaves no consolidation rows.
  ASSERT_TRUE(StoreSummaryTable(db, project, {{"ZKBH", 0, true}, {"SYBH", 0, true}}, {{"ZK9", "1"}}, &message));
  EXPECT_EQ(stored(QStringLiteral("ShiYangHZ2"), {QStringLiteral("JAV1_2")}), QStringList{});
  EXPECT_EQ(stored(QStringLiteral("ShiYangHZ"), {QStringLiteral("SYHSL")}), QStringList{S("ZK9|1|NULL")});
}

TEST_F(SummaryWriteBackTest, EveryCheckComesBeforeAnythingIsDeleted) {
  struct Case {
    const char* what;
    QList<SummaryColumn> columns;
    QVector<QStringList> rows;
    const char* message;
  };
  const Case cases[] = {
      {"hidden ZKBH", {{"ZKBH", 0, false}, {"SYBH", 0, true}}, {{"1"}}, "缺少钻孔编号数据，无法入库。请修改模板！"},
      {"no SYBH column", {{"ZKBH", 0, true}, {"SYHSL", 0, true}}, {{"ZK1", "20"}}, "缺少土样编号数据，无法入库。请修改模板！"},
      {"hidden QYSD", {{"ZKBH", 0, true}, {"SYBH", 0, true}, {"QYSD", 0, false}}, {{"ZK1", "1"}}, "缺少土样深度数据，无法入库。请修改模板！"},
      {"a key that is no column", {{"ZKBH", 0, true}, {"SYBH", 0, true}, {"NOSUCH", 0, true}}, {{"ZK1", "1", "2"}},
       "汇总表ShiYangHZ中没有字段【NOSUCH】，无法入库。请修改模板！"},
      {"a consolidation key in the main table's place", {{"ZKBH", 0, true}, {"SYBH", 0, true}, {"E0", 0, true}}, {{"ZK1", "1", "0.8"}},
       "汇总表ShiYangHZ中没有字段【E0】，无法入库。请修改模板！"},
      {"text in the depth", {{"ZKBH", 0, true}, {"SYBH", 0, true}, {"SYDSD", 0, true}}, {{"ZK1", "1", "1.5"}, {"ZK1", "2", "1.5m"}},
       "第2行的取样深度【1.5m】不是数字，汇总表没有入库。"},
  };
  for (const Case& c : cases) {
    QString message;
    EXPECT_FALSE(StoreSummaryTable(db, project, c.columns, c.rows, &message)) << c.what;
    EXPECT_EQ(message.toStdString(), std::string(c.message)) << c.what;
    EXPECT_EQ(stored(QStringLiteral("ShiYangHZ"), {QStringLiteral("QYSNDM")}), oldRows()) << c.what;
    EXPECT_EQ(stored(QStringLiteral("ShiYangHZ2"), {QStringLiteral("JAV1_2")}), QStringList{S("OLD|1|0.5")}) << c.what;
    EXPECT_FALSE(db.InTransaction());
  }
}

TEST_F(SummaryWriteBackTest, ARefusedRowLeavesTheOldRowsAndNamesTheRow) {
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ShiYangHZ WHEN NEW.SYBH = '2' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  QString message;
  EXPECT_FALSE(StoreSummaryTable(db, project, {{"ZKBH", 0, true}, {"SYBH", 0, true}}, {{"ZK1", "1"}, {"ZK1", "2"}}, &message));
  EXPECT_TRUE(message.startsWith(S("第2行入库发生错误!"))) << message.toStdString();
  EXPECT_EQ(stored(QStringLiteral("ShiYangHZ"), {QStringLiteral("QYSNDM")}), oldRows());
}
