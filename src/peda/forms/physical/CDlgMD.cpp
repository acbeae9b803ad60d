#include "peda/forms/physical/CDlgMD.h"

#include <QColor>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/DensityCalc.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataGrid.h"

namespace {
const QString kMoistureField = QStringLiteral("MD_HD_SYHSL");
const QString kMoistureSourceTip = QStringLiteral("含水率取自本试样的含水率试验成果 %1%,请在含水率试验中修改");
const QColor kFromMoistureTest(214, 226, 240);
const QString kNoMoisture = QStringLiteral("密度试验:试样%1-%2没有含水率成果,干密度暂不计算");

ClassicTestDef densityDefinition() {
  ClassicTestDef s(physforms::DensityTest());
  s.averageLabel = QStringLiteral("平均密度(g/cm3)");
  s.differenceLabel = QStringLiteral("平行差(g/cm3)");
  s.averageEditName = QStringLiteral("edit1108");
  s.calculateTip = QStringLiteral("计算平均密度和平行差");
  s.staffFailed = QStringLiteral("无法打开密度汇总表!");
  s.newRowFailed = QStringLiteral("密度试验:无法打开密度试验记录表!");
  return s;
}
}  // namespace

CDlgMD::CDlgMD(QWidget* parent) : CClassicTestForm(densityDefinition(), parent) { setObjectName(QStringLiteral("CDlgMD")); }

void CDlgMD::RecalcRow(int column) { physforms::RecalcDensityRow(m_pGrid, column); }

void CDlgMD::BeforeCalculate() { CopyMoisture(); }

void CDlgMD::OnGridAddNew() {
  CClassicTestForm::OnGridAddNew();
  if (m_pGrid && HasSpecimen()) physforms::SetCell(m_pGrid, QStringLiteral("MD_HD_SYHSL"), m_moisture);
}

void CDlgMD::RefreshGrid() {
  if (m_pGrid && m_pGrid->DataChanged()) CClassicTestForm::RefreshGrid();  // settles the pending row first
  CopyMoisture();
  CClassicTestForm::RefreshGrid();
  ShowMoistureSource();
}

void CDlgMD::CopyMoisture() {
  if (!HasSpecimen()) return;
  const physforms::Specimen sp = ShownSpecimen();
  CADODataBase& db = formHost().ProjectDb();
  CADORecordset w(&db);
  if (!w.Open(QStringLiteral("select HSL_HSLV from HanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"),
              {g_nCurProjectId, sp.borehole, sp.specimen}))
    return;
  // No moisture result: the rows get none either, rather than 0.00 and a dry density equal to the wet one.
  const physcalc::Cell moisture =
      w.IsEOF() ? std::nullopt : physcalc::roundCell(physcalc::cellFromVariant(w.GetFieldValue(0)), 2);
  w.Close();
  m_moisture = moisture;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select rowid as RID,MD_HD_STZ,MD_HD_SYTJ,MD_HD_SMD,MD_HD_SYHSL,MD_HD_GMD from MiDuHDRec "
                              "where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {g_nCurProjectId, sp.borehole, sp.specimen}))
    return;
  QList<QPair<QString, QVariantList>> updates;
  bool withoutMoisture = false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    using physcalc::cellFromVariant;
    physcalc::DensityRow row;
    row.soil = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_STZ")));
    row.volume = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_SYTJ")));
    row.wetDensity = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_SMD")));
    row.moisture = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_SYHSL")));
    row.dryDensity = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_GMD")));
    // Without a moisture result a value typed into the row stays and serves
    // the dry density; a moisture result replaces it (the cell is locked then).
    const physcalc::DensityRow now = physcalc::withMoisture(row, moisture ? moisture : row.moisture);
    if (!moisture && !row.moisture && row.wetDensity) withoutMoisture = true;
    if (now.moisture == row.moisture && now.dryDensity == row.dryDensity) continue;
    updates.append({QStringLiteral("update MiDuHDRec set MD_HD_SYHSL = ?, MD_HD_GMD = ? where rowid = ?"),
                    {physcalc::variantFromCell(now.moisture), physcalc::variantFromCell(now.dryDensity), rs.GetFieldValue(QStringLiteral("RID"))}});
  }
  rs.Close();
  if (withoutMoisture) OutputMessage(kNoMoisture.arg(sp.borehole, sp.specimen));
  physforms::RunInTransaction(QStringLiteral("MiDuHDRec"), updates);
  ShowMoistureSource();
}

void CDlgMD::ShowMoistureSource() {
  if (!m_pGrid) return;
  CDataGridColumn c = m_pGrid->Column(kMoistureField);
  if (!c.IsValid()) return;
  c.SetLocked(m_moisture.has_value());
  c.SetHeaderColor(m_moisture ? kFromMoistureTest : QColor());
}

void CDlgMD::OnFetchCellTipsGrid(int pane, int column, int row, QString& tip) {
  CClassicTestForm::OnFetchCellTipsGrid(pane, column, row, tip);
  if (!m_pGrid || !m_moisture || column < 0 || m_pGrid->Column(column).DataField().compare(kMoistureField, Qt::CaseInsensitive) != 0)
    return;
  if (row >= -1) tip = kMoistureSourceTip.arg(text::formatFixed(*m_moisture, 2));
}
