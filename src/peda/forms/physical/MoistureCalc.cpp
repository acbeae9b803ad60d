/*
 * Works out the moisture of one oven-dried determination and of the soil fraction finer than 0.5
 * mm. The row work is done by the shared recalcContainerRow; the code here maps field names to its
 * columns and hands it the decimals, messages and formula for moisture. A result that cannot be
 * worked out comes back as an empty cell, with the reason in the message if the caller passed one.
 */
#include "peda/forms/physical/MoistureCalc.h"

#include <cmath>

namespace physcalc {
namespace {
const QString kTinTableFailed = QStringLiteral("含水率试验:打不开铝盒的数据库表");
const QString kTinMissing = QStringLiteral("含水率试验:铝盒表中没有盒号为 %1 的铝盒");
const QString kDryMassZero = QStringLiteral("含水率试验:干土质量必须大于零,该次测定的含水率未计算");
const QString kDryAboveWet = QStringLiteral("含水率试验:干土质量大于湿土质量,该次测定的含水率未计算");
const QString kNoFineFraction = QStringLiteral("细粒土含水率:>0.5mm颗粒含量达到100%,试样没有细粒部分,未计算");

Cell moistureResult(double wet, double dry, QString* message) { return moistureContent(wet, dry, message); }
}  // namespace

ContainerColumn moistureColumn(const QString& field) {
  const QString f = field.toUpper();
  if (f == QLatin1String("HSL_HG_HH")) return ContainerColumn::Number;
  if (f == QLatin1String("HSL_HG_HZ")) return ContainerColumn::Tare;
  if (f == QLatin1String("HSL_HG_HZST")) return ContainerColumn::ContainerBefore;
  if (f == QLatin1String("HSL_HG_HZGT")) return ContainerColumn::ContainerAfter;
  if (f == QLatin1String("HSL_HG_ST")) return ContainerColumn::Before;
  if (f == QLatin1String("HSL_HG_GT")) return ContainerColumn::After;
  return ContainerColumn::Other;
}

Cell moistureContent(double wet, double dry, QString* message) {
  // Tested before the comparison with the wet mass, so a missing dry mass gets its own message and
  // never reaches the division.
  if (dry <= kBlank) {
    if (message) *message = kDryMassZero;
    return std::nullopt;
  }
  // Oven-drying only loses water: a heavier dry soil is a weighing or typing slip.
  if (dry > wet) {
    if (message) *message = kDryAboveWet;
    return std::nullopt;
  }
  // Wet 25 and dry 20 give 5 / 20 x 100 = 25.00; the base is the dry mass, not the wet.
  return roundHalfEven((wet - dry) / dry * 100.0, 2);
}

RowOutcome<MoistureRow> recalcMoistureRow(const MoistureRow& in, ContainerColumn edited, const QString& tinNumber,
                                          const ContainerLookup& tin) {
  ContainerRules rules;
  rules.massDecimals = 3;
  rules.result = &moistureResult;
  rules.tableFailed = kTinTableFailed;
  rules.numberMissing = kTinMissing;
  rules.tareAsWeighed = true;
  rules.clearWithReading = true;
  return recalcContainerRow(in, edited, tinNumber, tin, rules);
}

Cell fineFractionMoisture(const Cell& w, const Cell& p, const Cell& wa, QString* message) {
  if (!w || !p || !wa) return std::nullopt;
  // The percent becomes the fine share of the specimen: 20 percent coarse leaves 0.8.
  const double fine = 1.0 - 0.01 * *p;
  if (fine <= kPresent) {
    if (message) *message = kNoFineFraction;
    return std::nullopt;
  }
  // With w = 18, P = 20 and wa = 3 the coarse grains hold 0.6, so the result is 17.4 / 0.8 =
  // 21.75.
  return roundHalfEven((*w - 0.01 * *p * *wa) / fine, 2);
}

}  // namespace physcalc
