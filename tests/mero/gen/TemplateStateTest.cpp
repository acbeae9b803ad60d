#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "common/Schema.h"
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

// The definition's key list stays as it is, whatever the template shows,
// and each shown column's width goes to its own key, whatever the order on
// screen; the others keep theirs. Titles go into the set's own row where it
// has one, else into the common row.
TEST_F(TemplateStateTest, StoresWidthsByKeyAndTitlesIntoTheRowsInForce) {
  ASSERT_TRUE(config.Execute(QStringLiteral("INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLXS) VALUES (3, 'SYHSL', '含水率', 'ShiYangHZ.SYHSL', 1)")));
  const QString keysBefore =
      text(QStringLiteral("SELECT BTLIE FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {});
  QStringList widths = text(QStringLiteral("SELECT BTKUAN FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {})
                           .split(QLatin1Char(','));
  const QStringList keys = keysBefore.split(QLatin1Char(','));
  ASSERT_EQ(keys.size(), widths.size());
  ASSERT_TRUE(keys.contains(QStringLiteral("SNBH")));
  // SNBH and most others unticked; SYBH moved behind SYHSL.
  const QList<TemplateColumnState> columns = {
      {"ZKBH", S("孔号"), 60}, {"SYHSL", S("天然含水率w(%)"), 75}, {"NOSUCH", S("备注"), 80}, {"SYBH", S("样号"), 51}};
  QString message;
  ASSERT_TRUE(StoreTemplateState(config, 3, QStringLiteral("HuiZongBiao"), columns, &message)) << message.toStdString();
  EXPECT_EQ(message, S("模板状态已入库：3列的标题和宽度。\n以下列没有列定义，标题没有入库：NOSUCH\n"
                       "以下列不在表头定义的列中，宽度没有入库：NOSUCH"));
  EXPECT_EQ(text(QStringLiteral("SELECT BTLIE FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {}),
            keysBefore);
  widths[keys.indexOf(QStringLiteral("ZKBH"))] = QStringLiteral("60");
  widths[keys.indexOf(QStringLiteral("SYHSL"))] = QStringLiteral("75");
  widths[keys.indexOf(QStringLiteral("SYBH"))] = QStringLiteral("51");
  EXPECT_EQ(text(QStringLiteral("SELECT BTKUAN FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {}),
            widths.join(QLatin1Char(',')));
  EXPECT_EQ(text(QStringLiteral("SELECT BLMC FROM g_BiaoLie WHERE BLGN = 'SYHSL' AND PZBZ = 3"), {}), S("天然含水率w(%)"));
  EXPECT_EQ(text(QStringLiteral("SELECT BLMC FROM g_BiaoLie WHERE BLGN = 'SYHSL' AND PZBZ = -1"), {}), S("含水率w(%)"))
      << "the common row keeps its title when the set has its own";
  EXPECT_EQ(text(QStringLiteral("SELECT BLMC FROM g_BiaoLie WHERE BLGN = 'ZKBH' AND PZBZ = -1"), {}), S("孔号"));

  EXPECT_FALSE(StoreTemplateState(config, 3, QStringLiteral("NoSuchType"), columns, &message));
  EXPECT_EQ(message, S("表头定义中没有【NoSuchType】，模板状态没有入库。"));
}

// A configuration whose definitions the former command cut down gets the
// shipped keys back on upgrade, in their order: a kept key with the width
// stored for it, a key brought back with its shipped width. A definition
// holding a key of its own, and an intact one, are left as they are.
TEST(TemplateKeysUpgrade, BringsBackTheKeysTheTemplateStateRemoved) {
  TempHome home(TempHome::WithoutDatabases);
  const QString older = home.file(QStringLiteral("older"));
  ASSERT_TRUE(QDir().mkpath(older + QStringLiteral("/pedc")));
  const QString script = QStringLiteral("340_template_keys_restored.sql");
  bool has = false;
  for (const common::SchemaScript& s : common::schemaScripts(common::builtInSchemaDir(), common::DbKind::Config)) {
    if (s.name == script) has = true;
    else if (s.number < 340)
      ASSERT_TRUE(QFile::copy(s.path, older + QStringLiteral("/pedc/") + s.name)) << s.name.toStdString();
  }
  ASSERT_TRUE(has);
  const QString path = home.file(QStringLiteral("database/PEDC.db"));
  QString error;
  ASSERT_TRUE(common::applySchema(path, older, common::DbKind::Config, &error)) << error.toStdString();
  struct Row {
    const char* type;
    QString keys, widths;
  };
  auto read = [&path](const char* type) {
    CADODataBase db;
    EXPECT_TRUE(db.Open(path));
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT BTLIE, BTKUAN FROM g_BiaoTou WHERE BTGN = ? AND PZBZ = -1"),
                        {QLatin1String(type)}));
    return Row{type, rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString()};
  };
  const Row shipped = read("MiDu"), shippedGravity = read("BiZhong"), shippedMoisture = read("HanShuiLiang");
  ASSERT_TRUE(shipped.keys.startsWith(QStringLiteral("ZKBH,SYBH,SNBH,SYSD,"))) << shipped.keys.toStdString();
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    // As the former command left them: the shown columns in screen order.
    ASSERT_TRUE(db.Execute(
        QStringLiteral("UPDATE g_BiaoTou SET BTLIE = 'ZKBH,SYSD,SYBH', BTKUAN = '61,62,63' WHERE BTGN = 'MiDu'")));
    ASSERT_TRUE(db.Execute(
        QStringLiteral("UPDATE g_BiaoTou SET BTLIE = 'ZKBH,OWNKEY', BTKUAN = '1,2' WHERE BTGN = 'BiZhong'")));
  }
  ASSERT_TRUE(common::applySchema(path, common::builtInSchemaDir(), common::DbKind::Config, &error))
      << error.toStdString();
  const Row mended = read("MiDu");
  EXPECT_EQ(mended.keys, shipped.keys);
  QStringList widths = shipped.widths.split(QLatin1Char(','));
  widths[0] = QStringLiteral("61");
  widths[1] = QStringLiteral("63");
  widths[3] = QStringLiteral("62");
  EXPECT_EQ(mended.widths, widths.join(QLatin1Char(',')));
  const Row own = read("BiZhong");
  EXPECT_EQ(own.keys, QStringLiteral("ZKBH,OWNKEY"));
  EXPECT_EQ(own.widths, QStringLiteral("1,2"));
  const Row intact = read("HanShuiLiang");
  EXPECT_EQ(intact.keys, shippedMoisture.keys);
  EXPECT_EQ(intact.widths, shippedMoisture.widths);
  EXPECT_NE(shippedGravity.keys, own.keys);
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
  EXPECT_FALSE(text(QStringLiteral("SELECT BTKUAN FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {})
                   .startsWith(QStringLiteral("61,52,")));
  ASSERT_TRUE(StoreTemplateState(db, 3, QStringLiteral("HuiZongBiao"), columns, &message)) << message.toStdString();
  EXPECT_TRUE(text(QStringLiteral("SELECT BTKUAN FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao' AND PZBZ = -1"), {})
                  .startsWith(QStringLiteral("61,52,")));
}
