/*
 * Turns one hydrometer reading into its temperature correction, effective depth, grain diameter
 * and two percentages finer. RecalcReading runs the steps in a fixed order and returns at the
 * first one it cannot carry out, keeping the cells filled so far; SettleReading calls it and then
 * empties the cells whose readings are missing. A result has three states: unset means the
 * calculation did not decide it, set but empty means the cell is to be blank, and set with a
 * number is a value. Header values and lookup tables are passed in, and texts for the user are
 * returned as messages and boxes.
 */
#include "peda/forms/grading/HydrometerCalc.h"

#include <cmath>

#include "platform/text/Numbers.h"

namespace hydrometercalc {

using physcalc::roundHalfEven;

namespace {
namespace msg {
const QString kNoHydrometer = QStringLiteral("颗分密度计窗口提示:请选择密度计编号!");
const QString kUnknownHydrometer = QStringLiteral("密度计表中没有这个编号的密度计!");
const QString kNotCalibrated = QStringLiteral("密度计号有误或\n密度计校正表中没有这个编号的密度计.\n请检查!");
const QString kTempOutside = QStringLiteral("温度 %1 超出温度校正值表的范围.\n请查正!");
const QString kNoViscosity = QStringLiteral("动力粘滞系数表内容为空.请检查!");
const QString kViscosityOutside = QStringLiteral("温度 %1 超出水动力粘滞系数表的温度范围!");
const QString kNoWater = QStringLiteral("水的比重表为空,请检查!");
const QString kWaterOutside = QStringLiteral("温度 %1 超出水比重表的温度范围!");
const QString kNoGs = QStringLiteral("请输入土粒比重的值!");
const QString kGsMeaningless = QStringLiteral("请检查比重值是否有意义!");
const QString kNoGsTable = QStringLiteral("土粒比重校正表中没有校正数据.\n请查正!");
const QString kGsOutside = QStringLiteral("比重值 %1 超出比重校正值表的范围,请查正!");
const QString kZeroTime = QStringLiteral("颗分密度计: 下沉时间为0,无法计算土粒直径!");
const QString kGsIsWater = QStringLiteral("颗分密度计: 土粒比重不大于水的比重,无法计算土粒直径!");
const QString kZeroMass = QStringLiteral("颗分密度计: 密度计试验取样干土质量为0,无法计算小于某粒径土质量百分数!");
const QString kZeroPercent = QStringLiteral("颗分密度计: 土粒占总土百分含量为0,无法计算小于某粒径总土质量百分数!");
}  // namespace msg

// Table keys are single precision, so an entered 20.1 does not equal the stored key exactly;
// differences below this count as a match.
constexpr double kTolerance = 1e-5;
// The density of water at 20 °C in g/l, as the single-precision constant of the calculation.
const double kWaterDensity = static_cast<double>(998.232f);

// A cell's text as a number; a text that is no number reads as 0.
double number(const QString& text) {
  double v = 0.0;
  return text::parseNumber(text, &v) ? v : text::parseLeadingNumber(text);
}
QString fixed2(double v) { return text::formatFixed(v, 2); }
}  // namespace

// Interpolates linearly between neighbouring rows and needs keys in ascending order. With keys 20
// and 22 and values 0 and 0.6, t = 21 gives (21 - 20) * 0.6 / 2 + 0 = 0.3. *value is written only
// when the result is Found.
Lookup TableLookup(const Table& table, double t, double* value) {
  const qsizetype n = std::min(table.keys.size(), table.values.size());
  if (n == 0) return Lookup::Empty;
  const double first = static_cast<double>(table.keys[0]), last = static_cast<double>(table.keys[n - 1]);
  // The end rows are matched before the range test, so 19.999995 against a first key of 20 gives
  // the first value and is not Outside.
  if (std::fabs(t - first) < kTolerance) {
    *value = table.values[0];
    return Lookup::Found;
  }
  if (std::fabs(t - last) < kTolerance) {
    *value = table.values[n - 1];
    return Lookup::Found;
  }
  // Written as a negated condition so that a NaN, for which every comparison is false, also ends
  // as Outside.
  if (!(t - first >= kTolerance && t - last <= kTolerance)) return Lookup::Outside;
  for (qsizetype i = 1; i < n; ++i) {
    const double xi = static_cast<double>(table.keys[i]);
    // The first key not below t closes the interval, and the row before it opens it.
    if (t - xi < kTolerance) {
      const double x0 = static_cast<double>(table.keys[i - 1]);
      const double y0 = table.values[i - 1], y1 = table.values[i];
      if (std::fabs(xi - x0) < kTolerance) {  // two rows of one key: no slope between them
        *value = y1;
        return Lookup::Found;
      }
      const double v = (t - x0) * (y1 - y0) / (xi - x0) + y0;
      *value = table.singleValues ? static_cast<double>(static_cast<float>(v)) : v;
      return Lookup::Found;
    }
  }
  return Lookup::Outside;
}

int HydrometerType(const QString& kind) {
  const QString k = kind.trimmed();
  if (k == QStringLiteral("甲")) return 1;
  if (k == QStringLiteral("乙")) return 2;
  return 0;
}

// The result is ok when the calculation may go on. An empty table or a value outside it leaves ok
// unset and gives a message.
GsCorrection LookupGsCorrection(float gs, const Table& table) {
  GsCorrection out;
  // Such a small value is not looked up: the message is given, ok is true and the correction keeps
  // its initial value.
  if (gs <= 0.3f) {
    out.ok = true;
    out.message = msg::kGsMeaningless;
    return out;
  }
  double c = 0.0;
  switch (TableLookup(table, static_cast<double>(gs), &c)) {
    case Lookup::Empty:
      out.message = msg::kNoGsTable;
      return out;
    case Lookup::Outside:
      out.message = msg::kGsOutside.arg(fixed2(static_cast<double>(gs)));
      return out;
    case Lookup::Found:
      break;
  }
  out.ok = true;
  out.correction = static_cast<float>(c);
  return out;
}

double CorrectedReading(int type, double reading, double tempCorrection, double meniscus, double dispersant,
                        double gsCorrection) {
  const double r = type == 2 ? reading - 1.0 : reading;
  const double x = r + tempCorrection + meniscus - dispersant;
  return type == 2 ? x * gsCorrection * kWaterDensity : x * gsCorrection;
}

// Stokes' law solved for the diameter in mm, with the depth in cm, minutes turned into seconds and
// the viscosity scaled by 1e-6. Viscosity 1.0, depth 10, gs 2.70, water 1.0 and 1 minute give
// sqrt(180 / 99960), about 0.0424.
std::optional<float> StokesDiameter(float viscosity, double waterGs, float gs, float depth, double minutes) {
  if (depth < 0.0f) return std::nullopt;
  const double numerator = static_cast<double>(viscosity) * 18000000.0 * static_cast<double>(1e-6f) * static_cast<double>(depth);
  const double denominator =
      (static_cast<double>(gs) - waterGs) * 1.0 * static_cast<double>(9.8f) * 100.0 * minutes * 60.0;
  // Covers grains no denser than water, a time of 0 and NaN, which would otherwise end in a
  // division by zero or the root of a negative number.
  if (!(denominator > 0.0)) return std::nullopt;
  const double d = std::sqrt(numerator / denominator);
  if (!std::isfinite(d)) return std::nullopt;
  return static_cast<float>(d);
}

// The order matters: SettleReading derives from it which cells a missing reading leaves without
// ground. ok turns true once the diameter is settled, even if the percentages are not.
ReadingOutcome RecalcReading(const Reading& row, const Header& h, const Tables& t) {
  ReadingOutcome out;
  // 1. The hydrometer and its type.
  if (h.hydrometer.trimmed().isEmpty()) {
    out.messages << msg::kNoHydrometer;
    return out;
  }
  if (!t.hydrometerFound) {
    out.boxes << msg::kUnknownHydrometer;
    return out;
  }
  const int type = t.type;
  if (type != 1 && type != 2) return out;
  // 2.-4. Temperature correction.
  if (row.temperature.trimmed().isEmpty()) return out;
  const double temperature = number(row.temperature);
  double mT = 0.0;
  switch (TableLookup(t.temperature, temperature, &mT)) {
    case Lookup::Empty:
      return out;
    case Lookup::Outside:
      out.messages << msg::kTempOutside.arg(fixed2(temperature));
      return out;
    case Lookup::Found:
      break;
  }
  // Type 2 corrections are a few ten-thousandths, which two decimals would round to 0. The rounded
  // value, the one shown, also enters the corrected reading.
  mT = roundHalfEven(mT, type == 1 ? 2 : 5);
  out.tempCorrection = Cell(mT);
  // 5.-6. Corrected reading.
  if (row.reading.trimmed().isEmpty()) return out;
  const double reading = number(row.reading);
  const bool hasMeniscus = !row.meniscus.trimmed().isEmpty();
  // A missing meniscus counts as 0 here, but the percentages that use x0 are not computed without
  // it.
  const double x0 = CorrectedReading(type, reading, mT, hasMeniscus ? number(row.meniscus) : 0.0,
                                     static_cast<double>(h.dispersant), static_cast<double>(h.gsCorrection));
  // 7.-9. Effective depth.
  if (!t.calibrated) {
    out.boxes << msg::kNotCalibrated;
    return out;
  }
  // Uses the reading as entered, not the corrected one. The cell gets two decimals, while the
  // diameter below is computed from the unrounded depth.
  const float depth = t.lb * static_cast<float>(reading) + t.la;
  out.depth = Cell(roundHalfEven(static_cast<double>(depth), 2));
  // No settling distance means no diameter: the cell is blanked and the reading counts as settled,
  // which lets SettleReading blank the percentages too.
  if (depth <= 0.0f) {
    out.diameter = Cell();
    out.ok = true;
    return out;
  }
  // 10. Stokes diameter.
  if (row.time.trimmed().isEmpty()) return out;
  const double minutes = number(row.time);
  double eta = 0.0, gw = 0.0;
  switch (TableLookup(t.viscosity, temperature, &eta)) {
    case Lookup::Empty:
      out.messages << msg::kNoViscosity;
      return out;
    case Lookup::Outside:
      out.messages << msg::kViscosityOutside.arg(fixed2(temperature));
      return out;
    case Lookup::Found:
      break;
  }
  switch (TableLookup(t.water, temperature, &gw)) {
    case Lookup::Empty:
      out.messages << msg::kNoWater;
      return out;
    case Lookup::Outside:
      out.messages << msg::kWaterOutside.arg(fixed2(temperature));
      return out;
    case Lookup::Found:
      break;
  }
  if (h.gs < 1e-5f) {
    out.messages << msg::kNoGs;
    return out;
  }
  if (!(minutes > 0.0)) {
    out.diameter = Cell();
    out.messages << msg::kZeroTime;
    return out;
  }
  const auto d = StokesDiameter(static_cast<float>(eta), gw, h.gs, depth, minutes);
  // Depth and time are already known to be positive here, so what remains is mainly a grain
  // specific gravity not above that of water.
  if (!d) {
    out.diameter = Cell();
    out.messages << msg::kGsIsWater;
    return out;
  }
  out.diameter = Cell(roundHalfEven(static_cast<double>(*d), 4));
  // 11.-13. Percentages finer.
  out.ok = true;
  if (!hasMeniscus) return out;
  // The coarse flag switches mass and percentage together, as the share of the total belongs to
  // the sample the mass was taken from.
  const float m = h.coarse ? h.mass2 : h.mass0075;
  const float p = h.coarse ? h.percent2 : h.percent0075;
  const double y = x0 * 100.0;
  if (!(m > 1e-6f)) {
    out.percentTest = Cell();
    out.percentTotal = Cell();
    out.messages << msg::kZeroMass;
    return out;
  }
  // Both percentages come from one unrounded value, so that with all the
  // soil finer (p = 100) the two columns are the same number.
  const double ofTest = y / static_cast<double>(m);
  // With x0 = 12 and m = 30 this is 12 * 100 / 30 = 40; if that sample is 85 percent of the total
  // soil, the next column gets 40 * 85 / 100 = 34.
  out.percentTest = Cell(roundHalfEven(ofTest, 2));
  if (!(p > 1e-6f)) {
    out.percentTotal = Cell();
    out.messages << msg::kZeroPercent;
    return out;
  }
  out.percentTotal = Cell(roundHalfEven(ofTest * static_cast<double>(p) / 100.0, 2));
  return out;
}

// Values already computed are kept. Cells left unset for another reason, such as an unknown
// hydrometer or an empty table, stay unset, so a caller can tell "blank this" from "not decided".
ReadingOutcome SettleReading(const Reading& row, const Header& header, const Tables& tables) {
  ReadingOutcome out = RecalcReading(row, header, tables);
  // Listed in the order of calculation; the index from below counts in this array.
  std::optional<Cell>* const cells[] = {&out.tempCorrection, &out.depth, &out.diameter, &out.percentTest,
                                        &out.percentTotal};
  const auto lacks = [](const QString& text) { return text.trimmed().isEmpty(); };
  // The first cell without ground: the calculation takes the readings in this order.
  int from = 5;
  // The earliest missing reading wins: with a temperature but no reading, from is 1, so the
  // correction stays and depth, diameter and both percentages are emptied. With nothing missing,
  // from stays 5 and the loop does nothing.
  if (lacks(row.temperature)) from = 0;
  else if (lacks(row.reading)) from = 1;
  else if (lacks(row.time)) from = 2;
  else if (lacks(row.meniscus) || (out.ok && out.diameter && !*out.diameter)) from = 3;
  for (int i = from; i < 5; ++i)
    if (!*cells[i]) *cells[i] = Cell();
  return out;
}

}  // namespace hydrometercalc
