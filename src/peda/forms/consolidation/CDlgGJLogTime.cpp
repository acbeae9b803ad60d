/*
 * Fits two straight lines and a zero line on the logarithm-of-time chart and hands them to the
 * owning form to place. One pair of point lists and one exclusion edit serve both fitted lines.
 * m_nKind says which line they stand for, and m_settings remembers the ranges and exclusions of
 * each. Controls are therefore read before a kind's settings are used, and shown again after the
 * kind changes. Fitting picks points from the form's chart by number, calculates a segment and
 * passes it to PlaceLine.
 */
#include "peda/forms/consolidation/CDlgGJLogTime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "peda/core/SharedRoutines.h"
#include "peda/forms/consolidation/CDlgGJXS.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgGJLogTime.h"

CDlgGJLogTime::CDlgGJLogTime(QWidget* parent) : CTimeFitPanel(parent), ui(new Ui::CDlgGJLogTime) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgGJLogTime"));
  SetUpControls(ui->button1221, ui->edit1233, {ui->combo1102, ui->combo1103});
  ui->button1222->setToolTip(QStringLiteral("计算理论零点"));
  connect(ui->button1222, &QPushButton::clicked, this, [this] { CalcZeroPoint(); });
  connect(ui->radio1125, &QRadioButton::clicked, this, [this] { OnLineKind(0); });
  connect(ui->radio1126, &QRadioButton::clicked, this, [this] { OnLineKind(1); });
}

// Only the struct of pointers is deleted here. The widgets are children of the panel and go with
// it.
CDlgGJLogTime::~CDlgGJLogTime() { delete ui; }

void CDlgGJLogTime::OnPointListLeft(QObject* list) {
  if (list == ui->combo1102) OnKillfocusFromCombo();
  if (list == ui->combo1103) OnKillfocusToCombo();
}

// Clearing the lists loses their selection, so the remembered range is selected again after
// filling.
void CDlgGJLogTime::FillPointCombos() {
  if (!m_pForm) return;
  m_pForm->LoadPointNumbers();
  for (QComboBox* c : {ui->combo1102, ui->combo1103}) {
    c->clear();
    c->addItems(m_pForm->PointNumbers());
  }
  selectRemembered();
}

// A number no longer in the list gives index -1, which shows as no selection. The remembered text
// survives, because the focus handlers and FitLine ignore a negative index.
void CDlgGJLogTime::selectRemembered() {
  ui->combo1102->setCurrentIndex(ui->combo1102->findText(fromOf(m_nKind)));
  ui->combo1103->setCurrentIndex(ui->combo1103->findText(toOf(m_nKind)));
}

// setChecked does not send clicked, so showing the kind does not run OnLineKind again.
void CDlgGJLogTime::ShowMembers() {
  (m_nKind == 0 ? ui->radio1125 : ui->radio1126)->setChecked(true);
  selectRemembered();
  ui->edit1233->setText(m_strExcluded);
  ui->edit1235->setText(m_settings.zeroTimes);
}

// Takes the settings of both lines but shows those of the current kind. Before the panel is
// created only the members change.
void CDlgGJLogTime::TakeStored(const QString& ranges, const QString& excluded, const QString& zeroTimes) {
  m_settings.zeroTimes = zeroTimes;
  timecurve::readT50Settings(ranges, excluded, &m_settings);
  m_strExcluded = excludedOf(m_nKind);
  if (IsCreated()) ShowMembers();
}

// The point lists are not read here. The exclusion text goes to m_strExcluded alone and enters the
// remembered settings in FitLine.
void CDlgGJLogTime::ReadControls() {
  m_nKind = ui->radio1126->isChecked() ? 1 : 0;
  m_strExcluded = ui->edit1233->text();
  m_settings.zeroTimes = ui->edit1235->text();
}

// The kind is read first, so the chosen number goes to the line whose radio button is checked.
void CDlgGJLogTime::OnKillfocusFromCombo() {
  ReadControls();
  if (ui->combo1102->currentIndex() >= 0) fromOf(m_nKind) = ui->combo1102->currentText();
}

void CDlgGJLogTime::OnKillfocusToCombo() {
  ReadControls();
  if (ui->combo1103->currentIndex() >= 0) toOf(m_nKind) = ui->combo1103->currentText();
}

void CDlgGJLogTime::OnLineKind(int kind) {
  (kind == 0 ? ui->radio1125 : ui->radio1126)->setChecked(true);
  ReadControls();
  selectRemembered();
  // Has to follow ReadControls, which has just filled m_strExcluded from the edit still showing
  // the other line's exclusions.
  m_strExcluded = excludedOf(m_nKind);
  ShowMembers();
}

void CDlgGJLogTime::FitLine() {
  if (!m_pForm) return;
  ReadControls();
  // The range as chosen now, also when a list has not lost the focus yet.
  if (ui->combo1102->currentIndex() >= 0) fromOf(m_nKind) = ui->combo1102->currentText();
  if (ui->combo1103->currentIndex() >= 0) toOf(m_nKind) = ui->combo1103->currentText();
  m_pForm->GraphWnd().update();
  // Full-width commas become plain ones before the text is remembered and used to select points,
  // so "3，5" is taken as "3,5".
  m_strExcluded.replace(QStringLiteral("，"), QStringLiteral(","));
  // Remembered before the fit is tried, so range and exclusions stay also when the fit fails.
  excludedOf(m_nKind) = m_strExcluded;
  const QVector<timecurve::ChartPoint> points = m_pForm->ChartPoints();
  QVector<QPointF> selected;
  timecurve::FitStatus status = timecurve::selectLogarithmPoints(points, fromOf(m_nKind), toOf(m_nKind), m_strExcluded,
                                                                 m_pForm->NumberTimesMap(), &selected);
  if (status != timecurve::FitStatus::Ok) {
    AfxMessageBox(timecurve::fitMessage(status));
    return;
  }
  timecurve::Segment line;
  const std::optional<timecurve::Chart>& chart = m_pForm->ChartOnShow();
  // The middle line needs the frame length, given as 0.0 when no chart is shown. The tail line
  // needs its first point number instead.
  if (m_nKind == 0)
    status = timecurve::fitMiddleLine(selected, points, chart ? chart->frame.length : 0.0, &line);
  else
    status = timecurve::fitTailLine(selected, points, fromOf(1), &line);
  // Handled apart from the other results because its message names the missing start point.
  if (status == timecurve::FitStatus::TailStartMissing) {
    AfxMessageBox(timecurve::msg::kTailStartMissing.arg(fromOf(1)));
    return;
  }
  // A line that finds no place is told in the pane without a message box. Other failures of the
  // fit end here without a word.
  if (status == timecurve::FitStatus::NoPlace) OutputMessage(timecurve::fitMessage(status));
  if (status != timecurve::FitStatus::Ok) return;
  m_pForm->PlaceLine(m_nKind == 0 ? TimeElement::MiddleLine : TimeElement::TailLine, line, 3);
}

void CDlgGJLogTime::CalcZeroPoint() {
  if (!m_pForm) return;
  ReadControls();
  const QVector<timecurve::ChartPoint> points = m_pForm->ChartPoints();
  const std::optional<timecurve::Chart>& chart = m_pForm->ChartOnShow();
  // The first and last points bound the times allowed, and the chart frame turns their x into
  // minutes, so both are needed.
  if (points.isEmpty() || !chart) return;
  const timecurve::ZeroTimes z = timecurve::parseZeroTimes(m_settings.zeroTimes, chart->frame.minutes(points.first().at.x()),
                                                           chart->frame.minutes(points.last().at.x()));
  if (!z.refusal.isEmpty()) {
    AfxMessageBox(z.refusal);
    return;
  }
  const auto* curve = dynamic_cast<const CSplineElement*>(FindTimeElement(m_pForm, TimeElement::LogCurve));
  // No curve on the chart and no ordinate at the chosen times end in the same message.
  const std::optional<double> d0 = curve ? timecurve::zeroOrdinate(*curve, z.minutes) : std::nullopt;
  if (!d0) {
    AfxMessageBox(timecurve::msg::kNoCurve);
    return;
  }
  m_pForm->GraphWnd().update();
  m_pForm->PlaceLine(TimeElement::ZeroLine, timecurve::zeroLine(*d0), 3);
}
