/*
 * Moves the statistics settings between one INI section and plain structs, and turns stored list
 * indexes and typed multiples into numbers the tests can use. Reading fetches the indexes first
 * and derives the significance levels from them; writing stores only the indexes, so the levels
 * are worked out again on the next read. The globals hold the last options and chosen boreholes,
 * and the borehole helpers turn such numbers into quoted SQL text.
 */
#include "mero/summary/CStatOptions.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"

namespace {

const QString kStatSection = QStringLiteral("MERO_TJ");

double roundedLevel(double alpha) { return QString::asprintf("%0.3f", alpha).toDouble(); }

// The index is padded to two digits, so "TypeNew" with 3 gives "TypeNew03". Reader and writer
// share this helper and so agree on the keys.
QString itemKey(const char* name, int i) {
  return QString::fromLatin1(name) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

}  // namespace

double CorrelationLevelOfIndex(int index, double previous) {
  static const double levels[] = {0.10, 0.05, 0.02, 0.01, 0.001};
  return index >= 0 && index < 5 ? levels[index] : previous;
}

// This list differs from the correlation list: index 2 is 0.025 here but 0.02 there, and index 4
// is outside it.
double TestLevelOfIndex(int index, double previous) {
  static const double levels[] = {0.10, 0.05, 0.025, 0.01};
  return index >= 0 && index < 4 ? levels[index] : previous;
}

void CStatOptions::SetLevelsFromIndexes() {
  dCorrAlpha = CorrelationLevelOfIndex(nCorrLevelIndex, dCorrAlpha);
  dTestAlpha = TestLevelOfIndex(nTestLevelIndex, dTestAlpha);
}

// Rounding follows the halving: a two-sided 0.05 gives 0.025, while 0.025 gives 0.0125 and then
// 0.013.
double CStatOptions::TestLevel() const { return roundedLevel(nTestSides == 1 ? dTestAlpha / 2 : dTestAlpha); }

double CStatOptions::CorrelationLevel() const { return roundedLevel(dCorrAlpha); }

CStatOptions ReadStatOptions(const QString& ini) {
  CStatOptions o;
  o.nCorrelation = profile::getInt(kStatSection, QStringLiteral("XG_SEL"), 0, ini);
  o.nCorrLevelIndex = profile::getInt(kStatSection, QStringLiteral("XG_ZXD_SEL"), 0, ini);
  o.nRejectCorrelated = profile::getInt(kStatSection, QStringLiteral("XG_CC_SEL"), 0, ini);
  o.strCorrelatedLimit = profile::getString(kStatSection, QStringLiteral("XG_BEISHU"), QStringLiteral("2"), ini);
  o.nTestLevelIndex = profile::getInt(kStatSection, QStringLiteral("NXG_ZXD_SEL"), 0, ini);
  o.nTestSides = profile::getInt(kStatSection, QStringLiteral("NXG_JY_SEL"), 0, ini);
  o.nRejectMethod = profile::getInt(kStatSection, QStringLiteral("NXG_CC_SEL"), 0, ini);
  o.strSigmaLimit = profile::getString(kStatSection, QStringLiteral("NXG_BEISHU"), QStringLiteral("3"), ini);
  // A missing key switches these three flags on, whereas a default-constructed CStatOptions has
  // them off.
  o.bMarkRejected = profile::getInt(kStatSection, QStringLiteral("CHECK_OUT_DISP"), 1, ini);
  o.bMarkInvalid = profile::getInt(kStatSection, QStringLiteral("INVALIDATE_DATA_DISP"), 1, ini);
  o.bFewSamples = profile::getInt(kStatSection, QStringLiteral("TJNUMS_LT6"), 1, ini);
  // Must follow the index reads. The levels of the new struct are still 0.0, so an index outside
  // its list leaves 0.0.
  o.SetLevelsFromIndexes();
  return o;
}

void WriteStatOptions(const CStatOptions& o, const QString& ini) {
  const struct {
    const char* key;
    int value;
  } ints[] = {{"XG_SEL", o.nCorrelation},       {"XG_ZXD_SEL", o.nCorrLevelIndex}, {"XG_CC_SEL", o.nRejectCorrelated},
              {"NXG_ZXD_SEL", o.nTestLevelIndex}, {"NXG_JY_SEL", o.nTestSides},      {"NXG_CC_SEL", o.nRejectMethod},
              {"CHECK_OUT_DISP", o.bMarkRejected}, {"INVALIDATE_DATA_DISP", o.bMarkInvalid},
              {"TJNUMS_LT6", o.bFewSamples}};
  for (const auto& v : ints) profile::writeInt(kStatSection, QString::fromLatin1(v.key), v.value, ini);
  profile::writeString(kStatSection, QStringLiteral("XG_BEISHU"), o.strCorrelatedLimit, ini);
  profile::writeString(kStatSection, QStringLiteral("NXG_BEISHU"), o.strSigmaLimit, ini);
}

QVector<CStatItem> ReadStatItemsNew(const QString& ini) {
  const QStringList names = DefaultStatItemNewNames();
  QVector<CStatItem> items(16);
  for (int i = 0; i < 16; ++i) {
    CStatItem& item = items[i];
    item.nType = profile::getInt(kStatSection, itemKey("TypeNew", i), i, ini);
    // A stored 16 at position 3 becomes 3; the name and check mark are still read as stored.
    if (item.nType < 0 || item.nType > 15) item.nType = i;
    item.strName = profile::getString(kStatSection, itemKey("NameNew", i), names.value(i), ini);
    item.bChecked = profile::getInt(kStatSection, itemKey("CheckNew", i), 1, ini);
  }
  return items;
}

// A shorter list leaves the keys of later positions untouched; items past the sixteenth are not
// written.
void WriteStatItemsNew(const QVector<CStatItem>& items, const QString& ini) {
  for (int i = 0; i < items.size() && i < 16; ++i) {
    profile::writeInt(kStatSection, itemKey("TypeNew", i), items[i].nType, ini);
    profile::writeString(kStatSection, itemKey("NameNew", i), items[i].strName, ini);
    profile::writeInt(kStatSection, itemKey("CheckNew", i), items[i].bChecked, ini);
  }
}

// Drops the fraction, so "2.7" gives 2 and "0.5" gives 0. RejectNSigma and RejectCorrelated take
// out nothing for a multiple below 1.
int LimitMultiple(const QString& text) {
  const double v = text::parseLeadingNumber(text);
  if (!std::isfinite(v) || v > 1e6) return 0;
  return static_cast<int>(v);
}

bool IsWholeMultiple(const QString& text) {
  // Accepts "3" and " +007 ", but not "0" or "2.5". Six digits after leading zeros keep the number
  // below LimitMultiple's 1e6 cap.
  static const QRegularExpression whole(QStringLiteral("^\\s*\\+?0*[1-9][0-9]{0,5}\\s*$"));
  return whole.match(text).hasMatch();
}

CStatOptions g_StatOptions;
QString g_strPointFilter;
QStringList g_arChosenBoreholes;

namespace {
QString quotedList(const QStringList& boreholes) {
  QStringList quoted;
  // The loop copies each number because replace edits in place. Doubling inner quotes keeps them
  // inside the SQL literal: O'1 becomes 'O''1'.
  for (QString b : boreholes) quoted << QLatin1Char('\'') + b.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
  return quoted.join(QLatin1Char(','));
}
}  // namespace

// The leading AND and outer spaces let the text be appended to an existing WHERE clause.
QString PointFilterOf(const QStringList& boreholes) {
  return QStringLiteral(" AND [z_g_TuCeng].[ZKBH] IN (%1) ").arg(quotedList(boreholes));
}

QString GetChosenBoreholeList() { return g_Options.nSelKTD == 1 ? quotedList(g_arChosenBoreholes) : QString(); }
