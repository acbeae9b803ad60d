#include "peda/forms/consolidation/CDlgGJSqrtTime.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "peda/core/SharedRoutines.h"
#include "peda/forms/consolidation/CDlgGJXS.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/formview/FormButtonImages.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgGJSqrtTime.h"

CDlgGJSqrtTime::CDlgGJSqrtTime(QWidget* parent) : QWidget(parent), ui(new Ui::CDlgGJSqrtTime) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgGJSqrtTime"));
  ui->button1221->setToolTip(QStringLiteral("拟合直线"));
  // The panel joins the form after the form took its pictures.
  formbuttons::ApplyFormButtonImages(this);
  connect(ui->button1221, &QPushButton::clicked, this, [this] { FitLine(); });
  ui->combo1102->installEventFilter(this);
  ui->edit1233->installEventFilter(this);
  hide();
}

CDlgGJSqrtTime::~CDlgGJSqrtTime() { delete ui; }

bool CDlgGJSqrtTime::OnInitDialog() {
  if (m_bCreated) return true;
  m_bCreated = true;
  FillPointCombo();
  ShowMembers();
  return true;
}

bool CDlgGJSqrtTime::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == ui->combo1102) OnKillfocusPointCombo();
    if (watched == ui->edit1233) OnKillfocusExcluded();
  }
  return QWidget::eventFilter(watched, event);
}

void CDlgGJSqrtTime::FillPointCombo() {
  if (!m_pForm) return;
  ui->combo1102->clear();
  ui->combo1102->addItems(m_pForm->PointNumbers());
  ui->combo1102->setCurrentIndex(ui->combo1102->findText(m_strLimit));
}

void CDlgGJSqrtTime::ShowMembers() {
  ui->combo1102->setCurrentIndex(ui->combo1102->findText(m_strLimit));
  ui->edit1233->setText(m_strExcluded);
}

void CDlgGJSqrtTime::ReadControls() {
  m_strExcluded = ui->edit1233->text();
  if (ui->combo1102->currentIndex() >= 0) m_strLimit = ui->combo1102->currentText();
}

void CDlgGJSqrtTime::OnKillfocusPointCombo() {
  if (ui->combo1102->currentIndex() >= 0) m_strLimit = ui->combo1102->currentText();
}

bool CDlgGJSqrtTime::OnKillfocusExcluded() {
  if (m_bChecking || !m_pForm) return true;
  m_strExcluded = ui->edit1233->text();
  const QStringList unknown = timecurve::unknownNumbers(m_strExcluded, m_pForm->PointNumbers());
  if (unknown.isEmpty()) return true;
  m_bChecking = true;
  AfxMessageBox(timecurve::unknownNumbersMessage(unknown));
  ui->edit1233->setFocus();
  m_bChecking = false;
  return false;
}

void CDlgGJSqrtTime::FitLine() {
  if (!m_pForm) return;
  ReadControls();
  m_fitted.clear();
  m_pForm->GraphWnd().update();
  const QVector<timecurve::ChartPoint> points = m_pForm->ChartPoints();
  QVector<QPointF> selected;
  timecurve::FitStatus status =
      timecurve::selectSquareRootPoints(points, m_strLimit, m_strExcluded, m_pForm->NumberTimesMap(), &selected);
  if (status != timecurve::FitStatus::Ok) {
    AfxMessageBox(timecurve::fitMessage(status));
    return;
  }
  m_fitted = selected;
  timecurve::Segment line;
  status = timecurve::fitSquareRootLine(selected, points.last().at.x(), &line);
  if (status == timecurve::FitStatus::NoPlace) OutputMessage(timecurve::fitMessage(status));
  if (status != timecurve::FitStatus::Ok) return;
  m_pForm->PlaceLine(TimeElement::T90Line, line, 3);
}
