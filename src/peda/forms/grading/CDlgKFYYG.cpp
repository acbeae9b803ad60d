#include "peda/forms/grading/CDlgKFYYG.h"

#include "peda/forms/grading/CGradingRecordPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/GradingData.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgKFYYG.h"

namespace {
namespace msg {
const QString kGridFailed = QStringLiteral("%1表格初始化失败!");
const QString kHeaderFailed = QStringLiteral("打不开数据库颗分移液管法数据表");
const QString kSizesFailed = QStringLiteral("打不开移液管法粒径序列表");
const QString kSieveFailed = QStringLiteral("打不开颗分筛析数据表");
const QString kNo0075 = QStringLiteral("试样 %1 - %2 没有<0.075mm含量数据");
const QString kNo2 = QStringLiteral("试样 %1 - %2 没有<2mm含量数据");
const QString kNotANumber = QStringLiteral("请输入一个数字。");
const QString kVolumeRange = QStringLiteral("请输入一个介于 0 和 1000 之间的数字。");
}  // namespace msg
const QString kTable = QStringLiteral("KeFenYYGRec");
const QString kFilter = QStringLiteral("ZKBH = ? AND SYBH = ?");

QString numberText(const QVariant& v, int decimals) {
  const physcalc::Cell c = physcalc::cellFromVariant(v);
  return c ? gradingcalc::PlainNumber(*c, decimals) : QString();
}
QString cellText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

CDlgKFYYG::CDlgKFYYG(QWidget* parent) : CGradingForm(2, parent), ui(new Ui::CDlgKFYYG) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgKFYYG"));
  setWindowTitle(QStringLiteral("颗分【移液管法】"));
  m_nMinWidth = 505;
  m_nMinHeight = 560;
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
  SetupControls(c, QStringLiteral("SY_YYG"));
  ui->button1146->hide();
  for (QLineEdit* e : {ui->edit1106, ui->edit1107, ui->edit1108, ui->edit1109, ui->edit1164, ui->edit1166, ui->edit1167, ui->edit1169})
    connect(e, &QLineEdit::textEdited, this, [this] { markHeader(); });
  for (QComboBox* combo : {ui->combo1140, ui->combo1141, ui->combo1142})
    connect(combo, &QComboBox::editTextChanged, this, [this] { markHeader(); });
  connect(ui->date1143, &QDateEdit::dateChanged, this, [this] { markHeader(); });
  connect(ui->check1240, &QCheckBox::clicked, this, [this](bool on) { OnCoarseIncluded(on); });
  connect(ui->button1243, &QPushButton::clicked, this, [this] { OnGetFractions(); });
  connect(ui->button1154, &QPushButton::clicked, this, [this] { OnSwitchTo(32797, QStringLiteral("颗分【筛分法】")); });
  m_header.coarse = true;
  enableFractionFields(true);
}

CDlgKFYYG::~CDlgKFYYG() {
  FinishOnce();
  delete ui;
}

void CDlgKFYYG::markHeader() {
  if (!m_bLoading) m_bHeaderChanged = true;
}

void CDlgKFYYG::enableFractionFields(bool coarse) {
  ui->edit1169->setEnabled(coarse);
  ui->edit1108->setEnabled(coarse);
  ui->edit1164->setEnabled(!coarse);
  ui->edit1106->setEnabled(!coarse);
}

void CDlgKFYYG::OnCoarseIncluded(bool coarse) {
  enableFractionFields(coarse);
  m_header.coarse = coarse;
  markHeader();
}

void CDlgKFYYG::LoadHeader() {
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select KFYYG_0075XS,KFYYG_LJ0075HL,KFYYG_LJ2HL,KFYYG_LJ0075ZL,KFYYG_LJ2ZL,KFYYG_XGTJ,KFYYG_SJPBH,"
                              "KFYYG_SBBH,KFYYG_LTBH,KFYYG_SYFZR,KFYYG_JSFZR,KFYYG_XHFZR,KFYYG_SYDATE from KeFenYYG where GCSY = ? "
                              "and ZKBH = ? and SYBH = ?"),
               SpecimenKeys())) {
    AfxMessageBox(msg::kHeaderFailed);
    return;
  }
  m_bLoading = true;
  auto show = [&](QLineEdit* e, const char* field, int decimals) {
    e->setText(rs.IsEOF() ? QString() : numberText(rs.GetFieldValue(QString::fromLatin1(field)), decimals));
  };
  // A specimen without a header row shows no numbers of another specimen;
  // flask, beaker, cylinder and staff stay as they were; the date is the
  // specimen's own.
  show(ui->edit1106, "KFYYG_LJ0075HL", 2);
  show(ui->edit1108, "KFYYG_LJ2HL", 2);
  show(ui->edit1164, "KFYYG_LJ0075ZL", 3);
  show(ui->edit1169, "KFYYG_LJ2ZL", 3);
  if (!rs.IsEOF()) {
    show(ui->edit1109, "KFYYG_XGTJ", 2);
    ui->check1240->setChecked(rs.GetInt(QStringLiteral("KFYYG_0075XS"), 0) != 0);
    ui->edit1167->setText(rs.GetString(QStringLiteral("KFYYG_SJPBH")));
    ui->edit1107->setText(rs.GetString(QStringLiteral("KFYYG_SBBH")));
    ui->edit1166->setText(rs.GetString(QStringLiteral("KFYYG_LTBH")));
    ui->combo1140->setEditText(rs.GetString(QStringLiteral("KFYYG_SYFZR")));
    ui->combo1141->setEditText(rs.GetString(QStringLiteral("KFYYG_JSFZR")));
    ui->combo1142->setEditText(rs.GetString(QStringLiteral("KFYYG_XHFZR")));
  }
  ShowTestDate(rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("KFYYG_SYDATE")));
  m_bLoading = false;
  ExchangeHeader(false);
  enableFractionFields(m_header.coarse);
  m_bHeaderChanged = false;
  m_bRowsCalculated = true;
  m_bChangedSinceResults = false;
}

bool CDlgKFYYG::ExchangeHeader(bool validate) {
  auto take = [&](QLineEdit* edit, float* out, double max) {
    const QString t = edit->text().trimmed();
    double v = 0.0;
    if (!t.isEmpty() && (!text::parseNumber(t, &v) || (max > 0 && (v < 0.0 || v > max)))) {
      if (validate) {
        AfxMessageBox(max > 0 ? msg::kVolumeRange : msg::kNotANumber);
        edit->setFocus();
        edit->selectAll();
      }
      return false;
    }
    *out = static_cast<float>(v);
    return true;
  };
  pipettecalc::Header& h = m_header;
  for (auto [edit, out, max] : {std::tuple{ui->edit1106, &h.percent0075, 0.0}, {ui->edit1164, &h.mass0075, 0.0},
                                {ui->edit1108, &h.percent2, 0.0}, {ui->edit1169, &h.mass2, 0.0}, {ui->edit1109, &m_fVolume, 1000.0}})
    if (!take(edit, out, max) && validate) return false;
  h.coarse = ui->check1240->isChecked();
  return true;
}

void CDlgKFYYG::OnGetFractions() {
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
    markHeader();
  }
  if (p2 > 0.1) {
    ui->edit1108->setText(text::formatFixed(p2, 2));
    markHeader();
  }
}

bool CDlgKFYYG::SaveHeader(bool leaving) {
  CADODataBase& db = formHost().ProjectDb();
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  if (!m_bRowsEdited && m_bRowsCreated && HasSpecimen()) {
    if (m_pGrid) m_pGrid->ReleaseRows();
    const bool deleted = db.Execute(QStringLiteral("delete from KeFenYYGRec where GCSY = ? and ZKBH = ? and SYBH = ?"), SpecimenKeys());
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
    const pipettecalc::Header& h = m_header;
    auto w = [](float v, int d) { return physcalc::asWritten(static_cast<double>(v), d); };
    const QVariantList values{h.coarse ? 1 : 0,       w(h.percent0075, 2),         w(h.percent2, 2),
                              w(h.mass0075, 3),       w(h.mass2, 3),               w(m_fVolume, 2),
                              ui->edit1167->text(),   ui->edit1107->text(),        ui->edit1166->text(),
                              ui->combo1140->currentText(), ui->combo1141->currentText(), ui->combo1142->currentText(),
                              TestDateToStore()};
    const long headers = CountSpecimenRows(Borehole(), Specimen(), QStringLiteral("KeFenYYG"));
    if (headers < 0) return false;
    if (headers == 0)
      statements.append({QStringLiteral("insert into KeFenYYG (GCSY,ZKBH,SYBH,KFYYG_0075XS,KFYYG_LJ0075HL,KFYYG_LJ2HL,KFYYG_LJ0075ZL,"
                                        "KFYYG_LJ2ZL,KFYYG_XGTJ,KFYYG_SJPBH,KFYYG_SBBH,KFYYG_LTBH,KFYYG_SYFZR,KFYYG_JSFZR,KFYYG_XHFZR,"
                                        "KFYYG_SYDATE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                         keys + values});
    else if (headers == 1)
      statements.append({QStringLiteral("update KeFenYYG set KFYYG_0075XS = ?,KFYYG_LJ0075HL = ?,KFYYG_LJ2HL = ?,KFYYG_LJ0075ZL = ?,"
                                        "KFYYG_LJ2ZL = ?,KFYYG_XGTJ = ?,KFYYG_SJPBH = ?,KFYYG_SBBH = ?,KFYYG_LTBH = ?,KFYYG_SYFZR = ?,"
                                        "KFYYG_JSFZR = ?,KFYYG_XHFZR = ?,KFYYG_SYDATE = ? where GCSY = ? and ZKBH = ? and SYBH = ?"),
                         values + keys});
    if (!physforms::RunInTransaction(QStringLiteral("KeFenYYG"), statements)) return false;
  }
  if (!m_bRowsCalculated && m_bHeaderChanged) OnCalculate();
  if (leaving && m_bChangedSinceResults && HasSpecimen()) {
    gradingdata::RecomputeStaleResults(Borehole(), Specimen());
    m_bChangedSinceResults = false;
  }
  return true;
}

bool CDlgKFYYG::bindRows() {
  if (!m_pGrid) return false;
  QVariantList params{QVariant(), QVariant()};
  if (HasSpecimen()) params = {Borehole(), Specimen()};
  const bool ok = InitGrid(kTable, HasSpecimen(), true, true, false, kFilter, {}, {}, {}, params);
  if (!ok) AfxMessageBox(msg::kGridFailed.arg(kTable));
  return ok;
}

void CDlgKFYYG::InitRows() {
  m_bRowsCreated = false;
  if (HasSpecimen() && CountSpecimenRows(Borehole(), Specimen(), kTable) == 0) {
    CADORecordset sizes(&formHost().ConfigDb());
    if (!sizes.Open(QStringLiteral("Select YYG_LJ from YYGLJXL where PZBZ = ? and YYG_SFCY = -1 order by YYG_LJ Desc"), {g_nCurConfigSet})) {
      AfxMessageBox(msg::kSizesFailed);
      return;
    }
    QList<QPair<QString, QVariantList>> inserts;
    for (; !sizes.IsEOF(); sizes.MoveNext())
      inserts.append({QStringLiteral("insert into KeFenYYGRec (GCSY,ZKBH,SYBH,KFYYG_TLZJ,KFYYG_XQTJ) VALUES (?,?,?,?,25.0)"),
                      SpecimenKeys() + QVariantList{physcalc::asWritten(
                                           static_cast<double>(static_cast<float>(sizes.GetDouble(QStringLiteral("YYG_LJ"), 0.0))), 4)}});
    physforms::RunInTransaction(kTable, inserts);
    m_bRowsCreated = true;
  }
  bindRows();
  m_bRowsEdited = false;
  if (m_pGrid) m_pGrid->setFocus();
}

bool CDlgKFYYG::RecalcRow(int column) {
  if (!m_pGrid) return false;
  if (column >= 0 && m_pGrid->Column(column).DataField().compare(QLatin1String("KFYYG_BBH"), Qt::CaseInsensitive) == 0) {
    CADORecordset rs(&formHost().ConfigDb());
    if (!rs.Open(QStringLiteral("Select SB_ZHONG from SHAOBEI where PZBZ = ? and SB_HAO = ? order by SB_HAO"),
                 {g_nCurConfigSet, m_pGrid->Column(column).Value().toString()}))
      return false;
    if (!rs.IsEOF()) m_pGrid->Column(QStringLiteral("KFYYG_BZL")).SetValue(rs.GetFieldValue(QStringLiteral("SB_ZHONG")));
  }
  if (!ExchangeHeader(true)) return false;
  auto value = [&](const char* f) { return m_pGrid->Column(QString::fromLatin1(f)).Value(); };
  const pipettecalc::Outcome o = pipettecalc::RecalcRow(
      {cellText(value("KFYYG_BZL")), cellText(value("KFYYG_BTZL")), physcalc::cellFromVariant(value("KFYYG_XGNZL")),
       cellText(value("KFYYG_XQTJ"))},
      m_header);
  for (const QString& line : o.messages) OutputMessage(line);
  const struct {
    const char* field;
    const std::optional<physcalc::Cell>& cell;
  } cells[] = {{"KFYYG_XGNZL", o.residue}, {"KFYYG_LTTZL", o.suspensionMass}, {"KFYYG_LTKJTZLBFS", o.percentTest},
               {"KFYYG_LTKJTZLBFSSUM", o.percentTotal}};
  for (const auto& c : cells)
    if (c.cell) physforms::SetCell(m_pGrid, QString::fromLatin1(c.field), *c.cell);
  return true;
}

void CDlgKFYYG::OnCalculate() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!HasSpecimen() || !ExchangeHeader(true)) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select rowid as RID,KFYYG_BZL,KFYYG_BTZL,KFYYG_XGNZL,KFYYG_XQTJ from KeFenYYGRec where GCSY = ? and "
                              "ZKBH = ? and SYBH = ?"),
               SpecimenKeys()))
    return;
  QList<QPair<QString, QVariantList>> updates;
  // The pass goes on past a row it cannot compute.
  for (; !rs.IsEOF(); rs.MoveNext()) {
    auto v = [&](const char* f) { return rs.GetFieldValue(QString::fromLatin1(f)); };
    const pipettecalc::Outcome o = pipettecalc::RecalcRow(
        {cellText(v("KFYYG_BZL")), cellText(v("KFYYG_BTZL")), physcalc::cellFromVariant(v("KFYYG_XGNZL")), cellText(v("KFYYG_XQTJ"))},
        m_header);
    for (const QString& line : o.messages) OutputMessage(line);
    const qint64 rowid = v("RID").toLongLong();
    const struct {
      const char* field;
      const std::optional<physcalc::Cell>& cell;
    } cells[] = {{"KFYYG_XGNZL", o.residue}, {"KFYYG_LTTZL", o.suspensionMass}, {"KFYYG_LTKJTZLBFS", o.percentTest},
                 {"KFYYG_LTKJTZLBFSSUM", o.percentTotal}};
    for (const auto& c : cells)
      if (c.cell)
        updates.append({QStringLiteral("update KeFenYYGRec set %1 = ? where rowid = ?").arg(QLatin1String(c.field)),
                        {physcalc::variantFromCell(*c.cell), rowid}});
  }
  if (!physforms::RunInTransaction(kTable, updates)) return;
  if (m_pGrid && !updates.isEmpty()) CPEDAFormView::RefreshGrid();
  m_bRowsCalculated = true;
}

void CDlgKFYYG::OnGridColUpdated(int column) {
  CPEDAFormView::OnGridColUpdated(column);
  m_bRowsEdited = true;
  m_bRowsCalculated = false;
  m_bChangedSinceResults = true;
  RecalcRow(column);
}

void CDlgKFYYG::OnGridAddNew() {
  if (m_pGrid && HasSpecimen()) {
    m_pGrid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
    m_pGrid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
    m_pGrid->Column(QStringLiteral("KFYYG_XQTJ")).SetValue(25.0);
    m_pGrid->Column(QStringLiteral("KFYYG_SYCY")).SetValue(-1);
  }
  CPEDAFormView::OnGridAddNew();
}

void CDlgKFYYG::OnFormatTextGrid(int column, QVariant& value, qint64) {
  if (m_pGrid) physforms::FormatFixedDecimals(m_pGrid->m_strTable, m_pGrid->Column(column).DataField(), value);
}

CGradingRecordPage* CDlgKFYYG::CreateRecordPage() { return new CDlgKFYYGDT(this, RecordCaption()); }
