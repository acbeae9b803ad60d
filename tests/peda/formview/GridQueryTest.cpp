/*
 * Checks the functions that turn form settings and dictionary texts into SQL and lists, without
 * opening a database. Build, SortOrder, ProjectListSql and NumericOrder are compared with the
 * exact text expected, so even a changed space or bracket shows here. The others judge or split
 * text: name lists, value lists and number sorting. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "peda/formview/GridQuery.h"

using namespace gridquery;

TEST(GridQuery, RestrictsRowsByTableKindAndBindsEveryValue) {
  struct Case {
    const char* name;
    Args args;
    QString sql;
    QVariantList params;
  };
  // The project id 12 and configuration set 0 fixed here are the values that come first in the
  // expected parameters.
  auto args = [](QString table, bool config, QString where, QVariantList wp, QString order, QString from = {}, QString select = {}) {
    Args a;
    a.table = table;
    a.inConfig = config;
    a.where = where;
    a.whereParams = wp;
    a.order = order;
    a.from = from;
    a.select = select;
    a.projectId = 12;
    a.configSet = 0;
    return a;
  };
  // Parameters follow the order of the question marks: the set or project first, then the
  // condition's values. The condition goes in brackets because "and" binds tighter than "or";
  // without them the second ZKBH comparison would let in rows of other projects. For GongCheng the
  // condition and its value are both dropped, so P-1 is not bound.
  const Case cases[] = {
      {"configuration table", args("PERSON", true, {}, {}, {}), "select PERSON.* from PERSON where PERSON.PZBZ = ?", {0}},
      {"configuration table, condition and order", args("PERSON", true, "PER_XM = ?", {"O'Neil"}, "PER_XH"),
       "select PERSON.* from PERSON where PERSON.PZBZ = ? and (PER_XM = ?) order by PER_XH", {0, "O'Neil"}},
      {"the project table lists every project, whatever the condition", args("GongCheng", false, "GCBH = ?", {"P-1"}, "GCBH"),
       "select GongCheng.* from GongCheng where GCSY >= 0 order by GCBH", {}},
      {"project table", args("HanShuiLvHGRec", false, {}, {}, "ZKBH,SYBH,SYXH"),
       "select HanShuiLvHGRec.* from HanShuiLvHGRec where HanShuiLvHGRec.GCSY >= 0 and HanShuiLvHGRec.GCSY = ? order by ZKBH,SYBH,SYXH",
       {12}},
      {"project table with the specimen as values, no order",
       args("HanShuiLvHGRec", false, "ZKBH = ? AND SYBH = ?", {"ZK'1", "3"}, {}),
       "select HanShuiLvHGRec.* from HanShuiLvHGRec where HanShuiLvHGRec.GCSY >= 0 and HanShuiLvHGRec.GCSY = ? and (ZKBH = ? AND SYBH = ?)",
       {12, "ZK'1", "3"}},
      {"an 'or' in the condition cannot widen the project restriction",
       args("HanShuiLv", false, "HanShuiLv.ZKBH = ? or HanShuiLv.ZKBH = ?", {"a", "b"}, {}, "HanShuiLv,ShiYang", "HanShuiLv.*"),
       "select HanShuiLv.* from HanShuiLv,ShiYang where HanShuiLv.GCSY >= 0 and HanShuiLv.GCSY = ? and (HanShuiLv.ZKBH = ? or "
       "HanShuiLv.ZKBH = ?)",
       {12, "a", "b"}},
  };
  for (const Case& c : cases) {
    const Query q = Build(c.args);
    EXPECT_EQ(q.sql, c.sql) << c.name;
    EXPECT_EQ(q.params, c.params) << c.name;
  }
}

TEST(GridQuery, SortOrderFollowsTheSelectedColumns) {
  struct Case {
    const char* name;
    QStringList fields;
    QString table, from, combined, parts;
    bool descending;
    QString order;
  };
  // ZKBH becomes ZKH and ZKV when ShiYang is among the tables, otherwise it is sorted as it is.
  // For SY_KEY the parts ZKH, ZKV, X give two terms and X is dropped.
  const Case cases[] = {
      {"summary joined with the specimens: boreholes by their sort columns", {"ZKBH", "SYBH"}, "HanShuiLv", "HanShuiLv,ShiYang", {}, {},
       false, "ShiYang.ZKH ASC,ShiYang.ZKV ASC,HanShuiLv.SYBH ASC"},
      {"a record table without the specimens sorts by its own borehole column", {"ZKBH"}, "HanShuiLvHGRec", "HanShuiLvHGRec", {}, {},
       true, "HanShuiLvHGRec.ZKBH DESC"},
      {"the lab number of the specimen table", {"SNBH"}, "ShiYang", {}, {}, {}, false, "ShiYang.SNBH ASC"},
      {"the combined key field sorts by its first two parts", {"SY_KEY", "SYSD"}, "ShiYang", "ShiYang", "SY_KEY", "ZKH, ZKV, X", false,
       "ShiYang.ZKH ASC,ShiYang.ZKV ASC,ShiYang.SYSD ASC"},
      {"a field that only contains the combined field's name is left alone", {"ZKBH2"}, "T", "T", "ZKBH", "A,B", false, "T.ZKBH2 ASC"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SortOrder(c.fields, c.table, c.from, c.combined, c.parts, c.descending), c.order) << c.name;
}

TEST(GridQuery, NamesFromTheDictionariesMustBePlainNames) {
  struct Case {
    const char* name;
    QString text;
    bool fields, direction, tables;
  };
  // Names separated by commas, with an optional table prefix or star, pass as fields; directions
  // need the second argument, and aliases pass in table lists. A semicolon, brackets, an operator
  // or a comment sign makes the text fail.
  const Case cases[] = {
      {"table star", "HanShuiLv.*", true, true, false},
      {"qualified fields with directions", "ShiYang.ZKH ASC, ShiYang.ZKV desc,SYBH", false, true, false},
      {"chinese names", "钻孔.编号", true, true, false},
      {"a join (also a list of plain names)", "HanShuiLv,ShiYang", true, true, true},
      {"an alias", "ShiYang a, HanShuiLv AS h", false, false, true},
      {"a statement smuggled in", "ZKBH; drop table ShiYang", false, false, false},
      {"a comment", "ZKBH--", false, false, false},
      {"a subquery", "(select 1)", false, false, false},
      {"an expression", "ZKH || ZKV", false, false, false},
      {"empty", "", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFieldList(c.text, false), c.fields) << c.name;
    // Allowing directions does not require them, so a plain field list passes here too.
    EXPECT_EQ(IsFieldList(c.text, true), c.fields || c.direction) << c.name;
    EXPECT_EQ(IsTableList(c.text, nullptr), c.tables) << c.name;
  }
  QStringList tables;
  ASSERT_TRUE(IsTableList(QStringLiteral("ShiYang a, HanShuiLv AS h"), &tables));
  // The output has the table names without their aliases a and h.
  EXPECT_EQ(tables, (QStringList{"ShiYang", "HanShuiLv"}));
}

TEST(GridQuery, LiteralValueListsKeepNegativeCodes) {
  struct Case {
    const char* name;
    QString list;
    bool pairs;
    QStringList values, texts;
  };
  // The dash that splits is the first one after the code, and a dash at the start is a sign: -1-参与
  // gives -1 and 参与, while 2-粉质黏土-夹砂 keeps its second dash in the text. In -1,0,1 no dash follows
  // a code, so each number is both value and text.
  const Case cases[] = {
      {"value-text pairs", "1-是,0-否", true, {"1", "0"}, {"是", "否"}},
      {"plain texts", "砂土, 黏土", false, {"砂土", "黏土"}, {"砂土", "黏土"}},
      {"a negative code with its text", "-1-参与,0-不参与", true, {"-1", "0"}, {"参与", "不参与"}},
      {"negative numbers alone are not pairs", "-1,0,1", false, {"-1", "0", "1"}, {"-1", "0", "1"}},
      {"a text with a dash after its code", "2-粉质黏土-夹砂", true, {"2"}, {"粉质黏土-夹砂"}},
      {"an entry without its text stands for itself", "0-工勘,铁路", true, {"0", "铁路"}, {"工勘", "铁路"}},
      {"blank entries are passed over", "a,,b,", false, {"a", "b"}, {"a", "b"}},
      {"empty", "", false, {}, {}},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so the test fails if the function leaves it
    // unset.
    bool pairs = !c.pairs;
    const QList<ListItem> items = ParseLiteralList(c.list, &pairs);
    EXPECT_EQ(pairs, c.pairs) << c.name;
    QStringList values, texts;
    for (const ListItem& i : items) values << i.value, texts << i.text;
    EXPECT_EQ(values, c.values) << c.name;
    EXPECT_EQ(texts, c.texts) << c.name;
  }
}

TEST(GridQuery, TheProjectIdOfAListQueryIsABoundParameter) {
  struct Case {
    const char* name;
    QString sql, out;
    bool uses;
  };
  // Outside quotes %d and %ld become :project and %% becomes %, while the single % in A % 2 stays.
  // Between quotes nothing changes. A statement that already has :project is reported as using the
  // project though nothing is replaced.
  const Case cases[] = {
      {"the project's specimens", "select ZKBH from ShiYang where GCSY = %d order by ZKBH",
       "select ZKBH from ShiYang where GCSY = :project order by ZKBH", true},
      {"long form, twice", "select A from T where GCSY = %ld or B = %d", "select A from T where GCSY = :project or B = :project", true},
      {"a LIKE pattern is not a placeholder", "select A from T where A like '%d%' and GCSY = %d",
       "select A from T where A like '%d%' and GCSY = :project", true},
      {"quoted text is left as written", "select A from T where A like \"x%%\"", "select A from T where A like \"x%%\"", false},
      {"a doubled percent outside quotes is one percent", "select A % 2 from T where B = 100%%3", "select A % 2 from T where B = 100%3", false},
      {"no project at all", "select PER_XM from PERSON", "select PER_XM from PERSON", false},
      {"already named", "select A from T where GCSY = :project", "select A from T where GCSY = :project", true},
  };
  for (const Case& c : cases) {
    bool uses = !c.uses;
    EXPECT_EQ(ProjectListSql(c.sql, &uses), c.out) << c.name;
    EXPECT_EQ(uses, c.uses) << c.name;
  }
}

TEST(GridQuery, NumberedListsSortAsNumbersOnlyWhenEveryEntryIsANumber) {
  struct Case {
    QStringList in, out;
  };
  const Case lists[] = {
      {{"10", "2", "1", "11"}, {"1", "2", "10", "11"}},
      {{"2.5", "10", "", "-1"}, {"-1", "2.5", "10", ""}},      // blanks last
      {{"10", "2", "A3"}, {"10", "2", "A3"}},                  // one text: kept as the query gave it
      {{"", " "}, {"", " "}},                                  // nothing numeric
  };
  for (const Case& c : lists) {
    QStringList texts = c.in;
    // Sorts in place; one entry that is no number, such as A3, leaves the whole list as it was.
    SortNumbersNumerically(&texts);
    EXPECT_EQ(texts, c.out) << c.in.join(QLatin1Char(',')).toStdString();
  }

  // An order term is rewritten only for a field whose values are all numbers.
  QStringList asked;
  // The callback gets the field without its DESC and says whether its values are numeric.
  const QString order = NumericOrder(QStringLiteral("LVHE.LV_HEHAO DESC,LVHE.LV_NOTE"), [&](const QString& field) {
    asked << field;
    return field == QLatin1String("LVHE.LV_HEHAO");
  });
  EXPECT_EQ(asked, (QStringList{"LVHE.LV_HEHAO", "LVHE.LV_NOTE"}));
  // Three terms replace one. The first is true for a blank or null and stays ascending, so these
  // come last even with DESC; the second compares as numbers, putting 10 before 2; the third
  // orders texts of equal number, such as 2 and 2.0.
  EXPECT_EQ(order, QStringLiteral("(trim(LVHE.LV_HEHAO) = '' or LVHE.LV_HEHAO is null),cast(LVHE.LV_HEHAO as real) DESC,"
                                  "LVHE.LV_HEHAO DESC,LVHE.LV_NOTE"));
  EXPECT_EQ(NumericOrder(QString(), [](const QString&) { return true; }), QString());
}
