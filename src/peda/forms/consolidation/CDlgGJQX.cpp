/*
 * Draws the compression curve of the shown specimen as e~p or e~logp, lets its elements be dragged
 * or fitted, and stores them with their results. RebuildBackground reads the steps and sets the
 * plot points, scales and m_strBasis, so it comes before elements are made. These are restored
 * from the database when the stored basis still agrees, and otherwise created from the points.
 * Elements are found again by the ids kept here and report results through the setters.
 * m_bBuilding and m_bRestoring keep drawing from counting as a change. SaveResults runs its writes
 * inside the form's save and redraws when the steps turn out different.
 */
#include "peda/forms/consolidation/CDlgGJQX.h"

#include <utility>

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/CompressionChart.h"
#include "peda/forms/consolidation/ConsolidationResults.h"
#include "peda/formview/ComputedResult.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"
#include "platform/ui/ColorEdit.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgGJ.h"

const QString CDlgGJQX::kNoSuchPressure = QStringLiteral("压力序列中没有该级压力!");

namespace {
const QString kNoLine = QStringLiteral("固结曲线:拟合的压缩直线在图中找不到合适的起点或终点,未画压缩直线");

// Every element of the page is made the same way.
void stamp(CGouJian* e, CGraphWnd& wnd, int* id) {
  // The id goes both into the element and to the page, which later finds the element by it.
  // Elements are stamped before they are added, since adding the e~logp curve already draws it and
  // brings in a further element.
  e->set_Gjlx(1);
  *id = wnd.GetNextID(1);
  e->set_m_dwGouJianID(*id);
  e->set_m_dwGouJianNO(1);
}

QString pcText(double pc) { return text::formatFixed(pc, 2); }
}  // namespace

CDlgGJQX::CDlgGJQX() : CCurvePage(QStringLiteral("曲线")) {
  setObjectName(QStringLiteral("CDlgGJQX"));

  auto* typeBox = new QGroupBox(QStringLiteral("曲线类型"), this);
  auto* typeCol = new QVBoxLayout(typeBox);
  m_pRadioEp = new QRadioButton(QStringLiteral("e～p曲线"), typeBox);
  m_pRadioEp->setObjectName(QStringLiteral("radio1125"));
  m_pRadioLog = new QRadioButton(QStringLiteral("e～logp曲线"), typeBox);
  m_pRadioLog->setObjectName(QStringLiteral("radio1126"));
  typeCol->addWidget(m_pRadioEp);
  typeCol->addWidget(m_pRadioLog);
  m_pRadioEp->setChecked(true);
  auto* types = new QButtonGroup(this);
  types->addButton(m_pRadioEp, 0);
  types->addButton(m_pRadioLog, 1);
  // idClicked comes only from the user's click, so pushControls can check a button without
  // starting a rebuild.
  connect(types, &QButtonGroup::idClicked, this, [this](int id) { OnCurveType(id); });
  // What a drag leaves on show is what storing keeps: the e~logp elements
  // take the precision of their stored lists as soon as the drag ends and the
  // results follow them, so "成果入库" stores the pc the technician saw.
  connect(&m_wndGraph, &CGraphWnd::gripMoved, this, [this] { m_bDragged = true; });
  connect(&m_wndGraph, &CGraphWnd::elementsChanged, this, [this] {
    // The flag is taken and cleared in one step, so changes caused by the snapping below do not
    // count as another drag.
    const bool dragged = std::exchange(m_bDragged, false);
    if (!dragged || m_nCurveType != 1 || m_bBuilding || m_bRestoring) return;
    snapLogElementsToStored();
    CalcIndexes();
  });

  m_pFitGroup = new QGroupBox(QStringLiteral("直线拟合点"), this);
  m_pFitGroup->setObjectName(QStringLiteral("group1191"));
  auto* grid = new QGridLayout(m_pFitGroup);
  grid->addWidget(new QLabel(QStringLiteral("拟合点压力>="), m_pFitGroup), 0, 0);
  m_pFitPressure = new QLineEdit(m_pFitGroup);
  m_pFitPressure->setObjectName(QStringLiteral("edit1219"));
  grid->addWidget(m_pFitPressure, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("kPa"), m_pFitGroup), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("不参与点压力(用,分隔)"), m_pFitGroup), 1, 0, 1, 3);
  m_pExcluded = new QLineEdit(m_pFitGroup);
  m_pExcluded->setObjectName(QStringLiteral("edit1220"));
  grid->addWidget(m_pExcluded, 2, 0, 1, 3);
  m_pFitButton = new QPushButton(QStringLiteral("拟  合  直  线"), m_pFitGroup);
  m_pFitButton->setObjectName(QStringLiteral("button1221"));
  m_pFitButton->setToolTip(QStringLiteral("拟合直线"));
  m_pFitButton->setAutoDefault(false);
  grid->addWidget(m_pFitButton, 3, 0, 1, 3);
  connect(m_pFitButton, &QPushButton::clicked, this, [this] { FitLine(); });
  // Checked when the user leaves the edit; a text once refused is not
  // refused again each time the focus moves.
  connect(m_pFitPressure, &QLineEdit::editingFinished, this, [this] {
    if (!m_bChecking && m_pFitPressure->text() != m_strRefused) OnKillFocusFitPressure();
  });
  connect(m_pExcluded, &QLineEdit::editingFinished, this, [this] {
    if (!m_bChecking && m_pExcluded->text() != m_strRefused) OnKillFocusExcluded();
  });

  // A member widget with a Qt parent: it is destroyed before the QWidget base deletes its
  // children, so it is not deleted twice.
  m_dlgEsChoice.setParent(this);
  SideColumn()->insertWidget(0, typeBox);
  SideColumn()->insertWidget(1, m_pFitGroup);
  SideColumn()->insertWidget(2, &m_dlgEsChoice);
  SaveButton()->setToolTip(QStringLiteral("计算压缩系数与压缩模量并入库保存成果数据"));
  RedoButton()->setToolTip(QStringLiteral("恢复"));
  UndoButton()->setToolTip(QStringLiteral("撤销"));
  showFitControls(false);
}

CDlgGJQX::~CDlgGJQX() {
  // The graph window must not show a drawing that goes first.
  m_wndGraph.SetDxf(nullptr);
}

void CDlgGJQX::SetOwner(CDlgGJ* form) {
  m_pForm = form;
  SetOwnerView(form);
  if (form) SetCalculateButton(form->Form()->button1144);
}

void CDlgGJQX::OnInitDialog() {
  ReloadPressures();
  showFitControls(false);
  // The page starts on e~p, where Cs is not worked out. OnCurveType enables this box for e~logp.
  if (m_pForm) m_pForm->Form()->edit1217->setEnabled(false);
}

// ------------------------------------------------------------ activation

bool CDlgGJQX::currentKey(gjstore::Key* key) const {
  key->project = formHost().Project().id;
  return m_pForm && m_pForm->GetCurrentSpecimen(&key->borehole, &key->specimen) && hasFormHost();
}

// The basis of the steps as the database holds them now, with the form's present e0 and H0.
// m_strBasis is the one the drawing was made from, and a difference between the two means the
// drawing is out of date.
QString CDlgGJQX::currentBasis() const {
  gjstore::Key key;
  std::vector<gjcompress::StepPoint> steps;
  if (currentKey(&key)) gjstore::LoadSteps(formHost().ProjectDb(), key, &steps);
  return gjcompress::curveBasis(steps, m_pForm ? m_pForm->m_fE0 : 0.0, m_pForm ? m_pForm->m_fH0 : 0.0);
}

void CDlgGJQX::OnSetActive() {
  // Steps, H0 or e0 changed since the curves were drawn: they are drawn anew.
  gjstore::Key key;
  // An empty drawn borehole means there is no drawing to compare. Otherwise either a different
  // basis or step readings changed since they were taken is enough to redraw.
  if (!DrawnBorehole().isEmpty() &&
      (currentBasis() != m_strBasis ||
       (currentKey(&key) && m_stepReadings.DiffersFromTake(formHost().ProjectDb(), {gjstore::StepsSource(key)}))))
    ClearDrawnMark();
  // The base class runs after the mark is cleared, so it meets the page as not yet drawn.
  CCurvePage::OnSetActive();
  // Hidden only while this page is active; OnKillActive shows the button again.
  if (m_pForm) m_pForm->Form()->button1318->hide();
}

bool CDlgGJQX::OnKillActive() {
  CCurvePage::OnKillActive();
  if (m_pForm) m_pForm->Form()->button1318->show();
  return true;
}

// The pressure list is refilled last and then gets the stored pressure back, so the refill does
// not lose the choice.
void CDlgGJQX::Redraw() {
  RefreshCurves();
  ReloadPressures();
}

void CDlgGJQX::OnSpecimenChanged(bool pageIsActive) {
  // Goes before the redraw: RebuildBackground sets the default fit pressure only when there are no
  // fit points, and points left over would belong to the previous specimen.
  ClearFitPoints();
  if (pageIsActive) Redraw();
  ResetDrawnSpecimen(pageIsActive);
}

void CDlgGJQX::RefreshCurves() {
  // While this is set, results shown by the elements as they are drawn are not passed to the form
  // as changes. The former value comes back on leaving the function.
  const QScopedValueRollback<bool> building(m_bBuilding, true);
  readControls();
  RebuildBackground();
  BuildCurves();
  // Undo starts from the finished drawing, so its building cannot be undone step by step.
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  UpdateUndoButtons();
}

// Without a specimen the list is simply emptied. The message appears only when a specimen is shown
// and its pressures cannot be read.
void CDlgGJQX::ReloadPressures() {
  gjstore::Key key;
  m_aPressures.clear();
  if (currentKey(&key) && !gjstore::LoadPressureTexts(formHost().ProjectDb(), key, &m_aPressures))
    AfxMessageBox(gjstore::kStepsFailed);
  m_dlgEsChoice.FillPressureCombo(m_aPressures);
  gjstore::Stored stored;
  if (currentKey(&key) && gjstore::LoadStored(formHost().ProjectDb(), key, &stored) && !stored.esPressure.isEmpty())
    m_dlgEsChoice.SetPressureText(stored.esPressure);
}

// ------------------------------------------------------------ controls

void CDlgGJQX::readControls() {
  m_nCurveType = m_pRadioLog->isChecked() ? 1 : 0;
  m_strFitPressure = m_pFitPressure->text().trimmed();
  m_strExcluded = m_pExcluded->text().trimmed();
}

void CDlgGJQX::pushControls() {
  (m_nCurveType == 1 ? m_pRadioLog : m_pRadioEp)->setChecked(true);
  m_pFitPressure->setText(m_strFitPressure);
  m_pExcluded->setText(m_strExcluded);
}

void CDlgGJQX::showFitControls(bool show) {
  // The fit controls belong to e~logp and the modulus choice to e~p, so exactly one of the two is
  // made visible.
  m_pFitGroup->setVisible(show);
  m_dlgEsChoice.setVisible(!show);
}

// ------------------------------------------------------------ building

void CDlgGJQX::RebuildBackground() {
  // The window lets go of the old drawing before reset destroys it.
  m_wndGraph.SetDxf(nullptr);
  m_pBackground.reset(NewMemDxf());
  gjchart::AddSongti(m_pBackground.get());
  m_pBackground->SetCurColor(QStringLiteral("0"));
  m_steps.clear();
  m_aPlotPoints.clear();
  m_aLoadingPoints.clear();
  m_aReboundX.clear();
  m_stepReadings.Clear();
  gjstore::Key key;
  if (currentKey(&key)) {
    CADODataBase& db = formHost().ProjectDb();
    // The readings are taken before the steps are loaded. A change falling between the two then
    // shows up as a difference in the later check instead of passing unnoticed.
    m_stepReadings.Take(db, {gjstore::StepsSource(key)});
    if (!gjstore::LoadSteps(db, key, &m_steps)) AfxMessageBox(gjstore::kStepsFailed);
    std::vector<double> rebound;
    if (!gjstore::LoadReboundPressures(db, key, &rebound)) AfxMessageBox(gjstore::kStepsFailed);
    m_aReboundX = gjcompress::reboundX(rebound);
  }
  // Chosen fit points keep their pressure through a rebuild; the default is only for a specimen
  // with none.
  if (m_aFitPoints.isEmpty()) m_strFitPressure = gjcompress::defaultFitPressureText(m_steps);
  const double e0 = m_pForm ? m_pForm->m_fE0 : 0.0;
  // Made from the same steps, e0 and H0 as the geometry below, so it describes just what is drawn.
  m_strBasis = gjcompress::curveBasis(m_steps, e0, m_pForm ? m_pForm->m_fH0 : 0.0);
  // Without a geometry the background stays bare and the point lists stay empty, which
  // CreateCurveElements then refuses.
  if (const auto g = gjcompress::chartGeometry(m_steps, e0, m_nCurveType == 1)) {
    m_fXExtent = g->extent;
    m_fYScale = g->y.yScale;
    m_fETop = g->y.eTop;
    m_fEBottom = g->y.eBottom;
    m_aPlotPoints = g->plot;
    m_aLoadingPoints = g->loading;
    gjchart::DrawChart(m_pBackground.get(), *g);
    // The fit points outlive the rebuild, so they are brought in line with the newly calculated
    // loading points.
    if (m_nCurveType == 1) gjcompress::refreshFitPoints(m_aLoadingPoints, &m_aFitPoints);
  }
  m_wndGraph.SetDxf(m_pBackground.get());
  m_wndGraph.All();
}

void CDlgGJQX::BuildCurves() {
  m_wndGraph.ClearContian();
  // The old elements are gone, so their ids are dropped before new elements are stamped.
  m_nEpCurveId = m_nLogCurveId = m_nCasagrandeId = m_nCompressionId = -1;
  // Stored curves come first. Curves are made from the points only when nothing usable is stored.
  if (!RestoreCurveElements()) {
    CreateCurveElements();
    m_wndGraph.update();
  }
  pushControls();
}

void CDlgGJQX::addLine(CLineElement* line, int* id) {
  line->m_fWidth = 0.002f;
  stamp(line, m_wndGraph, id);
  m_wndGraph.AddGouJian(line);
}

CCompressionLine* CDlgGJQX::newCompressionLine(const CFPoint& start, const CFPoint& end) {
  auto* line = new CCompressionLine(CFPoint(start.x, start.y, 0.0f), CFPoint(end.x, end.y, 0.0f), 3, 0, 0.1f);
  // The owner is set before the line is added, because adding it can already draw it.
  line->m_pOwner = this;
  addLine(line, &m_nCompressionId);
  return line;
}

std::optional<gjcompress::CompressionFit> CDlgGJQX::fitCompression() {
  // The fit reads the second plot point, so two points are the least it can work with.
  if (m_aPlotPoints.size() < 2) return std::nullopt;
  const gjcompress::CompressionFit f =
      gjcompress::fitCompressionLine(m_aFitPoints, m_aPlotPoints[1].y, gjcompress::lineEndX(m_aPlotPoints), m_fXExtent);
  // Only a line without a proper start or end is told in the pane. The caller sees other failures
  // just as an empty answer.
  if (f.status == gjcompress::FitStatus::NoStart || f.status == gjcompress::FitStatus::NoEnd) OutputMessage(kNoLine);
  if (f.status != gjcompress::FitStatus::Ok) return std::nullopt;
  return f;
}

bool CDlgGJQX::CreateCurveElements() {
  // One point makes no curve. False here leaves the graph without elements.
  if (m_aPlotPoints.size() < 2) return false;
  if (m_nCurveType == 0) {
    auto* curve = new CSplineElement;
    curve->SetControlPoints(static_cast<int>(m_aPlotPoints.size()), m_aPlotPoints);
    curve->m_afSpare[2] = 0.1f;
    stamp(curve, m_wndGraph, &m_nEpCurveId);
    m_wndGraph.AddGouJian(curve);
    return true;
  }
  // Fewer than two fit points give no compression line, but the curve is still drawn.
  if (m_aFitPoints.size() >= 2)
    if (const auto f = fitCompression()) newCompressionLine(f->start, f->end);
  auto* curve = new CELogPCurve;
  curve->m_pOwner = this;
  curve->SetControlPoints(static_cast<int>(m_aPlotPoints.size()), m_aPlotPoints);
  curve->m_afSpare[2] = 0.1f;
  stamp(curve, m_wndGraph, &m_nLogCurveId);
  m_wndGraph.AddGouJian(curve);  // its drawing makes the construction line
  // The line was drawn before the curve existed: now it finds its partners.
  if (CCompressionLine* line = CompressionLine()) m_wndGraph.InvalObj(line);
  return true;
}

// False means the caller should draw from the points. For e~logp the stored fit choice may have
// been taken over by then, even though no curve was restored.
bool CDlgGJQX::RestoreCurveElements() {
  gjstore::Key key;
  gjstore::Stored st;
  if (!currentKey(&key) || !gjstore::LoadStored(formHost().ProjectDb(), key, &st)) return false;
  if (m_nCurveType == 0) {
    // Curves stored for other steps, H0 or e0 are not shown again.
    if (!st.epBasis.isEmpty() && st.epBasis != m_strBasis) return false;
    const CFPointArray pts = gjstore::ParseList(st.px, st.py);
    if (pts.isEmpty()) return false;
    auto* curve = new CSplineElement;
    if (!curve->SetControlPoints(static_cast<int>(pts.size()), pts)) {
      // The graph has not taken the curve yet, so it still has to be deleted here.
      delete curve;
      return false;
    }
    curve->m_afSpare[2] = 0.1f;
    stamp(curve, m_wndGraph, &m_nEpCurveId);
    m_wndGraph.AddGouJian(curve);
    m_dlgEsChoice.SetChoice(st.esChoice);
    m_dlgEsChoice.SelectPressure(st.esPressure);
    return true;
  }
  // The fit choice stays with the specimen, also when its curves are drawn from the points.
  m_strExcluded = st.excluded;
  if (!st.fitPressure.isEmpty()) {
    m_strFitPressure = st.fitPressure;
    gjcompress::chooseFitPoints(m_aLoadingPoints, text::parseLeadingNumber(st.fitPressure), st.excluded, &m_aFitPoints);
  }
  // Only a basis that is present and different turns the stored curve down. One stored without a
  // basis is shown.
  if (!st.logBasis.isEmpty() && st.logBasis != m_strBasis) return false;
  const CFPointArray pts = gjstore::ParseList(st.lpqx, st.lpqy);
  // Lines without their curve are not restored: the curve comes from the points then.
  if (pts.size() < 2) return false;
  auto* curve = new CELogPCurve;
  curve->m_pOwner = this;
  if (!curve->SetControlPoints(static_cast<int>(pts.size()), pts)) {
    delete curve;
    return false;
  }
  curve->m_afSpare[2] = 0.1f;
  // The stored curve comes with the results stored with it: rebuilding it
  // shows them, it does not work them out anew.
  m_bRestoring = true;
  stamp(curve, m_wndGraph, &m_nLogCurveId);
  m_wndGraph.AddGouJian(curve);
  const CFPointArray lines = gjstore::ParseList(st.lplx, st.lply);
  // The list holds five lines of two points. Points 0 and 1 are the construction line, 8 and 9 the
  // compression line, and the six between are not read here. A list of another length restores the
  // curve alone.
  if (lines.size() == 10) {
    // Drawing the curve may already have made the construction line. It is then moved to the
    // stored place instead of being added twice.
    if (CCasagrandeLine* cas = CasagrandeLine()) {
      cas->m_ptStart = lines[0];
      cas->m_ptEnd = lines[1];
      m_wndGraph.InvalObj(cas);
    } else {
      auto* line = new CCasagrandeLine(lines[0], lines[1], 3, 0, 0.1f);
      line->m_pOwner = this;
      addLine(line, &m_nCasagrandeId);
    }
    newCompressionLine(lines[8], lines[9]);
  }
  m_bRestoring = false;
  if (m_pForm) {
    // A result that was not stored becomes 0 in the form's field but an empty text in its box, so
    // the box does not show it as a calculated zero.
    m_pForm->m_fPc = static_cast<float>(st.pc.value_or(0.0));
    m_pForm->m_fCc = static_cast<float>(st.cc.value_or(0.0));
    m_pForm->m_fCs = static_cast<float>(st.cs.value_or(0.0));
    m_pForm->ShowResult(m_pForm->Form()->edit1213, st.pc ? pcText(*st.pc) : QString(), false);
    m_pForm->ShowResult(m_pForm->Form()->edit1216, st.cc ? text::formatFixed(*st.cc, 2) : QString(), false);
    m_pForm->ShowResult(m_pForm->Form()->edit1217, st.cs ? text::formatFixed(*st.cs, 4) : QString(), false);
  }
  return true;
}

// ------------------------------------------------------------ elements

CSplineElement* CDlgGJQX::EpCurve() const { return dynamic_cast<CSplineElement*>(m_wndGraph.FindGouJian(m_nEpCurveId)); }
// Null when the id finds no element or one of another class, so callers test the answer before
// using it.
CELogPCurve* CDlgGJQX::LogCurve() const { return dynamic_cast<CELogPCurve*>(m_wndGraph.FindGouJian(m_nLogCurveId)); }
CCasagrandeLine* CDlgGJQX::CasagrandeLine() const {
  return dynamic_cast<CCasagrandeLine*>(m_wndGraph.FindGouJian(m_nCasagrandeId));
}
CCompressionLine* CDlgGJQX::CompressionLine() const {
  return dynamic_cast<CCompressionLine*>(m_wndGraph.FindGouJian(m_nCompressionId));
}

bool CDlgGJQX::HasCurve() const { return EpCurve() || LogCurve() || CasagrandeLine() || CompressionLine(); }

// Keeps a single construction line: an existing one is moved and redrawn, and a new one is made
// only when there is none.
void CDlgGJQX::PlaceCasagrande(const CFPoint& start, const CFPoint& end) {
  if (CCasagrandeLine* line = CasagrandeLine()) {
    line->m_ptStart = start;
    line->m_ptEnd = end;
    m_wndGraph.InvalObj(line);
    return;
  }
  auto* line = new CCasagrandeLine(start, end, 3, 0, 0.1f);
  line->m_pOwner = this;
  addLine(line, &m_nCasagrandeId);
}

void CDlgGJQX::SetCs(double cs) {
  // During a restore the stored results are shown instead, so a value reported by the drawing is
  // dropped.
  if (!m_pForm || m_bRestoring) return;
  m_pForm->m_fCs = static_cast<float>(cs);
  // The last argument is false while the page builds its drawing, so that only later changes count
  // as changes of the result.
  m_pForm->ShowResult(m_pForm->Form()->edit1217, text::formatFixed(cs, 4), !m_bBuilding);
}

void CDlgGJQX::SetCc(double cc) {
  if (!m_pForm || m_bRestoring) return;
  m_pForm->m_fCc = static_cast<float>(cc);
  m_pForm->ShowResult(m_pForm->Form()->edit1216, text::formatFixed(cc, 2), !m_bBuilding);
}

void CDlgGJQX::SetPc(std::optional<double> pc) {
  if (!m_pForm || m_bRestoring) return;
  // Parallel lines meet nowhere: no pc rather than a number from nowhere.
  m_pForm->m_fPc = pc ? static_cast<float>(*pc) : 0.0f;
  m_pForm->ShowResult(m_pForm->Form()->edit1213, pc ? pcText(*pc) : QString(), !m_bBuilding);
}

void CDlgGJQX::ShowNoPc() {
  if (m_pForm && !m_bRestoring) m_pForm->ShowResult(m_pForm->Form()->edit1213, QStringLiteral("0"), !m_bBuilding);
}

// Each result is worked out only when its elements exist, and a missing one leaves the former
// value. Cs needs the sampled curve and the rebound points, Cc only the compression line, and pc
// all three elements.
void CDlgGJQX::CalcIndexes() {
  CELogPCurve* curve = LogCurve();
  const CCompressionLine* line = CompressionLine();
  const CCasagrandeLine* cas = CasagrandeLine();
  if (curve && curve->HasSamples())
    if (const auto cs = gjcompress::swellingIndex(*curve, m_aReboundX, m_fYScale, m_fEBottom)) SetCs(*cs);
  if (line)
    if (const auto cc = gjcompress::compressionIndex(line->m_ptStart, line->m_ptEnd, m_fYScale)) SetCc(*cc);
  if (curve && curve->HasSamples() && line && cas)
    SetPc(gjcompress::preconsolidationAt(*curve, cas->m_ptStart, m_fXExtent, line->m_ptStart, line->m_ptEnd));
}

void CDlgGJQX::snapLogElementsToStored() {
  CELogPCurve* curve = LogCurve();
  if (!curve) return;
  // In the order a restore makes them: the curve (which places the
  // construction line at its bend), then the construction line and the
  // compression line where they stand.
  std::optional<std::pair<CFPoint, CFPoint>> cas, comp;
  if (const CCasagrandeLine* l = CasagrandeLine()) cas = std::make_pair(l->m_ptStart, l->m_ptEnd);
  if (const CCompressionLine* l = CompressionLine()) comp = std::make_pair(l->m_ptStart, l->m_ptEnd);
  CFPointArray controls;
  curve->GetControlPoints(controls);
  const CFPointArray stored = gjstore::AsStored(controls);
  // If the stored form has another number of points, or the curve does not accept it, the elements
  // stay where the drag left them.
  if (stored.size() != controls.size() || !curve->SetControlPoints(static_cast<int>(stored.size()), stored)) return;
  m_wndGraph.InvalObj(curve);
  if (cas) {
    const CFPointArray ends = gjstore::AsStored({cas->first, cas->second});
    // The construction line is put back where it stood, since redrawing the curve has just placed
    // it anew.
    PlaceCasagrande(ends[0], ends[1]);
  }
  if (comp)
    if (CCompressionLine* line = CompressionLine()) {
      const CFPointArray ends = gjstore::AsStored({comp->first, comp->second});
      line->m_ptStart = ends[0];
      line->m_ptEnd = ends[1];
      m_wndGraph.InvalObj(line);
    }
}

void CDlgGJQX::ShowResults() {
  if (m_nCurveType == 1) CalcIndexes();
}

// ------------------------------------------------------------ actions

void CDlgGJQX::OnCurveType(int type) {
  const QScopedValueRollback<bool> building(m_bBuilding, true);
  readControls();
  // The type decides the geometry, so it is settled before RebuildBackground calculates the plot
  // points.
  m_nCurveType = type == 1 ? 1 : 0;
  if (m_pForm) m_pForm->Form()->edit1217->setEnabled(m_nCurveType == 1);
  RebuildBackground();
  m_wndGraph.ClearContian();
  m_nEpCurveId = m_nLogCurveId = m_nCasagrandeId = m_nCompressionId = -1;
  m_wndGraph.update();
  showFitControls(m_nCurveType == 1);
  // The elements are made for the new type only: stored ones when they fit the steps, otherwise
  // from the points just calculated.
  if (!RestoreCurveElements()) CreateCurveElements();
  pushControls();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  UpdateUndoButtons();
}

// Unlike RefreshCurves this skips the stored curve and draws from the points each time. It does
// not raise m_bBuilding itself, so the results of the new drawing can count as changes.
void CDlgGJQX::RefreshCurve() {
  readControls();
  RebuildBackground();
  m_wndGraph.ClearContian();
  m_nEpCurveId = m_nLogCurveId = m_nCasagrandeId = m_nCompressionId = -1;
  m_wndGraph.update();
  CreateCurveElements();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

void CDlgGJQX::FitLine() {
  readControls();
  // The former choice is dropped before the new one is tried. A refused choice returns before the
  // line is touched, so the old line stays on the graph.
  m_aFitPoints.clear();
  m_wndGraph.update();
  const gjcompress::FitChoice choice = gjcompress::chooseFitPoints(
      m_aLoadingPoints, text::parseLeadingNumber(m_strFitPressure), m_strExcluded, &m_aFitPoints);
  if (choice != gjcompress::FitChoice::Ok) {
    OutputMessage(gjcompress::fitChoiceMessage(choice));
    return;
  }
  const auto f = fitCompression();
  if (!f) return;
  // A line already there is moved rather than replaced, so it keeps its id.
  if (CCompressionLine* line = CompressionLine()) {
    line->m_ptStart = CFPoint(f->start.x, f->start.y, 0.0f);
    line->m_ptEnd = CFPoint(f->end.x, f->end.y, 0.0f);
    m_wndGraph.InvalObj(line);
  } else {
    newCompressionLine(f->start, f->end);
  }
}

bool CDlgGJQX::OnKillFocusFitPressure() {
  const QString t = m_pFitPressure->text().trimmed();
  // An empty edit counts as 0 and passes only when 0 is among the plotted pressures.
  const double p = t.isEmpty() ? 0.0 : text::parseLeadingNumber(t);
  if (gjcompress::isPlotPressure(m_aPlotPoints, p)) return true;
  // The message box takes the focus from the edit, which then reports editing finished once more.
  // The flag keeps that from starting a second check.
  m_bChecking = true;
  // Kept untrimmed, because the focus handler compares it with the raw text of the edit.
  m_strRefused = m_pFitPressure->text();
  AfxMessageBox(kNoSuchPressure);
  m_pFitPressure->setFocus();
  m_bChecking = false;
  return false;
}

bool CDlgGJQX::OnKillFocusExcluded() {
  QString t = m_pExcluded->text();
  // Turns the full-width comma into a plain one, so "50，100" is checked and shown as "50,100".
  t.replace(QChar(0xFF0C), QLatin1Char(','));
  if (t != m_pExcluded->text()) m_pExcluded->setText(t);
  const QString message = gjcompress::excludedNotPlotted(m_aPlotPoints, t);
  if (message.isEmpty()) return true;
  m_bChecking = true;
  m_strRefused = m_pExcluded->text();
  AfxMessageBox(message);
  m_pExcluded->setFocus();
  m_bChecking = false;
  return false;
}

void CDlgGJQX::SaveResults() {
  if (!m_pForm || !hasFormHost()) return;
  readControls();
  gjstore::Key key;
  if (!currentKey(&key)) return;
  CADODataBase& db = formHost().ProjectDb();
  // The check and the write are only prepared here and run inside the form's SaveData. They use
  // local variables by reference, so they must not outlive this function.
  CDlgGJ::PageStore store;
  // The curve and its results were drawn from the steps as the page read
  // them: steps changed elsewhere since would be stored beside a curve they
  // contradict.
  bool refused = false;
  store.check = [&](physforms::ResultStore& s) {
    // Remembered outside the check, so that after a failed save a refusal over changed readings
    // can be told from other failures.
    refused = !s.CheckReadings(m_stepReadings, {gjstore::StepsSource(key)}, key.borehole, key.specimen);
    return !refused;
  };
  physforms::CPageReadings after;
  const storedresults::SpecimenKey specimen{key.project, key.borehole, key.specimen};
  const auto run = [&](const gjstore::Statements& statements) {
    // The steps first, as the header stored now and the consolidometer's
    // calibration give them: a curve drawn through other steps is redrawn
    // through these when it is stored (said in the pane).
    if (physforms::StoreComputedResult(db, QStringLiteral("GuJieRec1"), [&](physforms::ResultStore& s) {
          return storedresults::Run(s, gjresults::kSteps, specimen);
        }) != physforms::ResultOutcome::Stored)
      return false;
    // The order counts: the steps are recalculated first, then the curve is written, and only then
    // are the readings taken, so they include what this save changed.
    if (!gjstore::Run(db, statements)) return false;
    // What the save wrote of the steps (the form's own calculation) is the page's own.
    after.Take(db, {gjstore::StepsSource(key)});
    return true;
  };
  // A refused store leaves the form's results as the technician left them.
  const bool summaryChanged = m_pForm->m_bSummaryChanged, resultsChanged = m_pForm->m_bResultsChanged;
  // The statements are made inside the form's save, from the e0 and P0 it stores.
  if (m_nCurveType == 1) {
    // The summary takes the indexes of the lines as they will be stored.
    snapLogElementsToStored();
    CalcIndexes();
    m_pForm->m_bSummaryChanged = true;
    store.write = [&] {
      // The elements are read when the write runs, in the layout RestoreCurveElements reads back:
      // the construction line first and the compression line last.
      CFPointArray controls;
      const CELogPCurve* curve = LogCurve();
      if (curve) curve->GetControlPoints(controls);
      std::optional<gjcompress::LineSegment> cas, comp;
      if (const CCasagrandeLine* l = CasagrandeLine()) cas = gjcompress::LineSegment{l->m_ptStart, l->m_ptEnd};
      if (const CCompressionLine* l = CompressionLine()) comp = gjcompress::LineSegment{l->m_ptStart, l->m_ptEnd};
      const CFPointArray lines = gjcompress::logLinesList(cas, curve, m_fXExtent, comp);
      return run(gjstore::LogStatements(key, controls, lines, m_strFitPressure, m_strExcluded, m_strBasis));
    };
  } else if (const CSplineElement* curve = EpCurve()) {
    // The curve pointer is captured by value because it ends with this branch, while the write
    // runs later in SaveData.
    store.write = [&, curve] {
      CFPointArray controls;
      curve->GetControlPoints(controls);
      // The curve and the modulus choice are stored; the results are read
      // off the curve as stored, with P0 and e0 as the header stores them.
      const gjstore::Statements statements = gjstore::EpStatements(
          db, key, controls, {}, m_dlgEsChoice.Choice(), m_dlgEsChoice.PressureText(), m_strBasis);
      // The curve has to be stored before the next step, which works out the results from it.
      if (!run(statements)) return false;
      return physforms::StoreComputedResult(db, QStringLiteral("GuJie"), [&](physforms::ResultStore& s) {
               return storedresults::Run(s, gjresults::kEpResults, specimen);
             }) == physforms::ResultOutcome::Stored;
    };
  }
  // A save the database refuses keeps the results unwritten too.
  if (!m_pForm->SaveData(store)) {
    if (!refused) return;
    // Refused (told by the store): the page reads the steps as stored now.
    m_pForm->m_bSummaryChanged = summaryChanged;
    m_pForm->m_bResultsChanged = resultsChanged;
    // Redrawing reads the steps and takes their readings anew, so the next save is checked against
    // what is shown then.
    Redraw();
    return;
  }
  // On the e~p side no write is set when there is no curve. The form's data is saved then, but
  // there is no stored curve to compare.
  if (!store.write) return;
  // The save worked the steps out anew from a header typed since the curve
  // was drawn: the stored curve was redrawn through them (said in the pane),
  // and the page shows it.
  gjstore::Stored stored;
  if (gjstore::LoadStored(db, key, &stored) && (m_nCurveType == 0 ? stored.epBasis : stored.logBasis) != m_strBasis) {
    Redraw();
    return;
  }
  // For e~logp this was set before the save; for e~p the results come out of the save itself, so
  // it is set here.
  if (m_nCurveType == 0) m_pForm->m_bSummaryChanged = true;
  // The readings taken inside the save become the page's own. Otherwise the next save would take
  // the step values written by this one for a change made elsewhere.
  m_stepReadings = after;
}
