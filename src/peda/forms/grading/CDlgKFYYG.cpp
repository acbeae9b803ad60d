#include "peda/forms/grading/CDlgKFYYG.h"

#include <QLineEdit>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/CGradingRecordPage.h"
#include "peda/forms/grading/GradingData.h"
#include "peda/forms/grading/ParticleSizeResults.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgKFYYG.h"

namespace {
namespace yygmsg {
const QString kHeaderFailed = QStringLiteral("打不开数据库颗分移液管法数据表");
const QString kSizesFailed = QStringLiteral("打不开移液管法粒径序列表");
}  // namespace yygmsg

const GradingTest kPipetteTest{.kind = 2,
                               .flag = QStringLiteral("SY_YYG"),
                               .title = QStringLiteral("颗分【移液管法】"),
                               .minimumSize = {625, 430},
                               .recordCaption = QStringLiteral("移液管法数据记录"),
                               .rowTable = QStringLiteral("KeFenYYGRec"),
                               .headerTable = QStringLiteral("KeFenYYG"),
                               .secondHeaderTable = QString(),  // the header is one row
                               .recordPage = &NewRecordPage<CDlgKFYYGDT>};

QString yygCellText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

CDlgKFYYG::CDlgKFYYG(QWidget* parent) : CFineFractionForm(kPipetteTest, parent), ui(new Ui::CDlgKFYYG) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgKFYYG"));
  SetupControls(GradingFormControls::Of(ui));
  SetupFractions(FineFractionControls::Of(ui, ui->edit1164, ui->edit1108).KeptIn(m_header));
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{ui->edit1106, ui->edit1107, ui->edit1108, ui->edit1109,
                                                        ui->edit1164, ui->edit1166, ui->edit1167, ui->edit1169})
    connect(e, &QLineEdit::textEdited, this, [this] { MarkHeaderChanged(); });
  StoreHeaderWhenLeft({ui->edit1106, ui->edit1107, ui->edit1108, ui->edit1109, ui->edit1164, ui->edit1166,
                       ui->edit1167, ui->edit1169});
  m_header.coarse = true;
  EnableFractionFields(true);
}

CDlgKFYYG::~CDlgKFYYG() {
  FinishOnce();
  delete ui;
}

// ---------------------------------------------------------------- header

bool CDlgKFYYG::ShowHeader() {
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select KFYYG_0075XS,KFYYG_LJ0075HL,KFYYG_LJ2HL,KFYYG_LJ0075ZL,KFYYG_LJ2ZL,KFYYG_XGTJ,KFYYG_SJPBH,"
                              "KFYYG_SBBH,KFYYG_LTBH,KFYYG_SYFZR,KFYYG_JSFZR,KFYYG_XHFZR,KFYYG_SYDATE from KeFenYYG where GCSY = ? "
                              "and ZKBH = ? and SYBH = ?"),
               SpecimenKeys())) {
    AfxMessageBox(yygmsg::kHeaderFailed);
    return false;
  }
  // A specimen without a header row shows no numbers of another specimen;
  // volume, flask, beaker, cylinder and staff stay as they were; the date is
  // the specimen's own.
  ShowFractions(rs, QStringLiteral("KFYYG"));
  if (!rs.IsEOF()) {
    ui->edit1109->setText(NumberText(rs.GetFieldValue(QStringLiteral("KFYYG_XGTJ")), 2));
    ui->edit1167->setText(rs.GetString(QStringLiteral("KFYYG_SJPBH")));
    ui->edit1107->setText(rs.GetString(QStringLiteral("KFYYG_SBBH")));
    ui->edit1166->setText(rs.GetString(QStringLiteral("KFYYG_LTBH")));
  }
  ShowStaffAndDate(rs, QStringLiteral("KFYYG"));
  return true;
}

bool CDlgKFYYG::ExchangeHeader(bool validate) {
  if (!TakeFractions(validate) && validate) return false;
  return TakeNumber(ui->edit1109, &m_fVolume, validate, 2, 1000.0) || !validate;
}

QList<CGradingForm::HeaderRow> CDlgKFYYG::HeaderWrites() const {
  HeaderRow row{QStringLiteral("KeFenYYG"), {}};
  AddFractions(QStringLiteral("KFYYG"), &row);
  row.add("KFYYG_XGTJ", physcalc::asWritten(static_cast<double>(m_fVolume), 2));
  row.add("KFYYG_SJPBH", ui->edit1167->text());
  row.add("KFYYG_SBBH", ui->edit1107->text());
  row.add("KFYYG_LTBH", ui->edit1166->text());
  AddStaffAndDate(QStringLiteral("KFYYG"), &row);
  return {row};
}

// ---------------------------------------------------------------- rows

bool CDlgKFYYG::NewRows(LaidOutRows* rows) {
  const bool read = AppendConfiguredRows(
      QStringLiteral("Select YYG_LJ from YYGLJXL where PZBZ = ? and YYG_SFCY = -1 order by YYG_LJ Desc"),
      {QStringLiteral("KFYYG_TLZJ")},
      [](const CADORecordset& sizes) {
        const float size = static_cast<float>(sizes.GetDouble(QStringLiteral("YYG_LJ"), 0.0));
        return QList<QPair<QString, QVariant>>{
            {QStringLiteral("KFYYG_TLZJ"), physcalc::asWritten(static_cast<double>(size), 4)},
            {QStringLiteral("KFYYG_XQTJ"), 25.0},
            {QStringLiteral("KFYYG_SYCY"), -1}};
      },
      rows);
  if (!read) AfxMessageBox(yygmsg::kSizesFailed);
  return read;
}

bool CDlgKFYYG::RecalcRow(int column) {
  if (!m_pGrid) return false;
  const QString field = column >= 0 ? m_pGrid->Column(column).DataField() : QString();
  if (field.compare(QLatin1String("KFYYG_BBH"), Qt::CaseInsensitive) == 0) {
    CADORecordset rs(&formHost().ConfigDb());
    if (!rs.Open(QStringLiteral("Select SB_ZHONG from SHAOBEI where PZBZ = ? and SB_HAO = ? order by SB_HAO"),
                 {formHost().Project().configSet, m_pGrid->Column(column).Value().toString()}))
      return false;
    if (!rs.IsEOF()) m_pGrid->Column(QStringLiteral("KFYYG_BZL")).SetValue(rs.GetFieldValue(QStringLiteral("SB_ZHONG")));
  }
  auto value = [&](const char* f) { return m_pGrid->Column(QString::fromLatin1(f)).Value(); };
  // A weighing cleared beside the other takes the residue worked out from
  // the two with it (a residue typed stands without weighings).
  for (auto [weighing, other] : {std::pair{"KFYYG_BTZL", "KFYYG_BZL"}, {"KFYYG_BZL", "KFYYG_BTZL"}})
    if (field.compare(QLatin1String(weighing), Qt::CaseInsensitive) == 0 &&
        yygCellText(value(weighing)).trimmed().isEmpty() && !yygCellText(value(other)).trimmed().isEmpty())
      physforms::SetCell(m_pGrid, QStringLiteral("KFYYG_XGNZL"), std::nullopt);
  if (!ExchangeHeader(true)) return false;
  const pipettecalc::Outcome o =
      pipettecalc::SettleRow({yygCellText(value("KFYYG_BZL")), yygCellText(value("KFYYG_BTZL")),
                              physcalc::cellFromVariant(value("KFYYG_XGNZL")), yygCellText(value("KFYYG_XQTJ"))},
                             m_header);
  for (const QString& line : o.messages) OutputMessage(line);
  WriteCells({{"KFYYG_XGNZL", o.residue}, {"KFYYG_LTTZL", o.suspensionMass}, {"KFYYG_LTKJTZLBFS", o.percentTest},
              {"KFYYG_LTKJTZLBFSSUM", o.percentTotal}});
  return true;
}

void CDlgKFYYG::OnCalculate() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!HasSpecimen()) return;
  // The rows are computed from the header as stored: what was typed above the
  // grid is stored first. Each row keeps the beaker mass it was weighed with.
  if (!StoreHeader()) return;
  StoredRowsOutcome rows;
  const bool stored = StoreCalculation([&](physforms::ResultStore& store, Statements* updates) {
    if (!gradingdata::PipetteRowsFromStored(store.Db(), ShownKey(), &rows))
      return store.FailSaying(yygmsg::kHeaderFailed);
    *updates = rows.updates;
    return true;
  });
  if (stored)
    for (const QString& line : rows.lines) OutputMessage(line);
}

QVariantList CDlgKFYYG::StoredRowInputs() const {
  return StoredHeaderValues(QStringLiteral("KeFenYYG"), QStringLiteral("KFYYG"));
}

CGradingForm::StoredRowsOutcome CDlgKFYYG::StoredRowsFromHeader() {
  StoredRowsOutcome out;
  if (!gradingdata::PipetteRowsFromStored(formHost().ProjectDb(), ShownKey(), &out))
    out.refusal = yygmsg::kHeaderFailed;
  return out;
}

QString CDlgKFYYG::RecordName(const std::function<QVariant(const QString&)>& value) const {
  const physcalc::Cell size = physcalc::cellFromVariant(value(QStringLiteral("KFYYG_TLZJ")));
  return size ? QStringLiteral("粒径%1mm").arg(text::formatFixedTrimmed(*size, 4)) : QStringLiteral("新记录");
}

QList<CFineFractionForm::CheckedColumn> CDlgKFYYG::CheckedColumns() const {
  using physcalc::Quantity;
  return {{"KFYYG_BZL", Quantity::Mass, 3},         {"KFYYG_BTZL", Quantity::Mass, 3},
          {"KFYYG_XGNZL", Quantity::Mass, 3},       {"KFYYG_LTTZL", Quantity::Mass, 2},
          {"KFYYG_LTKJTZLBFS", Quantity::Percent, 2}, {"KFYYG_LTKJTZLBFSSUM", Quantity::Percent, 2}};
}

void CDlgKFYYG::OnGridAddNew(CTestGridCtrl* grid) {
  // A new sample takes part in the curve and is pipetted at 25 ml unless typed otherwise.
  FillNewRowKeys(QStringLiteral("KFYYG_SYCY"));
  if (grid && HasSpecimen()) grid->Column(QStringLiteral("KFYYG_XQTJ")).SetValue(25.0);
  CPEDAFormView::OnGridAddNew(grid);
}
