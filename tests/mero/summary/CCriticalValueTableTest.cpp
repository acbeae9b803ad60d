/*
 * Exercises the reading of critical values from text tables, from splitting a line into numbers up
 * to interpolated lookups in whole files. A two-way table lists the alpha levels on its first
 * line, the sizes n on its second, then one row of values per size; a one-way table has a line of
 * keys and a line of values. Small tables are written to a temporary folder and queried through
 * lookup or lookup1D, which also require the call itself to succeed. Two outcomes are kept apart
 * throughout: a readable file without a usable value gives true and -1, while an unreadable file
 * gives false and leaves the caller's variable alone. The last test queries the shipped tables.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include "mero/summary/CCriticalValueTable.h"
#include "mero/summary/CTuCeng.h"
#include "support/TempHome.h"

namespace {

// Holds the folder for a test's tables. The folder is deleted with this object, so it must outlive
// the lookups on the paths it returns.
class TableFiles {
 public:
  QString write(const char* name, const QByteArray& text) {
    const QString path = m_dir.path() + QLatin1Char('/') + QString::fromLatin1(name);
    QFile f(path);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // The text is on disk once f is destroyed on return, before the caller sees the path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
  }

 private:
  QTemporaryDir m_dir;
};

double lookup(const QString& path, double alpha, double n) {
  // No table here holds 12345, so a lookup that reports success without setting the value shows up
  // in the comparison.
  double value = 12345.0;
  EXPECT_TRUE(CCriticalValueTable().LookupCriticalValue(path, alpha, n, value)) << path.toStdString();
  return value;
}

double lookup1D(const QString& path, double n) {
  double value = 12345.0;
  EXPECT_TRUE(CCriticalValueTable().LookupCriticalValue1D(path, n, value)) << path.toStdString();
  return value;
}

struct Case {
  const char* what;
  double alpha, n, expected;
};

// An expected -1 stands for "no value". The tolerance only absorbs floating-point rounding in the
// interpolation.
void checkCases(const QString& path, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_NEAR(lookup(path, c.alpha, c.n), c.expected, 1e-12) << c.what;
}

}  // namespace

TEST(CriticalValueTable, ParsesNumbersByTheFileRules) {
  // Digits, points and minus signs are kept, commas and tildes separate, and other characters
  // vanish without separating, so "a1b", a tab and "2" become "12". An empty field between
  // separators is kept as an empty text, but one after the last separator is not. The CJK literal
  // is split before the 4 because a hex escape would otherwise take that digit in.
  const struct {
    const char* line;
    QStringList texts;
    QVector<double> values;
  } cases[] = {
      {"0.01,0.05,0.10", {"0.01", "0.05", "0.10"}, {0.01, 0.05, 0.1}},
      {"0.05,,0.01", {"0.05", "", "0.01"}, {0.05, 0, 0.01}},
      {"0.10 0.05", {"0.100.05"}, {0.1}},                   // a space does not separate
      {" 1 ~ 2 , 3 ", {"1", "2", "3"}, {1, 2, 3}},          // tilde separates too
      {"a1b\t2,n=3,\xe4\xb8\xad" "4", {"12", "3", "4"}, {12, 3, 4}},  // letters, tabs, CJK dropped
      {"-0.5,-,.5,1-2,--3", {"-0.5", "-", ".5", "1-2", "--3"}, {-0.5, 0, 0.5, 1, 0}},
      {"7,", {"7"}, {7}},
      {"", {}, {}},
      {"abc", {}, {}},
  };
  for (const auto& c : cases) {
    const QStringList texts = CCriticalValueTable::ParseNumberList(QByteArray(c.line));
    EXPECT_EQ(texts, c.texts) << c.line;
    QVector<double> values;
    // NumberValue takes the longest number at the start of the text and ignores the rest:
    // "0.100.05" gives 0.1 and "1-2" gives 1. Texts with no number at the start, such as "", "-"
    // and "--3", give 0.
    for (const QString& t : texts) values.append(CCriticalValueTable::NumberValue(t));
    EXPECT_EQ(values, c.values) << c.line;
  }
}

TEST(CriticalValueTable, FindKeyAndInterpolate1D) {
  // The same three keys in both orders; the -1 in values marks a missing entry beside two good
  // ones.
  const QVector<double> up{3, 4, 6}, down{6, 4, 3}, values{0.9, -1, 0.5};
  const struct {
    const QVector<double>* keys;
    double x;
    // An exact hit returns 1 and its position. Otherwise the result is 0 and the index tells why:
    // 3, the number of keys here, when x lies between the end keys, or -1 when it lies outside
    // them. The order of the keys does not matter for this.
    int result, index;
  } finds[] = {
      {&up, 3, 1, 0}, {&up, 6, 1, 2}, {&up, 5, 0, 3}, {&up, 2.9, 0, -1}, {&up, 7, 0, -1},
      {&down, 4, 1, 1}, {&down, 5, 0, 3}, {&down, 7, 0, -1},
  };
  for (const auto& f : finds) {
    // Seeded with a number that is not expected anywhere, so an index left unset is noticed.
    int index = 99;
    EXPECT_EQ(CCriticalValueTable::FindKey(*f.keys, f.x, index), f.result) << f.x;
    EXPECT_EQ(index, f.index) << f.x;
  }
  int index = 99;
  EXPECT_EQ(CCriticalValueTable::FindKey({}, 1, index), 0);
  EXPECT_EQ(index, -1);

  const QVector<double> full{0.9, 0.8, 0.5};
  // 5 lies halfway between the keys 4 and 6, so the result is halfway between 0.8 and 0.5, which
  // is 0.65.
  EXPECT_DOUBLE_EQ(CCriticalValueTable::Interpolate1D(up, full, 5), 0.65);
  EXPECT_DOUBLE_EQ(CCriticalValueTable::Interpolate1D(up, full, 3), 0.9);
  // An exact key returns its own value without looking at the neighbour, even though that
  // neighbour is -1.
  EXPECT_DOUBLE_EQ(CCriticalValueTable::Interpolate1D(up, values, 6), 0.5);
  EXPECT_EQ(CCriticalValueTable::Interpolate1D(up, values, 3.5), -1);    // next to a -1 value
  EXPECT_EQ(CCriticalValueTable::Interpolate1D(down, full, 5), -1);      // descending keys
  EXPECT_EQ(CCriticalValueTable::Interpolate1D(up, {0.9, 0.8}, 5), -1);  // values run short
  EXPECT_EQ(CCriticalValueTable::Interpolate1D({}, {}, 5), -1);
}

TEST(CriticalValueTable, LooksUpExactlyAlongOneKeyAndBilinearly) {
  TableFiles files;
  const QString path = files.write("t.txt",
                                   "; levels, then sizes\r\n"
                                   "\r\n"
                                   "0.01, 0.05 ,0.10\r\n"
                                   "3,4,6\r\n"
                                   "0.9,0.8,0.7\r\n"
                                   "0.8,0.7,0.6\r\n"
                                   "0.6,0.5,0.4\r\n");
  // With one key exact, only the other is interpolated: alpha 0.02 is a quarter of the way from
  // 0.01 to 0.05, so 0.9 falls to 0.875 at n = 3. With neither exact, both are: the same step
  // gives 0.775 at n = 4, and n = 3.5 takes the middle, 0.825. A key outside its range gives -1
  // even when the other is exact; nothing is extrapolated.
  checkCases(path, {
                       {"both exact", 0.05, 4, 0.7},
                       {"first keys", 0.01, 3, 0.9},
                       {"last keys", 0.10, 6, 0.4},
                       {"along n", 0.01, 5, 0.7},
                       {"along n, first column", 0.10, 3.5, 0.65},
                       {"along alpha", 0.02, 3, 0.875},
                       {"along alpha, last row", 0.075, 6, 0.45},
                       {"bilinear", 0.02, 3.5, 0.825},
                       {"bilinear 2", 0.09, 5.5, 0.7 + 0.8 * -0.1 + 0.75 * -0.2},
                       {"alpha below, n exact", 0.005, 3, -1},
                       {"alpha above, n between", 0.2, 5, -1},
                       {"n below, alpha exact", 0.05, 2, -1},
                       {"n above, alpha between", 0.03, 7, -1},
                       {"both outside", 0.5, 100, -1},
                   });
}

TEST(CriticalValueTable, NoValueCellsAndDescendingKeys) {
  TableFiles files;
  const QString gap = files.write("gap.txt",
                                  "0.01,0.05,0.10\n"
                                  "3,4,6\n"
                                  "0.9,0.8,0.7\n"
                                  "0.8,-1,0.6\n"
                                  "0.6,0.5,0.4\n");
  // A -1 must not enter the arithmetic: halfway between 0.8 and -1 would give -0.1, which looks
  // like a result. One missing corner is enough to void a bilinear lookup. At alpha 0.10 the key
  // is exact, so only that column is read and 0.6 and 0.4 give 0.5.
  checkCases(gap, {
                      {"stored -1", 0.05, 4, -1},
                      {"column next to -1", 0.05, 3.5, -1},
                      {"row next to -1", 0.03, 4, -1},
                      {"corner -1", 0.075, 5, -1},
                      {"clear of the gap", 0.10, 5, 0.5},
                  });
  const QString down = files.write("down.txt",
                                   "0.10,0.05,0.01\n"
                                   "6,4,3\n"
                                   "0.4,0.5,0.6\n"
                                   "0.6,0.7,0.8\n"
                                   "0.7,0.8,0.9\n");
  // Exact keys work in any order, but interpolation needs ascending keys and answers -1 here,
  // though the neighbouring cells are all filled.
  checkCases(down, {
                       {"exact keys are found", 0.05, 4, 0.7},
                       {"exact keys, corner", 0.01, 3, 0.9},
                       {"no interpolation along alpha", 0.03, 4, -1},
                       {"no interpolation along n", 0.05, 5, -1},
                       {"none along both", 0.03, 5, -1},
                   });
}

TEST(CriticalValueTable, CommentAndBlankLinesDoNotShiftRows) {
  TableFiles files;
  // The comment and the empty line are skipped; the line of spaces counts as
  // the (empty) row of n = 4.
  const QString path = files.write("c.txt",
                                   "; source: a fixture\n"
                                   "0.01,0.05\n"
                                   "\n"
                                   "3 ,4, 5\n"
                                   "0.9, 0.8 ; a row with a comment is skipped too\n"
                                   "0.9,0.8\n"
                                   "   \n"
                                   "0.5,0.4\n");
  // Once the skipped lines are gone, the three rows belong to n = 3, 4 and 5. Were the line of
  // spaces dropped as well, 0.5 would move up to n = 4 and n = 5 would have no row.
  checkCases(path, {
                       {"row 1", 0.05, 3, 0.8},
                       {"spaces-only row", 0.01, 4, -1},
                       {"row 3", 0.01, 5, 0.5},
                       {"along n over the empty row", 0.01, 4.5, -1},
                   });
}

TEST(CriticalValueTable, MalformedFilesYieldNoValue) {
  TableFiles files;
  const QString oneLine = files.write("one.txt", "0.01,0.05\n");
  // Three sizes are announced but only two rows follow, so n = 6 has no data.
  const QString fewRows = files.write("rows.txt", "0.01,0.05\n3,4,6\n0.9,0.8\n0.8,0.7\n");
  const QString shortRow = files.write("short.txt", "0.01,0.05\n3,4\n0.9,0.8\n0.8\n0.1,0.1\n");
  const QString empty = files.write("empty.txt", "");
  checkCases(oneLine, {{"no row keys", 0.01, 3, -1}});
  checkCases(empty, {{"empty file", 0.01, 3, -1}});
  // Rows that are present still answer. Interpolating at n = 5 needs the rows of 4 and 6, and the
  // missing one makes the result -1 instead of an estimate from one side.
  checkCases(fewRows, {
                          {"present row", 0.05, 4, 0.7},
                          {"missing row", 0.05, 6, -1},
                          {"column runs short", 0.05, 5, -1},
                          {"bilinear onto the missing row", 0.03, 5, -1},
                      });
  // A short row loses only the cells at its end: 0.01 is still found at n = 4, while 0.05 is not.
  // The fifth line has no size to belong to and changes nothing.
  checkCases(shortRow, {
                           {"present cell", 0.01, 4, 0.8},
                           {"missing cell", 0.05, 4, -1},
                           {"along alpha in the short row", 0.03, 4, -1},
                           {"extra data line ignored", 0.01, 3, 0.9},
                       });
  EXPECT_EQ(lookup1D(empty, 5), -1);
  // The key 7 is matched exactly, but the second line ends before its value.
  EXPECT_EQ(lookup1D(files.write("keys.txt", "5,6,7\n1.6,1.7\n"), 7), -1);
}

TEST(CriticalValueTable, OneWayFile) {
  TableFiles files;
  // Only the first two lines after the comment count; the row of nines must not affect a result.
  const QString path = files.write("k.txt", "; n, then K\n5,6,7,8\n1.65,1.73,1.80,1.86\n9,9,9,9\n");
  // 7.5 lies halfway between 1.80 and 1.86 and gives 1.83. The sizes 4 and 9 fall outside the keys
  // 5 to 8 and give -1.
  const struct {
    double n, expected;
  } cases[] = {{5, 1.65}, {7, 1.80}, {7.5, 1.83}, {5.5, 1.69}, {8, 1.86}, {4, -1}, {9, -1}};
  for (const auto& c : cases) EXPECT_NEAR(lookup1D(path, c.n), c.expected, 1e-12) << c.n;
}

TEST(CriticalValueTable, UnreadableFileLeavesTheValue) {
  // Any number other than -1 would do; it shows that a failed open does not even store the "no
  // value" mark.
  double value = 0.123;
  EXPECT_FALSE(CCriticalValueTable().LookupCriticalValue(QStringLiteral("/nonexistent/t.txt"), 0.05, 3, value));
  EXPECT_EQ(value, 0.123);
  EXPECT_FALSE(CCriticalValueTable().LookupCriticalValue1D(QStringLiteral("/nonexistent/k.txt"), 5, value));
  EXPECT_EQ(value, 0.123);
  // Filled beforehand, so that a ReadTable which clears its outputs before opening the file would
  // be caught by the row count below.
  QVector<double> c{1}, r{1};
  QVector<QVector<double>> rows{{1}};
  EXPECT_FALSE(CCriticalValueTable::ReadTable(QStringLiteral("/nonexistent/t.txt"), c, r, rows));
  EXPECT_EQ(rows.size(), 1);
}

// The shipped tables against the published ones (correlation coefficients of
// Fisher and Yates, Grubbs' and Dixon's tables of GB/T 4883-2008, Chauvenet's
// coefficients), to the decimals printed there.
TEST(CriticalValueTable, ShippedTablesMatchThePublishedOnes) {
  TempHome home(TempHome::WithoutDatabases);
  // The tolerance is generally half a unit in the last printed decimal: 5e-4 for three decimals,
  // 5e-5 for four.
  const struct {
    const char* file;
    double alpha, n, published, tolerance;
  } cases[] = {
      {"xgxs.txt", 0.05, 1, 0.997, 5e-4},   {"xgxs.txt", 0.01, 1, 1.000, 5e-4},
      {"xgxs.txt", 0.10, 10, 0.4973, 5e-5}, {"xgxs.txt", 0.05, 10, 0.5760, 5e-5},
      {"xgxs.txt", 0.02, 10, 0.6581, 5e-5}, {"xgxs.txt", 0.01, 10, 0.7079, 5e-5},
      {"xgxs.txt", 0.001, 10, 0.8233, 5e-5}, {"xgxs.txt", 0.05, 30, 0.3494, 5e-5},
      {"xgxs.txt", 0.01, 100, 0.2540, 5e-5}, {"xgxs.txt", 0.05, 100, 0.1946, 5e-5},
      {"glbs.txt", 0.05, 3, 1.153, 5e-4},   {"glbs.txt", 0.01, 3, 1.155, 5e-4},
      {"glbs.txt", 0.10, 10, 2.036, 5e-4},  {"glbs.txt", 0.05, 10, 2.176, 5e-4},
      {"glbs.txt", 0.025, 10, 2.290, 5e-4}, {"glbs.txt", 0.01, 10, 2.410, 5e-4},
      {"glbs.txt", 0.05, 20, 2.557, 5e-4},  {"glbs.txt", 0.01, 20, 2.884, 5e-4},
      {"glbs.txt", 0.05, 30, 2.745, 5e-4},  {"glbs.txt", 0.01, 30, 3.103, 5e-4},
      {"dks.txt", 0.10, 3, 0.886, 1e-3},    {"dks.txt", 0.05, 3, 0.941, 5e-4},
      {"dks.txt", 0.01, 3, 0.988, 5e-4},    {"dks.txt", 0.05, 5, 0.642, 5e-4},
      {"dks.txt", 0.01, 5, 0.780, 5e-4},    {"dks.txt", 0.05, 7, 0.507, 5e-4},
      {"dks.txt", 0.05, 10, 0.477, 5e-4},   {"dks.txt", 0.05, 13, 0.521, 5e-4},
      {"dks.txt", 0.05, 20, 0.450, 5e-4},   {"dks.txt", 0.01, 20, 0.535, 5e-4},
      {"dks.txt", 0.05, 30, 0.376, 5e-4},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(lookup(CriticalTablePath(QString::fromLatin1(c.file)), c.alpha, c.n), c.published, c.tolerance)
        << c.file << " alpha " << c.alpha << " n " << c.n;
  const struct {
    double n, published;
  } chauvenet[] = {{5, 1.65}, {6, 1.73}, {7, 1.80}, {10, 1.96}, {15, 2.13}, {20, 2.24}, {25, 2.33}, {30, 2.39}, {50, 2.58}};
  // These coefficients are printed to two decimals, so half a unit is 5e-3; the small excess
  // allows for a difference lying right on that limit.
  for (const auto& c : chauvenet)
    EXPECT_NEAR(lookup1D(CriticalTablePath(QStringLiteral("xwl.txt")), c.n), c.published, 5.1e-3) << c.n;
  // The ranges the tests ask for are covered, and nothing beyond.
  const QString xgxs = CriticalTablePath(QStringLiteral("xgxs.txt")), glbs = CriticalTablePath(QStringLiteral("glbs.txt")),
                dks = CriticalTablePath(QStringLiteral("dks.txt"));
  // The bounds are loose on purpose: they show that a real value exists at both ends of the range,
  // 1 and 100, since -1 would fail them. Correlation limits shrink as n grows, hence the lower
  // bound at 100.
  for (double a : {0.001, 0.01, 0.02, 0.05, 0.1}) {
    EXPECT_GT(lookup(xgxs, a, 1), 0.98) << a;
    EXPECT_GT(lookup(xgxs, a, 100), 0.16) << a;
  }
  // The first sizes past the end, 31 here and 148 and 51 below, must give -1 and not repeat the
  // last row.
  for (double a : {0.01, 0.0125, 0.025, 0.05, 0.1}) {
    EXPECT_GT(lookup(glbs, a, 147), 3.1) << a;
    EXPECT_GT(lookup(dks, a, 30), 0.3) << a;
    EXPECT_EQ(lookup(dks, a, 31), -1) << a;
  }
  EXPECT_EQ(lookup(glbs, 0.05, 148), -1);
  EXPECT_EQ(lookup1D(CriticalTablePath(QStringLiteral("xwl.txt")), 51), -1);
}
