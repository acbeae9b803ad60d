/*
 * Holds what the limit curve pages have in common: the side column, the background drawing, the
 * adding of lines and the snapshot of the determinations. A page draws between BeginBackground and
 * FinishBackground and then adds its lines. The page owns the drawing and the window gets only a
 * raw pointer, so the window is detached before the drawing is freed. The snapshot from
 * TakeRecords is compared when the page is activated and handed on with each store.
 */
#include "peda/forms/limits/CLimitsCurvePage.h"

#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "peda/core/FormHost.h"
#include "peda/forms/limits/CLimitsTestForm.h"
#include "peda/forms/limits/LimitsCalc.h"
#include "peda/formview/CLineElement.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/draw/Dxf.h"
#include "ui_CLimitsCurvePage.h"

CLimitsCurvePage::CLimitsCurvePage(CLimitsTestForm* form, QWidget* parent)
    : CCurvePage(QString(), parent), ui(new Ui::CLimitsCurvePage), m_pLimitsForm(form) {
  SetOwnerView(form);
  m_pMethodControls = new QWidget(this);
  ui->setupUi(m_pMethodControls);
  SideColumn()->insertWidget(0, m_pMethodControls);
  SetButtonsAtTop();
  // The page keeps the style's margins around the chart and the column.
  layout()->unsetContentsMargins();
  // The chart takes the free space; the buttons keep a narrow column, wide
  // enough for the whole repeat-the-test warning (which is never scrolled).
  const int column =
      std::max(170, ui->edit1226->fontMetrics().horizontalAdvance(limitscalc::msgRepeatTest()) + 16);
  // One cap serves all five widgets: a warning 200 pixels wide gives 216, one of 100 pixels leaves
  // the floor of 170.
  for (QWidget* w : std::initializer_list<QWidget*>{m_pMethodControls, RefreshButton(), UndoButton(), RedoButton(),
                                                    SaveButton()})
    w->setMaximumWidth(column);
  SetShortTips();
  // The history changed: the buttons follow at once, not only at the next tick.
  connect(&m_wndGraph, &CGraphWnd::elementsChanged, this, [this] { UpdateUndoButtons(); });
}

CLimitsCurvePage::~CLimitsCurvePage() {
  // The window belongs to the base class and outlives m_pBackground, so it must let go of the
  // drawing first.
  m_wndGraph.SetDxf(nullptr);
  delete ui;
}

// The mark is cleared before the base call, so that the base already finds the chart not drawn.
// Without a chart the database is not asked.
void CLimitsCurvePage::OnSetActive() {
  if (ChartDrawn() && m_pLimitsForm && hasFormHost() &&
      m_records.DiffersFromTake(formHost().ProjectDb(), m_pLimitsForm->RecordSources()))
    ClearDrawnMark();
  CCurvePage::OnSetActive();
}

void CLimitsCurvePage::TakeRecords() {
  // Cleared first, so that without a form or host no earlier snapshot is left behind.
  m_records.Clear();
  if (m_pLimitsForm && hasFormHost()) m_records.Take(formHost().ProjectDb(), m_pLimitsForm->RecordSources());
}

bool CLimitsCurvePage::StoreWithLine(const QList<QPair<QString, QVariant>>& line) {
  return m_pLimitsForm && m_pLimitsForm->StoreFromPage(m_records, line);
}

void CLimitsCurvePage::DropChart() {
  m_wndGraph.SetDxf(nullptr);
  m_pBackground.reset();
}

// "10" gives 2 and "含水率" gives 6; a character outside the basic plane is two QChars and counts 4.
int CLimitsCurvePage::gbkLength(const QString& text) {
  int n = 0;
  for (const QChar c : text) n += c.unicode() < 0x80 ? 1 : 2;
  return n;
}

DXF* CLimitsCurvePage::BeginBackground() {
  m_wndGraph.SetDxf(nullptr);
  m_pBackground.reset(NewMemDxf(nullptr));
  m_pBackground->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  m_pBackground->SetCurStyle(QStringLiteral("Songti"));
  m_pBackground->SetCurColor(QStringLiteral("0"));
  return m_pBackground.get();
}

void CLimitsCurvePage::FinishBackground() {
  m_wndGraph.SetDxf(m_pBackground.get());
  m_wndGraph.All();
}

// The id is stored through the pointer before the line enters the window, so the page can already
// find the line by it if it reports while being added.
void CLimitsCurvePage::AddLine(CLineElement* line, int* id) {
  line->m_fWidth = 0.002f;
  line->set_Gjlx(1);
  *id = m_wndGraph.GetNextID(1);
  line->set_m_dwGouJianID(*id);
  line->set_m_dwGouJianNO(1);
  m_wndGraph.AddGouJian(line);
  m_wndGraph.InvalObj(line);
}

void CLimitsCurvePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_wndGraph.DispAll();
}

// Goes past CCurvePage to QWidget, whose handler ignores the event and so leaves it to the parent
// widget.
void CLimitsCurvePage::wheelEvent(QWheelEvent* event) { QWidget::wheelEvent(event); }
