#include "peda/forms/grading/CDlgKFMDJ.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/CGradingRecordPage.h"
#include "peda/forms/grading/GradingData.h"
#include "peda/formview/ComputedResult.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgKFMDJ.h"

namespace {
namespace mdjmsg {
const QString kHeaderFailed = QStringLiteral("打不开数据库颗分密度计表");
const QString kTimesFailed = QStringLiteral("打不开颗分时序表");
const QString kGsFailed = QStringLiteral("打不开比重数据库表!");
const QString kNoGs = QStringLiteral("比重汇总表中没有 %1 - %2 的比重数据");
const QString kUnknownHydrometer = QStringLiteral("密度计号有误或\n密度计表中没有这个编号的密度计.\n请检查!");
// %1 the specimen, %2 the reading's settling time, %3 why it cannot be computed.
const QString kReadingCannotFollow = QStringLiteral(
    "颗分密度计: 试样%1沉降时间%2min的读数无法按表头数据重新计算(%3),本次操作没有写入数据库,请检查!");
const QString kReadingIncomplete = QStringLiteral("读数不全");
}  // namespace mdjmsg

// The header columns that enter a reading's formula, after the fractions.
const QStringList kMdjFormulaColumns{QStringLiteral("KFMDJ_FSJJZZ"), QStringLiteral("KFMDJ_BZJZZ"),
                                     QStringLiteral("KFMDJ_TLBZ"), QStringLiteral("KFMDJ_MDJBH")};

const GradingTest kHydrometerTest{.kind = 1,
                                  .flag = QStringLiteral("SY_MDJ"),
                                  .title = QStringLiteral("颗分【密度计法】"),
                                  .minimumSize = {505, 600},
                                  .recordCaption = QStringLiteral("密度计法试验记录数据"),
                                  .rowTable = QStringLiteral("KeFenMDJRec"),
                                  .headerTable = QStringLiteral("KeFenMDJ"),
                                  .secondHeaderTable = QString(),  // the header is one row
                                  .recordPage = &NewRecordPage<CDlgKFMDJDT>};

QString mdjCellText(CDataGrid* g, const char* field) {
  const QVariant v = g->Column(QString::fromLatin1(field)).Value();
  return v.isNull() ? QString() : v.toString();
}
void mdjShowOutcome(const hydrometercalc::ReadingOutcome& o, QSet<QString>* boxesShown) {
  for (const QString& line : o.messages) OutputMessage(line);
  for (const QString& box : o.boxes)
    if (!boxesShown || !boxesShown->contains(box)) {
      AfxMessageBox(box);
      if (boxesShown) boxesShown->insert(box);
    }
}
}  // namespace

CDlgKFMDJ::CDlgKFMDJ(QWidget* parent) : CFineFractionForm(kHydrometerTest, parent), ui(new Ui::CDlgKFMDJ) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgKFMDJ"));
  SetupControls(GradingFormControls::Of(ui));
  SetupFractions(FineFractionControls::Of(ui, ui->edit1163, ui->edit1107).KeptIn(m_header));
  // Edits that change the readings' results make the rows not current.
  for (QLineEdit* e : {ui->edit1163, ui->edit1164})
    connect(e, &QLineEdit::textEdited, this, [this] { markHeader(true); });
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{ui->edit1106, ui->edit1107, ui->edit1169, ui->edit1108,
                                                        ui->edit1242, ui->edit1166, ui->edit1167})
    connect(e, &QLineEdit::textEdited, this, [this] { markHeader(false); });
  connect(ui->button1245, &QPushButton::clicked, this, [this] { OnGetSpecificGravity(); });
  connect(ui->combo1147, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    LookupGsCorrection();
    markHeader(true);
  });
  connect(ui->edit1164, &QLineEdit::editingFinished, this, [this] {
    if (!m_bLoading) LookupGsCorrection();
  });
  FillComboFromConfig(ui->combo1147, QStringLiteral("select MDJ_BH from MDJ where PZBZ = ? order by MDJ_H,MDJ_V"),
                      {formHost().Project().configSet});
  ui->combo1147->setCurrentIndex(-1);
  EnableFractionFields(true);
}

CDlgKFMDJ::~CDlgKFMDJ() {
  FinishOnce();
  delete ui;
}

void CDlgKFMDJ::markHeader(bool rowsNotCurrent) {
  if (m_bLoading) return;
  m_bHeaderChanged = true;
  if (rowsNotCurrent) m_bRowsCalculated = false;
}

// ---------------------------------------------------------------- header

bool CDlgKFMDJ::ShowHeader() {
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select KFMDJ_0075XS,KFMDJ_LJ0075HL,KFMDJ_LJ2HL,KFMDJ_LJ0075ZL,KFMDJ_LJ2ZL,KFMDJ_FGHSL,KFMDJ_FSJJZZ,"
                              "KFMDJ_BZJZZ,KFMDJ_TLBZ,KFMDJ_MDJBH,KFMDJ_LTBH,KFMDJ_SPBH,KFMDJ_SYFZR,KFMDJ_JSFZR,KFMDJ_XHFZR,"
                              "KFMDJ_SYDATE from KeFenMDJ where GCSY = ? and ZKBH = ? and SYBH = ?"),
               SpecimenKeys())) {
    AfxMessageBox(mdjmsg::kHeaderFailed);
    return false;
  }
  auto show = [&](QLineEdit* e, const char* field, int decimals) {
    e->setText(rs.IsEOF() ? QString() : NumberText(rs.GetFieldValue(QString::fromLatin1(field)), decimals));
  };
  // A specimen without a header row shows no numbers of another specimen;
  // the hydrometer, cylinder, flask and staff stay as they were; the date
  // is the specimen's own.
  ShowFractions(rs, QStringLiteral("KFMDJ"));
  show(ui->edit1108, "KFMDJ_FSJJZZ", 3);
  show(ui->edit1104, "KFMDJ_BZJZZ", 3);
  show(ui->edit1164, "KFMDJ_TLBZ", 3);
  show(ui->edit1242, "KFMDJ_FGHSL", 3);
  if (!rs.IsEOF()) {
    ui->combo1147->setEditText(rs.GetString(QStringLiteral("KFMDJ_MDJBH")));
    ui->edit1166->setText(rs.GetString(QStringLiteral("KFMDJ_LTBH")));
    ui->edit1167->setText(rs.GetString(QStringLiteral("KFMDJ_SPBH")));
  }
  ShowStaffAndDate(rs, QStringLiteral("KFMDJ"));
  return true;
}

bool CDlgKFMDJ::ExchangeHeader(bool validate) {
  if (!TakeFractions(validate) && validate) return false;
  hydrometercalc::Header& h = m_header;
  for (auto [edit, out] : {std::pair{ui->edit1164, &h.gs}, {ui->edit1104, &h.gsCorrection}, {ui->edit1108, &h.dispersant}})
    if (!TakeNumber(edit, out, validate, 3) && validate) return false;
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
      OutputMessage(mdjmsg::kUnknownHydrometer);
      return false;
    }
  }
  hydrometercalc::Table table;
  if (m_header.gs > 0.3f && !gradingdata::ReadGsCorrectionTable(type, &table)) return false;
  const hydrometercalc::GsCorrection c = hydrometercalc::LookupGsCorrection(m_header.gs, table);
  if (!c.message.isEmpty()) OutputMessage(c.message);
  if (!c.ok) return false;
  // The correction as the header row will hold it, which the readings are computed from.
  m_header.gsCorrection = static_cast<float>(physcalc::asWritten(static_cast<double>(c.correction), 3));
  ui->edit1104->setText(text::formatFixed(static_cast<double>(c.correction), 3));
  return true;
}

void CDlgKFMDJ::OnGetSpecificGravity() {
  if (!HasSpecimen()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select BZ_BZV from BiZhong where GCSY = ? and ZKBH = ? and SYBH = ?"), SpecimenKeys())) {
    AfxMessageBox(mdjmsg::kGsFailed);
    return;
  }
  if (rs.IsEOF()) {
    OutputMessage(mdjmsg::kNoGs.arg(Borehole(), Specimen()));
    return;
  }
  ui->edit1164->setText(text::formatFixed(rs.GetDouble(QStringLiteral("BZ_BZV"), 0.0), 3));
  markHeader(true);
  LookupGsCorrection();
}

QList<CGradingForm::HeaderRow> CDlgKFMDJ::HeaderWrites() const {
  const hydrometercalc::Header& h = m_header;
  auto w = [](float v, int d) { return physcalc::asWritten(static_cast<double>(v), d); };
  const QString airDry = ui->edit1242->text().trimmed();
  HeaderRow row{QStringLiteral("KeFenMDJ"), {}};
  AddFractions(QStringLiteral("KFMDJ"), &row);
  row.add("KFMDJ_FSJJZZ", w(h.dispersant, 3));
  row.add("KFMDJ_BZJZZ", w(h.gsCorrection, 3));
  row.add("KFMDJ_TLBZ", w(h.gs, 3));
  row.add("KFMDJ_MDJBH", h.hydrometer);
  row.add("KFMDJ_LTBH", ui->edit1166->text());
  row.add("KFMDJ_SPBH", ui->edit1167->text());
  row.add("KFMDJ_FGHSL", airDry.isEmpty() ? QVariant() : QVariant(physcalc::asWritten(text::parseLeadingNumber(airDry), 3)));
  AddStaffAndDate(QStringLiteral("KFMDJ"), &row);
  return {row};
}

// ---------------------------------------------------------------- rows

bool CDlgKFMDJ::NewRows(Statements* inserts) {
  const bool read = AppendConfiguredRows(
      QStringLiteral("Select KF_XCSJ from KFTIMEX where PZBZ = ? and KF_SFCY = -1 order by KF_XCSJ"),
      QStringLiteral("insert into KeFenMDJRec (GCSY,ZKBH,SYBH,KFMDJ_XCSJ) VALUES (?,?,?,?)"),
      [](const CADORecordset& times) {
        return QVariantList{physcalc::asWritten(times.GetDouble(QStringLiteral("KF_XCSJ"), 0.0), 1)};
      },
      inserts);
  if (!read) AfxMessageBox(mdjmsg::kTimesFailed);
  return read;
}

bool CDlgKFMDJ::RecalcRow(int) {
  if (!m_pGrid) return false;
  ExchangeHeader(false);
  const hydrometercalc::Reading row{mdjCellText(m_pGrid, "KFMDJ_XCSJ"), mdjCellText(m_pGrid, "KFMDJ_XYWD"),
                                    mdjCellText(m_pGrid, "KFMDJ_MDJDS"), mdjCellText(m_pGrid, "KFMDJ_WYMJZZ")};
  const hydrometercalc::ReadingOutcome o =
      hydrometercalc::RecalcReading(row, m_header, gradingdata::ReadHydrometerTables(m_header.hydrometer));
  WriteCells({{"KFMDJ_WDJZZ", o.tempCorrection}, {"KFMDJ_TLLJ", o.depth}, {"KFMDJ_TLZJ", o.diameter},
              {"KFMDJ_LTKJTZLBFS", o.percentTest}, {"KFMDJ_LTKJTZLBFSSUM", o.percentTotal}});
  mdjShowOutcome(o, nullptr);
  return o.ok;
}

void CDlgKFMDJ::OnCalculate() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!HasSpecimen()) return;
  ExchangeHeader(false);
  // A box of a reading is said once, however many readings give it.
  QStringList boxes;
  StoreCalculation([&](physforms::ResultStore& store, Statements* updates) {
    boxes.clear();
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select rowid as RID,KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WYMJZZ from KeFenMDJRec "
                                "where GCSY = ? and ZKBH = ? and SYBH = ?"),
                 SpecimenKeys()))
      return store.Fail(rs.GetLastError());
    const hydrometercalc::Tables tables = gradingdata::ReadHydrometerTables(m_header.hydrometer);
    auto text = [&](const char* f) {
      const QVariant v = rs.GetFieldValue(QString::fromLatin1(f));
      return v.isNull() ? QString() : v.toString();
    };
    // A reading that stops does not stop the others.
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const hydrometercalc::ReadingOutcome o = hydrometercalc::RecalcReading(
          {text("KFMDJ_XCSJ"), text("KFMDJ_XYWD"), text("KFMDJ_MDJDS"), text("KFMDJ_WYMJZZ")}, m_header, tables);
      for (const QString& line : o.messages) OutputMessage(line);
      for (const QString& box : o.boxes)
        if (!boxes.contains(box)) boxes << box;
      AppendCellUpdates(RowTable(), rs.GetFieldValue(QStringLiteral("RID")).toLongLong(),
                        {{"KFMDJ_WDJZZ", o.tempCorrection}, {"KFMDJ_TLLJ", o.depth}, {"KFMDJ_TLZJ", o.diameter},
                         {"KFMDJ_LTKJTZLBFS", o.percentTest}, {"KFMDJ_LTKJTZLBFSSUM", o.percentTotal}},
                        updates);
    }
    return true;
  });
  for (const QString& box : boxes) AfxMessageBox(box);
}

QVariantList CDlgKFMDJ::StoredRowInputs() const {
  return StoredHeaderValues(QStringLiteral("KeFenMDJ"), QStringLiteral("KFMDJ"), kMdjFormulaColumns);
}

CGradingForm::StoredRowsOutcome CDlgKFMDJ::StoredRowsFromHeader() {
  StoredRowsOutcome out;
  const QVariantList stored = StoredRowInputs();
  hydrometercalc::Header h;
  TakeStoredFractions(stored, &h);
  h.dispersant = static_cast<float>(stored.value(5).toDouble());
  h.gsCorrection = static_cast<float>(stored.value(6).toDouble());
  h.gs = static_cast<float>(stored.value(7).toDouble());
  h.hydrometer = stored.value(8).toString().trimmed();
  // Without a header row there is nothing the readings were computed from.
  if (stored.isEmpty()) return out;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select rowid as RID,KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WYMJZZ,KFMDJ_WDJZZ,"
                              "KFMDJ_TLLJ,KFMDJ_TLZJ,KFMDJ_LTKJTZLBFS,KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec "
                              "where GCSY = ? and ZKBH = ? and SYBH = ? order by KFMDJ_XCSJ"),
               SpecimenKeys())) {
    out.refusal = mdjmsg::kHeaderFailed;
    return out;
  }
  const hydrometercalc::Tables tables = gradingdata::ReadHydrometerTables(h.hydrometer);
  auto text = [&](const char* f) {
    const QVariant v = rs.GetFieldValue(QString::fromLatin1(f));
    return v.isNull() ? QString() : v.toString();
  };
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const hydrometercalc::Reading reading{text("KFMDJ_XCSJ"), text("KFMDJ_XYWD"), text("KFMDJ_MDJDS"),
                                          text("KFMDJ_WYMJZZ")};
    const hydrometercalc::ReadingOutcome o = hydrometercalc::RecalcReading(reading, h, tables);
    // A reading with all it is computed from and percentages stored, which
    // the header cannot compute, would keep percentages of the header as it was.
    const bool complete = !reading.temperature.trimmed().isEmpty() && !reading.reading.trimmed().isEmpty() &&
                          !reading.meniscus.trimmed().isEmpty();
    const bool results = !rs.IsFieldNull(QStringLiteral("KFMDJ_LTKJTZLBFS")) ||
                         !rs.IsFieldNull(QStringLiteral("KFMDJ_LTKJTZLBFSSUM"));
    if (complete && results && !o.percentTest) {
      const QStringList why = o.boxes + o.messages;
      QString reason = why.isEmpty() ? mdjmsg::kReadingIncomplete : why.first();
      out.refusal = mdjmsg::kReadingCannotFollow.arg(specimenLabel(), reading.time, reason.remove(QLatin1Char('\n')));
      return out;
    }
    out.lines << o.messages;
    for (const QString& box : o.boxes)
      if (!out.boxes.contains(box)) out.boxes << box;
    AppendChangedCellUpdates(RowTable(), rs,
                             {{"KFMDJ_WDJZZ", o.tempCorrection}, {"KFMDJ_TLLJ", o.depth}, {"KFMDJ_TLZJ", o.diameter},
                              {"KFMDJ_LTKJTZLBFS", o.percentTest}, {"KFMDJ_LTKJTZLBFSSUM", o.percentTotal}},
                             &out.updates);
  }
  return out;
}

QString CDlgKFMDJ::RecordName(const std::function<QVariant(const QString&)>& value) const {
  const physcalc::Cell time = physcalc::cellFromVariant(value(QStringLiteral("KFMDJ_XCSJ")));
  return time ? QStringLiteral("沉降时间%1min").arg(text::formatFixedTrimmed(*time, 2)) : QStringLiteral("新记录");
}

QList<CFineFractionForm::CheckedColumn> CDlgKFMDJ::CheckedColumns() const {
  using physcalc::Quantity;
  return {{"KFMDJ_LTKJTZLBFS", Quantity::Percent, 2}, {"KFMDJ_LTKJTZLBFSSUM", Quantity::Percent, 2}};
}

void CDlgKFMDJ::OnGridAddNew(CTestGridCtrl* grid) {
  CPEDAFormView::OnGridAddNew(grid);
  // New readings take part in the curve unless the technician clears them.
  FillNewRowKeys(QStringLiteral("KFMDJ_SYCY"));
}
