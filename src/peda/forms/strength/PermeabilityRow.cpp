#include "peda/forms/strength/PermeabilityRow.h"

#include <cmath>

#include "peda/formview/FormCalc.h"
#include "platform/text/Numbers.h"

namespace permrow {
namespace {
using namespace permcalc;

const QString kJGSJ = QStringLiteral("JGSJ"), kSTXS = QStringLiteral("STXS"), kSTXS20 = QStringLiteral("STXS20"),
              kJZXS = QStringLiteral("JZXS");
const QString kNoHeader = QStringLiteral("试样高度、试样面积或仪器编号为空,渗透系数已清除");
const QString kOutsideWaterTable = QStringLiteral("水温%1℃超出水的动力粘滞系数表的范围,不能求校正系数ηT/η20");

const QStringList kTimeFields{QStringLiteral("KSSJS"), QStringLiteral("KSSJF"), QStringLiteral("KSSJM"),
                              QStringLiteral("ZLSJS"), QStringLiteral("ZLSJF"), QStringLiteral("ZLSJM")};

// The row as it stands while the changes are made: later steps read what
// earlier ones wrote.
class Work {
 public:
  explicit Work(const Row& row) : m_row(row) {}
  QString text(const QString& f) const { return cellText(m_row.value(f)); }
  bool filled(const QString& f) const { return !text(f).isEmpty(); }
  double number(const QString& f) const { return text::parseLeadingNumber(text(f)); }
  float single(const QString& f) const { return static_cast<float>(number(f)); }
  void set(const QString& f, const QVariant& v) {
    m_row[f] = v;
    m_out.changes.append({f, v});
  }
  void clear(const QString& f) { set(f, QVariant()); }
  void say(const QString& line) {
    if (!line.isEmpty()) m_out.messages.append(line);
  }
  Outcome done() { return m_out; }

 private:
  Row m_row;
  Outcome m_out;
};

// The elapsed time of the row's clock readings into JGSJ; false when none was written.
bool writeElapsed(Work& w) {
  const ClockTexts start{w.text(kTimeFields[0]), w.text(kTimeFields[1]), w.text(kTimeFields[2])};
  const ClockTexts end{w.text(kTimeFields[3]), w.text(kTimeFields[4]), w.text(kTimeFields[5])};
  const Elapsed e = elapsedSeconds(start, end);
  w.say(e.message);
  if (e.incomplete) {
    // No time stands, and nothing computed from the one before.
    for (const QString& f : {kJGSJ, kSTXS, kSTXS20}) w.clear(f);
    return false;
  }
  if (!e.seconds) return false;
  w.set(kJGSJ, *e.seconds);
  return true;
}

// k20 of an unrounded k_T with the ratio the row shows; none without a ratio.
void writeK20(Work& w, double kT, int places, int ratioDecimals) {
  if (!w.filled(kJZXS)) {
    w.clear(kSTXS20);
    return;
  }
  const double ratio = physcalc::asWritten(w.number(kJZXS), ratioDecimals);
  const QString t = formatCoefficient(kT * ratio, places);
  w.set(kSTXS20, t.isEmpty() ? QVariant() : QVariant(t));
}

void writeCoefficients(Work& w, const Coefficient& c, int places, int ratioDecimals) {
  if (!c.k) {
    // No coefficient can stand: empty cells, and the pane says why.
    w.say(c.message);
    w.clear(kSTXS);
    w.clear(kSTXS20);
    return;
  }
  const QString t = formatCoefficient(*c.k, places);
  w.set(kSTXS, t.isEmpty() ? QVariant() : QVariant(t));
  writeK20(w, *c.k, places, ratioDecimals);
}

// The viscosity ratio of the row's temperature into JZXS (with `decimals`);
// false when the row has none now (the ratio and k20 are emptied then).
bool writeRatio(Work& w, const QString& temperatureField, int decimals, const QVector<ViscosityRow>& water) {
  if (!w.filled(temperatureField)) {
    w.clear(kJZXS);
    w.clear(kSTXS20);
    return false;
  }
  const float t = w.single(temperatureField);
  const std::optional<double> r = viscosityRatio(water, static_cast<double>(t));
  if (!r) w.say(kOutsideWaterTable.arg(w.text(temperatureField)));
  if (!r || !(*r > 0.00001)) {
    w.clear(kJZXS);
    w.clear(kSTXS20);
    return false;
  }
  w.set(kJZXS, physcalc::asWritten(*r, decimals));
  return true;
}

// The ratio the row took from the water table when its temperature was
// typed stands as stored; without a temperature none stands.
void keepRatio(Work& w, const QString& temperatureField) {
  if (w.filled(temperatureField)) return;
  w.clear(kJZXS);
  w.clear(kSTXS20);
}

// k20 from the k_T text when the readings cannot give k_T again.
void k20FromText(Work& w, int places, int ratioDecimals) {
  if (const auto k = coefficientValue(w.text(kSTXS))) writeK20(w, *k, places, ratioDecimals);
}

// ---- Falling head.
const QString kKSST = QStringLiteral("KSST"), kZLST = QStringLiteral("ZLST"), kSTSX = QStringLiteral("STSX"),
              kSW = QStringLiteral("SW");
constexpr int kFallingRatioDecimals = 4;

// One head given and the other gone: the head ratio and the coefficients
// worked out from it have nothing to stand on. (A row without either head
// may hold coefficients typed from another instrument.)
bool headGone(const Work& w) { return w.filled(kKSST) != w.filled(kZLST); }

// k_T and k20 from the row's readings; false when they are not all there.
bool fallingHeadCoefficients(Work& w, const FallingHeadSetup& s) {
  if (!s.standpipeArea || s.height.trimmed().isEmpty() || s.area.trimmed().isEmpty() || !w.filled(kSTSX) || !w.filled(kJGSJ))
    return false;
  // The unrounded log of the heads; their rounded text only when the heads no longer give one.
  const HeadRatio hr = headRatio(w.text(kKSST), w.text(kZLST));
  const double logRatio = hr.action == Write::Set ? hr.log : w.number(kSTSX);
  const float height = static_cast<float>(text::parseLeadingNumber(s.height));
  const float area = static_cast<float>(text::parseLeadingNumber(s.area));
  const int t = static_cast<int>(w.number(kJGSJ));
  writeCoefficients(w, fallingHeadK(*s.standpipeArea, height, logRatio, t, area), kFallingHeadPlaces, kFallingRatioDecimals);
  return true;
}

// ---- Constant head.
const QString kL1 = QStringLiteral("CYGSW1"), kL2 = QStringLiteral("CYGSW2"), kL3 = QStringLiteral("CYGSW3"),
              kD1 = QStringLiteral("SWCH1"), kD2 = QStringLiteral("SWCH2"), kH = QStringLiteral("SWCH"),
              kGradient = QStringLiteral("SLPJ"), kQ = QStringLiteral("STSL"), kPJSW = QStringLiteral("PJSW");
constexpr int kConstantRatioDecimals = 3;

bool constantHeadCoefficients(Work& w, const ConstantHeadSetup& s) {
  if (s.area.trimmed().isEmpty() || s.tapDistance.trimmed().isEmpty() || !w.filled(kJGSJ) || !w.filled(kQ) || !w.filled(kH))
    return false;
  const double area = text::parseLeadingNumber(s.area);
  const double distance = static_cast<float>(text::parseLeadingNumber(s.tapDistance));
  writeCoefficients(w, constantHeadK(w.single(kQ), distance, w.single(kH), area, static_cast<int>(w.number(kJGSJ))),
                    kConstantHeadPlaces, kConstantRatioDecimals);
  return true;
}

double tapDistance(const ConstantHeadSetup& s) {
  return s.tapDistance.trimmed().isEmpty() ? 0.0 : static_cast<float>(text::parseLeadingNumber(s.tapDistance));
}

// A level gone: the head differences taken with it go, and with either
// difference gone no mean head difference, gradient or coefficient stands.
void clearLevel(Work& w, const QString& level) {
  if (level == kL1 || level == kL2) w.clear(kD1);
  if (level == kL2 || level == kL3) w.clear(kD2);
  if (w.filled(kD1) && w.filled(kD2)) return;
  for (const QString& f : {kH, kGradient, kSTXS, kSTXS20}) w.clear(f);
}
}  // namespace

QString cellText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  const int type = v.typeId();
  if (type == QMetaType::Double || type == QMetaType::Float) return text::shortestText(v.toDouble());
  return v.toString().trimmed();
}

QVariant Outcome::valueAfter(const Row& row, const QString& field) const {
  QVariant v = row.value(field);
  for (const Change& c : changes)
    if (c.field == field) v = c.value;
  return v;
}

const QStringList& fallingHeadFields() {
  static const QStringList f = kTimeFields + QStringList{kJGSJ, kKSST, kZLST, kSTSX, kSW, kJZXS, kSTXS, kSTXS20};
  return f;
}

const QStringList& constantHeadFields() {
  static const QStringList f = kTimeFields + QStringList{kJGSJ, kL1, kL2, kL3, kD1, kD2, kH, kGradient, kQ, kPJSW, kJZXS, kSTXS, kSTXS20};
  return f;
}

Outcome fallingHeadEdit(const QString& fieldName, const Row& row, const FallingHeadSetup& s, const QVector<ViscosityRow>& water) {
  Work w(row);
  const QString field = fieldName.toUpper();
  // Without a listed apparatus there is no standpipe area: nothing is computed.
  if (!s.standpipeArea) return w.done();
  if (kTimeFields.contains(field)) {
    if (writeElapsed(w)) fallingHeadCoefficients(w, s);
  } else if (field == kKSST || field == kZLST) {
    const HeadRatio hr = headRatio(w.text(kKSST), w.text(kZLST));
    if (headGone(w)) {
      for (const QString& f : {kSTSX, kSTXS, kSTXS20}) w.clear(f);
    } else if (hr.action == Write::Clear) {
      w.clear(kSTSX);
    } else if (hr.action == Write::Set) {
      w.set(kSTSX, physcalc::asWritten(hr.log, 6));
      fallingHeadCoefficients(w, s);
    }
  } else if (field == kSW) {
    // A ratio never stands on a temperature that is gone.
    if (!w.filled(kSW)) w.clear(kJZXS);
    if (writeRatio(w, kSW, kFallingRatioDecimals, water) && !fallingHeadCoefficients(w, s))
      k20FromText(w, kFallingHeadPlaces, kFallingRatioDecimals);
  }
  return w.done();
}

Outcome fallingHeadRecalc(const Row& row, const FallingHeadSetup& s, const QVector<ViscosityRow>& water, RatioSource ratio) {
  Work w(row);
  // An unlisted apparatus computes nothing; none at all takes the coefficients along below.
  if (!s.standpipeArea && !s.noApparatus) return w.done();
  writeElapsed(w);
  const HeadRatio hr = headRatio(w.text(kKSST), w.text(kZLST));
  if (headGone(w)) {
    for (const QString& f : {kSTSX, kSTXS, kSTXS20}) w.clear(f);
    return w.done();
  }
  if (hr.action == Write::Clear) w.clear(kSTSX);
  else if (hr.action == Write::Set) w.set(kSTSX, physcalc::asWritten(hr.log, 6));
  if (ratio == RatioSource::Taken)
    keepRatio(w, kSW);
  else
    writeRatio(w, kSW, kFallingRatioDecimals, water);
  if (fallingHeadCoefficients(w, s) || !w.filled(kSTSX) || !w.filled(kJGSJ)) return w.done();
  // The readings give a coefficient, but the header it needs is gone: none stands.
  if (w.filled(kSTXS) || w.filled(kSTXS20)) w.say(kNoHeader);
  w.clear(kSTXS);
  w.clear(kSTXS20);
  return w.done();
}

Outcome constantHeadEdit(const QString& fieldName, const Row& row, const ConstantHeadSetup& s, const QVector<ViscosityRow>& water) {
  Work w(row);
  const QString field = fieldName.toUpper();
  if ((field == kL1 || field == kL2 || field == kL3) && !w.filled(field)) {
    // An edit that leaves a level empty has taken away a level that was read.
    clearLevel(w, field);
  } else if (field == kL1 || field == kL2 || field == kL3) {
    if (const auto d1 = headDifference(w.text(kL1), w.text(kL2))) w.set(kD1, physcalc::asWritten(*d1, 1));
    if (const auto d2 = headDifference(w.text(kL2), w.text(kL3))) w.set(kD2, physcalc::asWritten(*d2, 1));
    const Gradient g = gradient(w.text(kD1), w.text(kD2), tapDistance(s));
    if (g.meanHead) w.set(kH, physcalc::asWritten(*g.meanHead, 1));
    if (g.gradient) w.set(kGradient, physcalc::asWritten(*g.gradient, 4));
    constantHeadCoefficients(w, s);
  } else if (kTimeFields.contains(field)) {
    if (writeElapsed(w)) constantHeadCoefficients(w, s);
  } else if (field == kQ) {
    constantHeadCoefficients(w, s);
  } else if (field == kPJSW) {
    if (writeRatio(w, kPJSW, kConstantRatioDecimals, water) && !constantHeadCoefficients(w, s))
      k20FromText(w, kConstantHeadPlaces, kConstantRatioDecimals);
  }
  return w.done();
}

Outcome constantHeadLevelCleared(const QString& level, const Row& row) {
  Work w(row);
  const QString field = level.toUpper();
  if (field == kL1 || field == kL2 || field == kL3) clearLevel(w, field);
  return w.done();
}

Outcome constantHeadRecalc(const Row& row, const ConstantHeadSetup& s, const QVector<ViscosityRow>& water, RatioSource ratio) {
  Work w(row);
  writeElapsed(w);
  if (ratio == RatioSource::Taken)
    keepRatio(w, kPJSW);
  else
    writeRatio(w, kPJSW, kConstantRatioDecimals, water);
  const double l = tapDistance(s);
  if (w.filled(kH) && l > 0.00001) w.set(kGradient, physcalc::asWritten(w.number(kH) / l, 4));
  constantHeadCoefficients(w, s);
  return w.done();
}

Outcome constantHeadWhole(const Row& row, const ConstantHeadSetup& s, bool differencesTyped) {
  Work w(row);
  writeElapsed(w);
  keepRatio(w, kPJSW);
  if (!differencesTyped) {
    const auto difference = [&w](const QString& upper, const QString& lower, const QString& field) {
      if (!w.filled(upper) || !w.filled(lower)) {
        w.clear(field);
        return;
      }
      // Levels that give no positive difference leave the one stored.
      if (const auto d = headDifference(w.text(upper), w.text(lower))) w.set(field, physcalc::asWritten(*d, 1));
    };
    difference(kL1, kL2, kD1);
    difference(kL2, kL3, kD2);
  }
  const bool heads = w.filled(kL1) || w.filled(kL2) || w.filled(kL3) || w.filled(kD1) || w.filled(kD2);
  // Differences typed by hand leave the mean head difference as it stands.
  if (!differencesTyped) {
    const Gradient g = gradient(w.text(kD1), w.text(kD2), tapDistance(s));
    if (g.meanHead) w.set(kH, physcalc::asWritten(*g.meanHead, 1));
    else w.clear(kH);
  }
  const double l = tapDistance(s);
  if (w.filled(kH) && l > 0.00001) w.set(kGradient, physcalc::asWritten(w.number(kH) / l, 4));
  else w.clear(kGradient);
  if (constantHeadCoefficients(w, s)) return w.done();
  // No coefficient stands on head readings that give no mean head, nor on
  // readings whose apparatus values are gone.
  const bool readingsGiveK = w.filled(kH) && w.filled(kJGSJ) && w.filled(kQ);
  if ((heads && !w.filled(kH)) || readingsGiveK) {
    w.clear(kSTXS);
    w.clear(kSTXS20);
  }
  return w.done();
}

}  // namespace permrow
