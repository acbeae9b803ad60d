#pragma once
// The strength envelopes of a triaxial specimen, without widgets: the Mohr
// circles of its failure readings, the envelope tangent to them (total
// stresses; CU also effective stresses, each circle shifted left by its own
// pore pressure) as a line from (0, c) to the abscissa of the last circle's
// major stress, and the CU stress-path failure line fitted by least squares.
// The curve pages draw these lines; their friction angle and cohesion are
// what the forms store.

#include <QStringList>
#include <optional>
#include <vector>

#include "peda/forms/triaxial/TriaxialCalc.h"
#include "peda/forms/triaxial/TriaxialStoredCurves.h"

namespace triaxenv {

// One failure reading: confining pressure, major principal stress and (CU)
// the pore pressure when one was read (negative during dilation).
struct FailureRow {
  double sigma3 = 0, sigma1 = 0;
  std::optional<double> pore;
};

struct Envelope {
  bool ok = false;
  double c = 0;           // kPa
  double phiDegrees = 0;  // 0 is a valid envelope (equal circles: c is their radius)
  triaxcurves::Line line;
};

struct EnvelopeResult {
  Envelope total;      // CU, UU: total stresses; CD: the one envelope
  Envelope effective;  // CU only
  QStringList messages;
};

// The envelopes of the failure rows, taken in the order given (ascending
// confining pressure). A fit needs two circles; a failed fit or a clearly
// negative friction angle gives no line. The CU effective envelope uses the
// circles with a pore-pressure reading only (a circle without one is left out
// with a message); it needs two of them and a reading that is not zero.
EnvelopeResult fitEnvelopes(triaxcalc::Method method, const std::vector<FailureRow>& rows);

// The CU stress-path failure line through the effective failure points
// ((p - u), q) by least squares: from (0, a) to the first abscissa, stepping
// back 5 kPa from the chart's right edge, where it is below the chart's top
// (never left of its start). None without spread or with fewer than two points.
std::optional<triaxcurves::Line> stressPathLine(const std::vector<FailureRow>& rows, double chartWidth, double chartHeight);

// A stored envelope whose end lies above the chart: the end slides back along
// the line in steps of 50 kPa of normal stress until it is within the chart
// height, never left of the line's start (a flat or falling line keeps its end).
triaxcurves::Line pullBackInto(const triaxcurves::Line& line, double chartHeight);

// The friction angle of a line from its direction (degrees from start to
// end): in (-90, 90], the line read left to right whichever way it was drawn,
// and the last degree below the horizontal counted as 0.
double labelAngle(double directionDegrees);

// What an envelope line as drawn gives: its friction angle (labelAngle) and
// its ordinate at zero normal stress. None for a vertical line or a point.
struct LineStrength {
  double phiDegrees = 0, c = 0;
};
std::optional<LineStrength> lineStrength(const triaxcurves::Line& line);

// One arrow click of a strength scroll bar on its envelope line: the upper
// arrow (direction -1) lowers the value by 0.1, the lower arrow (+1) raises
// it. An angle step turns the line about its start to the new angle (its end
// keeps its abscissa); a shift step moves both ends up or down by the same
// 0.1. Returns the new value; any other direction changes nothing.
enum class Nudge { Angle, Shift };
double nudgeLine(triaxcurves::Line* line, Nudge kind, int direction, double value);

}  // namespace triaxenv
