/*
 * Works out organic matter content by dichromate titration and by ignition. A titration row is
 * recalculated here: the edited column decides which volume is renewed from its burette readings,
 * then the content follows from the volumes, the concentration, the mass and the coefficient. An
 * ignition row goes through the shared recalcContainerRow, with ignitionLoss as its formula. The
 * functions work on copies and hand back a new row with any messages, so storing the result is
 * left to the caller.
 */
#include "peda/forms/physical/OrganicMatterCalc.h"

#include "platform/text/Numbers.h"

namespace physcalc {
namespace {
const QString kBlankReadings =
    QStringLiteral("重铬酸钾容量法测有机质含量提示：空白标定硫酸亚铁滴定前读数大于滴定后读数, 数据非法!");
const QString kSampleReadings =
    QStringLiteral("重铬酸钾容量法测有机质含量提示：试样测定硫酸亚铁滴定前读数大于滴定后读数, 数据非法!");
const QString kMassZero = QStringLiteral("重铬酸钾容量法测有机质含量提示：试样质量必须大于零,有机质含量未计算");
const QString kCrucibleFailed = QStringLiteral("有机质试验:打不开坩锅的数据库表");
const QString kCrucibleMissing = QStringLiteral("有机质试验:坩锅表中没有坩锅号为 %1 的坩锅");
const QString kSoilZero = QStringLiteral("有机质试验:灼烧前土质量必须大于零,有机质含量未计算");

Cell ignitionResult(double before, double after, QString* message) { return ignitionLoss(before, after, message); }

// The titrated volume: after minus before as "%.2f" writes it. False when the
// readings are reversed.
bool titratedVolume(const Cell& before, const Cell& after, Cell* volume) {
  // A missing reading is no error: the volume is left as it was and the result is true.
  if (!before || !after) return true;
  // Equal readings pass and give a volume of zero.
  if (*before > *after) return false;
  *volume = asWritten(*after - *before, 2);
  return true;
}
}  // namespace

DichromateColumn dichromateColumn(const QString& field) {
  const QString f = field.toUpper();
  if (f == QLatin1String("YJZ_HX_LSYTND")) return DichromateColumn::Concentration;
  // Both readings of a pair map to one column, since the volume needs the two together.
  if (f == QLatin1String("YJZ_HX_KBDDQ") || f == QLatin1String("YJZ_HX_KBDDH")) return DichromateColumn::BlankReading;
  if (f == QLatin1String("YJZ_HX_SYDDQ") || f == QLatin1String("YJZ_HX_SYDDH")) return DichromateColumn::SampleReading;
  return DichromateColumn::Other;
}

bool isCoefficientText(const QString& text) {
  if (text.isEmpty()) return false;
  // QChar::isDigit also accepts digits of other scripts, so the code point limit keeps the text to
  // ASCII 0 to 9.
  for (QChar c : text)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.')) return false;
  return true;
}

// Starts from a copy of the row, so each early return hands back the stored content unless it was
// reset on the way. Other renews no volume and computes from the volumes the row already holds.
RowOutcome<DichromateRow> recalcDichromateRow(const DichromateRow& in, DichromateColumn edited, const QString& coefficient) {
  RowOutcome<DichromateRow> out{in, {}, {}, false};
  DichromateRow& r = out.row;
  switch (edited) {
    case DichromateColumn::Concentration:
      if (!r.concentration) return out;
      break;
    case DichromateColumn::BlankReading:
      if (!r.blankBefore || !r.blankAfter) return out;
      // Reversed readings add a message and end the calculation; the earlier volume and content
      // stay in the row.
      if (!titratedVolume(r.blankBefore, r.blankAfter, &r.blankVolume)) {
        out.messages << kBlankReadings;
        return out;
      }
      break;
    case DichromateColumn::SampleReading:
      if (!r.sampleBefore || !r.sampleAfter) return out;
      if (!titratedVolume(r.sampleBefore, r.sampleAfter, &r.sampleVolume)) {
        out.messages << kSampleReadings;
        return out;
      }
      break;
    case DichromateColumn::Other:
      break;
  }
  // The message waits until the other three inputs are there, so a half-filled row does not raise
  // it. An empty mass does not count as zero here.
  if (r.mass && *r.mass <= kPresent && r.concentration && r.blankVolume && r.sampleVolume) {
    // A mass of zero gives no content rather than a division by zero.
    r.content.reset();
    out.messages << kMassZero;
    return out;
  }
  // Empty cells count as zero from here on, so the next test can compare plain numbers.
  const double m = r.mass.value_or(0), c = r.concentration.value_or(0);
  const double v0 = r.blankVolume.value_or(0), v = r.sampleVolume.value_or(0);
  // A specimen that used more than the blank would give a negative content, so the stored content
  // is kept instead.
  if (v0 < kPresent || v < kPresent || m < kPresent || c < kPresent || v0 < v) return out;
  if (coefficient.isEmpty()) return out;
  const double k = text::parseLeadingNumber(coefficient);
  // The factor 0.3 is 0.003 x 100. With K = 1.1, c = 0.2, V0 - V = 5 and m = 0.5 this gives
  // 1.13784, written as 1.14. The value is narrowed to float before it is rounded, so working in
  // double throughout could change the last digit of some results.
  const float om = static_cast<float>(k * c * (v0 - v) * 0.3 * 1.724 / m);
  r.content = asWritten(static_cast<double>(om), 2);
  return out;
}

ContainerColumn ignitionColumn(const QString& field) {
  const QString f = field.toUpper();
  if (f == QLatin1String("YJZ_ZS_GGH")) return ContainerColumn::Number;
  if (f == QLatin1String("YJZ_ZS_GGZ")) return ContainerColumn::Tare;
  if (f == QLatin1String("YJZ_ZS_GGST")) return ContainerColumn::ContainerBefore;
  if (f == QLatin1String("YJZ_ZS_GGGT")) return ContainerColumn::ContainerAfter;
  if (f == QLatin1String("YJZ_ZS_ST")) return ContainerColumn::Before;
  if (f == QLatin1String("YJZ_ZS_GT")) return ContainerColumn::After;
  return ContainerColumn::Other;
}

Cell ignitionLoss(double before, double after, QString* message) {
  if (before <= kBlank) {
    if (message) *message = kSoilZero;
    return std::nullopt;
  }
  // The base is the soil before ignition: 20 before and 19 after give 1 / 20 x 100 = 5.00.
  return roundHalfEven((before - after) / before * 100.0, 2);
}

RowOutcome<IgnitionRow> recalcIgnitionRow(const IgnitionRow& in, ContainerColumn edited, const QString& crucible,
                                          const ContainerLookup& lookup) {
  ContainerRules rules;
  // Crucible masses are kept to two decimals, where the moisture tins use three.
  rules.massDecimals = 2;
  rules.result = &ignitionResult;
  // A determination keeps the crucible's mass it was weighed with: a crucible
  // weighed again for later work reaches it only when its number is typed again.
  rules.tareAsWeighed = true;
  rules.tableFailed = kCrucibleFailed;
  rules.numberMissing = kCrucibleMissing;
  return recalcContainerRow(in, edited, crucible, lookup, rules);
}

}  // namespace physcalc
