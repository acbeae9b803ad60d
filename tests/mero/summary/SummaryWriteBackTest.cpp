#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "common/SpecimenFlags.h"
#include "mero/summary/SummaryFixture.h"
#include "mero/summary/SummaryWriteBack.h"

class SummaryWriteBackTest : public SummaryDb {
 protected:
  void SetUp() override {
    SummaryDb::SetUp();
    for (int p : {project, other})
      addRow(QStringLiteral("ShiYangHZ"), p, QStringLiteral("OLD"), QStringLiteral("1"), {QStringLiteral("QYSNDM")}, {S("旧")});
    addRow(QStringLiteral("ShiYangHZ2"), project, QStringLiteral("OLD"), QStringLiteral("1"), {QStringLiteral("JAV1_2")}, {0.5});
    // The project's specimens the tables below are made of: a summary row is written only for a specimen the project
    // has.
    for (const char* key : {"OLD|1", "ZK1|1", "ZK1|2", "ZK1|3", "zk'3|7", "ZK9|1", "ZK2|1", "ZK3|1"}) {
      const QStringList k = QString::fromUtf8(key).split(QLatin1Char('|'));
      addSpecimen(project, k[0], k[1]);
    }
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

  // Every row of a summary table, all its stored values, by project and
  // specimen ("p|ZK1|1" → "SYHSL=28.56;…"), read through a new connection.
  QMap<QString, QString> everything(const QString& table) {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)));
    const QStringList names = rs.GetFieldNames();
    QMap<QString, QString> out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList values;
      for (int i = 0; i < rs.GetFieldCount(); ++i)
        if (!rs.GetFieldValue(i).isNull() &&
            names[i] != QLatin1String(kRowVersionColumn))  // the database's, not the row's
          values << names[i] + QLatin1Char('=') + rs.GetFieldValue(i).toString();
      const QString key = QStringLiteral("%1|%2|%3")
                              .arg(rs.GetFieldValue(0).toInt() == project ? QStringLiteral("p") : QStringLiteral("o"),
                                   rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH")));
      EXPECT_FALSE(out.contains(key)) << key.toStdString();
      out.insert(key, values.join(QLatin1Char(';')));
    }
    return out;
  }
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

  // The rows no longer in the table go from both tables, also from the consolidation part the table does not show.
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
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER refuseEdit BEFORE UPDATE ON ShiYangHZ WHEN NEW.QYSNDM = '错' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  const QList<SummaryColumn> columns{{"ZKBH", 0, true}, {"SYBH", 0, true}, {"QYSNDM", 0, true}};
  const struct {
    const char* what;
    QVector<QStringList> rows;
    const char* message;
  } cases[] = {
      {"an added row", {{"OLD", "1", S("旧")}, {"ZK1", "2", ""}}, "第2行入库发生错误!"},
      {"an edited row", {{"ZK1", "3", ""}, {"OLD", "1", S("错")}}, "第2行入库发生错误!"},
  };
  for (const auto& c : cases) {
    QString message;
    EXPECT_FALSE(StoreSummaryTable(db, project, columns, c.rows, &message)) << c.what;
    EXPECT_TRUE(message.startsWith(S(c.message))) << message.toStdString();
    EXPECT_EQ(stored(QStringLiteral("ShiYangHZ"), {QStringLiteral("QYSNDM")}), oldRows()) << c.what;
    EXPECT_FALSE(db.InTransaction());
  }
}

// A generated summary holds more than the table shows, and more exactly:
// writing the table back changes only what the user changed in it.
TEST_F(SummaryWriteBackTest, OnlyWhatTheUserChangedReachesTheDatabase) {
  const QStringList hidden{"SYLX", "SYHD", "ZLMD", "BHMD", "KXD", "GZD", "BHZD", "HSB", "YSB", "KLSYFF"};
  const QVariantList hiddenValues{S("原状"), 0.2, 19.42, 1.987, 45.31, 15.12, 19.87, 0.83, 1.71, S("密度计法")};
  const QStringList shownKeys{"SYDSD", "SYHSL", "BHD", "QYSNDM"};
  struct Stored {
    const char* zkbh;
    const char* sybh;
    QVariantList shown;  // SYDSD, SYHSL, BHD, QYSNDM
    double av;           // JAV1_2
  };
  const Stored stored[] = {{"ZK1", "1", {1.2, 28.56, 94.17, S("粉质黏土")}, 0.2346},
                           {"ZK1", "2", {3.4, 31.24, 96.57, S("黏土")}, 0.4567},
                           {"ZK2", "1", {2.0, 18.21, 80.04, S("粉土")}, 0.1111},   // deleted in the table
                           {"ZK9", "1", {6.0, 22.22, 90.09, S("粉砂")}, 0.3333}};  // not in the table
  for (const Stored& s : stored) {
    addRow(QStringLiteral("ShiYangHZ"), project, QLatin1String(s.zkbh), QLatin1String(s.sybh), shownKeys + hidden, s.shown + hiddenValues);
    addRow(QStringLiteral("ShiYangHZ2"), project, QLatin1String(s.zkbh), QLatin1String(s.sybh), {"JAV1_2", "JES1_2", "JSYFF"},
           {s.av, 7.777, S("标准法")});
  }
  const QMap<QString, QString> hz = everything(QStringLiteral("ShiYangHZ"));
  const QMap<QString, QString> hz2 = everything(QStringLiteral("ShiYangHZ2"));

  QList<SummaryColumn> columns = {{"ZKBH", 0, true, -1},   {"SYBH", 0, true, -1}, {"SYDSD", 0, true, 2}, {"SYHSL", 0, true, 1},
                                  {"BHD", 0, true, 1},     {"QYSNDM", 0, true, -1}, {"JAV1_2", 1, true, 3}, {"JES1_2", 1, false, 2}};
  for (const QString& h : hidden) columns.append({h, 0, false, 1});
  // What the table showed, rounded to its decimals; ZK1-2's name edited,
  // ZK2-1 deleted, ZK3-1 added.
  const QVector<QStringList> rows = {
      {"ZK1", "1", "1.20", "28.6", "94.2", S("粉质黏土"), "0.235"},
      {"ZK1", "2", "3.40", "31.2", "96.6", S("淤泥质黏土"), "0.457"},
      {"ZK3", "1", "4.50", "25.5", "", S("粉砂"), "0.120"},
  };
  SummaryStoreOptions options;
  options.scope = {{"ZK1", "1"}, {"ZK1", "2"}, {"ZK2", "1"}};
  int steps = 0;
  options.rowStored = [&steps] { ++steps; };
  QString message;
  ASSERT_TRUE(StoreSummaryTable(db, project, columns, rows, &message, options)) << message.toStdString();
  EXPECT_EQ(message, kStoreSummaryDone);
  EXPECT_EQ(steps, 3) << "one step per body row";

  const QMap<QString, QString> hzAfter = everything(QStringLiteral("ShiYangHZ"));
  const QMap<QString, QString> hz2After = everything(QStringLiteral("ShiYangHZ2"));
  EXPECT_EQ(hzAfter.value("p|ZK1|1"), hz.value("p|ZK1|1")) << "unchanged texts keep the stored values, hidden columns theirs";
  EXPECT_EQ(hz2After.value("p|ZK1|1"), hz2.value("p|ZK1|1"));
  QString edited = hz.value("p|ZK1|2");
  edited.replace(S("QYSNDM=黏土"), S("QYSNDM=淤泥质黏土"));
  EXPECT_EQ(hzAfter.value("p|ZK1|2"), edited);
  EXPECT_EQ(hz2After.value("p|ZK1|2"), hz2.value("p|ZK1|2"));
  EXPECT_FALSE(hzAfter.contains("p|ZK2|1")) << "a row deleted in the table goes";
  EXPECT_FALSE(hz2After.contains("p|ZK2|1"));
  EXPECT_EQ(hzAfter.value("p|ZK9|1"), hz.value("p|ZK9|1")) << "a specimen the table was not made for stays";
  EXPECT_EQ(hz2After.value("p|ZK9|1"), hz2.value("p|ZK9|1"));
  EXPECT_EQ(hzAfter.value("p|ZK3|1"), S("GCSY=%1;ZKBH=ZK3;SYBH=1;SYDSD=4.5;SYHSL=25.5;QYSNDM=粉砂").arg(project));
  EXPECT_EQ(hz2After.value("p|ZK3|1"), QStringLiteral("GCSY=%1;ZKBH=ZK3;SYBH=1;JAV1_2=0.12").arg(project));
  EXPECT_EQ(hzAfter.value("o|OLD|1"), hz.value("o|OLD|1")) << "other projects stay";
  EXPECT_EQ(hzAfter.size(), hz.size());  // ZK2-1 out, ZK3-1 in

  // Without a scope every row of the project is the table's: ZK9-1 goes too;
  // without consolidation columns the consolidation rows of the rows kept stay.
  const QList<SummaryColumn> two = {{"ZKBH", 0, true, -1}, {"SYBH", 0, true, -1}, {"SYHSL", 0, true, 1}};
  ASSERT_TRUE(StoreSummaryTable(db, project, two, {{"ZK1", "1", "28.6"}, {"zk1", "2", "31.2"}}, &message))
      << message.toStdString();
  const QMap<QString, QString> last = everything(QStringLiteral("ShiYangHZ"));
  EXPECT_EQ(last.value("p|ZK1|1"), hz.value("p|ZK1|1"));
  EXPECT_EQ(last.value("p|zk1|2"), QString(edited).replace(QStringLiteral("ZKBH=ZK1"), QStringLiteral("ZKBH=zk1")))
      << "a key typed in other case is a changed cell of the same specimen";
  EXPECT_EQ(QStringList(last.keys()), (QStringList{"o|OLD|1", "p|ZK1|1", "p|zk1|2"}));
  EXPECT_EQ(everything(QStringLiteral("ShiYangHZ2")).value("p|ZK1|1"), hz2.value("p|ZK1|1"));
}

// The main program renamed or deleted a specimen after the table was made:
// a row of it, edited or not, would store the old number beside the new one
// (or a specimen that is gone), and a row added under a number no specimen
// has would be a summary row of no specimen. Each is refused before anything
// is written, naming the row and the cause.
TEST_F(SummaryWriteBackTest, ARowOfASpecimenTheProjectDoesNotHaveIsRefused) {
  struct Case {
    const char* what;
    const char* borehole;  // the case's own specimens <borehole>-1 and <borehole>-2
    bool renamed;          // the main program renames <borehole>-2 to <borehole>-2B, else deletes it
    QVector<QStringList> rows;
    const char* message;
  };
  const QList<SummaryColumn> columns{{"ZKBH", 0, true, -1}, {"SYBH", 0, true, -1}, {"SYHSL", 0, true, 1}};
  const Case cases[] = {
      {"renamed, its row edited", "R1", true, {{"R1", "1", "25.0"}, {"R1", "2", "26.5"}}, "第2行 R1-2"},
      {"renamed, another row edited", "R2", true, {{"R2", "1", "24.0"}, {"R2", "2", "25.0"}}, "第2行 R2-2"},
      {"deleted, its row edited", "D1", false, {{"D1", "1", "25.0"}, {"D1", "2", "26.5"}}, "第2行 D1-2"},
      {"deleted, another row edited", "D2", false, {{"D2", "1", "24.0"}, {"D2", "2", "25.0"}}, "第2行 D2-2"},
  };
  for (const Case& c : cases) {
    const QString zk = QLatin1String(c.borehole);
    for (const char* sy : {"1", "2"}) {
      addSpecimen(project, zk, QLatin1String(sy));
      addRow(QStringLiteral("ShiYangHZ"), project, zk, QLatin1String(sy), {QStringLiteral("SYHSL")}, {25.0});
      addRow(QStringLiteral("ShiYangHZ2"), project, zk, QLatin1String(sy), {QStringLiteral("JAV1_2")}, {0.25});
    }
    const specimen::Key gone{zk, QStringLiteral("2")};
    // The versions as the table read them: the rename moves the summary rows too.
    const SummaryRowsRead read = ReadSummaryRowVersions(db, project);
    if (c.renamed) {
      const specimen::Key renamed{zk, QStringLiteral("2B")};
      ASSERT_TRUE(db.Execute(
          QStringLiteral("UPDATE ShiYang SET SYBH = '2B' WHERE GCSY = ? AND ZKBH = ? AND SYBH = '2'"), {project, zk}));
      ASSERT_TRUE(specimen::MoveTestRows(db, project, gone, renamed));
    } else {
      ASSERT_TRUE(
          db.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = '2'"), {project, zk}));
      ASSERT_TRUE(specimen::DeleteSpecimenTestRows(db, project, {gone}));
    }
    const QMap<QString, QString> hz = everything(QStringLiteral("ShiYangHZ")),
                                 hz2 = everything(QStringLiteral("ShiYangHZ2"));
    // The table as it was shown before the main program's change.
    SummaryStoreOptions options;
    options.hasShownRows = true;
    options.shownRows = {{zk, "1", "25.0"}, {zk, "2", "25.0"}};
    options.origins = {0, 1};
    options.shownVersions = {read.Of(zk, QStringLiteral("1")), read.Of(zk, QStringLiteral("2"))};
    bool asked = false;
    options.overwriteConflicts = [&asked](const QStringList&) { return asked = true; };
    options.confirm = [&asked](const SummaryStorePlan&) { return asked = true; };
    QString message;
    EXPECT_FALSE(StoreSummaryTable(db, project, columns, c.rows, &message, options)) << c.what;
    EXPECT_TRUE(message.contains(S(c.message)) && message.contains(S("已在主程序中改名或删除")) &&
                message.contains(S("汇总表没有入库")))
        << c.what << ": " << message.toStdString();
    EXPECT_FALSE(asked) << c.what << ": refused before any question";
    EXPECT_EQ(everything(QStringLiteral("ShiYangHZ")), hz) << c.what;
    EXPECT_EQ(everything(QStringLiteral("ShiYangHZ2")), hz2) << c.what;
    EXPECT_FALSE(db.InTransaction());
  }

  // A row added under a number no specimen has; the same row for a specimen
  // the project has but the summary does not is stored.
  const QVector<QStringList> added{{"ZK1", "1", ""}, {"ZK7", "1", "21.0"}};
  SummaryStoreOptions scoped;
  scoped.scope = {{"ZK1", "1"}};
  QString message;
  const QMap<QString, QString> before = everything(QStringLiteral("ShiYangHZ"));
  EXPECT_FALSE(StoreSummaryTable(db, project, columns, added, &message, scoped));
  EXPECT_TRUE(message.contains(S("第2行 ZK7-1")) && message.contains(S("不是本工程的土样"))) << message.toStdString();
  EXPECT_EQ(everything(QStringLiteral("ShiYangHZ")), before);
  addSpecimen(project, QStringLiteral("ZK7"), QStringLiteral("1"));
  ASSERT_TRUE(StoreSummaryTable(db, project, columns, added, &message, scoped)) << message.toStdString();
  EXPECT_DOUBLE_EQ(hz(QStringLiteral("ZK7"), QStringLiteral("1"), QStringLiteral("SYHSL")).toDouble(), 21.0);
}

// The table rests on its rows as it read them: an edited cell whose stored
// row changed since (by another program, or by this one through another
// window) is refused before any question, naming the specimen, the column
// and who changed the row; nothing of the table is stored, the other rows'
// edits included. A change the table's decimals hide counts too. Its own
// stores, each read again as a refilled window reads them, are never refused.
TEST_F(SummaryWriteBackTest, AnEditedCellWhoseRowChangedSinceTheTableReadItIsRefused) {
  const QList<SummaryColumn> columns{
      {"ZKBH", 0, true, -1}, {"SYBH", 0, true, -1}, {"SYHSL", 0, true, 1}, {"SYYX", 0, true, 1}};
  addRow(QStringLiteral("ShiYangHZ"), project, QStringLiteral("ZK1"), QStringLiteral("1"), {"SYHSL", "SYYX"},
         {25.0, 40.0});
  addRow(QStringLiteral("ShiYangHZ"), project, QStringLiteral("ZK1"), QStringLiteral("2"), {"SYHSL", "SYYX"},
         {30.0, 42.0});
  // The table as a window filled now shows it, with the versions read.
  struct Shown {
    QVector<QStringList> rows;
    SummaryStoreOptions options;
  };
  const auto fill = [&] {
    Shown s;
    const SummaryRowsRead read = ReadSummaryRowVersions(db, project);
    EXPECT_TRUE(read.read);
    s.options.hasShownRows = true;
    s.options.captions = {S("钻孔编号"), S("试样编号"), S("含水率w(%)"), S("液限wL(%)")};
    s.options.readDataVersion = read.dataVersion;
    s.options.readOwnChanges = read.ownChanges;
    for (const char* sy : {"1", "2"}) {
      const QString n = QLatin1String(sy);
      s.rows.append({QStringLiteral("ZK1"), n,
                     SummaryDisplayText(hz(QStringLiteral("ZK1"), n, QStringLiteral("SYHSL")), 1),
                     SummaryDisplayText(hz(QStringLiteral("ZK1"), n, QStringLiteral("SYYX")), 1)});
      s.options.shownVersions.append(read.Of(QStringLiteral("ZK1"), n));
      s.options.origins.append(static_cast<int>(s.options.origins.size()));
    }
    s.options.shownRows = s.rows;
    return s;
  };
  QString message;
  for (const char* liquid : {"41.0", "41.5", "42.0"}) {
    Shown s = fill();
    s.rows[0][3] = QLatin1String(liquid);
    ASSERT_TRUE(StoreSummaryTable(db, project, columns, s.rows, &message, s.options))
        << liquid << ": " << message.toStdString();
    EXPECT_EQ(message, kStoreSummaryDone);
    EXPECT_DOUBLE_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SYYX")).toDouble(),
                     QString::fromLatin1(liquid).toDouble());
  }

  CADODataBase other;
  ASSERT_TRUE(other.Open(home.projectDb()));
  const struct {
    const char* what;
    CADODataBase* by;
    const char* change;  // on ZK1-1, or ZK1-2 for the deleted row
    bool deleteSecond;   // the user deletes ZK1-2's row from the table
    const char* named;
  } cases[] = {
      {"another column of the row", &other,
       "UPDATE ShiYangHZ SET SYHSL = 26.0 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'", false,
       "ZK1-1 液限wL(%)(该行已被其它程序改变)"},
      {"the cell itself, below the table's decimals", &other,
       "UPDATE ShiYangHZ SET SYYX = 42.04 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'", false,
       "ZK1-1 液限wL(%)(该行已被其它程序改变)"},
      {"this program, through another window", &db,
       "UPDATE ShiYangHZ SET SYHSL = 27.0 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'", false,
       "ZK1-1 液限wL(%)(该行已被本程序改变)"},
      {"a row the user deleted", &other,
       "UPDATE ShiYangHZ SET SYHSL = 31.0 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '2'", true,
       "ZK1-2 整行(表格中已删除)(该行已被其它程序改变)"},
  };
  for (const auto& c : cases) {
    Shown s = fill();
    ASSERT_TRUE(c.by->Execute(QString::fromLatin1(c.change), {project})) << c.what;
    if (c.deleteSecond) {
      s.rows.removeLast();
      s.options.origins.removeLast();
    } else {
      s.rows[1][2] = QStringLiteral("33.0");  // another row's edit, not stored either
    }
    s.rows[0][3] = QStringLiteral("45.0");
    const QMap<QString, QString> before = everything(QStringLiteral("ShiYangHZ"));
    bool asked = false;
    s.options.overwriteConflicts = [&asked](const QStringList&) { return asked = true; };
    s.options.confirm = [&asked](const SummaryStorePlan&) { return asked = true; };
    EXPECT_FALSE(StoreSummaryTable(db, project, columns, s.rows, &message, s.options)) << c.what;
    EXPECT_TRUE(message.contains(S(c.named)) && message.contains(S("汇总表没有入库")))
        << c.what << ": " << message.toStdString();
    EXPECT_FALSE(asked) << c.what;
    EXPECT_EQ(everything(QStringLiteral("ShiYangHZ")), before) << c.what;
    EXPECT_FALSE(db.InTransaction());
  }
}

// The derived indices a store computes anew raise the row's version with
// this program's mark as well: a table read before that store, whose edit
// of the row is refused after another program wrote elsewhere meanwhile,
// says that this program changed the row.
TEST_F(SummaryWriteBackTest, ARowWhoseIndicesThisProgramComputedIsToldAsChangedHere) {
  const QList<SummaryColumn> columns{
      {"ZKBH", 0, true, -1}, {"SYBH", 0, true, -1}, {"SYHSL", 0, true, 1}, {"SYYX", 0, true, 1}, {"SYSX", 0, true, 1}};
  addRow(QStringLiteral("ShiYangHZ"), project, QStringLiteral("ZK1"), QStringLiteral("1"), {"SYHSL", "SYYX", "SYSX"},
         {25.0, 40.0, 20.0});
  addRow(QStringLiteral("ShiYangHZ"), project, QStringLiteral("ZK1"), QStringLiteral("2"), {"SYHSL"}, {30.0});
  const auto fill = [&] {
    std::pair<QVector<QStringList>, SummaryStoreOptions> s;
    const SummaryRowsRead read = ReadSummaryRowVersions(db, project);
    EXPECT_TRUE(read.read);
    SummaryStoreOptions& o = s.second;
    o.hasShownRows = true;
    o.captions = {S("钻孔编号"), S("试样编号"), S("含水率w(%)"), S("液限wL(%)"), S("塑限wP(%)")};
    o.readDataVersion = read.dataVersion;
    o.readOwnChanges = read.ownChanges;
    for (const char* sy : {"1", "2"}) {
      const QString n = QLatin1String(sy);
      QStringList row{QStringLiteral("ZK1"), n};
      for (const char* c : {"SYHSL", "SYYX", "SYSX"})
        row << SummaryDisplayText(hz(QStringLiteral("ZK1"), n, QLatin1String(c)), 1);
      s.first.append(row);
      o.shownVersions.append(read.Of(QStringLiteral("ZK1"), n));
      o.origins.append(static_cast<int>(o.origins.size()));
    }
    o.shownRows = s.first;
    return s;
  };
  auto late = fill();  // a window that stores after the next one
  auto first = fill();
  first.first[0][3] = QStringLiteral("42.0");  // the liquid limit: the plasticity index follows
  QString message;
  ASSERT_TRUE(StoreSummaryTable(db, project, columns, first.first, &message, first.second)) << message.toStdString();
  EXPECT_DOUBLE_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SYSXZS")).toDouble(), 22.0);

  CADODataBase other;
  ASSERT_TRUE(other.Open(home.projectDb()));
  ASSERT_TRUE(other.Execute(
      QStringLiteral("UPDATE ShiYangHZ SET SYHSL = 31.0 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '2'"), {project}));
  late.first[0][2] = QStringLiteral("26.0");
  EXPECT_FALSE(StoreSummaryTable(db, project, columns, late.first, &message, late.second));
  EXPECT_TRUE(message.contains(S("ZK1-1 含水率w(%)(该行已被本程序改变)"))) << message.toStdString();
  EXPECT_DOUBLE_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SYHSL")).toDouble(), 25.0);
}
