/*
 * Works out a pipette row as a chain: the residue, the suspension mass from it and the volume,
 * then the two percentages from the header. RecalcRow stops where an input is missing or a divisor
 * is zero. In its outcome an unset result tells the caller to keep the cell, while an empty Cell
 * clears it. SettleRow runs RecalcRow, then turns unset into empty where the residue or the volume
 * is lacking.
 */
#include "peda/forms/grading/PipetteCalc.h"

#include <cmath>

#include "platform/text/Numbers.h"

namespace pipettecalc {

using physcalc::roundHalfEven;

namespace {
namespace msg {
const QString kZeroVolume = QStringLiteral("颗分移液管: 吸液体积为0,无法计算1000mL悬液中的土质量!");
const QString kZeroMass = QStringLiteral("颗分移液管: 移液管试验取样干土质量为0,无法计算小于某粒径土质量百分数!");
const QString kZeroPercent = QStringLiteral("颗分移液管: 土粒占总土百分含量为0,无法计算小于某粒径总土质量百分数!");
}  // namespace msg
}  // namespace

Outcome RecalcRow(const Row& row, const Header& h) {
  Outcome out;
  Cell residue = row.residue;
  if (!row.withResidue.trimmed().isEmpty() && !row.beakerMass.trimmed().isEmpty()) {
    residue = roundHalfEven(text::parseLeadingNumber(row.withResidue) - text::parseLeadingNumber(row.beakerMass), 3);
    out.residue = residue;
  }
  if (!residue) return out;
  if (row.volume.trimmed().isEmpty()) return out;
  const double volume = text::parseLeadingNumber(row.volume);
  if (!(std::fabs(volume) > 1e-6)) {
    out.suspensionMass = Cell();
    out.messages << msg::kZeroVolume;
    return out;
  }
  const double ms = roundHalfEven(1000.0 / volume * *residue, 2);
  out.suspensionMass = Cell(ms);
  const float md = h.coarse ? h.mass2 : h.mass0075;
  const float p = h.coarse ? h.percent2 : h.percent0075;
  if (!(md > 0.0001f)) {
    out.percentTest = Cell();
    out.percentTotal = Cell();
    out.messages << msg::kZeroMass;
    return out;
  }
  out.percentTest = Cell(roundHalfEven(ms / static_cast<double>(md) * 100.0, 2));
  if (!(p > 0.0001f)) {
    out.percentTotal = Cell();
    out.messages << msg::kZeroPercent;
    return out;
  }
  // Mass of the whole sample, from its tested part. With md 30 and p 80 it is 37.5, so an ms of
  // 20.00 gives 66.67 % of the tested soil and 53.33 % of the total.
  const float total = md / p * 100.0f;
  out.percentTotal = Cell(roundHalfEven(ms / static_cast<double>(total) * 100.0, 2));
  return out;
}

Outcome SettleRow(const Row& row, const Header& header) {
  Outcome out = RecalcRow(row, header);
  // The residue just weighed goes before the one the row holds, so a typed residue still counts.
  const Cell residue = out.residue ? *out.residue : row.residue;
  if (!residue || row.volume.trimmed().isEmpty())
    for (std::optional<Cell>* c : {&out.suspensionMass, &out.percentTest, &out.percentTotal})
      if (!*c) *c = Cell();
  return out;
}

}  // namespace pipettecalc
