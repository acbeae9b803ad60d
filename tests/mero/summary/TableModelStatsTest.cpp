#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mero/core/CTableModel.h"
#include "mero/summary/TableModelStatistics.h"

namespace {

// A model of one column per key, rows given as texts.
CTableModel model(const QStringList& keys, const QVector<QStringList>& rows) {
  CTableModel m;
  m.SetColumnCount(static_cast<int>(keys.size()));
  for (int c = 1; c <= keys.size(); ++c) {
    m.Column(c)->m_strKey = keys.at(c - 1);
    for (const QStringList& r : rows) m.Column(c)->AddValue(r.value(c - 1), 0);
  }
  m.m_nRows = static_cast<int>(rows.size());
  return m;
}

}  // namespace

TEST(TableModelStats, SpecimenKeysAndParticipation) {
  CTableModel m = model({"K", "V"}, {{"ZK1-2-3", "1"}, {"-5", "2"}, {"ZK1-", "3"}, {"ZK12", "4"}});
  QString b = QStringLiteral("old"), s = QStringLiteral("old");
  EXPECT_EQ(m.GetSpecimenKey(0, b, s), 0);  // no key column
  m.m_nKeyColumn = 1;
  struct Case {
    int row;
    int result;
    const char* borehole;
    const char* specimen;
  } cases[] = {{0, 1, "ZK1-2", "3"}, {1, 1, "", "5"}, {2, 1, "ZK1", ""}, {3, 0, "keep", "keep"}, {9, 0, "keep", "keep"}};
  for (const Case& c : cases) {
    b = s = QStringLiteral("keep");
    EXPECT_EQ(m.GetSpecimenKey(c.row, b, s), c.result) << c.row;
    EXPECT_EQ(b, QString::fromLatin1(c.borehole)) << c.row;
    EXPECT_EQ(s, QString::fromLatin1(c.specimen)) << c.row;
    EXPECT_EQ(m.HasSpecimenKey(c.row), c.result) << c.row;
  }
  EXPECT_TRUE(m.SetParticipation(3, 2, 1));
  EXPECT_EQ(m.Column(2)->m_flags.at(3), '\1');
  EXPECT_FALSE(m.SetParticipation(4, 2, 1));  // the row count
  EXPECT_EQ(m.Column(2)->m_flags.size(), 4);
}

TEST(TableModelStats, RowEditing) {
  CTableModel m = model({"A", "B"}, {{"a0", "b0"}, {"a1", "b1"}, {"a2", "b2"}});
  m.InsertRows(-1, 2, QStringLiteral("n"));
  EXPECT_EQ(m.m_nRows, 5);
  EXPECT_EQ(m.Column(2)->m_values, (QStringList{"b0", "b1", "b2", "n", "n"}));
  m.DeleteRows(3, 2);
  EXPECT_EQ(m.m_nRows, 3);
  EXPECT_EQ(m.Column(1)->m_values, (QStringList{"a0", "a1", "a2"}));
  m.InsertRows(2, 1, QStringLiteral("x"));  // before row 1
  EXPECT_EQ(m.Column(1)->m_values, (QStringList{"a0", "x", "a1", "a2"}));
  m.InsertRows(0, 1, QStringLiteral("top"));
  EXPECT_EQ(m.Column(1)->m_values.first(), QStringLiteral("top"));
  m.InsertRows(5, 1, QStringLiteral("no"));  // at the row count: nothing
  EXPECT_EQ(m.m_nRows, 5);
  m.SwapRows(0, 4);
  EXPECT_EQ(m.Column(2)->m_values.first(), QStringLiteral("b2"));
  m.SetCellText(1, 2, QStringLiteral("set"));
  m.SetCellText(5, 2, QStringLiteral("beyond"));
  EXPECT_EQ(m.Column(2)->m_values.at(1), QStringLiteral("set"));
  EXPECT_EQ(m.Column(2)->m_values.size(), 5);
  m.m_rowKinds = {-1, 3};
  m.SwapRowTags(0, 1);
  EXPECT_EQ(m.m_rowKinds, (QVector<qint32>{3, -1}));
  CTableModel none;
  EXPECT_EQ(none.CountBoundColumns(), 0);
}

TEST(TableModelStats, LayersRangesSymbolsAndCaptions) {
  const struct {
    const char* layer;
    int order;
  } orders[] = {{"", 0}, {"4", 400}, {"4-", 400}, {"A-3", 3}, {"3-2", 302}, {"12", 1200}, {"3-2-1", 302}};
  for (const auto& o : orders) EXPECT_EQ(CTableModel::LayerOrder(QString::fromLatin1(o.layer)), o.order) << o.layer;
  // Typed layer numbers of any length keep their place: 9, 12 and 20 digits
  // after the small ones, never wrapped to the front.
  const QStringList ascending{"",         "2",          "3-1",          "3-12",           "12",
                              "0099-1",   "999999999",  "21474837",     "123456789012",   "12345678901234567890",
                              "12345678901234567890-3"};
  QStringList sorted = ascending;
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return CTableModel::CompareLayers(a, b) < 0; });
  EXPECT_EQ(sorted, (QStringList{"", "2", "3-1", "3-12", "12", "0099-1", "21474837", "999999999", "123456789012",
                                 "12345678901234567890", "12345678901234567890-3"}));
  EXPECT_EQ(CTableModel::CompareLayers(QStringLiteral("007"), QStringLiteral("7-0")), 0);
  EXPECT_GT(CTableModel::LayerOrder(QStringLiteral("999999999")), CTableModel::LayerOrder(QStringLiteral("12")));
  CTableModel big = model({"L"}, {{"2"}, {"999999999"}, {"12345678901234567890"}});
  big.m_nLayerColumn = 1;
  int bigFound = 0;
  EXPECT_EQ(big.FindLayerRow(QStringLiteral("21474837"), &bigFound), 1);
  EXPECT_EQ(bigFound, 0);
  EXPECT_EQ(big.FindLayerRow(QStringLiteral("12345678901234567890"), &bigFound), 2);
  EXPECT_EQ(bigFound, 1);
  CTableModel m = model({"L"}, {{"1-1"}, {"2-1"}, {"3-1"}});
  int found = 7;
  EXPECT_EQ(m.FindLayerRow(QStringLiteral("2-1"), &found), 0);  // no layer column: found untouched
  EXPECT_EQ(found, 7);
  m.m_nLayerColumn = 1;
  EXPECT_EQ(m.FindLayerRow(QStringLiteral("2-1"), &found), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(m.FindLayerRow(QStringLiteral("2-5"), &found), 2);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(m.FindLayerRow(QStringLiteral("9"), &found), 3);
  EXPECT_EQ(found, 0);

  EXPECT_EQ(FormatRangeUp(1.5f, 2.25f), QStringLiteral("1.50-3.75"));
  EXPECT_EQ(FormatRangeDown(5.0f, 1.0f), QStringLiteral("4.00-5.00"));

  const QString at(QChar(64));
  const struct {
    const char* code;
    QString markup;
  } symbols[] = {{"", ""},
                 {"Q", "Q"},
                 {"Ar", "!A$r"},
                 {"Pt", "!P$t"},
                 {"D3", "!D3"},
                 {"Q4", "!Q$4"},
                 {"Q4al", "!Q" + at + "a$4"},
                 {"Qal", "!Q" + at + "al"},
                 {"Q3Q4", "!Q" + at + "3$4"},
                 {"Q3alQ4", "!Q" + at + "3al$4"},
                 {"Q3Qal", "!Q" + at + "l+3$a"}};
  for (const auto& s : symbols) EXPECT_EQ(AgeSymbolMarkup(QString::fromLatin1(s.code)), s.markup) << s.code;

  LayerCaptions c;
  for (const char* t : {",", "", "abc", "1,Q4"}) EXPECT_EQ(c.MakeLayerCaption(QString::fromLatin1(t)), QString()) << t;
  c.m_captionFirst.insert(QStringLiteral("1"), QStringLiteral("粉土"));
  c.m_captionSecond.insert(QStringLiteral("4al"), QStringLiteral("层"));
  EXPECT_EQ(c.MakeLayerCaption(QStringLiteral("1,Q4al")), QStringLiteral("粉\n土\n层\n"));
  EXPECT_EQ(c.MakeLayerCaption(QStringLiteral(",Q4al")), QStringLiteral("层\n"));
}

TEST(TableModelStats, DerivedValuesFromBaseColumns) {
  // rho, w, Gs, wL, wP, dmin, dmax, vs, vp
  CTableModel m = model({"RHO", "W", "GS", "WL", "WP", "DMIN", "DMAX", "VS", "VP"},
                        {{"1.9", "25", "2.7", "40", "20", "1.4", "1.8", "200", "400"},
                         {"0", "25", "2.7", "30", "30", "0", "1.8", "0", "0"},
                         {"", "25", "2.7", "", "20", "", "", "", ""}});
  const int roles[][2] = {{0, 1}, {1, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}};
  for (const auto& r : roles) m.m_nBaseColumns[r[0]] = r[1];
  const double e = 1.25 * 2.7 / 1.9 - 1.0;
  const struct {
    int row;
    int code;
    double value;
    int ok;
  } cases[] = {
      {0, 1034, e, 1},
      {0, 1035, 19.0, 1},
      {0, 1036, 100.0 * e / (e + 1.0), 1},
      {0, 1037, 25.0 * 2.7 / e, 1},
      {0, 1038, 1.9 / 1.25, 1},
      {0, 1039, 19.0 / 1.25, 1},
      {0, 1040, (2.7 + e) / (1.0 + e), 1},
      {0, 1044, 0.25, 1},
      {0, 1045, 20.0, 1},
      {0, 1046, 0.625, 1},
      {0, 1047, 2.0, 1},
      {0, 1142, 2.7 / 1.8 - 1.0, 1},
      {0, 1166, 1.9 * 40000.0, 1},
      {0, 1167, (0.5 * 4.0 - 1.0) / 3.0, 1},
      {0, 9999, 0.0, 1},
      {1, 1034, 0.0, 0},   // rho 0
      {1, 1036, 50.0, 1},  // the fallback void ratio 1.0
      {1, 1044, 0.0, 0},   // wL = wP
      {1, 1143, 0.0, 0},   // zero minimum dry density
      {1, 1167, 0.0, 0},   // vs = vp = 0
      {2, 1034, 0.0, 0},   // rho empty
      {2, 1037, 0.0, 0},   // e unknown: 0, and ok as the reads left it
      {2, 1045, 0.0, 0},   // wL empty
  };
  for (const auto& c : cases) {
    int ok = -1;
    const double v = ComputeDerivedValue(m, c.row, c.code, &ok);
    EXPECT_EQ(ok, c.ok) << c.row << " " << c.code;
    if (c.ok) EXPECT_NEAR(v, c.value, 1e-9) << c.row << " " << c.code;
  }
  EXPECT_NEAR(e, 0.776, 0.001);

  // Columns of derived codes are filled where their bases have values; a
  // second column of the same code is not computed.
  CTableModel d = model({"RHO", "W", "GS", "E", "E2"}, {{"1.9", "25", "2.7", "old", "x"}, {"0", "25", "2.7", "keep", "y"}});
  d.m_nBaseColumns[0] = 1;
  d.m_nBaseColumns[1] = 2;
  d.m_nBaseColumns[2] = 3;
  d.Column(4)->m_nKind = 1034;
  d.Column(4)->m_nDecimals = 3;
  d.Column(5)->m_nKind = 1034;
  ComputeDerivedColumns(d);
  EXPECT_EQ(d.Column(4)->m_values, (QStringList{"0.776", "keep"}));
  EXPECT_EQ(d.Column(5)->m_values, (QStringList{"x", "y"}));

  StatisticsOf(*d.Column(1)).m_fStat[0] = 5.0f;
  d.Column(1)->m_strStatText = QStringLiteral("s");
  ResetColumnRunningStatistics(d);
  EXPECT_EQ(StatisticsOf(*d.Column(1)).m_fStat[0], 0.0f);
  EXPECT_EQ(StatisticsOf(*d.Column(1)).m_fStat[1], -3.4e36f);
  EXPECT_TRUE(d.Column(1)->m_strStatText.isEmpty());
  TableRunningStatistics table;
  table.m_fAccum[0] = 3.0f;
  table.Reset();
  EXPECT_EQ(table.m_fAccum[0], 0.0f);
  EXPECT_EQ(table.m_fAccum[2], 3.4e37f);
}
