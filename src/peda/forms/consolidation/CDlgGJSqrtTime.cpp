/*
 * Fits a straight line to points of the square-root-of-time chart and hands it to the owner form
 * as its T90Line element. The limit point and the exclusion text are kept in members beside the
 * controls, so stored values can be taken over before the panel is created. A fit reads the
 * controls back first, then selects points, then computes the line.
 */
#include "peda/forms/consolidation/CDlgGJSqrtTime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "peda/core/SharedRoutines.h"
#include "peda/forms/consolidation/CDlgGJXS.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgGJSqrtTime.h"

CDlgGJSqrtTime::CDlgGJSqrtTime(QWidget* parent) : CTimeFitPanel(parent), ui(new Ui::CDlgGJSqrtTime) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgGJSqrtTime"));
  SetUpControls(ui->button1221, ui->edit1233, {ui->combo1102});
}

CDlgGJSqrtTime::~CDlgGJSqrtTime() { delete ui; }

void CDlgGJSqrtTime::OnPointListLeft(QObject* list) {
  if (list == ui->combo1102) OnKillfocusPointCombo();
}

void CDlgGJSqrtTime::FillPointCombos() {
  if (!m_pForm) return;
  ui->combo1102->clear();
  ui->combo1102->addItems(m_pForm->PointNumbers());
  // A limit missing from the new list gives index -1: the combo shows no choice, but m_strLimit
  // keeps its value.
  ui->combo1102->setCurrentIndex(ui->combo1102->findText(m_strLimit));
}

void CDlgGJSqrtTime::ShowMembers() {
  ui->combo1102->setCurrentIndex(ui->combo1102->findText(m_strLimit));
  ui->edit1233->setText(m_strExcluded);
}

void CDlgGJSqrtTime::TakeStored(const QString& limit, const QString& excluded) {
  m_strLimit = limit;
  m_strExcluded = excluded;
  if (IsCreated()) ShowMembers();
}

void CDlgGJSqrtTime::ReadControls() {
  m_strExcluded = ui->edit1233->text();
  // With nothing selected the earlier limit stays, so a blank combo cannot erase a stored one.
  if (ui->combo1102->currentIndex() >= 0) m_strLimit = ui->combo1102->currentText();
}

void CDlgGJSqrtTime::OnKillfocusPointCombo() {
  if (ui->combo1102->currentIndex() >= 0) m_strLimit = ui->combo1102->currentText();
}

void CDlgGJSqrtTime::FitLine() {
  if (!m_pForm) return;
  ReadControls();
  // Dropped before selecting, so a failed selection leaves no points of the previous fit.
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
  // points.last() needs a non-empty list, so this must stay behind the status check above.
  status = timecurve::fitSquareRootLine(selected, points.last().at.x(), &line);
  if (status == timecurve::FitStatus::NoPlace) OutputMessage(timecurve::fitMessage(status));
  if (status != timecurve::FitStatus::Ok) return;
  m_pForm->PlaceLine(TimeElement::T90Line, line, 3);
}
