#include "peda/forms/consolidation/CDlgGJ.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/SpecimenWrites.h"
#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/forms/consolidation/ConsolidationResults.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgGJ.h"

const QString CDlgGJ::kAddP0Question = QStringLiteral("确定给当前试样的所有压力都增加P0吗?");
const QColor CDlgGJ::kFallingReading = QColor(255, 205, 205);

namespace {
namespace msg {
const QString kSummaryFailed = QStringLiteral("打不开固结汇总表");
const QString kRecordsFailed = QStringLiteral("打不开固结数据记录表");
const QString kSeriesFailed = QStringLiteral("打不开固结压力序列表");
const QString kRange = QStringLiteral("请输入一个介于 %1 和 %2 之间的数字。");
const QString kNotNumber = QStringLiteral("请输入一个数字。");
const QString kTipCalculate = QStringLiteral("计 算");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kTipAddP0 = QStringLiteral("当前压力表列里的各压力值都加上自重压力P0");
// %1-%2 the specimen, %3 e0 as w, rho and Gs give it.
const QString kVoidRatioKept = QStringLiteral(
    "固结试验:试样%1-%2的试验前孔隙比由试验前含水率、密度和土粒比重算出(%3),不能清除;"
    "如需改用其它数值,请直接输入该数值.");
}  // namespace msg

const QString kSummaryTable = QStringLiteral("GuJie");
const QString kStepTable = QStringLiteral("GuJieRec1");
// The header's columns of the summary row, in the order of the values a save writes.
const QStringList kHeaderColumns{
    QStringLiteral("GJ_YQBH"),   QStringLiteral("GJ_SYFF"),   QStringLiteral("GJ_HDH"),   QStringLiteral("GJ_SYGD"),
    QStringLiteral("GJ_SYQKXB"), QStringLiteral("GJ_TLBZ"),   QStringLiteral("GJ_HSL"),   QStringLiteral("GJ_MD"),
    QStringLiteral("GJ_CSYL"),   QStringLiteral("GJ_QQGJYL"), QStringLiteral("GJ_YSZS"),  QStringLiteral("GJ_HTZS"),
    QStringLiteral("GJ_SYDATE"), QStringLiteral("GJ_SYFZR"),  QStringLiteral("GJ_JSFZR"), QStringLiteral("GJ_XHFZR"),
    QStringLiteral("GJ_TLBZQZ"), QStringLiteral("GJ_HSLQZ"),  QStringLiteral("GJ_MDQZ")};

// A field as the edit shows it: the decimals it is stored with, empty for (near) zero.
QString shown(double v, int decimals) { return std::fabs(v) < 1e-6 ? QString() : text::formatFixed(v, decimals); }
// A typed field's value as the edit shows it: the decimals it is stored
// with at the least, and as many more as the value needs (2.705 stays 2.705,
// 2.7 reads 2.70); empty for (near) zero.
QString headerTypedText(float v, int decimals) {
  if (std::fabs(v) < 1e-6) return QString();
  for (int places = decimals; places < decimals + 4; ++places) {
    const QString t = text::formatFixed(v, places);
    double back = 0.0;
    if (text::parseNumber(t, &back) && static_cast<float>(back) == v) return t;
  }
  return text::formatFixed(v, decimals + 4);
}
// Whether the edit's text already reads as `v`: then it stays as the user typed it.
bool headerReadsAs(const QLineEdit* edit, float v) {
  double now = 0.0;
  return std::fabs(v) >= 1e-6 && text::parseNumber(edit->text().trimmed(), &now) && static_cast<float>(now) == v;
}
// Shows a value the technician types (H0, P0, w, Gs, rho).
void showHeaderTyped(QLineEdit* edit, float v, int decimals) {
  if (!headerReadsAs(edit, v)) edit->setText(headerTypedText(v, decimals));
}
// Shows a value that is typed or worked out (e0, pc, Cc): a worked-out one with its decimals.
void showHeaderResult(QLineEdit* edit, float v, int decimals) {
  if (!headerReadsAs(edit, v)) edit->setText(shown(v, decimals));
}
// A value as its column stores it ("%.<n>f"); a field the form shows empty
// (near zero) is stored empty, not as a zero nobody typed, and a result
// that is not there likewise.
QVariant stored(double v, int decimals) {
  return std::fabs(v) < 1e-6 ? QVariant() : physcalc::asWritten(v, decimals);
}
QVariant storedResult(double v, int decimals) { return v < 1e-6 ? QVariant() : stored(v, decimals); }
// What a save writes onto the row it read for a field shown empty: nothing
// new where the row holds a zero (an older save's; the form shows it empty
// alike), so that no value the user left alone changes.
QVariant keptWhenShownAlike(const CADORecordset& row, const QString& column, const QVariant& value) {
  if (!value.isNull() || !row.IsOpen() || row.IsEOF()) return value;
  const QVariant read = row.GetFieldValue(column);
  return !read.isNull() && read.toString().toDouble() == 0.0 && read.typeId() != QMetaType::QString ? read : value;
}
QVariant storedDate(const QString& date) { return date.isEmpty() ? QVariant() : QVariant(date); }
// e0 from w, rho and Gs as the summary row stores them (w to 0.1 %, rho and
// Gs to 0.01): the stored e0 is then the one the stored values give, and
// reads the same when the form works it out again from them.
gjcalc::Cell voidRatioAsStored(double w, double rho, double gs, QString* message = nullptr) {
  return gjcalc::initialVoidRatio(physcalc::asWritten(w, 1), physcalc::asWritten(rho, 2), physcalc::asWritten(gs, 2),
                                  message);
}
}  // namespace

CDlgGJ::CDlgGJ(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgGJ) {
  ui->setupUi(this);
  UseSpecimenSelector(ui->selector);
  setObjectName(QStringLiteral("CDlgGJ"));
  m_nMinWidth = 570;
  m_nMinHeight = 476;
  testdate::PrepareEmpty(ui->date1143);
  ui->selector->SetStepTexts(CSpecimenSelector::SpacedFirst, CSpecimenSelector::AllKeys);
  // The list keeps its width and the steps stay flat, as the form always showed them.
  ui->selector->SetFlatSteps(260);
  // The specimen left is saved first; one that must stay on screen keeps the selector where it was.
  ui->selector->beforeMove = [this] { return SaveData() != 0; };
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] { showSpecimen(); });
  ui->button1144->setToolTip(msg::kTipCalculate);
  ui->button1145->setToolTip(msg::kTipSummary);
  ui->button1318->setToolTip(msg::kTipAddP0);
  // The header's columns: what a save of it rests on (the curves and
  // coefficients stored beside them in the row are the pages' own).
  // With the calibration the consolidometer shown brought when it was chosen.
  m_header.ShowColumns(kHeaderColumns + QStringList{QStringLiteral("GJ_YQJZYL"), QStringLiteral("GJ_YQJZBX")});
  m_pageData.SetOwner(this);
  m_pageHSL.SetOwner(this);
  m_pageQX.SetOwner(this);

  connect(ui->button1144, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(ui->button1145, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  connect(ui->button1188, &QPushButton::clicked, this, [this] { OnSettlementRateData(); });
  connect(ui->button1318, &QPushButton::clicked, this, [this] { OnAddP0(); });

  auto changed = [this] {
    if (!m_bLoading) m_bSummaryChanged = m_bHeaderTyped = true;
  };
  for (QComboBox* c : {ui->combo1140, ui->combo1141, ui->combo1142, ui->combo1183}) {
    connect(c, &QComboBox::editTextChanged, this, changed);
    connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
  }
  connect(ui->combo1102, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
  // The rows follow the method shown: switching it stores it, and the steps
  // are worked out again from the header as stored.
  connect(ui->combo1102, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
    if (!m_bLoading) StoreHeader();
  });
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{ui->edit1184, ui->edit1185, ui->edit1186, ui->edit1164,
                                                        ui->edit1189, ui->edit1190})
    connect(e, &QLineEdit::textChanged, this, changed);
  connect(ui->date1143, &QDateEdit::dateChanged, this, changed);
  // e0 typed over the one worked out is a change of the header too.
  connect(ui->edit1187, &QLineEdit::textEdited, this, changed);
  for (QLineEdit* e : {ui->edit1213, ui->edit1216, ui->edit1217})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (!m_bLoading) m_bResultsChanged = true;
    });
  // A worked-out field the user typed over keeps what was typed until it is stored.
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{ui->edit1186, ui->edit1189, ui->edit1164, ui->edit1187,
                                                        ui->edit1213, ui->edit1216, ui->edit1217})
    connect(e, &QLineEdit::textEdited, this, [this, e] {
      m_typedFields.insert(e);
      // Typed over, a value taken from another test is the technician's own.
      m_takenFields.remove(e);
    });
  for (QLineEdit* e : {ui->edit1164, ui->edit1189, ui->edit1186}) {
    connect(e, &QLineEdit::editingFinished, this, [this] { onInitialStateEdited(); });
    connect(e, &QLineEdit::textEdited, this, [this] { m_bInitialStateTyped = true; });
  }
  // Each box of the header is stored as it is left, after e0 was worked out
  // of it: the steps follow the header as stored in the same transaction. A
  // value refused (a worked-out e0 cleared) is refused alone: the others
  // were stored as they were left.
  StoreWhenLeft({ui->combo1140, ui->combo1141, ui->combo1142, ui->combo1183, ui->date1143, ui->edit1184, ui->edit1190,
                 ui->edit1185, ui->edit1186, ui->edit1187, ui->edit1164, ui->edit1189},
                [this] {
                  if (m_bLoading || m_bFinished || m_bBeforeStepRow) return true;
                  if (!StoreHeader()) return false;
                  FollowStored();
                  return true;
                });
}

CDlgGJ::~CDlgGJ() {
  finishOnce();
  // Fields that lose the focus while the window goes (the cursor in Gs, w
  // or rho when the form is closed) no longer reach the form being taken down.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
  // The pages are members: the sheet must not delete them, and taking them
  // out of it is no change of page.
  if (m_pSheet) m_pSheet->blockSignals(true);
  m_pGrid = nullptr;
  m_pageData.setParent(nullptr);
  m_pageHSL.setParent(nullptr);
  m_pageQX.setParent(nullptr);
  delete m_pSheet;
  m_pSheet = nullptr;
  delete ui;
}

QVariantList CDlgGJ::specimenParams() const {
  QString b, s;
  GetCurrentSpecimen(&b, &s);
  return {b, s};
}

int CDlgGJ::CurrentIndex() const { return ui->selector->CurrentIndex(); }
const QStringList& CDlgGJ::Specimens() const { return ui->selector->Specimens(); }

int CDlgGJ::MethodIndex() const { return ui->combo1102->currentIndex(); }

void CDlgGJ::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  if (!hasFormHost()) return;
  m_nProjectId = formHost().Project().id;
  ui->selector->Fill(kConsolidationSpecimens, {formHost().Project().id});
  m_bLoading = true;
  FillComboFromConfig(ui->combo1183, QStringLiteral("select DISTINCT GJYQ_YQBH from GJYQ_JZBX where PZBZ = ? order by GJYQ_YQBH"),
                      {formHost().Project().configSet});
  ui->combo1183->setCurrentIndex(-1);
  FillStaffCombos({ui->combo1140, ui->combo1141, ui->combo1142});
  m_bLoading = false;

  m_pSheet = new CResizePropertySheet(QString(), this, 0);
  m_pSheet->setObjectName(QStringLiteral("sheet1151"));
  m_pSheet->AddPage(&m_pageData, m_pageData.windowTitle());
  m_pSheet->AddPage(&m_pageHSL, m_pageHSL.windowTitle());
  m_pSheet->AddPage(&m_pageQX, m_pageQX.windowTitle());
  if (!m_pSheet->Create(this)) {
    m_pageData.setParent(nullptr);
    m_pageHSL.setParent(nullptr);
    m_pageQX.setParent(nullptr);
    delete m_pSheet;
    m_pSheet = nullptr;
    return;
  }
  if (!ui->layoutMain->replaceWidget(ui->static1151, m_pSheet)) m_pSheet->setGeometry(ui->static1151->geometry());
  ui->static1151->hide();
  m_pageData.OnInitDialog();
  m_pageHSL.OnInitDialog();
  m_pageQX.OnInitDialog();
  LoadSummary();
  // The sheet told the first page before its grid existed.
  m_pageData.OnSetActive();
}

// ------------------------------------------------------------ data exchange

bool CDlgGJ::readNumber(QLineEdit* edit, float* value, double lo, double hi, bool bounded) {
  const QString t = edit->text().trimmed();
  double v = 0.0;
  if (!t.isEmpty() && !text::parseNumber(t, &v)) {
    AfxMessageBox(msg::kNotNumber);
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  if (bounded && (v < lo || v > hi)) {
    AfxMessageBox(msg::kRange.arg(text::formatFixedTrimmed(lo, 6), text::formatFixedTrimmed(hi, 6)));
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  *value = static_cast<float>(v);
  return true;
}

bool CDlgGJ::UpdateData(bool saveAndValidate) {
  if (saveAndValidate) {
    m_strTester = ui->combo1140->currentText().trimmed();
    m_strCalculator = ui->combo1141->currentText().trimmed();
    m_strChecker = ui->combo1142->currentText().trimmed();
    if (!readNumber(ui->edit1184, &m_fH0, 0, 50, true)) return false;
    m_strRing = ui->edit1190->text().trimmed();
    if (!readNumber(ui->edit1185, &m_fP0, 0, 2000, true)) return false;
    if (!readNumber(ui->edit1186, &m_fW, 0, 1000, true)) return false;
    if (!readNumber(ui->edit1187, &m_fE0, 0, 0, false)) return false;
    if (!readNumber(ui->edit1164, &m_fGs, 0, 0, false)) return false;
    m_strMethod = ui->combo1102->currentText();
    m_strInstrument = ui->combo1183->currentText().trimmed();
    if (!readNumber(ui->edit1189, &m_fRho, 0, 10000, true)) return false;
    if (!readNumber(ui->edit1216, &m_fCc, 0, 0, false)) return false;
    if (!readNumber(ui->edit1213, &m_fPc, 0, 0, false)) return false;
    m_strDate = testdate::Text(ui->date1143);
    return true;
  }
  const bool loading = m_bLoading;
  m_bLoading = true;
  ui->combo1140->setEditText(m_strTester);
  ui->combo1141->setEditText(m_strCalculator);
  ui->combo1142->setEditText(m_strChecker);
  // What the technician typed stays as typed while the form is open (a
  // field is rewritten only when its value changed); a value read back shows
  // its stored decimals, more only where the value has them.
  showHeaderTyped(ui->edit1184, m_fH0, 2);
  ui->edit1190->setText(m_strRing);
  showHeaderTyped(ui->edit1185, m_fP0, 2);
  showHeaderTyped(ui->edit1186, m_fW, 1);
  showHeaderResult(ui->edit1187, m_fE0, 3);
  showHeaderTyped(ui->edit1164, m_fGs, 2);
  const int method = ui->combo1102->findText(m_strMethod);
  ui->combo1102->setCurrentIndex(method >= 0 ? method : 0);
  ui->combo1183->setEditText(m_strInstrument);
  showHeaderTyped(ui->edit1189, m_fRho, 2);
  showHeaderResult(ui->edit1216, m_fCc, 2);
  showHeaderResult(ui->edit1213, m_fPc, 2);
  testdate::Show(ui->date1143, m_strDate);
  m_bLoading = loading;
  return true;
}

void CDlgGJ::showHeaderAsStored() {
  m_fH0 = static_cast<float>(physcalc::asWritten(m_fH0, 2));
  m_fP0 = static_cast<float>(physcalc::asWritten(m_fP0, 2));
  m_fW = static_cast<float>(physcalc::asWritten(m_fW, 1));
  m_fGs = static_cast<float>(physcalc::asWritten(m_fGs, 2));
  m_fRho = static_cast<float>(physcalc::asWritten(m_fRho, 2));
  UpdateData(false);
}

void CDlgGJ::ShowResult(QLineEdit* edit, const QString& t, bool byUser) {
  const bool loading = m_bLoading;
  m_bLoading = true;
  edit->setText(t);
  m_bLoading = loading;
  if (byUser) m_bResultsChanged = true;
}

void CDlgGJ::SetMoistureText(const QString& t) {
  // The average of the header's own determinations is taken from no other test.
  m_takenFields.remove(ui->edit1186);
  if (ui->edit1186->text() == t) return;
  ui->edit1186->setText(t);
}

void CDlgGJ::SetDensityText(const QString& t) {
  m_takenFields.remove(ui->edit1189);
  if (ui->edit1189->text() == t) return;
  ui->edit1189->setText(t);
}

// ------------------------------------------------------------ summary

void CDlgGJ::LoadSummary() {
  QString borehole, specimen;
  if (!GetCurrentSpecimen(&borehole, &specimen) || !hasFormHost()) return;
  // The row is kept as read: a save writes what the user changed of it, and
  // only while nobody else changed it.
  CHeaderRow& rs = m_header;
  if (!rs.OpenOn(&formHost().ProjectDb(), kSummaryTable, formHost().Project().id, borehole, specimen)) {
    OutputMessage(msg::kSummaryFailed);
    return;
  }
  double w = 0.0, rho = 0.0, gs = 0.0;
  m_typedFields.clear();
  m_takenFields.clear();
  if (!rs.IsEOF()) {
    m_strInstrument = rs.GetString(QStringLiteral("GJ_YQBH"));
    m_strMethod = rs.GetString(QStringLiteral("GJ_SYFF"));
    m_strRing = rs.GetString(QStringLiteral("GJ_HDH"));
    const double h0 = rs.GetDouble(QStringLiteral("GJ_SYGD"), 0.0);
    m_fH0 = h0 < 0.001 ? 20.0f : static_cast<float>(h0);
    m_fE0 = static_cast<float>(physcalc::asWritten(rs.GetDouble(QStringLiteral("GJ_SYQKXB"), 0.0), 3));
    m_fP0 = static_cast<float>(rs.GetDouble(QStringLiteral("GJ_CSYL"), 0.0));
    m_fPc = static_cast<float>(rs.GetDouble(QStringLiteral("GJ_QQGJYL"), 0.0));
    m_fCc = static_cast<float>(rs.GetDouble(QStringLiteral("GJ_YSZS"), 0.0));
    m_fCs = static_cast<float>(rs.GetDouble(QStringLiteral("GJ_HTZS"), 0.0));
    m_strTester = rs.GetString(QStringLiteral("GJ_SYFZR"));
    m_strCalculator = rs.GetString(QStringLiteral("GJ_JSFZR"));
    m_strChecker = rs.GetString(QStringLiteral("GJ_XHFZR"));
    m_strDate = rs.GetString(QStringLiteral("GJ_SYDATE"));
    w = rs.GetDouble(QStringLiteral("GJ_HSL"), 0.0);
    rho = rs.GetDouble(QStringLiteral("GJ_MD"), 0.0);
    gs = rs.GetDouble(QStringLiteral("GJ_TLBZ"), 0.0);
    takeMarks(rs);
  } else {
    // No summary row yet: nothing of the previous specimen's numbers or date
    // shows; instrument, method and staff stay as defaults.
    m_strRing.clear();
    m_strDate.clear();
    m_fH0 = 20.0f;
    m_fP0 = m_fE0 = m_fPc = m_fCc = m_fCs = 0.0f;
  }
  // A header without its own w, rho or Gs shows the specimen's moisture,
  // density or specific gravity result, taken from that test: stored so,
  // the value follows the result (ConsolidationResults.h).
  const auto take = [&](double* value, QLineEdit* edit, int (*lookup)(const QString&, const QString&, double*),
                        int decimals) {
    if (*value >= 1e-6) return;
    double found = 0.0;
    *value = lookup(borehole, specimen, &found) == 0 ? physcalc::asWritten(found, decimals) : 0.0;
    if (*value >= 1e-6) m_takenFields.insert(edit);
  };
  take(&w, ui->edit1186, GetSpecimenMoisture, 1);
  take(&rho, ui->edit1189, GetSpecimenDensity, 2);
  take(&gs, ui->edit1164, GetSpecimenSpecificGravity, 2);
  m_fW = static_cast<float>(w);
  m_fRho = static_cast<float>(rho);
  m_fGs = static_cast<float>(gs);
  // A stored e0 is shown as stored: worked out again from the stored
  // (rounded) Gs, w and rho it could differ, and every result drawn through
  // it would be redone by merely opening the form. Without one, e0 follows
  // w, rho and Gs when all three are there.
  if (std::fabs(m_fE0) < 1e-6)
    if (const gjcalc::Cell e0 = voidRatioAsStored(m_fW, m_fRho, m_fGs)) m_fE0 = static_cast<float>(*e0);
  UpdateData(false);
  nameImpossibleHeader();
  const bool loading = m_bLoading;
  m_bLoading = true;
  ui->edit1217->setText(m_fCs < 1e-6 ? QString() : text::formatFixed(m_fCs, 4));
  m_bLoading = loading;
  m_bSummaryChanged = m_bHeaderTyped = false;
  m_bResultsChanged = false;
  m_bRecordsUnchanged = true;
  m_typedFields.clear();
}

bool CDlgGJ::BindPageGrid(CTestGridCtrl* grid, const QString& table, bool rebuild) {
  if (!grid) return false;
  QString borehole, specimen;
  const bool has = GetCurrentSpecimen(&borehole, &specimen);
  QString where = QStringLiteral("ZKBH = ? AND SYBH = ?");
  QVariantList params{borehole, specimen};
  if (grid == m_pMoistureGrid) {
    where += QStringLiteral(" AND HSL_SYQH = ?");
    params << m_pageHSL.MoistureTabValue();
  }
  // Without a specimen no row can be added under blank keys.
  return InitGrid(grid, table, has, true, true, rebuild, where, {}, {}, {}, params);
}

void CDlgGJ::RequeryGrid(CTestGridCtrl* grid) {
  if (!grid) return;
  if (grid->DataChanged()) grid->CancelUpdate();
  grid->m_rs.Requery();
  grid->Rebind();
}

void CDlgGJ::LoadRecords() {
  if (!hasFormHost()) return;
  QString borehole, specimen;
  if (GetCurrentSpecimen(&borehole, &specimen)) {
    const long count = CountSpecimenRows(borehole, specimen, kStepTable);
    if (count < 0) {
      OutputMessage(msg::kRecordsFailed);
      return;
    }
    if (count == 0) {
      CADORecordset series(&formHost().ConfigDb());
      if (!series.Open(QStringLiteral("Select GJ_SJYL from GJYLXL where PZBZ = ? and GJ_SFCY = -1 order by GJ_SJYL"),
                       {formHost().Project().configSet})) {
        OutputMessage(msg::kSeriesFailed);
        return;
      }
      QList<QPair<QString, QVariantList>> inserts;
      int number = 0;
      for (; !series.IsEOF(); series.MoveNext())
        inserts.append(
            {QStringLiteral(
                 "insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SFCY,GJ_SFHT,GJ_JZXH) VALUES (?,?,?,?,-1,0,?)"),
             {formHost().Project().id, borehole, specimen,
              physcalc::asWritten(series.GetDouble(QStringLiteral("GJ_SJYL")), 4), ++number}});
      // Counted again where nobody writes in between: steps another program
      // made meanwhile are the specimen's, and none are made over them.
      const gjstore::Key key{formHost().Project().id, borehole, specimen};
      physforms::CPageReadings made;
      const auto makeSteps = [&](physforms::ResultStore& store) {
        if (inserts.isEmpty() || CountSpecimenRows(borehole, specimen, kStepTable) != 0) return true;
        if (!store.Run(inserts, kStepTable)) return false;
        // What the stored rows give the new steps at once (a settlement-rate
        // coefficient from readings kept at that pressure) is part of making
        // them: left untouched, the steps go again with it.
        if (!store.Db().SettlePending()) return store.Fail(store.Db().GetLastError(), kStepTable);
        made.Take(store.Db(), {gjstore::StepsSource(key)});
        return true;
      };
      if (physforms::StoreComputedResult(formHost().ProjectDb(), kStepTable, makeSteps, this) !=
          physforms::ResultOutcome::Stored)
        return;
      if (made.IsTaken()) {
        m_bRowsCreated = true;
        m_createdSteps = made;
        m_pageData.m_nEdited = 0;
      }
    }
  }
  const QList<QPair<CTestGridCtrl*, QString>> grids = {
      {m_pLoadStepGrid, kStepTable}, {m_pMoistureGrid, QStringLiteral("GuJieHSLRec")}, {m_pDensityGrid, QStringLiteral("GuJieMDRec")}};
  for (const auto& [grid, table] : grids) {
    if (!grid) continue;
    if (!BindPageGrid(grid, table, false)) AfxMessageBox(kGridFailed.arg(table));
    if (grid == m_pMoistureGrid) m_pageHSL.m_nMoistureEdited = 0;
    if (grid == m_pDensityGrid) m_pageHSL.m_nDensityEdited = 0;
  }
  if (m_pGrid && m_pGrid->isVisible()) m_pGrid->setFocus();
  m_pageData.ShowFormula();
}

int CDlgGJ::CalcVoidRatio(bool tell) {
  UpdateData(true);
  QString message;
  const gjcalc::Cell e0 = voidRatioAsStored(m_fW, m_fRho, m_fGs, &message);
  if (!e0) {
    if (tell) OutputMessage(message);
    return 0;
  }
  m_fE0 = static_cast<float>(*e0);
  UpdateData(false);
  return 1;
}

void CDlgGJ::onInitialStateEdited() {
  if (m_bInInitialState || m_bLoading) return;
  m_bInitialStateTyped = false;
  m_bInInitialState = true;
  if (UpdateData(true)) {
    nameImpossibleHeader();
    CalcVoidRatio();
    UpdateData(false);
  }
  m_bInInitialState = false;
}

void CDlgGJ::nameImpossibleHeader() {
  QString borehole, specimen;
  if (!GetCurrentSpecimen(&borehole, &specimen)) return;
  const QString where = QStringLiteral("固结试验:试样%1-%2的").arg(borehole, specimen);
  RetractMessages(where);
  const struct {
    physcalc::Quantity quantity;
    float value;
    int decimals;
  } values[] = {{physcalc::Quantity::SpecificGravity, m_fGs, 2},
                {physcalc::Quantity::Moisture, m_fW, 1},
                {physcalc::Quantity::Density, m_fRho, 2}};
  for (const auto& v : values) {
    if (std::fabs(v.value) < 1e-6) continue;  // not given yet
    if (const QString range = physcalc::outOfRange(v.quantity, v.value, v.decimals); !range.isEmpty())
      OutputMessage(where + range);
  }
}

void CDlgGJ::OnCalculate() {
  QString borehole, specimen;
  if (!GetCurrentSpecimen(&borehole, &specimen) || !hasFormHost()) return;
  for (CTestGridCtrl* grid : {m_pLoadStepGrid, m_pMoistureGrid, m_pDensityGrid})
    if (grid && grid->DataChanged() && !grid->Update()) return;
  // The results are worked out from the header as stored: what was typed
  // into it goes in first.
  if (!StoreHeader()) return;
  m_pageData.TellBeforeCalculating();
  CADODataBase& db = formHost().ProjectDb();
  const storedresults::SpecimenKey key{formHost().Project().id, borehole, specimen};
  physcalc::Cell moisture, density;
  const bool determinations = gjresults::StoredAverages(db, key, &moisture, &density) && (moisture || density);
  double e0 = 0.0;
  const bool noE0 = !text::parseNumber(ui->edit1187->text().trimmed(), &e0) || std::fabs(e0) < 1e-6;
  // The averages, e0 and every step as the stored readings, the header and
  // the consolidometer's calibration give them now; what rests on them
  // follows in the same transaction.
  // 计算 takes the consolidometer's calibration as the table stands now, for every step.
  QString retaken;
  const auto calculate = [&](physforms::ResultStore& store) {
    static const taken::CalibrationColumns columns{"GuJie", "GJ_YQBH", "GJ_YQJZYL", "GJ_YQJZBX"};
    return RetakeCalibration(store, formHost().ConfigDb(), formHost().Project().configSet, columns, key, &retaken) &&
           storedresults::Run(store, gjresults::kMoisture, key) &&
           storedresults::Run(store, gjresults::kDensity, key) &&
           storedresults::Run(store, gjresults::kTakenMoisture, key) &&
           storedresults::Run(store, gjresults::kTakenDensity, key) &&
           storedresults::Run(store, gjresults::kTakenGravity, key) &&
           (!(determinations || noE0) || storedresults::Run(store, gjresults::kVoidRatio, key)) &&
           storedresults::Run(store, gjresults::kSteps, key);
  };
  if (physforms::StoreComputedResult(db, QStringLiteral("GuJieRec1"), calculate, this) ==
          physforms::ResultOutcome::Stored &&
      !retaken.isEmpty())
    OutputMessage(CalibrationRetakenText(GetTitle(), borehole, specimen, retaken));
  FollowStored();
  // The void ratios of the steps need e0: without one, the pane names the
  // value it still waits for.
  if (std::fabs(m_fE0) < 1e-6) CalcVoidRatio(true);
}

void CDlgGJ::OnAddP0() {
  if (AfxMessageBox(kAddP0Question, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  if (!UpdateData(true)) return;
  m_pageData.AddP0(m_fP0);
}

int CDlgGJ::SaveData(const PageStore& page, bool keepMadeSteps) {
  QString borehole, specimen;
  if (!GetCurrentSpecimen(&borehole, &specimen) || !hasFormHost()) return 1;
  // No row of any page stays pending; a row the database refuses keeps the
  // specimen. (A step being written has the header stored before it: the row
  // goes in once this save returns.)
  if (!m_bBeforeStepRow)
    for (CTestGridCtrl* grid : {m_pLoadStepGrid, m_pMoistureGrid, m_pDensityGrid})
      if (grid && grid->DataChanged() && !grid->Update()) return 0;
  // Gs, w or rho typed and the form left without leaving the field: e0 follows them first.
  if (m_bInitialStateTyped) onInitialStateEdited();

  CADODataBase& db = formHost().ProjectDb();
  const gjstore::Key stepsKey{formHost().Project().id, borehole, specimen};
  const QVariantList key{stepsKey.project, borehole, specimen};
  long steps = CountSpecimenRows(borehole, specimen, kStepTable);
  // Load steps made from the series and never edited go again, unless
  // anything wrote into them since they were made.
  const auto stepsAsMade = [&] { return !m_createdSteps.DiffersFromTake(db, {gjstore::StepsSource(stepsKey)}); };
  const bool dropMade = !keepMadeSteps && steps > 0 && m_bRowsCreated && m_pageData.m_nEdited == 0 && stepsAsMade();
  if (dropMade) steps = 0;
  bool header = false;  // the header goes into the summary row
  if (steps > 0) {
    if (!UpdateData(true)) return 0;
    header = true;
  } else if (UpdateData(true)) {
    header = true;
  }
  // The header is never written for a specimen the project no longer has
  // (an update would reach no row, an insert would make one for nobody).
  if (header && !specimenwrite::CheckBeforeWrite(db, formHost().Project().id, GetTitle(), borehole, specimen)) {
    RereadAfterSpecimenGone(borehole, specimen);
    return 0;
  }
  // What rests on the header as stored, to say what the save worked out anew
  // and to show the steps again.
  const QStringList stepColumns{QStringLiteral("GJ_YSHSYGG"), QStringLiteral("GJ_SYKXB")};
  const QStringList coefficientColumns{QStringLiteral("GJ_GJXS90"), QStringLiteral("GJ_GJXS50")};
  const QString stepsBefore = gjstore::StoredFingerprint(db, stepsKey, kStepTable, stepColumns);
  const QString readingsBefore =
      gjstore::StoredFingerprint(db, stepsKey, QStringLiteral("GuJieXSRec"), {QStringLiteral("GJ_TYBX")});
  const QString coefficientsBefore = gjstore::StoredFingerprint(db, stepsKey, kStepTable, coefficientColumns);
  // The summary row is shown again as stored after a refusal of it.
  bool showAgain = false;
  bool computed = false;
  // A row another program made since the form read none, taken as it is
  // (nothing of this visit went into it): shown once stored.
  bool madeElsewhere = false;
  const auto save = [&](physforms::ResultStore& store) {
    if (page.check && !page.check(store)) return false;
    // e0 is worked out from w, rho and Gs: a stored one cleared while they
    // stand would leave the steps without the void ratio they give.
    if (header && std::fabs(m_fE0) < 1e-6 && m_header.IsOpen() && !m_header.IsEOF() &&
        std::fabs(m_header.GetDouble(QStringLiteral("GJ_SYQKXB"), 0.0)) >= 1e-6)
      if (const gjcalc::Cell e0 = voidRatioAsStored(m_fW, m_fRho, m_fGs)) {
        showAgain = true;
        return store.Refuse(msg::kVoidRatioKept.arg(borehole, specimen, text::formatFixed(*e0, 3)));
      }
    // Checked again where nobody can write between the check and the delete.
    if (dropMade && stepsAsMade() &&
        !store.Run(QStringLiteral("delete from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ?"), key, kStepTable))
      return false;
    // The steps are worked out from the header as it is stored (in this
    // transaction, ConsolidationResults.h): a header they cannot be worked
    // out from is refused before anything is written, saying why.
    if (steps > 0) {
      const gjstore::StepHeader now = stepHeaderShown();
      const std::optional<gjstore::StepHeader> read = stepHeaderRead();
      if (!read || !(*read == now)) {
        const QString why = stepsRefusal(stepsKey, now);
        if (!why.isEmpty()) return store.Refuse(gjstore::StepsNotRecomputedText(stepsKey, why));
      }
    }
    // Results only looked at (the curve page drawn) are not written.
    const bool withResults = steps > 0 && m_bResultsChanged;
    const QVariantList values{m_strInstrument,
                              m_strMethod,
                              m_strRing,
                              stored(m_fH0, 2),
                              stored(m_fE0, 3),
                              stored(m_fGs, 2),
                              stored(m_fW, 1),
                              stored(m_fRho, 2),
                              stored(m_fP0, 2),
                              withResults ? storedResult(m_fPc, 2) : QVariant(),
                              withResults ? storedResult(m_fCc, 2) : QVariant(),
                              withResults ? storedResult(m_fCs, 4) : QVariant(),
                              storedDate(m_strDate),
                              m_strTester,
                              m_strCalculator,
                              m_strChecker,
                              takenMark(ui->edit1164, m_fGs, 2),
                              takenMark(ui->edit1186, m_fW, 1),
                              takenMark(ui->edit1189, m_fRho, 2)};
    // A page's results go into the row by its key: only onto the row as this
    // form read it, never over what another program stored there since.
    const bool byKey = static_cast<bool>(page.write);
    // What the user changed of the row goes onto it (results only when
    // worked out); a specimen with load steps and no row gets one, as does
    // one whose header the user typed; one without either keeps none. The
    // header carries something only when this visit put it there: what the
    // form shows of a row by itself (20 mm for no height, the first method,
    // w, rho or Gs taken from the other tests) is no change of it, and
    // defaults alone never refuse a row another program made meanwhile.
    const bool shownRow = m_header.IsOpen() && !m_header.IsEOF();
    const bool visitWrote = m_bSummaryChanged || m_bResultsChanged || !m_bRecordsUnchanged ||
                            m_pageData.m_nEdited != 0 || byKey;
    QList<QPair<QString, QVariant>> shown, newRow;
    for (int i = 0; i < kHeaderColumns.size(); ++i) {
      const bool result = i >= 9 && i <= 11;
      if (steps > 0 || m_bHeaderTyped) newRow.append({kHeaderColumns[i], values[i]});
      if (header && visitWrote && (withResults || !result))
        shown.append({kHeaderColumns[i], keptWhenShownAlike(m_header, kHeaderColumns[i], values[i])});
    }
    // A consolidometer chosen (another than the row holds) brings its
    // calibration as the table stands now; one kept keeps what it took.
    const QString storedInstrument = shownRow ? m_header.GetString(QStringLiteral("GJ_YQBH")).trimmed() : QString();
    if (!shownRow || m_strInstrument.trimmed().compare(storedInstrument, Qt::CaseInsensitive) != 0) {
      taken::CalibrationTexts t;
      CalibrationToTake(formHost().ConfigDb(), formHost().Project().configSet, m_strInstrument, &t);
      const QList<QPair<QString, QVariant>> calibration{
          {QStringLiteral("GJ_YQJZYL"), t.pressures.isEmpty() ? QVariant() : QVariant(t.pressures)},
          {QStringLiteral("GJ_YQJZBX"), t.deformations.isEmpty() ? QVariant() : QVariant(t.deformations)}};
      if (steps > 0 || m_bHeaderTyped) newRow += calibration;
      if (header && visitWrote) shown += calibration;
    }
    const auto more = [&](bool) {
      if (!summaryRowAsRead()) {
        showAgain = true;
        return false;
      }
      showAgain = !page.write();
      return !showAgain;
    };
    QString unread;
    madeElsewhere = header && !shownRow && m_header.StoredRows(&unread) > 0;
    if (!header) {
      if (byKey && !more(false)) return store.Told();
    } else if (!SaveShownRow(m_header, shown, {}, newRow, byKey ? std::function<bool(bool)>(more) : nullptr)) {
      showAgain = showAgain || m_header.Refused();
      return store.Told();
    }
    computed = true;
    return true;
  };
  if (physforms::StoreComputedResult(db, kSummaryTable, save, this) != physforms::ResultOutcome::Stored) {
    // The row as stored comes back after a refusal of it, or a commit that failed.
    if (showAgain || computed) LoadSummary();
    return 0;
  }
  // What the save worked out from the header as stored (e0, the indexes of
  // curves redrawn) is shown as the row it wrote holds it.
  if (madeElsewhere) {
    LoadSummary();
  } else if (header) {
    showHeaderAsStored();
    showWorkedOut(m_header);
  }
  const bool stepsMoved = gjstore::StoredFingerprint(db, stepsKey, kStepTable, stepColumns) != stepsBefore;
  if (stepsMoved) OutputMessage(gjstore::StepsRecomputedText(stepsKey));
  if (gjstore::StoredFingerprint(db, stepsKey, QStringLiteral("GuJieXSRec"), {QStringLiteral("GJ_TYBX")}) != readingsBefore)
    OutputMessage(gjstore::ReadingsRecomputedText(stepsKey));
  if (gjstore::StoredFingerprint(db, stepsKey, kStepTable, coefficientColumns) != coefficientsBefore)
    OutputMessage(gjstore::CoefficientsRecomputedText(stepsKey));
  // The other steps follow a row being written once it is in.
  if (stepsMoved && !m_bBeforeStepRow) {
    if (m_pLoadStepGrid) RequeryGrid(m_pLoadStepGrid);
    m_pageData.ShowFormula();
  }
  if (steps == 0 && m_bRowsCreated) {
    m_bRowsCreated = false;
    if (m_pLoadStepGrid) RequeryGrid(m_pLoadStepGrid);
  }
  return 1;
}

void CDlgGJ::storeHeaderBeforeStepRow() {
  if (m_bLoading || m_bBeforeStepRow || !hasFormHost()) return;
  QString borehole, specimen;
  if (!GetCurrentSpecimen(&borehole, &specimen) || !UpdateData(true)) return;
  // A step is worked out from the header as stored: H0, e0, the
  // consolidometer or the method typed since go in before the row does.
  const std::optional<gjstore::StepHeader> read = stepHeaderRead();
  if (read && *read == stepHeaderShown()) return;
  m_bBeforeStepRow = true;
  StoreHeader();
  m_bBeforeStepRow = false;
}

bool CDlgGJ::StoreHeader() {
  const bool made = m_bRowsCreated;
  const int saved = SaveData({}, true);
  // Steps made from the series for this visit stay the visit's, whether the
  // header was stored or refused: left untouched, they still go.
  m_bRowsCreated = made && m_bRowsCreated;
  return saved != 0;
}

QString CDlgGJ::stepsRefusal(const gjstore::Key& key, const gjstore::StepHeader& header) const {
  const QString instrument = header.instrument.trimmed();
  const auto lookup = [&](double p) -> std::optional<double> {
    float d = 0.0f;
    if (!GetInstrumentDeformation(formHost().ConfigDb(), formHost().Project().configSet, static_cast<float>(p), instrument,
                                  &d, false))
      return std::nullopt;
    return static_cast<double>(d);
  };
  const gjstore::StepsToHeader r = gjstore::StepRowsFollowing(formHost().ProjectDb(), key, header, lookup);
  // A header that leaves computed steps without their quick-method factor is refused too.
  return r.refusal.isEmpty() ? r.quickUnresolved : r.refusal;
}

void CDlgGJ::OnTablesStored(const QSet<QString>& tables) {
  // Another program stored: which tables is not known.
  const bool any = tables.contains(AnyTable());
  for (const char* t : {"gujie", "gujierec1", "gujiehslrec", "gujiemdrec"})
    if (any || tables.contains(QLatin1String(t))) {
      FollowStored();
      return;
    }
}

void CDlgGJ::FollowStoredLater() {
  if (m_bFollowPending) return;
  m_bFollowPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_bFollowPending = false;
        FollowStored();
      },
      Qt::QueuedConnection);
}

void CDlgGJ::showWorkedOut(const CADORecordset& row) {
  if (!row.IsOpen() || row.IsEOF()) return;
  // The worked-out fields show the row as stored now, unless the user has
  // typed over one since the specimen was shown.
  struct Field {
    QLineEdit* edit;
    const char* column;
    float* value;
    int decimals;
  };
  const Field fields[] = {{ui->edit1186, "GJ_HSL", &m_fW, 1},     {ui->edit1189, "GJ_MD", &m_fRho, 2},
                          {ui->edit1164, "GJ_TLBZ", &m_fGs, 2},   {ui->edit1187, "GJ_SYQKXB", &m_fE0, 3},
                          {ui->edit1213, "GJ_QQGJYL", &m_fPc, 2}, {ui->edit1216, "GJ_YSZS", &m_fCc, 2},
                          {ui->edit1217, "GJ_HTZS", &m_fCs, 4}};
  const bool loading = m_bLoading;
  m_bLoading = true;
  for (const Field& f : fields) {
    if (m_typedFields.contains(f.edit)) continue;
    const double v = row.GetDouble(QLatin1String(f.column), 0.0);
    // w, rho and Gs without a value of their own keep what the other tests give the form.
    const bool header = f.value == &m_fW || f.value == &m_fRho || f.value == &m_fGs;
    if (std::fabs(v) < 1e-6 && header) continue;
    *f.value = static_cast<float>(v);
    f.edit->setText(header ? headerTypedText(static_cast<float>(v), f.decimals) : shown(v, f.decimals));
  }
  takeMarks(row);
  m_bLoading = loading;
}

void CDlgGJ::FollowStored() {
  QString borehole, specimen;
  if (!GetCurrentSpecimen(&borehole, &specimen) || !hasFormHost()) return;
  CADODataBase& db = formHost().ProjectDb();
  const storedresults::SpecimenKey key{formHost().Project().id, borehole, specimen};
  if (m_header.IsOpen() && !m_header.IsEOF()) {
    // Read apart from the row the header's next save rests on: what another
    // program stored in it meanwhile is not taken as read.
    CADORecordset row(&db);
    if (row.Open(QStringLiteral("select * from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"), key.params()))
      showWorkedOut(row);
  } else {
    // No summary row yet: the form's save makes it, with the averages of the
    // determinations as stored and the e0 they give.
    physcalc::Cell moisture, density;
    if (gjresults::StoredAverages(db, key, &moisture, &density)) {
      if (moisture) SetMoistureText(text::formatFixed(*moisture, 1));
      if (density) SetDensityText(text::formatFixed(*density, 2));
      if (moisture || density) CalcVoidRatio();
    }
  }
  // The written row came back as stored; the other steps follow it where the
  // store worked them out again (the quick method, a calibration applied).
  if (m_pLoadStepGrid) RequeryKeepingRow(m_pLoadStepGrid);
  m_pageData.ShowFormula();
}

void CDlgGJ::takeMarks(const CADORecordset& row) {
  if (!row.IsOpen() || row.IsEOF()) return;
  struct Taken {
    QLineEdit* edit;
    const char* column;
  };
  for (const Taken& t : {Taken{ui->edit1186, "GJ_HSL"}, Taken{ui->edit1189, "GJ_MD"}, Taken{ui->edit1164, "GJ_TLBZ"}}) {
    if (m_typedFields.contains(t.edit)) continue;
    const QString column = QLatin1String(t.column);
    const double v = row.GetDouble(column, 0.0);
    if (std::fabs(v) < 1e-6) continue;  // none stored: what the form shows was taken when it was read
    const QVariant mark = row.GetFieldValue(column + QStringLiteral("QZ"));
    if (!mark.isNull() && std::fabs(mark.toDouble() - v) < 1e-6) m_takenFields.insert(t.edit);
    else m_takenFields.remove(t.edit);
  }
}

QVariant CDlgGJ::takenMark(QLineEdit* edit, float value, int decimals) const {
  return m_takenFields.contains(edit) ? stored(value, decimals) : QVariant();
}

bool CDlgGJ::summaryRowAsRead() { return HoldShownRow(m_header, QStringLiteral("GJ_YQBH")); }

gjstore::StepHeader CDlgGJ::stepHeaderShown() const {
  gjstore::StepHeader h;
  h.h0 = physcalc::asWritten(m_fH0, 2);
  h.e0 = physcalc::asWritten(m_fE0, 3);
  h.instrument = m_strInstrument.trimmed();
  h.quick = MethodIndex() == 1;
  return h;
}

std::optional<gjstore::StepHeader> CDlgGJ::stepHeaderRead() {
  if (!m_header.IsOpen() || m_header.IsEOF()) return std::nullopt;
  gjstore::StepHeader h;
  // Read as the form shows the row (no height reads 20 mm).
  const double h0 = m_header.GetDouble(QStringLiteral("GJ_SYGD"), 0.0);
  h.h0 = physcalc::asWritten(h0 < 0.001 ? 20.0 : h0, 2);
  h.e0 = physcalc::asWritten(m_header.GetDouble(QStringLiteral("GJ_SYQKXB"), 0.0), 3);
  h.instrument = m_header.GetString(QStringLiteral("GJ_YQBH")).trimmed();
  h.quick = m_header.GetString(QStringLiteral("GJ_SYFF")).trimmed() == QStringLiteral("快速法");
  return h;
}

void CDlgGJ::OnSummaryTable() {
  SaveData();
  RunOnMainWindow(cmd::ConsolidationSummary);
}

void CDlgGJ::OnSettlementRateData() {
  const bool changed = m_bSummaryChanged;
  m_bSummaryChanged = true;
  const int saved = SaveData();
  m_bSummaryChanged = changed;
  if (saved) RunOnMainWindow(cmd::ConsolidationRate);
}

// ------------------------------------------------------------ specimens

void CDlgGJ::showSpecimen() {
  // What was made or edited belongs to the specimen left.
  m_bRowsCreated = false;
  m_pageData.m_nEdited = 0;
  LoadSummary();
  LoadRecords();
  m_pageQX.OnSpecimenChanged(m_pSheet && m_pSheet->GetActiveIndex() == 2);
}

void CDlgGJ::RefreshGrid() {
  // A specimen that no longer takes the test is saved before another is shown.
  switch (RefillConsolidationSpecimens(ui->selector, [this] { return SaveData() != 0; })) {
    case SpecimenRefill::Same:
      CPEDAFormView::RefreshGrid();
      break;
    case SpecimenRefill::Other:
      showSpecimen();
      break;
    case SpecimenRefill::Unchanged:
      break;
  }
}

// ------------------------------------------------------------ grid events

void CDlgGJ::ConnectPageGrid(CTestGridCtrl* grid) {
  ApplyStandardLook(grid);
  // The grid the user works in is the form's current grid; drawing questions
  // are answered for the grid that asks, whichever is current.
  auto use = [this, grid] {
    // A grid of a page not shown is none the user works in, whatever focus
    // or selection it was given while its page was being built.
    if (!grid->isVisible()) return;
    m_pGrid = grid;
    m_pageHSL.OnGridUsed(grid);
  };
  // Connected before the form's own routing, so that every event below
  // reaches the form's handlers with this grid already the current one.
  connect(grid, &CDataGrid::click, this, use);
  connect(grid, &CDataGrid::dblClick, this, use);
  connect(grid, &CDataGrid::keyDown, this, use);
  connect(grid, &CDataGrid::keyPress, this, use);
  connect(grid, &CDataGrid::keyUp, this, use);
  connect(grid, &CDataGrid::mouseUp, this, use);
  connect(grid, &CDataGrid::afterColUpdate, this, use);
  connect(grid, &CDataGrid::beforeInsert, this, use);
  connect(grid, &CDataGrid::beforeColEdit, this, use);
  connect(grid, &CDataGrid::onAddNew, this, use);
  // Rows selected by their headers, and the keyboard come into the grid, make it the one worked in.
  connect(grid, &CDataGrid::selectionChanged, this, [use, grid] {
    if (!grid->SelectedBookmarks().isEmpty()) use();
  });
  connect(qApp, &QApplication::focusChanged, grid, [use, grid](QWidget*, QWidget* now) {
    if (now && grid->isAncestorOf(now)) use();
  });
  // Every other guarantee of a grid (rows of a specimen gone elsewhere,
  // rows another program changed, what is said of a dropped row) is the
  // form's common routing.
  ConnectGrid(grid);
  connect(grid, &CDataGrid::beforeUpdate, this, [this, grid](bool* cancel) {
    if (grid == m_pLoadStepGrid && !*cancel) storeHeaderBeforeStepRow();
  });
  connect(grid, &CDataGrid::afterUpdate, this, [this] {
    // What the row's store worked out (other steps, the header's averages and
    // e0) is shown once the grid has finished the move that wrote it.
    FollowStoredLater();
    // A written row dates the specimen when it has no date yet (no change of the summary's inputs).
    const bool loading = m_bLoading;
    m_bLoading = true;
    testdate::FillTodayIfEmpty(ui->date1143);
    m_bLoading = loading;
  });
  connect(grid, &CDataGrid::afterDelete, this, [this, grid] {
    if (grid == m_pLoadStepGrid) m_pageData.m_nEdited = 1;
    m_bRecordsUnchanged = false;
    // The header's w and rho follow the determinations left, worked out where they were deleted.
    FollowStoredLater();
  });
}

void CDlgGJ::OnColUpdatedGrid(CTestGridCtrl* grid, int column) {
  OnGridColUpdated(grid, column);
  if (grid && grid == m_pLoadStepGrid) m_pageData.OnColUpdated(column);
  if (grid && (grid == m_pMoistureGrid || grid == m_pDensityGrid)) m_pageHSL.OnColUpdated(column);
}

void CDlgGJ::OnColumnNotifyGrid(CTestGridCtrl* grid, int column) {
  OnGridColumnNotify(grid, column);
  if (grid && grid == m_pLoadStepGrid) m_pageData.OnColumnNotify(column);
}

void CDlgGJ::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  CPEDAFormView::OnGridAddNew(grid);
  if (grid == m_pLoadStepGrid) m_pageData.OnAddNew();
  if (grid == m_pMoistureGrid || grid == m_pDensityGrid) m_pageHSL.OnAddNew();
}

bool CDlgGJ::RefusesCell(CTestGridCtrl* grid, int row, int column) const {
  if (grid && grid == m_pLoadStepGrid && m_pageData.RefusesColumn(column)) return true;
  if (grid && (grid == m_pMoistureGrid || grid == m_pDensityGrid) && m_pageHSL.RefusesColumn(grid, column)) return true;
  return CPEDAFormView::RefusesCell(grid, row, column);
}

void CDlgGJ::OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) {
  if (grid && grid == m_pLoadStepGrid && m_pageData.OnError(code, text, response)) return;
  if (grid && m_pageHSL.OnError(grid, code, text, response)) return;
  CPEDAFormView::OnErrorGrid(grid, code, text, response);
}

void CDlgGJ::OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64) {
  if (grid && column >= 0 && column < grid->ColumnCount())
    physforms::FormatFixedDecimals(grid->m_strTable, grid->Column(column).DataField(), value);
}

void CDlgGJ::OnFetchRowStyleGrid(CTestGridCtrl* grid, int pane, qint64 bookmark, CGridStyle& style) {
  CPEDAFormView::OnFetchRowStyleGrid(grid, pane, bookmark, style);
  if (!grid || grid != m_pLoadStepGrid || !m_pageData.FallingRows().contains(bookmark)) return;
  // The current row keeps its own tint; its text turns red instead.
  if (bookmark == grid->Bookmark()) style.foreground = Qt::red;
  else style.background = kFallingReading;
}

void CDlgGJ::OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) {
  CPEDAFormView::OnFetchCellTipsGrid(grid, pane, column, row, tip);
  if (!grid || grid != m_pLoadStepGrid || row < 0) return;
  const QString why = m_pageData.FallingRows().value(grid->RowBookmark(row));
  if (!why.isEmpty()) tip = why;
}

// ------------------------------------------------------------ closing

void CDlgGJ::finishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  // Nothing is written once the project the form belongs to has been closed.
  if (!IsOwnProjectOpen(m_nProjectId)) return;
  SaveData();
}

void CDlgGJ::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}
