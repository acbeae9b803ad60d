#include "peda/forms/grading/CDlgKFMDJ.h"

#include "peda/forms/grading/CGradingRecordPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/GradingData.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgKFMDJ.h"

namespace {
namespace msg {
const QString kGridFailed = QStringLiteral("%1表格初始化失败!");
const QString kHeaderFailed = QStringLiteral("打不开数据库颗分密度计表");
const QString kTimesFailed = QStringLiteral("打不开颗分时序表");
const QString kSieveFailed = QStringLiteral("打不开颗分筛析数据表");
const QString kGsFailed = QStringLiteral("打不开比重数据库表!");
const QString kNo0075 = QStringLiteral("试样 %1 - %2 没有<0.075mm含量数据");
const QString kNo2 = QStringLiteral("试样 %1 - %2 没有<2mm含量数据");
const QString kNoGs = QStringLiteral("比重汇总表中没有 %1 - %2 的比重数据");
const QString kUnknownHydrometer = QStringLiteral("密度计号有误或\n密度计表中没有这个编号的密度计.\n请检查!");
const QString kNotANumber = QStringLiteral("请输入一个数字。");
}  // namespace msg
const QString kTable = QStringLiteral("KeFenMDJRec");
const QString kFilter = QStringLiteral("ZKBH = ? AND SYBH = ?");

QString numberText(const QVariant& v, int decimals) {
  const physcalc::Cell c = physcalc::cellFromVariant(v);
  return c ? gradingcalc::PlainNumber(*c, decimals) : QString();
}
}  // namespace

CDlgKFMDJ::CDlgKFMDJ(QWidget* parent) : CGradingForm(1, parent), ui(new Ui::CDlgKFMDJ) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgKFMDJ"));
  setWindowTitle(QStringLiteral("颗分【密度计法】"));
  m_nMinWidth = 505;
  m_nMinHeight = 600;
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
  SetupControls(c, QStringLiteral("SY_MDJ"));
  ui->button1146->hide();
  // Edits that change the readings' results make the rows not current.
  for (QLineEdit* e : {ui->edit1163, ui->edit1164})
    connect(e, &QLineEdit::textEdited, this, [this] { markHeader(true); });
  for (QLineEdit* e : {ui->edit1106, ui->edit1107, ui->edit1169, ui->edit1108, ui->edit1242, ui->edit1166, ui->edit1167})
    connect(e, &QLineEdit::textEdited, this, [this] { markHeader(false); });
  for (QComboBox* combo : {ui->combo1140, ui->combo1141, ui->combo1142})
    connect(combo, &QComboBox::editTextChanged, this, [this] { markHeader(false); });
  connect(ui->date1143, &QDateEdit::dateChanged, this, [this] { markHeader(false); });
  connect(ui->check1240, &QCheckBox::clicked, this, [this](bool on) { OnCoarseIncluded(on); });
  connect(ui->button1243, &QPushButton::clicked, this, [this] { OnGetFractions(); });
  connect(ui->button1245, &QPushButton::clicked, this, [this] { OnGetSpecificGravity(); });
  connect(ui->button1154, &QPushButton::clicked, this, [this] { OnSwitchTo(32797, QStringLiteral("颗分【筛分法】")); });
  connect(ui->combo1147, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    LookupGsCorrection();
    markHeader(true);
  });
  connect(ui->edit1164, &QLineEdit::editingFinished, this, [this] {
    if (!m_bLoading) LookupGsCorrection();
  });
  FillComboFromConfig(ui->combo1147, QStringLiteral("select MDJ_BH from MDJ where PZBZ = ? order by MDJ_H,MDJ_V"), {g_nCurConfigSet});
  ui->combo1147->setCurrentIndex(-1);
  enableFractionFields(true);
}

CDlgKFMDJ::~CDlgKFMDJ() {
  FinishOnce();
  delete ui;
}

void CDlgKFMDJ::markHeader(bool rowsNotCurrent) {
  if (m_bLoading) return;
  m_bHeaderChanged = true;
  if (rowsNotCurrent) {
    m_bRowsCalculated = false;
    m_bChangedSinceResults = true;
  }
}

void CDlgKFMDJ::enableFractionFields(bool coarse) {
  ui->edit1169->setEnabled(coarse);
  ui->edit1107->setEnabled(coarse);
  ui->edit1163->setEnabled(!coarse);
  ui->edit1106->setEnabled(!coarse);
}

void CDlgKFMDJ::OnCoarseIncluded(bool coarse) {
  enableFractionFields(coarse);
  m_header.coarse = coarse;
  markHeader(false);
}

// ---------------------------------------------------------------- header

void CDlgKFMDJ::LoadHeader() {
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select KFMDJ_0075XS,KFMDJ_LJ0075HL,KFMDJ_LJ2HL,KFMDJ_LJ0075ZL,KFMDJ_LJ2ZL,KFMDJ_FGHSL,KFMDJ_FSJJZZ,"
                              "KFMDJ_BZJZZ,KFMDJ_TLBZ,KFMDJ_MDJBH,KFMDJ_LTBH,KFMDJ_SPBH,KFMDJ_SYFZR,KFMDJ_JSFZR,KFMDJ_XHFZR,"
                              "KFMDJ_SYDATE from KeFenMDJ where GCSY = ? and ZKBH = ? and SYBH = ?"),
               SpecimenKeys())) {
    AfxMessageBox(msg::kHeaderFailed);
    return;
  }
  m_bLoading = true;
  auto show = [&](QLineEdit* e, const char* field, int decimals) {
    e->setText(rs.IsEOF() ? QString() : numberText(rs.GetFieldValue(QString::fromLatin1(field)), decimals));
  };
  // A specimen without a header row shows no numbers of another specimen;
  // the hydrometer, cylinder, flask and staff stay as they were; the date
  // is the specimen's own.
  show(ui->edit1106, "KFMDJ_LJ0075HL", 2);
  show(ui->edit1107, "KFMDJ_LJ2HL", 2);
  show(ui->edit1163, "KFMDJ_LJ0075ZL", 3);
  show(ui->edit1169, "KFMDJ_LJ2ZL", 3);
  show(ui->edit1108, "KFMDJ_FSJJZZ", 3);
  show(ui->edit1104, "KFMDJ_BZJZZ", 3);
  show(ui->edit1164, "KFMDJ_TLBZ", 3);
  show(ui->edit1242, "KFMDJ_FGHSL", 3);
  if (!rs.IsEOF()) {
    ui->check1240->setChecked(rs.GetInt(QStringLiteral("KFMDJ_0075XS"), 0) != 0);
    ui->combo1147->setEditText(rs.GetString(QStringLiteral("KFMDJ_MDJBH")));
    ui->edit1166->setText(rs.GetString(QStringLiteral("KFMDJ_LTBH")));
    ui->edit1167->setText(rs.GetString(QStringLiteral("KFMDJ_SPBH")));
    ui->combo1140->setEditText(rs.GetString(QStringLiteral("KFMDJ_SYFZR")));
    ui->combo1141->setEditText(rs.GetString(QStringLiteral("KFMDJ_JSFZR")));
    ui->combo1142->setEditText(rs.GetString(QStringLiteral("KFMDJ_XHFZR")));
  }
  ShowTestDate(rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("KFMDJ_SYDATE")));
  m_bLoading = false;
  ExchangeHeader(false);
  enableFractionFields(m_header.coarse);
  m_bHeaderChanged = false;
  m_bRowsCalculated = true;
  m_bChangedSinceResults = false;
}

bool CDlgKFMDJ::ExchangeHeader(bool validate) {
  auto take = [&](QLineEdit* edit, float* out) {
    const QString t = edit->text().trimmed();
    double v = 0.0;
    if (!t.isEmpty() && !text::parseNumber(t, &v)) {
      if (validate) {
        AfxMessageBox(msg::kNotANumber);
        edit->setFocus();
        edit->selectAll();
      }
      return false;
    }
    *out = static_cast<float>(v);
    return true;
  };
  hydrometercalc::Header& h = m_header;
  for (auto [edit, out] : {std::pair{ui->edit1106, &h.percent0075}, {ui->edit1163, &h.mass0075}, {ui->edit1107, &h.percent2},
                           {ui->edit1169, &h.mass2}, {ui->edit1164, &h.gs}, {ui->edit1104, &h.gsCorrection},
                           {ui->edit1108, &h.dispersant}})
    if (!take(edit, out) && validate) return false;
  h.coarse = ui->check1240->isChecked();
  h.hydrometer = ui->combo1147->currentText().trimmed();
  return true;
}

bool CDlgKFMDJ::LookupGsCorrection() {
  if (!ExchangeHeader(true)) return false;
  if (m_header.gs > 0.3f && m_header.hydrometer.isEmpty()) return true;
  int type = 0;
  bool found = false;
  if (m_header.gs > 0.3f) {
    if (!gradingdata::ReadHydrometerType(m_header.hydrometer, &type, &found)) return false;
    if (!found) {
      OutputMessage(msg::kUnknownHydrometer);
      return false;
    }
  }
  hydrometercalc::Table table;
  if (m_header.gs > 0.3f && !gradingdata::ReadGsCorrectionTable(type, &table)) return false;
  const hydrometercalc::GsCorrection c = hydrometercalc::LookupGsCorrection(m_header.gs, table);
  if (!c.message.isEmpty()) OutputMessage(c.message);
  if (!c.ok) return false;
  m_header.gsCorrection = c.correction;
  ui->edit1104->setText(text::formatFixed(static_cast<double>(c.correction), 3));
  return true;
}

void CDlgKFMDJ::OnGetFractions() {
  if (!HasSpecimen()) return;
  double p0075 = -1.0, p2 = -1.0;
  if (!gradingdata::ReadSieveFractions(Borehole(), Specimen(), &p0075, &p2)) {
    AfxMessageBox(msg::kSieveFailed);
    return;
  }
  if (p0075 < 0) OutputMessage(msg::kNo0075.arg(Borehole(), Specimen()));
  if (p2 < 0) OutputMessage(msg::kNo2.arg(Borehole(), Specimen()));
  if (p0075 > 0.1) {
    ui->edit1106->setText(text::formatFixed(p0075, 2));
    markHeader(false);
  }
  if (p2 > 0.1) {
    ui->edit1107->setText(text::formatFixed(p2, 2));
    markHeader(false);
  }
}

void CDlgKFMDJ::OnGetSpecificGravity() {
  if (!HasSpecimen()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select BZ_BZV from BiZhong where GCSY = ? and ZKBH = ? and SYBH = ?"), SpecimenKeys())) {
    AfxMessageBox(msg::kGsFailed);
    return;
  }
  if (rs.IsEOF()) {
    OutputMessage(msg::kNoGs.arg(Borehole(), Specimen()));
    return;
  }
  ui->edit1164->setText(text::formatFixed(rs.GetDouble(QStringLiteral("BZ_BZV"), 0.0), 3));
  markHeader(true);
  LookupGsCorrection();
}

bool CDlgKFMDJ::SaveHeader(bool leaving) {
  CADODataBase& db = formHost().ProjectDb();
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  if (!m_bRowsEdited && m_bRowsCreated && HasSpecimen()) {
    if (m_pGrid) m_pGrid->ReleaseRows();
    const bool deleted = db.Execute(QStringLiteral("delete from KeFenMDJRec where GCSY = ? and ZKBH = ? and SYBH = ?"), SpecimenKeys());
    if (m_pGrid && !m_bFinished) bindRows();
    if (!deleted) return false;
  }
  const bool write = m_bHeaderChanged || m_bRowsEdited;
  if (write && !ExchangeHeader(true)) return false;
  if (write && HasSpecimen()) {
    QList<QPair<QString, QVariantList>> statements;
    const QVariantList keys = SpecimenKeys();
    const long summaries = CountSpecimenRows(Borehole(), Specimen(), QStringLiteral("KeFen"));
    if (summaries < 0) return false;
    if (summaries == 0) statements.append({QStringLiteral("insert into KeFen (GCSY,ZKBH,SYBH) VALUES (?,?,?)"), keys});
    const hydrometercalc::Header& h = m_header;
    auto w = [](float v, int d) { return physcalc::asWritten(static_cast<double>(v), d); };
    const QVariantList values{h.coarse ? 1 : 0,
                              w(h.percent0075, 2),
                              w(h.percent2, 2),
                              w(h.mass0075, 3),
                              w(h.mass2, 3),
                              w(h.dispersant, 3),
                              w(h.gsCorrection, 3),
                              w(h.gs, 3),
                              h.hydrometer,
                              ui->edit1166->text(),
                              ui->edit1167->text(),
                              ui->combo1140->currentText(),
                              ui->combo1141->currentText(),
                              ui->combo1142->currentText(),
                              TestDateToStore()};
    const long headers = CountSpecimenRows(Borehole(), Specimen(), QStringLiteral("KeFenMDJ"));
    if (headers < 0) return false;
    if (headers == 0)
      statements.append({QStringLiteral("insert into KeFenMDJ (GCSY,ZKBH,SYBH,KFMDJ_0075XS,KFMDJ_LJ0075HL,KFMDJ_LJ2HL,KFMDJ_LJ0075ZL,"
                                        "KFMDJ_LJ2ZL,KFMDJ_FSJJZZ,KFMDJ_BZJZZ,KFMDJ_TLBZ,KFMDJ_MDJBH,KFMDJ_LTBH,KFMDJ_SPBH,KFMDJ_SYFZR,"
                                        "KFMDJ_JSFZR,KFMDJ_XHFZR,KFMDJ_SYDATE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                         keys + values});
    else if (headers == 1)
      statements.append({QStringLiteral("update KeFenMDJ set KFMDJ_0075XS = ?,KFMDJ_LJ0075HL = ?,KFMDJ_LJ2HL = ?,KFMDJ_LJ0075ZL = ?,"
                                        "KFMDJ_LJ2ZL = ?,KFMDJ_FSJJZZ = ?,KFMDJ_BZJZZ = ?,KFMDJ_TLBZ = ?,KFMDJ_MDJBH = ?,KFMDJ_LTBH = ?,"
                                        "KFMDJ_SPBH = ?,KFMDJ_SYFZR = ?,KFMDJ_JSFZR = ?,KFMDJ_XHFZR = ?,KFMDJ_SYDATE = ? where GCSY = ? "
                                        "and ZKBH = ? and SYBH = ?"),
                         values + keys});
    if (headers <= 1) {
      const QString airDry = ui->edit1242->text().trimmed();
      const QVariant moisture = airDry.isEmpty() ? QVariant() : QVariant(physcalc::asWritten(text::parseLeadingNumber(airDry), 3));
      statements.append({QStringLiteral("Update KeFenMDJ set KFMDJ_FGHSL = ? where GCSY = ? and ZKBH = ? and SYBH = ?"),
                         QVariantList{moisture} + keys});
    }
    if (!physforms::RunInTransaction(QStringLiteral("KeFenMDJ"), statements)) return false;
  }
  if (!m_bRowsCalculated && m_bHeaderChanged) OnCalculate();
  if (leaving && m_bChangedSinceResults && HasSpecimen()) {
    gradingdata::RecomputeStaleResults(Borehole(), Specimen());
    m_bChangedSinceResults = false;
  }
  return true;
}

// ---------------------------------------------------------------- rows

bool CDlgKFMDJ::bindRows() {
  if (!m_pGrid) return false;
  QVariantList params{QVariant(), QVariant()};
  if (HasSpecimen()) params = {Borehole(), Specimen()};
  const bool ok = InitGrid(kTable, HasSpecimen(), true, true, false, kFilter, {}, {}, {}, params);
  if (!ok) AfxMessageBox(msg::kGridFailed.arg(kTable));
  return ok;
}

void CDlgKFMDJ::InitRows() {
  m_bRowsCreated = false;
  if (HasSpecimen() && CountSpecimenRows(Borehole(), Specimen(), kTable) == 0) {
    CADORecordset times(&formHost().ConfigDb());
    if (!times.Open(QStringLiteral("Select KF_XCSJ from KFTIMEX where PZBZ = ? and KF_SFCY = -1 order by KF_XCSJ"), {g_nCurConfigSet})) {
      AfxMessageBox(msg::kTimesFailed);
      return;
    }
    QList<QPair<QString, QVariantList>> inserts;
    for (; !times.IsEOF(); times.MoveNext())
      inserts.append({QStringLiteral("insert into KeFenMDJRec (GCSY,ZKBH,SYBH,KFMDJ_XCSJ) VALUES (?,?,?,?)"),
                      SpecimenKeys() + QVariantList{physcalc::asWritten(times.GetDouble(QStringLiteral("KF_XCSJ"), 0.0), 1)}});
    physforms::RunInTransaction(kTable, inserts);
    m_bRowsCreated = true;
  }
  bindRows();
  m_bRowsEdited = false;
  if (m_pGrid) m_pGrid->setFocus();
}

namespace {
QString cellText(CDataGrid* g, const char* field) {
  const QVariant v = g->Column(QString::fromLatin1(field)).Value();
  return v.isNull() ? QString() : v.toString();
}
void writeCell(CDataGrid* g, const char* field, const std::optional<physcalc::Cell>& value) {
  if (value) physforms::SetCell(g, QString::fromLatin1(field), *value);
}
void showOutcome(const hydrometercalc::ReadingOutcome& o, QSet<QString>* boxesShown) {
  for (const QString& line : o.messages) OutputMessage(line);
  for (const QString& box : o.boxes)
    if (!boxesShown || !boxesShown->contains(box)) {
      AfxMessageBox(box);
      if (boxesShown) boxesShown->insert(box);
    }
}
}  // namespace

bool CDlgKFMDJ::RecalcRow() {
  if (!m_pGrid) return false;
  ExchangeHeader(false);
  const hydrometercalc::Reading row{cellText(m_pGrid, "KFMDJ_XCSJ"), cellText(m_pGrid, "KFMDJ_XYWD"),
                                    cellText(m_pGrid, "KFMDJ_MDJDS"), cellText(m_pGrid, "KFMDJ_WYMJZZ")};
  const hydrometercalc::ReadingOutcome o =
      hydrometercalc::RecalcReading(row, m_header, gradingdata::ReadHydrometerTables(m_header.hydrometer));
  writeCell(m_pGrid, "KFMDJ_WDJZZ", o.tempCorrection);
  writeCell(m_pGrid, "KFMDJ_TLLJ", o.depth);
  writeCell(m_pGrid, "KFMDJ_TLZJ", o.diameter);
  writeCell(m_pGrid, "KFMDJ_LTKJTZLBFS", o.percentTest);
  writeCell(m_pGrid, "KFMDJ_LTKJTZLBFSSUM", o.percentTotal);
  showOutcome(o, nullptr);
  return o.ok;
}

void CDlgKFMDJ::OnCalculate() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!HasSpecimen()) return;
  ExchangeHeader(false);
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select rowid as RID,KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WYMJZZ from KeFenMDJRec where GCSY = ? and "
                              "ZKBH = ? and SYBH = ?"),
               SpecimenKeys()))
    return;
  const hydrometercalc::Tables tables = gradingdata::ReadHydrometerTables(m_header.hydrometer);
  auto text = [&](const char* f) {
    const QVariant v = rs.GetFieldValue(QString::fromLatin1(f));
    return v.isNull() ? QString() : v.toString();
  };
  QList<QPair<QString, QVariantList>> updates;
  QSet<QString> boxesShown;
  // A reading that stops does not stop the others.
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const hydrometercalc::ReadingOutcome o = hydrometercalc::RecalcReading(
        {text("KFMDJ_XCSJ"), text("KFMDJ_XYWD"), text("KFMDJ_MDJDS"), text("KFMDJ_WYMJZZ")}, m_header, tables);
    showOutcome(o, &boxesShown);
    const qint64 rowid = rs.GetFieldValue(QStringLiteral("RID")).toLongLong();
    const struct {
      const char* field;
      const std::optional<physcalc::Cell>& value;
    } cells[] = {{"KFMDJ_WDJZZ", o.tempCorrection}, {"KFMDJ_TLLJ", o.depth}, {"KFMDJ_TLZJ", o.diameter},
                 {"KFMDJ_LTKJTZLBFS", o.percentTest}, {"KFMDJ_LTKJTZLBFSSUM", o.percentTotal}};
    for (const auto& c : cells)
      if (c.value)
        updates.append({QStringLiteral("update KeFenMDJRec set %1 = ? where rowid = ?").arg(QLatin1String(c.field)),
                        {physcalc::variantFromCell(*c.value), rowid}});
  }
  if (!physforms::RunInTransaction(kTable, updates)) return;
  if (m_pGrid && !updates.isEmpty()) CPEDAFormView::RefreshGrid();
  m_bRowsCalculated = true;
}

void CDlgKFMDJ::OnGridColUpdated(int column) {
  CPEDAFormView::OnGridColUpdated(column);
  m_bRowsEdited = true;
  m_bRowsCalculated = false;
  m_bChangedSinceResults = true;
  RecalcRow();
}

void CDlgKFMDJ::OnGridAddNew() {
  CPEDAFormView::OnGridAddNew();
  if (m_pGrid && HasSpecimen()) {
    m_pGrid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
    m_pGrid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
    // New readings take part in the curve unless the technician clears them.
    m_pGrid->Column(QStringLiteral("KFMDJ_SYCY")).SetValue(-1);
  }
}

void CDlgKFMDJ::OnFormatTextGrid(int column, QVariant& value, qint64) {
  if (m_pGrid) physforms::FormatFixedDecimals(m_pGrid->m_strTable, m_pGrid->Column(column).DataField(), value);
}

CGradingRecordPage* CDlgKFMDJ::CreateRecordPage() { return new CDlgKFMDJDT(this, RecordCaption()); }
