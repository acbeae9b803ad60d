#include "peda/forms/strength/CSpecimenTestForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/PhysicalCalc.h"

const QString CSpecimenTestForm::kGridFailed = QStringLiteral("%1表格初始化失败!");

CSpecimenTestForm::CSpecimenTestForm(unsigned summaryCommand, QWidget* parent)
    : CPEDAFormView(parent), m_nSummaryCommand(summaryCommand) {}

CSpecimenTestForm::~CSpecimenTestForm() = default;

void CSpecimenTestForm::BindSpecimenRow(CSpecimenSelector* selector, QPushButton* calculate, const QString& calculateTip,
                                        QPushButton* summary) {
  m_pSelector = selector;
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

bool CSpecimenTestForm::GetCurrentSpecimen(QString* borehole, QString* specimen) const {
  if (!m_pSelector || !m_pSelector->HasCurrent()) return false;
  *borehole = Borehole();
  *specimen = Specimen();
  return true;
}

void CSpecimenTestForm::FillSpecimens() { m_pSelector->Fill(SpecimenSql(), {g_nCurProjectId}); }

void CSpecimenTestForm::StepSpecimen(CSpecimenSelector::Step step) { m_pSelector->StepTo(step); }

void CSpecimenTestForm::RefreshGrid() {
  m_pSelector->Refill(SpecimenSql(), {g_nCurProjectId});
  if (m_pGrid) CPEDAFormView::RefreshGrid();
}

void CSpecimenTestForm::FillStaffCombos(std::initializer_list<QComboBox*> combos) {
  for (QComboBox* c : combos) {
    FillStaffCombo(c);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
}

QVariant CSpecimenTestForm::StoredResult(double v) { return v < 1e-6 ? QVariant() : QVariant(physcalc::asWritten(v, 2)); }

void CSpecimenTestForm::OnSummaryTable() {
  if (!SaveCurrentSummary()) return;
  if (hasFormHost() && formHost().MainWindow()) formHost().RunCommand(m_nSummaryCommand);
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
