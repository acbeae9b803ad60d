#pragma once
// CDlgGJSqrtTime: the square-root-of-time panel of the coefficient-of-
// consolidation form. The technician picks the last point number of the
// straight early part of the curve and the numbers to leave out; the panel
// fits the t90 line over those points by least squares and puts it on the
// chart (or moves the one there), where it computes t90 and Cv itself.
// Limit and excluded points are point numbers everywhere: in the list, the
// fit, the store and the restore.

#include <QPointF>
#include <QString>
#include <QVector>

#include "peda/forms/consolidation/CTimeFitPanel.h"

namespace Ui {
class CDlgGJSqrtTime;
}

class CDlgGJSqrtTime : public CTimeFitPanel {
  Q_OBJECT
 public:
  explicit CDlgGJSqrtTime(QWidget* parent = nullptr);
  ~CDlgGJSqrtTime() override;

  // List 1102 from the form's point numbers; the limit stays selected when listed.
  void FillPointCombos() override;
  void OnKillfocusPointCombo();
  // Button 1221.
  void FitLine() override;
  // Members into the controls and back.
  void ShowMembers() override;
  void ReadControls();
  // A step's stored limit and excluded numbers, shown when the panel is.
  void TakeStored(const QString& limit, const QString& excluded);
  // The points of the last fit, and the chosen limit (the excluded text is the panel's).
  QVector<QPointF> m_fitted;
  QString m_strLimit;
  Ui::CDlgGJSqrtTime* Form() const { return ui; }

 protected:
  void OnPointListLeft(QObject* list) override;

 private:
  Ui::CDlgGJSqrtTime* ui;
};
