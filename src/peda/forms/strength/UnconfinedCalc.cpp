#include "peda/forms/strength/UnconfinedCalc.h"

#include <cmath>

namespace unconfinedcalc {
namespace {
constexpr double kPi = 3.1415926535897;
Cell positive(double v, int decimals) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = physcalc::roundHalfEven(v, decimals);
  return static_cast<float>(r) < 1e-6f ? Cell() : Cell(r);
}
}  // namespace

double initialArea(double top, double middle, double bottom) {
  if (top < 1e-6 || middle < 1e-6 || bottom < 1e-6) return 0.0;
  const double d = (2.0 * middle + top + bottom) / 4.0;
  return kPi * d * d / 4.0;
}

Cell axialStrain(const Cell& deformation, double h0) {
  const float h = static_cast<float>(h0);
  if (!deformation || !(h > 1e-6f)) return std::nullopt;
  const double e = *deformation / static_cast<double>(h) * 10.0;
  if (!std::isfinite(e)) return std::nullopt;
  const double r = physcalc::roundHalfEven(e, 2);
  return r < 0.0 ? Cell() : Cell(r);
}

Cell axialStress(const Cell& reading, double coefficient, double area, const Cell& strain) {
  const float c = static_cast<float>(coefficient), a0 = static_cast<float>(area);
  if (!reading || !strain || !(c > 1e-6f) || !(a0 > 1e-6f) || !(*strain < 100.0)) return std::nullopt;
  const double corrected = static_cast<double>(a0) / (1.0 - *strain / 100.0);
  return positive(*reading * static_cast<double>(c) * 10.0 / corrected, 2);
}

}  // namespace unconfinedcalc
