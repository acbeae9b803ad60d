#include "peda/forms/strength/PermeabilityCalc.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/text/Numbers.h"

namespace permcalc {
namespace {
constexpr int kDay = 24 * 3600;
float single(const QString& text) { return static_cast<float>(text::parseLeadingNumber(text)); }
// Why a coefficient cannot be had from this duration and area; empty when it can.
QString zeroDivisor(int seconds, double area) {
  if (seconds <= 0) return QStringLiteral("历时为0,不能计算渗透系数");
  if (!(std::fabs(area) > 1e-12)) return QStringLiteral("试样面积为0,不能计算渗透系数");
  return {};
}
}  // namespace

int ClockTexts::toSeconds() const {
  return static_cast<int>(text::parseLeadingNumber(hours)) * 3600 + static_cast<int>(text::parseLeadingNumber(minutes)) * 60 +
         static_cast<int>(text::parseLeadingNumber(seconds));
}

QString ClockTexts::missingParts() const {
  const bool h = hours.trimmed().isEmpty(), m = minutes.trimmed().isEmpty(), s = seconds.trimmed().isEmpty();
  QStringList missing;
  if (h && (!m || !s)) missing << QStringLiteral("时");
  if (m && !s) missing << QStringLiteral("分");
  return missing.join(QStringLiteral("、"));
}

Elapsed elapsedSeconds(const ClockTexts& start, const ClockTexts& end) {
  Elapsed e;
  if (end.empty()) return e;
  if (start.empty()) {
    e.message = QStringLiteral("没有开始时间,未计算历时");
    e.incomplete = true;
    return e;
  }
  for (const auto& [clock, name] : {std::pair{&start, QStringLiteral("开始时间")}, {&end, QStringLiteral("结束时间")}})
    if (const QString missing = clock->missingParts(); !missing.isEmpty()) {
      e.message = QStringLiteral("%1缺%2,未计算历时").arg(name, missing);
      e.incomplete = true;
      return e;
    }
  int t = end.toSeconds() - start.toSeconds();
  // A test that runs past midnight ends on the next day.
  if (t < 0) t += kDay;
  if (t <= 0) {
    e.message = QStringLiteral("结束时间与开始时间相同,历时为0,未计算");
    return e;
  }
  e.seconds = t;
  return e;
}

HeadRatio headRatio(const QString& h1Text, const QString& h2Text) {
  HeadRatio r;
  if (h1Text == h2Text) {
    r.action = Write::Clear;
    return r;
  }
  if (h1Text.trimmed().isEmpty() || h2Text.trimmed().isEmpty()) return r;
  const float h1 = single(h1Text), h2 = single(h2Text);
  if (h1 - h2 < 0.00001f || !(h2 > 0.0f)) {
    r.action = Write::Clear;
    return r;
  }
  r.action = Write::Set;
  r.log = std::log10(static_cast<double>(h1) / static_cast<double>(h2));
  r.text = QString::asprintf("%f", r.log);
  return r;
}

Coefficient fallingHeadK(double a, double height, double logRatio, int seconds, double area) {
  Coefficient c;
  c.message = zeroDivisor(seconds, area);
  if (!c.message.isEmpty()) return c;
  const double k = 2.3 * a * height * logRatio / (seconds * area);
  if (std::isfinite(k)) c.k = k;
  return c;
}

Coefficient constantHeadK(double volume, double tapDistance, double head, double area, int seconds) {
  Coefficient c;
  c.message = zeroDivisor(seconds, area);
  if (!c.message.isEmpty()) return c;
  if (!(std::fabs(head) > 1e-12)) {
    c.message = QStringLiteral("平均水位差为0,不能计算渗透系数");
    return c;
  }
  const float q = static_cast<float>(volume), l = static_cast<float>(tapDistance), h = static_cast<float>(head);
  const double k = static_cast<double>(q) * l / (h * area * seconds);
  if (std::isfinite(k)) c.k = k;
  return c;
}

std::optional<double> headDifference(const QString& upper, const QString& lower) {
  if (upper.trimmed().isEmpty() || lower.trimmed().isEmpty()) return std::nullopt;
  const float d = single(upper) - single(lower);
  if (!(d > 0.00001f)) return std::nullopt;
  return static_cast<double>(d);
}

Gradient gradient(const QString& d1, const QString& d2, double tapDistance) {
  Gradient g;
  if (d1.trimmed().isEmpty() || d2.trimmed().isEmpty()) return g;
  const double h = (text::parseLeadingNumber(d1) + text::parseLeadingNumber(d2)) * 0.5;
  g.meanHead = h;
  if (tapDistance > 0.00001) g.gradient = h / tapDistance;
  return g;
}

std::optional<double> viscosityRatio(const QVector<ViscosityRow>& table, double t) {
  const ViscosityRow* below = nullptr;
  const ViscosityRow* above = nullptr;
  for (const ViscosityRow& r : table) {
    if (r.temperature == t) return r.ratio;
    if (r.temperature < t && (!below || r.temperature > below->temperature)) below = &r;
    if (r.temperature > t && (!above || r.temperature < above->temperature)) above = &r;
  }
  if (!below || !above) return std::nullopt;
  return (above->ratio - below->ratio) * (t - below->temperature) / (above->temperature - below->temperature) + below->ratio;
}

QString formatCoefficient(double k, int decimals) {
  if (!std::isfinite(k) || !(k >= 1e-20)) return QString();
  const QString s = QString::asprintf("%.*f", decimals, k);
  if (!s.startsWith(QLatin1Char('0'))) return s;
  const int p = static_cast<int>(s.indexOf(QLatin1Char('.')));
  int i = p + 1;
  while (i < s.size() && s[i] == QLatin1Char('0')) ++i;
  if (i >= s.size()) {
    // Too small for the places: the same mantissa-and-exponent form, written in full.
    return QString::asprintf("%.3E", k);
  }
  QString m = s.mid(i);
  m.insert(1, QLatin1Char('.'));
  return m + QStringLiteral("E-0%1").arg(i - p);
}

std::optional<double> coefficientValue(const QString& text) {
  double v = 0.0;
  if (text.trimmed().isEmpty() || !text::parseNumber(text.trimmed(), &v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

QString averageCoefficient(const QStringList& texts, int decimals) {
  float sum = 0.0f;
  int n = 0;
  for (const QString& t : texts)
    if (const auto v = coefficientValue(t)) {
      sum += static_cast<float>(*v);
      ++n;
    }
  return n > 0 ? formatCoefficient(static_cast<double>(sum) / n, decimals) : QString();
}

}  // namespace permcalc
