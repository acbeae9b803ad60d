/*
 * Derived cells of the shearing, moisture and density records are worked out here as their rows
 * are edited. A cell change passes through OnCellChanged to the page's RecalcRow, which looks up
 * the ring, tin or apparatus named in the row, writes what it finds into the grid and reads cells
 * back for the calculation. The owner form supplies specimen and method, so SetOwner has to come
 * before InitPage. Apparatus changes on the shearing page wait in m_editedNumbers and reach the
 * other two tables only after the grid reports an update.
 */
#include "peda/forms/strength/CDlgZJPages.h"

#include <QPushButton>
#include <algorithm>

#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/forms/strength/DirectShearCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace zjjlmsg {
const QString kRingTable = QStringLiteral("打不开环刀的数据库表");
const QString kNoRing = QStringLiteral("环刀表中没有环号为 %1 的环刀");
const QString kTinTable = QStringLiteral("打不开铝盒的数据库表");
const QString kNoTin = QStringLiteral("铝盒表中没有盒号为 %1 的铝盒");
const QString kCalibrationTable = QStringLiteral("无法打开直剪仪率定记录表!");
const QString kNoCoefficient = QStringLiteral("直剪仪率定记录表中不存在%1号直剪仪的测力计系数!");
// Ends open on purpose: the moisture page appends one fault text to it for each message.
const QString kMoistureRow = QStringLiteral("直剪试验:试样%1-%2%3含水率表第%4行的");
const QString kUnknownApparatus = QStringLiteral("直剪试验:试样%1-%2%3的直剪仪编号%4不在直剪仪参数表中,无法取测力计系数");
const QString kTypedStrength = QStringLiteral(
    "直剪试验:试样%1-%2%3的抗剪强度由量力环读数算出,为%4 kPa,输入的%5不使用;要输入抗剪强度请先清除量力环读数");
}  // namespace zjjlmsg

using physcalc::Cell;
using physforms::CellOf;
using physforms::SetCell;
using physforms::TextOf;

// The three markers are filled in this order by InitPage: borehole, specimen, method.
const QString kZjjlFilter = QStringLiteral("ZKBH = ? AND SYBH = ? AND ZJ_SYFF = ?");

// A typed number as the pages test it: the leading number of the cell's text.
double zjLeadingNumber(CDataGrid* grid, const QString& field) { return text::parseLeadingNumber(TextOf(grid, field)); }
// Zero, negative numbers and anything up to a millionth count as not entered.
bool zjAbove(double v) { return static_cast<float>(v) > 1e-6f; }
Cell zjBlank(const Cell& c) { return physcalc::blankUnlessPositive(c); }

// The ring's volume and area (both may be absent) in the current configuration set.
physcalc::Lookup zjLookupRing(const QString& ring, Cell* volume, Cell* area) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select HD_HTIJI,HD_HMJ from HUANDAO where HD_HHAO = ? and PZBZ = ?"),
               {ring, formHost().Project().configSet}))
    return physcalc::Lookup::Failed;
  // Missing (no such ring in this configuration set) is kept apart from Failed (the table could
  // not be read), because the pages have a different message for each.
  if (rs.IsEOF()) return physcalc::Lookup::Missing;
  *volume = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("HD_HTIJI")));
  *area = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("HD_HMJ")));
  // Found says only that the row exists; either cell may still be empty, so callers test volume
  // and area separately.
  return physcalc::Lookup::Found;
}

}  // namespace

// ============================================================== shared

CZJRecordPage::CZJRecordPage(const QString& caption, const QString& table, int gridId, const QString& initFailedText)
    : CRecordPage(caption), m_strTable(table), m_nGridId(gridId), m_strInitFailed(initFailedText) {
  setObjectName(QStringLiteral("page%1").arg(table));
}

void CZJRecordPage::SetOwner(CDlgZJ* owner) {
  m_pOwner = owner;
  SetOwnerView(owner);
}

// InitGrid is told the table but not the grid, so the page's grid is created and made current
// first. Without an owner no grid is made, which is why other methods test m_pGrid.
void CZJRecordPage::InitPage() {
  if (!m_pOwner) return;
  CreatePageGrid(m_nGridId);
  MakeGridCurrent();
  const QString method = m_pOwner->GetMethod();
  if (!m_pOwner->InitGrid(m_strTable, true, true, true, true, kZjjlFilter, {}, {}, {},
                          {m_pOwner->Borehole(), m_pOwner->Specimen(), method}))
    ui::messageBox(m_strInitFailed.arg(m_strTable), MB_OK, this);
  // Columns are locked by name after InitGrid has set up the grid; a field without a column is
  // skipped.
  for (const QString& f : m_lockedFields)
    if (m_pGrid->ColumnIndex(f) >= 0) m_pGrid->Column(f).SetLocked(true);
}

void CZJRecordPage::OnSetActive() {
  // Binding comes before the base class activation, so the page comes forward with the rows of the
  // specimen and method now selected.
  if (m_pOwner) m_pOwner->BindGrids();
  CRecordPage::OnSetActive();
}

void CZJRecordPage::OnCellChanged(const QString& field) {
  RecalcRow(field);
}

// ============================================================== shearing

CDlgZJJL::CDlgZJJL()
    : CZJRecordPage(QStringLiteral("剪切表"), QStringLiteral("ZhiJianRec"), 132, QStringLiteral("%1初始化失败!")) {
  // The area is locked because RecalcRow fills it from the ring's table entry.
  m_lockedFields = {QStringLiteral("ZJ_SYMJ")};
}

void CDlgZJJL::OnSetActive() {
  CZJRecordPage::OnSetActive();
  if (m_pOwner) m_pOwner->CalculateButton()->setEnabled(true);
}

bool CDlgZJJL::OnKillActive() {
  // If the base class refuses to leave the page, the button stays enabled, since the shearing page
  // is still in front.
  if (!CRecordPage::OnKillActive()) return false;
  if (m_pOwner) m_pOwner->CalculateButton()->setEnabled(false);
  return true;
}

void CDlgZJJL::OnPageAddNew() {
  // The first row typed into an empty grid takes part.
  if (m_pGrid && m_pGrid->RecordCount() == 0) m_pGrid->Column(QStringLiteral("ZJ_SYCY")).SetValue(-1);
}

// Takes the first calibration row by ZJY_YL, with rowid settling ties, so an apparatus with
// several rows always gives the same one. False covers a failed query, no row and a coefficient
// below 1e-6; only the failed query shows a message box. In the last case both outputs have
// already been written, so callers must go by the return value.
bool CDlgZJJL::GetCalibrationCoefficient(const QString& apparatus, double* coefficient, int* unitFlag) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select ZJY_LDXS, ZJY_LDXSDW from ZJYQ_XS where PZBZ = ? and ZJY_BH = ? order by ZJY_YL, rowid"),
               {formHost().Project().configSet, apparatus})) {
    ui::messageBox(zjjlmsg::kCalibrationTable);
    return false;
  }
  if (rs.IsEOF()) return false;
  *coefficient = rs.GetDouble(QStringLiteral("ZJY_LDXS"), 0.0);
  *unitFlag = rs.GetInt(QStringLiteral("ZJY_LDXSDW"), 0);
  return *coefficient >= 1e-6;
}

bool CDlgZJJL::knownApparatus(const QString& number) const {
  return m_apparatus.contains(number.trimmed(), Qt::CaseInsensitive);
}

void CDlgZJJL::OfferApparatus(const QStringList& list) {
  // Set before the column is looked for, so knownApparatus works even when the grid has no
  // apparatus column.
  m_apparatus = list;
  // Queued row numbers belong to the rows shown until now. apparatusWritten applies them to the
  // current specimen and method, so left over they would update the wrong records.
  m_editedNumbers.clear();
  CDataGrid* g = m_pGrid;
  const int column = g ? g->ColumnIndex(QStringLiteral("ZJ_YQBH")) : -1;
  if (column < 0) return;
  QList<CValueItem> items;
  for (const QString& a : list) items.append({a, a});
  CDataGridColumn c = g->Column(column);
  c.SetPresentation(CDataGridColumn::ComboBox);
  c.SetValueItems(items);
  c.SetTranslate(false);
  // The list opens to its full length up to 20 lines: 6 apparatus give 6 lines, 35 give 20 and
  // scrolling.
  if (!items.isEmpty()) c.SetDropDownRows(std::min<int>(static_cast<int>(items.size()), 20));
  // Numbers of the rows shown that match no apparatus, each said once.
  if (!m_pOwner) return;
  QStringList unknown;
  for (int row = 0; row < g->RecordCount(); ++row) {
    const QString number = c.CellValue(row).toString().trimmed();
    if (!number.isEmpty() && !knownApparatus(number) && !unknown.contains(number, Qt::CaseInsensitive)) unknown << number;
  }
  for (const QString& number : unknown) {
    // Said once a specimen, method and number while the form is open.
    const QString key = QStringList{m_pOwner->Borehole(), m_pOwner->Specimen(), m_pOwner->GetMethod(), number.toLower()}.join(QChar(0));
    // The number is lowercased in the key to agree with the case-insensitive match, and the null
    // separators keep borehole 1 with specimen 12 distinct from borehole 11 with specimen 2.
    if (m_toldUnknown.contains(key)) continue;
    m_toldUnknown.insert(key);
    OutputMessage(zjjlmsg::kUnknownApparatus.arg(m_pOwner->Borehole(), m_pOwner->Specimen(),
                                             m_pOwner->GetMethod() + QStringLiteral("剪切表中"), number));
  }
}

// Each call adds a connection, so one call per grid is enough; a second would run the handler
// twice for an update.
void CDlgZJJL::WatchApparatus() {
  if (m_pGrid) connect(m_pGrid, &CDataGrid::afterUpdate, this, [this] { apparatusWritten(); });
}

void CDlgZJJL::apparatusWritten() {
  if (m_editedNumbers.isEmpty() || !m_pOwner) return;
  const QStringList numbers = m_editedNumbers;
  // Emptied before writing, so a later update does not repeat these numbers, whatever the outcome
  // of the transaction.
  m_editedNumbers.clear();
  // Whatever the shearing row now holds, its moisture and density records hold too.
  QList<QPair<QString, QVariantList>> statements;
  // Two statements per row number: rows 2 and 3 edited give four. The values are read from
  // ZhiJianRec, so the shearing row must be stored first. The exists clause leaves a record alone
  // when it has no shearing row; without it the subselect would yield null and erase the
  // apparatus. An apparatus cleared in an existing shearing row is still copied as empty.
  for (const QString& number : numbers)
    for (const char* table : {"ZhiJianHslRec", "ZhiJianGujieRec"})
      statements.append(
          {QStringLiteral(
               "update %1 set ZJ_YQBH = (select r.ZJ_YQBH from ZhiJianRec r where r.GCSY = %1.GCSY and "
               "r.ZKBH = %1.ZKBH and r.SYBH = %1.SYBH and r.ZJ_SYFF = %1.ZJ_SYFF and r.ZJ_SYXH = %1.ZJ_SYXH) "
               "where GCSY = ? and ZKBH = ? and SYBH = ? and ZJ_SYFF = ? and ZJ_SYXH = ? and exists "
               "(select 1 from ZhiJianRec r where r.GCSY = %1.GCSY and r.ZKBH = %1.ZKBH and r.SYBH = %1.SYBH "
               "and r.ZJ_SYFF = %1.ZJ_SYFF and r.ZJ_SYXH = %1.ZJ_SYXH)")
               .arg(QLatin1String(table)),
           {formHost().Project().id, m_pOwner->Borehole(), m_pOwner->Specimen(), m_pOwner->GetMethod(), number}});
  // One transaction for the whole list, so the moisture and density tables change together.
  physforms::WriteInTransaction(QStringLiteral("ZhiJianHslRec"),
                                [&](physforms::ResultStore& store) { return store.Run(statements); });
}

// The order matters: coefficient first, then the cleared reading, the ring's area, and last the
// stress, which needs all of them. Each early return leaves the cells set so far in place.
void CDlgZJJL::RecalcRow(const QString& field) {
  CDataGrid* g = m_pGrid;
  const bool boxChosen = field.compare(QLatin1String("ZJ_YQBH"), Qt::CaseInsensitive) == 0;
  if (boxChosen) {
    const QString number = TextOf(g, QStringLiteral("ZJ_YQBH"));
    const QString row = TextOf(g, QStringLiteral("ZJ_SYXH"));
    // Only queued here, as the row is not stored yet. A new record without a row number is not
    // queued.
    if (!row.isEmpty() && !m_editedNumbers.contains(row)) m_editedNumbers << row;
    if (!number.isEmpty() && !knownApparatus(number) && m_pOwner)
      OutputMessage(zjjlmsg::kUnknownApparatus.arg(m_pOwner->Borehole(), m_pOwner->Specimen(),
                                               row.isEmpty() ? QStringLiteral("新记录") : QStringLiteral("第%1行").arg(row), number));
  }
  // The record takes its box's coefficient when the box is chosen (or when a
  // record that names one took none yet) and keeps it: the stress rests on
  // what the record took, not on the box's table as it stands later.
  const QString apparatus = TextOf(g, QStringLiteral("ZJ_YQBH"));
  if (boxChosen || (!apparatus.isEmpty() && !CellOf(g, QStringLiteral("ZJ_LDXS")))) {
    double c = 0.0;
    int flag = 0;
    // Coefficient and unit flag are replaced as a pair. When the apparatus is cleared or has no
    // usable calibration both become empty, so the previous apparatus's values cannot be used with
    // the new number.
    const bool found = !apparatus.isEmpty() && GetCalibrationCoefficient(apparatus, &c, &flag);
    SetCell(g, QStringLiteral("ZJ_LDXS"), found ? Cell(c) : std::nullopt);
    SetCell(g, QStringLiteral("ZJ_LDXSDW"), found ? Cell(flag) : std::nullopt);
  }
  // A stress never stands on a reading that is gone.
  if (field.compare(QLatin1String("ZJ_LLHDS"), Qt::CaseInsensitive) == 0 && TextOf(g, QStringLiteral("ZJ_LLHDS")).isEmpty()) {
    SetCell(g, QStringLiteral("ZJ_JYL"), std::nullopt);
    return;
  }
  const QString ring = TextOf(g, QStringLiteral("ZJ_HDH"));
  if (ring.isEmpty()) return;
  double area = 0.0;
  const physcalc::Lookup found =
      physforms::LookupMass(QStringLiteral("HUANDAO"), QStringLiteral("HD_HHAO"), QStringLiteral("HD_HMJ"), ring, &area);
  const bool ringTyped = field.compare(QLatin1String("ZJ_HDH"), Qt::CaseInsensitive) == 0;
  if (!physforms::ContainerLookupGoesOn(found, ringTyped, zjjlmsg::kRingTable, zjjlmsg::kNoRing.arg(ring))) return;
  // If the lookup did not find the ring but the calculation goes on, the area already in the row
  // is kept and used.
  if (found == physcalc::Lookup::Found) SetCell(g, QStringLiteral("ZJ_SYMJ"), zjBlank(physcalc::roundHalfEven(area, 2)));
  // The pressure does not enter the stress formula; it only has to be present and positive before
  // a stress is worked out.
  if (!zjAbove(zjLeadingNumber(g, QStringLiteral("ZJ_CZYL")))) return;
  if (apparatus.isEmpty()) return;
  const Cell taken = CellOf(g, QStringLiteral("ZJ_LDXS"));
  // Written as a negated comparison so that a value that is not a number is refused too. The limit
  // is the one GetCalibrationCoefficient uses.
  if (!taken || !(*taken >= 1e-6)) {
    OutputMessageOnce(zjjlmsg::kNoCoefficient.arg(apparatus));
    return;
  }
  const double c = *taken;
  const int flag = static_cast<int>(CellOf(g, QStringLiteral("ZJ_LDXSDW")).value_or(0.0));
  // The area is read back from the cell, so the stress rests on the two-decimal value the record
  // shows, or on the area kept from before.
  const Cell a = CellOf(g, QStringLiteral("ZJ_SYMJ")), r = CellOf(g, QStringLiteral("ZJ_LLHDS"));
  // Without a reading the strength cell is left untouched, which is what allows a strength to be
  // typed by hand. The area is demanded only for a force coefficient.
  if (!r || (shearcalc::isForceCoefficient(flag) && !a)) return;
  // Must be read before the computed stress overwrites the cell. With 85.2 computed and 90 typed,
  // the cell ends at 85.2 and the message names both; typing 85.2 itself gives no message.
  const Cell typed = CellOf(g, QStringLiteral("ZJ_JYL"));
  const Cell tau = zjBlank(shearcalc::shearStress(c, flag, a, r));
  SetCell(g, QStringLiteral("ZJ_JYL"), tau);
  // A strength typed over the one the reading gives is not kept: said, never dropped silently.
  if (field.compare(QLatin1String("ZJ_JYL"), Qt::CaseInsensitive) == 0 && typed && typed != tau && m_pOwner) {
    const QString row = TextOf(g, QStringLiteral("ZJ_SYXH"));
    OutputMessage(zjjlmsg::kTypedStrength.arg(
        m_pOwner->Borehole(), m_pOwner->Specimen(),
        row.isEmpty() ? QStringLiteral("新记录") : QStringLiteral("第%1行").arg(row),
        tau ? text::formatFixed(*tau, 2) : QStringLiteral("(空)"), text::formatFixed(*typed, 2)));
  }
}

// ============================================================== moisture

CDlgZJJLHSL::CDlgZJJLHSL()
    : CZJRecordPage(QStringLiteral("含水率表"), QStringLiteral("ZhiJianHslRec"), 133, CPEDAFormView::kGridFailed) {
  m_bClickMakesCurrent = true;
}

void CDlgZJJLHSL::RecalcRow(const QString& field) {
  CDataGrid* g = m_pGrid;
  const QString tin = TextOf(g, QStringLiteral("ZJ_HH"));
  const bool tinEdited = field.compare(QLatin1String("ZJ_HH"), Qt::CaseInsensitive) == 0;
  // Runs for an edit of any cell, so while the row names a known tin, a tare typed by hand is
  // replaced by the tin's mass.
  if (!tin.isEmpty()) {
    double mass = 0.0;
    const physcalc::Lookup found =
        physforms::LookupMass(QStringLiteral("LVHE"), QStringLiteral("LV_HEHAO"), QStringLiteral("LV_HEZHONG"), tin, &mass);
    if (!physforms::ContainerLookupGoesOn(found, tinEdited, zjjlmsg::kTinTable, zjjlmsg::kNoTin.arg(tin))) return;
    if (found == physcalc::Lookup::Found) SetCell(g, QStringLiteral("ZJ_HZL"), zjBlank(physcalc::roundHalfEven(mass, 2)));
  }
  using shearcalc::MoistureEdit;
  MoistureEdit edit = MoistureEdit::Other;
  const QString f = field.toUpper();
  if (tinEdited) edit = MoistureEdit::Tin;
  else if (f == QLatin1String("ZJ_HZGT") || f == QLatin1String("ZJ_HZST")) edit = MoistureEdit::GrossMass;
  else if (f == QLatin1String("ZJ_GT") || f == QLatin1String("ZJ_ST")) edit = MoistureEdit::NetMass;
  // Edits of other cells, such as the moisture itself, stop here, so a typed moisture stands until
  // a tin number or a mass is edited.
  if (edit == MoistureEdit::Other) return;
  // Read after the tin lookup has written the tare, so a newly chosen tin takes part at once.
  shearcalc::MoistureRow row{CellOf(g, QStringLiteral("ZJ_HZL")), CellOf(g, QStringLiteral("ZJ_HZST")),
                             CellOf(g, QStringLiteral("ZJ_HZGT")), CellOf(g, QStringLiteral("ZJ_ST")),
                             CellOf(g, QStringLiteral("ZJ_GT")),   CellOf(g, QStringLiteral("ZJ_HSL"))};
  const shearcalc::MoistureRow out = shearcalc::recalcMoisture(row, edit);
  // What no weighing can give is said, and no moisture is kept from it.
  const physcalc::ContainerRow typed{row.tare, row.wetGross, row.dryGross, row.wet, row.dry, row.moisture};
  const physcalc::ContainerRow done{out.tare, out.wetGross, out.dryGross, out.wet, out.dry, out.moisture};
  const physcalc::TinFaults faults = physcalc::tinFaults(done, 2);
  // Faults are judged on the recalculated row, but what goes to the grid is this filtered row, not
  // the raw result.
  const physcalc::ContainerRow r = physcalc::withoutImpossibleResults(typed, done, faults);
  if (m_pOwner)
    for (const QString& t : faults.texts)
      OutputMessage(zjjlmsg::kMoistureRow.arg(m_pOwner->Borehole(), m_pOwner->Specimen(), m_pOwner->GetMethod(),
                                          TextOf(g, QStringLiteral("ZJ_SYXH"))) +
                    t);
  // The names change but the positions match: containerBefore is the wet gross mass,
  // containerAfter the dry gross, before the wet and after the dry mass. The tare is not written
  // back, since only the tin lookup sets it.
  SetCell(g, QStringLiteral("ZJ_HZST"), r.containerBefore);
  SetCell(g, QStringLiteral("ZJ_HZGT"), r.containerAfter);
  SetCell(g, QStringLiteral("ZJ_ST"), r.before);
  SetCell(g, QStringLiteral("ZJ_GT"), r.after);
  SetCell(g, QStringLiteral("ZJ_HSL"), r.result);
}

// ============================================================== density

CDlgZJJLMD::CDlgZJJLMD()
    : CZJRecordPage(QStringLiteral("密度、固结表"), QStringLiteral("ZhiJianGujieRec"), 134, CPEDAFormView::kGridFailed) {
  m_bClickMakesCurrent = true;
}

void CDlgZJJLMD::RecalcRow(const QString& field) {
  CDataGrid* g = m_pGrid;
  // A density typed over the computed one stands until another cell of its row is edited.
  if (field.compare(QLatin1String("ZJ_MD"), Qt::CaseInsensitive) == 0) return;
  const QString ring = TextOf(g, QStringLiteral("ZJ_HDH"));
  // Stays empty when the row names no ring, the ring was not found or its area is not positive;
  // the calculation is then called without an area.
  std::optional<double> area;
  if (!ring.isEmpty()) {
    Cell volume, ringArea;
    const physcalc::Lookup found = zjLookupRing(ring, &volume, &ringArea);
    const bool ringTyped = field.compare(QLatin1String("ZJ_HDH"), Qt::CaseInsensitive) == 0;
    if (!physforms::ContainerLookupGoesOn(found, ringTyped, zjjlmsg::kRingTable, zjjlmsg::kNoRing.arg(ring))) return;
    if (found == physcalc::Lookup::Found) {
      // A ring on record without a volume empties the cell, so the volume of the ring chosen
      // before does not stay beside the new number.
      if (volume) SetCell(g, QStringLiteral("ZJ_HDTJ"), zjBlank(physcalc::roundHalfEven(*volume, 2)));
      else SetCell(g, QStringLiteral("ZJ_HDTJ"), std::nullopt);
      // The area has no cell on this page, so it goes into the calculation unrounded, while the
      // volume is used as rounded in its cell.
      if (ringArea && *ringArea > 0.0) area = *ringArea;
    }
  }
  // Volume comes from the cell, not the lookup, so a volume already in the row still serves when
  // no ring is named. Cells are read by their leading number.
  const shearcalc::DensityResult r =
      shearcalc::consolidatedDensity(zjLeadingNumber(g, QStringLiteral("ZJ_STZL")), zjLeadingNumber(g, QStringLiteral("ZJ_HDTJ")),
                                     zjLeadingNumber(g, QStringLiteral("ZJ_GJCJL")), area);
  if (!r.message.isEmpty()) OutputMessage(r.message);
  // Written even when there was a message, so an empty result clears the earlier density instead
  // of leaving it beside changed inputs.
  SetCell(g, QStringLiteral("ZJ_MD"), r.density);
}
