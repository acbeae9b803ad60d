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
#include <QWidget>

namespace Ui {
class CDlgGJSqrtTime;
}
class CDlgGJXS;

class CDlgGJSqrtTime : public QWidget {
  Q_OBJECT
 public:
  explicit CDlgGJSqrtTime(QWidget* parent = nullptr);
  ~CDlgGJSqrtTime() override;
  void SetForm(CDlgGJXS* form) { m_pForm = form; }

  // Made on first need; true once the panel shows its controls.
  bool OnInitDialog();
  bool IsCreated() const { return m_bCreated; }
  // List 1102 from the form's point numbers; the limit stays selected when listed.
  void FillPointCombo();
  void OnKillfocusPointCombo();
  // Edit 1233 left: numbers that are no point numbers are told, and the focus goes back.
  bool OnKillfocusExcluded();
  // Button 1221.
  void FitLine();
  // Members into the controls and back.
  void ShowMembers();
  void ReadControls();
  // The points of the last fit, and the chosen limit and excluded texts.
  QVector<QPointF> m_fitted;
  QString m_strLimit;
  QString m_strExcluded;
  Ui::CDlgGJSqrtTime* Form() const { return ui; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Ui::CDlgGJSqrtTime* ui;
  CDlgGJXS* m_pForm = nullptr;
  bool m_bCreated = false;
  bool m_bChecking = false;
};
