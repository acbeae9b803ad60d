/*
 * Draws the cone test's chart, lays the lines over it and hands the limits read off them to the
 * form. The background must come first: building it reads the points and their key, which decide
 * whether stored lines are restored or new ones laid from exactly three points. The lines live in
 * the graph window and are found again by the ids kept here, -1 meaning none. A regenerated line
 * comes back through OnLineRegenerated: a trial line moves the final line, and the final or fitted
 * line gives the limits.
 */
#include "peda/forms/limits/CLhqxPage.h"

#include <QRadioButton>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/limits/CDlgJXHSL.h"
#include "peda/forms/limits/LimitLines.h"
#include "peda/forms/limits/LimitsSummary.h"
#include "platform/draw/Dxf.h"
#include "platform/ui/ColorEdit.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CLimitsCurvePage.h"

using namespace limitscalc;

namespace {
namespace msg {
const QString kNeedThree = QStringLiteral("请选取三组数据!");
}  // namespace msg

CFPoint cf(const ChartPoint& p) { return CFPoint(p.x, p.y, 0.0f); }
Segment segmentOf(const CLineElement& l) { return {{l.m_ptStart.x, l.m_ptStart.y}, {l.m_ptEnd.x, l.m_ptEnd.y}}; }
}  // namespace

CLhqxPage::CLhqxPage(CDlgJXHSL* form, QWidget* parent) : CLimitsCurvePage(form, parent), m_pForm(form) {
  setObjectName(QStringLiteral("CLhqxPage"));
  connect(ui->radio1125, &QRadioButton::clicked, this, [this] { OnDrawMode(); });
  connect(ui->radio1126, &QRadioButton::clicked, this, [this] { OnDrawMode(); });
  connect(&m_wndGraph, &CGraphWnd::elementsChanged, this, [this] { m_pForm->MarkChanged(); });
}

int CLhqxPage::DrawMode() const { return ui->radio1126->isChecked() ? 1 : 0; }

// Only checks the button: setChecked does not emit clicked, so OnDrawMode does not run and the
// chart keeps its present lines until it is next drawn.
void CLhqxPage::SetDrawMode(int mode) {
  (mode == 1 ? ui->radio1126 : ui->radio1125)->setChecked(true);
}

// Null when the mode's line was not laid, since its id is then -1, or when the element found under
// the id is of another type, as FindLine casts dynamically.
CConeLine* CLhqxPage::ResultLine() const {
  return DrawMode() == 1 ? static_cast<CConeLine*>(FindLine<CConeFitLine>(m_nFitId))
                         : static_cast<CConeLine*>(FindLine<CConeFinalLine>(m_nFinalId));
}

void CLhqxPage::ReadPoints() {
  m_depths.clear();
  m_moistures.clear();
  m_points.clear();
  // The snapshot is taken before the points are read, so a change by another program in between
  // shows up later as a difference; in the other order it would pass unnoticed.
  TakeRecords();
  if (m_pForm->HasSpecimen()) m_pForm->ReadConePoints(&m_depths, &m_moistures);
  m_strPointsKey = pointsKey(m_depths, m_moistures);
}

// The stored curve can only be judged after the background has renewed the points' key.
// LoadStoredCurve updates the results itself, so that is done here only for newly built lines.
void CLhqxPage::DrawChart() {
  BuildBackground();
  ClearLines();
  ui->edit1226->clear();
  if (!LoadStoredCurve()) {
    BuildCurve();
    UpdateResults();
  }
}

void CLhqxPage::Redraw() {
  DrawChart();
  m_wndGraph.All();
  m_wndGraph.UndoInit();
  UpdateUndoButtons();
}

// All four ids are reset together, so after a change of mode the ids of the other mode's lines
// stay -1.
void CLhqxPage::ClearLines() {
  m_wndGraph.ClearContian();
  m_nFitId = m_nTrial1Id = m_nTrial2Id = m_nFinalId = -1;
  m_wndGraph.update();
}

void CLhqxPage::BuildBackground() {
  DXF* dxf = BeginBackground();
  ReadPoints();
  DrawAxes(dxf);
  DrawPoints(dxf);
  FinishBackground();
}

void CLhqxPage::DrawAxes(DXF* dxf) {
  // Without a reading there is no first tick to start the axis from, and front() on an empty
  // vector is undefined.
  if (m_moistures.empty()) return;
  const double first = coneFirstMoistureTick(m_moistures.front());
  const double ticks[] = {first, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
  const float th = kTextHeight;
  const float top = coneY(30.0);
  for (int i = 0; i < 12; ++i) {
    const double m = ticks[i];
    const float x = coneX(m);
    dxf->Draw_Line(x, 0.0f, x, top);
    QString label;
    // The ticks 15, 25, 50, 70, 80 and 90 keep an empty label and get a grid line only.
    if (i == 0)
      label = first < 10.0 ? text::formatFixed(first, 0) : QStringLiteral("10");
    else if (m == 20 || m == 30 || m == 40 || m == 60 || m == 100)
      label = QString::number(int(m));
    if (label.isEmpty()) continue;
    // Estimated label width, used to centre the text under its tick: "100" gives 3 * 0.05 * 0.67 =
    // 0.1005, so it starts about 0.05 left of the line.
    const float len = float(gbkLength(label)) * th * 0.67f;
    dxf->Draw_Text(x - len / 2.0f, -1.5f * th, th, 0.0f, label);
  }
  const float x0 = coneX(first), x100 = coneX(100.0);
  const double depths[] = {1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30};
  for (double d : depths) {
    const float y = coneY(d);
    if (d == 1 || d == 2 || d == 3 || d == 5 || d == 7 || d == 10 || d == 20) {
      const QString label = QString::number(int(d));
      // Longer labels start further left so that their last digits line up: "7" starts 0.075 left
      // of the axis, "10" another 0.0335.
      dxf->Draw_Text(x0 - 1.5f * th - float(gbkLength(label) - 1) * th * 0.67f, y - th / 2.0f, th, 0.0f, label);
    }
    dxf->Draw_Line(x0, y, x100, y);
  }
  dxf->Draw_Text(std::log10(25.0f) - 1.0f, -4.0f * th, 1.2f * th, 0.0f, QStringLiteral("含水率(%)"));
  dxf->Draw_Text(x0 - 3.0f * th, coneY(4.0), 1.2f * th, 90.0f, QStringLiteral("圆锥入土深度(mm)"));
  const QString title = QStringLiteral("圆锥下沉深度与含水率关系曲线");
  // Estimated title width: 14 ideographs count 28, giving 28 * 0.065 * 0.53 = 0.965. With a first
  // tick of 10 the middle of the axis is (1 + 2) / 2 - 1 = 0.5, so the title starts near 0.018.
  const float t = float(gbkLength(title)) * 1.3f * th * 0.53f;
  dxf->Draw_Text((std::log10(float(first)) + 2.0f) / 2.0f - 1.0f - t / 2.0f, -8.0f * th, 1.3f * th, 0.0f, title);
}

// Also fills m_points, which BuildCurve lays the line through. The colour is put back to 0, as
// BeginBackground set it, for whatever is drawn next.
void CLhqxPage::DrawPoints(DXF* dxf) {
  m_points = conePoints(m_depths, m_moistures);
  if (m_points.empty()) return;
  dxf->SetCurColor(QStringLiteral("3"));
  for (const ChartPoint& p : m_points) dxf->Draw_Circle(p.x, p.y, 1.0f / 90.0f);
  dxf->SetCurColor(QStringLiteral("0"));
}

bool CLhqxPage::LoadStoredCurve() {
  if (!m_pForm->HasSpecimen() || !hasFormHost()) return false;
  const bool graphical = DrawMode() == 0;
  const limitsdb::SpecimenKey key = m_pForm->CurrentKey();
  CADODataBase& db = formHost().ProjectDb();
  bool ok = false;
  // A line laid through other points than the present ones is stale.
  if (limitsdb::ReadText(db, key, QStringLiteral("JXHSL_LHCD_PTS"), &ok) != m_strPointsKey || !ok) return false;
  const QString x = limitsdb::ReadText(db, key, graphical ? QStringLiteral("JXHSL_LHCD_TJX") : QStringLiteral("JXHSL_LHCD_ECX"));
  const QString y = limitsdb::ReadText(db, key, graphical ? QStringLiteral("JXHSL_LHCD_TJY") : QStringLiteral("JXHSL_LHCD_ECY"));
  const auto pts = storedLine(x, y, graphical ? 6 : 2);
  if (!pts) return false;
  const auto& p = *pts;
  if (graphical) {
    // Restored lines are taken as they were stored.
    AddConstructionLines({p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]});
    const auto* t1 = FindLine<CConeTrialLine1>(m_nTrial1Id);
    const auto* t2 = FindLine<CConeTrialLine2>(m_nTrial2Id);
    if (const auto check = trialCheck(segmentOf(*t1), segmentOf(*t2)); check && check->warning) ShowWarning(*check);
  } else {
    auto* fit = new CConeFitLine(cf(p[0]), cf(p[1]), 3, 0, 0.1f);
    fit->m_pPage = this;
    AddLine(fit, &m_nFitId);
  }
  UpdateResults();
  return true;
}

// Each line gets its page before it enters the window, since it reports to the page when
// regenerated. While m_bRelaying is set such reports are ignored, limits included, so the callers
// update the results afterwards.
void CLhqxPage::AddConstructionLines(const Segment& trial1, const Segment& trial2, const Segment& finalLine) {
  auto* t1 = new CConeTrialLine1(cf(trial1.a), cf(trial1.b), 3, 1, 0.1f);
  auto* t2 = new CConeTrialLine2(cf(trial2.a), cf(trial2.b), 3, 1, 0.1f);
  auto* fin = new CConeFinalLine(cf(finalLine.a), cf(finalLine.b), 6, 0, 0.1f);
  for (CConeLine* l : {static_cast<CConeLine*>(t1), static_cast<CConeLine*>(t2), static_cast<CConeLine*>(fin)}) l->m_pPage = this;
  // Adding a line does not relay the final line: the three are laid together.
  m_bRelaying = true;
  AddLine(t1, &m_nTrial1Id);
  AddLine(t2, &m_nTrial2Id);
  AddLine(fin, &m_nFinalId);
  m_bRelaying = false;
}

// No points at all is a plain empty chart and gives no message; one, two or four points bring up
// the request for three. On false no line was added, so ResultLine stays null after ClearLines.
bool CLhqxPage::BuildCurve() {
  if (m_points.empty()) return false;
  if (m_points.size() != 3) {
    AfxMessageBox(msg::kNeedThree);
    return false;
  }
  QString why;
  if (DrawMode() == 0) {
    const auto c = buildGraphical(m_points, &why);
    if (!c) {
      if (!why.isEmpty()) OutputMessage(why);
      return false;
    }
    AddConstructionLines(c->trial1, c->trial2, c->final);
    ShowWarning(c->check);
  } else {
    const auto s = buildLeastSquares(m_points, &why);
    if (!s) {
      if (!why.isEmpty()) OutputMessage(why);
      return false;
    }
    auto* fit = new CConeFitLine(s->a.x, s->a.y, s->b.x, s->b.y);
    fit->m_nColor = 3;
    fit->m_pPage = this;
    AddLine(fit, &m_nFitId);
  }
  return true;
}

// The field's minimum width only grows: clearing the warning leaves it as wide as the longest text
// shown.
void CLhqxPage::ShowWarning(const TrialCheck& check) {
  if (check.warning) {
    const QString text = msgRepeatTest();
    ui->edit1226->SetTextColor(225, 0, 0);
    ui->edit1226->setText(text);
    // The whole warning shows, from its first character: the field widens to
    // it and is not scrolled to its end.
    const int room = ui->edit1226->fontMetrics().horizontalAdvance(text) + 16;
    if (ui->edit1226->minimumWidth() < room) ui->edit1226->setMinimumWidth(room);
    ui->edit1226->setCursorPosition(0);
    ui->edit1226->setToolTip(text);
  } else {
    ui->edit1226->clear();
  }
}

// A changed trial line gives no limits at once. It relays the final line from itself and its
// partner, and the limits follow when the window regenerates the final line and this is called
// again with that role.
void CLhqxPage::OnLineRegenerated(CConeLine* line) {
  if (m_bRelaying || !line) return;
  if (line->Role() == ConeLineRole::Final || line->Role() == ConeLineRole::Fit) {
    // Only the line the mode reads gives results.
    if (line == ResultLine()) {
      const ConeLimits l = coneLimits(segmentOf(*line), m_pForm->Rule(), m_pForm->Cone100g(), m_pForm->SoilClass());
      ShowLimits(l);
    }
    return;
  }
  auto* partner = line->Role() == ConeLineRole::Trial1 ? static_cast<CConeLine*>(FindLine<CConeTrialLine2>(m_nTrial2Id))
                                                       : static_cast<CConeLine*>(FindLine<CConeTrialLine1>(m_nTrial1Id));
  auto* fin = FindLine<CConeFinalLine>(m_nFinalId);
  if (!partner || !fin) return;
  TrialCheck check;
  QString why;
  const auto relaid = relayFinalLine(segmentOf(*line), segmentOf(*partner), &check, &why);
  PlaceFinalLine(fin, relaid, check, why);
}

// Works from both trial lines in fixed order, as after an undo or redo neither of them is known to
// be the one that moved.
void CLhqxPage::RebuildFinalLine() {
  auto* t1 = FindLine<CConeTrialLine1>(m_nTrial1Id);
  auto* t2 = FindLine<CConeTrialLine2>(m_nTrial2Id);
  auto* fin = FindLine<CConeFinalLine>(m_nFinalId);
  if (!t1 || !t2 || !fin) return;
  TrialCheck check;
  QString why;
  const auto s = rebuildFinalLine(segmentOf(*t1), segmentOf(*t2), &check, &why);
  PlaceFinalLine(fin, s, check, why);
}

// The check is shown even when no final line can be laid; in that case the old final line stays
// where it was and only the reason is told.
void CLhqxPage::PlaceFinalLine(CConeFinalLine* fin, const std::optional<Segment>& s, const TrialCheck& check, const QString& why) {
  ShowWarning(check);
  if (!s) {
    OutputMessage(why);
    return;
  }
  fin->m_ptStart = cf(s->a);
  fin->m_ptEnd = cf(s->b);
  m_wndGraph.InvalObj(fin);
}

void CLhqxPage::ShowLimits(const ConeLimits& l) {
  if (l.defaultedSoilClass) OutputMessage(msgChooseSoilClass());
  m_pForm->SetResults(l.liquid, l.plastic, m_strPointsKey);
}

// Reads the line's present ends directly, without waiting for the window to regenerate it. With no
// line a default ConeLimits still goes to the form.
void CLhqxPage::UpdateResults() {
  ConeLimits l;
  if (CConeLine* line = ResultLine())
    l = coneLimits(segmentOf(*line), m_pForm->Rule(), m_pForm->Cone100g(), m_pForm->SoilClass());
  ShowLimits(l);
}

// Reads the determinations again and lays the line from them, passing over any stored line, unlike
// DrawChart.
void CLhqxPage::RefreshCurve() {
  ui->edit1226->clear();
  BuildBackground();
  ClearLines();
  BuildCurve();
  m_wndGraph.UndoInit();
  UpdateResults();
  m_pForm->MarkChanged();
}

void CLhqxPage::ShowResults() {
  // The final line must be in place before the limits are read off it; the fitted line depends on
  // no other line and needs no rebuilding.
  if (DrawMode() == 0) RebuildFinalLine();
  UpdateResults();
}

// Goes through DrawChart, so a line stored for the newly chosen mode is restored before a new one
// is built.
void CLhqxPage::OnDrawMode() {
  DrawChart();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  m_pForm->MarkChanged();
}

// With no complete line the points stay empty and null is written to the mode's two line columns:
// a graphical construction lacking one trial line clears both.
void CLhqxPage::SaveResults() {
  if (!m_pForm->HasSpecimen()) return;
  const bool graphical = DrawMode() == 0;
  std::vector<ChartPoint> points;
  if (graphical) {
    auto* t1 = FindLine<CConeTrialLine1>(m_nTrial1Id);
    auto* t2 = FindLine<CConeTrialLine2>(m_nTrial2Id);
    auto* fin = FindLine<CConeFinalLine>(m_nFinalId);
    // The construction is stored whole or not at all.
    if (t1 && t2 && fin)
      for (const CLineElement* l : {static_cast<CLineElement*>(t1), static_cast<CLineElement*>(t2), static_cast<CLineElement*>(fin)}) {
        // Start before end, line by line: LoadStoredCurve takes the points back by position, p[0]
        // to p[5].
        points.push_back({l->m_ptStart.x, l->m_ptStart.y});
        points.push_back({l->m_ptEnd.x, l->m_ptEnd.y});
      }
  } else if (auto* fit = FindLine<CConeFitLine>(m_nFitId)) {
    points = {{fit->m_ptStart.x, fit->m_ptStart.y}, {fit->m_ptEnd.x, fit->m_ptEnd.y}};
  }
  // The line goes with the key of the points it was laid through (the store
  // refuses points changed since read); the limits are read off it as stored.
  const pointlist::Texts t = storedLineTexts(points);
  const QVariant x = points.empty() ? QVariant() : QVariant(t.x), y = points.empty() ? QVariant() : QVariant(t.y);
  StoreWithLine({{graphical ? QStringLiteral("JXHSL_LHCD_TJX") : QStringLiteral("JXHSL_LHCD_ECX"), x},
                 {graphical ? QStringLiteral("JXHSL_LHCD_TJY") : QStringLiteral("JXHSL_LHCD_ECY"), y},
                 {QStringLiteral("JXHSL_LHCD_PTS"), m_strPointsKey.isEmpty() ? QVariant() : QVariant(m_strPointsKey)}});
}
