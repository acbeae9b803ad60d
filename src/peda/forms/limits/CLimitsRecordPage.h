#pragma once
// CLimitsRecordPage: the record page of a limit form. Its grid holds the
// shown specimen's determinations and is the form's current grid, so the
// form's grid commands act on it. After an accepted cell edit the row is
// recomputed (tin lookup in the current configuration set, net and gross
// masses, moisture); leaving the page commits the pending row as every
// record page does. CLhjlPage holds the cone determinations, CDsjlPage the
// cup ones.

#include "peda/forms/limits/LimitsCalc.h"
#include "peda/formview/CRecordPage.h"

class CLimitsTestForm;

class CLimitsRecordPage : public CRecordPage {
  Q_OBJECT
 public:
  CLimitsRecordPage(CLimitsTestForm* form, limitscalc::RecordKind kind, QWidget* parent = nullptr);

  // Makes the page's grid and binds it to the shown specimen.
  void OnInitDialog();

  limitscalc::RecordKind Kind() const { return m_kind; }

 protected:
  void OnGridCellChanged(CTestGridCtrl* grid, const QString& field) override;

 private:
  CLimitsTestForm* m_pForm;
  limitscalc::RecordKind m_kind;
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
