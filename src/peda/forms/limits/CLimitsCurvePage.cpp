#include "peda/forms/limits/CLimitsCurvePage.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QTimerEvent>
#include <initializer_list>

#include "peda/formview/CLineElement.h"
#include "platform/draw/Dxf.h"
#include "ui_CLimitsCurvePage.h"

const QString CLimitsCurvePage::kRedrawQuestion = QStringLiteral("重画曲线将丢失当前结果,继续吗?");

CLimitsCurvePage::CLimitsCurvePage(QWidget* parent) : QWidget(parent), ui(new Ui::CLimitsCurvePage) {
  ui->setupUi(this);
  // The chart takes the free space; the buttons keep a narrow column.
  for (QWidget* w : std::initializer_list<QWidget*>{ui->group1227, ui->edit1226, ui->button1207, ui->button1174,
                                                    ui->button1175, ui->button1206})
    w->setMaximumWidth(170);
  ui->layoutPage->setStretch(0, 1);
  ui->button1207->setToolTip(QStringLiteral("刷新曲线"));
  ui->button1174->setToolTip(QStringLiteral("撤  消"));
  ui->button1175->setToolTip(QStringLiteral("恢  复"));
  ui->button1206->setToolTip(QStringLiteral("保  存"));
  connect(ui->button1207, &QPushButton::clicked, this, [this] { OnRefreshCurve(); });
  connect(ui->button1174, &QPushButton::clicked, this, [this] { OnUndo(); });
  connect(ui->button1175, &QPushButton::clicked, this, [this] { OnRedo(); });
  connect(ui->button1206, &QPushButton::clicked, this, [this] { OnSaveResults(); });
  // The history changed: the buttons follow at once, not only at the next tick.
  connect(&m_wndGraph, &CGraphWnd::elementsChanged, this, [this] { UpdateButtons(); });
}

CLimitsCurvePage::~CLimitsCurvePage() {
  if (m_nTimer >= 0) killTimer(m_nTimer);
  m_wndGraph.SetDxf(nullptr);
  delete ui;
}

void CLimitsCurvePage::OnInitDialog() {
  CreateGraphWnd(this, m_wndGraph, 1203, 5);
  if (m_nTimer < 0) m_nTimer = startTimer(300);
  UpdateButtons();
}

void CLimitsCurvePage::OnSetActive() {
  QString borehole, specimen;
  CurrentSpecimen(&borehole, &specimen);
  if (borehole != m_strDrawnBorehole || specimen != m_strDrawnSpecimen || !m_pBackground) {
    RefreshCurve();
    m_strDrawnBorehole = borehole;
    m_strDrawnSpecimen = specimen;
  }
}

void CLimitsCurvePage::SyncDrawnSpecimen(bool recordPageShown) {
  if (recordPageShown) {
    m_strDrawnBorehole.clear();
    m_strDrawnSpecimen.clear();
    m_pBackground.reset();
    m_wndGraph.SetDxf(nullptr);
    return;
  }
  CurrentSpecimen(&m_strDrawnBorehole, &m_strDrawnSpecimen);
}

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

void CLimitsCurvePage::AddLine(CLineElement* line, int* id) {
  line->m_fWidth = 0.002f;
  line->set_Gjlx(1);
  *id = m_wndGraph.GetNextID(1);
  line->set_m_dwGouJianID(*id);
  line->set_m_dwGouJianNO(1);
  m_wndGraph.AddGouJian(line);
  m_wndGraph.InvalObj(line);
}

void CLimitsCurvePage::UpdateButtons() {
  ui->button1174->setEnabled(m_wndGraph.CanUndo() != 0);
  ui->button1175->setEnabled(m_wndGraph.CanRedo() != 0);
}

void CLimitsCurvePage::timerEvent(QTimerEvent* event) {
  UpdateButtons();
  QWidget::timerEvent(event);
}

void CLimitsCurvePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_wndGraph.DispAll();
}
