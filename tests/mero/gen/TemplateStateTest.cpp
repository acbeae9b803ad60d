#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "mero/core/CTableModel.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateState.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/FullDiskVfs.h"
#include "support/TempHome.h"

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }

struct TemplateStateTest : ::testing::Test {
  TempHome home;
  CADODataBase config;
  void SetUp() override { ASSERT_TRUE(config.Open(home.configDb())); }
  QString text(const QString& sql, const QVariantList& params) {
    CADORecordset rs(&config);
    EXPECT_TRUE(rs.Open(sql, params));
    return rs.IsEOF() ? QStringLiteral("<none>") : rs.GetFieldValue(0).toString();
  }
};
}  // namespace

// Keys and widths go together in grid order; titles into the set's own row
// where it has one, else into the common row.
TEST_F(TemplateStateTest, StoresKeysWidthsAndTitlesIntoTheRowsInForce) {
  ASSERT_TRUE(config.Execute(QStringLiteral("INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLXS) VALUES (3, 'SYHSL', '含水率', 'ShiYangHZ.SYHSL', 1)")));
  const QList<TemplateColumnState> columns = {
      {"ZKBH", S("孔号"), 60}, {"SYHSL", S("天然含水率w(%)"), 75}, {"NOSUCH", S("备注"), 80}, {"SYBH", S("样号"), 50}};
  QString message;
  ASSERT_TRUE(StoreTemplateState(config, 3, QStringLiteral("HuiZongBiao"), columns, &message)) << message.toStdString();
  EXPECT_EQ(message, S("模板状态已入库：3列的标题和宽度。\n以下列没有列定义，标题没有入库：NOSUCH"));
  EXPECT_EQ(text(QStringLiteral("SELECT BTLIE FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {}),
            QStringLiteral("ZKBH,SYHSL,NOSUCH,SYBH"));
  EXPECT_EQ(text(QStringLiteral("SELECT BTKUAN FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {}), QStringLiteral("60,75,80,50"));
  EXPECT_EQ(text(QStringLiteral("SELECT BLMC FROM g_BiaoLie WHERE BLGN = 'SYHSL' AND PZBZ = 3"), {}), S("天然含水率w(%)"));
  EXPECT_EQ(text(QStringLiteral("SELECT BLMC FROM g_BiaoLie WHERE BLGN = 'SYHSL' AND PZBZ = -1"), {}), S("含水率w(%)"))
      << "the common row keeps its title when the set has its own";
  EXPECT_EQ(text(QStringLiteral("SELECT BLMC FROM g_BiaoLie WHERE BLGN = 'ZKBH' AND PZBZ = -1"), {}), S("孔号"));

  EXPECT_FALSE(StoreTemplateState(config, 3, QStringLiteral("NoSuchType"), columns, &message));
  EXPECT_EQ(message, S("表头定义中没有【NoSuchType】，模板状态没有入库。"));
}

TEST_F(TemplateStateTest, UpdateRefreshesEveryDescriptorAndNamesTheUndefined) {
  CTableModel model;
  model.SetColumnCount(3);
  const char* keys[] = {"SYHSL", "NOSUCH", "QYSNDM"};
  for (int c = 1; c <= 3; ++c) {
    CTableColumn* col = model.Column(c);
    col->m_strKey = QLatin1String(keys[c - 1]);
    col->m_strCaption = QStringLiteral("old");
    col->m_nDecimals = 5;
    col->m_nKept = c == 1 ? 0 : 1;
    col->m_nWidthMm = 17;
  }
  QStringList missing;
  UpdateTemplateData(config, 0, QStringLiteral("HuiZongBiao"), &model, &missing);
  EXPECT_EQ(missing, QStringList{QStringLiteral("NOSUCH")});
  EXPECT_EQ(model.Column(1)->m_strCaption, S("含水率w(%)"));
  EXPECT_EQ(model.Column(1)->m_nDecimals, 1);
  EXPECT_EQ(model.Column(1)->m_nKept, 0) << "the template's own choice stays";
  EXPECT_EQ(model.Column(1)->m_nWidthMm, 17);
  EXPECT_EQ(model.Column(2)->m_strCaption, QStringLiteral("old"));
  EXPECT_EQ(model.Column(3)->m_strCaption, S("室内定名")) << "the last column is refreshed too";
  EXPECT_EQ(model.Column(3)->m_nDecimals, -1);
}

// A full disk is named for what it is, with the database file, and nothing
// of the state is kept; with room again the same connection stores it.
TEST_F(TemplateStateTest, AFullDiskIsNamedWithTheDatabaseFile) {
  FullDisk disk;
  CADODataBase db;  // opened through the disk that fills up
  ASSERT_TRUE(db.Open(home.configDb()));
  const QList<TemplateColumnState> columns = {{"ZKBH", S("孔号"), 61}, {"SYBH", S("样号"), 52}};
  disk.Fill(QFileInfo(home.configDb()).fileName());
  QString message;
  EXPECT_FALSE(StoreTemplateState(db, 3, QStringLiteral("HuiZongBiao"), columns, &message));
  EXPECT_TRUE(message.contains(S("磁盘已满"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QFileInfo(home.configDb()).absoluteFilePath()))) << message.toStdString();
  EXPECT_FALSE(db.InTransaction());
  disk.Free();
  EXPECT_NE(text(QStringLiteral("SELECT BTKUAN FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {}), QStringLiteral("61,52"));
  ASSERT_TRUE(StoreTemplateState(db, 3, QStringLiteral("HuiZongBiao"), columns, &message)) << message.toStdString();
  EXPECT_EQ(text(QStringLiteral("SELECT BTKUAN FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {}), QStringLiteral("61,52"));
}
