#pragma once
// What the Atterberg-limit tests compute, without widgets: the cone depths at
// which a limit rule reads the liquid and plastic limits, the plastic-limit
// depth of the highway rule, the stored limit choice, the lines of the cone
// chart (graphical construction with its trial lines, least squares) and the
// limits read off them, the axis range and flow line of the cup chart with the
// 25-blow liquid limit, the stored line geometries, and the overall limits of
// a specimen from every method's values. The cone and cup forms and their
// curve pages call these; the thread-rolling and direct forms use the overall
// rule.
//
// Chart arithmetic is single precision, as the charts are drawn.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "peda/formview/FormCalc.h"
#include "peda/formview/PointListCodec.h"

namespace limitscalc {

// ---------------------------------------------------------------- rules
// Limit rules of the cone test (the stored rule value).
enum LimitRule { kRule10mm = 0, kRule17mm = 1, kRule22mm = 2, kRuleHighway = 3 };
// Soil classes of the highway rule (index in the soil-class list).
enum SoilClass { kSoilNone = 0, kSoilFine = 1, kSoilSandy = 2 };

// Hint written to the message pane when the highway rule has no soil class.
QString msgChooseSoilClass();

// Cone depth (mm) at which the rule reads the liquid limit.
double liquidLimitDepth(int rule, bool cone100g);
// Cone depth (mm) of the plastic limit under the highway rule with the 100 g
// cone. Fine soil: wL / (0.524 wL − 7.606), 2.0 when the divisor is below
// 1e-6; sandy soil: 29.6 − 1.22 wL + 0.017 wL² − 0.0000744 wL³; any other
// class computes as fine soil and sets *defaulted.
double CalcPlasticLimitDepth(double wL, int soilClass, bool* defaulted = nullptr);
// Depth of the plastic limit under a rule: the highway rule with the 100 g
// cone uses CalcPlasticLimitDepth, everything else 2 mm.
double plasticLimitDepth(int rule, bool cone100g, double wL, int soilClass, bool* defaulted = nullptr);

// Stored limit choice: soil class × 16 + rule, and 64 more for the 76 g
// cone under the highway rule (the only rule that reads the cone mass), so
// that the limits can be read again from what is stored alone.
int EncodeLimitChoice(int rule, int soilClass, bool cone100g = true);
int decodeRule(int choice);       // low four bits, 0 when not a rule
int decodeSoilClass(int choice);  // next two bits, 0 when not a class
bool decodeCone100g(int choice);  // the 100 g cone unless the 76 g mark is set

// ---------------------------------------------------------------- geometry
struct ChartPoint {
  float x = 0.0f;
  float y = 0.0f;
};
// A straight segment from a to b; read as an unbounded line by xAtY / yAtX
// (the same arithmetic as the chart's line element).
struct Segment {
  ChartPoint a;
  ChartPoint b;
  float xAtY(float y) const;
  float yAtX(float x) const;
};

// ---------------------------------------------------------------- cone chart
// x = log10(w) − 1 (10 % at 0, 100 % at 1); y = s log10(h), s = 2 / log10(30).
float coneScale();
float coneX(double moisture);
float coneY(double depth);
double coneMoisture(float x);  // 10^(x + 1)
// First moisture tick of the axis: 10, or the whole part of the lowest
// moisture when that is below 10, never below 1 (no logarithm of zero).
double coneFirstMoistureTick(double lowestMoisture);

// Points of the chart from the form's lists (depth mm, moisture %), in the
// order given (the form gives them by ascending moisture).
std::vector<ChartPoint> conePoints(const std::vector<float>& depths, const std::vector<float>& moistures);

// The piece of the line through a and b from its 2 mm level to b; starts at
// 10 % moisture (x = 0) when the 2 mm point lies left of it. No segment for
// points of equal depth (the line never reaches another level) or of equal
// moisture.
std::optional<Segment> segmentAt2mm(ChartPoint a, ChartPoint b);

// Trial-line check: moistures of two trial lines at 2 mm and whether they
// differ by more than 2 percentage points.
struct TrialCheck {
  float w1 = 0.0f;
  float w2 = 0.0f;
  bool warning = false;
};
std::optional<TrialCheck> trialCheck(const Segment& trial1, const Segment& trial2);
// The red warning of the curve page.
QString msgRepeatTest();

// Graphical construction on three points ascending by moisture.
struct ConeConstruction {
  Segment trial1;  // through the lowest-moisture point
  Segment trial2;  // through the middle point
  Segment final;
  TrialCheck check;
};
// Needs exactly three points; otherwise, or for a degenerate construction,
// nothing, with the reason in *why.
std::optional<ConeConstruction> buildGraphical(const std::vector<ChartPoint>& points, QString* why = nullptr);
// Least-squares line of log depth on log moisture from 2 mm to 25 mm, cut at
// 10 % and 100 % moisture.
std::optional<Segment> buildLeastSquares(const std::vector<ChartPoint>& points, QString* why = nullptr);
// The final line re-laid when trial line `moved` was dragged: through the
// crossing of both trial lines and the 2 mm point of their mean moisture,
// from the first of 12, 15, 18 … % deeper than 1.1 mm to the first of
// 89, 84, 79 … % shallower than 25 mm. Both searches stay inside the chart;
// no line (reason in *why) for parallel trial lines, a vertical construction
// or one that never gets deeper with moisture.
std::optional<Segment> relayFinalLine(const Segment& moved, const Segment& partner, TrialCheck* check,
                                      QString* why = nullptr);
// The final line after an undo or redo: from the mean 2 mm point to the
// crossing of the trial lines.
std::optional<Segment> rebuildFinalLine(const Segment& trial1, const Segment& trial2, TrialCheck* check,
                                        QString* why = nullptr);

// Limits read off a cone line under a rule.
struct ConeLimits {
  double liquid = 0.0;
  double plastic = 0.0;
  // The plasticity index of the limits as they are stored (two decimals), so
  // that it is their difference as the record shows them; 0 when there is none.
  double index() const;
  bool defaultedSoilClass = false;  // the hint of the highway rule is due
};
ConeLimits coneLimits(const Segment& line, int rule, bool cone100g, int soilClass);

// The line a drawing mode builds from the points (0 graphical: the final
// line, 1 least squares: the fitted line).
std::optional<Segment> coneDefaultLine(const std::vector<ChartPoint>& points, int drawMode, QString* why = nullptr);

// ---------------------------------------------------------------- cup chart
constexpr float kCupHeight = 0.65f;
float cupX(double blows);  // log10(N) − 1
// Moisture axis of the cup chart: 2n percent wide (n = 7, 9, 11 … until it
// holds the spread with 15 % to spare), ymin cut to a whole number.
struct CupAxis {
  int n = 7;
  float ymin = 0.0f;
  float ymax = 0.0f;
  float y(double moisture) const;       // chart height
  double moisture(float chartY) const;  // back
};
// The most lines of 2 % a cup chart has (a spread of about 1700 %).
inline constexpr int kCupMostLines = 1001;
// Needs at least two moistures, all finite, spread over at most kCupMostLines lines.
std::optional<CupAxis> cupAxis(const std::vector<float>& moistures);
std::vector<ChartPoint> cupPoints(const std::vector<float>& moistures, const std::vector<float>& blows,
                                  const CupAxis& axis);
// Flow line by least squares from 14/15 H down to H/15, the first end cut at
// 5 blows and the second at 100.
std::optional<Segment> fitFlowLine(const std::vector<ChartPoint>& points);
// Moisture of the line at 25 blows.
double cupLiquidLimit(const Segment& line, const CupAxis& axis);
// The four stored points of a flow line: its ends and the 25-blow guide.
std::vector<ChartPoint> cupStoredPoints(const Segment& line);
// Liquid limit from the points as a fresh fit gives it; 0 without a line.
double cupLimitFromPoints(const std::vector<float>& moistures, const std::vector<float>& blows);

// ---------------------------------------------------------------- stored lines
// The lines a page stores, as the point lists every curve page writes.
pointlist::Texts storedLineTexts(const std::vector<ChartPoint>& points);
// The points of a stored line, only when both texts hold exactly `count`
// numbers: a list of another length belongs to another drawing mode.
std::optional<std::vector<ChartPoint>> storedLine(const QString& x, const QString& y, int count);
// A key of the measured points a line was laid through; a stored line whose
// key differs from the current points' is stale. Empty without points.
QString pointsKey(const std::vector<float>& first, const std::vector<float>& second);

// ---------------------------------------------------------------- record rows
// Every limit determination weighs its soil in a moisture tin: the cone keeps
// the tin's mass to 0.001 g and the computed masses to 0.01 g, the cup
// likewise, thread rolling and direct measurement every mass to
// 0.001 g; the moisture is (wet − dry) / dry × 100 to 0.01, blank when the
// dry mass is zero or the result is not positive.
enum class RecordKind { Cone, Cup, Thread, Direct };
// JieXianLHCDRec, JieXianDSYRec, JieXianCTRec, JieXianZJRec
QString recordTable(RecordKind kind);
QString fieldPrefix(RecordKind kind);  // LHCD_, DSY_, CT_, ZJ_
// Field names of a kind's tin row: number, tare, tin+wet, tin+dry, wet, dry, moisture.
QStringList tinFields(RecordKind kind);
physcalc::ContainerColumn recordColumn(RecordKind kind, const QString& field);
// Message boxes of the tin lookup.
QString msgTinTableFailed();
QString msgTinMissing();  // "%1" the tin number
physcalc::RowOutcome<physcalc::ContainerRow> recalcRecordRow(RecordKind kind, const physcalc::ContainerRow& in,
                                                              physcalc::ContainerColumn edited, const QString& tin,
                                                              const physcalc::ContainerLookup& lookup);

// ---------------------------------------------------------------- row checks
// The name of a kind's method in the message pane.
QString methodName(RecordKind kind);
// The moisture a tin row's masses give: from the wet and dry soil masses, or
// the gross masses less the tin where a soil mass is missing; none when they
// give none (a mass missing or below zero, no dry mass, wet below dry).
physcalc::Cell massMoisture(RecordKind kind, const physcalc::ContainerRow& row);
// A moisture typed over its masses: the row holds `typed`, the masses give
// `computed`, 0.01 or more apart.
struct TypedMoisture {
  double typed = 0.0;
  double computed = 0.0;
};
std::optional<TypedMoisture> typedMoisture(RecordKind kind, const physcalc::ContainerRow& row);
// "含水率36.00为输入值,由质量算得33.33,以输入值为准"
QString msgTypedMoisture(const TypedMoisture& t);
// The reading that places a determination on the chart besides its moisture:
// the cone's depth (LHCD_XCSD), the cup's blow count (DSY_JS); empty for the
// kinds without a chart.
QString pointReadingField(RecordKind kind);
// "击数-24不能为负,该点不参与曲线和液限计算" and the like.
QString msgNegativeReading(RecordKind kind, double value);
// What no tin row can hold (physcalc::tinFaults, masses to the kind's decimals).
using RowFaults = physcalc::TinFaults;
RowFaults rowFaults(RecordKind kind, const physcalc::ContainerRow& row);

// ---------------------------------------------------------------- overall limits
// Per-method values of a specimen; a value counts when it is above 1e-5.
struct MethodValues {
  double coneLiquid = 0.0;
  double cupLiquid = 0.0;
  double directLiquid = 0.0;
  double conePlastic = 0.0;
  double threadPlastic = 0.0;
  // The plastic limit is stated by thread rolling alone where it has one
  // (JXHS_CTDD -1, the way the specimen's thread rolling was entered).
  bool threadAlone = false;
  bool anyLiquid() const;
  bool anyPlastic() const;
};
enum class Write { Keep, Set, Clear };
struct OverallColumn {
  Write action = Write::Keep;
  double value = 0.0;  // with Set, rounded as written ("%.2f")
};
struct OverallLimits {
  OverallColumn liquid;   // JXHS_YXZ
  OverallColumn plastic;  // JXHS_SXZ
  OverallColumn index;    // JXHS_SXZS
};
// Liquid limit: mean of the cone, cup and direct values present; plastic
// limit: mean of cone and thread when both are present, else the one that is
// (thread alone where the specimen states it so).
// An overall value none of whose sources is present is cleared when `before`
// (the values ahead of this save) had one, and kept otherwise (a quick-entry
// value). The index is formed from both limits, cleared when the plastic
// limit reaches the liquid limit or a limit was cleared, kept otherwise.
OverallLimits overallLimits(const MethodValues& now, const MethodValues& before);
// Plasticity index of a liquid and a plastic limit: their difference to two
// decimals, half to even; none when either limit is absent (1e-5 or below) or
// the difference is not above 1e-5.
physcalc::Cell plasticityIndex(double wl, double wp);

}  // namespace limitscalc
