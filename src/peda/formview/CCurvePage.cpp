/*
 * Puts a graph window beside a column of buttons and decides when its chart has to be drawn again.
 * The drawn mark, a borehole and specimen pair, drives this: OnSetActive compares it with the
 * form's current pair, while FollowStored and ResetDrawnSpecimen either bring it up to date or
 * clear it. Button clicks pass through the handlers here to the virtual functions of the derived
 * page, and a timer keeps undo and redo in step with the graph window.
 */
#include "peda/formview/CCurvePage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "peda/formview/CPEDAFormView.h"
#include "platform/ui/MessageBox.h"

const QString CCurvePage::kRefreshQuestion = QStringLiteral("重画曲线将丢失当前结果,继续吗?");

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const char* tip) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(QString::fromUtf8(tip));
  // Otherwise Enter in a surrounding dialog could press the button.
  b->setAutoDefault(false);
  return b;
}
}  // namespace

CCurvePage::CCurvePage(const QString& caption, QWidget* parent)
    : QWidget(parent), m_strRefreshQuestion(kRefreshQuestion) {
  setWindowTitle(caption);
  m_wndGraph.setObjectName(QStringLiteral("graph1203"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(5, 5, 5, 5);
  // The graph is a member that gets the page as its parent; members are destroyed before the
  // QWidget base deletes its children, so it is not deleted twice.
  row->addWidget(&m_wndGraph, 1);
  m_pSide = new QVBoxLayout;
  m_pRefresh = makeButton(this, "button1207", "刷新曲线", "刷新曲线");
  m_pUndo = makeButton(this, "button1174", "撤消操作", "撤消操作");
  m_pRedo = makeButton(this, "button1175", "恢复曲线", "恢复操作");
  m_pSave = makeButton(this, "button1206", "成果入库", "成果入库");
  m_pSide->addStretch(1);
  for (QPushButton* b : {m_pRefresh, m_pUndo, m_pRedo, m_pSave}) m_pSide->addWidget(b);
  row->addLayout(m_pSide);
  m_pUndo->setEnabled(false);
  m_pRedo->setEnabled(false);
  connect(m_pRefresh, &QPushButton::clicked, this, [this] { OnRefreshClicked(); });
  connect(m_pUndo, &QPushButton::clicked, this, [this] { OnUndoClicked(); });
  connect(m_pRedo, &QPushButton::clicked, this, [this] { OnRedoClicked(); });
  connect(m_pSave, &QPushButton::clicked, this, [this] { OnSaveClicked(); });
  m_pTimer = new QTimer(this);
  m_pTimer->setInterval(300);
  connect(m_pTimer, &QTimer::timeout, this, [this] { UpdateUndoButtons(); });
  m_pTimer->start();
}

CCurvePage::~CCurvePage() = default;

// Removes the first spacer only; takeAt hands the item over, so it has to be deleted here.
void CCurvePage::removeSideStretch() {
  for (int i = 0; i < m_pSide->count(); ++i) {
    if (m_pSide->itemAt(i)->spacerItem()) {
      delete m_pSide->takeAt(i);
      break;
    }
  }
}

void CCurvePage::SetButtonsAtTop() {
  removeSideStretch();
  m_pSide->addStretch(1);
}

void CCurvePage::SetSidePanel(int width) {
  removeSideStretch();
  auto* row = static_cast<QBoxLayout*>(layout());
  // setLayout refuses a layout that still has a parent, so the column is detached from the row
  // first.
  row->removeItem(m_pSide);
  m_pSide->setParent(nullptr);
  // The panel takes over the column and its buttons; its layout keeps the
  // style's margins inside the fixed width.
  auto* panel = new QWidget(this);
  panel->setLayout(m_pSide);
  panel->setFixedWidth(width);
  row->addWidget(panel);
}

void CCurvePage::SetShortTips() {
  m_pUndo->setToolTip(QStringLiteral("撤  消"));
  m_pRedo->setToolTip(QStringLiteral("恢  复"));
  m_pSave->setToolTip(QStringLiteral("保  存"));
}

void CCurvePage::SetTimerInterval(int ms) { m_pTimer->setInterval(ms); }

void CCurvePage::CurrentSpecimen(QString* borehole, QString* specimen) const {
  borehole->clear();
  specimen->clear();
  // Clearing again after a failed lookup keeps a half-filled pair from the callers.
  if (!m_pOwnerView || !m_pOwnerView->GetCurrentSpecimen(borehole, specimen)) {
    borehole->clear();
    specimen->clear();
  }
}

void CCurvePage::OnSetActive() {
  QString b, s;
  CurrentSpecimen(&b, &s);
  if (b != m_strDrawnBorehole || s != m_strDrawnSpecimen || !ChartDrawn()) {
    Redraw();
    m_strDrawnBorehole = b;
    m_strDrawnSpecimen = s;
  }
  if (m_pCalcButton) m_pCalcButton->hide();
}

bool CCurvePage::OnKillActive() {
  if (m_pCalcButton) m_pCalcButton->show();
  return true;
}

void CCurvePage::ResetDrawnSpecimen(bool pageIsActive) {
  if (pageIsActive) CurrentSpecimen(&m_strDrawnBorehole, &m_strDrawnSpecimen);
  else {
    ClearDrawnMark();
    DropChart();
  }
}

void CCurvePage::FollowStored() {
  if (!isVisible()) {
    ClearDrawnMark();
    return;
  }
  if (m_wndGraph.CanUndo() != 0) return;
  QString b, s;
  CurrentSpecimen(&b, &s);
  Redraw();
  m_strDrawnBorehole = b;
  m_strDrawnSpecimen = s;
  UpdateUndoButtons();
}

// An empty mark differs from any named specimen, so OnSetActive then redraws; with no specimen
// both pairs are empty and ChartDrawn decides.
void CCurvePage::ClearDrawnMark() {
  m_strDrawnBorehole.clear();
  m_strDrawnSpecimen.clear();
}

// The handlers call this as well, so a click shows at once instead of at the next timer tick, 300
// ms apart by default.
void CCurvePage::UpdateUndoButtons() {
  m_pUndo->setEnabled(m_wndGraph.CanUndo() != 0);
  m_pRedo->setEnabled(m_wndGraph.CanRedo() != 0);
}

void CCurvePage::OnRefreshClicked() {
  if (HasCurve() && ui::messageBox(m_strRefreshQuestion, MB_YESNO | MB_ICONQUESTION, this) != IDYES) return;
  RefreshCurve();
  UpdateUndoButtons();
}

void CCurvePage::OnUndoClicked() {
  m_wndGraph.update();
  m_wndGraph.Undo();
  ShowResults();
  UpdateUndoButtons();
}

void CCurvePage::OnRedoClicked() {
  m_wndGraph.update();
  m_wndGraph.Redo();
  ShowResults();
  UpdateUndoButtons();
}

void CCurvePage::wheelEvent(QWheelEvent* event) {
  // The wheel zooms the chart wherever the pointer is on the page.
  const QPoint global = event->globalPosition().toPoint();
  // Over the graph, Qt has already offered the event to the graph window itself, so zooming here
  // too could count it twice. One notch of a common mouse wheel gives a delta of 120.
  if (!m_wndGraph.rect().contains(m_wndGraph.mapFromGlobal(global)))
    m_wndGraph.MouseWheel(0, static_cast<short>(event->angleDelta().y()), global);
  QWidget::wheelEvent(event);
}
