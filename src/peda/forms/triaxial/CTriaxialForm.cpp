#include "peda/forms/triaxial/CTriaxialForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "common/SpecimenOrder.h"
#include "peda/core/PaneLines.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/triaxial/CTriaxialCurvePage.h"
#include "peda/forms/triaxial/CTriaxialRecordPage.h"
#include "peda/forms/triaxial/TriaxialEnvelope.h"
#include "peda/forms/triaxial/TriaxialResults.h"
#include "peda/forms/triaxial/TriaxialStoredCurves.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "ui_CTriaxialForm.h"

using triaxcalc::Cell;

namespace {
namespace msg {
const QString kTipCalculate = QStringLiteral("计  算");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kRecFailed = QStringLiteral("无法打开数据表SanZouRec!");
const QString kSummaryFailed = QStringLiteral("无法打开三轴试验成果汇总表!");
const QString kApparatusFailed = QStringLiteral("无法打开三轴仪参数表!");
const QString kSeriesFailed = QStringLiteral("无法打开三轴压力序列表!");
const QString kSeriesEmpty = QStringLiteral("三轴压力序列表中没有内容，请向其中添加压力序列!");
const QString kNoRing = QStringLiteral("钢环系数的值不存在!无法进行计算!");
const QString kTableFailed = QStringLiteral("打不开数据表%1!");
const QString kCountFailed = QStringLiteral("三轴试验:读不出%1的试验数据,成果汇总表没有保存");
const QString kReadingsFollowed = QStringLiteral("试样尺寸、固结排水或钢环系数已改变,受影响围压的试验数据已重新计算");
const QString kCurvesFollowed = QStringLiteral("试验数据已改变,存储的%1(含手工调整)已按试验数据重新生成");
const QString kInstrumentKept = QStringLiteral(
    "三轴试验%1-%2:%3的读数由仪器接口文件读入,计算时保留了仪器给出的轴向应变、主应力差和应力比,没有按钢环读数重新计算");
const QString kStrength = QStringLiteral("强度指标");
}  // namespace msg

// -1 is "no value"; any other number shows, negative ones too (a line dragged below the horizontal).
bool noStrength(double v) { return !std::isfinite(v) || std::fabs(v + 1.0) < 1e-6; }

QString strengthText(double v) { return noStrength(v) ? QString() : text::formatFixed(v, 1); }

// A strength value as stored: one decimal, or NULL for "no value".
QVariant strengthValue(double v) {
  if (noStrength(v)) return QVariant();
  return text::roundDecimal(v, 1);
}

double numberOf(const QString& text) { return text::parseLeadingNumber(text.trimmed()); }

// A proving-ring coefficient as the edit shows it: at least two decimals and
// as many more (up to six) as the value has, so that 3.952 is neither shown
// nor used as 3.95.
QString ringText(double v) { return text::formatFixedTrimmed(v, 6, 2); }

double fieldNumber(const CADORecordset& rs, const QString& field) {
  const QVariant v = rs.GetFieldValue(field);
  if (v.isNull()) return 0.0;
  if (v.typeId() == QMetaType::QString) return numberOf(v.toString());
  return v.toDouble();
}

}  // namespace

CTriaxialForm::CTriaxialForm(const triaxial::MethodDef& def, CTriaxialRecordPage* page, CTriaxialCurvePage* curvePage,
                             QWidget* parent)
    : CPEDAFormView(parent), ui(new Ui::CTriaxialForm), m_def(def), m_pPage(page), m_pCurvePage(curvePage) {
  ui->setupUi(this);
  setObjectName(def.formClass);
  m_pPage->setObjectName(def.pageClass);
  // Until the sheet takes them, the pages belong to the form.
  m_pPage->setParent(this);
  m_pPage->hide();
  m_pCurvePage->setParent(this);
  m_pCurvePage->hide();
  m_pCurvePage->SetOwner(this);
  m_pCurvePage->SetCalculateButton(ui->button1094);
  m_nMinWidth = def.minWidth;
  m_nMinHeight = def.minHeight;
  // A written row dates the specimen when it has no date yet (the program's date, no typing).
  UseTestDate(ui->date1098, &m_summaryRow, QStringLiteral("SZ_SYDATE"));
  m_pSelector = ui->selector;
  UseSpecimenSelector(m_pSelector);
  m_pSelector->SetStepTexts(CSpecimenSelector::SpacedFirst, CSpecimenSelector::NoKeys);
  // The list keeps its width and the steps stay flat, as the form always showed them.
  m_pSelector->SetFlatSteps(240);
  // A specimen is left only once its pending row is written (a refused row stays to be mended) and its settings stored.
  m_pSelector->beforeMove = [this] {
    if (!m_pSheet || !m_pPage->CommitGrid()) return false;
    storeSpecimen();
    return true;
  };
  connect(m_pSelector, &CSpecimenSelector::specimenChanged, this, [this] { showSpecimen(); });
  ui->button1094->setToolTip(msg::kTipCalculate);
  ui->button1093->setToolTip(msg::kTipSummary);
  ui->button1094->setEnabled(false);
  ui->edit1101->setTextMargins(2, 0, 2, 0);
  setupStrengthRows();

  connect(ui->button1094, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  connect(ui->combo1102, QOverload<int>::of(&QComboBox::activated), this, [this] { OnApparatusChanged(); });
  // The ring coefficient and the shear rate typed are stored as they are
  // left: the readings follow the coefficient where they are stored.
  StoreWhenLeft({ui->edit1228, ui->edit1101}, [this] {
    if (!m_bFinished) storeRing();
    return true;
  });
  // The date and the staff are stored as they are left.
  StoreWhenLeft({ui->combo1146, ui->combo1147, ui->combo1149, ui->date1098},
                [this] { return m_bFinished || SaveStaff(); });
  const int ids[] = {1244, 1245, 1246, 1247};
  QScrollBar* bars[] = {ui->scroll1244, ui->scroll1245, ui->scroll1246, ui->scroll1247};
  for (int i = 0; i < 4; ++i) {
    QScrollBar* bar = bars[i];
    const int id = ids[i];
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar, id](int action) {
      // Only the arrows count, and the thumb stays in the middle so both stay usable.
      const int direction = action == QAbstractSlider::SliderSingleStepSub ? -1
                            : action == QAbstractSlider::SliderSingleStepAdd ? +1
                                                                             : 0;
      bar->setSliderPosition(0);
      OnVScroll(id, direction);
    });
  }
  m_pTimer = new QTimer(this);
  m_pTimer->setInterval(300);
  connect(m_pTimer, &QTimer::timeout, this, [this] { updateScrollBars(); });
}

CTriaxialForm::~CTriaxialForm() {
  finishOnce();
  // The grid is a member shown inside the record page: it leaves the page before the page goes.
  m_wndGrid.setParent(this);
  delete ui;
}

void CTriaxialForm::EnableCalculate(bool enable) { ui->button1094->setEnabled(enable); }

void CTriaxialForm::setupStrengthRows() {
  const bool total = m_def.hasTotal(), effective = m_def.hasEffective();
  for (QWidget* w : {static_cast<QWidget*>(ui->static1236), static_cast<QWidget*>(ui->edit1211),
                     static_cast<QWidget*>(ui->scroll1244), static_cast<QWidget*>(ui->static1238),
                     static_cast<QWidget*>(ui->edit1212), static_cast<QWidget*>(ui->scroll1245)})
    w->setVisible(total);
  for (QWidget* w : {static_cast<QWidget*>(ui->static1240), static_cast<QWidget*>(ui->edit1213),
                     static_cast<QWidget*>(ui->scroll1246), static_cast<QWidget*>(ui->static1242),
                     static_cast<QWidget*>(ui->edit1214), static_cast<QWidget*>(ui->scroll1247)})
    w->setVisible(effective);
  // The scroll bars nudge the envelope lines of the curve page; until it shows they rest.
  for (QScrollBar* s : {ui->scroll1244, ui->scroll1245, ui->scroll1246, ui->scroll1247}) {
    s->setRange(-1000, 1000);
    s->setValue(0);
    s->setEnabled(false);
  }
}

// ================================================================ the form

void CTriaxialForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_nProjectId = formHost().Project().id;
  m_pSelector->Fill(specimenQuery(), {formHost().Project().id});
  m_bLoading = true;
  FillComboFromConfig(ui->combo1102, QStringLiteral("SELECT SZY_BH FROM SZYQ_CS WHERE PZBZ = ? ORDER BY SZY_BH"),
                      {formHost().Project().configSet});
  ui->combo1102->setCurrentIndex(-1);
  FillStaffCombos({ui->combo1146, ui->combo1147, ui->combo1149});
  m_bLoading = false;

  m_pSheet = new CResizePropertySheet(QStringLiteral("Z"), nullptr, 0);
  m_pSheet->setObjectName(QStringLiteral("sheet"));
  m_pSheet->AddPage(m_pPage, m_pPage->windowTitle());
  m_pSheet->AddPage(m_pCurvePage, m_pCurvePage->windowTitle());
  auto* frameLayout = new QVBoxLayout(ui->frame1151);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  if (!m_pSheet->Create(ui->frame1151)) {
    delete m_pSheet;
    m_pSheet = nullptr;
    return;
  }
  frameLayout->addWidget(m_pSheet);
  m_pPage->OnInitDialog(this);
  if (m_pGrid) {
    // What the rules work out for a row the grid writes is said once it is written (OnNotifyGrid).
    connect(m_pGrid, &CDataGrid::beforeUpdate, this, [this](bool*) {
      if (HasSpecimen()) m_beforeGridWrite = pictureResults();
    });
  }
  ShowApparatus();
  LoadSummary();
  m_pTimer->start();
  if (m_def.method == triaxcalc::Method::CU && m_pGrid) m_pGrid->setFocus();
}

QString CTriaxialForm::specimenQuery() const {
  return QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang where GCSY = ? and %1 = -1 order by %2")
      .arg(sqlIdentifier(m_def.flag), kSpecimenOrder);
}

void CTriaxialForm::showSpecimen() {
  ReadPressureSeries();
  ShowApparatus();
  BindGrids(false);
  LoadSummary();
  followSpecimen();
}

void CTriaxialForm::followSpecimen() {
  if (!m_pSheet) return;
  const bool curveInFront = m_pSheet->GetActiveIndex() == CurvePageIndex;
  if (curveInFront) m_pCurvePage->Redraw();
  m_pCurvePage->ResetDrawnSpecimen(curveInFront);
}


bool CTriaxialForm::HasSpecimen() const { return m_pSelector->HasCurrent(); }
QString CTriaxialForm::Borehole() const { return m_pSelector->Borehole(); }
QString CTriaxialForm::SpecimenNo() const { return m_pSelector->Specimen(); }
int CTriaxialForm::CurrentIndex() const { return m_pSelector->CurrentIndex(); }

void CTriaxialForm::BindGrids(bool rebuildColumns) {
  if (!m_pSheet || !m_pGrid) return;
  const triaxial::RecordTab* tab = m_pPage->CurrentTab();
  if (!tab) return;
  // Without a specimen the grid shows nothing and takes no rows.
  QString where = QStringLiteral("ZKBH = ? AND SYBH = ?");
  QVariantList params{HasSpecimen() ? QVariant(Borehole()) : QVariant(), HasSpecimen() ? QVariant(SpecimenNo()) : QVariant()};
  if (tab->kind != triaxial::TabKind::Shear) {
    where += QStringLiteral(" AND SZ_SYFF = ?");
    params << m_def.methodText;
  }
  if (tab->stage >= 0) {
    where += QStringLiteral(" AND SZ_HSL_SYQH = ?");
    params << tab->stage;
  }
  if (!InitGrid(tab->table, HasSpecimen(), true, true, rebuildColumns, where, {}, {}, {}, params))
    AfxMessageBox(kGridFailed.arg(tab->table));
  layOutSeries(*tab);
}

void CTriaxialForm::RefreshGrid() {
  const bool had = HasSpecimen();
  m_pSelector->Refill(specimenQuery(), {formHost().Project().id});
  const bool lost = had && !HasSpecimen();
  if (!m_pGrid) return;
  if (lost) {
    // The specimen shown no longer takes the test: nothing is shown until another is chosen.
    if (m_pGrid->DataChanged()) m_pGrid->CancelUpdate();
    BindGrids(false);
    LoadSummary();
    followSpecimen();
    return;
  }
  CPEDAFormView::RefreshGrid();
}

void CTriaxialForm::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid || !HasSpecimen()) return;
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(SpecimenNo());
  CPEDAFormView::OnGridAddNew(grid);
}

void CTriaxialForm::OnColUpdatedGrid(CTestGridCtrl* grid, int column) { m_pPage->CalcRow(column); }
void CTriaxialForm::OnAddNewGrid(CTestGridCtrl* grid) { m_pPage->OnAddNewGrid(grid); }

void CTriaxialForm::OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) {
  // A row refused while the page commits it gets the duplicate-key message of
  // the page; the pane keeps the database's own words.
  if (code == kErrUpdate && m_bQuietWriteErrors) OutputMessage(text);
  CPEDAFormView::OnErrorGrid(grid, code, text, response);
}

void CTriaxialForm::OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64) {
  if (grid) physforms::FormatFixedDecimals(grid->m_strTable, grid->Column(column).DataField(), value);
}

// ====================================================== settings and summary

void CTriaxialForm::showStrength() {
  ui->edit1211->setText(strengthText(m_dFrictionAngle));
  ui->edit1212->setText(strengthText(m_dCohesion));
  ui->edit1213->setText(strengthText(m_dEffFrictionAngle));
  ui->edit1214->setText(strengthText(m_dEffCohesion));
}

void CTriaxialForm::SetStrength(double cohesion, double friction, double effCohesion, double effFriction) {
  m_dCohesion = cohesion;
  m_dFrictionAngle = friction;
  m_dEffCohesion = effCohesion;
  m_dEffFrictionAngle = effFriction;
  showStrength();
}

void CTriaxialForm::SetStrengthPair(bool effective, double friction, double cohesion) {
  // A value that is not a number is no value.
  if (!std::isfinite(friction)) friction = -1;
  if (!std::isfinite(cohesion)) cohesion = -1;
  if (effective) {
    m_dEffFrictionAngle = friction;
    m_dEffCohesion = cohesion;
    ui->edit1213->setText(strengthText(friction));
    ui->edit1214->setText(strengthText(cohesion));
  } else {
    m_dFrictionAngle = friction;
    m_dCohesion = cohesion;
    ui->edit1211->setText(strengthText(friction));
    ui->edit1212->setText(strengthText(cohesion));
  }
}

QScrollBar* CTriaxialForm::ScrollBar(int id) const {
  switch (id) {
    case 1244: return ui->scroll1244;
    case 1245: return ui->scroll1245;
    case 1246: return ui->scroll1246;
    case 1247: return ui->scroll1247;
    default: return nullptr;
  }
}

QLineEdit* CTriaxialForm::StrengthEdit(int id) const {
  switch (id) {
    case 1211: return ui->edit1211;
    case 1212: return ui->edit1212;
    case 1213: return ui->edit1213;
    case 1214: return ui->edit1214;
    default: return nullptr;
  }
}

void CTriaxialForm::updateScrollBars() {
  const bool on = m_pSheet && m_pSheet->GetActiveIndex() == CurvePageIndex;
  for (QScrollBar* s : {ui->scroll1244, ui->scroll1245, ui->scroll1246, ui->scroll1247}) s->setEnabled(on);
}

void CTriaxialForm::OnVScroll(int bar, int direction) {
  if (bar < 1244 || bar > 1247) return;
  const bool effective = bar >= 1246, angle = bar == 1244 || bar == 1246;
  CTriaxialEnvelopeLine* line = m_pCurvePage->LineOfPair(effective);
  if (!line) return;
  triaxcurves::Line l{{line->m_ptStart.x, line->m_ptStart.y}, {line->m_ptEnd.x, line->m_ptEnd.y}};
  double& value = effective ? (angle ? m_dEffFrictionAngle : m_dEffCohesion) : (angle ? m_dFrictionAngle : m_dCohesion);
  value = triaxenv::nudgeLine(&l, angle ? triaxenv::Nudge::Angle : triaxenv::Nudge::Shift, direction, value);
  line->m_ptStart = CFPoint(static_cast<float>(l.first.x), static_cast<float>(l.first.y), 0.0f);
  line->m_ptEnd = CFPoint(static_cast<float>(l.second.x), static_cast<float>(l.second.y), 0.0f);
  // Drawn again, the line writes its own angle and intercept into the edits.
  m_pCurvePage->LineMoved(line);
}

void CTriaxialForm::LoadSummary() {
  if (m_pGrid && m_pGrid->DataChanged()) m_pGrid->Update();
  m_bLoading = true;
  m_dCohesion = m_dFrictionAngle = m_dEffCohesion = m_dEffFrictionAngle = -1;
  // The staff and header row as shown: what a save rests on.
  m_summaryRow.Close();
  if (HasSpecimen())
    m_summaryRow.OpenOn(&formHost().ProjectDb(), QStringLiteral("SanZhou"), formHost().Project().id, Borehole(),
                        SpecimenNo());
  if (!HasSpecimen()) {
    ui->edit1228->clear();
    ui->edit1101->clear();
    testdate::Show(ui->date1098, QString());
    showStrength();
    m_bLoading = false;
    return;
  }
  // The row as shown is what the next save of the coefficient rests on.
  CHeaderRow& ringRow = m_ringRow;
  if (!ringRow.OpenOn(&formHost().ProjectDb(), QStringLiteral("SanZouRec"), formHost().Project().id, Borehole(),
                      SpecimenNo(), QStringLiteral("SZ_SYFF = ?"), {m_def.methodText})) {
    AfxMessageBox(msg::kRecFailed);
    m_bLoading = false;
    return;
  }
  const double ring = ringRow.IsEOF() ? 0.0 : fieldNumber(ringRow, QStringLiteral("SZ_GHXS"));
  const double rate = ringRow.IsEOF() ? 0.0 : fieldNumber(ringRow, QStringLiteral("SZ_JQSL"));
  ui->edit1228->setText(ring < 1e-6 ? QString() : ringText(ring));
  ui->edit1101->setText(rate < 1e-6 ? QString() : text::formatFixed(rate, 2));
  m_ringShown[0] = ui->edit1228->text();
  m_ringShown[1] = ui->edit1101->text();

  CADORecordset rs(&formHost().ProjectDb());
  QStringList cols;
  if (m_def.hasTotal()) cols << m_def.cohesionColumn << m_def.frictionColumn;
  if (m_def.hasEffective()) cols << m_def.effCohesionColumn << m_def.effFrictionColumn;
  cols << QStringLiteral("SZ_SYFZR") << QStringLiteral("SZ_SYDATE") << QStringLiteral("SZ_JSFZR") << QStringLiteral("SZ_XHFZR");
  if (!rs.Open(QStringLiteral("Select %1 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?").arg(cols.join(QLatin1Char(','))),
               {formHost().Project().id, Borehole(), SpecimenNo()})) {
    AfxMessageBox(msg::kSummaryFailed);
    showStrength();
    m_bLoading = false;
    return;
  }
  // A specimen without a stored date shows none, not the date of the one shown before.
  testdate::Show(ui->date1098, rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("SZ_SYDATE")));
  if (!rs.IsEOF()) {
    auto read = [&rs](const QString& col) { return rs.IsFieldNull(col) ? -1.0 : rs.GetDouble(col, -1.0); };
    if (m_def.hasTotal()) {
      m_dCohesion = read(m_def.cohesionColumn);
      m_dFrictionAngle = read(m_def.frictionColumn);
    }
    if (m_def.hasEffective()) {
      m_dEffCohesion = read(m_def.effCohesionColumn);
      m_dEffFrictionAngle = read(m_def.effFrictionColumn);
    }
    ui->combo1146->setEditText(rs.GetString(QStringLiteral("SZ_SYFZR")));
    ui->combo1147->setEditText(rs.GetString(QStringLiteral("SZ_JSFZR")));
    ui->combo1149->setEditText(rs.GetString(QStringLiteral("SZ_XHFZR")));
  }
  m_summaryRow.SetShown(staffPairs());
  showStrength();
  m_bLoading = false;
}

void CTriaxialForm::ShowApparatus() {
  if (!HasSpecimen()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select %1 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?").arg(m_def.apparatusColumn),
               {formHost().Project().id, Borehole(), SpecimenNo()})) {
    AfxMessageBox(msg::kSummaryFailed);
    return;
  }
  if (rs.IsEOF()) return;
  const QString number = rs.GetString(m_def.apparatusColumn);
  int found = -1;
  for (int i = 0; i < ui->combo1102->count() && found < 0; ++i)
    if (ui->combo1102->itemText(i).compare(number, Qt::CaseInsensitive) == 0) found = i;
  ui->combo1102->setCurrentIndex(found);
}

void CTriaxialForm::OnApparatusChanged() {
  if (ui->combo1102->currentIndex() < 0) return;
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("SELECT SZY_GHXS FROM SZYQ_CS WHERE SZY_BH = ? AND PZBZ = ?"),
               {ui->combo1102->currentText(), formHost().Project().configSet})) {
    AfxMessageBox(msg::kApparatusFailed);
    return;
  }
  if (rs.IsEOF()) return;
  ui->edit1228->setText(ringText(rs.GetDouble(QStringLiteral("SZY_GHXS"), 0.0)));
  rs.Close();
  // The apparatus chosen for the specimen is an input of its test: the
  // coefficient is stored at once, and the readings follow it in that write.
  storeRing();
}

bool CTriaxialForm::SaveSummary(const QList<QPair<QString, QVariant>>& curve) {
  if (!HasSpecimen()) return true;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  const QString borehole = Borehole(), specimen = SpecimenNo();
  const QString apparatus = ui->combo1102->currentIndex() >= 0 ? ui->combo1102->currentText() : QString();

  const long readings = CountSpecimenRows(borehole, specimen, m_def.shearTable);
  if (readings < 0) {
    // A failed count is not "no readings": nothing is written, and the pane says why.
    OutputMessage(msg::kCountFailed.arg(m_def.shearTable));
    return false;
  }
  // The staff, the apparatus and stored curves go onto the row as shown, as
  // far as the user changed them, the results with them once the specimen
  // has readings. A specimen without a row gets one for its results, for
  // curves stored when it has no readings left, or for a date or staff the
  // user typed.
  const QList<QPair<QString, QVariant>> staff = staffPairs();
  QList<QPair<QString, QVariant>> shown = staff + QList<QPair<QString, QVariant>>{{m_def.apparatusColumn, apparatus}};
  shown += curve;
  QList<QPair<QString, QVariant>> made = m_summaryRow.Typed(staff) ? shown : curve;
  if (readings > 0) {
    // A value of -1 is "none": stored as NULL, also when its partner has a value.
    QList<QPair<QString, QVariant>> results;
    if (m_def.hasTotal())
      results << QPair<QString, QVariant>{m_def.cohesionColumn, strengthValue(m_dCohesion)}
              << QPair<QString, QVariant>{m_def.frictionColumn, strengthValue(m_dFrictionAngle)};
    if (m_def.hasEffective())
      results << QPair<QString, QVariant>{m_def.effCohesionColumn, strengthValue(m_dEffCohesion)}
              << QPair<QString, QVariant>{m_def.effFrictionColumn, strengthValue(m_dEffFrictionAngle)};
    shown = results + shown;
    made = shown;
  }
  const bool saved = SaveShownRow(m_summaryRow, shown, {}, made);
  if (!saved) LoadSummary();
  return saved;
}

bool CTriaxialForm::SaveStaff() {
  if (!HasSpecimen()) return true;
  const QList<QPair<QString, QVariant>> staff = staffPairs();
  const bool saved = SaveShownRow(m_summaryRow, staff, {}, m_summaryRow.Typed(staff) ? staff : QList<QPair<QString, QVariant>>{});
  if (!saved) LoadSummary();
  return saved;
}

QList<QPair<QString, QVariant>> CTriaxialForm::staffPairs() const {
  // The day shown keeps the text the row stores it in ("2026-12-02" from an
  // interface file), so that a date nobody changed is not written again.
  QVariant date;
  if (!testdate::IsEmpty(ui->date1098)) {
    date = testdate::Text(ui->date1098);
    const QString stored = m_summaryRow.IsOpen() && !m_summaryRow.IsEOF()
                               ? m_summaryRow.GetString(QStringLiteral("SZ_SYDATE"))
                               : QString();
    const auto day = [](const QString& text) {
      QList<int> parts;
      for (const QString& p : text.trimmed().split(QLatin1Char('-'))) parts << p.toInt();
      return parts;
    };
    if (!stored.isEmpty() && day(stored) == day(date.toString())) date = stored;
  }
  return {{QStringLiteral("SZ_SYDATE"), date},
          {QStringLiteral("SZ_SYFZR"), ui->combo1146->currentText().trimmed()},
          {QStringLiteral("SZ_JSFZR"), ui->combo1147->currentText().trimmed()},
          {QStringLiteral("SZ_XHFZR"), ui->combo1149->currentText().trimmed()}};
}

bool CTriaxialForm::SaveRingCoefficient() {
  if (!HasSpecimen()) return true;
  const double ring = numberOf(ui->edit1228->text());
  const double rate = numberOf(ui->edit1101->text());
  const bool none = ring < 1e-6 && rate < 1e-6;
  // The coefficient is stored as the apparatus table gives it, not cut to two decimals.
  const QVariant ringValue = none ? QVariant() : QVariant(text::roundDecimal(ring, 6));
  // A rate the box shows empty (cleared, or no number above zero) is stored as none, not as 0.00.
  const QVariant rateValue = rate < 1e-6 ? QVariant() : QVariant(text::roundDecimal(rate, 2));
  // Only what the user changed since the row was shown goes onto it; a
  // specimen without a row gets one, whole, once something was typed or
  // chosen for it: leaving a specimen nobody typed for stores nothing.
  QList<QPair<QString, QVariant>> changed;
  if (ui->edit1228->text() != m_ringShown[0]) changed.append({QStringLiteral("SZ_GHXS"), ringValue});
  if (ui->edit1101->text() != m_ringShown[1]) changed.append({QStringLiteral("SZ_JQSL"), rateValue});
  QList<QPair<QString, QVariant>> made;
  if (!changed.isEmpty() && !(ringValue.isNull() && rateValue.isNull()))
    made = {{QStringLiteral("SZ_SYFF"), m_def.methodText},
            {QStringLiteral("SZ_GHXS"), ringValue},
            {QStringLiteral("SZ_JQSL"), rateValue}};
  if (!SaveShownRow(m_ringRow, changed, {}, made)) {
    LoadSummary();
    return false;
  }
  m_ringShown[0] = ui->edit1228->text();
  m_ringShown[1] = ui->edit1101->text();
  return true;
}

void CTriaxialForm::OnSummaryTable() {
  if (!m_pPage->CommitGrid()) return;
  SaveSummary();
  RunOnMainWindow(cmd::TriaxialSummary);
}

void CTriaxialForm::finishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  // Nothing is written once the project the form belongs to has been closed.
  if (!m_pSheet || !IsOwnProjectOpen(m_nProjectId)) return;
  // The frame has asked about a pending row already; one still pending is written, not lost.
  if (m_pGrid && m_pGrid->DataChanged()) m_pGrid->Update();
  storeSpecimen();
}

void CTriaxialForm::storeSpecimen() {
  // The coefficient first (stored already when the apparatus was chosen):
  // what rests on it is worked out as it is stored; the summary last.
  followWrite([this] { SaveRingCoefficient(); });
  SaveSummary();
}

void CTriaxialForm::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}

// ============================================================ series rows

void CTriaxialForm::LoadPressureSeries(QStringList* series) {
  series->clear();
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("Select SZ_SJYL from SZYLXL where PZBZ = ? and SZ_SFCY = -1"),
               {formHost().Project().configSet})) {
    AfxMessageBox(msg::kSeriesFailed);
    return;
  }
  if (rs.IsEOF()) {
    AfxMessageBox(msg::kSeriesEmpty);
    return;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) *series << rs.GetString(QStringLiteral("SZ_SJYL"));
}

void CTriaxialForm::ReadPressureSeries() { LoadPressureSeries(&m_arrPressureSeries); }

void CTriaxialForm::layOutSeries(const triaxial::RecordTab& tab) {
  if (!m_pGrid || !m_pGrid->DataSource() || tab.pressureField.isEmpty() || !HasSpecimen() ||
      m_pGrid->RecordCount() > 0 || m_arrPressureSeries.isEmpty())
    return;
  // Shown, not stored: the series is stored with the first reading typed
  // into any of its rows, each row as laid out here, and a row is the
  // specimen's row of its pressure whoever stores it first.
  QList<QPair<QString, QVariant>> keys{{QStringLiteral("GCSY"), formHost().Project().id},
                                       {QStringLiteral("ZKBH"), Borehole()},
                                       {QStringLiteral("SYBH"), SpecimenNo()},
                                       {QStringLiteral("SZ_SYFF"), m_def.methodText}};
  if (tab.stage >= 0) keys.append({QStringLiteral("SZ_HSL_SYQH"), tab.stage});
  QStringList identity;
  for (const auto& k : keys) identity << k.first;
  identity << tab.pressureField;
  CADORecordset* rs = m_pGrid->DataSource();
  rs->SetShownRowsStoredTogether(true);
  for (const QString& p : m_arrPressureSeries)
    rs->AppendShownRow(keys + QList<QPair<QString, QVariant>>{
                                  {tab.pressureField, text::roundDecimal(text::parseLeadingNumber(p), 1)}},
                       identity);
  m_pGrid->Rebind();
}

// ============================================================= calculation

double CTriaxialForm::RingCoefficient() const { return numberOf(ui->edit1228->text()); }

storedresults::SpecimenKey CTriaxialForm::ShownKey() const {
  return {formHost().Project().id, Borehole(), SpecimenNo()};
}

triaxcalc::StageDimensions CTriaxialForm::StageDimensions(double pressure) {
  triaxresults::StageRows rows;
  QString table, error;
  if (HasSpecimen() &&
      !triaxresults::readStageRows(formHost().ProjectDb(), m_def.method, ShownKey(), &rows, &table, &error))
    AfxMessageBox(msg::kTableFailed.arg(table));
  triaxcalc::StageDimensions d = triaxcalc::stageDimensions(rows.density, rows.consolidation, pressure);
  if (!d.message.isEmpty()) OutputMessage(d.message);
  return d;
}

void CTriaxialForm::OnCalculate() {
  if (!m_pSheet || m_pSheet->GetActiveIndex() != 0 || !HasSpecimen()) return;
  if (ui->edit1228->text().isEmpty()) {
    AfxMessageBox(msg::kNoRing);
    return;
  }
  if (!m_pPage->CommitGrid()) return;
  const ResultsPicture before = pictureResults();
  const storedresults::SpecimenKey key = ShownKey();
  QStringList said;
  triaxresults::ShearRun run;
  // The stage rows, the coefficient and the readings are read inside the
  // transaction that stores the results: what another program changed
  // before is computed with, and nothing it changes gets in between. A
  // deviator typed over a ring reading is given back to its reading first;
  // then the rules do their own work.
  const auto compute = [&](physforms::ResultStore& store) {
    said.clear();
    run = triaxresults::ShearRun{};
    if (!triaxresults::releaseTypedStresses(store, m_def.method, key)) return false;
    if (m_def.method == triaxcalc::Method::CD && !triaxresults::storeAfterTest(store, key, &said)) return false;
    return triaxresults::storeShearRows(store, m_def.method, key, &run);
  };
  const bool stored = physforms::StoreComputedResult(formHost().ProjectDb(), m_def.shearTable, compute, this) ==
                      physforms::ResultOutcome::Stored;
  for (const QString& line : said + run.said) OutputMessage(line);
  if (stored) {
    if (!run.instrument.empty())
      OutputMessage(msg::kInstrumentKept.arg(Borehole(), SpecimenNo(), triaxresults::readingList(run.instrument)));
    tellWorkedOut(before, false);
    m_pCurvePage->ReadingsChanged();
  }
  // The grid shows the stored results of the tab it shows.
  const triaxial::RecordTab* tab = m_pPage->CurrentTab();
  if (tab && (tab->kind == triaxial::TabKind::Shear || tab->kind == triaxial::TabKind::DensityAfter) && m_pGrid) {
    const qint64 bookmark = m_pGrid->Bookmark();
    BindGrids(false);
    if (bookmark > 0) m_pGrid->SetBookmark(bookmark);
  }
}

// ======================================================= what the rules work out

CTriaxialForm::ResultsPicture CTriaxialForm::pictureResults() const {
  ResultsPicture p;
  if (!HasSpecimen()) return p;
  const QVariantList keys = ShownKey().params();
  CADORecordset rs(&formHost().ProjectDb());
  if (rs.Open(QStringLiteral("select rowid as RID, * from %1 where GCSY = ? and ZKBH = ? and SYBH = ?")
                  .arg(m_def.shearTable),
              keys)) {
    static const QStringList kComputed{
        QStringLiteral("SZ_JQ_ZXYB"),  QStringLiteral("SZ_JQ_YLC"),   QStringLiteral("SZ_JQ_DYL"),
        QStringLiteral("SZ_JQ_YXXYL"), QStringLiteral("SZ_JQ_YXDYL"), QStringLiteral("SZ_JQ_YLB"),
        QStringLiteral("SZ_JQ_YXYLC"), QStringLiteral("SZ_JQ_YXYLH"), QStringLiteral("SZ_JQ_TYB")};
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList values;
      for (const QString& c : kComputed)
        if (rs.GetFieldIndex(c) >= 0) values << rs.GetFieldValue(c).toString();
      p.readings.insert(rs.GetFieldValue(QStringLiteral("RID")).toLongLong(), values.join(QLatin1Char('|')));
    }
    rs.Close();
  }
  QStringList columns;
  if (m_def.hasTotal()) columns << m_def.cohesionColumn << m_def.frictionColumn;
  if (m_def.hasEffective()) columns << m_def.effCohesionColumn << m_def.effFrictionColumn;
  for (const triaxcurves::CurveType& t : triaxcurves::curveTypes(m_def.method)) {
    columns << t.storedX << t.storedY;
    if (!t.lineX.isEmpty()) columns << t.lineX << t.lineY;
  }
  if (rs.Open(QStringLiteral("select %1 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?")
                  .arg(columns.join(QLatin1Char(','))),
              keys) &&
      !rs.IsEOF())
    for (const QString& c : columns) p.summary.insert(c, rs.GetFieldValue(c).toString());
  return p;
}

void CTriaxialForm::tellWorkedOut(const ResultsPicture& before, bool readingsTold) {
  if (!HasSpecimen()) return;
  const ResultsPicture after = pictureResults();
  const QString who = QStringLiteral("三轴试验%1-%2:").arg(Borehole(), SpecimenNo());
  bool readings = false;
  for (auto r = after.readings.cbegin(); r != after.readings.cend() && !readings; ++r)
    readings = before.readings.contains(r.key()) && before.readings.value(r.key()) != r.value();
  if (readingsTold && readings) OutputMessageOnce(who + msg::kReadingsFollowed);
  const auto moved = [&](const QString& column) { return before.summary.value(column) != after.summary.value(column); };
  QStringList followed;
  const QStringList strength{m_def.cohesionColumn, m_def.frictionColumn, m_def.effCohesionColumn,
                             m_def.effFrictionColumn};
  bool strengthMoved = false;
  for (const QString& c : strength) strengthMoved = strengthMoved || (!c.isEmpty() && moved(c));
  if (strengthMoved) followed << msg::kStrength;
  for (const triaxcurves::CurveType& t : triaxcurves::curveTypes(m_def.method))
    if (moved(t.storedX) || moved(t.storedY) || (!t.lineX.isEmpty() && (moved(t.lineX) || moved(t.lineY))))
      followed << t.caption;
  if (!followed.isEmpty()) OutputMessageOnce(who + msg::kCurvesFollowed.arg(followed.join(QStringLiteral("、"))));
  if (!strengthMoved) return;
  // The strength shown is the strength stored now.
  const auto value = [&](const QString& column) {
    const QString v = after.summary.value(column);
    return column.isEmpty() || v.isEmpty() ? -1.0 : numberOf(v);
  };
  SetStrength(value(m_def.cohesionColumn), value(m_def.frictionColumn), value(m_def.effCohesionColumn),
              value(m_def.effFrictionColumn));
}

void CTriaxialForm::followWrite(const std::function<void()>& write) {
  const ResultsPicture before = pictureResults();
  write();
  tellWorkedOut(before, true);
}

void CTriaxialForm::storeRing() {
  if (!HasSpecimen()) return;
  followWrite([this] { SaveRingCoefficient(); });
  m_pCurvePage->ReadingsChanged();
  // The grid shows the readings as worked out with the coefficient stored.
  const triaxial::RecordTab* tab = m_pPage->CurrentTab();
  if (tab && (tab->kind == triaxial::TabKind::Shear || tab->kind == triaxial::TabKind::DensityAfter) && m_pGrid &&
      !m_pGrid->DataChanged()) {
    const qint64 bookmark = m_pGrid->Bookmark();
    BindGrids(false);
    if (bookmark > 0) m_pGrid->SetBookmark(bookmark);
  }
}

void CTriaxialForm::OnNotifyGrid(CTestGridCtrl* grid) {
  CPEDAFormView::OnNotifyGrid(grid);
  std::optional<ResultsPicture> before;
  before.swap(m_beforeGridWrite);
  if (!grid) return;
  const bool shear = grid->m_strTable.compare(m_def.shearTable, Qt::CaseInsensitive) == 0;
  // A reading written is computed by the grid itself; what the rules worked
  // out beside it (the readings of a stage whose dimensions changed, the
  // strength and the stored curves) is said.
  if (before) tellWorkedOut(*before, !shear);
  m_pCurvePage->ReadingsChanged();
}

void CTriaxialForm::DeleteRows() {
  const ResultsPicture before = pictureResults();
  CPEDAFormView::DeleteRows();
  tellWorkedOut(before, true);
  m_pCurvePage->ReadingsChanged();
}

void CTriaxialForm::ShowStoredValues() {
  // The header as stored, staff, ring coefficient and results, unless the
  // technician has changed a value of it here or a row is being typed (it
  // is written first; its store shows the header again).
  const bool headerTyped = m_summaryRow.Typed(staffPairs()) || ui->edit1228->text() != m_ringShown[0] ||
                           ui->edit1101->text() != m_ringShown[1];
  if (HasSpecimen() && !headerTyped && !(m_pGrid && m_pGrid->DataChanged())) {
    LoadSummary();
  } else if (HasSpecimen()) {
    QStringList cols;
    if (m_def.hasTotal()) cols << m_def.cohesionColumn << m_def.frictionColumn;
    if (m_def.hasEffective()) cols << m_def.effCohesionColumn << m_def.effFrictionColumn;
    CADORecordset rs(&formHost().ProjectDb());
    if (!cols.isEmpty() &&
        rs.Open(QStringLiteral("Select %1 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?").arg(cols.join(QLatin1Char(','))),
                {formHost().Project().id, Borehole(), SpecimenNo()})) {
      auto read = [&rs](const QString& col) {
        return rs.IsEOF() || rs.IsFieldNull(col) ? -1.0 : rs.GetDouble(col, -1.0);
      };
      if (m_def.hasTotal()) {
        m_dCohesion = read(m_def.cohesionColumn);
        m_dFrictionAngle = read(m_def.frictionColumn);
      }
      if (m_def.hasEffective()) {
        m_dEffCohesion = read(m_def.effCohesionColumn);
        m_dEffFrictionAngle = read(m_def.effFrictionColumn);
      }
      showStrength();
    }
  }
  CPEDAFormView::ShowStoredValues();
}
