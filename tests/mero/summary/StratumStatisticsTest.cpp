/*
 * Checks how sample statistics become display texts and how those texts are placed as block rows
 * above each stratum of a table model. The row tests choose their items in a global list, build a
 * small model from literal columns, run the statistics on it and read the columns back. The item
 * lists and nTjTjz are process-wide state, so a test that changes them holds a guard that restores
 * them. The layer and option tests also create a temporary home first, because critical-value
 * tables or an INI file are looked up there. The rest covers the helpers for depths, layer numbers
 * and row sorting, and the stored options.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>

#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/summary/CStatOptions.h"
#include "mero/summary/StratumStatistics.h"
#include "mero/summary/TableModelStatistics.h"
#include "platform/profile/Profile.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// The item lists and TJ-TJZ, restored after a test.
class GlobalsGuard {
 public:
  // The copies are taken on construction and put back by the destructor, so the globals are
  // restored even when a failed ASSERT leaves the test early. Declare the guard before the first
  // change to a list or to nTjTjz.
  GlobalsGuard() : m_items(g_StatItems), m_itemsNew(g_StatItemsNew), m_tjtjz(g_Options.nTjTjz) {}
  ~GlobalsGuard() {
    g_StatItems = m_items;
    g_StatItemsNew = m_itemsNew;
    g_Options.nTjTjz = m_tjtjz;
  }

 private:
  QVector<CStatItem> m_items, m_itemsNew;
  int m_tjtjz;
};

// Chooses the items (type codes, in this order) of a list; the rest are
// left unchecked behind them.
void chooseItems(QVector<CStatItem>& list, const QStringList& defaults, std::initializer_list<int> types) {
  // The codes index the defaults, so they must lie within that list. With {7, 0, 13, 5} the new
  // list starts with types 7, 0, 13, 5 checked, followed by 1, 2, 3, 4, 6 and so on unchecked. A
  // position in the list is therefore no longer the type code.
  QVector<CStatItem> out;
  for (int t : types) out.append(CStatItem{t, 0, QString(), defaults[t], 1});
  for (int t = 0; t < defaults.size(); ++t)
    if (std::find(types.begin(), types.end(), t) == types.end()) out.append(CStatItem{t, 0, QString(), defaults[t], 0});
  list = out;
}

// A table model of the given columns (texts per row); every column bound to
// the database and marked for statistics, 2 decimals.
CTableModel table(const QVector<QStringList>& columns, const QString& kind = QStringLiteral("TongJi")) {
  // Model columns count from 1 while the vector counts from 0, hence c + 1 for both the column and
  // its key C1, C2 and so on.
  CTableModel m;
  m.m_strTableKind = kind;
  m.SetColumnCount(columns.size());
  for (int c = 0; c < columns.size(); ++c) {
    CTableColumn* col = m.Column(c + 1);
    col->m_nKept = 1;
    col->m_nStatistics = 1;
    col->m_nDecimals = 2;
    col->m_strKey = QStringLiteral("C%1").arg(c + 1);
    for (const QString& v : columns[c]) col->AddValue(v, 0);
  }
  // The row count is taken from the first column alone, so the columns passed in have to be
  // equally long. No columns gives 0 rows.
  m.m_nRows = columns.isEmpty() ? 0 : columns[0].size();
  return m;
}

QStringList columnValues(const CTableModel& m, int c) { return m.Column(c)->m_values; }

}  // namespace

// ---------------------------------------------------------- texts ---

TEST(StratumStatisticsTexts, PlainItems) {
  // The loop below switches nTjTjz from case to case, and the guard sets it back afterwards.
  GlobalsGuard guard;
  RunningSums three;
  for (double x : {10.0, 12.0, 14.0}) three.Add(x);
  RunningSums one;
  one.Add(7);
  // 10, 12, 14: m = 12, s = 2, δ = 1/6, t = 1.704/√3 + 4.678/9 = 1.503589,
  // γs = 1 ± t·δ = 1.250597 / 0.749403, fk = 15.0072 / 8.9928.
  const struct {
    // Type 6 follows nTjTjz: with 0 it is the mean 12.00, with 1 the corrected value, 15.01 for
    // sign 0 and 8.99 for sign 1. Type 8 is corrected even with 0. Types 9 and 10 lie halfway
    // between the mean and an extreme: (12 + 14)/2 = 13 and (12 + 10)/2 = 11. A single value has
    // no deviation, so types 4, 5, 7 and 8 are empty and type 6 falls back to the mean 7.00.
    const RunningSums* sums;
    int type, sign, tjtjz;
    const char* text;
  } cases[] = {
      {&three, 0, 0, 0, "3"},      {&three, 1, 0, 0, "14.00"},  {&three, 2, 0, 0, "10.00"},
      {&three, 3, 0, 0, "12.00"},  {&three, 4, 0, 0, "2.000"},  {&three, 5, 0, 0, "0.167"},
      {&three, 6, 0, 0, "12.00"},  {&three, 6, 0, 1, "15.01"},  {&three, 6, 1, 1, "8.99"},
      {&three, 7, 0, 0, "1.251"},  {&three, 7, 1, 0, "0.749"},  {&three, 8, 0, 0, "15.01"},
      {&three, 8, 1, 0, "8.99"},   {&three, 9, 0, 0, "13.00"},  {&three, 10, 0, 0, "11.00"},
      {&three, 11, 0, 0, ""},      {&one, 0, 0, 0, "1"},        {&one, 3, 0, 0, "7.00"},
      {&one, 4, 0, 0, ""},         {&one, 5, 0, 0, ""},         {&one, 6, 0, 1, "7.00"},
      {&one, 7, 0, 0, ""},         {&one, 8, 0, 0, ""},         {&one, 9, 0, 0, "7.00"},
  };
  for (const auto& c : cases) {
    // The option is not an argument of the text function, so it has to be set before each call.
    g_Options.nTjTjz = c.tjtjz;
    EXPECT_EQ(StatisticsItemText(c.type, *c.sums, 2, c.sign), QString::fromUtf8(c.text))
        << "type " << c.type << " sign " << c.sign << " n " << c.sums->n;
  }
  // Wave velocities: the deviation of 3000.1, 3000.2, 3000.3 survives the
  // sum of squares (2.7e7) only in double precision.
  RunningSums waves;
  for (double x : {3000.1, 3000.2, 3000.3}) waves.Add(x);
  EXPECT_EQ(StatisticsItemText(4, waves, 1, 0), QStringLiteral("0.100"));
  // Sums without a value give an empty text even for the count, not "0".
  EXPECT_EQ(StatisticsItemText(0, RunningSums(), 1, 0), QString());
}

// The layers are filled by hand instead of being calculated, so a failure here points at the
// conversion to text. Types 13 and 14 read alike at two decimals: 10.184211 and 10.178571 both
// become 10.18.
TEST(StratumStatisticsTexts, LayerItems) {
  CTuCeng plain;
  plain.m_nValid = 1;
  plain.m_nCount = 7;
  plain.m_dMax = 10.3;
  plain.m_dMin = 9.8;
  plain.m_dMean = 10.057142857;
  plain.m_dStdDev = 0.171825;
  plain.m_dVariation = 0.017085;
  plain.m_dCorrFactor = 1.012635;
  plain.m_dStdValue = 10.184211;
  plain.m_dRecValue = 10.057142857;
  plain.m_dUpperMean = 10.178571;
  plain.m_dLowerMean = 9.928571;
  // A coefficient is present, yet the plain layer shows only 不相关: its coefficient, residual
  // deviation, formula and depth texts stay empty because the layer is not flagged as correlated.
  plain.m_dCorrCoef = 0.3;
  CTuCeng correlated = plain;
  correlated.m_nCorrelated = correlated.m_nRegCorrelated = 1;
  correlated.m_dCorrCoef = 0.99958;
  correlated.m_dResStdDev = 0.0068246;
  correlated.m_strFormula = QStringLiteral("10.0630+1.9896*Z");
  correlated.m_dDepth = 6;
  CTuCeng invalid = plain;
  // The figures are still those of the plain layer; the cleared flag alone blanks all sixteen
  // texts.
  invalid.m_nValid = 0;
  CTuCeng fewSamples = plain;  // CalcMinMaxMean only: no deviation figures
  fewSamples.m_dStdDev = fewSamples.m_dVariation = fewSamples.m_dCorrFactor = CTuCeng::kNoValue;
  fewSamples.m_dStdValue = fewSamples.m_dRecValue = CTuCeng::kNoValue;
  // With these fields at kNoValue the word 不相关 of type 1 disappears as well, so such a layer makes
  // no statement about correlation.
  fewSamples.m_dCorrCoef = CTuCeng::kNoValue;
  const struct {
    const CTuCeng* layer;
    const char* what;
    QStringList texts;  // types 0 to 15
  } cases[] = {
      {&plain, "plain",
       {"7", "不相关", "", "", "", "10.30", "9.80", "10.06", "0.172", "0.017", "10.06", "1.013", "", "10.18", "10.18", "9.93"}},
      {&correlated, "correlated",
       {"7", "相关", "0.9996", "0.0068", "10.0630+1.9896*Z", "10.30", "9.80", "10.06", "0.172", "0.017", "10.06", "1.013",
        "6.00", "10.18", "10.18", "9.93"}},
      {&invalid, "invalid", {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
      {&fewSamples, "few samples", {"7", "", "", "", "", "10.30", "9.80", "10.06", "", "", "", "", "", "", "10.18", "9.93"}},
  };
  for (const auto& c : cases)
    for (int type = 0; type < 16; ++type)
      EXPECT_EQ(LayerItemText(type, *c.layer, 2), c.texts[type]) << c.what << " type " << type;
  // The type codes end at 15; one past the end gives an empty text.
  EXPECT_EQ(LayerItemText(16, plain, 2), QString());
}

// ------------------------------------------------------ table rows ---

TEST(StratumStatisticsTableRows, PlainBlocksAboveEachStratum) {
  GlobalsGuard guard;
  // Three checked items mean three rows per stratum: 6 source rows + 2 strata × 3 = 12 rows
  // afterwards. The unchecked items add none.
  chooseItems(g_StatItems, DefaultStatItemNames(), {0, 3, 4});
  // Keys 3, 3, 3, 4, 4, 4; column 3 holds values, one taken out by the user
  // (flag 1) and one with flag 3; column 4 holds only zeros in stratum 4.
  CTableModel m = table({{"3", "3", "3", "4", "4", "4"},
                         {"ZK1-1", "ZK1-2", "ZK2-1", "ZK2-2", "ZK3-1", "ZK3-2"},
                         {"10", "12", "99", "20", "21", "88"},
                         {"1.5", "2.5", "3.5", "0", "0", "0"}});
  // Rows count from 0, unlike columns: row 2 is the 99 of stratum 3 and row 5 the 88 of stratum 4.
  // Both flags keep a value out of the figures but leave its text in the table.
  m.Column(3)->SetValueFlag(2, 1);
  m.Column(3)->SetValueFlag(5, 3);
  EXPECT_EQ(TableRowStatistics(m, 1, 2, -1, -1), 1);
  EXPECT_EQ(m.m_nRows, 12);
  // A block row carries the type code of its item and a source row carries -1, which is how the
  // two can be told apart later.
  EXPECT_EQ(m.m_rowKinds, (QVector<qint32>{0, 3, 4, -1, -1, -1, 0, 3, 4, -1, -1, -1}));
  // The stratum key is repeated in the block rows, while the item names go into the name column.
  EXPECT_EQ(columnValues(m, 1), (QStringList{"3", "3", "3", "3", "3", "3", "4", "4", "4", "4", "4", "4"}));
  EXPECT_EQ(columnValues(m, 2), (QStringList{"统计个数", "平均值", "标准差", "ZK1-1", "ZK1-2", "ZK2-1", "统计个数", "平均值",
                                       "标准差", "ZK2-2", "ZK3-1", "ZK3-2"}));
  // Stratum 3: 10 and 12 (99 taken out); stratum 4: 20 and 21 (88 flag 3).
  EXPECT_EQ(columnValues(m, 3), (QStringList{"2", "11.00", "1.414", "10", "12", "99", "2", "20.50", "0.707", "20", "21", "88"}));
  // A statistics table's column of zeros gets no figures.
  EXPECT_EQ(columnValues(m, 4), (QStringList{"3", "2.50", "1.000", "1.5", "2.5", "3.5", "", "", "", "0", "0", "0"}));

  // An empty table stays empty; a missing key or name column changes nothing.
  CTableModel empty = table({{}, {}, {}});
  // The result is 1 here and also for the missing key column below, so it does not tell whether
  // blocks were inserted; the row count does.
  EXPECT_EQ(TableRowStatistics(empty, 1, 2, -1, -1), 1);
  EXPECT_EQ(empty.m_nRows, 0);
  EXPECT_TRUE(columnValues(empty, 1).isEmpty());
  CTableModel noKey = table({{"3"}, {"a"}, {"1"}});
  EXPECT_EQ(TableRowStatistics(noKey, -1, 2, -1, -1), 1);
  EXPECT_EQ(noKey.m_nRows, 1);
}

// Strata are runs of equal neighbouring keys, not groups over the whole table. Keys 3, 3, 4, 3
// give three blocks with counts 2, 1 and 1, so a table must be ordered by key if one block per
// stratum is wanted.
TEST(StratumStatisticsTableRows, KeyThatComesBackStartsAStratum) {
  GlobalsGuard guard;
  chooseItems(g_StatItems, DefaultStatItemNames(), {0});
  CTableModel m = table({{"3", "3", "4", "3"}, {"a", "b", "c", "d"}, {"1", "2", "3", "4"}}, QStringLiteral("ChengGuo"));
  EXPECT_EQ(TableRowStatistics(m, 1, 2, -1, -1), 1);
  EXPECT_EQ(columnValues(m, 3), (QStringList{"2", "1", "2", "1", "3", "1", "4"}));
  EXPECT_EQ(columnValues(m, 2), (QStringList{"统计个数", "a", "b", "统计个数", "c", "统计个数", "d"}));
  // Not a statistics table: a column of zeros still gets its figures.
  CTableModel zeros = table({{"5", "5"}, {"a", "b"}, {"0", "0"}}, QStringLiteral("ChengGuo"));
  TableRowStatistics(zeros, 1, 2, -1, -1);
  EXPECT_EQ(columnValues(zeros, 3), (QStringList{"2", "0", "0"}));
}

// Stratum 3: the planted error 14.0 among values near 10 (Grubbs at 0.05
// takes it out: n = 7, mean 10.057143, s = 0.171825, t = 0.739522,
// γs = 1.012635, fk = 10.184211); stratum 4: 20 ... 25 (nothing out: mean
// 22.5, γs = 1.068647, fk = 24.044555).
TEST(StratumStatisticsTableRows, LayerBlocksWithTheChosenItemsInOrder) {
  TempHome home(TempHome::WithoutDatabases);  // the critical-value tables
  GlobalsGuard guard;
  chooseItems(g_StatItemsNew, DefaultStatItemNewNames(), {7, 0, 13, 5});
  // Position 1 holds type 0, the count, because of the order chosen above. The block must show
  // this name rather than the default one.
  g_StatItemsNew[1].strName = QStringLiteral("样本数");  // renamed on the sheet
  const QStringList values{"10.1", "10.3", "9.8", "10.0", "10.2", "9.9", "14.0", "10.1", "20", "21", "22", "23", "24", "25"};
  QStringList keys, names, depths;
  for (int i = 0; i < values.size(); ++i) {
    keys << (i < 8 ? QStringLiteral("3") : QStringLiteral("4"));
    names << QStringLiteral("ZK1-%1").arg(i + 1);
    // Both %1 markers take the same number, so the seventh sample reads 7.00-7.20. Its depth is
    // the figure after the dash, 7.2.
    depths << QStringLiteral("%1.00-%1.20").arg(i + 1);
  }
  CTableModel m = table({keys, names, depths, values});
  CStatOptions o;
  o.nCorrelation = 1;
  o.nRejectMethod = 1;
  o.nTestLevelIndex = 1;
  // TestLevel() works from dTestAlpha and not from the index, so the levels are derived once the
  // indexes are set. Index 1 stands for 0.05.
  o.SetLevelsFromIndexes();
  o.bFewSamples = 1;
  // Column 1 is the key, 2 the name and 3 the depth. The 14 source rows grow by 2 × 4 block rows
  // to 22, and the second block starts at row 4 + 8 = 12.
  EXPECT_EQ(TableRowLayerStatistics(m, 1, 2, -1, o, 3, -1, StratumSource()), 1);
  ASSERT_EQ(m.m_nRows, 22);
  EXPECT_EQ(m.m_rowKinds.mid(0, 4), (QVector<qint32>{7, 0, 13, 5}));
  EXPECT_EQ(m.m_rowKinds.mid(12, 4), (QVector<qint32>{7, 0, 13, 5}));
  EXPECT_EQ(columnValues(m, 2).mid(0, 5), (QStringList{"平均值", "样本数", "标准值", "最大值", "ZK1-1"}));
  // The count 7 and the maximum 10.30 show that 14.0 was left out; with it they would be 8 and
  // 14.00.
  EXPECT_EQ(columnValues(m, 4).mid(0, 4), (QStringList{"10.06", "7", "10.18", "10.30"}));
  EXPECT_EQ(columnValues(m, 4).mid(12, 4), (QStringList{"22.50", "6", "24.04", "25.00"}));
  EXPECT_EQ(columnValues(m, 1).mid(0, 4), (QStringList{"3", "3", "3", "3"}));
  EXPECT_EQ(columnValues(m, 3).mid(0, 4), (QStringList{"", "", "", ""}));  // the depth column stays empty
  EXPECT_EQ(columnValues(m, 4).mid(4, 8), values.mid(0, 8));            // source rows untouched

  // The layers stay in the column; the stored samples carry the marks.
  const CTableColumn* c = m.Column(4);
  ASSERT_EQ(StatisticsOf(*c).m_layers.size(), 2);
  EXPECT_EQ(StatisticsOf(*c).m_layers[0].m_strName, QStringLiteral("3"));
  EXPECT_EQ(StatisticsOf(*c).m_layers[0].m_nFlag, 1);
  // No stratum table to read: the mean depth of the layer's samples.
  EXPECT_EQ(StatisticsOf(*c).m_layers[0].m_nDepthFrom, CTuCeng::DepthOfSamples);
  // The rejected sample still counts towards the depth: 1.2 + 2.2 + ... + 8.2 = 37.6, and 37.6 / 8
  // = 4.7. Without the one at 7.2 it would be about 4.34.
  EXPECT_DOUBLE_EQ(StatisticsOf(*c).m_layers[0].m_dDepth, 4.7);  // 1.20 ... 8.20 m
  int out = 0;
  for (const CQuYang& s : StatisticsOf(*c).m_layers[0].m_arrSamples) {
    // A rejected sample stays in the array with m_nJoin 0. The counter is needed because the
    // checks inside this branch would pass unnoticed if no sample were marked.
    if (s.m_nJoin == 0) {
      EXPECT_EQ(s.m_dValue, 14.0);
      EXPECT_EQ(s.m_strName, QStringLiteral("ZK1-7"));
      EXPECT_EQ(s.m_dDepth, 7.2);
      ++out;
    }
  }
  EXPECT_EQ(out, 1);

  // Clearing has to drop the stored layers together with the texts, or figures of the old rows
  // would remain attached to the emptied column.
  ClearAllColumns(m);
  EXPECT_TRUE(StatisticsOf(*m.Column(4)).m_layers.isEmpty());
  EXPECT_EQ(m.Column(4)->ValueCount(), 0);
}

TEST(StratumStatisticsTableRows, FewSamplesAndZeroColumns) {
  TempHome home(TempHome::WithoutDatabases);
  GlobalsGuard guard;
  // The result rows follow this order, so row 0 is the count, row 1 the maximum, row 2 the mean,
  // row 3 the deviation and row 6 the upper half-mean, here (3 + 6)/2 = 4.50.
  chooseItems(g_StatItemsNew, DefaultStatItemNewNames(), {0, 5, 7, 8, 10, 13, 14});
  CTableModel m = table({{"2", "2", "2"}, {"a", "b", "c"}, {"1", "2", "6"}, {"0", "0", "0"}});
  CStatOptions o;
  o.nCorrelation = 1;
  o.bFewSamples = 1;
  TableRowLayerStatistics(m, 1, 2, -1, o, -1, -1, StratumSource());
  // Three samples: count, extremes, mean and half-means only.
  EXPECT_EQ(columnValues(m, 3).mid(0, 7), (QStringList{"3", "6.00", "3.00", "", "", "", "4.50"}));
  // All zeros in a statistics table: the layer is not valid.
  EXPECT_EQ(columnValues(m, 4).mid(0, 7), (QStringList{"", "", "", "", "", "", ""}));
  // Without the few-samples switch, by hand: all figures.
  CTableModel full = table({{"2", "2", "2"}, {"a", "b", "c"}, {"1", "2", "6"}});
  // Now the same three values get a deviation: s = √((4 + 1 + 9)/2) = 2.646, δ = 0.882, γs = 1 +
  // 1.5036 · 0.882 = 2.326, and the standard value is 3 · 2.326 = 6.98.
  o.bFewSamples = 0;
  o.nRejectMethod = 0;
  TableRowLayerStatistics(full, 1, 2, -1, o, -1, -1, StratumSource());
  EXPECT_EQ(columnValues(full, 3).mid(0, 7), (QStringList{"3", "6.00", "3.00", "2.646", "3.00", "6.98", "4.50"}));
}

// ------------------------------------------------------------ helpers ---

TEST(StratumStatisticsHelpers, DepthsLayersAndSymbols) {
  // The depth is the number after the dash. A text without a dash gives -1, which differs from the
  // 0 of a dash with nothing behind it.
  EXPECT_EQ(SampleDepthFromText(QStringLiteral("3.20-3.40")), 3.4);
  EXPECT_EQ(SampleDepthFromText(QStringLiteral("3.20")), -1.0);
  EXPECT_EQ(SampleDepthFromText(QStringLiteral("-")), 0.0);
  // The order is the first number times 100 plus the second: 3-2 gives 302. A part that is not a
  // number counts as 0, so A-3 gives 3, and a third part is ignored.
  const struct {
    const char* layer;
    int order;
  } orders[] = {{"", 0}, {"4", 400}, {"4-", 400}, {"A-3", 3}, {"3-2", 302}, {"12", 1200}, {"3-2-1", 302}};
  for (const auto& c : orders) EXPECT_EQ(CTableModel::LayerOrder(QString::fromLatin1(c.layer)), c.order) << c.layer;

  CTableModel m = table({{"1-1", "2-1", "3-1"}});
  // The start value 7 is one the search never sets in these cases, so an untouched flag can be
  // recognised.
  int found = 7;
  EXPECT_EQ(m.FindLayerRow(QStringLiteral("2-1"), &found), 0);  // no layer column: row 0, found untouched
  EXPECT_EQ(found, 7);
  m.m_nLayerColumn = 1;
  EXPECT_EQ(m.FindLayerRow(QStringLiteral("2-1"), &found), 1);
  EXPECT_EQ(found, 1);
  // Without a match the result is the row where the layer belongs: 2-5 (205) falls between 2-1
  // (201) and 3-1 (301), hence row 2. A layer beyond the last gives the row count, 3. The caller
  // needs the flag to tell this from a hit.
  EXPECT_EQ(m.FindLayerRow(QStringLiteral("2-5"), &found), 2);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(m.FindLayerRow(QStringLiteral("9"), &found), 3);
  EXPECT_EQ(found, 0);

  // Code 64 is the @ sign. In the table below it appears as soon as more than a lone digit follows
  // the Q.
  const QString at(QChar(64));
  const struct {
    const char* code;
    QString markup;
  } ages[] = {{"", ""},
              {"Q", "Q"},
              {"Ar", "!A$r"},
              {"Pt", "!P$t"},
              {"D3", "!D3"},
              {"Q4", "!Q$4"},
              {"Q4al", "!Q" + at + "a$4"},
              {"Qal", "!Q" + at + "al"},
              {"Q3Q4", "!Q" + at + "3$4"},
              {"Q3alQ4", "!Q" + at + "3al$4"},
              {"Q3Q4al", "!Q" + at + "l+3$4"}};
  for (const auto& c : ages) EXPECT_EQ(AgeSymbolMarkup(QString::fromLatin1(c.code)), c.markup) << c.code;

  // A sub-number of 0 means the main layer, so 3-0 becomes 3. A key whose main number is 0 or not
  // a number gives an empty text.
  const struct {
    const char* key;
    const char* layer;
  } layers[] = {{"3-0", "3"}, {"3-1", "3-1"}, {"3", "3"}, {"0", ""}, {"x", ""}, {"12-2", "12-2"}};
  for (const auto& c : layers) EXPECT_EQ(SubLayerNumber(QString::fromLatin1(c.key)), QString::fromLatin1(c.layer)) << c.key;
}

TEST(StratumStatisticsHelpers, SortRowRecordsWithinGroups) {
  CTableModel m;
  // Five different kinds, so that the expected order further down shows which row each one came
  // from.
  m.m_rowKinds = {10, 11, 12, 13, 14};
  CRowSortRecord a(0, QStringLiteral("zk2"), QStringLiteral("A")), b(1, QStringLiteral("ZK1"), QStringLiteral("A"), QStringLiteral("x")),
      c(2, QStringLiteral("ZK9"), QStringLiteral("B")), d(3, QStringLiteral("ZK3"), QStringLiteral("A")),
      e(4, QStringLiteral("ZK0"), QStringLiteral("A"));
  EXPECT_EQ(a.m_strSortText, QStringLiteral("ZK2"));  // upper case
  QVector<CRowSortRecord*> records{&a, &b, &c, &d, &e};
  // The sort exchanges the contents of the records and leaves the pointers in place: a still comes
  // first but now holds ZK1 and row 1. The row kinds move with them; only the third text does not.
  SortRowRecords(m, records);
  // Groups: (a, b), (c), (d, e): a group text that comes back starts a new group.
  EXPECT_EQ(a.m_strSortText, QStringLiteral("ZK1"));
  EXPECT_EQ(a.m_nRow, 1);
  EXPECT_EQ(b.m_strSortText, QStringLiteral("ZK2"));
  EXPECT_EQ(b.m_nRow, 0);
  EXPECT_EQ(b.m_strText3, QStringLiteral("x"));  // the third text stays in place
  EXPECT_EQ(c.m_nRow, 2);
  EXPECT_EQ(d.m_strSortText, QStringLiteral("ZK0"));
  EXPECT_EQ(e.m_strSortText, QStringLiteral("ZK3"));
  EXPECT_EQ(m.m_rowKinds, (QVector<qint32>{11, 10, 12, 14, 13}));
  // Equal sort texts go by row number.
  CRowSortRecord f(5, QStringLiteral("A"), QString()), g(2, QStringLiteral("A"), QString());
  QVector<CRowSortRecord*> tie{&f, &g};
  SortRowRecords(m, tie);
  EXPECT_EQ(f.m_nRow, 2);
  EXPECT_EQ(g.m_nRow, 5);
}

// ------------------------------------------------------------ options ---

TEST(StratumStatisticsOptions, MeroTjRoundTripAndDefaults) {
  TempHome home(TempHome::WithoutDatabases);
  const QString ini = home.file(QStringLiteral("MERO.INI"));
  // An entry in another section makes the file exist while MERO_TJ is still absent, so the
  // defaults below come from the missing section and not from a missing file.
  profile::writeString(QStringLiteral("MERO"), QStringLiteral("Other"), QStringLiteral("1"), ini);
  CStatOptions o = ReadStatOptions(ini);  // no MERO_TJ section
  EXPECT_EQ(o.nCorrelation, 0);
  EXPECT_EQ(o.strCorrelatedLimit, QStringLiteral("2"));
  EXPECT_EQ(o.strSigmaLimit, QStringLiteral("3"));
  EXPECT_EQ(o.bMarkRejected, 1);
  EXPECT_EQ(o.bMarkInvalid, 1);
  EXPECT_EQ(o.bFewSamples, 1);
  EXPECT_EQ(o.dCorrAlpha, 0.10);
  EXPECT_EQ(o.dTestAlpha, 0.10);
  QVector<CStatItem> items = ReadStatItemsNew(ini);
  ASSERT_EQ(items.size(), 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(items[i].nType, i);
    EXPECT_EQ(items[i].strName, DefaultStatItemNewNames()[i]);
    EXPECT_EQ(items[i].bChecked, 1);
  }

  // The settings checked against their defaults above all get another value, so one that is not
  // stored shows up when read back. The two alpha fields stay at 0.10: the 0.02 and 0.025 expected
  // later must come from index 2.
  o.nCorrelation = 1;
  o.nCorrLevelIndex = 2;
  o.nRejectCorrelated = 1;
  o.strCorrelatedLimit = QStringLiteral("4");
  o.nTestLevelIndex = 2;
  o.nTestSides = 1;
  o.nRejectMethod = 2;
  o.strSigmaLimit = QStringLiteral("5");
  o.bMarkRejected = 0;
  o.bMarkInvalid = 0;
  o.bFewSamples = 0;
  WriteStatOptions(o, ini);
  std::swap(items[0], items[5]);
  items[3].strName = QStringLiteral("剩余标准差");
  items[4].bChecked = 0;
  WriteStatItemsNew(items, ini);
  // Eleven keys hold the options set above; the 16 items take three keys each, 48 in all.
  EXPECT_EQ(profile::keyNames(QStringLiteral("MERO_TJ"), ini).size(), 11 + 48);

  const CStatOptions back = ReadStatOptions(ini);
  EXPECT_EQ(back.nCorrelation, 1);
  EXPECT_EQ(back.nCorrLevelIndex, 2);
  EXPECT_EQ(back.dCorrAlpha, 0.02);
  EXPECT_EQ(back.dTestAlpha, 0.025);
  EXPECT_EQ(back.TestLevel(), 0.013);  // two-sided: half of 0.025, to three decimals
  EXPECT_EQ(back.nRejectCorrelated, 1);
  EXPECT_EQ(back.strCorrelatedLimit, QStringLiteral("4"));
  EXPECT_EQ(back.nTestSides, 1);
  EXPECT_EQ(back.nRejectMethod, 2);
  EXPECT_EQ(back.strSigmaLimit, QStringLiteral("5"));
  EXPECT_EQ(back.bMarkRejected + back.bMarkInvalid + back.bFewSamples, 0);
  const QVector<CStatItem> itemsBack = ReadStatItemsNew(ini);
  // The position in the list is stored along with the type, so the swapped order survives and each
  // name stays with its type.
  EXPECT_EQ(itemsBack[0].nType, 5);
  EXPECT_EQ(itemsBack[5].nType, 0);
  EXPECT_EQ(itemsBack[0].strName, QStringLiteral("最大值"));
  EXPECT_EQ(itemsBack[3].strName, QStringLiteral("剩余标准差"));
  EXPECT_EQ(itemsBack[4].bChecked, 0);

  // A type code outside 0-15 takes its position's default.
  profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("TypeNew07"), 16, ini);
  // The number in the key is the position counted from 0, so TypeNew08 lands in repaired[8]. The
  // codes 16 and -1 are the nearest ones outside the range on either side.
  profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("TypeNew08"), -1, ini);
  const QVector<CStatItem> repaired = ReadStatItemsNew(ini);
  EXPECT_EQ(repaired[7].nType, 7);
  EXPECT_EQ(repaired[8].nType, 8);
}

TEST(StratumStatisticsOptions, LevelsAndLimits) {
  // The second argument comes back for an index outside the list. The two lists differ at index 2
  // (0.02 and 0.025), and only the correlation list has an index 4.
  const struct {
    int index;
    double corr, test;
  } levels[] = {{0, 0.10, 0.10}, {1, 0.05, 0.05}, {2, 0.02, 0.025}, {3, 0.01, 0.01}, {4, 0.001, 0.5}, {5, 0.5, 0.5}, {-1, 0.5, 0.5}};
  for (const auto& c : levels) {
    EXPECT_EQ(CorrelationLevelOfIndex(c.index, 0.5), c.corr) << c.index;
    EXPECT_EQ(TestLevelOfIndex(c.index, 0.5), c.test) << c.index;
  }
  CStatOptions o;
  o.dTestAlpha = 0.01;
  o.nTestSides = 1;
  EXPECT_EQ(o.TestLevel(), 0.005);  // below what the tests admit: they refuse
  // LimitMultiple cuts whatever number it can read to an integer, so 2.5 gives 2 and both 0.9 and
  // abc give 0. Only IsWholeMultiple tells whether the text was acceptable; it allows blanks
  // around the digits but refuses 1e2.
  const struct {
    const char* text;
    bool whole;
    int multiple;
  } limits[] = {{"2", true, 2},    {" 3 ", true, 3},  {"10", true, 10}, {"0", false, 0},  {"", false, 0},
                {"2.5", false, 2}, {"-1", false, -1}, {"abc", false, 0}, {"1e2", false, 100}, {"0.9", false, 0}};
  for (const auto& c : limits) {
    EXPECT_EQ(IsWholeMultiple(QString::fromLatin1(c.text)), c.whole) << c.text;
    EXPECT_EQ(LimitMultiple(QString::fromLatin1(c.text)), c.multiple) << c.text;
  }
}

// The two globals are restored by hand at the end, so use EXPECT here: an ASSERT that fails would
// skip the restoring.
TEST(StratumStatisticsOptions, ChosenBoreholeList) {
  const QStringList saved = g_arChosenBoreholes;
  const int selection = g_Options.nSelKTD;
  g_arChosenBoreholes = QStringList{QStringLiteral("ZK1"), QStringLiteral("ZK2")};
  g_Options.nSelKTD = 1;
  EXPECT_EQ(GetChosenBoreholeList(), QStringLiteral("'ZK1','ZK2'"));
  // The filter begins with AND and ends with a blank, so it can only be appended to a condition
  // that already exists.
  EXPECT_EQ(PointFilterOf(g_arChosenBoreholes), QStringLiteral(" AND [z_g_TuCeng].[ZKBH] IN ('ZK1','ZK2') "));
  // With the selection switched off the list text is empty although two boreholes are still
  // stored.
  g_Options.nSelKTD = 0;
  EXPECT_EQ(GetChosenBoreholeList(), QString());
  g_arChosenBoreholes = saved;
  g_Options.nSelKTD = selection;
}
