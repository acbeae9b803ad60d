#include "peda/forms/strength/CDlgJS.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "common/SpecimenOrder.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/CompactionResults.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgJS.h"

namespace {
namespace jsmsg {
const QString kSummaryTable = QStringLiteral("无法打开击实试验成果汇总表!");
const QString kMoistureTable = QStringLiteral("无法打开击实含水率记录表!");
const QString kDensityTable = QStringLiteral("无法打开击实干密度记录表!");
const QString kNoGravity = QStringLiteral("击实试验：目前数据库没有试样%1-%2的比重记录!");
const QString kTipCorrection = QStringLiteral("如为轻型击实试验,对结果数据进行校正");
}  // namespace jsmsg

const QString kJsSummary = QStringLiteral("JSShiYan");
const QString kJsLight = QStringLiteral("轻型击实法");
const QString kJsHeavy = QStringLiteral("重型击实法");
const QString kJsFilter = QStringLiteral("ZKBH = ? AND SYBH = ?");

// The records of a specimen as the pairing reads them.
bool readJsRecords(const QString& sql, const QVariantList& key, const char* valueField, const char* flagField,
                 QVector<compactcalc::PointRecord>* out) {
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(sql, key)) return false;
  for (; !rs.IsEOF(); rs.MoveNext())
    out->append({rs.GetInt(QStringLiteral("SYXH"), 0), rs.GetInt(QString::fromLatin1(flagField), 0) == -1,
                 physcalc::cellFromVariant(rs.GetFieldValue(QString::fromLatin1(valueField)))});
  return true;
}
}  // namespace

CDlgJS::CDlgJS(QWidget* parent) : CSheetTestForm(cmd::CompactionSummary, parent), ui(new Ui::CDlgJS) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgJS"));
  m_nMinWidth = 760;
  m_nMinHeight = 510;
  BindStaff(QStringLiteral("JSSY_"), ui->date1098, ui->combo1146, ui->combo1147, ui->combo1149);
  ui->radio1248->setChecked(true);
  BindSpecimenRow(ui->selector, ui->button1094, QStringLiteral("计算干密度和平均含水率"), ui->button1093);
  ui->button1252->setToolTip(jsmsg::kTipCorrection);
  ui->button1252->setAutoDefault(false);
  for (QLineEdit* e : {ui->edit1178, ui->edit1180, ui->edit1114}) e->setTextMargins(2, 0, 2, 0);
  m_pageRecord.SetOwner(this);
  m_pageCurve.SetOwner(this);
  m_pageCurve.SetCalculateButton(ui->button1094);
  connect(ui->button1252, &QPushButton::clicked, this, [this] { OnLightCorrection(); });
  // Typed over, a Gs taken from the specific gravity test is the technician's own.
  connect(ui->edit1254, &QLineEdit::textEdited, this, [this] { m_bGravityTaken = false; });
  connect(ui->radio1248, &QRadioButton::clicked, this, [this] { OnLightMethod(); });
  connect(ui->radio1249, &QRadioButton::clicked, this, [this] { OnHeavyMethod(); });
  // Gs, P, wab and Gs2 are stored as they are left; the results follow them where they are stored.
  StoreWhenLeft({ui->edit1254, ui->edit1178, ui->edit1180, ui->edit1114},
                [this] { return Finished() || SaveCurrentSummary(); });
}

CDlgJS::~CDlgJS() {
  FinishOnce();
  ReleaseSheet();
  delete ui;
}

QPushButton* CDlgJS::CalculateButton() const { return ui->button1094; }
QRadioButton* CDlgJS::MethodButton(int method) const { return method == Heavy ? ui->radio1249 : ui->radio1248; }

QLineEdit* CDlgJS::Edit(int id) const {
  switch (id) {
    case 1254: return ui->edit1254;
    case 1178: return ui->edit1178;
    case 1180: return ui->edit1180;
    case 1114: return ui->edit1114;
    case 1157: return ui->edit1157;
    case 1101: return ui->edit1101;
    default: return nullptr;
  }
}

int CDlgJS::GetMethod() const { return ui->radio1249->isChecked() ? Heavy : Light; }
QString CDlgJS::MethodText() const { return GetMethod() == Heavy ? kJsHeavy : kJsLight; }
QString CDlgJS::CoarsePercentText() const { return ui->edit1178->text(); }
QString CDlgJS::AbsorbedMoistureText() const { return ui->edit1180->text(); }
QString CDlgJS::CoarseGravityText() const { return ui->edit1114->text(); }
QString CDlgJS::SpecificGravityText() const { return ui->edit1254->text(); }

QString CDlgJS::SpecimenSql() const {
  return QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang WHERE GCSY = ? and SY_JSSY = -1 order by ") +
         kSpecimenOrder;
}

void CDlgJS::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  FillSpecimens();
  FillStaff();
  m_pageRecord.InitPage();
  if (!CreateSheet(ui->layoutMain, ui->frame1151, {&m_pageRecord, &m_pageCurve})) return;
  LoadSummary();
}

// ============================================================== specimens

void CDlgJS::OnSpecimenChanged() {
  ReloadRecordGrids();
  LoadSummary();
  RedrawCurvePage(m_pageCurve, CurvePage);
}

void CDlgJS::ReloadRecordGrids() {
  if (!Selector()->HasCurrent()) return;
  const QVariantList params{Borehole(), Specimen()};
  for (CTestGridCtrl* g : {m_pageRecord.DensityGrid(), m_pageRecord.MoistureGrid()}) {
    if (!g) continue;
    SetCurrentGrid(g);
    const QString table = g == m_pageRecord.DensityGrid() ? CDlgJSJL::kDensityTable : CDlgJSJL::kMoistureTable;
    if (!InitGrid(table, true, true, true, false, kJsFilter, {}, {}, {}, params))
      ui::messageBox(kGridFailed.arg(table), MB_OK, this);
  }
  m_pageRecord.MakeGridCurrent(m_pageRecord.MoistureGrid());
  m_pageRecord.ShowMouldSources();
}

void CDlgJS::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  // The first row of an empty grid is point 1; later rows are numbered on from the row before.
  if (grid->RecordCount() == 0) grid->Column(QStringLiteral("SYXH")).SetValue(1);
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  CPEDAFormView::OnGridAddNew(grid);
}

// ============================================================== method and results

void CDlgJS::setMethod(int method) {
  MethodButton(method)->setChecked(true);
  const bool light = method == Light;
  for (QWidget* w : {static_cast<QWidget*>(ui->edit1178), static_cast<QWidget*>(ui->edit1180),
                     static_cast<QWidget*>(ui->edit1114), static_cast<QWidget*>(ui->button1252)})
    w->setEnabled(light);
}

void CDlgJS::OnLightMethod() {
  m_bMethodTaken = true;
  setMethod(Light);
}

void CDlgJS::OnHeavyMethod() {
  m_bMethodTaken = true;
  setMethod(Heavy);
  // The heavy method is never corrected: the results are the peak's.
  if (m_pageCurve.Curve()) m_pageCurve.UpdateResults();
}

void CDlgJS::OnLightCorrection() {
  // The correction's inputs are stored, and with them the results read off
  // the stored curve; a curve shaped on the page and not stored shows its own.
  m_bMethodTaken = true;
  if (!SaveSummary()) return;
  ShowStoredResults();
  if (m_pageCurve.Curve()) m_pageCurve.UpdateResults();
}

void CDlgJS::ShowStoredResults() {
  if (!Selector()->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select JSSY_MAXGMD,JSSY_ZYHSL from JSShiYan where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()}) ||
      rs.IsEOF())
    return;
  SetResults(rs.GetDouble(QStringLiteral("JSSY_MAXGMD"), 0.0), rs.GetDouble(QStringLiteral("JSSY_ZYHSL"), 0.0));
}

void CDlgJS::SetResults(double maxDryDensity, double optimumMoisture) {
  m_dMaxDryDensity = std::isfinite(maxDryDensity) && maxDryDensity >= 1e-6 ? maxDryDensity : 0.0;
  m_dOptimumMoisture = std::isfinite(optimumMoisture) && optimumMoisture >= 1e-6 ? optimumMoisture : 0.0;
  ui->edit1157->setText(m_dMaxDryDensity > 0.0 ? text::formatFixed(m_dMaxDryDensity, 2) : QString());
  ui->edit1101->setText(m_dOptimumMoisture > 0.0 ? text::formatFixed(m_dOptimumMoisture, 2) : QString());
}

// ============================================================== calculation

bool CDlgJS::commitGrids() {
  for (CTestGridCtrl* g : {m_pageRecord.DensityGrid(), m_pageRecord.MoistureGrid()})
    if (g && g->DataChanged() && !g->Update()) return false;
  return true;
}

void CDlgJS::OnCalculate() {
  if (!Selector()->HasCurrent() || !commitGrids()) return;
  // The summary's inputs are stored first (and the row made), then every
  // point's mean moisture and dry density and the curve with its results,
  // as they are worked out where the records are stored.
  m_bMethodTaken = true;
  if (!SaveSummary()) return;
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  QStringList lines;
  physforms::StoreComputedResult(
      formHost().ProjectDb(), QStringLiteral("JsGmdRec"),
      [&](physforms::ResultStore& store) {
        return compactresults::WorkPoints(store, key, &lines) && compactresults::WorkCurve(store, key);
      },
      this);
  for (const QString& line : lines) OutputMessage(line);
  for (CTestGridCtrl* g : {m_pageRecord.DensityGrid(), m_pageRecord.MoistureGrid()})
    if (g && g->DataSource()) {
      g->DataSource()->Requery();
      g->Rebind();
    }
  RecordsStored();
}

void CDlgJS::OnGridNotify(CTestGridCtrl* grid) {
  CSheetTestForm::OnGridNotify(grid);
  if (grid && (grid == m_pageRecord.DensityGrid() || grid == m_pageRecord.MoistureGrid())) {
    // The records were typed under the method shown: it is the test's.
    m_bMethodTaken = true;
    RecordsStored();
  }
}

void CDlgJS::RecordsStored() {
  // The curve and results were worked out with the records: the form shows
  // them, and the curve page draws them anew.
  ShowStoredResults();
  if (ActivePage() == CurvePage) m_pageCurve.Redraw();
  else m_pageCurve.ClearDrawnMark();
}

QVector<compactcalc::Point> CDlgJS::GetCurvePoints(bool tell) const {
  if (!Selector()->HasCurrent()) return {};
  const QVariantList key{formHost().Project().id, Borehole(), Specimen()};
  QVector<compactcalc::PointRecord> moisture, density;
  if (!readJsRecords(QStringLiteral("Select SYXH,JSHSL_PJHSL,JSHSL_SYCY from JsHslRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                                  "ORDER BY SYXH"),
                   key, "JSHSL_PJHSL", "JSHSL_SYCY", &moisture)) {
    ui::messageBox(jsmsg::kMoistureTable);
    return {};
  }
  if (!readJsRecords(QStringLiteral("Select SYXH,JSGMD_GMD,JSGMD_SYCY from JsGmdRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                                  "ORDER BY SYXH"),
                   key, "JSGMD_GMD", "JSGMD_SYCY", &density)) {
    ui::messageBox(jsmsg::kDensityTable);
    return {};
  }
  if (moisture.isEmpty() || density.isEmpty()) return {};
  QStringList messages;
  const QVector<compactcalc::Point> points = compactcalc::pairPoints(moisture, density, tell ? &messages : nullptr);
  for (const QString& m : messages) OutputMessage(m);
  return points;
}

// ============================================================== summary

bool CDlgJS::SaveSummary(const QList<QPair<QString, QVariant>>& curve) {
  if (!Selector()->HasCurrent()) return true;
  if (!commitGrids()) return false;
  const QVariantList fields = QVariantList{MethodText()} + StaffValues() +
                              QVariantList{CoarsePercentText(), AbsorbedMoistureText(), CoarseGravityText(),
                                           SpecificGravityText(), GravityTakenMark()};
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select count(*) from JsGmdRec where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(jsmsg::kDensityTable);
    return true;
  }
  const bool hasRecords = rs.GetFieldValue(0).toInt() > 0;
  rs.Close();
  const char* const plainColumns[] = {"JSSY_SYFF",  "JSSY_SYDATE", "JSSY_SYFZR", "JSSY_JSFZR", "JSSY_XHFZR",
                                      "JSSY_ZLBFB", "JSSY_XZHSL",  "JSSY_MGBZ",  "JSSY_BZ",    "JSSY_BZQZ"};
  // The method, date, staff, coarse-fraction values and a stored curve go
  // onto the row as shown; the results are worked out from them where they
  // are stored. A specimen without a row gets one once it has points, for a
  // stored curve, or for a date or staff the user typed.
  // The method goes with them once it is the technician's (a stored curve
  // is worked with it); a default merely shown is not stored by a visit.
  QList<QPair<QString, QVariant>> shown;
  for (int i = 0; i < fields.size(); ++i)
    if (i != 0 || m_bMethodTaken || !curve.isEmpty()) shown.append({QLatin1String(plainColumns[i]), fields[i]});
  shown += curve;
  const bool make = hasRecords || !curve.isEmpty() || StaffTyped();
  // A specimen shown without a row takes nothing the user did not give it:
  // a row made elsewhere meanwhile is left as it is, not refused for the
  // method or apparatus the boxes show.
  const QList<QPair<QString, QVariant>> none;
  if (WriteSummaryRow(kJsSummary, HasSummaryRow() || make ? shown : none, {}, make ? shown : none)) return true;
  LoadSummary();
  return false;
}

void CDlgJS::LoadSummary() {
  if (!Selector()->HasCurrent()) return;
  if (ActivePage() == RecordPage) commitGrids();
  ReadSummaryRow(kJsSummary);
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral(
                   "Select JSSY_SYFF,JSSY_MAXGMD,JSSY_ZYHSL,JSSY_SYFZR,JSSY_SYDATE,JSSY_JSFZR,JSSY_XHFZR,JSSY_ZLBFB,"
                   "JSSY_XZHSL,JSSY_MGBZ,JSSY_BZ,JSSY_BZQZ  from JSShiYan where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(jsmsg::kSummaryTable);
    return;
  }
  ShowStoredDate(rs);
  m_bGravityTaken = false;
  m_bMethodTaken = false;
  if (rs.IsEOF()) {
    // A specimen shows its own method, not the one of the specimen shown
    // before: without one stored, the light method its results are worked with.
    setMethod(Light);
    SetResults(0.0, 0.0);
    ui->edit1178->clear();
    ui->edit1180->clear();
    ui->edit1114->clear();
    GetSpecificGravity();
    return;
  }
  const QString method = rs.GetString(QStringLiteral("JSSY_SYFF"));
  setMethod(method == kJsHeavy ? Heavy : Light);
  SetResults(rs.GetDouble(QStringLiteral("JSSY_MAXGMD"), 0.0), rs.GetDouble(QStringLiteral("JSSY_ZYHSL"), 0.0));
  ui->edit1178->setText(rs.GetString(QStringLiteral("JSSY_ZLBFB")));
  ui->edit1180->setText(rs.GetString(QStringLiteral("JSSY_XZHSL")));
  ui->edit1114->setText(rs.GetString(QStringLiteral("JSSY_MGBZ")));
  const QString gs = rs.GetString(QStringLiteral("JSSY_BZ")).trimmed();
  ui->edit1254->setText(gs);
  m_bGravityTaken = !gs.isEmpty() && rs.GetString(QStringLiteral("JSSY_BZQZ")).trimmed() == gs;
  ShowStoredStaff(rs);
  rs.Close();
  if (gs.isEmpty()) GetSpecificGravity();
}

void CDlgJS::GetSpecificGravity() {
  if (!Selector()->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select BZ_BZV  from BiZhong where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()}))
    return;
  if (rs.IsEOF()) {
    OutputMessage(jsmsg::kNoGravity.arg(Borehole(), Specimen()));
    ui->edit1254->clear();
    return;
  }
  m_dStoredGravity = rs.GetDouble(QStringLiteral("BZ_BZV"), 0.0);
  ui->edit1254->setText(m_dStoredGravity < 1e-6 ? QString() : text::formatFixed(m_dStoredGravity, 2));
  m_bGravityTaken = m_dStoredGravity >= 1e-6;
}

QVariant CDlgJS::GravityTakenMark() const {
  const QString gs = SpecificGravityText().trimmed();
  return m_bGravityTaken && !gs.isEmpty() ? QVariant(gs) : QVariant();
}

void CDlgJS::ShowStoredValues() {
  ShowStoredResults();
  CSheetTestForm::ShowStoredValues();
}
