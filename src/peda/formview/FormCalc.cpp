/*
 * Calculates the values behind the test forms' rows: rounding, averages of parallel determinations
 * with their tolerances, physical ranges, and weighings in a container. A Cell is an optional
 * number, and an empty one stays empty instead of counting as zero. For a weighing row,
 * recalcContainerRow derives masses and result from the edited column, tinFaults words what is
 * impossible in a row, and withoutImpossibleResults uses those faults to drop values that must not
 * stand. The functions work on copies and share no state.
 */
#include "peda/formview/FormCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/text/Numbers.h"

namespace physcalc {

// Rounds on the decimal digits of the value rather than by binary arithmetic, with ties going to
// the even digit: 2.345 becomes 2.34 and 2.355 becomes 2.36 at two decimals. NaN and infinity pass
// through.
double roundHalfEven(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  decimals = std::clamp(decimals, 0, 15);
  int exp10 = 0;
  const std::string digits = text::significantDigits(v, &exp10).toStdString();
  // For 12.345 at two decimals exp10 is 1 and four digits are kept; the next digit is a 5 with
  // nothing behind it and the kept 4 is even, so the result is 12.34.
  const int keep = exp10 + 1 + decimals;  // digits before the rounding place
  if (keep >= static_cast<int>(digits.size())) return v;
  // The first digit lies beyond the rounding place, as for 0.004 at one decimal, so the value is
  // under half a unit. With keep at 0 the first digit itself still decides: 0.06 becomes 0.1.
  if (keep < 0) return 0.0;
  const char next = digits[keep];
  const bool restNonZero = digits.find_first_not_of('0', keep + 1) != std::string::npos;
  const bool lastOdd = keep > 0 && ((digits[keep - 1] - '0') % 2 == 1);
  const bool up = next > '5' || (next == '5' && (restNonZero || lastOdd));
  std::string number = digits.substr(0, keep);
  if (number.empty()) number = "0";
  // The carry runs left through nines: 9.996 at two decimals keeps "999", turns it into "000" and
  // gains a leading 1, giving "1000", which is 10.00.
  if (up) {
    int i = static_cast<int>(number.size()) - 1;
    while (i >= 0 && number[i] == '9') number[i--] = '0';
    if (i < 0)
      number.insert(number.begin(), '1');
    else
      ++number[i];
  }
  // number holds the value times 10^decimals.
  const double r = std::strtod((number + "e-" + std::to_string(decimals)).c_str(), nullptr);
  return v < 0 ? -r : r;
}

Cell roundCell(const Cell& c, int decimals) {
  if (!c) return std::nullopt;
  return roundHalfEven(*c, decimals);
}

// Gives the number a reader of the shown text would see, so that checks agree with the display. A
// text that does not parse leaves the value as it was.
double asWritten(double v, int decimals) {
  double out = 0.0;
  if (!text::parseNumber(text::formatFixed(v, decimals), &out)) return v;
  return out;
}

bool isPositive(const Cell& c) { return c && *c > kPresent; }

Cell blankUnlessPositive(const Cell& c) {
  if (!c || !std::isfinite(*c) || *c < kBlank) return std::nullopt;
  return c;
}

// Null, unreadable text and non-finite numbers all become an empty cell, never 0, so that a
// missing reading cannot enter a calculation.
Cell cellFromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::QString) {
    double d = 0;
    if (!text::parseNumber(v.toString(), &d)) return std::nullopt;
    return d;
  }
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

QVariant variantFromCell(const Cell& c) {
  if (!c || !std::isfinite(*c)) return QVariant();
  return *c;
}

// No determination gives no mark, a single one 0, and two or more -1.
std::optional<int> ParallelResult::mark() const {
  if (count == 0) return std::nullopt;
  return count > 1 ? -1 : 0;
}

ParallelResult parallel(const std::vector<Determination>& rows, int decimals) {
  ParallelResult r;
  double sum = 0, lo = 0, hi = 0;
  for (const Determination& d : rows) {
    if (!d.participates || !d.value || !std::isfinite(*d.value)) continue;
    const double v = *d.value;
    // The first counted value seeds both ends; starting from the zeros above would make 0 the
    // minimum.
    if (r.count == 0) lo = hi = v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    ++r.count;
  }
  if (r.count == 0) return r;
  // Only the final average is rounded: 20.0 and 20.5 at one decimal give 20.25, then 20.2 by the
  // even rule. A single determination has an average but no difference.
  r.average = roundHalfEven(sum / r.count, decimals);
  if (r.count > 1) r.difference = roundHalfEven(hi - lo, decimals);
  return r;
}

namespace {
// Compares the two-decimal difference with the tolerance; equal stays inside.
bool beyond(double difference, double tolerance) { return asWritten(difference, 2) > tolerance + 1e-9; }
}  // namespace

bool moistureOutOfTolerance(double average, double difference) {
  // The limit steps from 1.0 to 2.0 at an average of 40 as shown, so 39.996, which reads 40.00,
  // already gets the wider one.
  return beyond(difference, asWritten(average, 2) < 40.0 ? 1.0 : 2.0);
}
bool densityOutOfTolerance(double difference) { return beyond(difference, 0.03); }
bool specificGravityOutOfTolerance(double difference) { return beyond(difference, 0.02); }
bool dryDensityOutOfTolerance(double difference) { return beyond(difference, 0.03); }

}  // namespace physcalc

namespace physcalc {

namespace {
// The text in shown repeats low and high for the message, so a changed limit must be changed in
// both places.
struct PhysicalRange {
  Quantity quantity;
  const char* name;
  double low, high;
  bool lowOpen;  // the low end itself is outside
  const char* unit;
  const char* shown;  // the range as the pane names it
};
// The one table of what the forms take as physically possible.
constexpr PhysicalRange kRanges[] = {
    {Quantity::SpecificGravity, "比重", 2.0, 3.5, false, "", "2.0~3.5"},
    {Quantity::Density, "密度", 0.0, 3.0, true, "g/cm3", "大于0且不超过3g/cm3"},
    {Quantity::Moisture, "含水率", 0.0, 500.0, false, "%", "0~500%"},
    {Quantity::Percent, "百分数", 0.0, 100.0, false, "%", "0~100%"},
    {Quantity::Mass, "质量", 0.0, std::numeric_limits<double>::infinity(), false, "g", "不小于0g"},
};
}  // namespace

// Returns an empty text when the value is in range or the quantity has no entry in the table.
QString outOfRange(Quantity quantity, double value, int decimals) {
  for (const PhysicalRange& r : kRanges) {
    if (r.quantity != quantity) continue;
    const double v = asWritten(value, decimals);  // as the value is shown
    const bool below = r.lowOpen ? v <= r.low + kBlank : v < r.low - kBlank;
    // Finiteness is tested separately because the upper end for masses is infinite and would let
    // infinity pass. A density of 3.004 at two decimals reads 3.00 and is accepted, 3.006 is
    // reported.
    if (std::isfinite(v) && !below && v <= r.high + kBlank) return QString();
    return QStringLiteral("%1%2%3超出合理范围(%4),请检查")
        .arg(QString::fromUtf8(r.name), text::formatFixed(value, decimals), QString::fromUtf8(r.unit),
             QString::fromUtf8(r.shown));
  }
  return QString();
}

// Settles the container's mass first, then derives in the direction the edited column sets: a soil
// mass gives the gross masses, while a gross mass, container mass or number gives the soil masses.
// When stopped is set, the returned row is as it came in.
RowOutcome<ContainerRow> recalcContainerRow(const ContainerRow& in, ContainerColumn edited, const QString& number,
                                            const ContainerLookup& lookup, const ContainerRules& rules) {
  RowOutcome<ContainerRow> out{in, {}, {}, false};
  ContainerRow& r = out.row;
  // The container's mass: from its table when the number is found there (it
  // replaces a typed mass), else the typed one.
  double tare = r.tare.value_or(0.0);
  if (!number.trimmed().isEmpty()) {
    switch (lookup.status) {
      case Lookup::Failed:
        out.messages << rules.tableFailed;
        out.stopped = true;
        return out;
      case Lookup::Missing:
        // An unknown number stops the row only while it is being typed; on other edits the mass
        // already in the row goes on serving.
        if (edited == ContainerColumn::Number) {
          out.messages << rules.numberMissing.arg(number);
          out.stopped = true;
          return out;
        }
        break;
      case Lookup::Found:
        // The mass the row was weighed with stays unless its number was typed anew.
        if (rules.tareAsWeighed && edited != ContainerColumn::Number && edited != ContainerColumn::Tare &&
            isPositive(r.tare))
          break;
        // The soil masses are computed with the table's full mass, while the cell gets it rounded.
        // A negative tareDecimals means the column uses massDecimals.
        tare = lookup.mass;
        r.tare = roundHalfEven(lookup.mass, rules.tareDecimals >= 0 ? rules.tareDecimals : rules.massDecimals);
        break;
    }
  }
  const int md = rules.massDecimals;
  // Without a container mass nothing is derived between gross and soil masses, but two typed soil
  // masses still give a result.
  const bool haveTare = tare > kPresent;
  auto computeResult = [&] {
    // With a soil mass missing the old result is left alone here; the check at the end decides
    // whether it goes.
    if (!r.before || !r.after) return;
    QString message;
    r.result = rules.result(*r.before, *r.after, &message);
    if (!message.isEmpty()) out.messages << message;
  };
  switch (edited) {
    case ContainerColumn::Before:
    case ContainerColumn::After:
      if (haveTare) {
        // A weighing that already gives its soil mass stands as stored: it is
        // never written over from the mass rounded off it.
        const auto weighing = [&](const Cell& soil, const Cell& stored) -> Cell {
          if (!soil) return std::nullopt;
          // With one decimal, a container of 10.04 and a stored 30.02 give a soil mass of 20.0, so
          // 30.02 stays; adding back would turn it into 30.0.
          if (stored && std::abs(roundHalfEven(*stored - tare, md) - *soil) < 1e-9) return stored;
          return roundHalfEven(*soil + tare, md);
        };
        r.containerAfter = weighing(r.after, r.containerAfter);
        r.containerBefore = weighing(r.before, r.containerBefore);
      }
      computeResult();
      break;
    case ContainerColumn::ContainerBefore:
    case ContainerColumn::ContainerAfter:
    case ContainerColumn::Tare:
    case ContainerColumn::Number:
      // An empty gross mass leaves its soil mass untouched, so a directly typed one survives an
      // edit elsewhere in the row.
      if (haveTare && r.containerBefore) r.before = roundHalfEven(*r.containerBefore - tare, md);
      if (haveTare && r.containerAfter) r.after = roundHalfEven(*r.containerAfter - tare, md);
      if (rules.clearWithReading && haveTare) {
        // Only the reading just emptied takes its soil mass along; the other pair keeps its
        // values.
        if (edited == ContainerColumn::ContainerBefore && !r.containerBefore) r.before.reset();
        if (edited == ContainerColumn::ContainerAfter && !r.containerAfter) r.after.reset();
      }
      computeResult();
      break;
    case ContainerColumn::Other:
      break;
  }
  // A result never stands on a weighing that is gone.
  const bool cleared = (edited == ContainerColumn::Before && !r.before) || (edited == ContainerColumn::After && !r.after) ||
                       (edited == ContainerColumn::ContainerBefore && !r.containerBefore) ||
                       (edited == ContainerColumn::ContainerAfter && !r.containerAfter);
  if (rules.clearWithReading && cleared && (!r.before || !r.after)) r.result.reset();
  return out;
}

namespace {
// The margin keeps rounding noise just below zero from being reported as a negative mass.
bool tinNegative(const Cell& c) { return c && *c < -kBlank; }
// A soil mass as the row gives it: typed or computed, else its gross mass less the tin.
Cell tinSoilMass(const Cell& net, const Cell& gross, const Cell& tare, int decimals) {
  // A soil mass in the row takes precedence; the difference of gross and tin is only a stand-by
  // for an empty cell.
  if (net) return net;
  if (gross && tare && *tare > kBlank) return roundHalfEven(*gross - *tare, decimals);
  return std::nullopt;
}
}  // namespace

// Checks go from single masses to the wet and dry pair to the result, and each later stage runs
// only while noMoisture is unset, so one bad mass does not draw follow-up messages. A negative tin
// mass is reported without setting noMoisture, since typed soil masses can still give a result.
TinFaults tinFaults(const ContainerRow& row, int massDecimals) {
  const int md = massDecimals;
  // A mass with the decimals of its column, more where it has them (a tin
  // of 15.805 g from the tin table is not shown as 15.80).
  auto mass = [md](double v) {
    for (int places = md; places < md + 3; ++places)
      if (std::fabs(text::roundDecimal(v, places) - v) < 1e-9) return text::formatFixed(v, places);
    return text::formatFixed(v, md + 3);
  };
  const QString noMoisture = QStringLiteral(",不计算含水率");
  TinFaults out;
  if (tinNegative(row.tare)) out.texts << QStringLiteral("盒质量%1不能为负,不由盒加土质量计算土质量").arg(mass(*row.tare));
  // The test of gross mass against tin needs a real tin mass; an empty, zero or negative one skips
  // it.
  const bool tare = row.tare && *row.tare > kBlank;
  struct Part {
    const Cell& gross;
    const Cell& net;
    QString grossName, netName;
  };
  const Part parts[] = {{row.containerBefore, row.before, QStringLiteral("盒加湿土质量"), QStringLiteral("湿土质量")},
                        {row.containerAfter, row.after, QStringLiteral("盒加干土质量"), QStringLiteral("干土质量")}};
  for (const Part& p : parts) {
    QString fault;
    // Only the first fault of a part is worded, the gross mass before the soil mass that may have
    // been derived from it.
    if (tinNegative(p.gross)) fault = QStringLiteral("%1%2不能为负").arg(p.grossName, mass(*p.gross));
    else if (tare && p.gross && *p.gross < *row.tare - kBlank)
      fault = QStringLiteral("%1%2小于盒质量%3").arg(p.grossName, mass(*p.gross), mass(*row.tare));
    else if (tinNegative(p.net)) fault = QStringLiteral("%1%2不能为负").arg(p.netName, mass(*p.net));
    if (fault.isEmpty()) continue;
    out.texts << fault + noMoisture;
    out.noMoisture = true;
  }
  if (!out.noMoisture) {
    const Cell wet = tinSoilMass(row.before, row.containerBefore, row.tare, md);
    const Cell dry = tinSoilMass(row.after, row.containerAfter, row.tare, md);
    QString fault;
    // Soil masses are compared first; the gross masses are the fallback when no tin mass is known.
    // Equal wet and dry masses are accepted.
    if (wet && dry && *wet < *dry - kBlank) fault = QStringLiteral("湿土质量%1小于干土质量%2").arg(mass(*wet), mass(*dry));
    else if (row.containerBefore && row.containerAfter && *row.containerBefore < *row.containerAfter - kBlank)
      fault = QStringLiteral("盒加湿土质量%1小于盒加干土质量%2").arg(mass(*row.containerBefore), mass(*row.containerAfter));
    if (!fault.isEmpty()) {
      out.texts << fault + noMoisture;
      out.noMoisture = true;
    }
  }
  // A negative result gets its own text but leaves noMoisture unset, so withoutImpossibleResults
  // tests the result again itself.
  if (tinNegative(row.result) && !out.noMoisture)
    out.texts << QStringLiteral("含水率%1不能为负,不保存").arg(text::formatFixed(*row.result, 2));
  else if (row.result && !out.noMoisture)
    if (const QString range = outOfRange(Quantity::Moisture, *row.result, 2); !range.isEmpty()) out.texts << range;
  return out;
}

// Needs the row both as typed and as computed, since the difference between them shows which
// masses were derived.
ContainerRow withoutImpossibleResults(const ContainerRow& typed, const ContainerRow& computed, const TinFaults& faults) {
  ContainerRow r = computed;
  auto derived = [](const Cell& before, Cell& now) {
    // A negative mass goes only if the calculation changed it. With a tin of 15 and a typed gross
    // mass of 12, the derived -3 is cleared and the 12 stays; a typed negative mass also stays,
    // for its message to refer to.
    if (now != before && tinNegative(now)) now.reset();
  };
  derived(typed.containerBefore, r.containerBefore);
  derived(typed.containerAfter, r.containerAfter);
  derived(typed.before, r.before);
  derived(typed.after, r.after);
  // The result is dropped even if it was not changed by the calculation, because it must not stand
  // beside masses that contradict it.
  if (faults.noMoisture || tinNegative(r.result)) r.result.reset();
  return r;
}

}  // namespace physcalc
