/*
 * Keeps one specimen's loaded swelling steps in a grid and draws the swelling ratio against
 * pressure as a curve the technician can shape. Showing a specimen reads its summary row, then its
 * instrument and calibration, then makes missing steps from the configured pressure series, and
 * last binds the grid. The calibration held in memory gives each new or changed pressure its
 * apparatus deformation YQDS. A cell edit is stored first, and only then are the readings taken
 * again and the curve rebuilt. Choosing an instrument or recomputing changes the steps and the
 * summary row through one computed-result store.
 */
#include <algorithm>

#include "peda/forms/collapse/CDlgYHZPZL.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/CollapseChart.h"
#include "peda/forms/collapse/SwellResults.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgYHZPZL.h"

namespace {
namespace yhzmsg {
const QString kSeriesTable = QStringLiteral("打开配置数据库膨胀土压力序列表失败!");
const QString kStepsTable = QStringLiteral("打开数据库有荷载膨胀率试验表失败!");
const QString kInstrumentTable = QStringLiteral("打开数据库固结仪器表失败!");
const QString kSummaryTable = QStringLiteral("打开数据库膨胀土试验汇总表失败!");
const QString kCurveTable = QStringLiteral("打开数据库膨胀土汇总表失败!");
}  // namespace yhzmsg
const QString kLoadedSwellRows = QStringLiteral("PengZhangTuYHZPZL");
// The consolidometers and their calibration come from this configuration set.
constexpr int kLoadedSwellInstrumentSet = 0;
// Empty text is stored as NULL, so an instrument without calibration leaves the two calibration
// columns null rather than blank.
QVariant orNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
constexpr float kLoadedSwellTextHeight = 8.0f;

// Estimates half the text height per byte: "100" at height 8 gives 3 * 8 * 0.5 = 12. Bytes are
// counted in the local encoding, so a character of two bytes counts as wide as the text is high.
float loadedSwellLabelWidth(const QString& text, float h) { return float(text.toLocal8Bit().size()) * h * 0.5f; }
}  // namespace

CDlgYHZPZL::CDlgYHZPZL(QWidget* parent) : CExpansiveCurveForm(parent), ui(new Ui::CDlgYHZPZL) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgYHZPZL"));
  m_nMinWidth = 570;
  m_nMinHeight = 480;
  ui->button1094->setToolTip(QStringLiteral("计算压力膨胀率并重绘曲线"));
  ui->button1174->setToolTip(QStringLiteral("撤销曲线操作"));
  ui->button1175->setToolTip(QStringLiteral("恢复曲线操作"));
  SetupControls(ui->selector, ui->button1093, ui->button1174, ui->button1175);
  connect(ui->button1094, &QPushButton::clicked, this, [this] { OnCompute(); });
  // An instrument chosen, however it is chosen, moves every row's deformation with it.
  connect(ui->combo1310, &QComboBox::currentTextChanged, this, [this] { OnSelectInstrument(); });

}

CDlgYHZPZL::~CDlgYHZPZL() {
  // Runs while this class's overrides and the ui still exist; SaveSummary and LeavingSpecimen need
  // the selector or the grid, and a base destructor could no longer reach them.
  FinishOnce();
  delete ui;
}

QComboBox* CDlgYHZPZL::InstrumentCombo() const { return ui->combo1310; }
// Looked up by id at each call, because every redraw replaces the curve object and a kept pointer
// would dangle. Null when the chart holds no such curve.
CSwellCurve* CDlgYHZPZL::Curve() const { return dynamic_cast<CSwellCurve*>(m_wndGraph.FindGouJian(m_nCurveId)); }

// ============================================================== opening, specimens, instruments

void CDlgYHZPZL::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  OpenChartAndSpecimens();
  {
    CADORecordset rs(&formHost().ConfigDb());
    if (!rs.Open(QStringLiteral("select PZBZ,GJYQ_YQBH from GJYQ where PZBZ = ? order by rowid"), {kLoadedSwellInstrumentSet})) {
      ui::messageBox(yhzmsg::kInstrumentTable, MB_OK, this);
    } else {
      // The combo is already connected, so filling it unblocked would run OnSelectInstrument and
      // store an instrument nobody chose.
      const QSignalBlocker filling(ui->combo1310);
      ui->combo1310->clear();
      for (; !rs.IsEOF(); rs.MoveNext()) ui->combo1310->addItem(rs.GetString(QStringLiteral("GJYQ_YQBH")));
      // The first instrument is only a starting choice; LoadSpecimen replaces it when the
      // specimen's summary names its own. An empty list selects nothing.
      ui->combo1310->setCurrentIndex(ui->combo1310->count() > 0 ? 0 : -1);
    }
  }
  // The grid must exist before LoadSpecimen, which binds it to the specimen's rows.
  CreateGrid(ui->static1075);
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select SJYL,SFBC from PZTYLXL where PZBZ = ? and SFCY = -1 order by SJYL"),
               {formHost().Project().configSet})) {
    ui::messageBox(yhzmsg::kSeriesTable, MB_OK, this);
    // Without the pressure series neither the specimen nor its curve is loaded here.
    return;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    m_series.append(rs.GetDouble(QStringLiteral("SJYL"), 0.0));
    m_seriesFlags.append(rs.GetInt(QStringLiteral("SFBC"), 0));
  }
  // Set only after the whole series is read: LoadSpecimen makes steps only under this flag, so a
  // failed or half-read series is not written as rows.
  m_bSeriesRead = true;
  LoadSpecimen();
  RedrawCurve();
}

void CDlgYHZPZL::LoadInstrumentChoice() {
  if (!ui->selector->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select PZ_YQBH from PengZhangTu where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(yhzmsg::kSummaryTable, MB_OK, this);
    return;
  }
  if (rs.IsEOF()) return;
  const QString stored = rs.GetString(QStringLiteral("PZ_YQBH"));
  // With no instrument stored, the list keeps the one it shows, and LoadCalibration then works
  // from that.
  if (stored.isEmpty()) return;
  // Showing the stored instrument is not a choice; unblocked, it would recompute and rewrite the
  // rows each time a specimen is shown.
  const QSignalBlocker shown(ui->combo1310);
  // An instrument stored with the specimen but gone from the configuration is added to the list,
  // as its rows still depend on it.
  if (ui->combo1310->findText(stored) < 0) ui->combo1310->addItem(stored);
  ui->combo1310->setCurrentIndex(ui->combo1310->findText(stored));
}

void CDlgYHZPZL::LoadCalibration() {
  // The two members belong together: m_takenCalibration holds the texts that go onto the summary
  // row, m_calibration the values worked out from them. With no instrument both stay empty.
  m_calibration.clear();
  m_takenCalibration = {};
  const QString instrument = ui->combo1310->currentText().trimmed();
  if (instrument.isEmpty()) return;
  // The specimen's own instrument keeps the calibration it took when it was
  // chosen; another one shown brings the table's as it stands now.
  if (ui->selector->HasCurrent()) {
    CADORecordset rs(&formHost().ProjectDb());
    // A failed read, a missing summary row and a different instrument all fall through to the
    // configuration's table. Names are compared trimmed and without regard to case.
    if (rs.Open(QStringLiteral("select PZ_YQBH, PZ_YQJZYL, PZ_YQJZBX from PengZhangTu where GCSY = ? and ZKBH = ? and SYBH = ?"),
                {formHost().Project().id, Borehole(), Specimen()}) &&
        !rs.IsEOF() && rs.GetString(QStringLiteral("PZ_YQBH")).trimmed().compare(instrument, Qt::CaseInsensitive) == 0) {
      m_takenCalibration = {rs.GetString(QStringLiteral("PZ_YQJZYL")), rs.GetString(QStringLiteral("PZ_YQJZBX"))};
      m_calibration = StoredCalibration(m_takenCalibration.pressures, m_takenCalibration.deformations);
      return;
    }
  }
  CalibrationToTake(formHost().ConfigDb(), kLoadedSwellInstrumentSet, instrument, &m_takenCalibration);
  m_calibration = StoredCalibration(m_takenCalibration.pressures, m_takenCalibration.deformations);
}

void CDlgYHZPZL::LoadSpecimen() {
  if (!ui->selector->HasCurrent()) return;
  ReadSummaryRow();
  // The specimen's own instrument, when its summary names one, and its calibration.
  LoadInstrumentChoice();
  // Needed before any steps are made, since each new row takes its YQDS from this calibration.
  LoadCalibration();
  // Remembers which instrument the rows' deformations belong to, so that OnSelectInstrument can go
  // back to it when a new choice is refused.
  m_strRowsInstrument = ui->combo1310->currentText();
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select count(*) from PengZhangTuYHZPZL where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(yhzmsg::kStepsTable, MB_OK, this);
  } else if (rs.GetFieldValue(0).toInt() == 0 && m_bSeriesRead && !m_series.isEmpty()) {
    // The outer count is finished with before the write opens its own transaction on the same
    // data.
    rs.Close();
    // Counted again inside the transaction that makes the series: a series
    // another program made meanwhile is found and shown, never made twice.
    const QVariantList key{formHost().Project().id, Borehole(), Specimen()};
    QList<qint64> made;
    const bool stored = physforms::WriteInTransaction(
        kLoadedSwellRows,
        [&](physforms::ResultStore& store) {
          // Starts empty so that, were this function run again, ids from an undone attempt would
          // not remain in the list.
          made.clear();
          CADORecordset held(&store.Db());
          if (!held.Open(QStringLiteral("select count(*) from PengZhangTuYHZPZL where GCSY = ? and ZKBH = ? and SYBH = ?"),
                         key))
            return store.FailSaying(yhzmsg::kStepsTable, held.GetLastError());
          // Steps found now end the transaction successfully with an empty list, so another
          // program's rows are never taken back as this form's own.
          if (held.GetFieldValue(0).toInt() > 0) return true;
          // One row per pressure of the series, each included (-1), with height 20.0, the
          // deformation at that pressure and the series' own summary mark. One failed insert
          // returns false, and the rest are not tried.
          for (int i = 0; i < m_series.size(); ++i) {
            if (!store.Run(QStringLiteral("insert into PengZhangTuYHZPZL (GCSY,SFCY,CSGD,YQDS,SJYL,SFBC,ZKBH,SYBH) "
                                          "VALUES (?,?,?,?,?,?,?,?)"),
                           {formHost().Project().id, -1, 20.0,
                            physcalc::asWritten(swellcalc::apparatusDeformation(m_calibration, m_series[i]), 2),
                            physcalc::asWritten(m_series[i], 2), m_seriesFlags.value(i), Borehole(), Specimen()}))
              return false;
            made.append(store.Db().GetLastInsertId());
          }
          return true;
        },
        this);
    // Ids are handed over only after a successful write; after a failed one there are no rows to
    // take back.
    if (stored) m_made.Take(formHost().ProjectDb(), kLoadedSwellRows, made);
  }
  // The columns are built for the first specimen only; later ones just bind their rows to the same
  // columns.
  BindGrid(!m_pGrid || !m_pGrid->m_bColumnsBuilt);
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgYHZPZL::LeavingSpecimen() {
  // Rows nobody typed into were only shown ready for typing: opening the
  // form stores nothing by itself.
  if (!m_made.TakeBack(CMadeRows::Keep::WholeSeries) || m_bFinished || !m_pGrid || !m_pGrid->DataSource()) return;
  // The rows taken back may still be on show, so the grid is read again. This is skipped when the
  // form is finishing or has no data source.
  m_pGrid->DataSource()->Requery();
  m_pGrid->Rebind();
}

void CDlgYHZPZL::BindGrid(bool rebuild) {
  if (!m_pGrid || !ui->selector->HasCurrent()) return;
  // Ordered by pressure, so the measured points are collected from left to right along the curve.
  if (!InitGrid(kLoadedSwellRows, true, true, true, rebuild, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, QStringLiteral("SJYL"),
                {Borehole(), Specimen()}))
    ui::messageBox(kGridFailed.arg(kLoadedSwellRows), MB_OK, this);
  // Taken straight after binding, so the readings noted are those of the specimen now in the grid.
  TakeReadings();
  m_bHadMarked = false;
  // True when at least one bound row carries the summary mark -1; worked out afresh at each
  // binding so that nothing carries over from the previous specimen.
  for (int row = 0; row < m_pGrid->RecordCount(); ++row)
    m_bHadMarked = m_bHadMarked || m_pGrid->Column(QStringLiteral("SFBC")).CellValue(row).toInt() == -1;
}

void CDlgYHZPZL::OnSelectInstrument() {
  // A choice takes the instrument's calibration as the table stands now.
  m_calibration.clear();
  m_takenCalibration = {};
  if (const QString chosen = ui->combo1310->currentText().trimmed(); !chosen.isEmpty()) {
    CalibrationToTake(formHost().ConfigDb(), kLoadedSwellInstrumentSet, chosen, &m_takenCalibration);
    m_calibration = StoredCalibration(m_takenCalibration.pressures, m_takenCalibration.deformations);
  }
  // Without a grid or a specimen the choice changes only the calibration in memory; nothing is
  // stored.
  if (!m_pGrid || !ui->selector->HasCurrent()) return;
  // Refused: the specimen shown again as stored, with the instrument its rows hold.
  auto showAgain = [this] {
    {
      // Putting the old name back would otherwise fire the signal and run this method again from
      // inside itself.
      const QSignalBlocker back(ui->combo1310);
      ui->combo1310->setCurrentText(m_strRowsInstrument);
    }
    // A form that is closing gets only the old name back; its rows and chart are not loaded again.
    if (m_bFinished) return;
    LoadSpecimen();
    RedrawCurve();
  };
  // The pending edit goes in first, because the deformations below are worked out from the
  // pressures in the database, not from those in the grid.
  if (m_pGrid->DataChanged() && !m_pGrid->Update()) {
    showAgain();
    return;
  }
  // Every row's deformation at its own pressure as stored, read inside the
  // write: a pressure another program changes meanwhile is never stored
  // beside the deformation of the old one.
  const QVariantList key{formHost().Project().id, Borehole(), Specimen()};
  const collapsecalc::Calibration& calibration = m_calibration;
  const QString instrument = ui->combo1310->currentText();
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), kLoadedSwellRows,
      [&](physforms::ResultStore& store) {
        // The instrument goes onto the summary row as shown, with the
        // deformations it gives: a summary row another program changed
        // meanwhile refuses both, and the specimen is shown again as stored.
        CHeaderRow& summary = ShownSummaryHeader();
        // Instrument and calibration are written as one set, so the summary row never names one
        // instrument beside another's calibration. Without a summary row this step is skipped and
        // only the steps are updated.
        if (summary.IsOpen() && !summary.IsEOF() &&
            !SaveShownRow(summary, {{QStringLiteral("PZ_YQBH"), instrument.isEmpty() ? QVariant() : QVariant(instrument)},
                                    {QStringLiteral("PZ_YQJZYL"), orNull(m_takenCalibration.pressures)},
                                    {QStringLiteral("PZ_YQJZBX"), orNull(m_takenCalibration.deformations)}}))
          return store.Told();
        CADORecordset rs(&store.Db());
        if (!rs.Open(QStringLiteral(
                         "select rowid as RID, SJYL from PengZhangTuYHZPZL where GCSY = ? and ZKBH = ? and SYBH = ?"),
                     key))
          return store.FailSaying(yhzmsg::kStepsTable, rs.GetLastError());
        // The updates are collected while the rows are read and run only after the reading has
        // ended, so the table is not changed under an open recordset.
        physforms::ComputedStatements updates;
        for (; !rs.IsEOF(); rs.MoveNext())
          updates.append(
              {QStringLiteral("update PengZhangTuYHZPZL set YQDS = ? where rowid = ?"),
               {physcalc::asWritten(
                    swellcalc::apparatusDeformation(calibration, rs.GetDouble(QStringLiteral("SJYL"), 0.0)), 2),
                rs.GetFieldValue(QStringLiteral("RID"))}});
        return store.Run(updates);
      },
      this);
  // m_strRowsInstrument still holds the former name at this point, which is what showAgain puts
  // back.
  if (outcome != physforms::ResultOutcome::Stored) {
    showAgain();
    return;
  }
  // Moved on only after the store succeeded; from here a later refusal returns to this instrument.
  m_strRowsInstrument = instrument;
  // The ratios and the summary followed the deformations where they were stored.
  ReadSummaryRow();
  CPEDAFormView::RefreshGrid();
  TakeReadings();
  // Comes after the refresh, since the points are collected from the grid's cells and would
  // otherwise carry the old ratios.
  RebuildFromMeasured();
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgYHZPZL::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  // The keys tie the new row to the specimen shown; without them the grid's filter would not find
  // it again. The row starts included (-1) and unmarked (0).
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  grid->Column(QStringLiteral("SFCY")).SetValue(-1);
  grid->Column(QStringLiteral("SFBC")).SetValue(0);
  CPEDAFormView::OnGridAddNew(grid);
}

// ============================================================== rows

bool CDlgYHZPZL::RefusesCell(CTestGridCtrl* grid, int, int column) const {
  // YQDS follows from the calibration and the pressure, so it is refused for typing; a typed value
  // would be overwritten at the next change of either.
  return grid && grid->Column(column).DataField().compare(QLatin1String("YQDS"), Qt::CaseInsensitive) == 0;
}

void CDlgYHZPZL::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CPEDAFormView::OnGridBeforeColEdit(grid, row, column, key, cancel);
  if (cancel || !grid) return;
  const QString f = grid->Column(column).DataField().toUpper();
  // Only turning a mark on needs the count; clearing one, or editing another column, goes straight
  // through.
  if (f != QLatin1String("SFBC") || grid->Column(column).CellValue(row).toInt() != 0) return;
  // Marking one more row: at most three of the specimen's committed rows go to the summary.
  CADORecordset rs(&formHost().ProjectDb());
  int marked = 0;
  if (!rs.Open(QStringLiteral("select count(*) from PengZhangTuYHZPZL where GCSY = ? and SFBC = -1 and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()}))
    ui::messageBox(yhzmsg::kStepsTable, MB_OK, this);
  else
    marked = rs.GetFieldValue(0).toInt();
  // With two marked rows stored the count is 2 and a third mark is let in; with three it is 3,
  // above 2, and the edit is cancelled with a message.
  if (marked > 2) {
    OutputMessage(swellcalc::msg::kTooManyMarked);
    cancel = true;
  }
}

// A changed pressure gets its new YQDS before the row is stored, so both go in with the same
// update. A blanked pressure leaves YQDS as it was.
void CDlgYHZPZL::OnGridColUpdated(CTestGridCtrl*, int column) {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  // A pressure typed takes the apparatus deformation at itself from the
  // instrument chosen, as a new instrument's rows do.
  if (g->Column(column).DataField().compare(QLatin1String("SJYL"), Qt::CaseInsensitive) == 0 &&
      !physforms::TextOf(g, QStringLiteral("SJYL")).trimmed().isEmpty())
    physforms::SetCell(g, QStringLiteral("YQDS"),
                       physcalc::asWritten(swellcalc::apparatusDeformation(
                                               m_calibration, physforms::CellOf(g, QStringLiteral("SJYL")).value_or(0.0)),
                                           2));
  // Stored at once: the ratio, the summary's pairs and its curve follow where
  // the row is stored (a ratio typed over stands until a reading is stored anew).
  if (g->DataChanged() && !g->Update()) return;
  if (ClearGridError()) return;
  // Reached only after the row has been stored, so the readings and the curve come from what the
  // database accepted.
  TakeReadings();
  RebuildFromMeasured();
}

void CDlgYHZPZL::OnCompute() {
  // The recomputation works on stored rows, so a pending edit must go in first; a refused one ends
  // it here.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (ClearGridError() || !ui->selector->HasCurrent()) return;
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  QString retaken;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), kLoadedSwellRows,
      [&](physforms::ResultStore& store) {
        // 计算 takes the specimen's instrument's calibration as the table
        // stands now, for every step alike.
        static const taken::CalibrationColumns columns{"PengZhangTu", "PZ_YQBH", "PZ_YQJZYL", "PZ_YQJZBX"};
        // Runs ahead of the calculations so that they use the retaken calibration. A failure
        // returns false before any of them starts.
        if (!RetakeCalibration(store, formHost().ConfigDb(), kLoadedSwellInstrumentSet, columns, key, &retaken))
          return false;
        // The order matters: the ratio needs the new deformations, and the summary needs the new
        // ratios. The chain stops at the first step that fails.
        return storedresults::Run(store, swellresults::kLoadedSwellDeformation, key) &&
               storedresults::Run(store, swellresults::kLoadedSwellRatio, key) &&
               storedresults::Run(store, swellresults::kLoadedSwellSummary, key);
      },
      this);
  // Said only when the result was stored and the stored calibration really changed; an unchanged
  // one passes without a message.
  if (outcome == physforms::ResultOutcome::Stored && !retaken.isEmpty())
    OutputMessage(CalibrationRetakenText(QStringLiteral("有荷载膨胀率"), key.borehole, key.specimen, retaken));
  // Reloaded whatever the outcome, so that memory, grid and chart end up showing what is stored.
  LoadCalibration();
  if (m_pGrid) CPEDAFormView::RefreshGrid();
  TakeReadings();
  ReadSummaryRow();
  RebuildFromMeasured();
}

// ============================================================== chart

QVector<QPointF> CDlgYHZPZL::CollectMeasuredPoints() const {
  QVector<QPointF> points;
  if (!m_pGrid) return points;
  for (int row = 0; row < m_pGrid->RecordCount(); ++row) {
    // Steps not included (-1) stay in the grid but give no point to the curve.
    if (m_pGrid->Column(QStringLiteral("SFCY")).CellValue(row).toInt() != -1) continue;
    const float r = static_cast<float>(m_pGrid->Column(QStringLiteral("YLPZL")).CellValue(row).toDouble());
    // A ratio within 0.00001 of zero counts as no result: 0.000005 is dropped, while -0.4 is kept,
    // as a specimen may shrink under load.
    if (!(r < -0.00001f || r > 0.00001f)) continue;
    points.append(QPointF(static_cast<float>(m_pGrid->Column(QStringLiteral("SJYL")).CellValue(row).toDouble()), r));
  }
  return points;
}

void CDlgYHZPZL::RemoveCurve() { collapsechart::RemoveCurve(m_wndGraph, &m_nCurveId); }

void CDlgYHZPZL::BuildBackground() {
  DXF* d = NewBackground();
  // Both maxima start at zero, so a specimen with no rows, or with negative ratios only, still
  // gives the axes a defined range.
  double pmax = 0.0, rmax = 0.0;
  if (m_pGrid)
    for (int row = 0; row < m_pGrid->RecordCount(); ++row) {
      // Every row counts here, included or not, so the axes can reach further than the points
      // drawn.
      pmax = std::max(pmax, m_pGrid->Column(QStringLiteral("SJYL")).CellValue(row).toDouble());
      rmax = std::max(rmax, m_pGrid->Column(QStringLiteral("YLPZL")).CellValue(row).toDouble());
    }
  const swellcalc::Division dx = swellcalc::divide(pmax, 10, 50), dy = swellcalc::divide(rmax, 8, 10);
  m_fAxisMaxX = dx.axisMax;
  m_fAxisMaxY = dy.axisMax;
  const float h = kLoadedSwellTextHeight;
  // The grid starts one step below zero to leave room for negative ratios: with a step of 10, k =
  // 0 lies at -10, k = 1 at 0 and k = 2 at 10.
  auto yAt = [&](int k) { return float((k - 1) * dy.step); };
  const float x0 = 0.0f, xn = float(dx.count * dx.step);
  // Both ends are drawn, so a count of 10 gives 11 lines.
  for (int k = 0; k <= dx.count; ++k) {
    const float x = float(k * dx.step);
    d->Draw_Line(x, yAt(0), x, yAt(dy.count), 1.0f);
    const QString label = text::formatFixed(x, 0);
    // Half the estimated width is taken off to centre the label under its line, and one and a half
    // text heights bring it below the lowest gridline.
    d->Draw_Text(x - loadedSwellLabelWidth(label, h) / 2.0f, yAt(0) - 1.5f * h, h, 0.0f, label);
  }
  for (int k = 0; k <= dy.count; ++k) {
    d->Draw_Line(x0, yAt(k), xn, yAt(k), 1.0f);
    // Every gridline carries its value.
    const QString label = QString::number((k - 1) * dy.step);
    d->Draw_Text(x0 - 2.5f * h, yAt(k) - h / 2.0f, h, 0.0f, label);
  }
  const QString title = QStringLiteral("膨胀率与压力关系曲线");
  // Five text heights below the lowest gridline keep the title clear of the pressure labels, which
  // sit at one and a half.
  d->Draw_Text((x0 + xn) / 2.0f - loadedSwellLabelWidth(title, h) / 2.0f, yAt(0) - 5.0f * h, h, 0.0f, title);
  d->Draw_Text(m_fAxisMaxX + 15.0f, -10.0f, h, 0.0f, QStringLiteral("P(kPa)"));
  d->Draw_Text(-10.0f, m_fAxisMaxY + 5.0f, h, 0.0f, QStringLiteral("δep(%)"));
  d->SetCurColor(QStringLiteral("3"));
  // Circles mark the measured points and belong to the background, so they stay in place while the
  // curve is being shaped. The radius follows the axis: a maximum of 500 gives 2.5.
  for (const QPointF& p : CollectMeasuredPoints())
    d->Draw_Circle(static_cast<float>(p.x()), static_cast<float>(p.y()), m_fAxisMaxX / 200.0f, 1.0f);
  m_wndGraph.SetDxf(d);
  m_wndGraph.All();
}

void CDlgYHZPZL::CreateCurve(const QVector<QPointF>& points) {
  // The new curve is handed over by unique_ptr, and m_nCurveId is passed by address so that it
  // follows the replacement; Curve() relies on that id.
  collapsechart::ReplaceCurve(m_wndGraph, &m_nCurveId, std::make_unique<CSwellCurve>(), points);
}

void CDlgYHZPZL::RedrawCurve() {
  RemoveCurve();
  BuildBackground();
  QVector<QPointF> points;
  // True means the stored points decide, even when none are left after filtering; only false
  // brings in the measured points.
  bool stored = false;
  if (ui->selector->HasCurrent()) {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select PZ_YHZCtrlX,PZ_YHZCtrlY from PengZhangTu where GCSY = ? and ZKBH = ? and SYBH = ?"),
                 {formHost().Project().id, Borehole(), Specimen()})) {
      ui::messageBox(yhzmsg::kCurveTable, MB_OK, this);
      stored = true;  // no points at all
    } else if (!rs.IsEOF()) {
      const QString x = rs.GetString(QStringLiteral("PZ_YHZCtrlX")), y = rs.GetString(QStringLiteral("PZ_YHZCtrlY"));
      if (!x.trimmed().isEmpty() && !y.trimmed().isEmpty()) {
        stored = true;
        // The same near-zero limit as in CollectMeasuredPoints, so a stored curve and a measured
        // one leave out the same kind of point.
        for (const QPointF& p : collapsecalc::parseControlPoints(x, y))
          if (p.y() < -0.00001 || p.y() > 0.00001) points.append(p);
      }
    }
  }
  if (!stored) points = CollectMeasuredPoints();
  CreateCurve(points);
  // Follows CreateCurve so that undo starts from the new curve and not from the one it replaced.
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

void CDlgYHZPZL::RebuildFromMeasured() {
  // Unlike RedrawCurve this passes over the stored control points: after a change of readings, a
  // curve shaped for the old ones no longer fits. Only the chart changes; nothing is written here.
  RemoveCurve();
  BuildBackground();
  CreateCurve(CollectMeasuredPoints());
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

// ============================================================== summary

bool CDlgYHZPZL::SaveSummary() {
  // True means nothing stands in the way of leaving: no specimen, no curve or no shape to store.
  // False comes from a refused grid row or from the summary write.
  if (!ui->selector->HasCurrent()) return true;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // The pairs and the curve through the ratios follow the rows where they
  // are stored; what the form stores is a curve its technician shaped.
  const CSwellCurve* c = Curve();
  if (!c) return true;
  QVector<QPointF> points;
  for (const CFPoint& p : c->ControlPoints()) points.append(QPointF(p.x, p.y));
  // Formatted before the comparison, so differences too small to show in the stored text do not
  // count as a new shape.
  const pointlist::Texts t = pointlist::FormatPoints(points, 0, 1);
  // A curve through the measured points, in whatever order the grid shows
  // the rows, is the readings' own: no shape to store.
  const auto byPressure = [](QVector<QPointF> v) {
    // A stable sort keeps points of equal pressure in their given order on both sides.
    std::stable_sort(v.begin(), v.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    return pointlist::FormatPoints(v, 0, 1);
  };
  const pointlist::Texts shaped = byPressure(points), measured = byPressure(CollectMeasuredPoints());
  // Unshaped curves stop here, which keeps a mere visit to the specimen from writing control
  // points.
  if (shaped.x == measured.x && shaped.y == measured.y) return true;
  // Writes the points in the curve's own order; the sorted copies serve the comparison only.
  return WriteSummaryRow({{QStringLiteral("PZ_YHZCtrlX"), t.x}, {QStringLiteral("PZ_YHZCtrlY"), t.y}});
}

QList<physforms::CPageReadings::Source> CDlgYHZPZL::ReadingSources() const {
  // Without a grid or a host there is neither a recordset nor a project to name, so no source is
  // given.
  if (!m_pGrid || !hasFormHost()) return {};
  // The key matches the specimen now selected, and the last member points into the grid's own
  // recordset, so a source must not outlive the grid.
  return {{kLoadedSwellRows,
           QStringLiteral("有荷载膨胀率试验记录"),
           QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"),
           {formHost().Project().id, Borehole(), Specimen()},
           QStringLiteral("SJYL"),
           QStringLiteral("压力%1kPa的"),
           &m_pGrid->m_rs}};
}
