#pragma once
// CDlgGJLogTime: the logarithm-of-time panel of the coefficient-of-
// consolidation form. It finds the theoretical zero reading from four chosen
// times (the zero line) and fits the middle line (中部直线) and the tail
// tangent (尾部切线), each over a range of point numbers less the numbers
// left out; the lines on the chart then compute d100, d50, t50 and Cv. The
// range and exclusions of both lines are kept, so they can be refitted in turn.

#include <QString>

#include "peda/forms/consolidation/CTimeFitPanel.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"

namespace Ui {
class CDlgGJLogTime;
}

class CDlgGJLogTime : public CTimeFitPanel {
  Q_OBJECT
 public:
  explicit CDlgGJLogTime(QWidget* parent = nullptr);
  ~CDlgGJLogTime() override;

  // Has the form reload its point numbers, then fills lists 1102 and 1103.
  void FillPointCombos() override;
  void OnKillfocusFromCombo();
  void OnKillfocusToCombo();
  // Radio 1125 (0, middle line) or 1126 (1, tail tangent).
  void OnLineKind(int kind);
  // Button 1221: the line of the chosen kind.
  void FitLine() override;
  // Button 1222: the zero line from the four times.
  void CalcZeroPoint();
  void ShowMembers() override;
  void ReadControls();
  // A step's stored settings (both lines' ranges and exclusions as stored,
  // and the zero times), shown when the panel is.
  void TakeStored(const QString& ranges, const QString& excluded, const QString& zeroTimes);

  int m_nKind = 0;
  // The remembered ranges and exclusions of both lines, and the zero times (edit 1235).
  timecurve::T50Settings m_settings;
  Ui::CDlgGJLogTime* Form() const { return ui; }

 protected:
  void OnPointListLeft(QObject* list) override;

 private:
  QString& fromOf(int kind) { return kind == 0 ? m_settings.middleFrom : m_settings.tailFrom; }
  QString& toOf(int kind) { return kind == 0 ? m_settings.middleTo : m_settings.tailTo; }
  QString& excludedOf(int kind) { return kind == 0 ? m_settings.middleExcluded : m_settings.tailExcluded; }
  void selectRemembered();

  Ui::CDlgGJLogTime* ui;
};
