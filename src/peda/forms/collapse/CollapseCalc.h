#pragma once
// The computations of the loess collapsibility tests, without widgets: the
// collapse coefficient of a load step by the single-line and the double-line
// method (with the consolidometers' own deformation), the leaching
// deformation coefficient, the chart extents of the coefficient-pressure
// curve, the results read off that curve, the saturated self-weight pressure
// of the soil layers, what the summary row receives, and the stored texts of
// the curve's control points. The forms read grid cells into these types,
// call these functions and write what they return.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/formview/FormCalc.h"
#include "peda/formview/PointListCodec.h"

class SplineCalc;

namespace collapsecalc {

using physcalc::Cell;

// The one tolerance of the comparisons of these tests.
constexpr double kTol = 1e-5;
// A step's coefficient is kept within [kMinCoefficient, kMaxCoefficient].
constexpr double kMinCoefficient = 0.0005;
constexpr double kMaxCoefficient = 1.0;
// Curve coordinates: y is the coefficient times this scale (0.015 sits at 150).
constexpr double kScale = 10000.0;
// The coefficient at which collapse starts.
constexpr double kInitialCoefficient = 0.015;

namespace msg {
extern const QString kReadingsReversed;     // 湿陷系数提示：...
extern const QString kLeachingReversed;     // 溶滤湿陷系数提示：...
extern const QString kPressureOutOfRange;   // 压力湿陷系数提示：...
extern const QString kSelfWeightOutOfRange; // 自重湿陷系数提示：...
extern const QString kInitialBeyondLast;    // 湿陷起始压力提示：...大于最后一级...
extern const QString kInitialNotReached;    // 湿陷起始压力提示：...低于0.015...
extern const QString kLastReadingTooHigh;   // 压缩试样最后一级压力下浸水读数大于...
extern const QString kLayerFlagEmpty;       // 饱和自重压力提示：第%1层...
extern const QString kLayerIncomplete;      // 饱和自重压力提示：第%1层...
}  // namespace msg

// What a coefficient computation asks of its cell.
enum class CellAction {
  Stop,   // a reading is missing: nothing changes
  Refuse, // readings in the wrong order: the message, nothing changes
  Write,  // the cell becomes `value` ("%.3f")
  Clear,  // out of range or no finite value: the cell is emptied
};
struct Coefficient {
  CellAction action = CellAction::Stop;
  double value = 0.0;  // as "%.3f" writes it, when Write
  QString message;     // when Refuse; with Clear, the reason for the pane
};
// A reading counts as given when its cell holds a finite number.
bool present(const Cell& c);
// The cell emptied, with the reason for the pane when there is one.
Coefficient cleared(const QString& message = {});
// The cell written as "%.<decimals>f" writes v; emptied when v is not finite.
Coefficient written(double v, int decimals);

// Single-line step and the one-pressure grids (modes 1 and 2): δ = (soaked −
// under) × 0.01 / h0, kept within [0.0005, 1.0]. An empty h0 counts as 0.
Coefficient collapseCoefficient(const Cell& h0, const Cell& underPressure, const Cell& afterSoaking);
// Leaching (mode 3): δ = (leached − soaked) × 0.01 / h0, no range; a zero or
// empty height gives no finite value and an empty cell.
Coefficient leachingCoefficient(const Cell& h0, const Cell& afterSoaking, const Cell& afterLeaching);

// ---- Double-line method.

// A consolidometer's calibration, ascending pressure (one configuration set).
using Calibration = std::vector<gjcalc::CalibrationPoint>;
// The instrument's deformation at p (mm), interpolated in its own table; 0
// for an instrument without rows and for a pressure outside its table.
double instrumentDeformation(const Calibration& calibration, double p);

struct DoubleLineRow {
  Cell pressure;  // SXYL, kPa
  Cell height;    // CSGD, mm
  Cell unsoaked;  // SYDS, 0.01 mm
  Cell soaked;    // SXDS, 0.01 mm
};
// The scaling of the soaked specimen's readings, from the first and the last
// pressure of the steps (by pressure, whatever the rows' order).
struct DoubleLineRatio {
  double firstPressure = 0.0, lastPressure = 0.0;
  double rs1 = 0.0;  // corrected soaked reading at the first pressure
  double rsn = 0.0;  // corrected soaked reading at the last pressure
  double rw = 0.0;   // corrected unsoaked reading after soaking under the last pressure
  double k = 0.0;
};
// None when a reading it needs is missing or the two soaked readings are
// (nearly) equal. *warn is set when the reading after soaking is not below
// the last soaked reading (both as read).
std::optional<DoubleLineRatio> doubleLineRatio(const QVector<DoubleLineRow>& rows, const Cell& lastReadingAfterSoaking,
                                               const Calibration& unsoakedInstrument, const Calibration& soakedInstrument,
                                               bool* warn);
// Whether pressure p is the first or the last one of the ratio.
bool isEndPressure(const DoubleLineRatio& ratio, double p);
// The coefficient of one row; Stop when its height (not above 1e-5) or a
// reading is missing. When every row is recomputed (allRows) a reading not
// above 1e-5 counts as missing too; the edited row alone takes a 0 reading.
Coefficient doubleLineCoefficient(const DoubleLineRatio& ratio, const DoubleLineRow& row,
                                  const Calibration& unsoakedInstrument, const Calibration& soakedInstrument,
                                  bool allRows);

// ---- Chart.

struct ChartExtents {
  float xEnd = 600.0f;   // kPa, a multiple of 50, at least 600
  float yEnd = 0.04f;    // coefficient, a multiple of 0.005, at least 0.040
};
// The single-line form counts a value equal to a grid line as beyond it
// (tolerance); the double-line form does not.
ChartExtents chartExtents(double maxPressure, double maxCoefficient, bool withTolerance);

// ---- Results read off the curve.

// An edit's new text: none keeps the text it has.
using EditText = std::optional<QString>;
struct CurveResults {
  EditText coefficient;    // edit 1286, at the chosen pressure
  EditText selfWeight;     // edit 1284, at the saturated self-weight pressure
  EditText initial;        // edit 1282, initial collapse pressure "%.0f"
  double coefficientValue = 0.0, selfWeightValue = 0.0, initialValue = 0.0;  // when the texts are set non-empty
  QStringList messages;
};
// The form's computation (button 计算): pressures outside (0, pmax] empty
// their edit (with the message when the pressure edit holds text); a curve
// that never reaches 0.015 or does so beyond pmax empties edit 1282 with its
// message. Without a curve nothing changes.
CurveResults readCurveChecked(const SplineCalc* curve, const QString& chosenPressureText,
                              const QString& selfWeightPressureText, double maxPressure);
// The curve's own refresh while it is drawn: no range test of the pressures,
// no message; a pressure not on the curve keeps its edit.
CurveResults readCurveLive(const SplineCalc& curve, const QString& chosenPressureText,
                           const QString& selfWeightPressureText, double maxPressure);

// ---- Saturated self-weight pressure.

struct Layer {
  QString included;  // SX_SFCY as the cell's text
  Cell density;      // SYMD, g/cm³
  Cell moisture;     // SYHSL, %
  Cell gravity;      // SYBZ
  Cell thickness;    // SYHD, m
};
struct LayerSum {
  bool ok = false;
  double pressure = 0.0;  // kPa as "%.0f" writes it
  QString text;           // "%.0f"
  QString message;        // names the layer that stopped it
};
// P = Σ 9.81 h (ρ/(1+w) + 0.85 n), n = 1 − ρ/((1+w) Gs), over the counted
// layers (included −1); rounded once, at the end. No layers: not ok, no message.
LayerSum saturatedPressure(const QVector<Layer>& layers);

// ---- Summary row.

struct Assignment {
  QString column;
  QVariant value;  // a null variant writes NULL
};
// What the line forms' summary row keeps off their curve, and at which
// pressures: those the form shows (the chosen pressure and the saturated
// self-weight pressure, 0 when the edit is empty) and those the row holds,
// which come back into the edits when the specimen is shown again.
struct KeptPressures {
  double chosen = 0.0;            // edit 1275
  double selfWeight = 0.0;        // edit 1278
  double storedChosen = 0.0;      // SX_SXYL
  double storedSelfWeight = 0.0;  // SX_ZZYL
  bool stored200 = false;         // 200 kPa chosen for the specimen (SX_QZ200), or SX_SXXS200 holds a coefficient
  bool stored300 = false;         // the same of 300 kPa
  // The edit was emptied by the technician (the form's own save; the rules
  // read the row alone): the pressure the row holds goes, with its coefficient.
  bool chosenEmptied = false;      // edit 1275
  bool selfWeightEmptied = false;  // edit 1278
};
// The coefficient at pressure p as 计算 reads it: on the curve within (0, pmax]; none otherwise.
std::optional<double> coefficientAt(const SplineCalc* curve, double p, double maxPressure);
// The initial collapse pressure as 计算 reads it ("%.0f", within (0, pmax]); none otherwise.
std::optional<double> initialPressureOf(const SplineCalc* curve, double maxPressure);
// Every result the row keeps, read off `curve` (none: no curve) as 计算
// reads them: the chosen pressure's coefficient in its own column (200 and
// 300 kPa in theirs), the coefficient at the pressure the row holds when
// the edit names none or a pressure of its own column, the coefficients
// the row holds at 200 and 300 kPa, the self-weight coefficient at the
// self-weight pressure shown (else the one the row holds), and the initial
// collapse pressure. A pressure edit emptied takes the pressure the row
// holds and its coefficient away. A result the curve does not give is NULL:
// the row never keeps a coefficient filed under a pressure it was not read at.
QVector<Assignment> curveSummary(const SplineCalc* curve, const KeptPressures& pressures, double maxPressure);

// The coefficient grids, mode 1, 2 or 3: the row's pressure, coefficient
// (empty reads 0), included flag and its tester, calculator, checker and
// date texts. A row that is not included clears the mode's columns; an
// included row writes its staff and date, and its pressure and coefficient
// only when it has a coefficient (so that a row without one leaves what the
// line forms stored).
QVector<Assignment> gridSummary(int mode, double pressure, double coefficient, int included, const QStringList& staffAndDate);

// ---- Stored control points.

// The collapse curves keep x to "%.0f" and y to "%.3f" (the stored point-list codec).
using PointTexts = pointlist::Texts;
PointTexts formatControlPoints(const QVector<QPointF>& points);
// Pairs by position up to the shorter list; empty when either text is empty
// or holds an entry that is not a number.
QVector<QPointF> parseControlPoints(const QString& x, const QString& y);

}  // namespace collapsecalc
