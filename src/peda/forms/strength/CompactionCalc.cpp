#include "peda/forms/strength/CompactionCalc.h"

#include <algorithm>
#include <cmath>

namespace compactcalc {
namespace {
using physcalc::roundHalfEven;

Cell blankIfZero(const Cell& c) {
  if (!c || !std::isfinite(*c) || static_cast<float>(*c) < 1e-6f) return std::nullopt;
  return c;
}
bool given(const Cell& c) { return c && static_cast<float>(*c) > 1e-6f; }
Cell rounded(double v, int decimals) { return std::isfinite(v) ? Cell(roundHalfEven(v, decimals)) : std::nullopt; }
// A value rounded to one decimal place of the text "%.1f" writes.
double oneDecimal(double v) { return physcalc::asWritten(v, 1); }

Cell moistureOf(const Cell& wet, const Cell& dry) {
  if (!wet || !dry || *dry == 0.0) return std::nullopt;
  return blankIfZero(rounded((*wet - *dry) / *dry * 100.0, 2));
}
}  // namespace

Cell soilMass(const Cell& mouldAndSoil, const Cell& mouldKg) {
  if (!mouldAndSoil || !mouldKg) return std::nullopt;
  const float grams = static_cast<float>(*mouldKg) * 1000.0f;
  return blankIfZero(rounded(*mouldAndSoil - grams, 2));
}

Cell wetDensity(const Cell& soil, const Cell& volume) {
  if (!soil || !volume || *volume == 0.0) return std::nullopt;
  return blankIfZero(rounded(*soil / *volume, 2));
}

TinRow recalcTin(const TinRow& in, TinEdit edit) {
  TinRow out = in;
  if (edit == TinEdit::Other) return out;
  if (edit == TinEdit::GrossMass || edit == TinEdit::Number) {
    if (given(in.dryGross)) out.dry = in.tare ? blankIfZero(rounded(*in.dryGross - *in.tare, 2)) : std::nullopt;
    if (given(in.wetGross)) out.wet = in.tare ? blankIfZero(rounded(*in.wetGross - *in.tare, 2)) : std::nullopt;
    out.moisture = moistureOf(out.wet, out.dry);
  }
  if (edit == TinEdit::NetMass || edit == TinEdit::Number) {
    if (given(out.dry) && given(in.tare)) out.dryGross = blankIfZero(rounded(*in.tare + *out.dry, 2));
    if (given(out.wet) && given(in.tare)) out.wetGross = blankIfZero(rounded(*in.tare + *out.wet, 2));
    out.moisture = moistureOf(out.wet, out.dry);
  }
  return out;
}

MeanMoisture meanMoisture(const Cell& w1, const Cell& w2) {
  MeanMoisture r;
  const float a = w1 ? static_cast<float>(*w1) : 0.0f, b = w2 ? static_cast<float>(*w2) : 0.0f;
  float mean = 0.0f;
  if (a > 1e-6f && b > 1e-6f) {
    mean = (a + b) / 2.0f;
    r.apart = std::fabs(a - b) > 1.0f;
  } else if (a > 1e-6f) {
    mean = a;
  } else if (b > 1e-6f) {
    mean = b;
  }
  if (mean > 1e-6f) r.mean = roundHalfEven(static_cast<double>(mean), 1);
  return r;
}

Cell dryDensity(const Cell& wet, const Cell& moisture) {
  if (!given(wet) || !given(moisture)) return std::nullopt;
  const float rho = static_cast<float>(*wet / (1.0 + 0.01 * *moisture));
  return rounded(static_cast<double>(rho), 2);
}

QVector<Point> pairPoints(const QVector<PointRecord>& moisture, const QVector<PointRecord>& density, QStringList* messages) {
  QVector<Point> out;
  auto find = [](const QVector<PointRecord>& list, int seq) -> const PointRecord* {
    for (const PointRecord& r : list)
      if (r.sequence == seq) return &r;
    return nullptr;
  };
  for (const PointRecord& m : moisture) {
    const PointRecord* d = find(density, m.sequence);
    if (!d) {
      if (messages) messages->append(QStringLiteral("击实试验:序号%1的含水率记录没有对应的干密度记录,该点未绘出").arg(m.sequence));
      continue;
    }
    if (!m.takesPart || !d->takesPart || !given(m.value) || !given(d->value)) continue;
    out.append({static_cast<float>(*m.value), static_cast<float>(*d->value)});
  }
  for (const PointRecord& d : density)
    if (!find(moisture, d.sequence) && messages)
      messages->append(QStringLiteral("击实试验:序号%1的干密度记录没有对应的含水率记录,该点未绘出").arg(d.sequence));
  // The curve runs from dry to wet, whatever order the points were numbered in.
  std::stable_sort(out.begin(), out.end(), [](const Point& a, const Point& b) { return a.moisture < b.moisture; });
  return out;
}

QString pointsKey(const QVector<Point>& points) {
  QStringList parts;
  for (const Point& p : points)
    parts << QString::asprintf("%.5f:%.5f", static_cast<double>(p.moisture), static_cast<double>(p.density));
  return parts.join(QLatin1Char(';'));
}

QPointF Frame::toChart(float w, float rho) const {
  const float span = y1 - y0;
  return QPointF(w - x0, span != 0.0f ? (rho - y0) * height / span : 0.0f);
}

bool chartFrame(const QVector<Point>& points, Frame* frame) {
  if (points.size() < 2) return false;
  float minX = points.front().moisture, maxX = minX, minY = points.front().density, maxY = minY;
  for (const Point& p : points) {
    minX = std::min(minX, p.moisture);
    maxX = std::max(maxX, p.moisture);
    minY = std::min(minY, p.density);
    maxY = std::max(maxY, p.density);
  }
  Frame f = *frame;
  f.x0 = std::trunc(minX);
  const double dY = oneDecimal(maxY - minY);
  f.y0 = static_cast<float>(oneDecimal(minY - dY));
  f.y1 = static_cast<float>(dY < 0.1 ? oneDecimal(maxY + dY + 0.3) : oneDecimal(f.y0 + 3.0 * dY));
  f.lines = static_cast<int>(std::trunc(maxX - minX + 3.0f));
  f.x1 = f.x0 + static_cast<float>(f.lines);
  *frame = f;
  return true;
}

QVector<QPointF> saturationPoints(const QVector<Point>& points, double gs, const Frame& frame) {
  QVector<QPointF> out;
  if (points.size() < 3 || !(gs > 0.01)) return out;
  float maxW = -100.0f, maxRho = -100.0f, densestW = 0.0f;
  for (const Point& p : points) {
    maxW = std::max(maxW, p.moisture);
    if (p.density > maxRho) {
      maxRho = p.density;
      densestW = p.moisture;
    }
  }
  // Only the part inside the chart's frame: the line falls with the moisture,
  // so it enters at the top (ρ = y1) and leaves at the bottom (ρ = y0).
  auto moistureAtDensity = [gs](double rho) { return 100.0 / rho - 100.0 / gs; };
  double wet = maxW, dry = densestW;
  if (frame.y1 > 0.0f) dry = std::max(dry, moistureAtDensity(frame.y1));
  if (frame.y0 > 0.0f) wet = std::min(wet, moistureAtDensity(frame.y0));
  dry = std::max(dry, static_cast<double>(frame.x0));
  if (frame.x1 > frame.x0) wet = std::min(wet, static_cast<double>(frame.x1));
  if (!(wet > dry)) return out;
  // Ten steps towards the densest point; a line cut by the frame ends on it.
  const bool cut = dry > densestW;
  const double step = (wet - dry) / (cut ? 9.0 : 10.0);
  for (int i = 0; i < 10; ++i) {
    const double w = cut && i == 9 ? dry : wet - i * step;
    const double rho = 100.0 * gs / (100.0 + w * gs);
    out.append(frame.toChart(static_cast<float>(w), static_cast<float>(rho)));
  }
  return out;
}

}  // namespace compactcalc
