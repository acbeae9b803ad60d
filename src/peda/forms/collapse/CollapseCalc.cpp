/*
 * Turns gauge readings, fitted curves and soil layers into collapse coefficients and pressures,
 * without touching a database or a window. Row calculations return a Coefficient whose action
 * tells the caller to write, clear or refuse the cell. The double-line method needs two steps:
 * doubleLineRatio derives one ratio from the whole specimen, then doubleLineCoefficient applies it
 * to each row. Curve functions look values up on a SplineCalc whose y axis holds the coefficient
 * times kScale. The summary functions return column and value pairs, where an empty QVariant
 * empties the column.
 */
#include "peda/forms/collapse/CollapseCalc.h"

#include <algorithm>
#include <cmath>

#include "peda/formview/SplineCalc.h"
#include "platform/text/Numbers.h"

namespace collapsecalc {

namespace msg {
const QString kReadingsReversed = QStringLiteral("湿陷系数提示：数据非法，湿陷变形后读数小于压力变形读数");
const QString kLeachingReversed = QStringLiteral("溶滤湿陷系数提示：数据非法，溶滤变形后读数小于湿陷变形读数");
const QString kPressureOutOfRange = QStringLiteral("压力湿陷系数提示：数据非法，湿陷系数取值压力超范围");
const QString kSelfWeightOutOfRange = QStringLiteral("自重湿陷系数提示：数据非法，自重湿陷系数取值压力超范围");
const QString kInitialBeyondLast = QStringLiteral("湿陷起始压力提示：湿陷起始压力大于最后一级交互压力，不给值");
const QString kInitialNotReached = QStringLiteral("湿陷起始压力提示：最大湿陷系数低于0.015,无法求湿陷起始压力!");
const QString kLastReadingTooHigh =
    QStringLiteral("压缩试样最后一级压力下浸水读数大于最后一级压力的湿陷变形后读数，请确认数据是否正确");
// %1 takes the layer's position in the list, counted from 1.
const QString kLayerFlagEmpty = QStringLiteral("饱和自重压力提示：第%1层土未指定是否参与计算，无法计算饱和自重压力");
const QString kLayerIncomplete =
    QStringLiteral("饱和自重压力提示：第%1层土的密度、含水率、比重或厚度不全(比重不能为0)，无法计算饱和自重压力");
}  // namespace msg

namespace {
// The limits are tested on the unrounded value. A division by a zero height gives infinity or NaN,
// fails the first test and clears the cell.
Coefficient ranged(double d) {
  Coefficient c;
  if (std::isfinite(d) && d >= kMinCoefficient && d <= kMaxCoefficient) {
    c.action = CellAction::Write;
    c.value = physcalc::asWritten(d, 3);
  } else {
    c.action = CellAction::Clear;
  }
  return c;
}
Coefficient refused(const QString& message) {
  Coefficient c;
  c.action = CellAction::Refuse;
  c.message = message;
  return c;
}
// A zero reading counts as not yet taken here, unlike in present().
bool positive(const Cell& c) { return present(c) && *c > kTol; }
}  // namespace

// NaN and infinity count as empty, so callers may dereference the cell after this test.
bool present(const Cell& c) { return c.has_value() && std::isfinite(*c); }

Coefficient cleared(const QString& message) {
  Coefficient c;
  c.action = CellAction::Clear;
  c.message = message;
  return c;
}

// Unlike ranged(), applies no coefficient limits; only a value that is not finite clears the cell.
Coefficient written(double v, int decimals) {
  if (!std::isfinite(v)) return cleared();
  Coefficient c;
  c.action = CellAction::Write;
  c.value = physcalc::asWritten(v, decimals);
  return c;
}

// The factor 0.01 brings readings to the unit of the height. With a height of 20 and readings of
// 150 and 190, the result is 40 * 0.01 / 20 = 0.02. A missing reading returns a default
// Coefficient, a missing height becomes 0 and ends in Clear, and equal readings are not refused.
Coefficient collapseCoefficient(const Cell& h0, const Cell& underPressure, const Cell& afterSoaking) {
  if (!present(underPressure) || !present(afterSoaking)) return {};
  if (*underPressure > *afterSoaking) return refused(msg::kReadingsReversed);
  const double h = present(h0) ? *h0 : 0.0;
  return ranged((*afterSoaking - *underPressure) * 0.01 / h);
}

// Same arithmetic as collapseCoefficient, between the soaked and the leached reading: height 20,
// readings 190 and 200 give 0.005. The coefficient limits are not applied, so any finite result is
// written.
Coefficient leachingCoefficient(const Cell& h0, const Cell& afterSoaking, const Cell& afterLeaching) {
  if (!present(afterSoaking) || !present(afterLeaching)) return {};
  if (*afterSoaking > *afterLeaching) return refused(msg::kLeachingReversed);
  const double h = present(h0) ? *h0 : 0.0;
  const double d = (*afterLeaching - *afterSoaking) * 0.01 / h;
  Coefficient c;
  if (!std::isfinite(d)) {
    c.action = CellAction::Clear;
    return c;
  }
  c.action = CellAction::Write;
  c.value = physcalc::asWritten(d, 3);
  return c;
}

// ============================================================== double line

double instrumentDeformation(const Calibration& calibration, double p) {
  // A pressure the calibration cannot answer counts as no deformation, which leaves the reading
  // uncorrected. Callers multiply the result by 100 to bring it to reading units.
  const gjcalc::Deformation d = gjcalc::deformationAt(calibration, static_cast<float>(p));
  return d.status == gjcalc::DeformationStatus::Ok && std::isfinite(d.value) ? d.value : 0.0;
}

// Gives the ratio by which the soaked specimen's readings are scaled so that its last one meets
// the unsoaked specimen's reading after soaking. With first and last soaked readings of 50 and
// 250, a final reading of 210 and no instrument deformation, k = (210 - 50) / (250 - 50) = 0.8.
std::optional<DoubleLineRatio> doubleLineRatio(const QVector<DoubleLineRow>& rows, const Cell& lastReadingAfterSoaking,
                                               const Calibration& unsoakedInstrument, const Calibration& soakedInstrument,
                                               bool* warn) {
  if (warn) *warn = false;
  if (!present(lastReadingAfterSoaking)) return std::nullopt;
  // The first and the last step by pressure: k rests on them whatever the grid's order.
  const DoubleLineRow* first = nullptr;
  const DoubleLineRow* last = nullptr;
  for (const DoubleLineRow& r : rows) {
    if (!present(r.pressure)) continue;
    // Strict comparisons keep the earlier row when two share a pressure.
    if (!first || *r.pressure < *first->pressure) first = &r;
    if (!last || *r.pressure > *last->pressure) last = &r;
  }
  // `first` and `last` are set by the same rows, so testing one for null covers both.
  if (!first || !positive(first->soaked) || !positive(last->soaked)) return std::nullopt;
  DoubleLineRatio out;
  out.firstPressure = *first->pressure;
  out.lastPressure = *last->pressure;
  out.rs1 = *first->soaked;
  out.rsn = *last->soaked;
  out.rw = *lastReadingAfterSoaking;
  // Compares the readings as entered, so it must come before the instrument corrections below. The
  // warning does not stop the calculation.
  if (warn && out.rw + kTol > out.rsn) *warn = true;
  out.rs1 -= 100.0 * instrumentDeformation(soakedInstrument, out.firstPressure);
  out.rsn -= 100.0 * instrumentDeformation(soakedInstrument, out.lastPressure);
  // The final reading is corrected with the unsoaked instrument, the two soaked readings with the
  // soaked one.
  out.rw -= 100.0 * instrumentDeformation(unsoakedInstrument, out.lastPressure);
  // Guards the division. A single pressure step ends here too, since its first and last readings
  // are the same.
  if (std::fabs(out.rsn - out.rs1) <= 0.0001) return std::nullopt;
  out.k = (out.rw - out.rs1) / (out.rsn - out.rs1);
  return out;
}

bool isEndPressure(const DoubleLineRatio& ratio, double p) {
  return std::fabs(ratio.lastPressure - p) < kTol || std::fabs(ratio.firstPressure - p) < kTol;
}

// Compares the two specimens' heights at one pressure. With height 20, rs1 = 50, k = 0.8 and
// corrected readings of 110 unsoaked and 150 soaked, the heights are 18.9 and 19.5 - 0.8 = 18.7,
// so the coefficient is 0.2 / 20 = 0.01. The ratio must come from the same specimen and
// calibrations.
Coefficient doubleLineCoefficient(const DoubleLineRatio& ratio, const DoubleLineRow& row,
                                  const Calibration& unsoakedInstrument, const Calibration& soakedInstrument,
                                  bool allRows) {
  if (!positive(row.height) || !present(row.pressure) || !present(row.unsoaked) || !present(row.soaked)) return {};
  // With allRows, a row whose readings are zero is left out; otherwise zero is accepted as a
  // reading.
  if (allRows && (!positive(row.unsoaked) || !positive(row.soaked))) return {};
  const double p = *row.pressure, h0 = *row.height;
  const double ru = *row.unsoaked - 100.0 * instrumentDeformation(unsoakedInstrument, p);
  const double rs = *row.soaked - 100.0 * instrumentDeformation(soakedInstrument, p);
  // The soaked specimen's height, its readings scaled to meet the unsoaked one's after soaking.
  const double hs = (h0 - 0.01 * ratio.rs1) - 0.01 * ratio.k * (rs - ratio.rs1);
  return ranged(((h0 - 0.01 * ru) - hs) / h0);
}

// ============================================================== chart

ChartExtents chartExtents(double maxPressure, double maxCoefficient, bool withTolerance) {
  // Whole steps of 50 kPa and 0.005, counted, so that a value on a grid line
  // compares exactly; a value beyond any sensible chart is held at a bound so
  // that the loops always end.
  const double xmax = std::isfinite(maxPressure) ? std::clamp(maxPressure, -1.0, 1.0e5) : 0.0;
  const double ymax = std::isfinite(maxCoefficient) ? std::clamp(maxCoefficient, -1.0, 10.0) : 0.0;
  const double tol = withTolerance ? kTol : 0.0;
  // With tolerance, a maximum lying on a grid line counts as beyond it and takes one more step. A
  // maximum of 600 ends at 650 without tolerance and at 700 with it, the spare step included.
  auto beyond = [&](double max, double at) { return withTolerance ? max + tol > at : at < max; };
  int nx = 0;
  while (beyond(xmax, 50.0 * nx)) ++nx;
  // One spare step keeps the highest value off the chart's edge.
  ++nx;
  int ny = 0;
  while (beyond(ymax, ny * 5 / 1000.0)) ++ny;
  ++ny;
  ChartExtents e;
  // The axes never end below 600 and 0.04: a largest coefficient of 0.012 counts up to 0.020 and
  // is raised to 0.04.
  e.xEnd = 50.0 * nx < 600.00001 ? 600.0f : static_cast<float>(50.0 * nx);
  e.yEnd = ny * 5 / 1000.0 < 0.04 + 0.00001 ? 0.04f : static_cast<float>(ny * 5 / 1000.0);
  return e;
}

// ============================================================== curve results

namespace {
double pressureOf(const QString& text) { return text::parseLeadingNumber(text.trimmed()); }
// Zero is outside the range, while the last pressure itself is inside.
bool inRange(double p, double pmax) { return p > kTol && p < pmax + kTol; }
}  // namespace

// Checks the pressures against maxPressure and collects messages, where readCurveLive stays
// silent. A null curve or one without samples returns the defaults, with no message.
CurveResults readCurveChecked(const SplineCalc* curve, const QString& chosenPressureText,
                              const QString& selfWeightPressureText, double maxPressure) {
  CurveResults r;
  if (!curve || !curve->HasSamples()) return r;
  // Points at the inputs and into r, so that one loop serves both pressures; r must not be moved
  // while the table is in use.
  struct Target {
    const QString& text;
    EditText* edit;
    double* value;
    const QString& message;
  };
  const Target targets[] = {{chosenPressureText, &r.coefficient, &r.coefficientValue, msg::kPressureOutOfRange},
                            {selfWeightPressureText, &r.selfWeight, &r.selfWeightValue, msg::kSelfWeightOutOfRange}};
  for (const Target& t : targets) {
    const double p = pressureOf(t.text);
    if (inRange(p, maxPressure)) {
      double y = 0.0;
      if (curve->FirstYAtX(p, &y, false)) {
        *t.value = physcalc::asWritten(y / kScale, 3);
        *t.edit = text::formatFixed(y / kScale, 3);
      }
    } else {
      *t.edit = QString();
      // An empty edit is no mistake, so only a typed pressure outside the range is reported.
      if (!t.text.trimmed().isEmpty()) r.messages << t.message;
    }
  }
  double q = 0.0;
  // The threshold is scaled like the curve's y axis.
  if (curve->FirstXAtY(kInitialCoefficient * kScale, &q)) {
    // Rounded before the range test, so 200.4 under a maximum of 200 is taken as 200 and accepted.
    // readCurveLive tests the unrounded value.
    q = physcalc::asWritten(q, 0);
    if (inRange(q, maxPressure)) {
      r.initial = text::formatFixed(q, 0);
      r.initialValue = q;
    } else {
      r.initial = QString();
      r.messages << msg::kInitialBeyondLast;
    }
  } else {
    r.initial = QString();
    r.messages << msg::kInitialNotReached;
  }
  return r;
}

CurveResults readCurveLive(const SplineCalc& curve, const QString& chosenPressureText,
                           const QString& selfWeightPressureText, double maxPressure) {
  CurveResults r;
  if (!curve.HasSamples()) return r;
  double y = 0.0;
  const double p1 = pressureOf(chosenPressureText), p2 = pressureOf(selfWeightPressureText);
  // The typed pressures are not compared with maxPressure here; whether there is a value rests on
  // FirstYAtX alone.
  if (std::fabs(p1) > kTol && curve.FirstYAtX(p1, &y, false)) {
    r.coefficient = text::formatFixed(y / kScale, 3);
    r.coefficientValue = physcalc::asWritten(y / kScale, 3);
  }
  if (std::fabs(p2) > kTol && curve.FirstYAtX(p2, &y, false)) {
    r.selfWeight = text::formatFixed(y / kScale, 3);
    r.selfWeightValue = physcalc::asWritten(y / kScale, 3);
  }
  double q = 0.0;
  if (curve.FirstXAtY(kInitialCoefficient * kScale, &q) && inRange(q, maxPressure)) {
    r.initial = text::formatFixed(q, 0);
    r.initialValue = physcalc::asWritten(q, 0);
  } else {
    r.initial = QString();
  }
  return r;
}

// ============================================================== layers

LayerSum saturatedPressure(const QVector<Layer>& layers) {
  // Sums the pressure of the included layers, those flagged -1. One layer of density 1.6, moisture
  // 20, gravity 2.7 and thickness 2 has a dry density of 1.333 and a porosity of 0.506, which
  // gives 9.81 * 2 * 1.764 = 34.6, shown as 35.
  LayerSum out;
  if (layers.isEmpty()) return out;
  double p = 0.0;
  for (int i = 0; i < layers.size(); ++i) {
    const Layer& l = layers[i];
    const QString flag = l.included.trimmed();
    // An empty flag stops the whole sum, whereas a flag other than -1 just skips its layer,
    // incomplete values included.
    if (flag.isEmpty()) {
      out.message = msg::kLayerFlagEmpty.arg(i + 1);
      return out;
    }
    if (static_cast<int>(text::parseLeadingNumber(flag)) != -1) continue;
    if (!present(l.density) || !present(l.moisture) || !present(l.gravity) || !present(l.thickness) ||
        std::fabs(*l.gravity) < kTol) {
      out.message = msg::kLayerIncomplete.arg(i + 1);
      return out;
    }
    const double w = *l.moisture / 100.0;
    const double dry = *l.density / (1.0 + w);
    const double n = 1.0 - *l.density / ((1.0 + w) * *l.gravity);  // porosity
    // Dry density plus the water of 85 % saturation, in kPa per metre.
    p += 9.81 * *l.thickness * (dry + 0.85 * n);
  }
  // Catches what the checks per layer let through, such as a moisture of -100, which makes 1 + w
  // zero.
  if (!std::isfinite(p)) {
    out.message = msg::kLayerIncomplete.arg(layers.size());
    return out;
  }
  // With every layer skipped, the result is still ok, with a pressure of 0.
  out.ok = true;
  out.text = text::formatFixed(p, 0);
  out.pressure = physcalc::asWritten(p, 0);
  return out;
}

// ============================================================== summary

std::optional<double> coefficientAt(const SplineCalc* curve, double p, double maxPressure) {
  // An empty result means the curve gives no value at this pressure, which keeps it apart from a
  // coefficient of 0.
  double y = 0.0;
  if (!curve || !curve->HasSamples() || !inRange(p, maxPressure) || !curve->FirstYAtX(p, &y, false)) return std::nullopt;
  const double c = physcalc::asWritten(y / kScale, 3);
  if (!std::isfinite(c)) return std::nullopt;
  return c;
}

// Rounds before the range test as readCurveChecked does, so the summary and the checked edit
// agree.
std::optional<double> initialPressureOf(const SplineCalc* curve, double maxPressure) {
  double q = 0.0;
  if (!curve || !curve->HasSamples() || !curve->FirstXAtY(kInitialCoefficient * kScale, &q)) return std::nullopt;
  q = physcalc::asWritten(q, 0);
  if (!std::isfinite(q) || !inRange(q, maxPressure)) return std::nullopt;
  return q;
}

QVector<Assignment> curveSummary(const SplineCalc* curve, const KeptPressures& p, double maxPressure) {
  QVector<Assignment> out;
  // A pressure the curve does not reach gives an empty value, so the column is emptied and no
  // outdated coefficient stays behind.
  auto at = [&](double pressure) {
    const std::optional<double> c = coefficientAt(curve, pressure, maxPressure);
    return c ? QVariant(*c) : QVariant();
  };
  auto is = [](double pressure, double column) { return std::fabs(pressure - column) < kTol; };
  const bool chosen = p.chosen > kTol;
  const bool chosen200 = chosen && is(p.chosen, 200.0), chosen300 = chosen && is(p.chosen, 300.0);
  // 200 and 300 kPa chosen stay chosen: their coefficients follow the curve
  // whether or not it reaches them for a while.
  if (chosen200) {
    out.append({QStringLiteral("SX_SXXS200"), at(200.0)});
    out.append({QStringLiteral("SX_QZ200"), -1});
  } else if (chosen300) {
    out.append({QStringLiteral("SX_SXXS300"), at(300.0)});
    out.append({QStringLiteral("SX_QZ300"), -1});
  } else if (chosen) {
    // Any other pressure is stored beside its coefficient: 250 goes to SX_SXYL and its coefficient
    // to SX_SXXS.
    out.append({QStringLiteral("SX_SXYL"), p.chosen});
    out.append({QStringLiteral("SX_SXXS"), at(p.chosen)});
  }
  // The pressure the row holds comes back into the edit: its coefficient
  // follows the curve too, unless the edit was emptied.
  if (!chosen && p.chosenEmptied && p.storedChosen > kTol) {
    out.append({QStringLiteral("SX_SXYL"), QVariant()});
    out.append({QStringLiteral("SX_SXXS"), QVariant()});
  } else if ((!chosen || chosen200 || chosen300) && p.storedChosen > kTol) {
    // Choosing 200 with 150 stored updates both: SX_SXXS200 at 200 and SX_SXXS at 150. Another
    // chosen pressure has already written SX_SXXS above, hence the condition.
    out.append({QStringLiteral("SX_SXXS"), at(p.storedChosen)});
  }
  // Skipped when 200 is the chosen pressure, as its column is already in the list; the same holds
  // for 300.
  if (p.stored200 && !chosen200) out.append({QStringLiteral("SX_SXXS200"), at(200.0)});
  if (p.stored300 && !chosen300) out.append({QStringLiteral("SX_SXXS300"), at(300.0)});
  // A typed pressure replaces the stored one, an emptied edit clears both columns, and otherwise
  // the stored pressure stays and only its coefficient follows the curve.
  if (p.selfWeight > kTol) {
    out.append({QStringLiteral("SX_ZZYL"), p.selfWeight});
    out.append({QStringLiteral("SX_ZZXS"), at(p.selfWeight)});
  } else if (p.selfWeightEmptied && p.storedSelfWeight > kTol) {
    out.append({QStringLiteral("SX_ZZYL"), QVariant()});
    out.append({QStringLiteral("SX_ZZXS"), QVariant()});
  } else if (p.storedSelfWeight > kTol) {
    out.append({QStringLiteral("SX_ZZXS"), at(p.storedSelfWeight)});
  }
  const std::optional<double> q = initialPressureOf(curve, maxPressure);
  out.append({QStringLiteral("SX_QSYL"), q ? QVariant(*q) : QVariant()});
  return out;
}

// `mode` picks the columns: 1 for SX_SXYL and its companions, 2 for SX_ZZYL, any other value for
// SX_RLYL.
QVector<Assignment> gridSummary(int mode, double pressure, double coefficient, int included,
                                const QStringList& staffAndDate) {
  static const char* const kStaff[] = {"SX_SYFZR", "SX_JSFZR", "SX_XHFZR", "SX_SYDATE"};
  QVector<Assignment> out;
  QStringList columns;
  if (mode == 1)
    columns = {QStringLiteral("SX_SXYL"), QStringLiteral("SX_SXXS"), QStringLiteral("SX_SXXS200"), QStringLiteral("SX_SXXS300")};
  else if (mode == 2)
    columns = {QStringLiteral("SX_ZZYL"), QStringLiteral("SX_ZZXS")};
  else
    columns = {QStringLiteral("SX_RLYL"), QStringLiteral("SX_RLXS")};
  // A row that is not included empties its result columns along with the staff and date.
  if (included != -1) {
    for (const QString& c : columns) out.append({c, QVariant()});
    for (const char* s : kStaff) out.append({QString::fromLatin1(s), QVariant()});
    return out;
  }
  // Without a positive coefficient the result columns are left out of the list, but staff and date
  // are still written.
  if (coefficient > kTol) {
    if (mode == 1) {
      // All four columns are emptied first and then the fitting ones set, so that a result at an
      // earlier pressure does not linger. Pressure 200 with 0.03 leaves only SX_SXXS200 filled.
      for (const QString& c : columns) out.append({c, QVariant()});
      auto set = [&out](const QString& column, double v) {
        for (Assignment& a : out)
          if (a.column == column) a.value = v;
      };
      if (std::fabs(pressure - 200.0) < kTol) {
        set(QStringLiteral("SX_SXXS200"), coefficient);
      } else if (std::fabs(pressure - 300.0) < kTol) {
        set(QStringLiteral("SX_SXXS300"), coefficient);
      } else if (pressure > kTol) {
        set(QStringLiteral("SX_SXYL"), pressure);
        set(QStringLiteral("SX_SXXS"), coefficient);
      }
    } else if (pressure > kTol) {
      out.append({columns[0], pressure});
      out.append({columns[1], coefficient});
    }
  }
  // staffAndDate must follow the order of kStaff, the date last; entries missing at its end empty
  // their columns.
  for (int i = 0; i < 4; ++i) out.append({QString::fromLatin1(kStaff[i]), i < staffAndDate.size() ? QVariant(staffAndDate[i]) : QVariant()});
  return out;
}

// ============================================================== stored points

PointTexts formatControlPoints(const QVector<QPointF>& points) { return pointlist::FormatPoints(points, 0, 3); }

QVector<QPointF> parseControlPoints(const QString& x, const QString& y) { return pointlist::ParsePoints(x, y); }

}  // namespace collapsecalc
