/*
 * Runs the direct shear form for one specimen and one shearing method at a time, with record pages
 * for shearing, moisture and density and a curve page for the strength line. Specimen and method
 * together filter the grids, and the method picks the ZhiJian columns that hold angle and
 * cohesion, so a change of either rebinds the grids, reads the summary again and redraws the curve
 * page. After shearing records are stored, the results are read back from the database. A method
 * change first saves under the old method, which m_nMethod remembers because the radio buttons
 * have already moved.
 */
#include "peda/forms/strength/CDlgZJ.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "common/SpecimenOrder.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/DirectShearCalc.h"
#include "peda/forms/strength/DirectShearResults.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgZJ.h"

namespace {
namespace zjmsg {
const QString kRecordTable = QStringLiteral("无法打开直剪试验剪切记录表!");
const QString kSeriesTable = QStringLiteral("无法打开直剪压力序列表!");
const QString kSeriesEmpty = QStringLiteral("直剪压力序列表中没有内容，请向其中添加压力序列!");
const QString kSummaryTable = QStringLiteral("无法打开直剪试验成果汇总表!");
const QString kNoApparatus = QStringLiteral("直剪试验:直剪仪参数表中没有直剪仪,新记录的直剪仪编号留空,请先在直剪仪参数表中添加");
// %1 takes the apparatus number; OnCalculate shows this once for each apparatus it could not work
// with.
const QString kCannotCalculate = QStringLiteral("无法计算!直剪仪率定记录表中不存在%1号直剪仪的测力计系数.");
}  // namespace zjmsg

const QString kZjSummary = QStringLiteral("ZhiJian");
const QString kZjShearTable = QStringLiteral("ZhiJianRec");
// The three placeholders are bound by position: borehole, specimen, method text, in the order
// BindGrids lists them.
const QString kZjFilter = QStringLiteral("ZKBH = ? AND SYBH = ? AND ZJ_SYFF = ?");

// A missing result becomes a null value, so it stays distinct from a result of 0.0 in the stored
// row.
QVariant zjNullable(std::optional<double> v) { return v ? QVariant(physcalc::asWritten(*v, 1)) : QVariant(); }
}  // namespace

CDlgZJ::CDlgZJ(QWidget* parent) : CSheetTestForm(cmd::DirectShearSummary, parent), ui(new Ui::CDlgZJ) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgZJ"));
  m_nMinWidth = 680;
  m_nMinHeight = 380;
  BindStaff(QStringLiteral("ZJ_"), ui->date1098, ui->combo1146, ui->combo1147, ui->combo1149);
  ui->radio1125->setChecked(true);
  BindSpecimenRow(ui->selector, ui->button1094, QStringLiteral("计算剪应力"), ui->button1093);
  for (QScrollBar* bar : {ui->scroll1251, ui->scroll1252}) {
    // Resting at 0 in the middle of the range leaves room on both sides, so both arrows can act on
    // every click.
    bar->setRange(-1000, 1000);
    bar->setValue(0);
    bar->setEnabled(false);
    const int id = bar == ui->scroll1251 ? 1251 : 1252;
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar, id](int action) {
      // Only the arrows count; the thumb stays where it is.
      const int direction = action == QAbstractSlider::SliderSingleStepSub ? +1
                            : action == QAbstractSlider::SliderSingleStepAdd ? -1
                                                                             : 0;
      // Qt emits actionTriggered after moving the slider position but before taking it over as the
      // value. Putting the position back to 0 here keeps the value at 0, so the bar never drifts
      // towards an end where an arrow would stop working.
      bar->setSliderPosition(0);
      OnVScroll(id, direction);
    });
  }
  m_pageShear.SetOwner(this);
  m_pageMoisture.SetOwner(this);
  m_pageDensity.SetOwner(this);
  m_pageCurve.SetOwner(this);
  // The same button serves the specimen row, bound above as 计算剪应力, and the curve page.
  m_pageCurve.SetCalculateButton(ui->button1094);
  // The signal is clicked, not toggled: setMethodIndex checks a button from code, and that must
  // not run OnMethodChanged, which would save and reload in the middle of a load or a rollback.
  for (QRadioButton* r : {ui->radio1125, ui->radio1126, ui->radio1127})
    connect(r, &QRadioButton::clicked, this, [this] { OnMethodChanged(); });
  // The arrows are usable on the curve page alone. A poll every 300 ms follows the page in front,
  // so a page change shows on them within about that time.
  m_pTimer = new QTimer(this);
  m_pTimer->setInterval(300);
  connect(m_pTimer, &QTimer::timeout, this, [this] { updateScrollBars(); });
}

CDlgZJ::~CDlgZJ() {
  // ui is deleted last: GetMethod, SetResults and the other methods work on its widgets, so
  // nothing that may still call them can run after it.
  FinishOnce();
  ReleaseSheet();
  delete ui;
}

QPushButton* CDlgZJ::CalculateButton() const { return ui->button1094; }
QLineEdit* CDlgZJ::AngleEdit() const { return ui->edit1211; }
QLineEdit* CDlgZJ::CohesionEdit() const { return ui->edit1212; }
QScrollBar* CDlgZJ::ScrollBar(int id) const { return id == 1251 ? ui->scroll1251 : ui->scroll1252; }

// The one placeholder is the project id. Specimens marked for this test have SY_ZJ = -1; borehole
// and specimen number break ties left by the common order.
QString CDlgZJ::SpecimenSql() const {
  return QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang WHERE GCSY = ? and SY_ZJ = -1 order by ") + kSpecimenOrder +
         QStringLiteral(",ZKBH,SYBH");
}

QString CDlgZJ::GetMethod() const {
  // No checked button gives -1 and so no method; the empty text returned then is what
  // LayOutRecordRows takes as a reason to lay out nothing.
  const int index = ui->radio1125->isChecked() ? 0 : ui->radio1126->isChecked() ? 1 : ui->radio1127->isChecked() ? 2 : -1;
  const shearcalc::Method* m = shearcalc::methodByIndex(index);
  return m ? QString::fromUtf8(m->text) : QString();
}

// Checks the button and records the index together, so that OnMethodChanged later compares against
// the method really shown. An index outside 0 to 2 leaves the buttons as they are.
void CDlgZJ::setMethodIndex(int index) {
  QRadioButton* r = index == 0 ? ui->radio1125 : index == 1 ? ui->radio1126 : index == 2 ? ui->radio1127 : nullptr;
  if (r) r->setChecked(true);
  m_nMethod = index;
}

void CDlgZJ::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  FillSpecimens();
  FillStaff();
  // Needs the current specimen, so it follows FillSpecimens; it precedes the pages and LoadSummary
  // because the method decides which records and result columns belong to the form.
  LoadSpecimenMethod();
  m_pageShear.InitPage();
  m_pageShear.WatchApparatus();
  m_pageMoisture.InitPage();
  m_pageDensity.InitPage();
  // Without a sheet the form stops here: the timer is not started and no summary is read.
  if (!CreateSheet(ui->layoutMain, ui->frame1151, {&m_pageShear, &m_pageMoisture, &m_pageDensity, &m_pageCurve})) return;
  m_pTimer->start();
  LoadSummary();
}

// ============================================================== specimens and methods

void CDlgZJ::OnGridNotify(CTestGridCtrl* grid) {
  CSheetTestForm::OnGridNotify(grid);
  // Of the three record tables, the shearing one holds the stresses the strength line goes
  // through, so a notice from its grid brings the results and the curve up to date.
  if (grid && grid == m_pageShear.Grid()) RecordsStored();
}

void CDlgZJ::OnSpecimenChanged() {
  // The method comes first: BindGrids filters by it and LoadSummary picks the result columns by
  // it. In another order the new specimen would be shown under the previous one's method.
  LoadSpecimenMethod();
  BindGrids();
  LoadSummary();
  RedrawCurvePage(m_pageCurve, CurvePage);
}

void CDlgZJ::OnMethodChanged() {
  const shearcalc::Method* old = shearcalc::methodByIndex(m_nMethod);
  const QString now = GetMethod();
  // A click on the button already selected changes nothing, so nothing is saved or read again.
  if (old && now == QString::fromUtf8(old->text)) return;
  // The results shown belong to the method that was selected.
  if (!SaveSummary(old ? QString::fromUtf8(old->text) : QString())) {
    // A refused save puts the old button back, so the form stays on the method whose rows are
    // still open.
    setMethodIndex(m_nMethod);
    return;
  }
  // Moves on only after the save. From method 0 to 2, for example, SaveSummary above is given the
  // text of method 0 while GetMethod already returns that of 2.
  m_nMethod = shearcalc::methodByText(now) ? shearcalc::methodByText(now)->index : -1;
  BindGrids();
  LoadSummary();
  RedrawCurvePage(m_pageCurve, CurvePage);
}

// Selects the method of the specimen's first shearing record by rowid. A specimen without records,
// or with a method text that is not recognised, keeps the method selected before.
void CDlgZJ::LoadSpecimenMethod() {
  if (!Selector()->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select ZJ_SYFF from ZhiJianRec where GCSY = ? and ZKBH = ? and SYBH = ? order by rowid"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(zjmsg::kRecordTable);
    return;
  }
  if (rs.IsEOF()) return;
  if (const shearcalc::Method* m = shearcalc::methodByText(rs.GetString(QStringLiteral("ZJ_SYFF")))) setMethodIndex(m->index);
}

// Reads the pressures marked in use (ZJY_SFCY = -1) for the project's configuration set. Their
// rowid order matters, since LayOutRecordRows numbers the rows by it. Both a failed query and an
// empty series tell the user and return false.
bool CDlgZJ::LoadPressureSeries(QStringList* list) {
  list->clear();
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("Select ZJY_SJYL from ZJYLXL where PZBZ = ? and ZJY_SFCY = -1 order by rowid"),
               {formHost().Project().configSet})) {
    ui::messageBox(zjmsg::kSeriesTable);
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) list->append(rs.GetString(QStringLiteral("ZJY_SJYL")));
  if (list->isEmpty()) {
    ui::messageBox(zjmsg::kSeriesEmpty);
    return false;
  }
  return true;
}

// ============================================================== record rows

CZJRecordPage* CDlgZJ::ActiveRecordPage() {
  switch (ActivePage()) {
    case ShearPage: return &m_pageShear;
    case MoisturePage: return &m_pageMoisture;
    case DensityPage: return &m_pageDensity;
    // The curve page has no record grid. BindGrids compares its pages with this null, so nothing
    // is laid out while the curve is in front.
    default: return nullptr;
  }
}

void CDlgZJ::LayOutRecordRows(CZJRecordPage& page) {
  CTestGridCtrl* grid = page.Grid();
  // Rows are laid out only in an empty table, so a laid-out series never mixes with stored
  // records. A finished form and a missing specimen get none either.
  if (!grid || !grid->DataSource() || grid->RecordCount() > 0 || !Selector()->HasCurrent() || Finished()) return;
  const QString method = GetMethod();
  if (method.isEmpty()) return;
  const QString table = page.Table();
  QStringList pressures;
  if (!LoadPressureSeries(&pressures)) return;
  // The rows of one pressure pair up across the three tables by their
  // apparatus too: a page laid out later takes the apparatus the shearing
  // rows name.
  const QString apparatus = DefaultApparatus();
  // Having no apparatus does not stop the layout: the rows are made with an empty number and the
  // message tells why.
  if (apparatus.isEmpty()) OutputMessage(zjmsg::kNoApparatus);
  // Maps the series number of a shearing row to its apparatus. When the query fails or finds
  // nothing the map stays empty, and each row falls back to the default apparatus.
  QHash<int, QString> shearApparatus;
  if (table != kZjShearTable) {
    CADORecordset shear(&formHost().ProjectDb());
    if (shear.Open(QStringLiteral("select ZJ_SYXH,ZJ_YQBH from ZhiJianRec where GCSY = ? and ZKBH = ? and SYBH = ? and ZJ_SYFF = ?"),
                   {formHost().Project().id, Borehole(), Specimen(), method}))
      for (; !shear.IsEOF(); shear.MoveNext())
        shearApparatus.insert(shear.GetInt(QStringLiteral("ZJ_SYXH"), 0), shear.GetString(QStringLiteral("ZJ_YQBH")));
  }
  // A shearing record takes its box's coefficient with the box.
  double coefficient = 0.0;
  int unitFlag = 0;
  // The coefficient is looked up just for shearing rows with an apparatus. When the lookup fails,
  // the rows get null for coefficient and unit rather than the 0 these variables start with, which
  // would look like a real value.
  const bool taken = table == kZjShearTable && !apparatus.isEmpty() &&
                     CDlgZJJL::GetCalibrationCoefficient(apparatus, &coefficient, &unitFlag);
  // Shown, not stored: the series is stored with the first reading typed
  // into any of its rows, each as laid out here, and a row is the specimen's
  // row of its number whoever stores it first.
  CADORecordset* rs = grid->DataSource();
  rs->SetShownRowsStoredTogether(true);
  // These five columns say which stored row a shown one stands for. Apparatus and pressure are
  // left out, so two rows that differ in them alone still count as the same row.
  const QStringList identity{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH"),
                             QStringLiteral("ZJ_SYFF"), QStringLiteral("ZJ_SYXH")};
  // Pressures 100, 200, 300 become rows 1, 2, 3. If shearing row 2 names apparatus 5 and the
  // default is 1, a moisture page laid out later gets apparatus 5 in row 2, and 1 in a row the
  // shearing table does not have.
  for (int i = 0; i < pressures.size(); ++i) {
    QList<QPair<QString, QVariant>> values{
        {QStringLiteral("GCSY"), formHost().Project().id},
        {QStringLiteral("ZKBH"), Borehole()},
        {QStringLiteral("SYBH"), Specimen()},
        {QStringLiteral("ZJ_SYXH"), i + 1},
        {QStringLiteral("ZJ_YQBH"), shearApparatus.value(i + 1, apparatus.isEmpty() ? QStringLiteral("") : apparatus)},
        {QStringLiteral("ZJ_SYFF"), method},
        {QStringLiteral("ZJ_CZYL"), physcalc::asWritten(text::parseLeadingNumber(pressures[i]), 1)}};
    // ZJ_SYCY = -1 marks the record as taking part in the strength line: GetStrengthPoints selects
    // on it.
    if (table == kZjShearTable)
      values << QPair<QString, QVariant>{QStringLiteral("ZJ_SYCY"), -1}
             << QPair<QString, QVariant>{QStringLiteral("ZJ_LDXS"), taken ? QVariant(coefficient) : QVariant()}
             << QPair<QString, QVariant>{QStringLiteral("ZJ_LDXSDW"), taken ? QVariant(unitFlag) : QVariant()};
    rs->AppendShownRow(values, identity);
  }
  grid->Rebind();
}

QStringList CDlgZJ::ApparatusList() const {
  QStringList out;
  CADORecordset rs(&formHost().ConfigDb());
  // An apparatus may have several calibration rows; grouping gives it once, placed by its smallest
  // ZJY_H, then its smallest ZJY_V, then its number. The first one becomes the default apparatus,
  // so this order matters beyond the display. A failed query gives an empty list without a
  // message.
  if (!rs.Open(QStringLiteral("select ZJY_BH from ZJYQ_XS where PZBZ = ? group by ZJY_BH order by min(ZJY_H), min(ZJY_V), ZJY_BH"),
               {formHost().Project().configSet}))
    return out;
  for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetString(QStringLiteral("ZJY_BH"));
  return out;
}

QString CDlgZJ::DefaultApparatus() const {
  const QStringList list = ApparatusList();
  return list.isEmpty() ? QString() : list.front();
}

void CDlgZJ::BindGrids() {
  if (!Selector()->HasCurrent()) return;
  const QVariantList params{Borehole(), Specimen(), GetMethod()};
  const int page = ActivePage();
  auto bind = [&](CZJRecordPage& p) {
    if (!p.Grid()) return;
    // InitGrid is passed no grid, so the page's own has to be made current first.
    SetCurrentGrid(p.Grid());
    if (!InitGrid(p.Table(), true, true, true, false, kZjFilter, {}, {}, {}, params))
      ui::messageBox(kGridFailed.arg(p.Table()), MB_OK, this);
    // The page in front shows a series laid out for typing when its table has none.
    if (&p == ActiveRecordPage()) LayOutRecordRows(p);
  };
  // The shearing grid is bound whichever page is in front, since calculation and scroll-free
  // reloads rely on it; moisture and density are bound here only while they are in front.
  bind(m_pageShear);
  m_pageShear.OfferApparatus(ApparatusList());
  if (page == MoisturePage) bind(m_pageMoisture);
  if (page == DensityPage) bind(m_pageDensity);
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgZJ::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  const int page = ActivePage();
  // The new row gets the key values the grid filter asks for, or it would drop out of the grid
  // once read again. The default apparatus is filled in here for moisture and density rows alone.
  if (page == MoisturePage || page == DensityPage) grid->Column(QStringLiteral("ZJ_YQBH")).SetValue(DefaultApparatus());
  grid->Column(QStringLiteral("ZJ_SYFF")).SetValue(GetMethod());
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  CPEDAFormView::OnGridAddNew(grid);
}

// ============================================================== summary

void CDlgZJ::SetResults(std::optional<double> angle, std::optional<double> cohesion) {
  // The members keep the full values while the edits show one decimal: 23.456 is shown as 23.5,
  // and SaveSummary starts from 23.456. An absent result clears its edit.
  m_angle = angle;
  m_cohesion = cohesion;
  ui->edit1211->setText(angle ? text::formatFixed(*angle, 1) : QString());
  ui->edit1212->setText(cohesion ? text::formatFixed(*cohesion, 1) : QString());
}

// An empty methodText means the method selected now; OnMethodChanged passes the old one. A
// non-empty curve means a line is being stored, and angle and cohesion go with it. False means a
// row was refused and the caller should stay where it is.
bool CDlgZJ::SaveSummary(const QString& methodText, const QList<QPair<QString, QVariant>>& curve) {
  if (!Selector()->HasCurrent()) return true;
  // Rows the user is typing are written first; a refused row keeps the user here.
  for (CZJRecordPage* p : {static_cast<CZJRecordPage*>(&m_pageShear), static_cast<CZJRecordPage*>(&m_pageMoisture),
                           static_cast<CZJRecordPage*>(&m_pageDensity)})
    if (p->Grid() && p->Grid()->DataChanged() && !p->Grid()->Update()) return false;
  // The date, staff and a stored line go onto the row as shown. The results
  // follow the records where they are stored (the line fitted through them)
  // and go with a line the technician stores from the curve page; a line
  // only shaped on the page gives none. A specimen without a row gets one
  // once it has shearing records, for a stored line or for a date or staff
  // the user typed.
  const shearcalc::Method* m = shearcalc::methodByText(methodText.isEmpty() ? GetMethod() : methodText);
  // Stays 0 when there is no method or the count fails, and then records give no reason to make a
  // row.
  int shearRows = 0;
  CADORecordset rs(&formHost().ProjectDb());
  if (m && rs.Open(QStringLiteral("select count(*) from ZhiJianRec where GCSY = ? and ZKBH = ? and SYBH = ? and ZJ_SYFF = ?"),
                   {formHost().Project().id, Borehole(), Specimen(), QString::fromUtf8(m->text)}))
    shearRows = rs.GetFieldValue(0).toInt();
  rs.Close();
  // shown is what an existing summary row takes; made is what a new row would be built from. Left
  // empty, as when there are no records, no line and nothing typed for date or staff, it makes no
  // row.
  QList<QPair<QString, QVariant>> shown = StaffPairs(), made;
  if (m && !curve.isEmpty())
    shown = QList<QPair<QString, QVariant>>{{QLatin1String(m->angleColumn), zjNullable(m_angle)},
                                            {QLatin1String(m->cohesionColumn), zjNullable(m_cohesion)}} +
            curve + shown;
  // The row made for a specimen with shearing records takes their results where it is stored.
  if (shearRows > 0 || !curve.isEmpty() || StaffTyped()) made = shown;
  if (WriteSummaryRow(kZjSummary, shown, {}, made)) return true;
  // After a refusal the form goes back to what is stored, so it does not go on showing values that
  // were not written.
  LoadSummary();
  return false;
}

// Refreshes the two results alone, unlike LoadSummary, so a date or staff name being typed is left
// untouched. Without a summary row the edits keep what they show.
void CDlgZJ::ShowStoredResults() {
  const shearcalc::Method* m = shearcalc::methodByText(GetMethod());
  if (!Selector()->HasCurrent() || !m) return;
  CADORecordset rs(&formHost().ProjectDb());
  // Column names cannot be bound as parameters; they come from the method table, and the key
  // values are bound.
  if (!rs.Open(QStringLiteral("Select %1,%2 from ZhiJian where GCSY = ? and ZKBH = ? and SYBH = ?")
                   .arg(QLatin1String(m->angleColumn), QLatin1String(m->cohesionColumn)),
               {formHost().Project().id, Borehole(), Specimen()}) ||
      rs.IsEOF())
    return;
  SetResults(physcalc::cellFromVariant(rs.GetFieldValue(0)), physcalc::cellFromVariant(rs.GetFieldValue(1)));
}

void CDlgZJ::RecordsStored() {
  // The line and results were worked out with the records: the form shows
  // them, and the curve page draws them when it is next in front.
  ShowStoredResults();
  // The curve is drawn again at once if it is in front; otherwise clearing its mark puts the
  // drawing off until the page is shown.
  if (ActivePage() == CurvePage) m_pageCurve.Redraw();
  else m_pageCurve.ClearDrawnMark();
}

void CDlgZJ::LoadSummary() {
  ReadSummaryRow(kZjSummary);
  const shearcalc::Method* m = shearcalc::methodByText(GetMethod());
  if (!Selector()->HasCurrent() || !m) {
    SetResults(std::nullopt, std::nullopt);
    return;
  }
  const int page = ActivePage();
  CZJRecordPage* front = page == ShearPage ? static_cast<CZJRecordPage*>(&m_pageShear)
                         : page == MoisturePage ? static_cast<CZJRecordPage*>(&m_pageMoisture)
                         : page == DensityPage ? static_cast<CZJRecordPage*>(&m_pageDensity)
                                               : nullptr;
  // A row still being typed is written before the results are read, so that they can reflect it.
  if (front && front->Grid() && front->Grid()->DataChanged()) front->Grid()->Update();
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select %1,%2,ZJ_SYFZR,ZJ_SYDATE,ZJ_JSFZR,ZJ_XHFZR from ZhiJian where GCSY = ? and ZKBH = ? and SYBH = ?")
                   .arg(QLatin1String(m->angleColumn), QLatin1String(m->cohesionColumn)),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(zjmsg::kSummaryTable);
    return;
  }
  ShowStoredDate(rs);
  // Without a summary row the results are emptied, so those of the previous specimen or method do
  // not stay on screen.
  if (rs.IsEOF()) {
    SetResults(std::nullopt, std::nullopt);
    return;
  }
  SetResults(physcalc::cellFromVariant(rs.GetFieldValue(QString::fromLatin1(m->angleColumn))),
             physcalc::cellFromVariant(rs.GetFieldValue(QString::fromLatin1(m->cohesionColumn))));
  ShowStoredStaff(rs);
}

// Fills two parallel lists, pressure and strength, in ascending pressure. The comparisons with 0
// also drop null readings, as a null comparison is not true in SQL. True means the query ran: both
// lists may still be empty.
bool CDlgZJ::GetStrengthPoints(QVector<float>* pressures, QVector<float>* strengths) const {
  pressures->clear();
  strengths->clear();
  if (!Selector()->HasCurrent()) return false;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select ZJ_CZYL,ZJ_JYL from ZhiJianRec where GCSY = ? and ZKBH = ? and SYBH = ? and ZJ_CZYL > 0 "
                              "and ZJ_JYL > 0 and ZJ_SYFF = ? and ZJ_SYCY = -1 order by ZJ_CZYL ASC"),
               {formHost().Project().id, Borehole(), Specimen(), GetMethod()})) {
    ui::messageBox(zjmsg::kRecordTable);
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    pressures->append(static_cast<float>(rs.GetDouble(QStringLiteral("ZJ_CZYL"), 0.0)));
    strengths->append(static_cast<float>(rs.GetDouble(QStringLiteral("ZJ_JYL"), 0.0)));
  }
  return true;
}

// ============================================================== arrows, calculation

void CDlgZJ::OnVScroll(int bar, int direction) {
  CShearEnvelopeLine* line = m_pageCurve.Line();
  if (!line || direction == 0) return;
  // The shift is worked out on copies in double and written back as float, so a line that cannot
  // be nudged is left as it was.
  QPointF start(line->m_ptStart.x, line->m_ptStart.y), end(line->m_ptEnd.x, line->m_ptEnd.y);
  if (bar == 1251) {
    double angle = 0.0, cohesion = 0.0;
    // An angle step starts from the line's present angle, so a line that gives no results cannot
    // be turned; a cohesion step needs no such reading.
    if (!shearcalc::lineResults(start, end, &angle, &cohesion)) return;
    shearcalc::nudgeAngle(angle, direction, &start, &end);
  } else {
    shearcalc::nudgeCohesion(direction, &start, &end);
  }
  line->m_ptStart = CFPoint(static_cast<float>(start.x()), static_cast<float>(start.y()), 0.0f);
  line->m_ptEnd = CFPoint(static_cast<float>(end.x()), static_cast<float>(end.y()), 0.0f);
  // Told once both ends are in place, so the page does not work with one new end and one old.
  m_pageCurve.LineMoved();
}

void CDlgZJ::updateScrollBars() {
  const bool on = ActivePage() == CurvePage;
  ui->scroll1251->setEnabled(on);
  ui->scroll1252->setEnabled(on);
}

void CDlgZJ::OnCalculate() {
  CDataGrid* g = m_pageShear.Grid();
  // The calculation reads stored records, so a row being typed has to be written first; if it is
  // refused, nothing is calculated.
  if (!Selector()->HasCurrent() || !g || (g->DataChanged() && !g->Update())) return;
  // Every record takes the coefficient its box has now, and its stress is
  // worked out from its reading with it; the lines follow in the same
  // transaction.
  QStringList unknown, retaken;
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  if (physforms::StoreComputedResult(
          formHost().ProjectDb(), QStringLiteral("ZhiJianRec"),
          [&](physforms::ResultStore& store) {
            // Coefficients come before stresses, which are worked out with them; if the first step
            // fails, the && skips the second.
            return shearresults::RetakeCoefficients(store, formHost().ConfigDb(), formHost().Project().configSet, key,
                                                    &retaken) &&
                   shearresults::WorkStresses(store, key, &unknown);
          },
          this) == physforms::ResultOutcome::Stored &&
      !retaken.isEmpty())
    OutputMessage(shearresults::CoefficientsRetakenText(key, retaken));
  // The transaction changed the rows beneath the grid, so they are read again before the results
  // are shown.
  if (g->DataSource()) {
    g->DataSource()->Requery();
    g->Rebind();
  }
  RecordsStored();
  // These messages wait until the transaction is over and the form is up to date, as each one
  // holds the user until it is closed.
  for (const QString& apparatus : unknown) ui::messageBox(zjmsg::kCannotCalculate.arg(apparatus), MB_OK, this);
}

void CDlgZJ::ShowStoredValues() {
  ShowStoredResults();
  CSheetTestForm::ShowStoredValues();
}
