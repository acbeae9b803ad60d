/*
 * Runs the records page of the compaction test: a grid of density records and a grid of moisture
 * records for the owner form's specimen, where an edited cell leads to its row being worked out
 * again. InitPage builds the grids and connects the handlers, so the owner has to be set before
 * it. ShowMouldSources takes a snapshot of the mould and tin numbers, which decides the cells that
 * are locked, coloured and given a tip. The masses and volumes written into a row come from a new
 * table lookup in densityChanged and moistureChanged, which then fill the row's computed cells.
 * Remarks go to the message pane under the name of the point.
 */
#include "peda/forms/strength/CDlgJSPages.h"

#include <QColor>
#include <algorithm>

#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/forms/strength/CompactionCalc.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgJSJL.h"

namespace {
namespace jsjlmsg {
const QString kMouldTable = QStringLiteral("打不开击实筒的数据库表");
const QString kNoMould = QStringLiteral("击实筒表中没有筒号为 %1 的击实筒");
const QString kTinTable = QStringLiteral("打不开铝盒的数据库表");
const QString kNoTin = QStringLiteral("铝盒表中没有盒号为 %1 的铝盒");
const QString kPoint = QStringLiteral("击实试验:试样%1-%2第%3点");
// The texts that begin with 的 are tails: they are appended to pointName(), which supplies the
// borehole, specimen and point in front of them.
const QString kReplaced = QStringLiteral("的筒质量、筒容积按筒号%1取击实筒表中的%2 kg、%3 cm3,输入的%4不再使用");
const QString kLocked = QStringLiteral("的%1取自击实筒表(筒号%2),不能输入;要输入时先清除筒号");
const QString kJsMassTip = QStringLiteral("筒质量取自击实筒表:筒号%1,%2 kg");
const QString kJsVolumeTip = QStringLiteral("筒容积取自击实筒表:筒号%1,%2 cm3");
const QString kTinLocked = QStringLiteral("的盒%1质量取自铝盒表(盒号%2),不能输入;要换盒质量请改盒号");
const QString kTinTip = QStringLiteral("盒质量取自铝盒表:盒号%1,%2 g;不能输入,要换盒质量请改盒号");
const QString kTinTipNoNumber = QStringLiteral("盒质量取自铝盒表:输入盒号后自动填入;铝盒表中没有的盒,在此输入盒质量");
const QString kTinTipTyped = QStringLiteral("铝盒表中没有盒号为%1的铝盒:盒质量在此输入");
}  // namespace jsjlmsg

// A cell the technician cannot type into looks read-only.
const QColor kJsReadOnlyBack(236, 236, 236);
const QColor kJsReadOnlyText(90, 90, 90);

// The cells the mould table fills stand out as the other looked-up values do.
const QColor kJsFromMouldTable(214, 226, 240);
// The two density columns the mould table fills. The lock, the colour, the tip and the writing in
// densityChanged all go by these names, so they have to stay in step.
const QString kJsMouldMass = QStringLiteral("JSGMD_TZ");
const QString kJsMouldVolume = QStringLiteral("JSGMD_TTJ");
// Four places, as the mass is rounded when it is taken from the table, so the text shows the very
// value the cell gets; 2.1546 kg reads "2.1546". An empty cell is written out as (空).
QString jsShownMass(const physcalc::Cell& c) { return c ? text::formatFixed(*c, 4) : QStringLiteral("(空)"); }
QString jsShownVolume(const physcalc::Cell& c) { return c ? text::formatFixed(*c, 2) : QStringLiteral("(空)"); }

using physcalc::Cell;
using physforms::CellOf;
using physforms::SetCell;
using physforms::TextOf;

// The two placeholders are filled by position: InitPage passes the borehole first and the specimen
// second.
const QString kJsjlFilter = QStringLiteral("ZKBH = ? AND SYBH = ?");

bool jsIs(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
Cell jsTwoPlaces(const QVariant& v) { return physcalc::roundCell(physcalc::cellFromVariant(v), 2); }

// A mould or a tin of the current configuration set or of all sets: the first row found.
physcalc::Lookup jsLookup(const QString& sql, const QString& number, QVariantList* values, int count) {
  // The statement needs exactly two placeholders, first the number and then the configuration set,
  // and has to select at least `count` columns. `values` is appended to only when a row is found,
  // so callers may index it only in the Found case.
  CADORecordset rs(&formHost().ConfigDb());
  // A table that cannot be read is kept apart from a number that is not in it, because the
  // technician gets a different message for each.
  if (!rs.Open(sql, {number, formHost().Project().configSet})) return physcalc::Lookup::Failed;
  if (rs.IsEOF()) return physcalc::Lookup::Missing;
  for (int i = 0; i < count; ++i) values->append(rs.GetFieldValue(i));
  return physcalc::Lookup::Found;
}
}  // namespace

const QString CDlgJSJL::kDensityTable = QStringLiteral("JsGmdRec");
const QString CDlgJSJL::kMoistureTable = QStringLiteral("JsHslRec");

CDlgJSJL::CDlgJSJL() : CRecordPage(QStringLiteral("试验数据表")), ui(new Ui::CDlgJSJL) {
  ui->setupUi(this);
  setWindowTitle(QStringLiteral("试验数据表"));
  setObjectName(QStringLiteral("pageCDlgJSJL"));
  ui->layoutPage->setContentsMargins(5, 5, 5, 5);
  // The mould's mass and volume, and a tin's mass, are locked only where
  // the mould table or the tin table fills them.
  m_lockedFields = {QStringLiteral("SYXH"), QStringLiteral("JSGMD_SYZ")};
  m_bClickMakesCurrent = true;
}

CDlgJSJL::~CDlgJSJL() { delete ui; }

// Has to run before InitPage, which builds nothing while the owner is null.
void CDlgJSJL::SetOwner(CDlgJS* owner) {
  m_pOwner = owner;
  SetOwnerView(owner);
}

// Creates both grids, connects the handlers, binds each grid to its table and last marks the cells
// filled from tables. Until it has run the grid pointers are unset, which is why the cell helpers
// and OnSetActive test them.
void CDlgJSJL::InitPage() {
  if (!m_pOwner) return;
  m_pGridDensity = CreatePageGrid(128, ui->static1172);
  m_pGridMoisture = CreatePageGrid(129, ui->static1173);
  // The two grids share the height.
  ui->layoutPage->setStretchFactor(m_pGridDensity, 1);
  ui->layoutPage->setStretchFactor(m_pGridMoisture, 1);
  // After the form's own handlers: the cells the mould table fills.
  connect(m_pGridDensity, &CDataGrid::beforeColEdit, this,
          [this](int row, int column, int, bool* cancel) { refuseTableMouldEdit(row, column, cancel); });
  connect(m_pGridDensity, &CDataGrid::fetchCellStyle, this,
          [this](qint64 bookmark, int column, CGridStyle* style) { mouldCellStyle(bookmark, column, style); });
  connect(m_pGridDensity, &CDataGrid::fetchCellTips, this, [this](int, int column, int row, QString* tip) { mouldCellTip(column, row, tip); });
  // Enter and Tab pass over a mould's mass and volume where the mould table fills them.
  m_pGridDensity->AddEntryStopRule(
      this, [this](const QModelIndex& cell) { return !(isMouldCell(cell.column()) && TableMould(cell.row())); });
  connect(m_pGridMoisture, &CDataGrid::beforeColEdit, this,
          [this](int row, int column, int, bool* cancel) { refuseTinEdit(row, column, cancel); });
  connect(m_pGridMoisture, &CDataGrid::fetchCellStyle, this,
          [this](qint64 bookmark, int column, CGridStyle* style) { tinCellStyle(bookmark, column, style); });
  connect(m_pGridMoisture, &CDataGrid::fetchCellTips, this,
          [this](int, int column, int row, QString* tip) { tinCellTip(column, row, tip); });
  // Enter and Tab pass over a tin's mass where the tin table fills it; the
  // mass of a tin the table lacks is a reading of the sheet.
  m_pGridMoisture->AddEntryStopRule(this, [this](const QModelIndex& cell) {
    const int tin = tinOfCell(cell.column());
    return !(tin && TableTin(cell.row(), tin));
  });
  // Same order as the placeholders of kJsjlFilter.
  const QVariantList params{m_pOwner->Borehole(), m_pOwner->Specimen()};
  for (CTestGridCtrl* g : {m_pGridDensity, m_pGridMoisture}) {
    const QString table = g == m_pGridDensity ? kDensityTable : kMoistureTable;
    // InitGrid is told the table but not the grid, so the grid is made current just before it. A
    // table that fails to open gives a message and the loop goes on, so the other grid is still
    // set up.
    MakeGridCurrent(g);
    if (!m_pOwner->InitGrid(table, true, true, true, true, kJsjlFilter, {}, {}, {}, params))
      ui::messageBox(CSpecimenTestForm::kGridFailed.arg(table), MB_OK, this);
  }
  // Comes after InitGrid because it marks columns by name and passes over those the grid does not
  // have.
  ShowMouldSources();
}

// Rebuilds the snapshot of known moulds and tins from the configuration database. A table that
// cannot be opened leaves its map empty, and then none of its cells is locked or coloured. A mould
// added to the table later is found by densityChanged at once, but its cells are locked only after
// this has run again.
void CDlgJSJL::ShowMouldSources() {
  m_moulds.clear();
  CADORecordset rs(&formHost().ConfigDb());
  // The current set's moulds before the common ones, as the lookup finds them.
  if (rs.Open(QStringLiteral("select JST_TBH,JST_TZ,JST_TTJ from JST where PZBZ = -1 or PZBZ = ? order by PZBZ = -1"),
              {formHost().Project().configSet}))
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString number = rs.GetString(QStringLiteral("JST_TBH")).trimmed();
      // The first row of a number wins, and the ordering puts the current set first: with mould 5
      // in both the current and the common set, the current set's mass and volume are kept. The
      // key is in lower case, so "A1" and "a1" are one mould, while the stored number keeps the
      // table's spelling for the messages.
      if (number.isEmpty() || m_moulds.contains(number.toLower())) continue;
      // Rounded as densityChanged rounds them, four places for the mass and two for the volume, so
      // the tip agrees with what the cell is filled with.
      m_moulds.insert(number.toLower(), {number, physcalc::roundCell(physcalc::cellFromVariant(rs.GetFieldValue(1)), 4),
                                         jsTwoPlaces(rs.GetFieldValue(2))});
    }
  // The tins the lookup finds, the current set's before the common ones.
  m_tins.clear();
  CADORecordset tins(&formHost().ConfigDb());
  if (tins.Open(QStringLiteral("select LV_HEHAO from LVHE where PZBZ = -1 or PZBZ = ? order by PZBZ = -1"),
                {formHost().Project().configSet}))
    for (; !tins.IsEOF(); tins.MoveNext()) {
      const QString number = tins.GetString(QStringLiteral("LV_HEHAO")).trimmed();
      if (number.isEmpty() || m_tins.contains(number.toLower())) continue;
      // Only the number is kept: the tip reads a tin's mass from the grid cell, not from here.
      m_tins.insert(number.toLower(), number);
    }
  if (m_pGridMoisture)
    for (const char* f : {"JSHSL_HZL1", "JSHSL_HZL2"})
      if (m_pGridMoisture->ColumnIndex(QLatin1String(f)) >= 0)
        m_pGridMoisture->Column(QLatin1String(f)).SetFetchStyle(true);
  if (!m_pGridDensity) return;
  for (const QString& f : {kJsMouldMass, kJsMouldVolume})
    if (m_pGridDensity->ColumnIndex(f) >= 0) m_pGridDensity->Column(f).SetFetchStyle(true);
  // Cells already on screen may have changed between locked and free, so the grid is painted
  // again.
  m_pGridDensity->update();
}

// The mould of the row if the table knows it, else nothing. It goes by the number now in the grid,
// so clearing or changing that number frees or locks the mass and volume without further
// bookkeeping.
std::optional<CDlgJSJL::Mould> CDlgJSJL::TableMould(int row) const {
  // Callers pass on rows from bookmarks and from the new-row line without checking them, so a row
  // outside the grid has to be answered here.
  if (!m_pGridDensity || row < 0 || row >= m_pGridDensity->RowCount() || m_pGridDensity->ColumnIndex(QStringLiteral("JSGMD_TH")) < 0)
    return std::nullopt;
  const QString number = m_pGridDensity->Column(QStringLiteral("JSGMD_TH")).CellValue(row).toString().trimmed();
  const auto it = m_moulds.find(number.toLower());
  if (number.isEmpty() || it == m_moulds.end()) return std::nullopt;
  return *it;
}

bool CDlgJSJL::isMouldCell(int column) const {
  if (!m_pGridDensity || column < 0 || column >= m_pGridDensity->ColumnCount()) return false;
  const QString f = m_pGridDensity->Column(column).DataField();
  return f.compare(kJsMouldMass, Qt::CaseInsensitive) == 0 || f.compare(kJsMouldVolume, Qt::CaseInsensitive) == 0;
}

// Names the point at the head of a message. It is also part of the text by which moistureChanged
// withdraws its earlier messages, so the same row has to give the same name each time.
QString CDlgJSJL::pointName(CDataGrid* g, int row) const {
  QString number = g->Column(QStringLiteral("SYXH")).CellValue(row).toString().trimmed();
  if (number.isEmpty() && g->RecordCount() <= row) {
    // A row not yet started: the number it will get, one after the points above it.
    int last = 0;
    for (int r = 0; r < g->RecordCount(); ++r)
      last = std::max(last, g->Column(QStringLiteral("SYXH")).CellValue(r).toInt());
    // One above the highest number, not the count of rows: points 1, 2 and 4 give the new row 5.
    number = QString::number(last + 1);
  }
  // arg() with three strings fills the places in one pass, so a borehole name that itself contains
  // "%2" is left as it is. The question mark stands for a stored row without a number.
  return jsjlmsg::kPoint.arg(m_pOwner ? m_pOwner->Borehole() : QString(), m_pOwner ? m_pOwner->Specimen() : QString(),
                         number.isEmpty() ? QStringLiteral("?") : number);
}

// Stops typing into a mass or volume that comes from the mould table and says why. An edit already
// cancelled by an earlier handler is left alone, so no second message appears; a mould the table
// lacks can be typed for.
void CDlgJSJL::refuseTableMouldEdit(int row, int column, bool* cancel) {
  if (*cancel || !isMouldCell(column)) return;
  const std::optional<Mould> mould = TableMould(row);
  if (!mould) return;
  *cancel = true;
  const bool mass = m_pGridDensity->Column(column).DataField().compare(kJsMouldMass, Qt::CaseInsensitive) == 0;
  OutputMessage(pointName(m_pGridDensity, row) + jsjlmsg::kLocked.arg(mass ? QStringLiteral("筒质量") : QStringLiteral("筒容积"), mould->number));
}

void CDlgJSJL::mouldCellStyle(qint64 bookmark, int column, CGridStyle* style) {
  if (!isMouldCell(column)) return;
  // A bookmark of 0 means the row being added, which has none yet; its line is asked of the grid
  // instead.
  const int row = bookmark ? m_pGridDensity->RowOfBookmark(bookmark) : m_pGridDensity->NewRowLine();
  if (TableMould(row)) style->background = kJsFromMouldTable;
}

void CDlgJSJL::mouldCellTip(int column, int row, QString* tip) {
  if (!isMouldCell(column)) return;
  // For tips the row being added arrives as -5 and is turned into its real line. Without this
  // TableMould would reject it as out of range and the new row would have no tip.
  if (row == -5) row = m_pGridDensity->NewRowLine();
  const std::optional<Mould> mould = TableMould(row);
  if (!mould) return;
  const bool mass = m_pGridDensity->Column(column).DataField().compare(kJsMouldMass, Qt::CaseInsensitive) == 0;
  *tip = mass ? jsjlmsg::kJsMassTip.arg(mould->number, jsShownMass(mould->mass)) : jsjlmsg::kJsVolumeTip.arg(mould->number, jsShownVolume(mould->volume));
}

// Gives 1 or 2 for the mass column of that tin and 0 for other columns. Callers use the result
// both as a yes or no and as the digit that completes a field name.
int CDlgJSJL::tinOfCell(int column) const {
  if (!m_pGridMoisture || column < 0 || column >= m_pGridMoisture->ColumnCount()) return 0;
  const QString f = m_pGridMoisture->Column(column).DataField();
  if (f.compare(QLatin1String("JSHSL_HZL1"), Qt::CaseInsensitive) == 0) return 1;
  if (f.compare(QLatin1String("JSHSL_HZL2"), Qt::CaseInsensitive) == 0) return 2;
  return 0;
}

QString CDlgJSJL::tinNumber(int row, int tin) const {
  if (!m_pGridMoisture || row < 0 || row >= m_pGridMoisture->RowCount()) return {};
  const QString field = QStringLiteral("JSHSL_HH%1").arg(tin);
  if (m_pGridMoisture->ColumnIndex(field) < 0) return {};
  return m_pGridMoisture->Column(field).CellValue(row).toString().trimmed();
}

// Answers whether the tin's mass is the table's, and if so gives the number in the table's
// spelling. A typed number that is not in the snapshot gives nothing, and its mass cell stays open
// for typing.
std::optional<QString> CDlgJSJL::TableTin(int row, int tin) const {
  const QString number = tinNumber(row, tin);
  const auto it = m_tins.find(number.toLower());
  if (number.isEmpty() || it == m_tins.end()) return std::nullopt;
  return *it;
}

// The counterpart of refuseTableMouldEdit for the tin masses, with the same respect for an edit
// already cancelled.
void CDlgJSJL::refuseTinEdit(int row, int column, bool* cancel) {
  const int tin = tinOfCell(column);
  if (*cancel || !tin) return;
  const std::optional<QString> number = TableTin(row, tin);
  if (!number) return;
  *cancel = true;
  // The tin's digit is filled in first and the number last, so a percent sign in a tin number
  // cannot be taken for a place still to be filled.
  OutputMessage(pointName(m_pGridMoisture, row) + jsjlmsg::kTinLocked.arg(tin).arg(*number));
}

void CDlgJSJL::tinCellStyle(qint64 bookmark, int column, CGridStyle* style) {
  const int tin = tinOfCell(column);
  if (!tin) return;
  const int row = bookmark ? m_pGridMoisture->RowOfBookmark(bookmark) : m_pGridMoisture->NewRowLine();
  if (!TableTin(row, tin)) return;
  style->background = kJsReadOnlyBack;
  style->foreground = kJsReadOnlyText;
}

void CDlgJSJL::tinCellTip(int column, int row, QString* tip) {
  const int tin = tinOfCell(column);
  if (!tin) return;
  if (row == -5) row = m_pGridMoisture->NewRowLine();
  const QString number = tinNumber(row, tin);
  // A row outside the grid gives a null mass rather than a read beyond the rows.
  const QVariant mass =
      row >= 0 && row < m_pGridMoisture->RowCount() ? m_pGridMoisture->Column(column).CellValue(row) : QVariant();
  // Three situations get their own text: no number yet, a number the table lacks, and a listed tin
  // with its mass. A listed tin whose mass cell is still empty gets the first text, as there is no
  // mass to show.
  if (number.isEmpty()) {
    *tip = jsjlmsg::kTinTipNoNumber;
    return;
  }
  if (!TableTin(row, tin)) {
    *tip = jsjlmsg::kTinTipTyped.arg(number);
    return;
  }
  *tip = mass.isNull() ? jsjlmsg::kTinTipNoNumber : jsjlmsg::kTinTip.arg(number, text::formatFixed(mass.toDouble(), 3));
}

void CDlgJSJL::OnSetActive() {
  // The owner reloads both grids each time the page comes to the front, so it shows the records of
  // the specimen now selected. Before InitPage there is nothing to reload.
  if (m_pOwner && m_pGridDensity && m_pGridMoisture) m_pOwner->ReloadRecordGrids();
  CRecordPage::OnSetActive();
}

void CDlgJSJL::OnGridAddNewDefaults(CTestGridCtrl* grid) {
  // The form's defaults go to the grid that starts the row.
  MakeGridCurrent(grid);
  // The first point of an empty grid takes part; later ones copy the row before.
  if (grid && grid->RecordCount() == 0)
    grid->Column(grid == m_pGridDensity ? QStringLiteral("JSGMD_SYCY") : QStringLiteral("JSHSL_SYCY")).SetValue(-1);
}

void CDlgJSJL::OnGridCellChanged(CTestGridCtrl* grid, const QString& field) {
  if (grid == m_pGridDensity) densityChanged(field);
  else if (grid == m_pGridMoisture) moistureChanged(field);
}

// Works out a density row after a change in any of its cells. The mould is looked up first,
// because its mass and volume enter the soil mass and the wet density; as long as the table has
// the number, both are written again at every edit of the row.
void CDlgJSJL::densityChanged(const QString& field) {
  CDataGrid* g = m_pGridDensity;
  const QString mould = TextOf(g, QStringLiteral("JSGMD_TH"));
  if (!mould.isEmpty()) {
    QVariantList values;
    const physcalc::Lookup found =
        jsLookup(QStringLiteral("select JST_TZ,JST_TTJ from JST where JST_TBH = ? and (PZBZ = -1 or PZBZ = ?)"), mould, &values, 2);
    switch (found) {
      case physcalc::Lookup::Failed:
      case physcalc::Lookup::Missing:
        // The check is told whether the mould number itself was just edited. If it says to stop,
        // soil mass and wet density stay as they were; if not, they are worked out from the mass
        // and volume standing in the row.
        if (!physforms::ContainerLookupGoesOn(found, jsIs(field, "JSGMD_TH"), jsjlmsg::kMouldTable, jsjlmsg::kNoMould.arg(mould)))
          return;
        break;
      case physcalc::Lookup::Found: {
        // The mould's mass is kept to the gram: two places of a kilogram would shift the
        // soil mass by up to 5 g.
        const Cell mass = physcalc::roundCell(physcalc::cellFromVariant(values[0]), 4), volume = jsTwoPlaces(values[1]);
        // Read before the cells are overwritten below, as they could not be compared afterwards.
        // The comparison is with the rounded table values: 2.15 typed against 2.1546 in the table
        // is reported, 2.1546 is not, and neither is an empty cell.
        const Cell typedMass = CellOf(g, kJsMouldMass), typedVolume = CellOf(g, kJsMouldVolume);
        // Values typed before the mould was chosen give way, with a word.
        QStringList replaced;
        if (typedMass && typedMass != mass) replaced << jsShownMass(typedMass) + QStringLiteral(" kg");
        if (typedVolume && typedVolume != volume) replaced << jsShownVolume(typedVolume) + QStringLiteral(" cm3");
        if (!replaced.isEmpty())
          OutputMessage(pointName(g, g->CurrentRow()) + jsjlmsg::kReplaced.arg(mould, jsShownMass(mass), jsShownVolume(volume),
                                                                        replaced.join(QStringLiteral("、"))));
        SetCell(g, kJsMouldMass, mass);
        SetCell(g, kJsMouldVolume, volume);
        break;
      }
    }
  }
  // The mould's mass is read back from the grid, so one line serves both a mass just filled from
  // the table and one typed by hand.
  const Cell soil = compactcalc::soilMass(CellOf(g, QStringLiteral("JSGMD_TTZ")), CellOf(g, QStringLiteral("JSGMD_TZ")));
  SetCell(g, QStringLiteral("JSGMD_SYZ"), soil);
  // A wet density typed over the computed one stands until another cell of its row is edited.
  if (!jsIs(field, "JSGMD_SMD"))
    SetCell(g, QStringLiteral("JSGMD_SMD"), compactcalc::wetDensity(soil, CellOf(g, QStringLiteral("JSGMD_TTJ"))));
}

// Works out a moisture row in two passes: first the mass of each tin that has a number, then the
// weighings of the tin whose cell was edited. The second pass reads the masses the first one
// wrote, so the order matters.
void CDlgJSJL::moistureChanged(const QString& field) {
  CDataGrid* g = m_pGridMoisture;
  // Both tins' masses first: a tin that is not in the table stops the row when its number was typed.
  for (const char* n : {"1", "2"}) {
    const QString number = QStringLiteral("JSHSL_HH") + QLatin1String(n);
    const QString tin = TextOf(g, number);
    // Without a number there is nothing to look up, and the mass in the row is left alone.
    if (tin.isEmpty()) continue;
    QVariantList values;
    const physcalc::Lookup found =
        jsLookup(QStringLiteral("select LV_HEZHONG from LVHE where LV_HEHAO = ? and (PZBZ = -1 or PZBZ = ?)"), tin, &values, 1);
    switch (found) {
      case physcalc::Lookup::Failed:
      case physcalc::Lookup::Missing:
        // Stopping here leaves the whole row, not just this tin: the second pass is skipped for
        // both tins. Only the number just edited is reported to the check as typed.
        if (!physforms::ContainerLookupGoesOn(found, field.compare(number, Qt::CaseInsensitive) == 0, jsjlmsg::kTinTable,
                                              jsjlmsg::kNoTin.arg(tin)))
          return;
        break;
      // The tin's mass as the table gives it (to the milligram), and the soil masses from that same value.
      case physcalc::Lookup::Found:
        // Written to the grid at once, since the second pass takes the tin's mass from there.
        SetCell(g, QStringLiteral("JSHSL_HZL") + QLatin1String(n),
                physcalc::roundCell(physcalc::cellFromVariant(values[0]), 3));
        break;
    }
  }
  for (const char* n : {"1", "2"}) {
    // Completes a column name with the tin's digit, so one body serves both tins: "JSHSL_HZGT"
    // becomes "JSHSL_HZGT2" in the second round.
    auto f = [n](const char* stem) -> QString { return QLatin1String(stem) + QLatin1String(n); };
    compactcalc::TinEdit edit = compactcalc::TinEdit::Other;
    // A tin's mass typed (a tin the table lacks) recomputes the tin as its number does.
    if (field.compare(f("JSHSL_HH"), Qt::CaseInsensitive) == 0 || field.compare(f("JSHSL_HZL"), Qt::CaseInsensitive) == 0)
      edit = compactcalc::TinEdit::Number;
    else if (field.compare(f("JSHSL_HZGT"), Qt::CaseInsensitive) == 0 || field.compare(f("JSHSL_HZST"), Qt::CaseInsensitive) == 0)
      edit = compactcalc::TinEdit::GrossMass;
    else if (field.compare(f("JSHSL_GT"), Qt::CaseInsensitive) == 0 || field.compare(f("JSHSL_ST"), Qt::CaseInsensitive) == 0)
      edit = compactcalc::TinEdit::NetMass;
    // The tin that was not edited keeps its values and its messages. An edit of JSHSL_HZGT2 is
    // Other for tin 1 and GrossMass for tin 2, so only tin 2 is worked out.
    if (edit == compactcalc::TinEdit::Other) continue;
    // Filled by position: tare, gross wet, gross dry, net wet, net dry, moisture. The values share
    // one type, so two in the wrong order would compile and give a wrong moisture.
    const compactcalc::TinRow in{CellOf(g, f("JSHSL_HZL")), CellOf(g, f("JSHSL_HZST")), CellOf(g, f("JSHSL_HZGT")),
                                 CellOf(g, f("JSHSL_ST")),  CellOf(g, f("JSHSL_GT")),   CellOf(g, f("JSHSL_HSL"))};
    const compactcalc::TinRow out = compactcalc::recalcTin(in, edit);
    // What no weighing can give is said, and no moisture is kept from it.
    const physcalc::ContainerRow typed{in.tare, in.wetGross, in.dryGross, in.wet, in.dry, in.moisture};
    const physcalc::ContainerRow done{out.tare, out.wetGross, out.dryGross, out.wet, out.dry, out.moisture};
    const physcalc::TinFaults faults = physcalc::tinFaults(done, 2);
    const physcalc::ContainerRow r = physcalc::withoutImpossibleResults(typed, done, faults);
    // What was said of this tin before goes once the row is computed anew: the pane says what holds now.
    const QString about = pointName(g, g->CurrentRow()) + QStringLiteral("盒%1的").arg(QLatin1String(n));
    // Has to come before the new messages, which begin with the same text and would otherwise be
    // withdrawn with the old ones. The text names the tin as well, so what was said of the other
    // tin of this point stays.
    RetractMessages(about);
    for (const QString& t : faults.texts) OutputMessage(about + t);
    // The tin's mass is not written back: it was either filled by the first pass or typed. The
    // other five cells take the checked values, so a result ruled out above does not reach the
    // grid.
    SetCell(g, f("JSHSL_HZST"), r.containerBefore);
    SetCell(g, f("JSHSL_HZGT"), r.containerAfter);
    SetCell(g, f("JSHSL_ST"), r.before);
    SetCell(g, f("JSHSL_GT"), r.after);
    SetCell(g, f("JSHSL_HSL"), r.result);
  }
}
