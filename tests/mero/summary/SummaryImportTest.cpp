/*
 * Checks the import of summary rows from text: decoding the bytes, splitting and checking the
 * lines, finding the fields in a template, and storing the rows in the database. The storing tests
 * go through run, which takes a layout and lines through ReadImportRows, PlanImport and
 * ImportSummaryRows and answers the two questions the import can ask. The result is then compared
 * with dump, which turns the tables into text rows. Layout and lines must agree in their columns,
 * since a line with another number of cells is refused.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVector>
#include <string>

#include "mero/core/CTableModel.h"
#include "mero/summary/SummaryFixture.h"
#include "mero/summary/SummaryImport.h"
#include "platform/text/Encoding.h"

namespace {

// A summary template's kept columns: the lookup key, the specimen's keys and
// depth, moisture, soil name, a consolidation value and a column stored
// nowhere; optionally the laboratory number.
ImportLayout layoutOf(bool snbh, bool second) {
  ImportLayout l;
  l.fields = {{"KHYH", 0}, {"ZKBH", 0}, {"SYBH", 0}, {"SYDSD", 0}, {"SYHSL", 0}, {"QYSNDM", 0}};
  // The number beside a key chooses where the value is stored: 0 is ShiYangHZ, 1 is ShiYangHZ2,
  // and 2 marks the column stored nowhere.
  if (second) l.fields.append({"JAV1_2", 1});
  l.fields.append({"W_X", 2});
  l.zkbh = 1;
  l.sybh = 2;
  l.sydsd = 3;
  if (snbh) {
    l.fields.append({"SNBH", 0});
    // SNBH is appended last, so its index is the final one: 7 without the consolidation column, 8
    // with it. The fixed indexes above stay right because the optional fields come after them.
    l.snbh = static_cast<int>(l.fields.size()) - 1;
  }
  return l;
}

// A data line for layoutOf: borehole, specimen, depth, moisture, name, e (if second), lab number (if given).
QString line(const char* zk, const char* sy, const char* depth, const char* w, const char* name, const char* e = nullptr,
             const char* lab = nullptr) {
  QStringList cells{S("K"), S(zk), S(sy), S(depth), S(w), S(name)};
  // The optional cells must be given exactly when layoutOf was called with the matching flag.
  // Without them a line has 7 cells, like the layout's 7 fields.
  if (e) cells << S(e);
  cells << S("x");
  if (lab) cells << S(lab);
  return cells.join(QLatin1Char('\t'));
}

}  // namespace

class SummaryImportTest : public SummaryDb {
 protected:
  void SetUp() override {
    SummaryDb::SetUp();
    // The project has ZK1-1 with its moisture test and an older summary; the
    // other project has the same specimen.
    for (int p : {project, other}) {
      // SY_HSL is the specimen's flag for the moisture row added next. A dump shows -1 while the
      // old specimen stands and 0 once it has been replaced.
      addSpecimen(p, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("SY_HSL")}, 1.0);
      addRow(QStringLiteral("HanShuiLv"), p, QStringLiteral("ZK1"), QStringLiteral("1"), {}, {});
      addRow(QStringLiteral("ShiYangHZ"), p, QStringLiteral("OLD"), QStringLiteral("1"), {QStringLiteral("SYHSL")}, {9.9});
    }
    // Only this project has an old consolidation row, which is why otherProject lists no
    // ShiYangHZ2 row.
    addRow(QStringLiteral("ShiYangHZ2"), project, QStringLiteral("OLD"), QStringLiteral("1"), {QStringLiteral("JAV1_2")}, {0.9});
  }

  // The four tables, row by row ("p" this project, "o" the other), read
  // through a new connection.
  QStringList dump() {
    // A separate connection sees what was committed, so changes left in an open transaction on db
    // would not pass as stored.
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    const struct {
      const char* table;
      const char* columns;
    } tables[] = {{"ShiYang", "ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL"},
                  {"ShiYangHZ", "ZKBH, SYBH, SNBH, SYDSD, SYHSL, QYSNDM"},
                  {"ShiYangHZ2", "ZKBH, SYBH, JAV1_2"},
                  {"HanShuiLv", "ZKBH, SYBH"}};
    QStringList out;
    for (const auto& t : tables) {
      CADORecordset rs(&fresh);
      EXPECT_TRUE(rs.Open(QStringLiteral("SELECT GCSY, %1 FROM %2 ORDER BY rowid").arg(QLatin1String(t.columns), QLatin1String(t.table))));
      for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList row{QLatin1String(t.table), rs.GetFieldValue(0).toInt() == project ? QStringLiteral("p") : QStringLiteral("o")};
        for (int i = 1; i < rs.GetFieldCount(); ++i) {
          const QVariant v = rs.GetFieldValue(i);
          // NULL is spelled out because an empty text is something else: a new specimen without a
          // laboratory number shows as an empty field in ShiYang but as NULL in ShiYangHZ.
          row << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << row.join(QLatin1Char('|'));
      }
    }
    return out;
  }
  // What the other project holds stays as it was in every case.
  static QStringList otherProject() {
    return {S("ShiYang|o|ZK1|1|ZK1-1|1|ZK1|1|-1"), S("ShiYangHZ|o|OLD|1|NULL|NULL|9.9|NULL"), S("HanShuiLv|o|ZK1|1")};
  }
  // Field 1 of a dumped row is the project mark; field 0 is the table name.
  static QStringList only(const QStringList& rows, const QString& mark) {
    QStringList out;
    for (const QString& r : rows)
      if (r.section(QLatin1Char('|'), 1, 1) == mark) out << r;
    return out;
  }

  // Imports the lines; the replacement is answered by `replace` and noted
  // in `replaceAsked` ("stored/lines").
  bool run(const ImportLayout& layout, const QStringList& lines, DuplicateAnswer answer, int* asked, ImportOutcome* out,
           bool replace = true) {
    QVector<ImportRow> rows;
    QString message;
    // The lines are joined with CRLF here, while the reading test joins them with a bare line
    // feed, so both line ends are covered.
    EXPECT_TRUE(ReadImportRows(layout, lines.join(QStringLiteral("\r\n")), &rows, &message)) << message.toStdString();
    ImportPlan plan;
    *out = ImportOutcome();
    // A refused plan ends here with its message, before either question can be asked.
    if (!PlanImport(db, layout, &plan, &out->message)) return false;
    ImportHooks hooks;
    hooks.confirmReplace = [this, replace](int stored, int count) {
      replaceAsked << QStringLiteral("%1/%2").arg(stored).arg(count);
      return replace;
    };
    // The comma expression counts the question, then returns the answer. The counter is not reset
    // here, so a caller that checks it over two runs must set it to 0 in between.
    hooks.askDuplicates = [&](const SpecimenList&, const QStringList&) { return ++*asked, answer; };
    return ImportSummaryRows(db, project, plan, rows, hooks, out);
  }
  QStringList replaceAsked;
};

TEST_F(SummaryImportTest, DataTextIsUtf8OrGbk) {
  const QString text = S("ZK1\t1\t粉质黏土\r\n");
  const struct {
    const char* what;
    // The UTF-16 case copies the string's code units as they lie in memory, two bytes each. The
    // mark FF FE announces the low byte first, so the case fits a little-endian machine.
    QByteArray bytes;
  } cases[] = {
      {"UTF-8", text.toUtf8()},
      {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"GBK", text::toGbk(text)},
      {"UTF-16 with mark", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
      {"ASCII", QByteArray("ZK1\t1\r\n")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeImportData(c.bytes), QString(c.what) == QLatin1String("ASCII") ? S("ZK1\t1\r\n") : text) << c.what;
  // Bytes that are valid as both: the reading that gives Chinese text.
  const struct {
    const char* what;
    QString text;
    QByteArray bytes;
  } both[] = {
      {"GBK that reads as UTF-8 too", S("ZK1\t1\t细砂\r\n"), text::toGbk(S("ZK1\t1\t细砂\r\n"))},
      {"UTF-8 with the symbols of units", S("ρ=1.95\t±0.01\t20℃\t细砂"), S("ρ=1.95\t±0.01\t20℃\t细砂").toUtf8()},
      {"UTF-8 Chinese", S("中砂\t粉质黏土"), S("中砂\t粉质黏土").toUtf8()},
  };
  // In GBK 细砂 is CF B8 C9 B0, and each pair is also a valid two-byte UTF-8 sequence for a letter
  // that is not Chinese. Trying UTF-8 first and falling back only on an error would therefore
  // misread the first case.
  for (const auto& c : both) {
    // Guards the table itself: if the bytes were not valid UTF-8, the case would no longer test
    // the choice between two possible readings.
    QStringDecoder utf8(QStringDecoder::Utf8);
    utf8.decode(c.bytes);
    ASSERT_FALSE(utf8.hasError()) << c.what << ": the bytes are valid UTF-8";
    EXPECT_EQ(DecodeImportData(c.bytes), c.text) << c.what;
  }
}

TEST_F(SummaryImportTest, EveryLineIsCheckedBeforeAnythingIsWritten) {
  // Seven columns are expected. White space counts as blank: a row of only tabs and spaces ends
  // the data like an empty line, and an ideographic space is an empty borehole number.
  const ImportLayout l = layoutOf(false, false);
  const struct {
    QStringList lines;
    const char* message;  // empty: read; the number of rows then in `rows`
    int rows;
  } cases[] = {
      {{line("ZK1", "1", "1.5", "20", "黏土"), line("ZK1", "2", "2.5", "21", "黏土")}, "", 2},
      {{line("ZK1", "1", "1.5", "20", "黏土"), "", line("ZK1", "2", "2.5", "21", "黏土")}, "", 1},  // the data end at an empty line
      {{line("ZK1", "1", "1.5", "20", "黏土"), S("\t\t \t\t\t\t"), line("ZK1", "2", "2.5", "21", "黏土")}, "", 1},  // a row of empty cells
      {{""}, "文件或剪贴板中没有数据(第一行是空行)!", 0},  // no data is refused, not read as none
      {{"", line("ZK1", "1", "1.5", "20", "黏土")}, "文件或剪贴板中没有数据(第一行是空行)!", 0},
      {{S("  K\tZK1\t 1\t1.5\t\t\tx ")}, "", 1},  // empty cells between tabs stay cells
      {{S("K\t\tZK1\t1\t1.5\t20\t黏土\tx")}, "错误发生在 1 行；数据列数【8】与模板列数【7】", 0},
      {{line("ZK1", "1", "1.5", "20", "黏土"), S("K\tZK1\t2\t2.5\t21\tx")},
       "错误发生在 2 行；数据列数【6】与模板列数【7】不相等,请调整模板或数据!\n使模板格式与数据相对应!", 0},
      {{line("ZK1", "1", "1.5", "20", "黏土") + S("\t多")}, "错误发生在 1 行；数据列数【8】与模板列数【7】", 0},
      {{line("\u3000", "1", "1.5", "20", "黏土")}, "第 【1】行数据中的钻孔编号或试样编号或取样顶深度为空!请检查!", 0},
      {{line("ZK1", "1", "1.5", "20", "黏土"), line("ZK1", "2", "1.5m", "21", "黏土")}, "第 【2】行数据中的取样顶深度【1.5m】不是数字", 0},
  };
  for (const auto& c : cases) {
    QVector<ImportRow> rows;
    QString message;
    const bool ok = ReadImportRows(l, c.lines.join(QLatin1Char('\n')), &rows, &message);
    const QString expected = S(c.message);
    EXPECT_EQ(ok, expected.isEmpty()) << c.lines.join(QLatin1Char('/')).toStdString();
    if (expected.isEmpty()) {
      EXPECT_EQ(rows.size(), c.rows);
    } else {
      // Only the start of the message is compared, so a case may give just the part that matters,
      // such as the line number and both column counts.
      EXPECT_TRUE(message.startsWith(expected)) << message.toStdString();
    }
  }
  // Outer spaces are removed from the cells, but the tabs between them still count, so the empty
  // moisture and name cells stay in place and x remains the seventh.
  QVector<ImportRow> rows;
  QString message;
  ASSERT_TRUE(ReadImportRows(l, S("  K\tZK1\t 1\t1.5\t\t\tx \r\n"), &rows, &message));
  EXPECT_EQ(rows[0].cells, (QStringList{S("K"), S("ZK1"), S("1"), S("1.5"), S(""), S(""), S("x")}));
  EXPECT_EQ(rows[0].zkbh + QLatin1Char('-') + rows[0].sybh, S("ZK1-1"));
  EXPECT_EQ(rows[0].depth, 1.5);
}

// The required keys must match in case: sydsd is reported as a missing depth column. A column that
// is not kept counts as absent, so SYBH with kept 0 is missing too. The message about an outdated
// template comes for a kept consolidation key with source 0 instead of 1, even in lower case; the
// same source is accepted when the column is not kept.
TEST_F(SummaryImportTest, TheTemplateNamesTheFields) {
  // Columns: key, kept, source.
  const struct {
    QStringList keys;
    QList<int> kept;
    QList<int> sources;
    const char* message;
  } cases[] = {
      {{"KHYH", "ZKBH", "SYBH", "SYDSD", "SNBH", "JAV1_2"}, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 1}, ""},
      {{"SYBH", "SYDSD"}, {1, 1}, {0, 0}, "模板中缺少【钻孔编号】列!\n请修改或更换模板文件!"},
      {{"ZKBH", "SYBH", "SYDSD"}, {1, 0, 1}, {0, 0, 0}, "模板中缺少【土样编号】列!\n请修改或更换模板文件!"},
      {{"ZKBH", "SYBH", "sydsd"}, {1, 1, 1}, {0, 0, 0}, "模板中缺少【试样顶深度】列!\n请修改或更换模板文件!"},
      {{"ZKBH", "SYBH", "SYDSD", "jav1_2"}, {1, 1, 1, 1}, {0, 0, 0, 0}, "当前使用的模板已经过时,请重新生成土工试验汇总表模板"},
      {{"ZKBH", "SYBH", "SYDSD", "JES1_2"}, {1, 1, 1, 0}, {0, 0, 0, 0}, ""},  // not kept: no field
  };
  for (const auto& c : cases) {
    CTableModel m;
    m.SetColumnCount(static_cast<int>(c.keys.size()));
    for (int i = 0; i < c.keys.size(); ++i) {
      // The table model counts its columns from 1, while the layout counts its fields from 0.
      m.Column(i + 1)->m_strKey = c.keys[i];
      m.Column(i + 1)->m_nKept = c.kept[i];
      m.Column(i + 1)->m_nSourceTable = c.sources[i];
    }
    m.BuildColumnNameMap();
    ImportLayout l;
    QString message;
    EXPECT_EQ(ImportLayoutOfTemplate(m, &l, &message), S(c.message).isEmpty()) << c.keys.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(message, S(c.message));
  }
  // A column that is not kept leaves no gap in the layout: without HIDDEN, the model's columns 4,
  // 5 and 6 become fields 2, 3 and 4.
  CTableModel m;
  m.SetColumnCount(6);
  const QStringList keys{"KHYH", "ZKBH", "HIDDEN", "SYBH", "SYDSD", "SNBH"};
  for (int i = 0; i < 6; ++i) {
    m.Column(i + 1)->m_strKey = keys[i];
    m.Column(i + 1)->m_nKept = i == 2 ? 0 : 1;
  }
  m.BuildColumnNameMap();
  ImportLayout l;
  QString message;
  ASSERT_TRUE(ImportLayoutOfTemplate(m, &l, &message));
  EXPECT_EQ(l.fields.size(), 5);
  EXPECT_EQ(QVector<int>({l.zkbh, l.sybh, l.sydsd, l.snbh}), QVector<int>({1, 2, 3, 4}));
}

// Each answer on its own database: ZK1-1 is in the project, ZK2-1 is new.
class SummaryImportAnswer : public SummaryImportTest, public ::testing::WithParamInterface<DuplicateAnswer> {};

TEST_P(SummaryImportAnswer, TheDuplicateQuestionIsAskedOnceAndDecides) {
  const QStringList before = dump();
  const QStringList lines{line("ZK1", "1", "1.5", "20.5", "黏土", "0.25"), line("ZK2", "1", "2", "18", "粉土", "0.31")};
  // The summary rows are the data's in every answer but Cancel.
  const QStringList summary{S("ShiYangHZ|p|ZK1|1|NULL|1.5|20.5|黏土"), S("ShiYangHZ|p|ZK2|1|NULL|2|18|粉土"),
                            S("ShiYangHZ2|p|ZK1|1|0.25"), S("ShiYangHZ2|p|ZK2|1|0.31")};
  QStringList expected;
  // A replaced or new specimen has its borehole number split, ZK1 into ZK and 1. With No, the
  // stored specimen still has the fixture's unsplit ZK1 and its depth 1, although its summary row
  // shows the data's 1.5.
  switch (GetParam()) {
    case DuplicateAnswer::Yes:  // ZK1-1 goes with its moisture test; the new row keeps its laboratory number
      expected = QStringList{S("ShiYang|p|ZK1|1|ZK1-1|1.5|ZK|1|0"), S("ShiYang|p|ZK2|1||2|ZK|2|0")} + summary;
      break;
    case DuplicateAnswer::No:  // ZK1-1 and its test stay
      expected = QStringList{S("ShiYang|p|ZK1|1|ZK1-1|1|ZK1|1|-1"), S("ShiYang|p|ZK2|1||2|ZK|2|0"), S("HanShuiLv|p|ZK1|1")} + summary;
      break;
    case DuplicateAnswer::Cancel: expected = only(before, QStringLiteral("p")); break;
  }
  int asked = 0;
  ImportOutcome out;
  EXPECT_EQ(run(layoutOf(false, true), lines, GetParam(), &asked, &out), GetParam() != DuplicateAnswer::Cancel);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(out.problems.isEmpty()) << out.problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(out.message.isEmpty());
  const QStringList after = dump();
  // This list hides the fixture's project id of the same name from here on; dump is a member and
  // still uses the id.
  QStringList project = only(after, QStringLiteral("p"));
  // Both lists are sorted so that the comparison does not depend on table order or on the order of
  // insertion.
  project.sort();
  expected.sort();
  EXPECT_EQ(project, expected);
  EXPECT_EQ(only(after, QStringLiteral("o")), otherProject());
  // No reports 2 specimens just like Yes, although the stored ZK1-1 itself was not rewritten.
  EXPECT_EQ(out.specimens.size(), GetParam() == DuplicateAnswer::Cancel ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, SummaryImportAnswer,
                         ::testing::Values(DuplicateAnswer::Yes, DuplicateAnswer::No, DuplicateAnswer::Cancel),
                         [](const ::testing::TestParamInfo<DuplicateAnswer>& i) {
                           // The text becomes the end of the test's name, so each value needs its
                           // own, made of letters and digits.
                           return std::string(i.param == DuplicateAnswer::Yes ? "Yes" : i.param == DuplicateAnswer::No ? "No" : "Cancel");
                         });

TEST_F(SummaryImportTest, KeysWithQuotesCaseAndRepeatsAndTheLaboratoryNumber) {
  // Keys are compared without regard to case but stored as the data spell them: zk1 replaces the
  // stored ZK1-1, and the row then says zk1. Four lines give three specimens, since the second zk4
  // wins over ZK4 with depth 4.5 and L-10.
  const QStringList lines{
      line("zk1", "1", "1.6", "21", "黏土", nullptr, "L-7"),    // the project's ZK1-1 in other case
      line("O'ZK3", "2", "3", "22", "粉土", nullptr, "L-8"),    // a quote in the key
      line("ZK4", "1", "4", "23", "砂", nullptr, "L-9"),
      line("zk4", "1", "4.5", "24", "细砂", nullptr, "L-10"),  // the same specimen again: the later line wins
  };
  int asked = 0;
  ImportOutcome out;
  ASSERT_TRUE(run(layoutOf(true, false), lines, DuplicateAnswer::Yes, &asked, &out)) << out.message.toStdString();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(out.problems.isEmpty());
  QStringList project = only(dump(), QStringLiteral("p"));
  project.sort();
  // The borehole number is split before its closing digit, so O'ZK3 gives O'ZK and 3. With an SNBH
  // column in the layout, the laboratory number goes into both ShiYang and ShiYangHZ.
  QStringList expected{S("ShiYang|p|zk1|1|L-7|1.6|zk|1|0"),         S("ShiYang|p|O'ZK3|2|L-8|3|O'ZK|3|0"),
                       S("ShiYang|p|zk4|1|L-10|4.5|zk|4|0"),        S("ShiYangHZ|p|zk1|1|L-7|1.6|21|黏土"),
                       S("ShiYangHZ|p|O'ZK3|2|L-8|3|22|粉土"),       S("ShiYangHZ|p|zk4|1|L-10|4.5|24|细砂")};
  expected.sort();
  EXPECT_EQ(project, expected) << "no consolidation columns: ShiYangHZ2 holds no row of the project";
  // Stops the test on a wrong count, because the next line reads the third entry.
  ASSERT_EQ(out.specimens.size(), 3);
  EXPECT_EQ(out.specimens[2].zkbh, S("zk4"));

  // Only new specimens: no question.
  asked = 0;
  // Cancel would stop the import if the question came, so success already shows that it was not
  // asked.
  ASSERT_TRUE(run(layoutOf(false, false), {line("ZK5", "1", "5", "25", "黏土")}, DuplicateAnswer::Cancel, &asked, &out));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(dump().contains(S("ShiYang|p|ZK5|1||5|ZK|5|0")));
}

TEST_F(SummaryImportTest, KeysThatAreNoFieldsStopBeforeAnythingChanges) {
  const QStringList before = dump();
  const struct {
    // The cases are a name that is no column, a field looked for in the wrong table, SQL in place
    // of a name, and GCSY, a real column that holds the project id but is still refused as a
    // template key.
    ImportField field;
    const char* says;
  } cases[] = {
      {{"NOPE", 0}, "模板中的【NOPE】列不是汇总表ShiYangHZ的字段"},
      {{"SYHSL", 1}, "模板中的【SYHSL】列不是汇总表ShiYangHZ2的字段"},
      {{"SYHSL) VALUES (1); DROP TABLE ShiYang; --", 0}, "不是汇总表ShiYangHZ的字段"},
      {{"GCSY", 0}, "模板中的【GCSY】列"},
  };
  for (const auto& c : cases) {
    ImportLayout l = layoutOf(false, false);
    l.fields.append(c.field);
    int asked = 0;
    ImportOutcome out;
    // The extra cell matches the extra field, 8 to 8, so reading succeeds and the refusal comes
    // from the field name.
    EXPECT_FALSE(run(l, {line("ZK9", "1", "1", "20", "黏土") + S("\t1")}, DuplicateAnswer::Yes, &asked, &out));
    EXPECT_TRUE(out.message.contains(S(c.says))) << out.message.toStdString();
    EXPECT_EQ(asked, 0);
    // ShiYang must still be there with its rows, so the DROP TABLE text was not run as SQL.
    EXPECT_EQ(dump(), before);
  }
}

TEST_F(SummaryImportTest, ARefusedLineIsListedAndTheOthersAreStored) {
  // The two triggers refuse at different places: BAD at its summary row, DUP at its specimen row.
  // The message for BAD names the line, the one for DUP only the specimen.
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ShiYangHZ WHEN NEW.ZKBH = 'BAD' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused by the laboratory'); END")));
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER refuseSpecimen BEFORE INSERT ON ShiYang WHEN NEW.ZKBH = 'DUP' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
  const QStringList lines{line("ZK6", "1", "1", "20", "黏土"), line("BAD", "1", "2", "21", "黏土"),
                          line("ZK7", "1", "3", "n/a", "黏土"), line("DUP", "1", "4", "22", "黏土"),
                          line("ZK8", "1", "5", "", "")};  // empty cells: nothing given, nothing wrong
  int asked = 0;
  ImportOutcome out;
  ASSERT_TRUE(run(layoutOf(false, false), lines, DuplicateAnswer::Yes, &asked, &out));
  EXPECT_EQ(out.problems, (QStringList{S("土样BAD-1入库时发生错误,可能数据类型不正确,\n\n错误发生在文件或剪贴板的第2行."),
                                       S("土样ZK7-1入库时发生错误,可能数据类型不正确,\n\n错误发生在文件或剪贴板的第3行第5列."),
                                       S("土样DUP-1入试样表时发生错误,可能有重复的试样.")}));
  const QStringList after = dump();
  EXPECT_TRUE(after.contains(S("ShiYangHZ|p|ZK7|1|NULL|3|NULL|黏土")));
  EXPECT_TRUE(after.contains(S("ShiYangHZ|p|ZK6|1|NULL|1|20|黏土")));
  EXPECT_TRUE(after.contains(S("ShiYangHZ|p|ZK8|1|NULL|5|NULL|NULL")));
  // A refused line leaves no specimen behind.
  EXPECT_FALSE(after.join(QLatin1Char('\n')).contains(S("|BAD|")));
  // The bars match the name as a whole field in any dumped table, so DUP must be missing from the
  // summary as well as from ShiYang.
  EXPECT_FALSE(after.join(QLatin1Char('\n')).contains(S("|DUP|")));
  // These are ZK6, ZK7 and ZK8: a line with a bad cell counts as stored, a refused one does not.
  EXPECT_EQ(out.specimens.size(), 3);
}

// The import replaces the project's summary as a whole: it asks first,
// saying how much goes and how much comes; No leaves everything as it was.
TEST_F(SummaryImportTest, TheReplacementIsAskedBeforeAnythingIsWritten) {
  // Ten more rows beside OLD-1 from SetUp make 11 stored specimens. The consolidation row of OLD-1
  // does not add to the number shown in the question.
  for (int i = 2; i <= 11; ++i)
    addRow(QStringLiteral("ShiYangHZ"), project, QStringLiteral("OLD"), QString::number(i), {QStringLiteral("SYHSL")}, {20.0 + i});
  const QStringList before = dump();
  const QStringList lines{line("ZK1", "1", "1.5", "20.5", "黏土"), line("ZK2", "1", "2", "18", "粉土")};
  // The refusal goes first: it leaves the 11 rows in place, so the second pass is asked with the
  // same numbers. The other way round, only 2 rows would be stored by then.
  for (bool yes : {false, true}) {
    // The hook in run only appends to this list, so it must be emptied before each pass.
    replaceAsked.clear();
    int asked = 0;
    ImportOutcome out;
    EXPECT_EQ(run(layoutOf(false, false), lines, DuplicateAnswer::No, &asked, &out, yes), yes);
    EXPECT_EQ(replaceAsked, QStringList{QStringLiteral("11/2")}) << "11 specimens' rows stored, 2 lines coming";
    EXPECT_EQ(asked, yes ? 1 : 0) << "the duplicates only after the replacement is agreed";
    EXPECT_TRUE(out.message.isEmpty()) << out.message.toStdString();
    if (!yes) EXPECT_EQ(dump(), before);
  }
  QStringList summary;
  for (const QString& r : only(dump(), QStringLiteral("p")))
    if (r.startsWith(QLatin1String("ShiYangHZ|"))) summary << r;
  // These lists are not sorted, so the rows must also stand in the order of the data lines, with
  // no OLD row left among them.
  EXPECT_EQ(summary, (QStringList{S("ShiYangHZ|p|ZK1|1|NULL|1.5|20.5|黏土"), S("ShiYangHZ|p|ZK2|1|NULL|2|18|粉土")}));
}

// The two failures that name what could not be opened: a specimen whose
// earlier rows cannot be replaced names it and its line (the other lines
// are stored); the consolidation part of the summary that cannot be
// written stops the import, nothing changed.
TEST_F(SummaryImportTest, WhatCouldNotBeOpenedIsNamed) {
  int asked = 0;
  ImportOutcome out;
  // The trigger fires for a row about to be deleted, and the project's OLD-1 row in ShiYangHZ2 is
  // there to set it off. Clearing the old consolidation rows therefore fails.
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER keepConsolidation BEFORE DELETE ON ShiYangHZ2 "
                                        "BEGIN SELECT RAISE(ABORT, 'consolidation rows are locked'); END")));
  const QStringList before = dump();
  EXPECT_FALSE(
      run(layoutOf(false, true), {line("ZK7", "1", "3", "22", "黏土", "0.8")}, DuplicateAnswer::Yes, &asked, &out));
  // The fixed text comes first and the database's own error after it, so the two are checked
  // separately.
  EXPECT_TRUE(out.message.startsWith(S("打开汇总表(固结)记录集发生错误!\n"))) << out.message.toStdString();
  EXPECT_TRUE(out.message.contains(S("consolidation rows are locked")));
  // Neither a row of ZK7-1 nor the loss of an OLD row may show here: when this table fails, the
  // import leaves nothing half done.
  EXPECT_EQ(dump(), before);
  // The next import clears the project's rows in ShiYangHZ2 too, even without consolidation
  // columns, so this trigger has to go first.
  ASSERT_TRUE(db.Execute(QStringLiteral("DROP TRIGGER keepConsolidation")));

  // This time the lock is on a test row of ZK1-1. Yes asks for that specimen to be replaced, its
  // moisture row cannot be deleted, and the line becomes a problem instead of ending the import.
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER keepMoisture BEFORE DELETE ON HanShuiLv "
                                        "BEGIN SELECT RAISE(ABORT, 'moisture rows are locked'); END")));
  ASSERT_TRUE(run(layoutOf(false, false), {line("ZK1", "1", "1", "20", "黏土"), line("ZK6", "1", "2", "21", "黏土")},
                  DuplicateAnswer::Yes, &asked, &out));
  ASSERT_EQ(out.problems.size(), 1);
  EXPECT_TRUE(out.problems.first().startsWith(S("打开土样表ZK1-1时发生错误,\n\n当读到文件或剪贴板的第1行时.\n")))
      << out.problems.first().toStdString();
  EXPECT_TRUE(out.problems.first().contains(S("moisture rows are locked")));
  // Only ZK6-1 was stored. Each call of run starts with a fresh outcome, so nothing of the failed
  // import above is counted.
  EXPECT_EQ(out.specimens.size(), 1);
  EXPECT_TRUE(dump().contains(S("ShiYangHZ|p|ZK6|1|NULL|2|21|黏土")));
}
