#include "peda/forms/collapse/CDlgSXDXFZH.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/SummaryRowWriter.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

CDlgSXDXFZH::CDlgSXDXFZH(QWidget* parent) : CCollapseLineForm(1, parent) {
  setObjectName(QStringLiteral("CDlgSXDXFZH"));
  // The double-line method's instruments, last reading and export are not part of this test.
  for (const char* name : {"static1300", "combo1117", "static1298", "combo1309", "static1302", "edit1303", "button1307"})
    if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
  Button(1094)->setText(QStringLiteral("计算"));
}

bool CDlgSXDXFZH::IsMeasuredPoint(double p, double c) const {
  return std::fabs(p) > collapsecalc::kTol && std::fabs(c) > collapsecalc::kTol;
}

void CDlgSXDXFZH::OnGridColUpdated(CTestGridCtrl* grid, int column) { CalcCoefficients(column); }

void CDlgSXDXFZH::CalcCoefficients(int) {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  const QVariant before = g->Column(QStringLiteral("SXXS")).Value();
  const bool quiet = ShownCurveIsStored();
  // Stored at once: the step's coefficient, the curve through the steps and
  // the results read off it follow where it is stored.
  if (g->DataChanged() && !g->Update()) return;
  if (ClearGridError()) return;
  // No height, no computation (and no redraw) unless a coefficient went with it.
  const bool measured = !physforms::TextOf(g, QStringLiteral("CSGD")).isEmpty();
  if (measured) m_bEdited = true;
  if (!measured && summaryrow::SameValue(before, g->Column(QStringLiteral("SXXS")).Value())) return;
  FollowStoredResults();
  RebuildFromMeasured(quiet);
}

void CDlgSXDXFZH::OnCompute() {
  GetMaxPressure();
  CalcResults();
}

void CDlgSXDXFZH::OnLeavingSpecimen(bool reallyLeft) {
  if (reallyLeft) DeleteUnusedSteps();
}

void CDlgSXDXFZH::DeleteUnusedSteps() {
  const QVector<qint64> rowids = m_createdRowids;
  m_createdRowids.clear();
  if (rowids.isEmpty() || m_bEdited) return;
  // Only the rows this form made, and only while they hold no reading and
  // are as the grid read them: rows the user added, steps already read and
  // steps another program changed meanwhile stay.
  const CADORecordset* shown = m_pGrid ? &m_pGrid->m_rs : nullptr;
  QStringList rows;
  QVariantList params;
  for (qint64 id : rowids) {
    if (!shown || !shown->HasRowVersion()) {
      rows << QStringLiteral("rowid = ?");
      params << id;
      continue;
    }
    for (int row = 0; row < shown->GetRecordCount(); ++row)
      if (shown->GetRowIdAt(row) == id) {
        rows << QStringLiteral("(rowid = ? and %1 = ?)").arg(QLatin1String(kRowVersionColumn));
        params << id << shown->GetRowVersionAt(row);
      }
  }
  if (rows.isEmpty()) return;
  const QString sql =
      QStringLiteral("delete from ShiXianSXQSYL where SYLX = 1 and SYDS is null and SXDS is null and (%1)")
          .arg(rows.join(QStringLiteral(" or ")));
  if (!physforms::WriteInTransaction(QStringLiteral("ShiXianSXQSYL"),
                                     [&](physforms::ResultStore& store) { return store.Run(sql, params); }))
    return;
  if (m_pGrid && m_pGrid->DataSource() && !m_bFinished) {
    m_pGrid->DataSource()->Requery();
    m_pGrid->Rebind();
  }
}
