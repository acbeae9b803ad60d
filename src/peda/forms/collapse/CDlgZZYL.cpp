/*
 * Edits the soil layers of one specimen at a time in ShiXianSXYL and shows the pressure worked out
 * from them, which is kept with the staff names in the specimen's ShiXianZZXS row. Moving to
 * another specimen first passes beforeSpecimenMove, which stores the layer and the staff, and then
 * LoadSpecimen, which binds the grid and reads the summary again. Staff names are saved against
 * m_summaryRow as last read, so the row is queried again after a layer or the pressure is stored.
 * finishOnce stores what is still pending when the form closes or is destroyed.
 */
#include "peda/forms/collapse/CDlgZZYL.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "common/SpecimenOrder.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/forms/collapse/CollapseResults.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgZZYL.h"

namespace {
namespace zzylmsg {
const QString kNothingToImport = QStringLiteral("数据导入操作提示:没有试验数据可导入!");
const QString kTipCompute = QStringLiteral("计算土层饱和自重压力");
const QString kTipImport = QStringLiteral("导入已做试验数据");
}  // namespace zzylmsg
const QString kSelfWeightLayers = QStringLiteral("ShiXianSXYL");
// Lists the specimens whose SY_SXXS flag is set; the first fill and the later refills share this
// query, so the order stays the same.
const QString kSelfWeightSpecimens =
    QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang WHERE GCSY = ? and  SY_SXXS <> 0 order by ") + kSpecimenOrder;
}  // namespace

CDlgZZYL::CDlgZZYL(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgZZYL) {
  ui->setupUi(this);
  UseSpecimenSelector(ui->selector);
  setObjectName(QStringLiteral("CDlgZZYL"));
  m_nMinWidth = 565;
  m_nMinHeight = 325;
  UseTestDate(ui->date1098);
  ui->button1094->setToolTip(zzylmsg::kTipCompute);
  ui->button1272->setToolTip(zzylmsg::kTipImport);
  // Keeps Enter in a field from pressing a button, which could start a calculation or an import.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(ui->button1094, &QPushButton::clicked, this, [this] { CalcPressure(); });
  connect(ui->button1272, &QPushButton::clicked, this, [this] { OnImportIndexes(); });
  ui->selector->SetStepTexts(CSpecimenSelector::SpacedFirst, CSpecimenSelector::FirstKeyOnly);
  // The old specimen must be stored before the move, because LoadSpecimen replaces the
  // m_summaryRow that SaveStaff writes to.
  ui->selector->beforeMove = [this] { return beforeSpecimenMove(); };
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] { LoadSpecimen(); });
  // The staff are stored as they are left.
  StoreWhenLeft({ui->combo1146, ui->combo1147, ui->combo1149}, [this] { return m_bFinished || SaveStaff(); });
}

CDlgZZYL::~CDlgZZYL() {
  // Comes before ui is deleted, since SaveStaff reads the staff boxes through it.
  finishOnce();
  delete ui;
}

QString CDlgZZYL::Borehole() const { return ui->selector->Borehole(); }
QString CDlgZZYL::Specimen() const { return ui->selector->Specimen(); }
CSpecimenSelector* CDlgZZYL::Selector() const { return ui->selector; }
QLineEdit* CDlgZZYL::PressureEdit() const { return ui->edit1269; }
QPushButton* CDlgZZYL::Button(int id) const { return findChild<QPushButton*>(QStringLiteral("button%1").arg(id)); }
QComboBox* CDlgZZYL::Combo(int id) const { return findChild<QComboBox*>(QStringLiteral("combo%1").arg(id)); }

void CDlgZZYL::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  // Filled first, because the grid's condition and the summary row both take their keys from the
  // selector.
  ui->selector->Fill(kSelfWeightSpecimens, {formHost().Project().id});
  FillStaffCombos({ui->combo1146, ui->combo1147, ui->combo1149});
  CreateGrid(ui->static1075);
  // With no specimen listed the grid stays unbound, and LoadSpecimen builds its columns once one
  // is chosen.
  if (ui->selector->HasCurrent() &&
      !InitGrid(kSelfWeightLayers, true, true, true, true, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {}, {Borehole(), Specimen()}))
    ui::messageBox(kGridFailed.arg(kSelfWeightLayers), MB_OK, this);
  LoadSummary();
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgZZYL::LoadSpecimen() {
  if (!ui->selector->HasCurrent() || !m_pGrid) return;
  // The columns are asked for just when they have not been built yet; otherwise the existing ones
  // are bound to the new specimen's layers.
  if (!InitGrid(kSelfWeightLayers, true, true, true, !m_pGrid->m_bColumnsBuilt, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {},
                {Borehole(), Specimen()}))
    ui::messageBox(kGridFailed.arg(kSelfWeightLayers), MB_OK, this);
  LoadSummary();
  m_pGrid->setFocus();
}

void CDlgZZYL::LoadSummary() {
  // Cleared before the early returns, so a specimen without a summary row does not show the
  // pressure of the one before.
  ui->edit1269->clear();
  if (!ui->selector->HasCurrent()) return;
  // The row as shown is what the next save of the staff rests on.
  CHeaderRow& rs = m_summaryRow;
  if (!rs.OpenOn(&formHost().ProjectDb(), QStringLiteral("ShiXianZZXS"), formHost().Project().id, Borehole(),
                 Specimen()) ||
      rs.IsEOF())
    return;
  const char* const columns[] = {"SX_SYFZR", "SX_JSFZR", "SX_XHFZR"};
  QComboBox* const combos[] = {ui->combo1146, ui->combo1147, ui->combo1149};
  // An empty stored name leaves the text already in the box standing.
  for (int i = 0; i < 3; ++i) {
    const QString name = rs.GetString(QString::fromLatin1(columns[i]));
    if (!name.isEmpty()) combos[i]->setEditText(name);
  }
  // A missing pressure reads as 0 and leaves the box blank instead of showing a zero.
  const double p = rs.GetDouble(QStringLiteral("SXYL"), 0.0);
  if (p > collapsecalc::kTol) ui->edit1269->setText(text::formatFixed(p, 0));
}

bool CDlgZZYL::CalcPressure() {
  CTestGridCtrl* g = m_pGrid;
  if (!g || !ui->selector->HasCurrent()) return false;
  // The calculation reads the stored layers, so a layer still being typed has to go in first or
  // the result would miss it.
  if (g->DataChanged() && !g->Update()) return false;
  // Without layers nothing is computed, and the pressure already stored stays as it is.
  if (g->RecordCount() <= 0) return false;
  // The pressure is worked out from the layers as stored, as where they are
  // stored, read inside its write.
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  // Runs the kSaturatedPressure rule for this one specimen within the write; the lambda may take
  // the key by reference because the call ends before the key goes out of scope.
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), QStringLiteral("ShiXianZZXS"),
      [&](physforms::ResultStore& store) { return storedresults::Run(store, collapseresults::kSaturatedPressure, key); });
  if (outcome != physforms::ResultOutcome::Stored) return false;
  // The row as stored now (made here when the grid had not listed the
  // specimen) is the one the staff are written onto from now on.
  if (m_summaryRow.IsOpen()) m_summaryRow.Requery();
  ShowStoredPressure();
  // The layers shown are those the pressure was worked out from.
  if (!m_bFinished) CPEDAFormView::RefreshGrid();
  return true;
}

void CDlgZZYL::OnGridColUpdated(CTestGridCtrl* grid, int) {
  // A layer is stored as it is edited: the pressure follows where it is stored.
  if (!grid || !grid->DataChanged() || !grid->Update()) return;
  // Storing the layer may have rewritten the ShiXianZZXS row; with the old reading kept, a later
  // save of the staff could be refused as resting on outdated values.
  if (m_summaryRow.IsOpen()) m_summaryRow.Requery();
  ShowStoredPressure();
}

void CDlgZZYL::ShowStoredPressure() {
  ui->edit1269->clear();
  if (!ui->selector->HasCurrent()) return;
  // Uses a recordset of its own and touches just the pressure box, so staff names being typed
  // survive; LoadSummary would overwrite them.
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select SXYL from ShiXianZZXS where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()}) ||
      rs.IsEOF())
    return;
  const double p = rs.GetDouble(QStringLiteral("SXYL"), 0.0);
  if (p > collapsecalc::kTol) ui->edit1269->setText(text::formatFixed(p, 0));
}

void CDlgZZYL::OnImportIndexes() {
  CTestGridCtrl* g = m_pGrid;
  if (!g || !ui->selector->HasCurrent()) return;
  struct Source {
    const char* sql;
    const char* column;
    QString text;
  } sources[] = {{"select MD_MDV from MiDu where GCSY = ? and ZKBH = ? and SYBH = ?", "MD_MDV", {}},
                 {"select BZ_BZV from BiZhong where GCSY = ? and ZKBH = ? and SYBH = ?", "BZ_BZV", {}},
                 {"select HSL_HSLV from HanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?", "HSL_HSLV", {}}};
  bool any = false;
  for (Source& s : sources) {
    CADORecordset rs(&formHost().ProjectDb());
    // A failed query ends the import before a cell is touched, whereas a table without a row for
    // the specimen is merely passed over.
    if (!rs.Open(QString::fromLatin1(s.sql), {formHost().Project().id, Borehole(), Specimen()})) return;
    if (rs.IsEOF()) continue;
    const double v = rs.GetDouble(QString::fromLatin1(s.column), 0.0);
    // Zero or a value within the tolerance counts as not measured.
    if (v > collapsecalc::kTol) {
      // Rounds through the text that is later parsed back, so a density of 2.654 reaches the layer
      // as 2.65.
      s.text = text::formatFixed(v, 2);
      any = true;
    }
  }
  if (!any) {
    OutputMessage(zzylmsg::kNothingToImport);
    return;
  }
  // The values go into the current layer, so without one there is nowhere to put them.
  if (g->CurrentRow() < 0) return;
  auto put = [g](const char* field, const QString& t) {
    // A value that was not found is set to empty, not skipped: if just the density exists, the
    // layer's SYBZ and SYHSL are blanked.
    g->Column(QString::fromLatin1(field)).SetValue(t.isEmpty() ? QVariant() : QVariant(text::parseLeadingNumber(t)));
  };
  put("SYMD", sources[0].text);
  put("SYBZ", sources[1].text);
  put("SYHSL", sources[2].text);
  if (g->DataChanged()) g->Update();
}

bool CDlgZZYL::SaveStaff() {
  // Counts as success, so that an empty list does not block a move.
  if (!ui->selector->HasCurrent()) return true;
  // The staff go onto the specimen's row as shown; a specimen without one has
  // none made (the row comes with the specimen's test flag).
  const QList<QPair<QString, QVariant>> staff{{QStringLiteral("SX_SYFZR"), ui->combo1146->currentText()},
                                              {QStringLiteral("SX_JSFZR"), ui->combo1147->currentText()},
                                              {QStringLiteral("SX_XHFZR"), ui->combo1149->currentText()}};
  if (SaveShownRow(m_summaryRow, staff)) return true;
  // Refused: the specimen is shown again as stored.
  if (!m_bFinished) LoadSummary();
  return false;
}

bool CDlgZZYL::beforeSpecimenMove() {
  // A layer being typed is written first; a refused row keeps the user here.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // A refused staff keeps the user on the specimen, shown again as stored.
  // The pressure followed the layers where they were stored.
  return SaveStaff();
}

void CDlgZZYL::RefreshGrid() {
  // Read again because specimens may have gained or lost their flag since the last fill.
  ui->selector->Refill(kSelfWeightSpecimens, {formHost().Project().id});
  if (m_pGrid) CPEDAFormView::RefreshGrid();
}

void CDlgZZYL::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  // The grid is filtered on these two keys, so a layer stored without them would not appear under
  // its specimen again.
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  grid->Column(QStringLiteral("SX_SFCY")).SetValue(-1);
  CPEDAFormView::OnGridAddNew(grid);
}

void CDlgZZYL::finishOnce() {
  if (m_bFinished) return;
  // Set before the storing, so that closing followed by destruction stores once, the staff boxes'
  // leave handler does nothing further and a refused save does not reload the form. Results are
  // not looked at here: a refused write does not keep the form open.
  m_bFinished = true;
  if (m_pGrid && m_pGrid->DataChanged()) m_pGrid->Update();
  SaveStaff();
}

void CDlgZZYL::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}


void CDlgZZYL::ShowStoredValues() {
  ShowStoredPressure();
  CPEDAFormView::ShowStoredValues();
}
