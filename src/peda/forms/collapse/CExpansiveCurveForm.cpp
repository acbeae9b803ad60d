/*
 * Carries what the expansive soil curve pages share: the specimen selector, the graph with undo
 * and redo, and the specimen's PengZhangTu summary row. A derived page calls SetupControls before
 * OpenChartAndSpecimens, which uses the selector unchecked. Moving to another specimen, opening
 * the summary table and closing go through the page's SaveSummary; moving and closing then call
 * LeavingSpecimen. WriteSummaryRow stores the values only if the readings noted by TakeReadings
 * still hold.
 */
#include "peda/forms/collapse/CExpansiveCurveForm.h"

#include <QCloseEvent>
#include <QPushButton>

#include "common/SpecimenOrder.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/collapse/CollapseChart.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/draw/Dxf.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kSwellSummaryTable = QStringLiteral("PengZhangTu");
const QString kExpansiveSpecimens =
    QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang WHERE GCSY = ? and  SY_PZT <> 0 order by ") + kSpecimenOrder;
}  // namespace

CExpansiveCurveForm::CExpansiveCurveForm(QWidget* parent) : CPEDAFormView(parent) {}

// The graph lets go of the drawing before the members are destroyed, so it is not left pointing at
// a freed one.
CExpansiveCurveForm::~CExpansiveCurveForm() { m_wndGraph.SetDxf(nullptr); }

void CExpansiveCurveForm::SetupControls(CSpecimenSelector* selector, QPushButton* summary, QPushButton* undo, QPushButton* redo) {
  m_pSelector = selector;
  UseSpecimenSelector(selector);
  summary->setToolTip(QStringLiteral("打开本试验的汇总表"));
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(summary, &QPushButton::clicked, this, [this] { OnOpenSummary(); });
  connect(undo, &QPushButton::clicked, this, [this] { m_wndGraph.Undo(); });
  connect(redo, &QPushButton::clicked, this, [this] { m_wndGraph.Redo(); });
  m_pSelector->SetStepTexts(CSpecimenSelector::TightFirst, CSpecimenSelector::FirstKeyOnly);
  m_pSelector->beforeMove = [this] { return beforeSpecimenMove(); };
  // The curve is drawn after loading, since it rests on the specimen's newly read data.
  connect(m_pSelector, &CSpecimenSelector::specimenChanged, this, [this] {
    LoadSpecimen();
    RedrawCurve();
  });
}

void CExpansiveCurveForm::OpenChartAndSpecimens() {
  CreateGraphWnd(this, m_wndGraph, 1294, 5);
  m_pSelector->Fill(kExpansiveSpecimens, {formHost().Project().id});
}

QString CExpansiveCurveForm::Borehole() const { return m_pSelector->Borehole(); }
QString CExpansiveCurveForm::Specimen() const { return m_pSelector->Specimen(); }
QPushButton* CExpansiveCurveForm::Button(int id) const { return findChild<QPushButton*>(QStringLiteral("button%1").arg(id)); }

bool CExpansiveCurveForm::beforeSpecimenMove() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // A refused summary keeps the user on the specimen, shown again as stored.
  if (!SaveSummary()) return false;
  // Comes last because it may remove rows or store a curve, which must not happen while a refused
  // save still keeps the user here.
  LeavingSpecimen();
  return true;
}

void CExpansiveCurveForm::ReadSummaryRow() {
  // Closed before the checks, so a return without a specimen does not leave the previous one's row
  // open for writing.
  m_summaryRow.Close();
  if (!hasFormHost() || !m_pSelector || !m_pSelector->HasCurrent()) return;
  m_summaryRow.OpenOn(&formHost().ProjectDb(), QStringLiteral("PengZhangTu"), formHost().Project().id, Borehole(),
                      Specimen());
}

bool CExpansiveCurveForm::WriteSummaryRow(const QList<QPair<QString, QVariant>>& values) {
  const QString borehole = Borehole(), specimen = Specimen();
  // The summary row is made with the specimen's test flag; these forms never make one.
  if (!(m_summaryRow.IsOpen() && !m_summaryRow.IsEOF()) &&
      CountSpecimenRows(borehole, specimen, kSwellSummaryTable) == 0)
    return true;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), kSwellSummaryTable,
      [&](physforms::ResultStore& store) {
        // The readings are checked first and inside the write; if they no longer match, the
        // summary row is not touched.
        return store.CheckReadings(m_readings, ReadingSources(), borehole, specimen) &&
               (SaveShownRow(m_summaryRow, values) || store.Told());
      },
      this);
  // Read again as stored: what rests on the values was worked out in the
  // same transaction, after the row was read back.
  ReadSummaryRow();
  if (outcome == physforms::ResultOutcome::Stored) return true;
  // On a refusal the page shows the stored state again, but not while closing, when there is
  // nothing left to show.
  if (!m_bFinished) {
    LoadSpecimen();
    RedrawCurve();
  }
  return false;
}

void CExpansiveCurveForm::TakeReadings() {
  // Notes the readings as they are now; WriteSummaryRow later compares the database with this.
  if (hasFormHost()) m_readings.Take(formHost().ProjectDb(), ReadingSources());
}

void CExpansiveCurveForm::DeleteRows() {
  // The deletion reports no result, so the row count tells whether anything went; RowsDeleted is
  // skipped when it is unchanged.
  const int before = m_pGrid ? m_pGrid->RecordCount() : 0;
  CPEDAFormView::DeleteRows();
  if (m_pGrid && m_pGrid->RecordCount() != before) RowsDeleted();
}

void CExpansiveCurveForm::RefreshGrid() {
  m_pSelector->Refill(kExpansiveSpecimens, {formHost().Project().id});
  if (m_pGrid) CPEDAFormView::RefreshGrid();
}

DXF* CExpansiveCurveForm::NewBackground() { return collapsechart::NewBackground(m_wndGraph, m_pDrawing); }

void CExpansiveCurveForm::OnOpenSummary() {
  // The summary table reads stored rows, so it is not opened over values that could not be saved.
  if (!SaveSummary()) return;
  RunOnMainWindow(cmd::SwellSummary);
}

void CExpansiveCurveForm::FinishOnce() {
  if (m_bFinished) return;
  // Set first, so that a second call does nothing and a refused summary does not reload the page.
  // A derived class has to call this in its own destructor, while its SaveSummary and
  // LeavingSpecimen can still be reached.
  m_bFinished = true;
  SaveSummary();
  LeavingSpecimen();
}

void CExpansiveCurveForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}
