#include "peda/forms/triaxial/CTriaxialRecordPage.h"

#include <QVBoxLayout>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/triaxial/CTriaxialCurvePage.h"
#include "peda/forms/triaxial/CTriaxialForm.h"
#include "peda/forms/triaxial/TriaxialResults.h"
#include "peda/formview/CGridPageLeave.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabCtrlEx.h"

using triaxcalc::Cell;
using triaxial::TabKind;

namespace {

// A cell as a number: empty, null and text without a number read as 0. The
// value, not the shown text, so that the display's decimals do not round it.
double cellNumber(CDataGrid* g, const QString& field) {
  if (g->ColumnIndex(field) < 0) return 0.0;
  const QVariant v = g->Column(field).Value();
  if (v.isNull() || !v.isValid()) return 0.0;
  if (v.typeId() == QMetaType::QString) return text::parseLeadingNumber(v.toString().trimmed());
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && std::isfinite(d) ? d : 0.0;
}

void setResult(CDataGrid* g, const QString& field, const Cell& value) {
  if (g->ColumnIndex(field) < 0) return;
  const QString text = triaxcalc::resultText(value);
  if (g->Column(field).Text() != text) g->Column(field).SetText(text);
}

const QString kInstrumentRowRecomputed =
    QStringLiteral("三轴试验%1-%2:围压%3kPa序号%4的钢环读数已修改,该行不再保留仪器给出的值,已按本行读数重新计算");

// The tin's mass in the configuration (kept empty when the table holds none).
triaxcalc::TinLookup lookupTin(const QString& tin) {
  triaxcalc::TinLookup out;
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select LV_HEZHONG from LVHE where LV_HEHAO = ? and PZBZ = ?"),
               {tin, formHost().Project().configSet})) {
    out.status = physcalc::Lookup::Failed;
    return out;
  }
  if (rs.IsEOF()) return out;
  out.status = physcalc::Lookup::Found;
  out.mass = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("LV_HEZHONG")));
  return out;
}

}  // namespace

CTriaxialRecordPage::CTriaxialRecordPage(QWidget* parent) : QWidget(parent) { setWindowTitle(QStringLiteral("试验记录表")); }

CTriaxialRecordPage::~CTriaxialRecordPage() = default;

CTestGridCtrl* CTriaxialRecordPage::Grid() const { return m_pForm ? m_pForm->GetCurrentGrid() : nullptr; }

const triaxial::RecordTab* CTriaxialRecordPage::CurrentTab() const {
  if (!m_pForm || m_nTab < 0 || m_nTab >= m_pForm->Method().tabs.size()) return nullptr;
  return &m_pForm->Method().tabs[m_nTab];
}

void CTriaxialRecordPage::OnInitDialog(CTriaxialForm* form) {
  if (m_pForm) return;
  m_pForm = form;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(5, 5, 5, 5);
  m_pTabs = new CTabCtrlEx(this);
  m_pTabs->setObjectName(QStringLiteral("tabRecords"));
  root->addWidget(m_pTabs);
  for (const triaxial::RecordTab& tab : form->Method().tabs) {
    auto* holder = new QWidget(m_pTabs);
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    m_pTabs->addTab(holder, tab.caption);
  }
  m_nTab = 0;
  m_pTabs->setCurrentIndex(0);
  form->CreateGrid();
  m_pLeave = new CGridPageLeave(form, this);
  m_pLeave->Watch(Grid());
  placeGrid(0);
  form->ReadPressureSeries();
  form->BindGrids(true);
  form->EnableCalculate(m_nTab == form->Method().shearTab());
  connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) { onCurrentChanged(index); });
}

void CTriaxialRecordPage::placeGrid(int index) {
  CTestGridCtrl* g = Grid();
  QWidget* holder = m_pTabs ? m_pTabs->widget(index) : nullptr;
  if (!g || !holder) return;
  if (g->parentWidget() != holder) {
    g->setParent(holder);
    holder->layout()->addWidget(g);
  }
  g->show();
}

bool CTriaxialRecordPage::CommitGrid() { return CGridPageLeave::CommitPendingRow(m_pForm, Grid()); }

bool CTriaxialRecordPage::SelectTab(int index) {
  if (!m_pTabs || index < 0 || index >= m_pTabs->count()) return false;
  m_pTabs->setCurrentIndex(index);
  return m_nTab == index;
}

void CTriaxialRecordPage::onCurrentChanged(int index) {
  if (m_bSwitching || !m_pForm || index == m_nTab) return;
  auto stay = [this] {
    m_bSwitching = true;
    m_pTabs->setCurrentIndex(m_nTab);
    m_bSwitching = false;
  };
  // Leaving the tab: its pending row is written or the tab stays; after a
  // type mismatch the UU and CD pages also refuse the next tab change once.
  const bool left = m_pForm->Method().method == triaxcalc::Method::CU ? CommitGrid() : m_pLeave->CanLeave();
  if (!left) {
    stay();
    return;
  }
  m_nTab = index;
  placeGrid(index);
  m_pForm->ReadPressureSeries();
  m_pForm->BindGrids(true);
  if (m_pForm->Method().method == triaxcalc::Method::CU && Grid()) Grid()->setFocus();
  m_pForm->EnableCalculate(m_nTab == m_pForm->Method().shearTab());
}

void CTriaxialRecordPage::OnAddNewGrid(CTestGridCtrl* g) {
  const triaxial::RecordTab* tab = CurrentTab();
  if (!g || !tab || !m_pForm->HasSpecimen()) return;
  if (tab->kind == TabKind::Shear) {
    // The first reading of a specimen starts the numbering and takes part.
    if (g->RecordCount() == 0) {
      g->Column(QStringLiteral("SZ_JQ_SYCY")).SetValue(-1);
      g->Column(QStringLiteral("SZ_JQ_SFFZ")).SetValue(0);
      g->Column(QStringLiteral("SYXH")).SetValue(1);
    }
  } else {
    g->Column(QStringLiteral("SZ_SYFF")).SetValue(m_pForm->Method().methodText);
    if (tab->stage >= 0) g->Column(QStringLiteral("SZ_HSL_SYQH")).SetValue(tab->stage);
  }
  m_pForm->OnGridAddNew(g);
}

void CTriaxialRecordPage::CalcRow(int column) {
  CTestGridCtrl* g = Grid();
  const triaxial::RecordTab* tab = CurrentTab();
  if (!g || column < 0 || column >= g->ColumnCount()) return;
  const QString field = g->Column(column).DataField();
  if (!tab) return;
  // A failure point ticked or cleared (or taken out) changes the envelope's circles.
  if (tab->kind == TabKind::Shear && (field.compare(QLatin1String("SZ_JQ_SFFZ"), Qt::CaseInsensitive) == 0 ||
                                      field.compare(QLatin1String("SZ_JQ_SYCY"), Qt::CaseInsensitive) == 0)) {
    m_pForm->CurvePage()->FailurePointsChanged();
    return;  // a tick is no reading: nothing of the row is computed anew
  }
  // A deviator or major stress typed over the row's carries into its other stresses.
  if (tab->kind == TabKind::Shear && (field.compare(QLatin1String("SZ_JQ_YLC"), Qt::CaseInsensitive) == 0 ||
                                      field.compare(QLatin1String("SZ_JQ_DYL"), Qt::CaseInsensitive) == 0)) {
    carryTypedStress(field.compare(QLatin1String("SZ_JQ_DYL"), Qt::CaseInsensitive) == 0);
    return;
  }
  // A volume typed after the test stands; the program works out only one left empty.
  if (tab->kind == TabKind::DensityAfter && field.compare(QLatin1String("SZ_MD_SYTJ"), Qt::CaseInsensitive) == 0 &&
      g->ColumnIndex(triaxresults::volumeSourceColumn()) >= 0)
    g->Column(triaxresults::volumeSourceColumn()).SetValue(QVariant());
  // A result typed over its readings stays until a reading of its row is edited.
  if (m_pForm->ColumnTyping(g->m_strTable, field) == CFieldInfo::Typing::TypedOver) return;
  switch (tab->kind) {
    case TabKind::DensityBefore: calcDensityBefore(); break;
    case TabKind::DensityAfter: calcDensityAfter(); break;
    case TabKind::Shear: calcShear(field); break;
    case TabKind::MoistureBefore:
    case TabKind::MoistureAfter: calcMoisture(field); break;
    default: break;
  }
}

void CTriaxialRecordPage::calcDensityBefore() {
  CTestGridCtrl* g = Grid();
  const Cell density = triaxcalc::densityBefore(
      cellNumber(g, QStringLiteral("SZ_MD_SYZJS")), cellNumber(g, QStringLiteral("SZ_MD_SYZJZ")),
      cellNumber(g, QStringLiteral("SZ_MD_SYZJX")), cellNumber(g, QStringLiteral("SZ_MD_SYGD")),
      cellNumber(g, QStringLiteral("SZ_MD_STZL")));
  setResult(g, QStringLiteral("SZ_MD_MD"), density);
  nameImpossibleDensity(density);
}

void CTriaxialRecordPage::calcDensityAfter() {
  CTestGridCtrl* g = Grid();
  const Cell density =
      triaxcalc::densityAfter(cellNumber(g, QStringLiteral("SZ_MD_SYZL")), cellNumber(g, QStringLiteral("SZ_MD_SYTJ")));
  setResult(g, QStringLiteral("SZ_MD_MD"), density);
  nameImpossibleDensity(density);
}

void CTriaxialRecordPage::nameImpossibleDensity(const Cell& density) {
  // The row is the specimen's at its confining pressure; what was said of it
  // before goes, and a density no soil has (readings typed a row or a column
  // off) is said again while it stands.
  const QString where =
      QStringLiteral("三轴试验:试样%1-%2围压%3kPa的")
          .arg(m_pForm->Borehole(), m_pForm->SpecimenNo(),
               text::shortestText(physforms::CellOf(Grid(), QStringLiteral("SZ_MD_WY")).value_or(0.0)));
  RetractMessages(where);
  if (density)
    if (const QString range = physcalc::outOfRange(physcalc::Quantity::Density, *density, 2); !range.isEmpty())
      OutputMessage(where + range);
}

triaxresults::StressSource CTriaxialRecordPage::rowSource() const {
  CTestGridCtrl* g = Grid();
  if (!g || g->ColumnIndex(triaxresults::sourceColumn()) < 0) return triaxresults::StressSource::Readings;
  const Cell mark = physforms::CellOf(g, triaxresults::sourceColumn());
  return static_cast<triaxresults::StressSource>(mark ? int(*mark) : 0);
}

void CTriaxialRecordPage::setRowSource(triaxresults::StressSource source) {
  CTestGridCtrl* g = Grid();
  if (!g || g->ColumnIndex(triaxresults::sourceColumn()) < 0 || rowSource() == source) return;
  g->Column(triaxresults::sourceColumn())
      .SetValue(source == triaxresults::StressSource::Readings ? QVariant() : QVariant(int(source)));
}

void CTriaxialRecordPage::calcShear(const QString& field) {
  CTestGridCtrl* g = Grid();
  const triaxcalc::Method method = m_pForm->Method().method;
  const bool instrument = rowSource() == triaxresults::StressSource::Instrument;
  const bool ringReading = field.compare(QLatin1String("SZ_JQ_GHDS"), Qt::CaseInsensitive) == 0;
  if (instrument && !ringReading) {
    // A row an instrument gave keeps its strain and stresses; what rests on
    // the stress and the reading corrected follows.
    const triaxcalc::ShearOutput out = triaxcalc::stressesFromTyped(
        method, cellNumber(g, QStringLiteral("SZ_JQ_WY")),
        method == triaxcalc::Method::CU ? cellNumber(g, QStringLiteral("SZ_JQ_KXSYL")) : 0.0,
        physforms::CellOf(g, QStringLiteral("SZ_JQ_DYL")), true);
    if (physforms::CellOf(g, QStringLiteral("SZ_JQ_DYL"))) setDerivedStresses(out, false);
    return;
  }
  triaxcalc::ShearInput in;
  in.sigma3 = cellNumber(g, QStringLiteral("SZ_JQ_WY"));
  in.deformation = cellNumber(g, QStringLiteral("SZ_JQ_ZXBX"));
  in.ring = cellNumber(g, QStringLiteral("SZ_JQ_GHDS"));
  if (method == triaxcalc::Method::CU) in.pore = cellNumber(g, QStringLiteral("SZ_JQ_KXSYL"));
  if (method == triaxcalc::Method::CD) in.drained = cellNumber(g, QStringLiteral("SZ_JQ_JQPSL"));
  const triaxcalc::ShearOutput out =
      triaxcalc::computeShearRow(method, in, m_pForm->RingCoefficient(), m_pForm->StageDimensions(in.sigma3));
  for (const QString& m : out.messages) OutputMessage(m);
  setResult(g, QStringLiteral("SZ_JQ_ZXYB"), out.strain);
  setResult(g, QStringLiteral("SZ_JQ_YLC"), out.deviator);
  setResult(g, QStringLiteral("SZ_JQ_DYL"), out.major);
  setDerivedStresses(out, true);
  // Worked out from its readings now, the row is theirs again.
  if (instrument)
    OutputMessage(kInstrumentRowRecomputed.arg(m_pForm->Borehole(), m_pForm->SpecimenNo(),
                                               triaxcalc::messagePressure(in.sigma3),
                                               physforms::TextOf(g, QStringLiteral("SYXH"))));
  setRowSource(triaxresults::StressSource::Readings);
}

void CTriaxialRecordPage::carryTypedStress(bool major) {
  CTestGridCtrl* g = Grid();
  const triaxcalc::Method method = m_pForm->Method().method;
  // Emptied, the others go with it, until the readings are computed again.
  const Cell typed = physforms::CellOf(g, major ? QStringLiteral("SZ_JQ_DYL") : QStringLiteral("SZ_JQ_YLC"));
  const triaxcalc::ShearOutput out = triaxcalc::stressesFromTyped(
      method, cellNumber(g, QStringLiteral("SZ_JQ_WY")),
      method == triaxcalc::Method::CU ? cellNumber(g, QStringLiteral("SZ_JQ_KXSYL")) : 0.0, typed, major);
  setResult(g, major ? QStringLiteral("SZ_JQ_YLC") : QStringLiteral("SZ_JQ_DYL"), major ? out.deviator : out.major);
  setDerivedStresses(out, false);
  // The typed stress stands until a reading of the row is corrected or the
  // button computes the row; a row an instrument gave stays the instrument's.
  if (rowSource() != triaxresults::StressSource::Instrument) setRowSource(triaxresults::StressSource::Typed);
}

void CTriaxialRecordPage::setDerivedStresses(const triaxcalc::ShearOutput& out, bool volumetric) {
  CTestGridCtrl* g = Grid();
  const triaxcalc::Method method = m_pForm->Method().method;
  if (method == triaxcalc::Method::CU) {
    setResult(g, QStringLiteral("SZ_JQ_YXXYL"), out.effectiveMinor);
    setResult(g, QStringLiteral("SZ_JQ_YXDYL"), out.effectiveMajor);
    setResult(g, QStringLiteral("SZ_JQ_YLB"), out.ratio);
    setResult(g, QStringLiteral("SZ_JQ_YXYLC"), out.halfDifference);
    setResult(g, QStringLiteral("SZ_JQ_YXYLH"), out.halfSum);
  } else if (method == triaxcalc::Method::CD) {
    setResult(g, QStringLiteral("SZ_JQ_YLB"), out.ratio);
    if (volumetric) setResult(g, QStringLiteral("SZ_JQ_TYB"), out.volumetricStrain);
  }
}

void CTriaxialRecordPage::calcMoisture(const QString& field) {
  CTestGridCtrl* g = Grid();
  using triaxcalc::MoistureColumn;
  MoistureColumn edited = MoistureColumn::Other;
  const QString f = field.toUpper();
  if (f == QLatin1String("SZ_HSL_HH")) edited = MoistureColumn::Tin;
  else if (f == QLatin1String("SZ_HSL_HZL")) edited = MoistureColumn::Tare;
  else if (f == QLatin1String("SZ_HSL_HZST")) edited = MoistureColumn::WetWithTin;
  else if (f == QLatin1String("SZ_HSL_HZGT")) edited = MoistureColumn::DryWithTin;
  else if (f == QLatin1String("SZ_HSL_ST")) edited = MoistureColumn::Wet;
  else if (f == QLatin1String("SZ_HSL_GT")) edited = MoistureColumn::Dry;
  const QString tin = physforms::TextOf(g, QStringLiteral("SZ_HSL_HH"));
  // The tin's mass is taken when its number is typed: a row corrected later
  // keeps the tare it took, whatever the tin table says since.
  const triaxcalc::TinLookup lookup =
      tin.isEmpty() || edited != MoistureColumn::Tin ? triaxcalc::TinLookup{} : lookupTin(tin);
  triaxcalc::MoistureRow row{physforms::CellOf(g, QStringLiteral("SZ_HSL_HZL")), physforms::CellOf(g, QStringLiteral("SZ_HSL_HZST")),
                             physforms::CellOf(g, QStringLiteral("SZ_HSL_HZGT")), physforms::CellOf(g, QStringLiteral("SZ_HSL_ST")),
                             physforms::CellOf(g, QStringLiteral("SZ_HSL_GT")), physforms::CellOf(g, QStringLiteral("SZ_HSL_HSL"))};
  const triaxcalc::MoistureOutcome out = triaxcalc::computeMoisture(row, edited, tin, lookup);
  if (!out.refusal.isEmpty()) OutputMessage(out.refusal);
  if (out.stopped) return;
  physforms::SetCell(g, QStringLiteral("SZ_HSL_HZL"), out.row.tare);
  physforms::SetCell(g, QStringLiteral("SZ_HSL_HZST"), out.row.wetWithTin);
  physforms::SetCell(g, QStringLiteral("SZ_HSL_HZGT"), out.row.dryWithTin);
  physforms::SetCell(g, QStringLiteral("SZ_HSL_ST"), out.row.wet);
  physforms::SetCell(g, QStringLiteral("SZ_HSL_GT"), out.row.dry);
  physforms::SetCell(g, QStringLiteral("SZ_HSL_HSL"), out.row.moisture);
  // Which masses were typed, for the rule that works the stored row out:
  // the soil's own, or those with the tin.
  const QString mark = triaxresults::massesTypedColumn();
  if (g->ColumnIndex(mark) < 0) return;
  QVariant typed;
  if (edited == MoistureColumn::Wet || edited == MoistureColumn::Dry) typed = -1;
  else if (edited != MoistureColumn::WetWithTin && edited != MoistureColumn::DryWithTin) return;
  if (g->Column(mark).Value().isNull() != typed.isNull()) g->Column(mark).SetValue(typed);
}
