#include "peda/forms/grading/CDlgKFSX.h"

#include "peda/forms/grading/CGradingRecordPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/GradingData.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgKFSX.h"

namespace {
namespace msg {
const QString kGridFailed = QStringLiteral("%1表格初始化失败!");
const QString kKeFenFailed = QStringLiteral("打不开数据库颗分表");
const QString kHeaderFailed = QStringLiteral("打不开数据库颗分筛序表");
const QString kSieveSetFailed = QStringLiteral("打不开颗分筛序表");
const QString kRowsFailed = QStringLiteral("打不开颗分试验筛分法表");
const QString kApertureTableFailed = QStringLiteral("打不开孔径表!");
const QString kNoSieves = QStringLiteral("请选择规定的孔径");
const QString kNoSuchAperture = QStringLiteral("没有这个孔径");
const QString kRange = QStringLiteral("请输入一个介于 0 和 %1 之间的数字。");
}  // namespace msg
const QString kTable = QStringLiteral("KeFenSXRec");
const QString kFilter = QStringLiteral("ZKBH = ? AND SYBH = ?");

QString massText(const QVariant& v) {
  const physcalc::Cell c = physcalc::cellFromVariant(v);
  return c ? gradingcalc::PlainNumber(*c, 3) : QString();
}
}  // namespace

CDlgKFSX::CDlgKFSX(QWidget* parent) : CGradingForm(0, parent), ui(new Ui::CDlgKFSX) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgKFSX"));
  setWindowTitle(QStringLiteral("颗分【筛分法】"));
  m_nMinWidth = 565;
  m_nMinHeight = 300;
  GradingFormControls c;
  c.selector = ui->combo1090;
  c.first = ui->button1096;
  c.prev = ui->button1091;
  c.next = ui->button1092;
  c.last = ui->button1095;
  c.tester = ui->combo1140;
  c.calculator = ui->combo1141;
  c.checker = ui->combo1142;
  c.date = ui->date1143;
  c.calculate = ui->button1144;
  c.summary = ui->button1145;
  c.sheetFrame = ui->frame1151;
  SetupControls(c, QStringLiteral("SY_KFSX"));
  ui->button1146->hide();
  for (QLineEdit* e : {ui->edit1097, ui->edit1098})
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (m_bLoading) return;
      m_bHeaderChanged = true;
      m_bRowsCalculated = false;
      m_bChangedSinceResults = true;
    });
  for (QComboBox* combo : {ui->combo1140, ui->combo1141, ui->combo1142})
    connect(combo, &QComboBox::editTextChanged, this, [this] {
      if (!m_bLoading) m_bHeaderChanged = true;
    });
  connect(ui->date1143, &QDateEdit::dateChanged, this, [this] {
    if (!m_bLoading) m_bHeaderChanged = true;
  });
  connect(ui->radio1313, &QRadioButton::clicked, this, [this] { OnFineSieve(0); });
  connect(ui->radio1314, &QRadioButton::clicked, this, [this] { OnFineSieve(1); });
  connect(ui->button1148, &QPushButton::clicked, this, [this] { OnSwitchTo(32798, QStringLiteral("颗分【密度计法】")); });
  connect(ui->button1147, &QPushButton::clicked, this, [this] { OnSwitchTo(32799, QStringLiteral("颗分【移液管法】")); });
}

CDlgKFSX::~CDlgKFSX() {
  FinishOnce();
  delete ui;
}

// ---------------------------------------------------------------- header

void CDlgKFSX::showHeader() {
  m_bLoading = true;
  ui->radio1313->setChecked(m_header.finePart == 0);
  ui->radio1314->setChecked(m_header.finePart != 0);
  ui->edit1098->setEnabled(m_header.finePart != 0);
  m_bLoading = false;
}

void CDlgKFSX::LoadHeader() {
  m_bLoading = true;
  CADODataBase& db = formHost().ProjectDb();
  const QVariantList keys = SpecimenKeys();
  CADORecordset kf(&db);
  if (!kf.Open(QStringLiteral("select KLTYZL,KFXS_XSFTZL, KFXS_XSFTZLISPART from KeFen Where GCSY = ? and ZKBH = ? and SYBH = ?"),
               keys)) {
    m_bLoading = false;
    AfxMessageBox(msg::kKeFenFailed);
    return;
  }
  if (!kf.IsEOF()) {
    m_header.totalMass = static_cast<float>(kf.GetDouble(QStringLiteral("KLTYZL"), 0.0));
    m_header.fineMass = static_cast<float>(kf.GetDouble(QStringLiteral("KFXS_XSFTZL"), 0.0));
    ui->edit1097->setText(massText(kf.GetFieldValue(QStringLiteral("KLTYZL"))));
    ui->edit1098->setText(massText(kf.GetFieldValue(QStringLiteral("KFXS_XSFTZL"))));
    if (kf.IsFieldNull(QStringLiteral("KFXS_XSFTZLISPART")))
      db.Execute(QStringLiteral("update KeFen Set KFXS_XSFTZLISPART = ? Where GCSY = ? and ZKBH = ? and SYBH = ?"),
                 QVariantList{m_header.finePart} + keys);
    else
      m_header.finePart = kf.GetInt(QStringLiteral("KFXS_XSFTZLISPART"), 1) != 0 ? 1 : 0;
  } else {
    // A specimen without a summary row has no masses yet (not the previous specimen's).
    m_header.totalMass = m_header.fineMass = 0.0f;
    ui->edit1097->clear();
    ui->edit1098->clear();
  }
  CADORecordset sx(&db);
  if (!sx.Open(QStringLiteral("select KFXS_SYFZR,KFXS_JSFZR,KFXS_XHFZR,KFXS_SYDATE from KeFenSX where GCSY = ? and ZKBH = ? and "
                              "SYBH = ?"),
               keys)) {
    m_bLoading = false;
    AfxMessageBox(msg::kHeaderFailed);
    showHeader();
    return;
  }
  if (!sx.IsEOF()) {
    ui->combo1140->setEditText(sx.GetString(QStringLiteral("KFXS_SYFZR")));
    ui->combo1141->setEditText(sx.GetString(QStringLiteral("KFXS_JSFZR")));
    ui->combo1142->setEditText(sx.GetString(QStringLiteral("KFXS_XHFZR")));
  }
  ShowTestDate(sx.IsEOF() ? QString() : sx.GetString(QStringLiteral("KFXS_SYDATE")));
  m_bLoading = false;
  showHeader();
  m_bHeaderChanged = false;
  m_bRowsCalculated = true;
  m_bChangedSinceResults = false;
}

bool CDlgKFSX::ExchangeHeader(bool validate) {
  auto take = [&](QLineEdit* edit, double max, float* out) {
    const QString t = edit->text().trimmed();
    double v = 0.0;
    if (!t.isEmpty() && (!text::parseNumber(t, &v) || v < 0.0 || v > max)) {
      if (validate) {
        AfxMessageBox(msg::kRange.arg(max));
        edit->setFocus();
        edit->selectAll();
      }
      return false;
    }
    *out = static_cast<float>(v);
    return true;
  };
  if (!take(ui->edit1097, 10000.0, &m_header.totalMass) && validate) return false;
  if (!take(ui->edit1098, 100000.0, &m_header.fineMass) && validate) return false;
  m_header.finePart = ui->radio1313->isChecked() ? 0 : 1;
  return true;
}

void CDlgKFSX::OnFineSieve(int option) {
  m_header.finePart = option;
  ui->edit1098->setEnabled(option != 0);
  if (HasSpecimen())
    formHost().ProjectDb().Execute(
        QStringLiteral("update KeFen Set KFXS_XSFTZLISPART = ? Where GCSY = ? and ZKBH = ? and SYBH = ?"),
        QVariantList{option} + SpecimenKeys());
}

bool CDlgKFSX::SaveHeader(bool leaving) {
  CADODataBase& db = formHost().ProjectDb();
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  if (!m_bRowsEdited && m_bRowsCreated && HasSpecimen()) {
    // Rows the form made and nobody touched: merely looking leaves nothing behind.
    if (m_pGrid) m_pGrid->ReleaseRows();
    if (!db.Execute(QStringLiteral("delete from KeFenSXRec where GCSY = ? and ZKBH = ? and SYBH = ?"), SpecimenKeys())) {
      if (m_pGrid && !m_bFinished) bindRows();
      return false;
    }
    if (m_pGrid && !m_bFinished) bindRows();
  }
  const bool write = m_bHeaderChanged || m_bRowsEdited;
  if (write && !ExchangeHeader(true)) return false;
  if (write && HasSpecimen()) {
    QList<QPair<QString, QVariantList>> statements;
    const QVariantList keys = SpecimenKeys();
    const double total = physcalc::asWritten(static_cast<double>(m_header.totalMass), 3);
    const double fine = physcalc::asWritten(static_cast<double>(m_header.fineMass), 3);
    const long summaries = CountSpecimenRows(Borehole(), Specimen(), QStringLiteral("KeFen"));
    if (summaries < 0) return false;
    if (summaries == 0)
      statements.append({QStringLiteral("insert into KeFen (GCSY,ZKBH,SYBH,KLTYZL,KFXS_XSFTZL) VALUES (?,?,?,?,?)"),
                         keys + QVariantList{total, fine}});
    else if (summaries == 1)
      statements.append({QStringLiteral("update KeFen set KLTYZL = ?,KFXS_XSFTZL = ? where GCSY = ? and ZKBH = ? and SYBH = ?"),
                         QVariantList{total, fine} + keys});
    const QVariantList staff{ui->combo1140->currentText(), ui->combo1141->currentText(), ui->combo1142->currentText(),
                             TestDateToStore()};
    const long headers = CountSpecimenRows(Borehole(), Specimen(), QStringLiteral("KeFenSX"));
    if (headers < 0) return false;
    if (headers == 0)
      statements.append({QStringLiteral("insert into KeFenSX (GCSY,ZKBH,SYBH,KFXS_SYFZR,KFXS_JSFZR,KFXS_XHFZR,KFXS_SYDATE) "
                                        "VALUES (?,?,?,?,?,?,?)"),
                         keys + staff});
    else if (headers == 1)
      statements.append({QStringLiteral("update KeFenSX set KFXS_SYFZR = ?,KFXS_JSFZR = ?,KFXS_XHFZR = ?,KFXS_SYDATE = ? where "
                                        "GCSY = ? and ZKBH = ? and SYBH = ?"),
                         staff + keys});
    if (!physforms::RunInTransaction(QStringLiteral("KeFen"), statements)) return false;
  }
  if (!m_bRowsCalculated) OnCalculate();
  if (leaving && m_bChangedSinceResults && HasSpecimen()) {
    gradingdata::RecomputeStaleResults(Borehole(), Specimen());
    m_bChangedSinceResults = false;
  }
  return true;
}

// ---------------------------------------------------------------- rows

bool CDlgKFSX::bindRows() {
  if (!m_pGrid) return false;
  QVariantList params{QVariant(), QVariant()};
  if (HasSpecimen()) params = {Borehole(), Specimen()};
  // No rows are typed under blank keys: without a specimen the grid takes no new row.
  const bool ok = InitGrid(kTable, HasSpecimen(), true, true, false, kFilter, {}, {}, {}, params);
  if (!ok) AfxMessageBox(msg::kGridFailed.arg(kTable));
  return ok;
}

void CDlgKFSX::InitRows() {
  m_bRowsCreated = false;
  if (HasSpecimen() && CountSpecimenRows(Borehole(), Specimen(), kTable) == 0) {
    CADORecordset set(&formHost().ConfigDb());
    if (!set.Open(QStringLiteral("Select KF_SHXH,KF_SHKJ from KFSX where PZBZ = ? and KF_SFCY = -1 order by KF_SHKJ"),
                  {g_nCurConfigSet})) {
      OutputMessage(msg::kSieveSetFailed);
      return;
    }
    QList<QPair<QString, QVariantList>> inserts;
    for (; !set.IsEOF(); set.MoveNext())
      inserts.append({QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_SH,KFXS_KJ,KFXS_SYCY) VALUES (?,?,?,?,?,-1)"),
                      SpecimenKeys() + QVariantList{set.GetFieldValue(QStringLiteral("KF_SHXH")),
                                                    set.GetFieldValue(QStringLiteral("KF_SHKJ"))}});
    physforms::RunInTransaction(kTable, inserts);
    m_bRowsCreated = true;
  }
  bindRows();
  m_bRowsEdited = false;
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgKFSX::OnCalculate() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!HasSpecimen()) return;
  ExchangeHeader(false);
  QVector<gradingcalc::SieveRow> rows;
  QVector<qint64> rowids;
  if (!gradingdata::ReadSieveRows(Borehole(), Specimen(), &rows, &rowids)) {
    AfxMessageBox(msg::kRowsFailed);
    return;
  }
  const gradingcalc::SieveTableOutcome out = gradingcalc::CalcSieveTable(m_header, rows, specimenLabel());
  for (const QString& line : out.messages) OutputMessage(line);
  QList<QPair<QString, QVariantList>> updates;
  for (int i = 0; i < rows.size(); ++i) {
    const gradingcalc::SieveRow& a = rows[i];
    const gradingcalc::SieveRow& b = out.rows[i];
    if (a.finerMass == b.finerMass && a.percentSieved == b.percentSieved && a.percentTotal == b.percentTotal) continue;
    updates.append({QStringLiteral("update KeFenSXRec set KFXS_LTKJTZL = ?,KFXS_LTKJTZLBFS = ?,KFXS_LTKJTZLBFSSUM = ? where rowid = ?"),
                    {physcalc::variantFromCell(b.finerMass), physcalc::variantFromCell(b.percentSieved),
                     physcalc::variantFromCell(b.percentTotal), rowids[i]}});
  }
  if (!physforms::RunInTransaction(kTable, updates)) return;
  if (m_pGrid && !updates.isEmpty()) CPEDAFormView::RefreshGrid();
  m_bRowsCalculated = true;
}

void CDlgKFSX::CalcSieve() {
  if (!m_pGrid || !HasSpecimen()) return;
  const physcalc::Cell retained = physforms::CellOf(m_pGrid, QStringLiteral("KFXS_SUMTZL"));
  if (!retained) return;  // an empty retained mass: the row keeps its results
  ExchangeHeader(false);
  QVector<gradingcalc::SieveRow> rows;
  if (!gradingdata::ReadSieveRows(Borehole(), Specimen(), &rows)) {
    AfxMessageBox(msg::kRowsFailed);
    return;
  }
  gradingcalc::SieveRow row;
  row.aperture = static_cast<double>(static_cast<float>(
      text::parseLeadingNumber(m_pGrid->Column(QStringLiteral("KFXS_KJ")).Value().toString())));
  row.retained = retained;
  rows.append(row);
  const gradingcalc::SieveOutcome o = gradingcalc::CalcSieveRow(m_header, rows, int(rows.size()) - 1, specimenLabel());
  for (const QString& line : o.messages) OutputMessage(line);
  if (!o.computed) return;
  physforms::SetCell(m_pGrid, QStringLiteral("KFXS_LTKJTZL"), o.finerMass);
  physforms::SetCell(m_pGrid, QStringLiteral("KFXS_LTKJTZLBFS"), o.percentSieved);
  physforms::SetCell(m_pGrid, QStringLiteral("KFXS_LTKJTZLBFSSUM"), o.percentTotal);
}

void CDlgKFSX::OnGridColUpdated(int column) {
  if (!m_pGrid) return;
  const QString field = m_pGrid->Column(column).DataField();
  if (field.compare(QLatin1String("KFXS_KJ"), Qt::CaseInsensitive) == 0) {
    CADORecordset set(&formHost().ConfigDb());
    if (!set.Open(QStringLiteral("select * from KFSX where PZBZ = ?"), {g_nCurConfigSet})) {
      AfxMessageBox(msg::kApertureTableFailed);
      return;
    }
    if (set.IsEOF()) {
      AfxMessageBox(msg::kNoSieves);
      return;
    }
    const double typed = text::parseLeadingNumber(m_pGrid->Column(column).Value().toString());
    bool found = false;
    for (; !set.IsEOF(); set.MoveNext()) {
      if (std::fabs(set.GetDouble(QStringLiteral("KF_SHKJ"), 0.0) - typed) < 0.001) {
        m_pGrid->Column(QStringLiteral("KFXS_SH")).SetValue(static_cast<qint16>(set.GetInt(QStringLiteral("KF_SHXH"), 0)));
        found = true;
        break;
      }
    }
    if (!found) AfxMessageBox(msg::kNoSuchAperture);
  } else if (field.compare(QLatin1String("KFXS_SUMTZL"), Qt::CaseInsensitive) == 0) {
    CalcSieve();
  }
  CPEDAFormView::OnGridColUpdated(column);
  m_bRowsEdited = true;
  m_bRowsCalculated = false;
  m_bChangedSinceResults = true;
}

void CDlgKFSX::OnGridBeforeColEdit(int column, int key, bool& cancel) {
  CPEDAFormView::OnGridBeforeColEdit(column, key, cancel);
  // The sieve number comes from the sieve set.
  if (m_pGrid && m_pGrid->Column(column).DataField().compare(QLatin1String("KFXS_SH"), Qt::CaseInsensitive) == 0) cancel = true;
}

void CDlgKFSX::OnGridAddNew() {
  if (m_pGrid && HasSpecimen()) {
    // Every new sieve takes part in the curve unless the technician clears it.
    m_pGrid->Column(QStringLiteral("KFXS_SYCY")).SetValue(-1);
    m_pGrid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
    m_pGrid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  }
  CPEDAFormView::OnGridAddNew();
}

void CDlgKFSX::OnFormatTextGrid(int column, QVariant& value, qint64) {
  if (m_pGrid) physforms::FormatFixedDecimals(m_pGrid->m_strTable, m_pGrid->Column(column).DataField(), value);
}

CGradingRecordPage* CDlgKFSX::CreateRecordPage() { return new CDlgKFSXDT(this, RecordCaption()); }
