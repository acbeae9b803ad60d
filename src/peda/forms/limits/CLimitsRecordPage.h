#pragma once
// CLimitsRecordPage: the record page of a limit form. It holds the form's
// grid of the shown specimen's determinations (the grid stays the form's
// current grid, so the form's grid commands act on it), recomputes a row
// after an accepted cell edit (tin lookup in the current configuration set,
// net and gross masses, moisture), and commits the pending row before the
// sheet leaves it; after "数据类型不匹配!" it refuses to be left once.
// CLhjlPage holds the cone determinations, CDsjlPage the cup ones.

#include <QWidget>

#include "peda/forms/limits/LimitsCalc.h"

class CLimitsTestForm;
class QFrame;

class CLimitsRecordPage : public QWidget {
  Q_OBJECT
 public:
  CLimitsRecordPage(CLimitsTestForm* form, limitscalc::RecordKind kind, QWidget* parent = nullptr);

  // Puts the form's grid into the page and binds it to the first specimen.
  void OnInitDialog();
  void OnSetActive();
  // False keeps the page: a row the database refuses, or once after a type error.
  bool OnKillActive();
  void RecalcRow(int column);
  // A grid data error was reported (6156: a value of the wrong type).
  void OnDataError(int code) { m_nLastError = code; }

  limitscalc::RecordKind Kind() const { return m_kind; }
  QFrame* Placeholder() const { return m_pPlaceholder; }

 private:
  CLimitsTestForm* m_pForm;
  limitscalc::RecordKind m_kind;
  QFrame* m_pPlaceholder;
  int m_nLastError = -1;
};

class CLhjlPage : public CLimitsRecordPage {
  Q_OBJECT
 public:
  explicit CLhjlPage(CLimitsTestForm* form, QWidget* parent = nullptr)
      : CLimitsRecordPage(form, limitscalc::RecordKind::Cone, parent) {
    setObjectName(QStringLiteral("CLhjlPage"));
  }
};

class CDsjlPage : public CLimitsRecordPage {
  Q_OBJECT
 public:
  explicit CDsjlPage(CLimitsTestForm* form, QWidget* parent = nullptr)
      : CLimitsRecordPage(form, limitscalc::RecordKind::Cup, parent) {
    setObjectName(QStringLiteral("CDsjlPage"));
  }
};
