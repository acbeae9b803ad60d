#pragma once
// CDlgGJLogTime: the logarithm-of-time panel of the coefficient-of-
// consolidation form. It finds the theoretical zero reading from four chosen
// times (the zero line) and fits the middle line (中部直线) and the tail
// tangent (尾部切线), each over a range of point numbers less the numbers
// left out; the lines on the chart then compute d100, d50, t50 and Cv. The
// range and exclusions of both lines are kept, so they can be refitted in turn.

#include <QString>
#include <QWidget>

#include "peda/forms/consolidation/TimeCurveCalc.h"

namespace Ui {
class CDlgGJLogTime;
}
class CDlgGJXS;

class CDlgGJLogTime : public QWidget {
  Q_OBJECT
 public:
  explicit CDlgGJLogTime(QWidget* parent = nullptr);
  ~CDlgGJLogTime() override;
  void SetForm(CDlgGJXS* form) { m_pForm = form; }

  bool OnInitDialog();
  bool IsCreated() const { return m_bCreated; }
  // Has the form reload its point numbers, then fills lists 1102 and 1103.
  void FillPointCombos();
  void OnKillfocusFromCombo();
  void OnKillfocusToCombo();
  // Radio 1125 (0, middle line) or 1126 (1, tail tangent).
  void OnLineKind(int kind);
  bool OnKillfocusExcluded();
  // Button 1221: the line of the chosen kind.
  void FitLine();
  // Button 1222: the zero line from the four times.
  void CalcZeroPoint();
  void ShowMembers();
  void ReadControls();

  int m_nKind = 0;
  QString m_strExcluded;  // edit 1233
  // The remembered ranges and exclusions of both lines, and the zero times (edit 1235).
  timecurve::T50Settings m_settings;
  Ui::CDlgGJLogTime* Form() const { return ui; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString& fromOf(int kind) { return kind == 0 ? m_settings.middleFrom : m_settings.tailFrom; }
  QString& toOf(int kind) { return kind == 0 ? m_settings.middleTo : m_settings.tailTo; }
  QString& excludedOf(int kind) { return kind == 0 ? m_settings.middleExcluded : m_settings.tailExcluded; }
  void selectRemembered();

  Ui::CDlgGJLogTime* ui;
  CDlgGJXS* m_pForm = nullptr;
  bool m_bCreated = false;
  bool m_bChecking = false;
};
