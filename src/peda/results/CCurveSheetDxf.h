#pragma once
// CCurveSheetDxf: the result-curve sheet of one test as a sequence of pages.
// Each page is a memory drawing holding a grid of charts (one per chosen
// specimen, m_nRows rows by m_nCols columns) inside a page frame with a
// header row, a signature strip and the sheet title. The viewer fills the
// specimen lists, sets the page counters and asks for one page at a time
// with DrawPage, which reads the test's layout from section PRINT of the
// settings file and hands over to the test's page builder (see
// PageBuilders.h). Every builder draws its charts through PlaceCharts and
// ends with DrawTitleBlock.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include "platform/draw/DrawTypes.h"

class CADODataBase;
class CADORecordset;
class CBase_SGT;
class CDxfTable;
class DXF;
namespace sheets {
struct CollapseLayout;
}

class CCurveSheetDxf {
 public:
  CCurveSheetDxf();
  virtual ~CCurveSheetDxf();
  CCurveSheetDxf(const CCurveSheetDxf&) = delete;
  CCurveSheetDxf& operator=(const CCurveSheetDxf&) = delete;

  // The dispatcher: reads the layout keys of the test (every call, so a page
  // turn uses the stored layout), then runs the test's page builder. A test
  // with a sheet but no builder yet gets an empty page; a command without a
  // sheet draws nothing.
  void DrawPage(unsigned testCmd, bool query, bool countPages);

  void NewPageDxf();
  void FreePageDxf();

  // Fills all six specimen lists from a query whose columns are the borehole
  // number, the specimen number and the soil sample number (values bound).
  // Adjacent records of one specimen count once. A query that fails or finds
  // nothing leaves the lists empty.
  void QuerySpecimens(const QString& sql, const QVariantList& params);
  // The same over the time readings of consolidation (one entry per specimen).
  void QueryRateSpecimens();
  // Top depth and length (m) of a specimen; zeros when it has no row.
  void GetSpecimenDepth(const QString& zkbh, const QString& sybh, float& depth, float& length);

  // Frame, header row, signature strip and title on the page drawing.
  void DrawTitleBlock(unsigned testCmd);

  // The page model shared by the builders.
  // Charts of the sheet: the chosen specimens, or for the consolidation rate
  // sheets one per specimen and pressure.
  int ChartCount() const;
  // m_nPageCount from the chart count; m_nCurPage 1 when there is a page.
  void CountPages();
  // Makes rows and columns at least 1.
  void NormaliseLayout();
  // Whether the layout members make a drawable sheet (finite, unit above 0).
  bool LayoutUsable() const;
  // The chart loop: for each cell of the page, advances m_nChartIndex; while
  // it stays within `chartCount`, builds chart i = m_nChartIndex - 1 in a
  // new memory drawing with `draw` and inserts it at (c·W, −r·H). A row ends
  // at the first index past the end. `waitAbove`: cells per page above
  // which the wait dialog is shown.
  // `specimenOf` maps a chart to its specimen for the wait text, where a
  // specimen has several charts (none: chart i is specimen i).
  void PlaceCharts(int chartCount, const std::function<void(int i, CBase_SGT* chart)>& draw, int waitAbove = 4,
                   const std::function<int(int chart)>& specimenOf = {});
  // The pieces the chart builders share (ChartParts.cpp).
  // A builder's start: a new page drawing, with the Songti text style
  // `style` when one is named, and with `query` the test's specimen lists.
  void BeginPage(unsigned testCmd, bool query, const QString& style = {});
  // The cell metrics from the chart unit: rows of 2, header and top space
  // of 5 units, the side column and space and the cell size as given.
  void SetCellLayout(float unit, float sideColumn, float sideSpace, float cellWidth, float cellHeight);
  // The usual cell around an m_fAxisX × m_fAxisY plot: unit m_fAxisX / 30,
  // a side column of 10 units, 20 units of side space and 10 more on the
  // right, 5 above and below the plot plus `extraUnits` under it.
  void SetCellLayoutFromAxes(float extraUnits = 0.0f);
  // A grid line in the grid colour; drawing goes on in black.
  void DrawGridLine(CBase_SGT* chart, float x0, float y0, float x1, float y1) const;
  // The table of a specimen row 6 units above the plot top `plotTop`, from
  // `left`: four columns in fixed shares of the cell width, one row 6
  // units high. The caller writes the cells and clears the table.
  void BeginSpecimenRow(CDxfTable& t, CBase_SGT* chart, float unit, float left, float plotTop) const;
  // The specimen row 6 units above the plot top `plotTop`: number,
  // laboratory number, depth and `methodCell` (none when empty), in fixed
  // shares of the cell width.
  void DrawSpecimenRow(CBase_SGT* chart, const QString& zkbh, const QString& sybh, const QString& snbh, float plotTop,
                       const QString& methodCell);
  // The same row with columns shared by the lengths of their texts, from
  // 5 units left of the plot.
  void DrawSpecimenRowByTexts(CBase_SGT* chart, const QString& zkbh, const QString& sybh, const QString& snbh,
                              float plotTop, const QString& methodCell);
  // Two rows of centred cells (headers over values) beside the plot.
  void DrawResultsTable(CBase_SGT* chart, const QStringList& headers, const QStringList& values, float columnWidth,
                        float rowHeight, float plotTop) const;
  // A stored curve through its control points; nothing for an empty list.
  static void DrawStoredCurve(CBase_SGT* chart, const CFPointArray& pts);
  // The stored lists of the specimen's row of `sql` (bound to the project,
  // borehole and specimen), paired as columns (0, 1), (2, 3) …; empty lists
  // when there is no row.
  void ReadStoredPairs(const QString& sql, const QString& zkbh, const QString& sybh,
                       std::initializer_list<CFPointArray*> lists);
  // Opens `rs`, made on Database(), on `sql`; without a database or when the
  // statement cannot be opened, shows `failure` and returns false.
  bool OpenOrTell(CADORecordset& rs, const QString& sql, const QVariantList& params, const QString& failure);
  // The specimen's row of a results query; empty without one. A query that
  // cannot be opened shows `failure` first.
  QVariantList ReadSpecimenRow(const QString& sql, const QString& zkbh, const QString& sybh, const QString& failure);
  // The settings file when it exists, else empty.
  static QString SettingsFile();
  CADODataBase* Database() const;
  void SetDatabase(CADODataBase* db) { m_pDb = db; }

  // Direct shear.
  void DrawDirectShearPage(unsigned testCmd, bool query, bool countPages);
  void CalcDirectShearAxes();
  void DrawDirectShearChart();
  void DrawDirectShearSpecimen(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void ReadDirectShearPoints(const QString& zkbh, const QString& sybh, std::vector<float>& p, std::vector<float>& s);
  void ReadDirectShearLine(const QString& zkbh, const QString& sybh, CFPointArray& pts);
  void ReadDirectShearTable(const QString& zkbh, const QString& sybh, QStringList& p, QStringList& s);
  void ReadDirectShearStrength(const QString& zkbh, const QString& sybh, QString& phi, QString& c);
  QString ShearMethodText() const;

  // Grain size (fixed layout; x = -log10 of the diameter in mm).
  void DrawGrainSizePage(unsigned testCmd, bool query, bool countPages);
  void CalcGrainSizeLayout();
  void DrawGrainSizeCharts();
  void DrawGrainSizeChartBody(CBase_SGT* chart, const QString& zkbh, const QString& sybh, const QString& snbh);
  // KF_CtrlX/KF_CtrlY of one analysis header (`table` one of KeFenSX,
  // KeFenMDJ, KeFenYYG): 1 when an x text was found; the outputs stay when
  // the specimen has no row.
  int ReadGradingControlPoints(const QString& table, QString& xs, QString& ys, const QString& zkbh, const QString& sybh);
  // The used readings as chart points; `kinds` bits: 4 sieve, 1 hydrometer,
  // 2 pipette. An analysis without rows is skipped; a diameter of 0 stops
  // the reading with a line in the message pane.
  void ReadGradingPoints(const QString& zkbh, const QString& sybh, int kinds, CFPointArray& pts);
  // KL800 + KL400 + KL200 + KL60 (percent coarser than 60 mm); `kl60`
  // receives KL60. 0 and `kl60` unchanged when the specimen has no row.
  double ReadCoarseFraction(const QString& zkbh, const QString& sybh, double& kl60);

  // Compaction (moisture division count shared by the sheet; stored
  // curves in plot units).
  void DrawCompactionPage(unsigned testCmd, bool query, bool countPages);
  void CalcCompactionAxes();
  void DrawCompactionCharts();
  void DrawCompactionChartBody(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  // Used determinations paired by position (moisture %, dry density g/cm³);
  // empty when either table has no row.
  void ReadCompactionPoints(const QString& zkbh, const QString& sybh, std::vector<double>& moisture,
                            std::vector<double>& density);
  void ReadCompactionStoredCurves(const QString& zkbh, const QString& sybh, CFPointArray& curve, CFPointArray& guides,
                                  CFPointArray& saturation);
  void ReadCompactionResults(const QString& zkbh, const QString& sybh, QString& maxDensity, QString& optimum,
                             QString& method);

  // Unconfined compression (division counts shared by the sheet).
  void DrawUnconfinedPage(unsigned testCmd, bool query, bool countPages);
  void CalcUnconfinedAxes();
  void DrawUnconfinedCharts();
  void DrawUnconfinedChartBody(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  // The used readings (strain %, stress kPa) of the undisturbed and the
  // remoulded specimen, in ascending strain.
  void ReadUnconfinedPoints(const QString& zkbh, const QString& sybh, CFPointArray& undisturbed, CFPointArray& remoulded);
  void ReadUnconfinedStoredCurves(const QString& zkbh, const QString& sybh, CFPointArray& undisturbed,
                                  CFPointArray& remoulded, CFPointArray& guides);
  void ReadUnconfinedResults(const QString& zkbh, const QString& sybh, QString& sensitivity, QString& undisturbed,
                             QString& remoulded);

  // Collapsibility (each chart its own axes; m_nCollapseMethod 1 single-line, 2 double-line).
  void DrawCollapsePage(unsigned testCmd, bool query, bool countPages);
  void DrawCollapseCharts();
  // The layout of chart `index` of the chosen lists; returns 1.
  int CalcCollapseChartLayout(int index);
  void ApplyCollapseLayout(const sheets::CollapseLayout& layout);
  void DrawCollapseChartBody(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void ReadCollapsePoints(const QString& zkbh, const QString& sybh, std::vector<double>& pressures,
                          std::vector<double>& coefficients);
  // Control points in chart units; `p0` the initial collapse pressure,
  // unchanged when the specimen has no summary row.
  void ReadCollapseStoredCurve(const QString& zkbh, const QString& sybh, CFPointArray& pts, float& p0);
  void ReadCollapseResultTexts(const QString& zkbh, const QString& sybh, QStringList& pressures, QStringList& coefficients);

  // Shrinkage (axes shared by the sheet, computed when the pages are counted).
  void DrawShrinkagePage(unsigned testCmd, bool query, bool countPages);
  void DrawShrinkageCharts();
  void CalcShrinkageAxes();
  void DrawShrinkageChartBody(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  // The used readings (moisture %, linear shrinkage %) in ascending moisture.
  void ReadShrinkageRecords(const QString& zkbh, const QString& sybh, std::vector<double>& moisture,
                            std::vector<double>& shrinkage);
  // The stored curve (moisture %, linear shrinkage %) and the shrinkage
  // limit, −2 × the shrinkage coefficient, the zero-shrinkage moisture and
  // the volumetric shrinkage; all 0 when the specimen has no row.
  void ReadShrinkageCurve(const QString& zkbh, const QString& sybh, CFPointArray& pts, float& limit, float& coefficient,
                          float& zero, float& volumetric);
  // Consolidation: e~p and e~lgp charts per specimen, t90 and t50 charts
  // per specimen and load step with time readings.
  void DrawConsolidationPage(unsigned testCmd, bool query, bool countPages);
  void DrawConsolidationCharts();
  void CalcEpAxes();
  void CalcElgpAxes();
  void DrawEpChart(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void DrawElgpChart(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void CalcRateAxes(bool t50);
  void DrawRateChart(const QString& zkbh, const QString& sybh, const QString& snbh, int pressureIndex, bool t50,
                     CBase_SGT* chart);
  // The readers of the consolidation tables (pressures in kPa).
  void ReadEPPoints(const QString& zkbh, const QString& sybh, CFPointArray& points);
  void ReadTimeDeformationPoints(const QString& zkbh, const QString& sybh, double pressure, CFPointArray& points);
  void ReadInitialVoidRatio(const QString& zkbh, const QString& sybh, float* e0);
  void ReadCurveControlPoints(const QString& zkbh, const QString& sybh, CFPointArray& points, int kind);
  void ReadLogCurveLinePoints(const QString& zkbh, const QString& sybh, CFPointArray& points);
  void ReadLoadPressures(const QString& zkbh, const QString& sybh, QStringList& usual, QStringList& actual, float p0);
  void GetSettlementPressures(const QString& zkbh, const QString& sybh, QStringList& pressures);
  void ReadTestMethod(const QString& zkbh, const QString& sybh, float* p0, QString& method);
  void ReadCompressionTable(const QString& zkbh, const QString& sybh, const QStringList& labels, QStringList& es,
                            QStringList& av, QStringList& e, double p0);
  void ReadCompressionTableUsual(const QString& zkbh, const QString& sybh, const QStringList& labels, QStringList& es,
                                 QStringList& av, QStringList& e, double p0);
  void ReadCompressionIndices(const QString& zkbh, const QString& sybh, QString& pc, QString& cc, QString& cs);
  void ReadRateCurvePoints(const QString& zkbh, const QString& sybh, double pressure, CFPointArray& points, int kind);
  void ReadRateLinePoints(const QString& zkbh, const QString& sybh, double pressure, CFPointArray& points, int kind);
  void ReadRateResults(const QString& zkbh, const QString& sybh, double pressure, QStringList& values, int kind);
  // Triaxial (UU, CD, CU). One name per operation; the
  // descriptions of the cells call some of them otherwise:
  //   CalcTriaxialUUAxes = CalcUUChartLayout, CalcTriaxialCDAxes = CalcCDChartLayout,
  //   CalcTriaxialCUAxes = CalcCUChartLayout, DrawTriaxialUUSpecimen = DrawUUChartBody,
  //   DrawTriaxialCDSpecimen = DrawCDChartBody, DrawTriaxialCUSpecimen = DrawCUChartBody,
  //   ReadTriaxialUUStressStrain = ReadUUStressStrain (and so for the other readers).
  // A cell: header row; upper chart (UU, CD deviator stress against axial
  // strain; CU effective stress paths) with symbols, legend and the stored
  // curves; principal-stress table; Mohr circles at failure with the stored
  // envelopes (CU: effective circles and envelope dashed); result table.
  void DrawTriaxialUUPage(unsigned testCmd, bool query, bool countPages);
  void DrawTriaxialCDPage(unsigned testCmd, bool query, bool countPages);
  void DrawTriaxialCUPage(unsigned testCmd, bool query, bool countPages);
  void DrawTriaxialUUChart();
  void DrawTriaxialCDChart();
  void DrawTriaxialCUChart();
  void CalcTriaxialUUAxes(int index);
  void CalcTriaxialCDAxes(int index);
  void CalcTriaxialCUAxes(int index);
  void DrawTriaxialUUSpecimen(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void DrawTriaxialCDSpecimen(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void DrawTriaxialCUSpecimen(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  // Readings grouped by confining pressure, each group closed by (-1000, -1000);
  // m_saConfiningPressures gets the pressures. `count`: all readings with
  // strain and deviator stress, taking part or not.
  void ReadTriaxialUUStressStrain(const QString& zkbh, const QString& sybh, CFPointArray& pts, int& count);
  void ReadTriaxialCDStressStrain(const QString& zkbh, const QString& sybh, CFPointArray& pts, int& count);
  void ReadTriaxialCUStressPath(const QString& zkbh, const QString& sybh, CFPointArray& pts);
  // Mohr circles of the failure readings: (centre, radius); CU also fills m_saPorePressures.
  void ReadTriaxialUUCircles(const QString& zkbh, const QString& sybh, CFPointArray& circles);
  void ReadTriaxialCDCircles(const QString& zkbh, const QString& sybh, CFPointArray& circles);
  void ReadTriaxialCUCircles(const QString& zkbh, const QString& sybh, CFPointArray& circles);
  // Stored lists of the curve pages, paired up to the shorter list.
  void ReadTriaxialUUCurve(const QString& zkbh, const QString& sybh, CFPointArray& pts);
  void ReadTriaxialUUEnvelope(const QString& zkbh, const QString& sybh, CFPointArray& pts);
  void ReadTriaxialCDCurve(const QString& zkbh, const QString& sybh, CFPointArray& pts);
  void ReadTriaxialCDEnvelope(const QString& zkbh, const QString& sybh, CFPointArray& pts);
  void ReadTriaxialCUPathPoints(const QString& zkbh, const QString& sybh, CFPointArray& pts);
  // kind 0 the stress-path line, 1 the envelopes.
  void ReadTriaxialCULine(const QString& zkbh, const QString& sybh, CFPointArray& pts, int kind);
  // Which strength values ReadTriaxialProperties reads; no command ids, only
  // selectors, with the values the sheet has always passed.
  enum TriaxialProperties : int { kPropertiesUU = 32891, kPropertiesCU = 135, kPropertiesCD = 136 };
  // w, IP, IL, c, phi (UU, CD) or w, IP, IL, c, phi, c', phi' (CU); empty texts where missing.
  void ReadTriaxialProperties(const QString& zkbh, const QString& sybh, QStringList& values, int kind);

  QStringList m_saConfiningPressures;
  QStringList m_saPorePressures;
  // The axes of the triaxial cell last laid out.
  struct TriaxialLayout {
    bool upper = false;  // the upper chart's axes are defined
    double xStep = 0, xTop = 0;
    int nX = 0;
    double yStep = 0, yTop = 0;
    int nY = 0;
    bool mohr = false;
    double unit = 0, division = 0;
    int nSigma = 0, nTau = 0;
  } m_triax;

  // Specimen lists: "all" for sheet-wide ranges, the chosen ones for charts.
  QStringList m_saZKBHAll;
  QStringList m_saSYBHAll;
  QStringList m_saZKBH;
  QStringList m_saSYBH;
  QStringList m_saSNBHAll;
  QStringList m_saSNBH;
  // Specimen (borehole, specimen) to the direct-shear method text of its records.
  QHash<QString, QString> m_mapShearMethod;
  int m_nRows = 2;
  int m_nCols = 1;
  int m_nPageCount = 0;
  int m_nCurPage = 0;
  DXF* m_pPageDxf = nullptr;
  DXF* m_pChartDxf = nullptr;
  int m_nChartIndex = 0;
  int m_nConsolidationCurve = 0;
  int m_nPressureSeries = 0;
  int m_nShearMethod = 0;
  std::vector<unsigned> m_uaPressureCounts;
  int m_nCollapseMethod = 1;
  QString m_strProjectNo;
  QString m_strProjectName;
  QString m_strTestingUnit;
  QString m_strTester;
  QString m_strChecker;
  QString m_strDate;
  QString m_strDrawingNo;
  int m_nPageNumbering = 1;
  int m_nGridColor = 8;
  float m_fCellWidth = 0.0f;
  float m_fCellHeight = 0.0f;
  float m_fAxisX = 0.0f;
  float m_fAxisY = 0.0f;
  int m_nTicksX = 0;
  int m_nTicksY = 0;
  float m_fSideSpace = 0.0f;
  float m_fUnit = 0.0f;
  float m_fSideColWidth = 0.0f;
  float m_fLineHeight = 0.0f;
  float m_fHeaderHeight = 0.0f;
  float m_fTopSpace = 0.0f;
  QStringList m_saMarkers;
  float m_fMinY = -1.0f;
  // Collapse charts: division lengths, steps and the axis end values.
  float m_fDivX = 0.0f;
  float m_fDivY = 0.0f;
  float m_fStepP = 0.0f;
  float m_fStepC = 0.0f;
  float m_fLabelP = 0.0f;
  float m_fLabelC = 0.0f;
  // Shrinkage axes: steps per division.
  float m_fStepX = 0.0f;
  float m_fStepY = 0.0f;
  float m_fMaxY = -1.0f;

  static QString SpecimenKey(const QString& zkbh, const QString& sybh) { return zkbh + QChar(0x1f) + sybh; }

 private:
  enum class Triax { UU, CD, CU };
  void drawTriaxialPage(Triax kind, unsigned testCmd, bool query, bool countPages);
  void calcTriaxialAxes(Triax kind, int index);
  void drawTriaxialSpecimen(Triax kind, const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void drawTriaxialStrainPart(Triax kind, const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void drawTriaxialPathPart(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart);
  void drawTriaxialMohrPart(Triax kind, const QString& zkbh, const QString& sybh, CBase_SGT* chart);
  void drawTriaxialHeader(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart, const QString& method);
  void readTriaxialGroups(Triax kind, const QString& zkbh, const QString& sybh, CFPointArray& pts, int* count);
  void readTriaxialCircles(Triax kind, const QString& zkbh, const QString& sybh, CFPointArray& circles);
  void readTriaxialStored(const QString& xColumn, const QString& yColumn, const QString& zkbh, const QString& sybh,
                          CFPointArray& pts);
  CADODataBase* m_pDb = nullptr;
};

// Widget-free pieces of the sheets, exposed for their tests.
namespace sheets {

// The header cell with the page line, by numbering mode (0 numbered, 1 blank
// numbers, 2 no page line; other values as 1).
QString PageNumberText(int mode, int page, int pageCount, const QString& drawingNo);

// The x edge of the frame for a test (the grading and t50 sheets start further left).
float TitleBlockLeft(unsigned testCmd, int consolidationCurve, float unit);

// Direct shear: the division count n ≥ 2 with n × 50 ≥ max.
int ShearDivisions(float max);

// The direct-shear strength line through the first two stored points from
// x = 0 to the right end of the plot, ending at the top of the plot when it
// would leave it there. False (no line) for fewer than two points, a
// vertical line, a non-finite result or a top clip of a horizontal line.
bool ClipStrengthLine(const CFPointArray& pts, float axisX, float axisY, float& xa, float& ya, float& xb, float& yb);

// Pairs two stored point lists up to the shorter one, read leniently
// (pointlist::ParsePointsLenient: an entry that is no number reads as 0).
CFPointArray PairStoredLists(const QString& xs, const QString& ys);

// A number as the points table shows pressures: general notation without
// trailing zeros or point (100, 12.5).
QString PlainNumber(double v);

// Consolidation. The pressure labels of the results table, counted from P0
// (kPa texts "%.0f"): `usual` every usual pressure up to the largest step,
// else the doubling series with the extra pressures the test applied.
// `stepsAboveP0`: the step pressures less P0, ascending, in 100 kPa.
QStringList PressureLabels(const std::vector<double>& stepsAboveP0, bool usual);
// The Es, av and e column names of each label, empty where the label names
// no interval. `byPosition`: the first two labels are the 50 and the 100 kPa
// rows whatever they say (the usual list).
struct CompressionColumns {
  QString es, av, e;
};
std::vector<CompressionColumns> CompressionColumnNames(const QStringList& labels, double p0, bool byPosition);
// The deformation axis of a t90 (rule A) or t50 (rule B) chart: from dmin
// downward in steps (three decimals, never below 0.001), at most 11 intervals.
struct DeformationRange {
  double dmin = 0.0, dmax = 0.0, step = 0.0;
  int m = 0;
  bool valid = false;
};
DeformationRange DeformationAxis(const CFPointArray& readings, bool ruleB);
// The log time marks of a t50 chart (minutes): 0.1 … 100, the reading times
// beyond 100 and, after them, the last one + 100.
std::vector<double> LogTimeMarks(const CFPointArray& readings);
// The label of a mark: 0.1, 1, 10, 100 and 1000 min are labelled, no other.
QString LogTimeLabel(double minutes);
// Chart q (from 1) of a rate sheet as (specimen, pressure index); false past the end.
bool ChartOfNumber(const std::vector<unsigned>& counts, int q, int* specimen, int* pressure);
// Elapsed time of a reading in minutes: hours (×60) when the text holds h or
// H, the number before "(" then; else the text's number. "24h(1440)" → 1440.
double ElapsedMinutes(const QString& text);

}  // namespace sheets
