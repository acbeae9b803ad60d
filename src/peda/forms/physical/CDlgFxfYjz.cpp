#include "peda/forms/physical/CDlgFxfYjz.h"

#include <QLineEdit>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/OrganicMatterCalc.h"
#include "peda/forms/physical/ParallelTests.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FillDownBar.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/MessageBox.h"
#include "ui_CStandardTestForm.h"

namespace {
namespace fxfmsg {
const QString kIllegal = QStringLiteral("请输入合法字符!");
// The line under it: which field, what was typed, what it keeps.
const QString kIllegalField = QStringLiteral("氧化校正系数K:“%1”不是数值,只能输入数字和小数点“.”,该项保持原值%2!");
const QString kFillDown = QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同数据?");
const QString kHint = QStringLiteral("氧化校正系数K一般取1,按实验室的标定修改");
}  // namespace fxfmsg
const QString kSection = QStringLiteral("YOUJIZHIHXF");
const QString kKey = QStringLiteral("YHJZXS");
const QString kConcentration = QStringLiteral("YJZ_HX_LSYTND");

StandardTestDef dichromateDefinition() {
  StandardTestDef s(physforms::OrganicMatterTest(QStringLiteral("HX"), QStringLiteral("重铬酸钾容量法")));
  s.dataFields = QStringList{QStringLiteral("YJZ_HX_TYZL"),  QStringLiteral("YJZ_HX_LSYTND"), QStringLiteral("YJZ_HX_KBDDQ"),
                             QStringLiteral("YJZ_HX_KBDDH"), QStringLiteral("YJZ_HX_KBDDL"),  QStringLiteral("YJZ_HX_SYDDQ"),
                             QStringLiteral("YJZ_HX_SYDDH"), QStringLiteral("YJZ_HX_SYDDL"),  QStringLiteral("YJZ_HX_YJZHL")};
  s.seedRows = 1;
  s.recordsFailed = QStringLiteral("打不开数据库重铬酸钾容量法测定有机质含量试验记录表");
  s.calculateTip = QStringLiteral("计算每个试样的平均值");
  s.reseedOnRefresh = true;
  return s;
}
}  // namespace

CDlgFxfYjz::CDlgFxfYjz(QWidget* parent) : CStandardTestForm(dichromateDefinition(), parent) {
  setObjectName(QStringLiteral("CDlgFxfYjz"));
  ui->group1279->show();
  ui->edit1278->setText(m_strK);
  ui->edit1278->setToolTip(fxfmsg::kHint);
  connect(ui->edit1278, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!m_bRestoring) OnUpdateCorrection(text);
  });
}

void CDlgFxfYjz::OnInitialUpdate() {
  CStandardTestForm::OnInitialUpdate();
  const QString ini = hasFormHost() ? formHost().GetIniFile() : QString();
  QString k = ini.isEmpty() ? QStringLiteral("1") : profile::getString(kSection, kKey, QStringLiteral("1"), ini).left(9);
  // A stored coefficient that would not pass the check is not taken: the default stays.
  if (!physcalc::isCoefficientText(k)) k = QStringLiteral("1");
  m_bRestoring = true;
  ui->edit1278->setText(k);
  m_bRestoring = false;
  // K is the laboratory's, kept in the settings: another project's form may
  // have changed it since this project's contents were worked out. Opening
  // applies it to nothing stored; what is typed now, and 计算, use it.
  m_strK = k;
  if (m_pGrid) {
    m_pFillDownBar = CFillDownBar::Under(m_pGrid);
    m_pGrid->setFocus();
  }
}

void CDlgFxfYjz::ApplyCoefficient() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  const QString k = m_strK;
  const QString t = Definition().recordTable;
  const int project = formHost().Project().id;
  QSet<QString> changed;
  // Every determination as stored now, worked out again as the calculate
  // button works out a row: both titrated volumes, then the content; the
  // averages and summaries follow in the same transaction.
  const auto outcome = physforms::StoreComputedResult(formHost().ProjectDb(), t, [&](physforms::ResultStore& store) {
    changed.clear();
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select rowid as RID,ZKBH,SYBH,YJZ_HX_TYZL,YJZ_HX_LSYTND,YJZ_HX_KBDDQ,YJZ_HX_KBDDH,"
                                "YJZ_HX_KBDDL,YJZ_HX_SYDDQ,YJZ_HX_SYDDH,YJZ_HX_SYDDL,YJZ_HX_YJZHL from %1 r where GCSY = ? "
                                "and exists (select 1 from ShiYang s where s.GCSY = r.GCSY and s.ZKBH = r.ZKBH and "
                                "s.SYBH = r.SYBH and s.%2 = -1)")
                     .arg(t, Definition().flag),
                 {project}))
      return store.Fail(rs.GetLastError());
    QList<QPair<QString, QVariantList>> updates;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      auto c = [&rs](const char* f) { return physcalc::cellFromVariant(rs.GetFieldValue(QString::fromLatin1(f))); };
      const physcalc::DichromateRow in{c("YJZ_HX_TYZL"),  c("YJZ_HX_LSYTND"), c("YJZ_HX_KBDDQ"),
                                       c("YJZ_HX_KBDDH"), c("YJZ_HX_KBDDL"),  c("YJZ_HX_SYDDQ"),
                                       c("YJZ_HX_SYDDH"), c("YJZ_HX_SYDDL"),  c("YJZ_HX_YJZHL")};
      const auto blank = physcalc::recalcDichromateRow(in, physcalc::DichromateColumn::BlankReading, k);
      const physcalc::DichromateRow now =
          physcalc::recalcDichromateRow(blank.row, physcalc::DichromateColumn::SampleReading, k).row;
      if (now.blankVolume == in.blankVolume && now.sampleVolume == in.sampleVolume && now.content == in.content) continue;
      updates.append({QStringLiteral("update %1 set YJZ_HX_KBDDL = ?, YJZ_HX_SYDDL = ?, YJZ_HX_YJZHL = ? where rowid = ?").arg(t),
                      {physcalc::variantFromCell(now.blankVolume), physcalc::variantFromCell(now.sampleVolume),
                       physcalc::variantFromCell(now.content), rs.GetFieldValue(QStringLiteral("RID"))}});
      changed.insert(KeyOf(rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH"))));
    }
    return store.Run(updates);
  });
  if (outcome == physforms::ResultOutcome::Stored && !changed.isEmpty() && m_pGrid) CPEDAFormView::RefreshGrid();
}

void CDlgFxfYjz::OnUpdateCorrection(const QString& text) {
  if (!physcalc::isCoefficientText(text)) {
    AfxMessageBox(fxfmsg::kIllegal + QLatin1Char('\n') + fxfmsg::kIllegalField.arg(text, m_strK));
    m_bRestoring = true;
    ui->edit1278->setText(m_strK);
    m_bRestoring = false;
    return;
  }
  m_strK = text;
  const QString ini = hasFormHost() ? formHost().GetIniFile() : QString();
  if (!ini.isEmpty()) profile::writeString(kSection, kKey, text, ini);
  // Typed for the specimens shown: their contents follow it at once.
  ApplyCoefficient();
}

void CDlgFxfYjz::RecalcCurrentRow(int kind) {
  CDataGrid* g = m_pGrid;
  using physforms::CellOf;
  physcalc::DichromateRow in{CellOf(g, QStringLiteral("YJZ_HX_TYZL")),  CellOf(g, kConcentration),
                             CellOf(g, QStringLiteral("YJZ_HX_KBDDQ")), CellOf(g, QStringLiteral("YJZ_HX_KBDDH")),
                             CellOf(g, QStringLiteral("YJZ_HX_KBDDL")), CellOf(g, QStringLiteral("YJZ_HX_SYDDQ")),
                             CellOf(g, QStringLiteral("YJZ_HX_SYDDH")), CellOf(g, QStringLiteral("YJZ_HX_SYDDL")),
                             CellOf(g, QStringLiteral("YJZ_HX_YJZHL"))};
  const auto out = physcalc::recalcDichromateRow(in, static_cast<physcalc::DichromateColumn>(kind), ui->edit1278->text());
  // Each line names the specimen and the determination it is about, after the test's own words.
  const QString row = physforms::RecordRowName(physforms::TextOf(g, QStringLiteral("ZKBH")),
                                               physforms::TextOf(g, QStringLiteral("SYBH")),
                                               physforms::TextOf(g, QStringLiteral("SYXH")));
  for (QString m : out.messages) {
    const qsizetype at = m.indexOf(QChar(0xFF1A));  // the full-width colon after the test's name
    OutputMessage(at < 0 ? row + m : m.insert(at + 1, row));
  }
  physforms::SetCell(g, QStringLiteral("YJZ_HX_KBDDL"), out.row.blankVolume);
  physforms::SetCell(g, QStringLiteral("YJZ_HX_SYDDL"), out.row.sampleVolume);
  physforms::SetCell(g, QStringLiteral("YJZ_HX_YJZHL"), out.row.content);
}

void CDlgFxfYjz::RecalcRow(int column) {
  if (!m_pGrid || column < 0) return;
  const QString field = m_pGrid->Column(column).DataField();
  const physcalc::DichromateColumn kind = physcalc::dichromateColumn(field);
  RecalcCurrentRow(static_cast<int>(kind));
  if (kind == physcalc::DichromateColumn::Concentration)
    OfferFillDown(m_pGrid->CurrentRow(), m_pGrid->Column(column).Text());
}

void CDlgFxfYjz::OnProjectChanged(const ProjectChange& change) {
  if (m_pFillDownBar) m_pFillDownBar->FollowChange(change);
  CStandardTestForm::OnProjectChanged(change);
}

QList<int> CDlgFxfYjz::EmptyConcentrations(const QList<int>& rows) {
  QList<int> empty;
  if (!m_pGrid) return empty;
  CTestGridCtrl& g = *m_pGrid;
  const int column = g.ColumnIndex(kConcentration);
  if (column < 0) return empty;
  for (int r : rows)
    if (r >= 0 && r < g.RecordCount() && !physcalc::cellFromVariant(g.Column(column).CellValue(r))) empty << r;
  return empty;
}

QList<int> CDlgFxfYjz::EmptyConcentrationsBelow(int row) {
  QList<int> below;
  if (!m_pGrid || row < 0) return below;
  for (int r = row + 1; r < m_pGrid->RecordCount(); ++r) below << r;
  return EmptyConcentrations(below);
}

void CDlgFxfYjz::OfferFillDown(int row, const QString& text) {
  if (!m_pFillDownBar || !m_pGrid) return;
  // A concentration changed or emptied takes back what was asked about it.
  if (m_pFillDownBar->IsFrom(row)) m_pFillDownBar->Withdraw();
  const QList<int> empty = EmptyConcentrationsBelow(row);
  if (text.trimmed().isEmpty() || empty.isEmpty()) return;
  // Asked in the bar under the grid, answered by a click: the technician
  // goes on typing the sheet meanwhile, and no reading goes into a box. The
  // question is about these rows, wherever a sort puts them before the answer.
  m_pFillDownBar->Offer(fxfmsg::kFillDown, m_pGrid, row, empty,
                        [this, text](const QList<int>& rows) { FillDown(rows, text); });
}

void CDlgFxfYjz::FillDown(const QList<int>& rows, const QString& text) {
  if (!m_pGrid) return;
  CDataGrid& g = *m_pGrid;
  // A reading being typed elsewhere is written first, where it was typed.
  if ((g.IsEditActive() || g.DataChanged()) && !g.Update()) return;
  const int column = g.ColumnIndex(kConcentration);
  const QList<int> empty = EmptyConcentrations(rows);
  if (empty.isEmpty() || column < 0) return;
  // Rows that hold a concentration keep it; only this column and what the
  // rows compute from it are filled. The cursor goes back to the cell the technician had gone on to.
  const int backRow = g.CurrentRow(), backColumn = g.CurrentColumn();
  for (int r : empty) {
    if (!g.SetCurrentCell(r, column)) return;
    g.Column(column).SetText(text);
    // Each row filled is worked out as if its concentration were typed.
    RecalcCurrentRow(static_cast<int>(physcalc::DichromateColumn::Concentration));
    TouchCurrentRow();
  }
  g.Update();
  if (backRow >= 0) g.SetCurrentCell(backRow, backColumn);
}

void CDlgFxfYjz::OnCalculate() {
  if (!m_pGrid) return;
  CDataGrid& g = *m_pGrid;
  if (g.DataChanged() && !g.Update()) return;
  // A question still standing in the bar is asked here, where no typing
  // follows: the calculation reads the concentrations it would fill.
  // (Cells filled by hand meanwhile leave nothing to ask.)
  if (m_pFillDownBar && m_pFillDownBar->IsOffered()) {
    const bool stillEmpty = !EmptyConcentrations(m_pFillDownBar->Rows()).isEmpty();
    const std::function<void()> yes = m_pFillDownBar->Take();
    if (stillEmpty && AfxMessageBox(fxfmsg::kFillDown, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) yes();
  }
  // Every row: both titrated volumes, then the content with the coefficient as it stands.
  for (int r = 0; r < g.RecordCount(); ++r) {
    if (!g.SetCurrentRow(r)) return;
    RecalcCurrentRow(static_cast<int>(physcalc::DichromateColumn::BlankReading));
    RecalcCurrentRow(static_cast<int>(physcalc::DichromateColumn::SampleReading));
    if (g.DataChanged()) TouchCurrentRow();
  }
  if (g.RecordCount() > 0) g.SetCurrentRow(0);
  if (g.DataChanged() && !g.Update()) return;
  CStandardTestForm::OnCalculate();
}
