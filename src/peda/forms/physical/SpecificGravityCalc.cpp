/*
 * Recalculates one pycnometer row after an edit, so that its displaced water and specific gravity
 * follow the readings. The edited column decides the path: a bottle or temperature first refreshes
 * the looked-up values, a cleared mass empties the results, and a typed displaced water is used
 * directly. The other paths end in the calculation from the three masses. The lookups are supplied
 * by the caller, and a failed one ends the recalculation with the outcome marked as stopped.
 */
#include "peda/forms/physical/SpecificGravityCalc.h"

#include <cmath>

#include "platform/text/Numbers.h"

namespace physcalc {
namespace {
const QString kBottleTableFailed = QStringLiteral("打不开比重瓶的数据库表");
const QString kBottleMissing = QStringLiteral("比重瓶表中没有瓶号为 %1 的比重瓶");
const QString kCalibrationFailed = QStringLiteral("打不开瓶+水质量配置表");
const QString kCalibrationMissing =
    QStringLiteral("比重试验:%1比重瓶 %2 没有 %3℃ 的瓶+水质量标定值,瓶+水质量已清空,请补充标定或直接输入");
const QString kWaterMissing = QStringLiteral("水比重表中没有与该温度对应的水比重!默认取水比重为1.0。");
const QString kNoDisplacedWater = QStringLiteral("比重试验:瓶+水+干土质量不小于瓶+水质量与干土质量之和,比重未计算");
// The places take the row's name, the mass's name and its value, in that order. They are filled by
// a single arg call, so a percent sign inside the row's name is not mistaken for a place.
const QString kNegativeMass = QStringLiteral("比重试验:%1%2%3不能为负,比重未计算");

const std::vector<std::pair<double, double>> kWater = {
    {4.0, 1.0000}, {4.5, 1.0000}, {5.0, 1.0000}, {5.5, 1.0000}, {6.0, 0.9999}, {6.5, 0.9999},
    {7.0, 0.9999}, {7.5, 0.9999}, {8.0, 0.9999}, {8.5, 0.9998}, {9.0, 0.9998}, {9.5, 0.9997},
    {10.0, 0.9997}, {10.5, 0.9997}, {11.0, 0.9996}, {11.5, 0.9996}, {12.0, 0.9995}, {12.5, 0.9994},
    {13.0, 0.9994}, {13.5, 0.9993}, {14.0, 0.9992}, {14.5, 0.9992}, {15.0, 0.9991}, {15.5, 0.9990},
    {16.0, 0.9989}, {16.5, 0.9989}, {17.0, 0.9988}, {17.5, 0.9987}, {18.0, 0.9986}, {18.5, 0.9985},
    {19.0, 0.9984}, {19.5, 0.9983}, {20.0, 0.9982}, {20.5, 0.9981}, {21.0, 0.9980}, {21.5, 0.9979},
    {22.0, 0.9978}, {22.5, 0.9977}, {23.0, 0.9975}, {23.5, 0.9974}, {24.0, 0.9973}, {24.5, 0.9972},
    {25.0, 0.9970}, {25.5, 0.9969}, {26.0, 0.9968}, {26.5, 0.9967}, {27.0, 0.9965}, {27.5, 0.9964},
    {28.0, 0.9962}, {28.5, 0.9961}, {29.0, 0.9959}, {29.5, 0.9958}, {30.0, 0.9956}, {30.5, 0.9955},
    {31.0, 0.9953}, {31.5, 0.9952}, {32.0, 0.9950}, {32.5, 0.9949}, {33.0, 0.9947}, {33.5, 0.9945},
    {34.0, 0.9944}, {34.5, 0.9942}, {35.0, 0.9940}, {35.5, 0.9939}, {36.0, 0.9937}, {36.5, 0.9935},
    {37.0, 0.9933}, {37.5, 0.9931}, {38.0, 0.9930}, {38.5, 0.9928}, {39.0, 0.9926}, {39.5, 0.9924},
    {40.0, 0.9922},
};
}  // namespace

// Letter case does not matter. A field not listed becomes Other, for which recalcSgRow still
// recalculates from the masses without any lookup.
SgColumn sgColumn(const QString& field) {
  const QString f = field.toUpper();
  if (f == QLatin1String("BZ_BZP_PH")) return SgColumn::Bottle;
  if (f == QLatin1String("BZ_BZP_WD")) return SgColumn::Temperature;
  if (f == QLatin1String("BZ_BZP_YTZL")) return SgColumn::Displaced;
  if (f == QLatin1String("BZ_BZP_GT")) return SgColumn::DrySoil;
  if (f == QLatin1String("BZ_BZP_PZYT")) return SgColumn::BottleWater;
  if (f == QLatin1String("BZ_BZP_PZYTGT")) return SgColumn::BottleWaterSoil;
  return SgColumn::Other;
}

namespace {
// A specific gravity no soil has is named (and kept: it is what the readings give).
void nameImpossible(const SgRow& r, QStringList* messages, const QString& where) {
  if (!messages || !r.sg) return;
  if (const QString range = outOfRange(Quantity::SpecificGravity, *r.sg, 2); !range.isEmpty())
    *messages << QStringLiteral("比重试验:%1%2").arg(where, range);
}
}  // namespace

// Works on the row in place; messages may be null, and the results are then the same but nothing
// is reported. The check for negative masses comes before the one for missing masses, so a
// negative mass empties the results even while another mass is still blank.
void computeSpecificGravity(SgRow& r, QStringList* messages, const QString& where) {
  // A mass below zero cannot be: it is named, and no result comes from it.
  const std::pair<const Cell*, QString> masses[] = {{&r.bottleWater, QStringLiteral("瓶加水质量")},
                                                    {&r.drySoil, QStringLiteral("干土质量")},
                                                    {&r.bottleWaterSoil, QStringLiteral("瓶加水加土质量")}};
  bool impossible = false;
  // All three masses are checked before leaving, so each negative one gets its own message. A
  // value within kBlank below zero is let through as zero.
  for (const auto& [mass, name] : masses)
    if (*mass && **mass < -kBlank) {
      if (messages) *messages << kNegativeMass.arg(where, name, text::shortestText(**mass));
      impossible = true;
    }
  if (impossible) {
    r.displaced.reset();
    r.sg.reset();
    return;
  }
  // An incomplete row keeps the results it has. Callers that have just emptied a mass must
  // therefore clear displaced and sg themselves, as recalcSgRow does.
  if (!r.bottleWater || !r.drySoil || !r.bottleWaterSoil) return;
  const double displaced = *r.bottleWater + *r.drySoil - *r.bottleWaterSoil;
  const double gw = r.waterSg.value_or(1.0);
  // Guards the division below: masses 140 and 15 against 155 leave no displaced water.
  if (displaced <= kBlank) {
    r.displaced.reset();
    r.sg.reset();
    if (messages) *messages << kNoDisplacedWater;
    return;
  }
  r.displaced = blankUnlessPositive(roundHalfEven(displaced, 2));
  // Divides by the unrounded displaced water, not by the cell just stored. Masses 140.00, 15.00
  // and 149.40 displace 5.60; with water at 0.9982 the result is 15.00 / 5.60 x 0.9982 = 2.6738,
  // kept as 2.67.
  r.sg = blankUnlessPositive(roundHalfEven(*r.drySoil / displaced * gw, 2));
  nameImpossible(r, messages, where);
}

RowOutcome<SgRow> recalcSgRow(const SgRow& in, SgColumn edited, const QString& bottleNumber, const SgLookups& lookups,
                              const QString& where) {
  RowOutcome<SgRow> out{in, {}, {}, false};
  SgRow& r = out.row;
  const QString bottle = bottleNumber.trimmed();
  // The calibration of the bottle at the row's temperature; a missing one
  // empties the bottle-and-water mass instead of keeping another temperature's.
  auto calibrate = [&](double t) {
    // Without a bottle number there is nothing to look up, and a bottle-and-water mass already in
    // the row stays. The return value is false only for a failed lookup, on which the caller must
    // return at once.
    if (bottle.isEmpty()) return true;
    double m = 0;
    switch (lookups.calibration(bottle, t, &m)) {
      case Lookup::Failed:
        out.boxes << kCalibrationFailed;
        out.stopped = true;
        return false;
      case Lookup::Found:
        r.bottleWater = blankUnlessPositive(m);
        return true;
      case Lookup::Missing:
        r.bottleWater.reset();
        // The results are emptied here because computeSpecificGravity, finding the mass missing,
        // would leave the old ones standing.
        r.displaced.reset();
        r.sg.reset();
        out.messages << kCalibrationMissing.arg(where, bottle, text::shortestText(t));
        return true;
    }
    return true;
  };
  if (edited == SgColumn::Bottle) {
    if (!bottle.isEmpty()) {
      double m = 0;
      switch (lookups.bottle(bottle, &m)) {
        case Lookup::Failed:
          out.messages << kBottleTableFailed;
          out.stopped = true;
          return out;
        case Lookup::Found:
          r.bottleMass = blankUnlessPositive(m);
          break;
        // An unknown bottle does not end the recalculation: the bottle's own mass takes no part in
        // the specific gravity, and the calibration is still tried below.
        case Lookup::Missing:
          out.messages << kBottleMissing.arg(bottle);
          break;
      }
    }
    // The calibration depends on bottle and temperature together, so a change of either one looks
    // it up again.
    if (r.temperature && !calibrate(*r.temperature)) return out;
  } else if (edited == SgColumn::Temperature && r.temperature) {
    const double t = *r.temperature;
    double gw = 0;
    // The water value has to be in the row before the calculation at the end, which multiplies by
    // it.
    switch (lookups.water(t, &gw)) {
      case Lookup::Failed:
        out.stopped = true;
        return out;
      case Lookup::Found:
        r.waterSg = blankUnlessPositive(gw);
        break;
      case Lookup::Missing:
        out.boxes << kWaterMissing;
        r.waterSg = 1.0;
        break;
    }
    if (!calibrate(t)) return out;
  }
  // The mass edited is empty now: nothing worked out from it stays.
  if ((edited == SgColumn::DrySoil && !r.drySoil) || (edited == SgColumn::BottleWater && !r.bottleWater) ||
      (edited == SgColumn::BottleWaterSoil && !r.bottleWaterSoil)) {
    // Returning here matters too: the calculation from the masses skips an incomplete row and
    // would not clear these.
    r.displaced.reset();
    r.sg.reset();
    return out;
  }
  // This path returns before the calculation from the masses, which would overwrite the typed
  // value. Typing 5.50 with dry soil 15.00 and water at 0.9982 gives 15.00 / 5.50 x 0.9982 =
  // 2.7224, kept as 2.72.
  if (edited == SgColumn::Displaced && r.displaced) {
    // The displaced water weighed otherwise stays, and the result follows it.
    if (r.drySoil && *r.drySoil < -kBlank) {
      out.messages << kNegativeMass.arg(where, QStringLiteral("干土质量"), text::shortestText(*r.drySoil));
      r.sg.reset();
    } else if (r.displaced && r.drySoil) {
      r.sg = *r.displaced > kBlank
                 ? blankUnlessPositive(roundHalfEven(*r.drySoil / *r.displaced * r.waterSg.value_or(1.0), 2))
                 : std::nullopt;
      nameImpossible(r, &out.messages, where);
    }
    return out;
  }
  computeSpecificGravity(r, &out.messages, where);
  // A displaced water cleared where the masses give none: no result either.
  if (edited == SgColumn::Displaced && !r.displaced) r.sg.reset();
  return out;
}

const std::vector<std::pair<double, double>>& standardWaterTable() { return kWater; }

Cell standardWaterSpecificGravity(double temperature) {
  for (const auto& [t, g] : kWater)
    if (std::fabs(t - temperature) < kPresent) return g;
  return std::nullopt;
}

}  // namespace physcalc
