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
