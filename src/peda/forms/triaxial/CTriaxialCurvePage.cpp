/*
 * Shows the triaxial curves of one specimen for a chosen curve type, lets them be edited as graph
 * elements, and stores them. OnCurveType is the main path: NewChartDxf loads the readings, works
 * out m_built and draws frame and marks, then BuildCurves lays the stored points or, failing that,
 * BuildEnvelope lays the elements of m_built. That order is binding, because both builders use the
 * chart state DrawChart leaves behind. SaveResults goes the other way and turns the elements into
 * columns for the form. Envelope lines also give the strength pairs that are passed to the form.
 */
#include "peda/forms/triaxial/CTriaxialCurvePage.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/triaxial/CTriaxialForm.h"
#include "peda/forms/triaxial/TriaxialChartDxf.h"
#include "peda/forms/triaxial/TriaxialRebuild.h"
#include "peda/forms/triaxial/TriaxialStoredCurves.h"
#include "peda/formview/CLineElement.h"
#include "peda/formview/CSplineElement.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

using triaxcalc::Method;
using triaxcurves::ChartKind;

namespace {

const QString kCaption = QStringLiteral("试验曲线");
// noteMissing breaks these messages into drawn lines at the half-width semicolon, so one has to
// stand wherever a line should end.
const QString kNoFailurePoint = QStringLiteral(
    "三轴试验%1-%2:没有破坏点,画不出摩尔圆和强度包线;请在试验记录表的试验数据表中,给每级围压勾选一条读数的\"破坏点\"(主应力差须已算出)");
const QString kOneFailurePoint = QStringLiteral(
    "三轴试验%1-%2:只有围压%3kPa一级有破坏点,至少要两级围压的破坏点才能画强度包线;请在试验数据表中给其他围压勾选\"破坏点\"");
const QString kNoCurveReadings = QStringLiteral(
    "三轴试验%1-%2:试验数据表中没有算出轴向应变和%3的读数,画不出%4;请先填写试验记录表并计算");

QString pageClass(Method m) {
  switch (m) {
    case Method::UU: return QStringLiteral("CDlgSZNGJNPSQX");
    case Method::CU: return QStringLiteral("CDlgSZGJNPSQX");
    case Method::CD: break;
  }
  return QStringLiteral("CDlgSZGJPSQX");
}

// The graph elements are given single precision, so points that SaveResults reads back from them
// are the rounded ones.
CFPoint toCF(const triaxcurves::Point& p) { return CFPoint(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f); }

// A missing line gives an empty value instead of a line of zero length, which lets SaveResults
// hold a place for it.
std::optional<triaxcurves::Line> lineOf(const CLineElement* line) {
  if (!line) return std::nullopt;
  return triaxcurves::Line{{line->m_ptStart.x, line->m_ptStart.y}, {line->m_ptEnd.x, line->m_ptEnd.y}};
}

}  // namespace

CTriaxialCurvePage::CTriaxialCurvePage(Method method, QWidget* parent) : CCurvePage(kCaption, parent), m_method(method) {
  setObjectName(pageClass(method));
  SetShortTips();
  auto* box = new QGroupBox(QStringLiteral("曲线类型"), this);
  auto* column = new QVBoxLayout(box);
  const QVector<triaxcurves::CurveType>& types = triaxcurves::curveTypes(method);
  for (int i = 0; i < types.size(); ++i) {
    auto* radio = new QRadioButton(types[i].caption, box);
    radio->setObjectName(QStringLiteral("radio%1").arg(types[i].radio));
    column->addWidget(radio);
    m_radios << radio;
    // The signal is clicked, not toggled: setChecked from code does not emit it, so OnCurveType
    // can check the radio without being called again. The captured i is the index into curveTypes.
    connect(radio, &QRadioButton::clicked, this, [this, i] { OnCurveType(i); });
  }
  // Needs at least one curve type for the method. Checking the radio here draws nothing; the chart
  // comes with OnCurveType, Redraw or RefreshCurve.
  m_radios.front()->setChecked(true);
  // A drag enables undo at once (the timer would within 300 ms).
  connect(&m_wndGraph, &CGraphWnd::elementsChanged, this, [this] { UpdateUndoButtons(); });
  SideColumn()->insertWidget(0, box);
}

CTriaxialCurvePage::~CTriaxialCurvePage() {
  // The graph window must not show a drawing that goes first.
  m_wndGraph.SetDxf(nullptr);
}

// Until a form is set, ReadStrengthFromLines, ReadingsChanged and SaveResults return without doing
// anything.
void CTriaxialCurvePage::SetOwner(CTriaxialForm* form) {
  m_pForm = form;
  SetOwnerView(form);
}

// An index out of range gives the nearest type, for example the last of three for index 5. The
// clamp needs a list that is not empty, otherwise its upper bound would be -1.
const triaxcurves::CurveType& CTriaxialCurvePage::CurrentType() const {
  const QVector<triaxcurves::CurveType>& types = triaxcurves::curveTypes(m_method);
  return types[std::clamp(m_nCurveType, 0, int(types.size()) - 1)];
}

QRadioButton* CTriaxialCurvePage::TypeButton(int index) const {
  return index >= 0 && index < m_radios.size() ? m_radios[index] : nullptr;
}

// Either a borehole or a specimen number is enough; the result is false only when both are empty.
// Both pointers are written through, so neither may be null.
bool CTriaxialCurvePage::specimen(QString* borehole, QString* specimenNo) const {
  CurrentSpecimen(borehole, specimenNo);
  return !borehole->isEmpty() || !specimenNo->isEmpty();
}

// ================================================================ elements

CTriaxialEnvelopeLine* CTriaxialCurvePage::EnvelopeLine(int slot) const {
  // The page keeps ids and looks the element up on each call, so an element that has left the
  // graph leaves no dangling pointer here. An element of another class under the id gives null
  // too.
  if (slot < 0 || slot > 1) return nullptr;
  return dynamic_cast<CTriaxialEnvelopeLine*>(m_wndGraph.FindGouJian(m_nEnvelopeLineId[slot]));
}

// Maps a strength pair to its slot: UU has only the total pair and CD only the effective one, both
// in slot 0, while CU has total in slot 0 and effective in slot 1. Null means the method lacks the
// pair or its line is not in the graph.
CTriaxialEnvelopeLine* CTriaxialCurvePage::LineOfPair(bool effective) const {
  switch (m_method) {
    case Method::UU: return effective ? nullptr : EnvelopeLine(0);
    case Method::CU: return EnvelopeLine(effective ? 1 : 0);
    case Method::CD: break;
  }
  return effective ? EnvelopeLine(0) : nullptr;
}

CLineElement* CTriaxialCurvePage::PathLine() const {
  return dynamic_cast<CLineElement*>(m_wndGraph.FindGouJian(m_nPathLineId));
}

// The index is the order in which addCurve ran. SaveResults matches curve i with pressure i, so
// the curves have to be added in the order of the pressures.
CSplineElement* CTriaxialCurvePage::Curve(int index) const {
  if (index < 0 || index >= int(m_curveIds.size())) return nullptr;
  return dynamic_cast<CSplineElement*>(m_wndGraph.FindGouJian(m_curveIds[size_t(index)]));
}

bool CTriaxialCurvePage::HasCurve() const {
  for (int i = 0; i < CurveCount(); ++i)
    if (Curve(i)) return true;
  return EnvelopeLine(0) || EnvelopeLine(1) || PathLine();
}

void CTriaxialCurvePage::LineMoved(CLineElement* line) {
  if (line) m_wndGraph.InvalObj(line);
}

// The ids are dropped together with the elements, since one kept here could match an element added
// later.
void CTriaxialCurvePage::ClearElements() {
  m_wndGraph.ClearContian();
  m_curveIds.clear();
  m_nEnvelopeLineId[0] = m_nEnvelopeLineId[1] = -1;
  m_nPathLineId = -1;
}

// The slot matters only for CU, where 0 is the total and 1 the effective envelope.
CTriaxialEnvelopeLine* CTriaxialCurvePage::NewEnvelopeLine(int slot) const {
  switch (m_method) {
    case Method::UU: return new CUuEnvelopeLine;
    case Method::CU: return slot == 0 ? static_cast<CTriaxialEnvelopeLine*>(new CCuEnvelopeLine) : new CEffectiveEnvelopeLine;
    case Method::CD: break;
  }
  return new CCdEnvelopeLine;
}

// *id is filled before AddGouJian, because adding draws the line and whatever runs during that
// drawing already finds its id set.
void CTriaxialCurvePage::addLine(CLineElement* line, int* id) {
  line->m_nColor = 3;
  line->m_fWidth = 0.2f;
  line->set_Gjlx(1);
  *id = m_wndGraph.GetNextID(1);
  line->set_m_dwGouJianID(*id);
  line->set_m_dwGouJianNO(1);
  m_wndGraph.AddGouJian(line);  // draws it: a label line shows its strength
}

void CTriaxialCurvePage::addCurve(const triaxcurves::Curve& points) {
  auto* curve = new CSplineElement;
  CFPointArray cp;
  for (const triaxcurves::Point& p : points) cp.append(toCF(p));
  curve->SetControlPoints(int(cp.size()), cp);  // more than 100 are refused with a message; the curve stays empty
  curve->set_Gjlx(1);
  const int id = m_wndGraph.GetNextID(1);
  curve->set_m_dwGouJianID(id);
  curve->set_m_dwGouJianNO(1);
  // Recorded even when the control points were refused: the empty curve keeps its index, and the
  // curves after it stay matched to their pressures.
  m_curveIds.push_back(id);
  m_wndGraph.AddGouJian(curve);
}

// ================================================================ readings

bool CTriaxialCurvePage::LoadReadings(const triaxcurves::CurveType& type, triaxrebuild::Readings* readings) {
  *readings = triaxrebuild::Readings{};
  QString borehole, specimenNo, error;
  // No specimen is not a failure: the readings stay empty and the result is true. False is
  // returned only after the message has been shown.
  if (!specimen(&borehole, &specimenNo)) return true;
  if (triaxrebuild::loadReadings(formHost().ProjectDb(), m_method, type, formHost().Project().id, borehole, specimenNo,
                                 readings, &error))
    return true;
  AfxMessageBox(triaxcurves::shearTableFailed(m_method));
  return false;
}

// Empties *points first and returns false for no specimen, a failed query, no summary row or no
// points read from the texts. The builders treat all of these alike, as nothing stored.
bool CTriaxialCurvePage::ReadStored(const QString& xColumn, const QString& yColumn, QVector<QPointF>* points) {
  points->clear();
  QString borehole, specimenNo;
  if (!specimen(&borehole, &specimenNo)) return false;
  CADORecordset rs(&formHost().ProjectDb());
  // Column names cannot be bound as query parameters, so they are put into the text and have to
  // come from the curve type's own definition; the key values are bound.
  if (!rs.Open(QStringLiteral("select %1,%2 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?").arg(xColumn, yColumn),
               {formHost().Project().id, borehole, specimenNo}) ||
      rs.IsEOF())
    return false;
  *points = pointlist::ParsePointsLenient(rs.GetString(xColumn), rs.GetString(yColumn));
  return !points->empty();
}

// ================================================================ the chart

void CTriaxialCurvePage::noteMissing(DXF* dxf, const QString& why) {
  // The reason is always kept and sent to the output, but drawn only when a drawing is given.
  // DrawChart passes null for a single failure point, because the chart itself is still drawn
  // then.
  m_strMissing = why;
  OutputMessage(why);
  if (!dxf) return;
  // The page shows the text where the chart would be, in lines of a readable length.
  triaxchart::AddSongti(dxf);
  dxf->SetCurColor(QStringLiteral("1"));
  // Each part is drawn 1.6 units below the one before, so two parts stand at 0 and -1.6. The split
  // removes the semicolon, and it is put back on every part but the last.
  const QStringList parts = why.split(QStringLiteral(";"));
  for (int i = 0; i < parts.size(); ++i)
    dxf->Draw_Text(0.0f, float(-1.6 * i), 1.0f, 0.0f, parts[i] + (i + 1 < parts.size() ? QStringLiteral(";") : QString()));
}

void CTriaxialCurvePage::DrawChart(DXF* dxf) {
  // Cleared before anything can return early, so a chart that cannot be drawn leaves no circles,
  // curves or pressures of the previous one for the builders.
  m_chart = triaxchart::Chart{};
  m_built = triaxrebuild::Built{};
  m_strReadingsBasis.clear();
  m_failureRows.clear();
  m_rawCurves.clear();
  m_arrPressures.clear();
  m_strMissing.clear();
  const triaxcurves::CurveType& type = CurrentType();
  QString borehole, specimenNo;
  const bool shown = specimen(&borehole, &specimenNo);
  triaxrebuild::Readings readings;
  if (!LoadReadings(type, &readings)) return;
  // The elements the readings give, and what storing them would write.
  m_built = triaxrebuild::build(m_method, m_nCurveType, readings);
  // The basis stands for what storing freshly built elements would write. It is taken before the
  // early returns below, so a specimen without a drawable chart has one too; after a failed load
  // it stays null.
  m_strReadingsBasis = triaxrebuild::basisOf(triaxrebuild::storedColumns(m_method, type, m_built));
  if (type.kind == ChartKind::Envelope) {
    m_failureRows = readings.failure;
    if (m_failureRows.empty()) {
      if (shown) noteMissing(dxf, kNoFailurePoint.arg(borehole, specimenNo));
      return;
    }
    // One pressure still gets its circle, but BuildEnvelope needs two for a line. chopped(3) drops
    // the last three characters of the legend text, as the message puts its own kPa after the
    // value.
    if (m_failureRows.size() == 1 && shown)
      noteMissing(nullptr, kOneFailurePoint.arg(borehole, specimenNo, triaxcurves::legendText(m_failureRows.front().sigma3).chopped(3)));
    m_chart = m_built.chart;
    if (!m_chart.drawn) return;
    m_fChartWidth = m_chart.width;
    m_fChartHeight = m_chart.height;
    triaxchart::DrawFrame(dxf, m_chart);
    triaxchart::DrawMohrCircles(dxf, m_failureRows, m_method == Method::CU);
    return;
  }
  if (readings.rowCount == 0 || readings.groups.empty()) {
    // The missing quantity is named by the part of the caption before 与, so a caption "A与B" gives
    // A. Without that character indexOf gives -1 and left returns the whole caption.
    if (shown)
      noteMissing(dxf, kNoCurveReadings.arg(borehole, specimenNo,
                                            type.kind == ChartKind::StressPath ? QStringLiteral("有效应力") : type.caption.left(type.caption.indexOf(QStringLiteral("与"))),
                                            type.caption));
    return;
  }
  std::vector<double> pressures;
  for (const triaxrebuild::Group& g : readings.groups) pressures.push_back(g.pressure);
  m_arrPressures = m_built.pressures;
  m_chart = m_built.chart;
  if (!m_chart.drawn) return;
  m_fChartWidth = m_chart.width;
  m_fChartHeight = m_chart.height;
  m_rawCurves = m_built.marks;
  triaxchart::DrawFrame(dxf, m_chart);
  // The stress path returns before the y scale is taken: its points are split without one and
  // stored with a scale of 1.0.
  if (type.kind == ChartKind::StressPath) {
    triaxchart::DrawPathMarks(dxf, m_chart, m_rawCurves);
    return;
  }
  // BuildCurves passes this scale to splitCurves for the stored points and SaveResults passes it
  // to storedColumns, so reading and storing have to use the same value.
  m_fYScale = m_built.yScale;
  triaxchart::DrawStrainMarks(dxf, m_chart, m_rawCurves, pressures);
}

void CTriaxialCurvePage::NewChartDxf() {
  // The window lets go of the old drawing before reset destroys it, and gets the new one only once
  // DrawChart has finished it.
  m_wndGraph.SetDxf(nullptr);
  m_pDrawing.reset(NewMemDxf());
  triaxchart::AddSongti(m_pDrawing.get());
  m_pDrawing->SetCurColor(QStringLiteral("0"));
  DrawChart(m_pDrawing.get());
  m_wndGraph.SetDxf(m_pDrawing.get());
  m_wndGraph.All();
}

// ================================================================ building

bool CTriaxialCurvePage::BuildCurves() {
  // Lays the elements from the points stored in the summary row; false sends the caller to
  // BuildEnvelope. Every false return comes before the first element is added, so the fallback
  // cannot double anything. DrawChart has to run first for the chart height and the y scale.
  const triaxcurves::CurveType& type = CurrentType();
  QVector<QPointF> points;
  if (type.kind == ChartKind::Envelope) {
    if (!ReadStored(type.storedX, type.storedY, &points)) return false;
    const std::vector<triaxcurves::Line> lines = triaxcurves::pairLines(points);
    if (lines.empty()) return false;
    // An end above the chart slides back along the line (the chart follows the current readings).
    const triaxcurves::Line first = m_chart.drawn ? triaxenv::pullBackInto(lines[0], m_fChartHeight) : lines[0];
    CTriaxialEnvelopeLine* line = NewEnvelopeLine(0);
    line->m_ptStart = toCF(first.first);
    line->m_ptEnd = toCF(first.second);
    line->m_fFactor = 0.1f;
    line->m_pOwnerPage = this;
    addLine(line, &m_nEnvelopeLineId[0]);
    // The second stored line is the effective envelope. A CU row with one line shows the total
    // envelope alone and still counts as stored.
    if (m_method == Method::CU && lines.size() >= 2) {
      CTriaxialEnvelopeLine* effective = NewEnvelopeLine(1);
      effective->m_ptStart = toCF(lines[1].first);
      effective->m_ptEnd = toCF(lines[1].second);
      effective->m_nDashed = 1;
      effective->m_fFactor = 30.0f;
      effective->m_pOwnerPage = this;
      addLine(effective, &m_nEnvelopeLineId[1]);
    }
    ReadStrengthFromLines();
    return true;
  }
  if (type.kind == ChartKind::Strain) {
    QString borehole, specimenNo;
    if (!specimen(&borehole, &specimenNo)) return false;
    const QString column = triaxcurves::pressureColumn(m_method);
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select %1 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?").arg(column),
                 {formHost().Project().id, borehole, specimenNo}) ||
        rs.IsEOF())
      return false;
    const QString list = rs.GetString(column).trimmed();
    if (list.isEmpty()) return false;
    // Stored curves belong to the stored pressures, which replace those taken from the readings;
    // SaveResults then makes one entry for each of them.
    m_arrPressures = triaxcurves::pressureTexts(list);
    if (!ReadStored(type.storedX, type.storedY, &points) || points.size() < 2) return false;
    for (const triaxcurves::Curve& c : triaxcurves::splitCurves(points, m_fYScale)) addCurve(c);
    return true;
  }
  // The stress path: its curves and its failure line.
  if (!ReadStored(type.storedX, type.storedY, &points) || points.size() < 2) return false;
  for (const triaxcurves::Curve& c : triaxcurves::splitCurves(points)) addCurve(c);
  QVector<QPointF> linePoints;
  // The result is not checked: a path stored without its failure line still counts as stored, and
  // its curves are shown alone.
  ReadStored(type.lineX, type.lineY, &linePoints);
  const std::vector<triaxcurves::Line> lines = triaxcurves::pairLines(linePoints);
  if (!lines.empty()) {
    auto* line = new CLineElement(toCF(lines[0].first), toCF(lines[0].second), 3, 0, 0.1f);
    addLine(line, &m_nPathLineId);
  }
  return true;
}

// Lays the elements worked out from the present readings, for every chart kind and not just the
// envelope. It reads only what DrawChart left in m_built and m_failureRows, so NewChartDxf has to
// come first.
void CTriaxialCurvePage::BuildEnvelope() {
  const triaxcurves::CurveType& type = CurrentType();
  if (type.kind == ChartKind::Envelope) {
    if (m_failureRows.size() < 2) return;
    // These messages belong to lines worked out from the readings. When OnCurveType finds stored
    // lines this method does not run, and they are not repeated.
    for (const QString& m : m_built.messages) OutputMessage(m);
    // Total and effective lines are laid independently, so one can be missing without the other. A
    // CD line laid here also goes into slot 0, which LineOfPair reads as the effective pair.
    if (m_built.total) {
      CTriaxialEnvelopeLine* line = NewEnvelopeLine(0);
      line->m_ptStart = toCF(m_built.total->first);
      line->m_ptEnd = toCF(m_built.total->second);
      line->m_pOwnerPage = this;
      addLine(line, &m_nEnvelopeLineId[0]);
    }
    if (m_method == Method::CU && m_built.effective) {
      CTriaxialEnvelopeLine* line = NewEnvelopeLine(1);
      line->m_ptStart = toCF(m_built.effective->first);
      line->m_ptEnd = toCF(m_built.effective->second);
      line->m_nDashed = 1;
      line->m_fFactor = 30.0f;
      line->m_pOwnerPage = this;
      addLine(line, &m_nEnvelopeLineId[1]);
    }
    return;
  }
  // Each curve from its start point through the readings (more than an element takes: refused, empty).
  for (const triaxcurves::Curve& c : m_built.curves) addCurve(c);
  if (m_built.pathLine) {
    auto* line = new CLineElement(toCF(m_built.pathLine->first), toCF(m_built.pathLine->second), 3, 0, 0.1f);
    addLine(line, &m_nPathLineId);
  }
}

// ================================================================ the page's rhythm

void CTriaxialCurvePage::Redraw() { OnCurveType(m_nCurveType); }

// Selects a type and rebuilds the page for it; an index out of range changes nothing. The old
// elements are cleared before new ones are laid so that no id of the previous type survives, and
// UndoInit follows the building so that undo starts from the finished curves.
void CTriaxialCurvePage::OnCurveType(int index) {
  if (index < 0 || index >= m_radios.size()) return;
  m_nCurveType = index;
  if (!m_radios[index]->isChecked()) m_radios[index]->setChecked(true);
  NewChartDxf();
  ClearElements();
  // Stored points win: whatever stored a reading since they were stored
  // brought them in line with the readings in the same write.
  m_strBuiltBasis = m_strReadingsBasis;
  if (!BuildCurves()) BuildEnvelope();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  // Tied to index 0 because on a chart without envelope lines LineOfPair finds nothing, and the
  // form would be given -1 for its strengths.
  if (m_nCurveType == 0) ReadStrengthFromLines();
  UpdateUndoButtons();
}

// Differs from OnCurveType in skipping BuildCurves: stored or hand-shaped curves give way on the
// page to those of the readings. The method itself stores nothing; that is left to SaveResults.
void CTriaxialCurvePage::RefreshCurve() {
  NewChartDxf();
  ClearElements();
  m_strBuiltBasis = m_strReadingsBasis;
  BuildEnvelope();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  if (m_nCurveType == 0) ReadStrengthFromLines();
}

// Clears the mark without comparing, unlike ReadingsChanged, which first checks whether the
// outcome would differ.
void CTriaxialCurvePage::FailurePointsChanged() { ClearDrawnMark(); }

// Works on local copies, so the chart and elements on the page stay as they are. A null basis
// means nothing has been built to compare with, and readings that cannot be loaded leave the mark
// alone without a message.
void CTriaxialCurvePage::ReadingsChanged() {
  if (!m_pForm || m_strBuiltBasis.isNull()) return;
  triaxrebuild::Readings readings;
  QString borehole, specimenNo, error;
  if (!specimen(&borehole, &specimenNo) ||
      !triaxrebuild::loadReadings(formHost().ProjectDb(), m_method, CurrentType(), formHost().Project().id, borehole,
                                  specimenNo, &readings, &error))
    return;
  const triaxrebuild::Built built = triaxrebuild::build(m_method, m_nCurveType, readings);
  // Compares what would be stored, not the raw readings: an edit that leaves the columns of the
  // current type unchanged keeps the mark.
  if (triaxrebuild::basisOf(triaxrebuild::storedColumns(m_method, CurrentType(), built)) != m_strBuiltBasis)
    ClearDrawnMark();
}

void CTriaxialCurvePage::ShowResults() {
  if (m_nCurveType == 0) ReadStrengthFromLines();
}

void CTriaxialCurvePage::setEnvelopeStrength(bool effective, double frictionDegrees, double cohesion) {
  if (m_pForm) m_pForm->SetStrengthPair(effective, frictionDegrees, cohesion);
}

void CTriaxialCurvePage::ReadStrengthFromLines() {
  if (!m_pForm) return;
  // false is the total pair and true the effective one; a pair the form's method does not have is
  // skipped and its values are not touched.
  for (bool effective : {false, true}) {
    const bool has = effective ? m_pForm->Method().hasEffective() : m_pForm->Method().hasTotal();
    if (!has) continue;
    const CTriaxialEnvelopeLine* line = LineOfPair(effective);
    // A line that is missing or gives no strength is passed on as -1 for both values, which cannot
    // be mistaken for a real angle or cohesion of 0.
    const std::optional<triaxenv::LineStrength> s = line ? triaxenv::lineStrength(*lineOf(line)) : std::nullopt;
    m_pForm->SetStrengthPair(effective, s ? s->phiDegrees : -1.0, s ? s->c : -1.0);
  }
}

// ================================================================ storing

void CTriaxialCurvePage::SaveResults() {
  // Stores the elements as they now stand in the graph, edits included, and not what m_built
  // holds.
  if (!m_pForm) return;
  QString borehole, specimenNo;
  if (!specimen(&borehole, &specimenNo)) return;
  const triaxcurves::CurveType& type = CurrentType();
  // One entry per pressure; a curve no longer in the graph keeps its place as its separator alone.
  std::vector<std::optional<triaxcurves::Curve>> curves;
  if (type.kind != ChartKind::Envelope)
    for (int i = 0; i < m_arrPressures.size(); ++i) {
      const CSplineElement* e = Curve(i);
      if (!e) {
        // With pressures 100, 200 and 300 and the second curve deleted, the entries are curve,
        // empty, curve, so the third still belongs to 300.
        curves.emplace_back(std::nullopt);
        continue;
      }
      triaxcurves::Curve c;
      // The control points are taken, not points of the drawn spline, so BuildCurves can lay the
      // same curve from them again.
      for (const CFPoint& p : e->ControlPoints()) c.push_back({p.x, p.y});
      curves.emplace_back(c);
    }
  std::vector<std::optional<triaxcurves::Line>> lines;
  if (type.kind == ChartKind::Envelope) {
    lines.push_back(lineOf(EnvelopeLine(0)));
    // CU passes two entries even when a line is missing, total first, in the order of the slots.
    if (m_method == Method::CU) lines.push_back(lineOf(EnvelopeLine(1)));
  } else if (type.kind == ChartKind::StressPath) {
    lines.push_back(lineOf(PathLine()));
  }
  const triaxrebuild::Columns stored = triaxrebuild::storedColumns(m_method, type, curves, lines, m_arrPressures,
                                                                   type.kind == ChartKind::Strain ? m_fYScale : 1.0);
  m_pForm->SaveSummary(stored);
}
