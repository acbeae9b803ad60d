/*
 * Turns the numbers of a consolidation test into results and knows nothing of windows or the
 * database. Void ratio, calibration and load steps are worked out in single precision, and the
 * results are brought back to decimal values before rounding. Control for the steps runs from
 * recalcSteps, which asks quickFactor for K when the quick method is on, looks up the instrument
 * deformation of each step and hands both to computeStep. formulaOfRows runs that same path twice
 * on copies to tell which formula produced stored values. The functions keep no state between
 * calls; the tables are constant.
 */
#include "peda/forms/consolidation/ConsolidationCalc.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/text/Numbers.h"

namespace gjcalc {

namespace msg {
// The extern declarations in the header give these constants external linkage, so the header has
// to stay included here; a namespace-scope const would otherwise be local to this file.
const QString kNoMoisture = QStringLiteral("先输入试验前含水量,才可以自动计算孔隙比!");
const QString kNoDensity = QStringLiteral("先输入试样密度,才可以自动计算孔隙比!");
const QString kNoGravity = QStringLiteral("先输入土粒比重,才可以自动计算孔隙比!");
const QString kNoHeight = QStringLiteral("请输入试样高度！");
const QString kNoInstrumentRow = QStringLiteral("先输入固结仪,才可以自动计算压缩后试样高!");
const QString kNoInstrumentAll = QStringLiteral("先输入固结仪,才可以计算压缩后试样高!");
const QString kNoCalibration = QStringLiteral("固结仪校正变形表中没有这个型号的固结仪!");
// deformationAt fills the three places: the pressure asked for, then the first and last
// calibration pressure, each with three decimals.
const QString kOutOfCalibration = QStringLiteral("压力%1超出固结仪器变形校正值表%2-%3的范围.\n请查证!");
const QString kQuickLastTwo = QStringLiteral("最后一级压力必须有两条记录才能计算!");
const QString kQuickZeroDivisor =
    QStringLiteral("快速法:最后一级压力第一条记录的读数等于仪器变形,无法计算校正系数,未计算!");
}  // namespace msg

namespace {
// The value a single-precision number stands for: its shortest decimal text
// (20.1f is 20.1, not 20.100000381…), so stored masses read as they were typed.
double single(float f) {
  // A NaN or an infinity has no usable decimal text, so it becomes 0 and does not spread into the
  // results.
  if (!std::isfinite(f)) return 0.0;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  // to_chars writes no terminating zero, so the text is bounded by r.ptr before strtod reads it.
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}
double round3(double v) { return physcalc::roundHalfEven(v, 3); }
}  // namespace

// ---- Result columns.

const std::vector<Interval>& fixedIntervals() {
  // The first 13 entries join end to end from 0 to 6400 kPa; the last six are wider spans over the
  // same range. The p2 of the shifted entries must stay distinct, because resultColumns makes one
  // void ratio column from each and a repeated p2 would give the same column twice.
  static const std::vector<Interval> kIntervals = {
      {0, 50, 1, true},        {50, 100, 1, true},      {100, 200, 2, true},    {200, 300, 2, true},
      {300, 400, 2, true},     {400, 500, 2, true},     {500, 600, 2, true},    {600, 800, 3, true},
      {800, 1000, 3, true},    {1000, 1200, 3, true},   {1200, 1600, 4, true},  {1600, 3200, 5, true},
      {3200, 6400, 5, true},   {200, 400, 6, false},    {400, 600, 6, false},   {400, 800, 6, false},
      {500, 800, 6, false},    {800, 1200, 6, false},   {800, 1600, 6, false}};
  return kIntervals;
}

const std::vector<int>& fromP0Increments() {
  static const std::vector<int> kIncrements = {50, 100, 200, 300, 400, 500, 600, 800, 1000, 1200, 1600, 3200, 6400};
  return kIncrements;
}

QString pressureCode(int kPa) {
  // Integer division would turn 50 into "0", the code of 0 kPa, so 50 has its own. The interval 0
  // to 50 therefore gives GJ_AV0_05. Other pressures need to be multiples of 100 to keep distinct
  // codes: 250 would read "2", like 200.
  if (kPa == 50) return QStringLiteral("05");
  return QString::number(kPa / 100);
}

QString avColumn(const Interval& i, bool shifted) {
  return QStringLiteral("GJ_AV%1_%2%3").arg(pressureCode(i.p1), pressureCode(i.p2), shifted ? QStringLiteral("P0") : QString());
}
QString esColumn(const Interval& i, bool shifted) {
  return QStringLiteral("GJ_ES%1_%2%3").arg(pressureCode(i.p1), pressureCode(i.p2), shifted ? QStringLiteral("P0") : QString());
}
QString voidRatioColumn(int p2) {
  return p2 == 0 ? QStringLiteral("GJ_EP0") : QStringLiteral("GJ_E%1P0").arg(pressureCode(p2));
}
QString avFromP0Column(int d) { return QStringLiteral("GJ_AVP0_%1P0").arg(pressureCode(d)); }
QString esFromP0Column(int d) { return QStringLiteral("GJ_ESP0_%1P0").arg(pressureCode(d)); }

const std::vector<CvPressure>& cvPressures() {
  // The codes are spelled out because pressureCode cannot give them: 12.5 and 25 are no hundreds,
  // and 50 is "050" here but "05" in the interval columns.
  static const std::vector<CvPressure> kPressures = {
      {12.5, "0125"}, {25, "025"}, {50, "050"}, {100, "1"},   {200, "2"},   {300, "3"},   {400, "4"},
      {500, "5"},     {600, "6"},  {800, "8"},  {1000, "10"}, {1200, "12"}, {1600, "16"}, {3200, "32"}};
  return kPressures;
}

QString cvColumn(int method, const CvPressure& p) {
  return QStringLiteral("GJ_T%1CV%2").arg(method).arg(QLatin1String(p.code));
}

std::vector<ResultColumn> resultColumns() {
  // The list comes to 132 columns: 1 for GJ_EP0, 19 x 2 plain, 13 x 3 shifted, 13 x 2 from P0 and
  // 2 x 14 coefficients of consolidation.
  std::vector<ResultColumn> out;
  out.push_back({voidRatioColumn(0), 3});
  for (const Interval& i : fixedIntervals()) {
    out.push_back({avColumn(i, false), 3});
    out.push_back({esColumn(i, false), 2});
    if (!i.shifted) continue;
    out.push_back({avColumn(i, true), 3});
    out.push_back({esColumn(i, true), 2});
    out.push_back({voidRatioColumn(i.p2), 3});
  }
  for (int d : fromP0Increments()) {
    out.push_back({avFromP0Column(d), 3});
    out.push_back({esFromP0Column(d), 2});
  }
  for (int method : {90, 50})
    for (const CvPressure& p : cvPressures()) out.push_back({cvColumn(method, p), 5});
  return out;
}

// ---- Initial void ratio.

Cell initialVoidRatio(double w, double rho, double gs, QString* message) {
  // Only the first missing value is reported, so with both w and rho absent the message asks for
  // w. On success *message is left untouched.
  const QString* refusal = nullptr;
  if (std::fabs(w) < 0.001)
    refusal = &msg::kNoMoisture;
  else if (std::fabs(rho) < 0.001)
    refusal = &msg::kNoDensity;
  else if (std::fabs(gs) < 0.001)
    refusal = &msg::kNoGravity;
  if (refusal) {
    if (message) *message = *refusal;
    return std::nullopt;
  }
  // The test above keeps rho away from zero. With w = 20, Gs = 2.70 and rho = 2.00 this is 1.2 x
  // 2.70 / 2.00 - 1, about 0.62.
  const float e = (1.0f + 0.01f * static_cast<float>(w)) * static_cast<float>(gs) * 1.0f / static_cast<float>(rho) - 1.0f;
  return physcalc::asWritten(single(e), 3);
}

// ---- Deformation of the consolidometer.

Deformation deformationAt(const std::vector<CalibrationPoint>& points, float p) {
  Deformation out;
  if (points.empty()) {
    out.message = msg::kNoCalibration;
    return out;
  }
  const float first = points.front().pressure;
  const float last = points.back().pressure;
  // The tolerance is absolute, while neighbouring floats from 128 kPa up lie more than 1e-5 apart.
  // At such pressures only an equal value passes as the end of the table.
  if (p - first < -1e-5f || p - last > 1e-5f) {
    out.status = DeformationStatus::OutOfRange;
    out.message = msg::kOutOfCalibration.arg(text::formatFixed(p, 3), text::formatFixed(first, 3), text::formatFixed(last, 3));
    return out;
  }
  size_t k = points.size() - 1;
  for (size_t i = 0; i < points.size(); ++i)
    if (p - points[i].pressure < 1e-5f) {
      k = i;
      break;
    }
  out.status = DeformationStatus::Ok;
  // No point lies before the first one, so its deformation is taken as it stands; a table with a
  // single row also ends here.
  if (k == 0) {
    out.value = points[0].deformation;
  } else {
    // Point k is the first one at or above p, so p lies between a and b. With 0.05 mm at 100 kPa
    // and 0.08 mm at 200 kPa, p = 150 gives 0.05 + 0.03 x 50 / 100 = 0.065 mm.
    const CalibrationPoint& a = points[k - 1];
    const CalibrationPoint& b = points[k];
    const double span = static_cast<double>(b.pressure) - static_cast<double>(a.pressure);
    // Two calibration rows at one pressure (within single precision): the later one counts.
    out.value = std::fabs(span) < 1e-9 ? b.deformation
                                       : a.deformation + (b.deformation - a.deformation) *
                                                             (static_cast<double>(p) - static_cast<double>(a.pressure)) / span;
  }
  return out;
}

// ---- Load steps.

void computeStep(StepRow& row, double h0, double e0, double d, double k) {
  if (!row.reading) return;
  // With S = 1.0, d = 0.1 and k = 1 the net compression is 0.9. For H0 = 20 and e0 = 0.8 the
  // height becomes 19.1 and the void ratio 0.8 - 1.8 x 0.9 / 20 = 0.719.
  const float net = static_cast<float>(k) * (static_cast<float>(*row.reading) - static_cast<float>(d));
  const float fh0 = static_cast<float>(h0);
  const float fe0 = static_cast<float>(e0);
  // The float is turned into its decimal value first, because the extra digits of a plain widening
  // could tip a tie at the third decimal the wrong way.
  row.height = round3(single(fh0 - net));
  if (h0 > 0.01) row.voidRatio = round3(single(fe0 - (1.0f + fe0) * net / fh0));
}

QuickFactor quickFactor(const std::vector<StepRow>& rows, const DeformationLookup& deformation) {
  QuickFactor out;
  // The method needs two rows at the last pressure and at least one earlier row to correct.
  if (rows.size() <= 2) return out;
  const StepRow& last = rows[rows.size() - 1];
  const StepRow& prev = rows[rows.size() - 2];
  const double pL = last.pressure.value_or(0.0), sL = last.reading.value_or(0.0);
  const double pP = prev.pressure.value_or(0.0), sP = prev.reading.value_or(0.0);
  const double dP = deformation ? deformation(pP).value_or(0.0) : 0.0;
  const double dL = deformation ? deformation(pL).value_or(0.0) : 0.0;
  // Pressures are tested before readings, so differing last pressures are reported even while the
  // readings are still blank.
  if (std::fabs(pP - pL) >= 1e-6) {
    out.status = QuickStatus::UnequalLastPressures;
    return out;
  }
  // A blank reading was read as 0 and stops here; written as a negation, the test also catches
  // NaN.
  if (!(sP > 0.0) || !(sL > 0.0)) {
    out.status = QuickStatus::ReadingNotPositive;
    return out;
  }
  // Readings and deformations are single-precision values; a divisor below a
  // thousandth of a dial division is none.
  const float divisor = static_cast<float>(sP) - static_cast<float>(dP);
  if (std::fabs(divisor) < 1e-6f) {
    out.status = QuickStatus::ZeroDivisor;
    return out;
  }
  out.status = QuickStatus::Ok;
  // With S_L = 1.25, S_P = 1.05 and 0.05 deformation for both, K = 1.20 / 1.00 = 1.2. Scaling the
  // second to last row by K gives it the net compression of the last one, so both end at the same
  // height.
  out.k = (static_cast<float>(sL) - static_cast<float>(dL)) / divisor;
  return out;
}

bool recalcSteps(std::vector<StepRow>& rows, const RecalcInput& in, const DeformationLookup& deformation, QString* message) {
  auto say = [&](const QString& m) {
    if (message) *message = m;
  };
  double k = 1.0;
  // K is settled before height and instrument are checked, so a refusal by the quick method hides
  // those two messages.
  if (in.quick) {
    const QuickFactor q = quickFactor(rows, deformation);
    switch (q.status) {
      case QuickStatus::Ok:
        k = q.k;
        break;
      case QuickStatus::UnequalLastPressures:
        say(msg::kQuickLastTwo);
        return false;
      case QuickStatus::ZeroDivisor:
        say(msg::kQuickZeroDivisor);
        return false;
      // These states are met while the readings are still being entered, and they return without a
      // message; *message keeps what the caller had in it.
      case QuickStatus::TooFewRows:
      case QuickStatus::ReadingNotPositive:
        return false;
    }
  }
  if (in.h0 < 1e-6) {
    say(msg::kNoHeight);
    return false;
  }
  if (in.instrument.trimmed().isEmpty()) {
    say(msg::kNoInstrumentAll);
    return false;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    StepRow& r = rows[i];
    if (!r.pressure || !r.reading) continue;
    const double d = deformation ? deformation(*r.pressure).value_or(0.0) : 0.0;
    // The last row is chosen by position and stays unscaled, since K already brings the earlier
    // rows up to its reading.
    const bool scaled = in.quick && i + 1 < rows.size();
    computeStep(r, in.h0, in.e0, d, scaled ? k : 1.0);
  }
  // True means the inputs were accepted, even if rows were skipped for a blank pressure or
  // reading.
  return true;
}

FormulaCheck formulaOfRows(const std::vector<StepRow>& rows, const RecalcInput& in, const DeformationLookup& deformation) {
  FormulaCheck out;
  out.quick = quickFactor(rows, deformation);
  auto computed = [&](bool quick, std::vector<StepRow>* r) {
    *r = rows;
    // The stored results are cleared from the copy first. Otherwise a row that recalcSteps skips
    // would keep its old values and be found equal to itself.
    for (StepRow& row : *r) row.height = row.voidRatio = std::nullopt;
    RecalcInput i = in;
    i.quick = quick;
    return recalcSteps(*r, i, deformation);
  };
  std::vector<StepRow> standard, quick;
  const bool standardOk = computed(false, &standard);
  const bool quickOk = computed(true, &quick);
  // Two blanks agree, a blank and a number do not. The limit is half a unit of the third decimal,
  // so 19.100 and 19.101 differ.
  auto same = [](const Cell& a, const Cell& b) { return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 0.0005); };
  // A formula whose calculation was refused starts as false and cannot be matched by any row.
  bool any = false, asStandard = standardOk, asQuick = quickOk;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].height && !rows[i].voidRatio) continue;
    any = true;
    asStandard = asStandard && same(rows[i].height, standard[i].height) && same(rows[i].voidRatio, standard[i].voidRatio);
    asQuick = asQuick && same(rows[i].height, quick[i].height) && same(rows[i].voidRatio, quick[i].voidRatio);
  }
  if (!any) out.formula = StepFormula::None;
  else if (asQuick && (in.quick || !asStandard)) out.formula = StepFormula::Quick;
  else if (asStandard) out.formula = StepFormula::Standard;
  else out.formula = StepFormula::Neither;
  return out;
}

QString formulaText(const FormulaCheck& c, bool quickShown) {
  const QString head = QStringLiteral("压缩后试样高与孔隙比:");
  switch (c.formula) {
    case StepFormula::None:
      if (quickShown && c.quick.status != QuickStatus::Ok)
        return head + QStringLiteral("尚未计算(快速法:最后一级压力的两条读数都输入后,各级按校正系数K计算)");
      return head + QStringLiteral("尚未计算");
    case StepFormula::Standard:
      return head + QStringLiteral("按标准固结公式计算") + (quickShown ? QStringLiteral(",与所选的快速法不符,请按\"计算\"") : QString());
    case StepFormula::Quick:
      // This result is reached only when the quick calculation succeeded, so K is a valid factor
      // here.
      return head + QStringLiteral("按快速法公式计算(校正系数K=%1)").arg(text::formatFixed(c.quick.k, 4)) +
             (quickShown ? QString() : QStringLiteral(",与所选的标准固结不符,请按\"计算\""));
    case StepFormula::Neither:
      return head + QStringLiteral("与当前试样高度、孔隙比或固结仪的计算结果不符,请按\"计算\"");
  }
  return {};
}

std::vector<FallingReading> fallingReadings(const std::vector<StepRow>& rows) {
  std::vector<FallingReading> out;
  const StepRow* previous = nullptr;
  for (size_t i = 0; i < rows.size(); ++i) {
    const StepRow& r = rows[i];
    if (!r.pressure || !r.reading || !std::isfinite(*r.pressure) || !std::isfinite(*r.reading)) continue;
    // Compared as the grid shows them: pressures to 0.1 kPa, readings to 0.001 mm.
    if (previous && *r.pressure >= *previous->pressure - 0.05 && *r.reading < *previous->reading - 0.0005)
      out.push_back({int(i), *r.pressure, *r.reading, *previous->pressure, *previous->reading});
    // A flagged step still becomes the one compared with next. Readings 0.90, 0.09, 0.95 under
    // rising pressure flag only the second.
    previous = &r;
  }
  return out;
}

QString fallingReadingText(const FallingReading& f) {
  const auto plain = [](double v, int decimals) { return text::formatFixedTrimmed(v, decimals); };
  return QStringLiteral("量表读数%1mm小于上一级(%2kPa)的%3mm:压力%4,读数却减小,请检查!")
      .arg(plain(f.reading, 3), plain(f.previousPressure, 1), plain(f.previousReading, 3),
           f.pressure > f.previousPressure + 0.05 ? QStringLiteral("增大") : QStringLiteral("未减小"));
}

// ---- Moisture and density determinations.

MoistureColumn moistureColumn(const QString& field) {
  // Field names match in either case. An unknown name becomes Other, for which recalcMoisture
  // derives no masses but still works out the moisture.
  const QString f = field.toUpper();
  if (f == QLatin1String("HSL_HG_HH")) return MoistureColumn::Tin;
  if (f == QLatin1String("HSL_HG_HZ")) return MoistureColumn::Tare;
  if (f == QLatin1String("HSL_HG_HZST")) return MoistureColumn::TinWet;
  if (f == QLatin1String("HSL_HG_HZGT")) return MoistureColumn::TinDry;
  if (f == QLatin1String("HSL_HG_ST")) return MoistureColumn::Wet;
  if (f == QLatin1String("HSL_HG_GT")) return MoistureColumn::Dry;
  return MoistureColumn::Other;
}

MoistureRow recalcMoisture(const MoistureRow& in, MoistureColumn edited, std::optional<double> lookedUpTare) {
  MoistureRow r = in;
  if (edited == MoistureColumn::Tin && lookedUpTare) r.tare = single(static_cast<float>(*lookedUpTare));
  // The masses are differences of the typed masses, taken on their decimal
  // values: 40.10 - 20.00 is 20.1, not the 20.099998 of single precision.
  const double t = r.tare.value_or(0.0);
  if (t > 1e-5) {
    // An edited gross mass gives the net mass, and the block below goes the other way. A new tin
    // runs both: net masses follow from the gross ones, then a gross mass that was blank is filled
    // from its net mass.
    if (edited == MoistureColumn::TinWet || edited == MoistureColumn::TinDry || edited == MoistureColumn::Tin) {
      if (r.tinWet) r.wet = *r.tinWet - t;
      if (r.tinDry) r.dry = *r.tinDry - t;
    }
    if (edited == MoistureColumn::Wet || edited == MoistureColumn::Dry || edited == MoistureColumn::Tin) {
      if (r.wet) r.tinWet = *r.wet + t;
      if (r.dry) r.tinDry = *r.dry + t;
    }
  }
  // Wet 25.20 and dry 21.00 give 4.20 x 100 / 21.00 = 20.0 %.
  if (r.wet && r.dry && *r.dry > 0.0001) r.moisture = physcalc::roundHalfEven((*r.wet - *r.dry) * 100.0 / *r.dry, 1);
  return r;
}

DensityColumn densityColumn(const QString& field) {
  const QString f = field.toUpper();
  if (f == QLatin1String("MD_HD_HDH")) return DensityColumn::Ring;
  if (f == QLatin1String("MD_HD_HDZL")) return DensityColumn::RingMass;
  if (f == QLatin1String("MD_HD_SYTJ")) return DensityColumn::Volume;
  if (f == QLatin1String("MD_HD_HSTZ")) return DensityColumn::RingWet;
  if (f == QLatin1String("MD_HD_STZ")) return DensityColumn::Wet;
  return DensityColumn::Other;
}

DensityRow recalcDensity(const DensityRow& in, DensityColumn edited, const std::optional<RingLookup>& ring) {
  DensityRow r = in;
  // The ring values go in before the masses are derived, so the wet mass below already uses the
  // new ring mass. They are applied whichever column was edited.
  if (ring) {
    r.volume = physcalc::roundHalfEven(ring->volume, 2);
    r.ringMass = physcalc::roundHalfEven(ring->mass, 2);
  }
  const double mr = r.ringMass.value_or(0.0);
  if (edited == DensityColumn::RingWet || edited == DensityColumn::RingMass || edited == DensityColumn::Ring) {
    if (mr > 1e-5 && r.ringWet.value_or(0.0) > 1e-5) r.wet = round3(*r.ringWet - mr);
  } else if (edited == DensityColumn::Wet) {
    if (mr > 1e-5 && r.wet) r.ringWet = round3(mr + *r.wet);
  }
  // Ring plus soil 160.00 with a ring of 40.00 leaves 120.00 of wet soil; in a volume of 60.00
  // that is 2.000. If either value is missing the density keeps what it had.
  if (r.wet.value_or(0.0) > 1e-5 && r.volume.value_or(0.0) > 1e-5) r.density = round3(*r.wet / *r.volume);
  return r;
}

Cell midrange(const std::vector<physcalc::Determination>& rows) {
  Cell lo, hi;
  for (const physcalc::Determination& d : rows) {
    // Determinations that are excluded or have no value do not move the limits. Values 20.1, 20.5
    // and 21.3 give 20.7, where the mean would be about 20.63.
    if (!d.participates || !d.value) continue;
    if (!lo || *d.value < *lo) lo = d.value;
    if (!hi || *d.value > *hi) hi = d.value;
  }
  // lo and hi are first set by the same row, so testing one covers both.
  if (!lo) return std::nullopt;
  return (*lo + *hi) / 2.0;
}

}  // namespace gjcalc
