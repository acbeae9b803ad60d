/*
 * Turns sieve weighings, curve readings and saved-size settings into the percentages, class
 * contents and summary values of a particle-size analysis. CalcSieveTable runs CalcSieveRow from
 * coarse to fine on a working copy, because rows below 2 mm need the finished result of the 2 mm
 * row. The resulting percentages of the total, or readings of the curve, become the list made by
 * SavedSizeList; ComputeResults passes that list through ClassContents and adds the diameters,
 * coefficients, soil name and clay content read from the curve. Inputs are left unchanged: values
 * and message lines go back to the caller.
 */
#include "peda/forms/grading/GradingCalc.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "peda/formview/CurveItems.h"
#include "peda/formview/SplineCalc.h"
#include "platform/text/Numbers.h"

namespace gradingcalc {

using physcalc::asWritten;
using physcalc::roundHalfEven;

const QString kNo2mmSieve = QStringLiteral("没有找到2mm细筛对应的筛下土重，无法计算!");
const QString kZeroTotalMass = QStringLiteral("颗分筛分法: 试样总质量为0,无法计算孔径%1mm的小于该孔径土质量!");
const QString kZeroFineMass = QStringLiteral("颗分筛分法: 细筛分析土重为0,无法计算孔径%1mm的小于该孔径土质量!");
const QString kNo2mmPercent =
    QStringLiteral("颗分筛分法: 2mm筛尚无小于该孔径总土质量百分数,孔径%1mm的总土质量百分数无法计算,请先计算2mm筛!");
const QString kNegativeMass = QStringLiteral("颗分筛分法: 试样%1孔径%2mm的筛上土质量为%3g,是负值,请检查!");
const QString kPercentOutside = QStringLiteral(
    "颗分筛分法: 试样%1孔径%2mm的小于该孔径土质量百分数算得%3%,超出0~100%,该筛的计算结果未保存;请检查筛上土质量和试样质量!");
const QString kCannotNo2mmSieve = QStringLiteral("没有找到2mm细筛对应的筛下土重");
const QString kCannotZeroTotal = QStringLiteral("试样总质量为0");
const QString kCannotZeroFine = QStringLiteral("细筛分析土重为0");
const QString kCannotNo2mmPercent = QStringLiteral("2mm筛尚无小于该孔径总土质量百分数");
const QString kMethodSieve = QStringLiteral("筛分法");

const std::array<const char*, 17> kClassColumns = {"KL200", "KL60",  "KL40",   "KL20",  "KL10",  "KL5",
                                                   "KL2",   "KL1",   "KL_5",   "KL_25", "KL_1",  "KL_075",
                                                   "KL_05", "KL_01", "KL_005", "KL_002", "KL0"};
const std::array<const char*, 9> kDiameterColumns = {"KLD10", "KLD15", "KLD30", "KLD50", "KLD60",
                                                     "KLD70", "KLD85", "KLD90", "KLD95"};

namespace {

// The row limits of the queries: 1.99 and 2.01 mm around the 2 mm sieve.
constexpr double k2mmLow = 1.99;
constexpr double k2mmHigh = 2.01;
// The single-precision 0.01 that scales the fine percentages.
const double kHundredth = static_cast<double>(0.01f);

// Six significant digits hide the single-precision tail: 0.075 held as a float prints as 0.075,
// not 0.0750000030.
QString apertureText(float a) { return QString::number(static_cast<double>(a), 'g', 6); }

// Declared ahead because CalcSieveRow, which wraps it with the range checks, is defined first.
SieveOutcome calcSieveRowUnchecked(const SieveHeader& header, const QVector<SieveRow>& rows, int index);

}  // namespace

namespace {
// A percentage finer as stored, or none when no soil can have it.
bool gcOutside(const Cell& percent) { return percent && (*percent < 0.0 || *percent > 100.0); }

// The row's results, or empty ones with the pane line when a percentage
// finer lies outside 0 ... 100.
SieveOutcome gcChecked(SieveOutcome out, const QString& specimen, float aperture) {
  // The percentage of the total is tested first and one line is enough, so the loop stops at the
  // first bad value. The outcome stays marked as computed, which makes CalcSieveTable replace the
  // row's former results with empty cells.
  for (const Cell& p : {out.percentTotal, out.percentSieved}) {
    if (!gcOutside(p)) continue;
    out.messages << kPercentOutside.arg(specimen, apertureText(aperture), text::formatFixed(*p, 2));
    out.finerMass = out.percentSieved = out.percentTotal = std::nullopt;
    break;
  }
  return out;
}
}  // namespace

SieveOutcome CalcSieveRow(const SieveHeader& header, const QVector<SieveRow>& rows, int index, const QString& specimen) {
  SieveOutcome out = calcSieveRowUnchecked(header, rows, index);
  if (index < 0 || index >= rows.size()) return out;
  const float aperture = static_cast<float>(rows[index].aperture);
  // A negative mass is told even when the row could not be computed, and its line goes ahead of
  // those of the calculation. The calculation itself still uses the negative value.
  if (rows[index].retained && *rows[index].retained < 0.0)
    out.messages.prepend(
        kNegativeMass.arg(specimen, apertureText(aperture), text::formatFixedTrimmed(*rows[index].retained, 3)));
  if (!out.computed) return out;
  return gcChecked(out, specimen, aperture);
}

namespace {
// There are three kinds of result: not computed (the row keeps what it had), computed with empty
// cells (the former results are cleared), and computed with values. The 2 mm sieve itself counts
// as coarse, so its percentage comes straight from the total mass.
SieveOutcome calcSieveRowUnchecked(const SieveHeader& header, const QVector<SieveRow>& rows, int index) {
  SieveOutcome out;
  if (index < 0 || index >= rows.size()) return out;
  const SieveRow& row = rows[index];
  if (!row.retained) return out;  // an empty retained mass: the row keeps its results
  const float a = static_cast<float>(row.aperture);
  const double retained = *row.retained;
  const double total = static_cast<double>(header.totalMass);
  float fine = header.fineMass;
  bool coarse = a > static_cast<float>(k2mmLow);

  if (header.finePart == 0 && !coarse) {
    // All soil finer than 2 mm was sieved: the fine-sieved mass is the mass
    // finer than the largest aperture below 2.01 mm (the 2 mm sieve).
    int largest = -1;
    // The rows may come in any order, so the largest aperture below 2.01 mm is searched for; among
    // equal apertures the first one wins.
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].aperture < k2mmHigh && (largest < 0 || rows[i].aperture > rows[largest].aperture)) largest = i;
    if (largest < 0) {
      out.messages << kNo2mmSieve;
      out.cannot = kCannotNo2mmSieve;
      return out;
    }
    // This reads the stored result of the 2 mm row, so that row has to be computed before the
    // finer ones. An empty result counts as 0 and ends in the zero fine mass message below.
    fine = static_cast<float>(rows[largest].finerMass.value_or(0.0));
    // Without a sieve of exactly 2 mm every row is referred to the total mass.
    if (static_cast<float>(rows[largest].aperture) != 2.0f) coarse = true;
  }

  // The coarser sieves are those above this aperture as "%f" writes it.
  const double above = asWritten(static_cast<double>(a), 6);
  if (coarse) {
    // Written as a negation so that a NaN total is refused as well.
    if (!(total > physcalc::kBlank)) {
      out.computed = true;  // empty cells: no percentage of nothing
      out.messages << kZeroTotalMass.arg(apertureText(a));
      out.cannot = kCannotZeroTotal;
      return out;
    }
    double sum = 0.0;
    // The row's own mass is added separately, and the strict comparison keeps another row of the
    // same aperture out of the sum.
    for (int i = 0; i < rows.size(); ++i)
      if (i != index && rows[i].aperture > above) sum += rows[i].retained.value_or(0.0);
    // With a total of 1000 g, 250 g on the coarser sieves and 50 g on this one, 700 g is finer,
    // which is 70 %.
    const double finer = total - (sum + retained);
    const double percent = finer / total * 100.0;
    out.computed = true;
    out.finerMass = roundHalfEven(finer, 3);
    out.percentSieved = roundHalfEven(percent, 2);
    // The sieved soil is the whole specimen here, so both percentages are the same.
    out.percentTotal = roundHalfEven(percent, 2);
    return out;
  }

  // A fine sieve: of the fine-sieved soil, then scaled by the 2 mm sieve's percentage of the total.
  const SieveRow* sieve2mm = nullptr;
  for (const SieveRow& r : rows)
    if (r.aperture > k2mmLow && r.aperture < k2mmHigh) {
      sieve2mm = &r;
      break;
    }
  if (!sieve2mm) {
    out.messages << kNo2mmSieve;
    out.cannot = kCannotNo2mmSieve;
    return out;
  }
  const double fineMass = static_cast<double>(fine);
  if (!(fineMass > physcalc::kBlank)) {
    out.computed = true;
    out.messages << kZeroFineMass.arg(apertureText(a));
    out.cannot = kCannotZeroFine;
    return out;
  }
  // Only sieves below 1.99 mm are added: soil held on the 2 mm sieve and above is not part of the
  // fine-sieved mass. With 200 g fine-sieved, 30 g on the coarser fine sieves and 50 g here, 120 g
  // is finer, which is 60 %.
  double sum = 0.0;
  for (int i = 0; i < rows.size(); ++i)
    if (i != index && rows[i].aperture > above && rows[i].aperture < k2mmLow) sum += rows[i].retained.value_or(0.0);
  const double finer = fineMass - (sum + retained);
  const double percent = finer / fineMass * 100.0;
  out.computed = true;
  out.finerMass = roundHalfEven(finer, 3);
  out.percentSieved = roundHalfEven(percent, 2);
  // Continuing the example, 60 % of the fine soil with 70 % of the total finer than 2 mm gives 42
  // % of the total. Without the 2 mm percentage the finer mass and the sieved percentage are still
  // returned and only this cell stays empty.
  if (sieve2mm->percentTotal) {
    out.percentTotal = roundHalfEven(percent * (*sieve2mm->percentTotal * kHundredth), 2);
  } else {
    out.messages << kNo2mmPercent.arg(apertureText(a));
    out.cannot = kCannotNo2mmPercent;
  }
  return out;
}

}  // namespace

SieveTableOutcome CalcSieveTable(const SieveHeader& header, const QVector<SieveRow>& rows, const QString& specimen) {
  SieveTableOutcome out;
  out.rows = rows;
  // One empty text per row, so that the loop below can assign by row index in whatever order it
  // visits them.
  for (int i = 0; i < rows.size(); ++i) out.cannot << QString();
  QVector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes, not rows, so the results stay in the order given; rows of equal aperture keep
  // their relative order.
  std::stable_sort(order.begin(), order.end(), [&](int l, int r) { return rows[l].aperture > rows[r].aperture; });
  for (int index : order) {
    // The working copy is passed, not the input: it carries the results just written for the
    // coarser rows.
    const SieveOutcome o = CalcSieveRow(header, out.rows, index, specimen);
    out.messages << o.messages;
    out.cannot[index] = o.cannot;
    if (!o.computed) continue;
    SieveRow& row = out.rows[index];
    row.finerMass = o.finerMass;
    row.percentSieved = o.percentSieved;
    row.percentTotal = o.percentTotal;
  }
  return out;
}

// With the whole option, 25 g in the pan of a 500 g specimen gives 5 %. With a part sieved, 20 g
// of 200 g fine soil and 70 % finer than 2 mm gives 7 %. An empty pan mass gives 0.
float PanPercent(const SieveHeader& header, const Cell& panMass, const Cell& percentFiner2mm) {
  if (!panMass) return 0.0f;
  const double pan = *panMass;
  double percent = 0.0;
  if (header.finePart == 0) {
    const double total = static_cast<double>(header.totalMass);
    if (total > 0.001) percent = 100.0 * pan / total;
  } else {
    const double fine = static_cast<double>(header.fineMass);
    if (fine > 0.001) percent = percentFiner2mm.value_or(0.0) * pan / fine;
  }
  return std::isfinite(percent) ? static_cast<float>(percent) : 0.0f;
}

// ------------------------------------------------------------ curve readings

// ------------------------------------------------------------ saved sizes

namespace {
// Sizes 00 ... 11 are coarser than 0.075 mm, 12 ... 15 finer.
constexpr int kFirstFine = 12;
// End of the flagged sizes, exclusive. The seventeenth standard size, 0, has no flag;
// SavedSizeList adds it on its own.
constexpr int kFlagged = 16;
// The marker of a size the curve does not reach.
constexpr double kNotReached = 100.0;

// Handles the standard sizes from index `from` up to but not including `to`, which keeps the list
// running from coarse to fine as ClassContents needs.
void appendFromCurve(QVector<SizePercent>& list, const SaveSizeSettings& s, int from, int to, const CurveReader& curve) {
  for (int i = from; i < to; ++i) {
    if (s.flags[size_t(i)] == 0) continue;
    const double size = kStandardSizes[size_t(i)];
    const std::optional<double> p = curve.PercentAt(size);
    if (!p && curve.FinerThanCurve(size)) continue;  // not known: no class of its own
    list.append({size, p.value_or(kNotReached)});
  }
}
}  // namespace

QVector<SizePercent> SavedSizeList(int testKind, const SaveSizeSettings& settings, const QVector<SieveRow>& sieveRows,
                                   const CurveReader& curve) {
  QVector<SizePercent> list;
  const bool fineTest = testKind == 1 || testKind == 2;
  if (settings.mode == 0) {
    bool pan = false;
    for (const SieveRow& r : sieveRows) {
      // Rows without a percentage above 0 get no entry, so their soil falls into the class of the
      // next finer size listed.
      if (!r.percentTotal || !(*r.percentTotal > 0.0)) continue;
      list.append({r.aperture, *r.percentTotal});
      if (r.aperture < 0.000001) pan = true;
    }
    if (fineTest) {
      appendFromCurve(list, settings, kFirstFine, kFlagged, curve);
      list.append({0.0, 100.0});
    } else if (!pan) {
      // The closing entry at size 0 lets ClassContents give the rest of the soil to the last
      // class. It is left out when a pan row has already supplied a size 0 entry.
      list.append({0.0, 100.0});
    }
    return list;
  }
  // The custom list takes its coarse sizes from the curve too; the sieve rows are not read in this
  // mode.
  appendFromCurve(list, settings, 0, kFirstFine, curve);
  if (fineTest) appendFromCurve(list, settings, kFirstFine, kFlagged, curve);
  list.append({0.0, 100.0});
  return list;
}

QVector<double> ListedSaveSizes(int testKind, const SaveSizeSettings& settings, const QVector<double>& sieveApertures) {
  QVector<double> sizes;
  if (settings.mode == 0) {
    // The sieve's own aperture is listed, in the order given, once it lies within 0.00001 mm of a
    // standard size. An aperture of 0 matches the last standard size and is listed as well.
    for (double a : sieveApertures)
      for (double s : kStandardSizes)
        if (std::fabs(a - s) <= 0.00001) {
          sizes.append(a);
          break;
        }
  } else {
    for (int i = 0; i < kFirstFine; ++i)
      if (settings.flags[size_t(i)] != 0) sizes.append(kStandardSizes[size_t(i)]);
  }
  if (testKind == 1 || testKind == 2)
    for (int i = kFirstFine; i < kFlagged; ++i)
      if (settings.flags[size_t(i)] != 0) sizes.append(kStandardSizes[size_t(i)]);
  return sizes;
}

// ------------------------------------------------------------ classes and results

std::array<std::optional<double>, 17> ClassContents(const QVector<SizePercent>& list) {
  // Walks the standard sizes from coarse to fine, with j just after the last matched entry, so the
  // list must run the same way. For 2 mm at 70, 0.5 mm at 42 and 0 at 100, the classes get 30, 70
  // - 42 = 28 and the remaining 42, together 100.
  std::array<std::optional<double>, 17> contents;
  int j = 0;
  for (size_t i = 0; i < kStandardSizes.size(); ++i) {
    const double size = kStandardSizes[i];
    int k = -1;
    for (int e = j; e < list.size(); ++e)
      if (std::fabs(list[e].size - size) <= 0.0001) {
        k = e;
        break;
      }
    if (k < 0) continue;  // absent
    const double p = list[k].percent;
    double c = 0.0;
    // The first entry has nothing coarser before it, so its class takes all soil not finer than
    // it. A size 0 entry standing first means no split at all, and the class gets the full 100.
    if (k == 0) {
      c = p > 0.0001 ? 100.0 - p : 0.0;
      if (size == 0.0) c = 100.0;
    } else if (j > 0) {
      // The previous standard size matched the entry just before the search start.
      const double q = list[j - 1].percent;
      // A 100 after a smaller percentage is the marker, not a reading: the class takes everything
      // still left. After another 100 the plain difference applies and gives 0.
      c = std::fabs(p - 100.0) <= 0.0001 && q < 100.0 ? q : q - p;
    } else {
      // Reached when entries of no standard size precede the first match, so there is no earlier
      // class to subtract.
      c = p > 0.0001 ? 100.0 - p : 0.0;
    }
    contents[i] = c;
    j = k + 1;
  }
  return contents;
}

QVector<double> IncompleteSieveRows(const QVector<SieveRow>& participatingRows) {
  // A sieve neither weighed nor computed is no part of the series: one not
  // used, or whose reading was cleared (it left the grading with it).
  QVector<const SieveRow*> rows;
  for (const SieveRow& r : participatingRows)
    if (r.aperture >= 0.000001 && (r.retained || r.percentTotal)) rows.append(&r);
  std::stable_sort(rows.begin(), rows.end(), [](const SieveRow* l, const SieveRow* r) { return l->aperture > r->aperture; });
  QVector<double> missing;
  bool started = false;
  // Gaps count only after the first computed sieve. With 20 mm weighed only, 10 mm at 80 %, 5 mm
  // weighed only and 2 mm at 60 %, just 5 is returned. A percentage that is not finite counts as
  // not computed.
  for (const SieveRow* r : rows) {
    const bool computed = r->percentTotal && std::isfinite(*r->percentTotal);
    if (computed) started = true;
    else if (started) missing.append(r->aperture);
  }
  return missing;
}

QString MethodText(int testKind, bool hasSieveHeader) {
  switch (testKind) {
    case 1:
      return hasSieveHeader ? QStringLiteral("筛分+密度计") : QStringLiteral("密度计");
    case 2:
      return hasSieveHeader ? QStringLiteral("筛分+移液管") : QStringLiteral("移液管");
    default:
      return kMethodSieve;
  }
}

GradingResults ComputeResults(const QString& method, const CurveReader& curve, const QVector<SizePercent>& savedSizes,
                              float panPercent) {
  GradingResults r;
  r.method = method;
  const auto contents = ClassContents(savedSizes);
  // Absent or non-finite contents stay empty instead of becoming 0, so a missing class can be told
  // from one without soil.
  for (size_t i = 0; i < contents.size(); ++i) {
    const auto& c = contents[i];
    if (c && std::isfinite(*c)) r.classes[i] = asWritten(*c, 2);
  }
  for (size_t i = 0; i < kDiameterLevels.size(); ++i)
    if (auto d = curve.DiameterAt(kDiameterLevels[i])) r.diameters[i] = asWritten(*d, 3);
  if (curve.HasCurve()) {
    // The chart's row and the stored coefficients come from one computation,
    // on the diameters as read (not as rounded for storing).
    const curves::GradingValues v = curves::gradingValues(curve, panPercent);
    // Coefficients that are not finite or not above 0.00001 are left empty.
    if (std::isfinite(v.cu) && v.cu > 1e-5) r.cu = asWritten(v.cu, 2);
    if (std::isfinite(v.cc) && v.cc > 1e-5) r.cc = asWritten(v.cc, 2);
  }
  r.soilName = SoilName(curve);
  // The clay content is the percentage finer than 0.005 mm, filled in only when the method text
  // differs from the plain sieve method. A curve with no reading there gives 0, not an empty
  // value.
  if (method != kMethodSieve) r.clay = asWritten(curve.PercentAt(0.005).value_or(0.0), 2);
  return r;
}

int SavedSizeColumnWidth(int sizeCount, int rowsShown, int clientWidth) {
  return sizeCount >= rowsShown ? 100 : clientWidth;
}

}  // namespace gradingcalc
