#pragma once
// CTimeFitPanel: what the two method panels beside the time curve of the
// coefficient-of-consolidation form (CDlgGJSqrtTime, CDlgGJLogTime) share.
// A panel joins the form on first need and shows its controls then. Its fit
// button ("拟合直线") fits the line of its method. Its edit of the point
// numbers left out of the fit (1233) is checked when it is left: numbers
// that are no point numbers of the step are told, and the focus goes back.
// Leaving one of its point-number lists keeps the choice made there.

#include <QString>
#include <QWidget>
#include <initializer_list>

class CDlgGJXS;
class QLineEdit;
class QPushButton;

class CTimeFitPanel : public QWidget {
  Q_OBJECT
 public:
  void SetForm(CDlgGJXS* form) { m_pForm = form; }

  // Made on first need; true once the panel shows its controls.
  bool OnInitDialog();
  bool IsCreated() const { return m_bCreated; }
  // The point-number lists from the form's point numbers; the remembered
  // choice stays selected when listed.
  virtual void FillPointCombos() = 0;
  // The fit button: the line of the panel's method, put on the chart.
  virtual void FitLine() = 0;
  // Members into the controls.
  virtual void ShowMembers() = 0;
  // Edit 1233 left: numbers that are no point numbers are told, and the focus goes back.
  bool OnKillfocusExcluded();

  QString m_strExcluded;  // edit 1233

 protected:
  using QWidget::QWidget;
  // Called by the panel once its controls exist: the fit button gets its
  // tip, picture and click, the excluded edit and the point-number lists
  // are watched for leaving, and the panel stays hidden until the form
  // places it.
  void SetUpControls(QPushButton* fit, QLineEdit* excluded, std::initializer_list<QWidget*> pointLists);
  // A point-number list lost the focus.
  virtual void OnPointListLeft(QObject* list) = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;

  CDlgGJXS* m_pForm = nullptr;

 private:
  QLineEdit* m_pExcluded = nullptr;
  bool m_bCreated = false;
  bool m_bChecking = false;
};
