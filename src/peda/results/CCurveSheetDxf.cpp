/*
 * Runs the steps common to the result-curve sheets: read the layout, hand over to the test's page
 * builder, place its charts in a grid and draw the frame around them. The object owns two
 * drawings: m_pPageDxf lives until the next page replaces it, m_pChartDxf while one chart is made
 * and inserted. The steps share their data through the members, so order matters: the specimen
 * lists must be filled before CountPages, and the cell metrics set before PlaceCharts and
 * DrawTitleBlock.
 */
#include "peda/results/CCurveSheetDxf.h"

#include <QVariant>
#include <cmath>

#include "common/SpecimenOrder.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/PointListCodec.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/PageBuilders.h"
#include "peda/results/SheetKinds.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/profile/Profile.h"

namespace {

const QString kSection = QStringLiteral("PRINT");

// The caller owns the result. Pages and charts both start here, so each has the Songti style under
// the same name.
DXF* newSheetDrawing() {
  DXF* d = NewMemDxf(nullptr);
  d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  d->SetCurStyle(QStringLiteral("Songti"));
  return d;
}

bool finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

CCurveSheetDxf::CCurveSheetDxf() {
  const QString ini = SettingsFile();
  if (!ini.isEmpty()) {
    // toInt turns text that is no number into 0, which PageNumberText takes as the mode with
    // printed page numbers.
    m_nPageNumbering = profile::getString(kSection, QStringLiteral("YeMa"), QStringLiteral("1"), ini).toInt();
    m_strDrawingNo = profile::getString(kSection, QStringLiteral("TH"), QString(), ini);
    m_strTestingUnit = profile::getString(kSection, QStringLiteral("SYDW"), QString(), ini);
    m_strChecker = profile::getString(kSection, QStringLiteral("JCZ"), QString(), ini);
    m_strTester = profile::getString(kSection, QStringLiteral("SYZ"), QString(), ini);
  }
  m_strProjectNo = formHost().Project().number;
  m_strProjectName = formHost().Project().name;
  m_nCollapseMethod = 1;
}

CCurveSheetDxf::~CCurveSheetDxf() {
  FreePageDxf();
  delete m_pChartDxf;
}

QString CCurveSheetDxf::SettingsFile() {
  QString path;
  if (hasFormHost() && formHost().GetIniPath(path)) return path;
  return {};
}

CADODataBase* CCurveSheetDxf::Database() const {
  if (m_pDb) return m_pDb;
  return hasFormHost() ? &formHost().ProjectDb() : nullptr;
}

void CCurveSheetDxf::NewPageDxf() {
  // The previous page is deleted here, so a pointer to it must not be kept across a page turn.
  FreePageDxf();
  m_pPageDxf = newSheetDrawing();
  m_pPageDxf->SetCurColor(QStringLiteral("0"));
}

void CCurveSheetDxf::FreePageDxf() {
  delete m_pPageDxf;
  m_pPageDxf = nullptr;
}

void CCurveSheetDxf::NormaliseLayout() {
  m_nRows = sheets::ClampLayout(m_nRows);
  m_nCols = sheets::ClampLayout(m_nCols);
}

void CCurveSheetDxf::DrawPage(unsigned testCmd, bool query, bool countPages) {
  const sheets::SheetKind* kind = sheets::FindSheetKind(testCmd);
  // A command without a sheet changes nothing: the previous page, lists and counters stay.
  if (!kind) return;
  const QString ini = SettingsFile();
  if (!ini.isEmpty()) {
    m_nRows = sheets::LayoutCount(profile::getString(kSection, sheets::RowsKey(testCmd), QString::fromLatin1(kind->rowsDefault), ini));
    m_nCols = sheets::LayoutCount(profile::getString(kSection, sheets::ColsKey(testCmd), QString::fromLatin1(kind->colsDefault), ini));
    // Goes through atof so that a stored "2.0" reads as 2, where toInt would give 0. Text that is
    // no number gives 0.
    const auto readInt = [&](const char* key) {
      return int(std::atof(profile::getString(kSection, QString::fromLatin1(key), QStringLiteral("0"), ini).toLatin1().constData()));
    };
    if (testCmd == sheets::DirectShear) m_nShearMethod = readInt("ZJ_SYFF");
    if (testCmd == sheets::Consolidation) {
      m_nConsolidationCurve = readInt("GJ_QXLX");
      m_nPressureSeries = readInt("GJ_QXYLLX");
    }
  }
  NormaliseLayout();
  if (testCmd == sheets::TriaxialUU || testCmd == sheets::TriaxialCU || testCmd == sheets::TriaxialCD) {
    m_saMarkers = {QStringLiteral("■"), QStringLiteral("◆"), QStringLiteral("▲"), QStringLiteral("○"),
                   QStringLiteral("◇"), QStringLiteral("●"), QStringLiteral("□"), QStringLiteral("△")};
  }
  if (sheets::PageBuilder builder = sheets::FindPageBuilder(testCmd)) {
    builder(*this, testCmd, query, countPages);
    return;
  }
  // A sheet not built yet: an empty page and no pages to turn.
  NewPageDxf();
  if (query) {
    for (QStringList* l : {&m_saZKBHAll, &m_saSYBHAll, &m_saZKBH, &m_saSYBH, &m_saSNBHAll, &m_saSNBH}) l->clear();
  }
  if (countPages) {
    m_nPageCount = 0;
    m_nCurPage = 0;
  }
}

void CCurveSheetDxf::QuerySpecimens(const QString& sql, const QVariantList& params) {
  for (QStringList* l : {&m_saZKBHAll, &m_saSYBHAll, &m_saZKBH, &m_saSYBH, &m_saSNBHAll, &m_saSNBH}) l->clear();
  CADODataBase* db = Database();
  if (!db) return;
  CADORecordset rs(db);
  if (!rs.Open(sql, params) || rs.GetRecordCount() == 0) return;
  QString prevZ, prevS;
  bool first = true;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    const QString z = rs.GetFieldValue(0).toString(), s = rs.GetFieldValue(1).toString();
    // Compares with the preceding record alone, so the query has to sort by specimen: A1, A1, A2
    // gives two entries, but A1, A2, A1 gives three. `first` is needed because a first record with
    // empty numbers would equal the empty start values.
    if (!first && z == prevZ && s == prevS) continue;
    first = false;
    prevZ = z;
    prevS = s;
    const QString snbh = rs.GetFieldValue(2).toString();
    m_saZKBHAll.append(z);
    m_saZKBH.append(z);
    m_saSYBHAll.append(s);
    m_saSYBH.append(s);
    m_saSNBHAll.append(snbh);
    m_saSNBH.append(snbh);
  }
  rs.Close();
}

void CCurveSheetDxf::QueryRateSpecimens() {
  // The borehole and specimen numbers close the sort, so records of one specimen stay adjacent
  // even where the order before them ranks two specimens alike. QuerySpecimens depends on that.
  QuerySpecimens(QStringLiteral("SELECT GuJieXSRec.ZKBH, GuJieXSRec.SYBH, ShiYang.SNBH FROM GuJieXSRec, ShiYang "
                                "WHERE GuJieXSRec.GCSY = ? AND GuJieXSRec.GCSY = ShiYang.GCSY "
                                "AND GuJieXSRec.ZKBH = ShiYang.ZKBH AND GuJieXSRec.SYBH = ShiYang.SYBH "
                                "ORDER BY ") +
                     SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(", ShiYang.ZKBH, ShiYang.SYBH"),
                 {formHost().Project().id});
}

void CCurveSheetDxf::GetSpecimenDepth(const QString& zkbh, const QString& sybh, float& depth, float& length) {
  depth = 0.0f;
  length = 0.0f;
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("SELECT SYSD, SY_SYHD FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                  {formHost().Project().id, zkbh, sybh}, QStringLiteral("无法打开试样表!")))
    return;
  if (rs.GetRecordCount() == 0) return;
  rs.MoveFirst();
  depth = float(rs.GetDouble(QStringLiteral("SYSD")));
  length = float(rs.GetDouble(QStringLiteral("SY_SYHD")));
  rs.Close();
}

int CCurveSheetDxf::ChartCount() const {
  // Curve kinds 2 and 3 have a chart for each pressure: counts of 3, 0 and 2 give 5. While there
  // are no counts, the specimens are counted instead.
  if ((m_nConsolidationCurve == 2 || m_nConsolidationCurve == 3) && !m_uaPressureCounts.empty()) {
    long long n = 0;
    for (unsigned c : m_uaPressureCounts) n += c;
    return int(n);
  }
  return int(m_saZKBH.size());
}

void CCurveSheetDxf::CountPages() {
  // Brings rows and columns to at least 1, so the division below is never by zero.
  NormaliseLayout();
  const int k = m_nRows * m_nCols;
  const int n = ChartCount();
  // Rounds up: 9 charts in 2 × 2 cells give (9 + 3) / 4 = 3 pages. No charts give 3 / 4 = 0, and
  // m_nCurPage then keeps its value.
  m_nPageCount = (n + k - 1) / k;
  if (m_nPageCount > 0) m_nCurPage = 1;
}

bool CCurveSheetDxf::LayoutUsable() const {
  return finite({m_fUnit, m_fCellWidth, m_fCellHeight, m_fAxisX, m_fAxisY, m_fHeaderHeight, m_fTopSpace}) &&
         m_fUnit > 0.0f;
}

void CCurveSheetDxf::PlaceCharts(int chartCount, const std::function<void(int, CBase_SGT*)>& draw, int waitAbove,
                                 const std::function<int(int)>& specimenOf) {
  NormaliseLayout();
  // With the default of 4, a 2 × 2 page shows no dialog and a 2 × 3 page does.
  const bool wait = m_nRows * m_nCols > waitAbove;
  if (wait) ShowWaitDialog();
  const bool usable = LayoutUsable();
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      // Counts on from the value the caller left, which must be the number of charts on earlier
      // pages: with 4 cells, page 2 starts from 4 and draws i = 4 first. The `break` ends just the
      // row, and each later row advances the index once more, so 1 chart in 2 × 2 cells leaves it
      // at 3.
      ++m_nChartIndex;
      if (m_nChartIndex > chartCount) break;
      const int i = m_nChartIndex - 1;
      const int s = specimenOf ? specimenOf(i) : i;
      if (s >= 0 && s < m_saZKBH.size() && s < m_saSYBH.size())
        SetWaitText(QStringLiteral("正在生成试样 %1-%2的图表").arg(m_saZKBH[s], m_saSYBH[s]));
      // A layout that is not finite would put unreadable numbers into the
      // file: such a chart stays empty.
      if (!usable) continue;
      if (!m_pChartDxf) m_pChartDxf = newSheetDrawing();
      draw(i, m_pChartDxf);
      // The row offset is negative because rows run downwards. The chart drawing is deleted next,
      // so the following chart starts blank and `draw` must not keep the pointer.
      if (m_pPageDxf) m_pPageDxf->InsertDxf(m_pChartDxf, float(c) * m_fCellWidth, -(float(r) * m_fCellHeight), 0.0f, 1.0f, 1.0f);
      delete m_pChartDxf;
      m_pChartDxf = nullptr;
    }
  }
  CloseWaitDialog();
}

void CCurveSheetDxf::DrawTitleBlock(unsigned testCmd) {
  if (!m_pPageDxf || !LayoutUsable()) return;
  NormaliseLayout();
  const sheets::SheetKind* kind = sheets::FindSheetKind(testCmd);
  const float u = m_fUnit, W = m_fCellWidth, H = m_fCellHeight, Y = m_fAxisY, T = m_fTopSpace, R = m_fHeaderHeight;
  const float x0 = sheets::TitleBlockLeft(testCmd, m_nConsolidationCurve, u);
  // The top edge of the frame: header row and top space lie above the plot height. The tables
  // below hang downwards from their origin.
  const float y0 = Y + T + R;
  const float F = float(m_nCols) * W + 3 * u;
  const float B = float(m_nRows) * H;

  CDxfTable t;
  t.SetTarget(m_pPageDxf);
  // Frame: outer rectangle and the line under the header row.
  t.Create(2, 1);
  t.SetRowHeight(0, R);
  t.SetRowHeight(1, B);
  t.SetColWidth(0, F);
  t.SetOrigin(x0, y0);
  t.DrawLines();
  t.Clear();

  // Header row.
  t.Create(1, 2);
  t.SetRowHeight(0, R);
  t.SetColWidth(0, F - 15 * u);
  t.SetColWidth(1, 15 * u);
  t.SetOrigin(x0, y0);
  // This table draws no lines of its own; the frame has already outlined the header row.
  t.DrawCellText(0, 0, QStringLiteral("!工程编号：") + m_strProjectNo + QStringLiteral("\n!工程名称：") + m_strProjectName,
                 1.2f * u, QStringLiteral("L"));
  t.DrawCellText(0, 1, sheets::PageNumberText(m_nPageNumbering, m_nCurPage, m_nPageCount, m_strDrawingNo), 1.2f * u,
                 QStringLiteral("L"));
  t.Clear();

  // Signature strip under the frame.
  t.Create(1, 8);
  t.SetRowHeight(0, 2 * u);
  // The fixed columns take 7 + 5 + 5 + 5 + 5 + 4 + 9 = 40 units and the second gets the rest, so
  // the strip is as wide as the frame. With u = 1 and two cells of 50, F is 103 and the second
  // column 63.
  const float widths[8] = {7 * u, F - 40 * u, 5 * u, 5 * u, 5 * u, 5 * u, 4 * u, 9 * u};
  for (int j = 0; j < 8; ++j) t.SetColWidth(j, widths[j]);
  t.SetOrigin(x0, y0 - R - B);
  t.DrawLines();
  const QString L = QStringLiteral("L"), C = QStringLiteral("C");
  t.DrawCellText(0, 0, QStringLiteral("!试验单位"), 1.2f * u, L);
  t.DrawCellText(0, 1, QStringLiteral("!") + m_strTestingUnit, 1.2f * u, L);
  t.DrawCellText(0, 2, QStringLiteral("!试验者"), 1.2f * u, C);
  t.DrawCellText(0, 3, QStringLiteral("!") + m_strTester, 1.2f * u, C);
  t.DrawCellText(0, 4, QStringLiteral("!检查者"), 1.2f * u, C);
  t.DrawCellText(0, 5, QStringLiteral("!") + m_strChecker, 1.2f * u, C);
  t.DrawCellText(0, 6, QStringLiteral("!日 期"), 1.2f * u, C);
  t.DrawCellText(0, 7, QStringLiteral("!") + m_strDate, 1.2f * u, C);
  t.Clear();

  // Title above the frame.
  t.Create(1, 1);
  t.SetRowHeight(0, 8 * u);
  t.SetColWidth(0, F);
  // One row height above y0, so the title's lower edge meets the top of the frame.
  t.SetOrigin(x0, y0 + 8 * u);
  if (kind) t.DrawCellText(0, 0, QString::fromUtf8(kind->title), 1.8f * u, C);
  t.Clear();
}

namespace sheets {

QString PageNumberText(int mode, int page, int pageCount, const QString& drawingNo) {
  switch (mode) {
    // The drawing number goes in last, so a "%1" inside it is not taken for a marker.
    case 0: return QStringLiteral("!第 %1 页, 共 %2 页\n!图   号：%3").arg(page).arg(pageCount).arg(drawingNo);
    case 2: return QStringLiteral("!\n!图   号：%1").arg(drawingNo);
    default: return QStringLiteral("!第   页, 共   页\n!图   号：%1").arg(drawingNo);
  }
}

float TitleBlockLeft(unsigned testCmd, int consolidationCurve, float unit) {
  // The 7 units equal the first column of the signature strip, which therefore ends at x = 0 where
  // no extra shift applies. With unit 1 the edges are -8, -9.5 and -7.
  if (testCmd == Consolidation && consolidationCurve == 3) return -1.0f - 7 * unit;
  if (testCmd == Grading) return -2.5f - 7 * unit;
  return -7 * unit;
}

CFPointArray PairStoredLists(const QString& xs, const QString& ys) {
  CFPointArray pts;
  for (const QPointF& p : pointlist::ParsePointsLenient(xs, ys)) pts.append(CFPoint(float(p.x()), float(p.y()), 0.0f));
  return pts;
}

// Qt's fixed text, not text::formatFixedTrimmed: an exact binary half rounds
// up here (0.0078125 → "0.007813", printf gives "0.007812") and NaN writes "nan".
QString PlainNumber(double v) {
  // A finite number gets a point here, so zeros are cut from the fraction and not from a whole
  // number: "100.000000" becomes "100." and then "100". "nan" has no point and passes unchanged.
  QString s = QString::number(v, 'f', 6);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  // A small negative such as -0.0000001 has been cut down to "-0" by now.
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

}  // namespace sheets
