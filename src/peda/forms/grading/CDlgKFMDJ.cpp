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
#include "peda/forms/grading/ParticleSizeResults.h"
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
  for (QLineEdit* e :
       std::initializer_list<QLineEdit*>{ui->edit1163, ui->edit1164, ui->edit1106, ui->edit1107, ui->edit1169,
                                         ui->edit1108, ui->edit1242, ui->edit1166, ui->edit1167})
    connect(e, &QLineEdit::textEdited, this, [this] { MarkHeaderChanged(); });
  connect(ui->button1245, &QPushButton::clicked, this, [this] { OnGetSpecificGravity(); });
  connect(ui->combo1147, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    LookupGsCorrection();
    MarkHeaderChanged();
  });
  // Only a Gs typed looks its correction up again: passing through the field
  // takes no other correction from a table changed since the test was computed.
  connect(ui->edit1164, &QLineEdit::editingFinished, this, [this] {
    if (m_bLoading || !ui->edit1164->isModified()) return;
    ui->edit1164->setModified(false);
    LookupGsCorrection();
  });
  // After the form's own handlers: a box is stored with what it looked up.
  StoreHeaderWhenLeft({ui->edit1163, ui->edit1164, ui->edit1106, ui->edit1107, ui->edit1169, ui->edit1108,
                       ui->edit1242, ui->edit1166, ui->edit1167, ui->combo1147});
  FillComboFromConfig(ui->combo1147, QStringLiteral("select MDJ_BH from MDJ where PZBZ = ? order by MDJ_H,MDJ_V"),
                      {formHost().Project().configSet});
  ui->combo1147->setCurrentIndex(-1);
  EnableFractionFields(true);
}

CDlgKFMDJ::~CDlgKFMDJ() {
  FinishOnce();
  delete ui;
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
  MarkHeaderChanged();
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

bool CDlgKFMDJ::NewRows(LaidOutRows* rows) {
  const bool read = AppendConfiguredRows(
      QStringLiteral("Select KF_XCSJ from KFTIMEX where PZBZ = ? and KF_SFCY = -1 order by KF_XCSJ"),
      {QStringLiteral("KFMDJ_XCSJ")},
      [](const CADORecordset& times) {
        return QList<QPair<QString, QVariant>>{
            {QStringLiteral("KFMDJ_XCSJ"), physcalc::asWritten(times.GetDouble(QStringLiteral("KF_XCSJ"), 0.0), 1)},
            {QStringLiteral("KFMDJ_SYCY"), -1}};
      },
      rows);
  if (!read) AfxMessageBox(mdjmsg::kTimesFailed);
  return read;
}

bool CDlgKFMDJ::RecalcRow(int) {
  if (!m_pGrid) return false;
  ExchangeHeader(false);
  const hydrometercalc::Reading row{mdjCellText(m_pGrid, "KFMDJ_XCSJ"), mdjCellText(m_pGrid, "KFMDJ_XYWD"),
                                    mdjCellText(m_pGrid, "KFMDJ_MDJDS"), mdjCellText(m_pGrid, "KFMDJ_WYMJZZ")};
  const hydrometercalc::ReadingOutcome o =
      hydrometercalc::SettleReading(row, m_header, gradingdata::ReadHydrometerTables(m_header.hydrometer));
  WriteCells({{"KFMDJ_WDJZZ", o.tempCorrection}, {"KFMDJ_TLLJ", o.depth}, {"KFMDJ_TLZJ", o.diameter},
              {"KFMDJ_LTKJTZLBFS", o.percentTest}, {"KFMDJ_LTKJTZLBFSSUM", o.percentTotal}});
  mdjShowOutcome(o, nullptr);
  return o.ok;
}

void CDlgKFMDJ::OnCalculate() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!HasSpecimen()) return;
  // The readings are computed from the header as stored: what was typed above
  // the grid is stored first, and the readings with the apparatus tables as
  // they are now, every reading of the specimen alike.
  if (!StoreHeader()) return;
  StoredRowsOutcome rows;
  const bool stored = StoreCalculation([&](physforms::ResultStore& store, Statements* updates) {
    if (!gradingdata::HydrometerRowsFromStored(store.Db(), ShownKey(), &rows))
      return store.FailSaying(mdjmsg::kHeaderFailed);
    *updates = rows.updates;
    return true;
  });
  if (!stored) return;
  for (const QString& line : rows.lines) OutputMessage(line);
  // A box of a reading is said once, however many readings give it.
  for (const QString& box : rows.boxes) AfxMessageBox(box);
}

QVariantList CDlgKFMDJ::StoredRowInputs() const {
  return StoredHeaderValues(QStringLiteral("KeFenMDJ"), QStringLiteral("KFMDJ"), kMdjFormulaColumns);
}

CGradingForm::StoredRowsOutcome CDlgKFMDJ::StoredRowsFromHeader() {
  StoredRowsOutcome out;
  if (!gradingdata::HydrometerRowsFromStored(formHost().ProjectDb(), ShownKey(), &out))
    out.refusal = mdjmsg::kHeaderFailed;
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
