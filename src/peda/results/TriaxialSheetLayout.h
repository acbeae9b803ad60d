#pragma once
// The layout rules of the triaxial cells of the result-curve sheet, without
// drawings: the rounded-axis rule, the strain and stress steps of the upper
// chart, the Mohr axes with equal division lengths on both axes, the CU
// stress-path axes, the clipping of a stored line at the top of its chart,
// and the index-property texts of the result table. An axis that the data
// leave undefined (no data, a value that is not finite) reports so, and its
// chart part stays empty.

#include <QString>
#include <optional>

#include "platform/draw/DrawTypes.h"

namespace sheets {

// The rounded-axis rule: from `start` divisions of `unit`, fewer while
// 0.85 of the top exceeds the maximum (never below 3), more while the top is
// below it, then one division of headroom. 0 when undefined.
int RoundedAxisCount(double maximum, double unit, int start);
// The upper-chart steps: strain k from `start` (UU 1 %, CD 2 %) with 4k at
// least the largest strain; stress and path steps (trunc(max / 10) div 50 + 1) x 50.
int TriaxialStrainStep(double maxStrain, int start);
int TriaxialFiftyStep(double maximum);

// An axis of the upper charts: step, division count, top value, division length.
struct SheetAxis {
  bool ok = false;
  double step = 0;
  int count = 0;
  double top = 0;
  double division = 0;
};
// The stress axis of the UU and CD charts (40 high), the CU path axes (60 and 40).
SheetAxis TriaxialStressAxis(double maxStress, double length);

// The Mohr axes: unit u = (trunc(max sigma / 10) div 100 + 1) x 100 on both
// axes, n sigma and n tau by the rounded-axis rule, and one division length,
// the smaller of 80 / n sigma and 60 / n tau.
struct MohrSheetAxes {
  bool ok = false;
  double unit = 0;
  int nSigma = 0, nTau = 0;
  double division = 0;
  double topSigma() const { return nSigma * unit; }
  double topTau() const { return nTau * unit; }
};
MohrSheetAxes TriaxialMohrAxes(double maxSigma, double maxTau);

// A stored line through points `first` and `first + 1`, drawn from x = 0 to
// x = xe: xe starts one step left of the top x and goes left by a step while
// the line there is above the top y. None for fewer points, a vertical line,
// or a line that is above the top everywhere right of 0.
struct ClippedLine {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
std::optional<ClippedLine> ClipTriaxialLine(const CFPointArray& pts, int first, double topX, double step, double topY);

// The plasticity and liquidity index texts: both empty without a plasticity
// index above 1e-6; the liquidity index empty without a moisture content.
void IndexTexts(std::optional<double> moisture, std::optional<double> plasticLimit, std::optional<double> plasticityIndex,
                QString* ipText, QString* ilText);

// A confining pressure as the legend writes it: its number ("100kPa", "150.5kPa").
QString PressureLegend(const QString& pressureText);

}  // namespace sheets
