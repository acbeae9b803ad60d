// The pieces the chart builders share: the page start, the cell metrics,
// grid lines, the specimen row above a plot, the results table beside it,
// the stored curves and the readers of a specimen's stored row.

#include <QVariant>

#include "peda/core/PedaGlobals.h"
#include "peda/formview/CSplineElement.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/SheetQueries.h"
#include "peda/results/SheetRules.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/ui/MessageBox.h"
#include "peda/core/FormHost.h"

// Chart builders open a page with BeginPage, set the cell metrics once the axis lengths are known,
// and then call the drawing helpers for each chart. SetCellLayout keeps the sizes as multiples of
// one unit, so the row above the plot and the table beside it scale with the cell. The helpers
// place things in chart coordinates whose origin is the lower left corner of the plot. The
// stored-row readers bind the project id, zkbh and sybh in that order and hand back empty data
// when nothing is found.
void CCurveSheetDxf::BeginPage(unsigned testCmd, bool query, const QString& style) {
  NewPageDxf();
  if (!style.isEmpty()) {
    m_pPageDxf->Add_TrueType_STyle(style, QStringLiteral("宋体"), 0.0f, 0.75f);
    m_pPageDxf->SetCurStyle(style);
  }
  // Without the flag no query is run here, so the caller has to have the specimen lists of this
  // page in place already.
  if (query) {
    const sheets::SpecimenQuery q = sheets::SpecimenListQuery(testCmd, formHost().Project().id);
    QuerySpecimens(q.sql, q.params);
  }
}

// Line height, header and top space follow from the unit: a unit of 0.5 gives 1, 2.5 and 2.5. The
// axis lengths are not set here, so a caller must keep them in step with the cell size it passes.
void CCurveSheetDxf::SetCellLayout(float unit, float sideColumn, float sideSpace, float cellWidth, float cellHeight) {
  m_fUnit = unit;
  m_fSideColWidth = sideColumn;
  m_fLineHeight = 2 * unit;
  m_fHeaderHeight = 5 * unit;
  m_fTopSpace = 5 * unit;
  m_fSideSpace = sideSpace;
  m_fCellWidth = cellWidth;
  m_fCellHeight = cellHeight;
}

// The unit is a thirtieth of the horizontal axis. Axes of 15 by 9 give a unit of 0.5, a cell width
// of 15 + 10 + 5 = 30 and a height of 2.5 + 9 + 2.5 = 14; extraUnits adds to the height alone.
void CCurveSheetDxf::SetCellLayoutFromAxes(float extraUnits) {
  const float u = m_fAxisX / 30.0f;
  float height = 5 * u + m_fAxisY + 5 * u;
  if (extraUnits != 0.0f) height += extraUnits * u;
  SetCellLayout(u, 10 * u, 20 * u, m_fAxisX + 20 * u + 10 * u, height);
}

void CCurveSheetDxf::DrawGridLine(CBase_SGT* chart, float x0, float y0, float x1, float y1) const {
  chart->SetCurColor(m_nGridColor);
  chart->Draw_Line(x0, y0, x1, y1, 1.0f);
  // Callers draw labels right after a grid line, so the colour goes back to "0" or the text would
  // take the grid colour.
  chart->SetCurColor(QStringLiteral("0"));
}

void CCurveSheetDxf::BeginSpecimenRow(CDxfTable& t, CBase_SGT* chart, float unit, float left, float plotTop) const {
  t.SetTarget(chart);
  t.Create(1, 4);
  const float rowW = m_fCellWidth - 3 * unit;
  // The shares add up to 1, so the four columns fill the row width exactly; change one and another
  // must give way.
  const float shares[4] = {0.26f, 0.18f, 0.28f, 0.28f};
  for (int c = 0; c < 4; ++c) t.SetColWidth(c, rowW * shares[c]);
  t.SetAllRowHeights(6 * unit);
  // Rows hang down from the origin, so an origin one row height above plotTop makes the row end on
  // the upper edge of the plot.
  t.SetOrigin(left, plotTop + 6 * unit);
}

void CCurveSheetDxf::DrawSpecimenRow(CBase_SGT* chart, const QString& zkbh, const QString& sybh, const QString& snbh,
                                     float plotTop, const QString& methodCell) {
  float depth = 0.0f, length = 0.0f;
  GetSpecimenDepth(zkbh, sybh, depth, length);
  const float u = m_fUnit;
  CDxfTable t;
  BeginSpecimenRow(t, chart, u, 0.0f, plotTop);
  const QString L = QStringLiteral("L");
  t.DrawCellText(0, 0, QStringLiteral("!试样编号：") + zkbh + QStringLiteral("-") + sybh, u, L);
  t.DrawCellText(0, 1, QStringLiteral("!试验室编号：") + snbh, u, L);
  // The second figure is the lower end, not the length: depth 2.5 and length 0.2 print as 2.50 -
  // 2.70m.
  t.DrawCellText(0, 2,
                 QStringLiteral("!试样深度：%1 - %2m").arg(depth, 0, 'f', 2).arg(double(depth) + double(length), 0, 'f', 2), u, L);
  if (!methodCell.isEmpty()) t.DrawCellText(0, 3, methodCell, u, L);
  t.Clear();
}

void CCurveSheetDxf::DrawSpecimenRowByTexts(CBase_SGT* chart, const QString& zkbh, const QString& sybh, const QString& snbh,
                                            float plotTop, const QString& methodCell) {
  float depth = 0.0f, length = 0.0f;
  GetSpecimenDepth(zkbh, sybh, depth, length);
  const float s = m_fUnit;
  const QString depthText = QString::asprintf("!试样深度:%.2f-%.2fm", double(depth), double(depth) + double(length));
  // Column weights are text widths estimated at size 1 plus allowances. With weights 20, 20, 25
  // and 15 (sum 80) and 40 to share out, the first column gets 10, so long specimen numbers take
  // room from the other cells.
  const double a[4] = {sheets::EstimatedTextWidth(zkbh, 1, 1) + sheets::EstimatedTextWidth(sybh, 1, 1) + 10,
                       sheets::EstimatedTextWidth(snbh, 1, 1) + 9, sheets::EstimatedTextWidth(depthText, 1, 1) - 2, 15};
  const double sum = a[0] + a[1] + a[2] + a[3];
  CDxfTable t;
  t.SetTarget(chart);
  t.Create(1, 4);
  for (int c = 0; c < 4; ++c) t.SetColWidth(c, float((m_fCellWidth - 6 * s) * a[c] / sum));
  t.SetAllRowHeights(6 * s);
  t.SetOrigin(-5 * s, plotTop + 6 * s);
  const QString L = QStringLiteral("L");
  t.DrawCellText(0, 0, QStringLiteral("!试样编号:") + zkbh + QStringLiteral("-") + sybh, 1.1f * s, L);
  t.DrawCellText(0, 1, QStringLiteral("!试验室编号:") + snbh, 1.1f * s, L);
  t.DrawCellText(0, 2, depthText, 1.1f * s, L);
  if (!methodCell.isEmpty()) t.DrawCellText(0, 3, methodCell, 1.1f * s, L);
  t.Clear();
}

// The headers fix the number of columns, so values must not be longer than headers. The "!" prefix
// is added to the values here, while callers put it into the header texts themselves.
void CCurveSheetDxf::DrawResultsTable(CBase_SGT* chart, const QStringList& headers, const QStringList& values,
                                      float columnWidth, float rowHeight, float plotTop) const {
  const float u = m_fUnit;
  const QString C = QStringLiteral("C");
  CDxfTable t;
  t.SetTarget(chart);
  t.Create(2, int(headers.size()));
  t.SetAllColWidths(columnWidth);
  t.SetAllRowHeights(rowHeight);
  t.SetOrigin(m_fAxisX + 3 * u, plotTop);
  t.DrawLines();
  for (int c = 0; c < headers.size(); ++c) t.DrawCellText(0, c, headers[c], u, C);
  for (int c = 0; c < values.size(); ++c) t.DrawCellText(1, c, QStringLiteral("!") + values[c], u, C);
  t.Clear();
}

void CCurveSheetDxf::DrawStoredCurve(CBase_SGT* chart, const CFPointArray& pts) {
  if (pts.isEmpty()) return;
  CSplineElement curve;
  // The stored points are control points of a spline, not points to join directly; if either step
  // fails, no curve is drawn.
  if (curve.SetControlPoints(int(pts.size()), pts) && curve.Compute()) curve.DrawPolyline(chart);
}

// The query must select an X and a Y column for each list, in list order: list 0 takes columns 0
// and 1, list 1 takes 2 and 3. The lists are emptied first, so a failed open or a missing row
// leaves them empty, without a message.
void CCurveSheetDxf::ReadStoredPairs(const QString& sql, const QString& zkbh, const QString& sybh,
                                     std::initializer_list<CFPointArray*> lists) {
  for (CFPointArray* l : lists) l->clear();
  CADODataBase* db = Database();
  if (!db) return;
  CADORecordset rs(db);
  if (!rs.Open(sql, {formHost().Project().id, zkbh, sybh}) || rs.GetRecordCount() == 0) return;
  rs.MoveFirst();
  int column = 0;
  for (CFPointArray* l : lists) {
    *l = sheets::PairStoredLists(rs.GetFieldValue(column).toString(), rs.GetFieldValue(column + 1).toString());
    column += 2;
  }
  rs.Close();
}

// A query that opens but finds no rows still counts as success, so callers check for records
// themselves.
bool CCurveSheetDxf::OpenOrTell(CADORecordset& rs, const QString& sql, const QVariantList& params, const QString& failure) {
  if (Database() && rs.Open(sql, params)) return true;
  AfxMessageBox(failure, MB_OK);
  return false;
}

// Just the first record is used. A failed open and a missing record both give an empty list, so
// callers test its size before indexing.
QVariantList CCurveSheetDxf::ReadSpecimenRow(const QString& sql, const QString& zkbh, const QString& sybh,
                                             const QString& failure) {
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, sql, {formHost().Project().id, zkbh, sybh}, failure)) return {};
  if (rs.GetRecordCount() == 0) return {};
  rs.MoveFirst();
  QVariantList row;
  for (int c = 0; c < rs.GetFieldCount(); ++c) row << rs.GetFieldValue(c);
  rs.Close();
  return row;
}
