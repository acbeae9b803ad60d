#include "peda/forms/strength/CSpecimenTestForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"


CSpecimenTestForm::CSpecimenTestForm(unsigned summaryCommand, QWidget* parent)
    : CPEDAFormView(parent), m_nSummaryCommand(summaryCommand) {}

CSpecimenTestForm::~CSpecimenTestForm() = default;

void CSpecimenTestForm::BindSpecimenRow(CSpecimenSelector* selector, QPushButton* calculate, const QString& calculateTip,
                                        QPushButton* summary) {
  m_pSelector = selector;
  UseSpecimenSelector(selector);
  calculate->setToolTip(calculateTip);
  summary->setToolTip(QStringLiteral("打开本试验的汇总表"));
  for (QPushButton* b : {calculate, summary}) b->setAutoDefault(false);
  connect(calculate, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(summary, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  m_pSelector->beforeMove = [this] { return LeaveSpecimen(); };
  connect(m_pSelector, &CSpecimenSelector::specimenChanged, this, [this] { OnSpecimenChanged(); });
}

QString CSpecimenTestForm::Borehole() const { return m_pSelector ? m_pSelector->Borehole() : QString(); }
QString CSpecimenTestForm::Specimen() const { return m_pSelector ? m_pSelector->Specimen() : QString(); }

void CSpecimenTestForm::FillSpecimens() { m_pSelector->Fill(SpecimenSql(), {formHost().Project().id}); }

void CSpecimenTestForm::RefreshGrid() {
  m_pSelector->Refill(SpecimenSql(), {formHost().Project().id});
  if (m_pGrid) CPEDAFormView::RefreshGrid();
}

void CSpecimenTestForm::BindStaff(const QString& columnPrefix, QDateEdit* date, QComboBox* tester, QComboBox* calculator,
                                  QComboBox* checker) {
  m_strStaffPrefix = columnPrefix;
  m_pDate = date;
  m_pStaff[0] = tester;
  m_pStaff[1] = calculator;
  m_pStaff[2] = checker;
  UseTestDate(date, &m_summaryRow, columnPrefix + QStringLiteral("SYDATE"));
  // The date and the staff are stored as they are left, with what else the summary row shows.
  StoreWhenLeft({date, tester, calculator, checker}, [this] { return SaveCurrentSummary(); });
}

void CSpecimenTestForm::FillStaff() {
  FillStaffCombos({m_pStaff[0], m_pStaff[1], m_pStaff[2]});
}

QVariantList CSpecimenTestForm::StaffValues() const {
  const QString date = testdate::Text(m_pDate);
  return {date.isEmpty() ? QVariant() : QVariant(date), m_pStaff[0]->currentText(), m_pStaff[1]->currentText(),
          m_pStaff[2]->currentText()};
}

QList<QPair<QString, QVariant>> CSpecimenTestForm::StaffPairs() const {
  const QVariantList values = StaffValues();
  const char* const columns[] = {"SYDATE", "SYFZR", "JSFZR", "XHFZR"};
  QList<QPair<QString, QVariant>> out;
  for (int i = 0; i < 4; ++i) out.append({m_strStaffPrefix + QLatin1String(columns[i]), values[i]});
  return out;
}

void CSpecimenTestForm::ReadSummaryRow(const QString& table) {
  m_strSummaryTable = table;
  m_summaryRow.Close();
  if (!hasFormHost() || !m_pSelector || !m_pSelector->HasCurrent()) return;
  m_summaryRow.OpenOn(&formHost().ProjectDb(), table, formHost().Project().id, Borehole(), Specimen());
}

bool CSpecimenTestForm::WriteSummaryRow(const QString& table, const QList<QPair<QString, QVariant>>& values,
                                        const QList<QPair<QString, QVariantList>>& extra,
                                        const QList<QPair<QString, QVariant>>& made) {
  if (SaveShownRow(m_summaryRow, values, extra, made)) return true;
  ReadSummaryRow(table);
  return false;
}

void CSpecimenTestForm::ShowStoredDate(const CADORecordset& rs) {
  // The date is the specimen's own: none shows as none, not another specimen's or today's.
  testdate::Show(m_pDate, rs.IsEOF() ? QString() : rs.GetString(m_strStaffPrefix + QStringLiteral("SYDATE")));
  m_summaryRow.SetShown(StaffPairs());
}

void CSpecimenTestForm::ShowStoredStaff(const CADORecordset& rs) {
  const char* const columns[] = {"SYFZR", "JSFZR", "XHFZR"};
  for (int i = 0; i < 3; ++i) m_pStaff[i]->setEditText(rs.GetString(m_strStaffPrefix + QLatin1String(columns[i])));
  m_summaryRow.SetShown(StaffPairs());
}

QVariant CSpecimenTestForm::StoredResult(double v) { return v < 1e-6 ? QVariant() : QVariant(physcalc::asWritten(v, 2)); }

void CSpecimenTestForm::OnSummaryTable() {
  if (!SaveCurrentSummary()) return;
  RunOnMainWindow(m_nSummaryCommand);
}

void CSpecimenTestForm::FinishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  Finish();
}

void CSpecimenTestForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}
