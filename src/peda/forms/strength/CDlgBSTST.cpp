/*
 * Works out falling-head permeability determinations on top of CPermeabilityForm. An edited cell
 * goes through CalcRecord, and a changed height, area or apparatus through RecalcCurrentRow; both
 * gather their inputs in setup() and pass what permrow returns to Apply. The standpipe area is
 * looked up rather than read from a box: standpipeArea() takes it from the stored header row or
 * from the configuration table.
 */
#include "peda/forms/strength/CDlgBSTST.h"

#include <QComboBox>
#include <QLineEdit>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"
#include "ui_CDlgBSTST.h"

namespace {
namespace msg {
const QString kNoApparatus = QStringLiteral("变水头渗透试验仪器表内容为空.请检查!");
const QString kUnlisted = QStringLiteral("变水头渗透试验仪器表中没有仪器“%1”,渗透系数未计算");
const QString kNoneChosen = QStringLiteral("未选择变水头渗透试验仪器,渗透系数未计算");
}  // namespace msg
}  // namespace

CDlgBSTST::CDlgBSTST(QWidget* parent) : CPermeabilityForm(parent), ui(new Ui::CDlgBSTST) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgBSTST"));
  Bind({ui->selector, ui->static1075, ui->radio1297, ui->radio1298, ui->combo1102, ui->edit1307, ui->edit1306, nullptr,
        ui->edit1308, ui->button1094, ui->button1093});
  connect(ui->edit1307, &QLineEdit::editingFinished, this, [this] { RecalcCurrentRow(); });
  connect(ui->edit1306, &QLineEdit::editingFinished, this, [this] { RecalcCurrentRow(); });
}

CDlgBSTST::~CDlgBSTST() {
  // Called here and not left to the base destructor: once this body ends, virtual calls no longer
  // reach this class's overrides, and ui is gone.
  FinishOnce();
  delete ui;
}

QStringList CDlgBSTST::LockedFields() const {
  // The coefficients take typing: a k from another instrument is entered as it stands.
  return {QStringLiteral("JGSJ"), QStringLiteral("STSX"), QStringLiteral("JZXS")};
}

void CDlgBSTST::FillApparatusList() {
  ui->combo1102->clear();
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("Select BST_YQH from BSTSTSYYQ where PZBZ = ? order by BST_YQH"),
               {formHost().Project().configSet}))
    return;
  if (rs.IsEOF()) {
    OutputMessage(msg::kNoApparatus);
    return;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) ui->combo1102->addItem(rs.GetString(QStringLiteral("BST_YQH")));
  ui->combo1102->setCurrentIndex(0);
}

std::optional<double> CDlgBSTST::GetStandpipeArea(const QString& apparatus) {
  return permresults::StandpipeArea(formHost().ConfigDb(), formHost().Project().configSet, apparatus);
}

storedresults::Values CDlgBSTST::TakenWithApparatus(const QString& apparatus) const {
  const std::optional<double> area = GetStandpipeArea(apparatus);
  // An apparatus that is not listed gives a null CYGDMJ, not a missing entry.
  return {{QStringLiteral("CYGDMJ"), area ? QVariant(*area) : QVariant()}};
}

std::optional<double> CDlgBSTST::standpipeArea(const QString& apparatus) const {
  const CHeaderRow& stored = ShownRow();
  // The area stored with the test outranks the table while the same apparatus is shown and has not
  // been chosen anew. With 2.0 stored and 2.5 now in the table, a recalculation uses 2.0; once the
  // apparatus is chosen, it uses 2.5.
  if (!ApparatusChosen() && stored.IsOpen() && !stored.IsEOF() &&
      stored.GetString(QStringLiteral("YQBH")).trimmed().compare(apparatus, Qt::CaseInsensitive) == 0) {
    const QVariant a = stored.GetFieldValue(QStringLiteral("CYGDMJ"));
    // The negated comparison makes NaN fail along with zero and negative areas; none of these
    // falls back to the table.
    if (a.isNull() || !(a.toDouble() > 0.0)) return std::nullopt;
    return a.toDouble();
  }
  return GetStandpipeArea(apparatus);
}

permrow::FallingHeadSetup CDlgBSTST::setup(bool* listed) {
  permrow::FallingHeadSetup s;
  const QString apparatus = ui->combo1102->currentText().trimmed();
  s.standpipeArea = standpipeArea(apparatus);
  s.height = ui->edit1307->text();
  s.area = ui->edit1306->text();
  // Kept apart from a missing area because RecalcCurrentRow goes on with an empty name but stops
  // at an unlisted one.
  s.noApparatus = apparatus.isEmpty();
  *listed = s.standpipeArea.has_value();
  if (!*listed) OutputMessage(apparatus.isEmpty() ? msg::kNoneChosen : msg::kUnlisted.arg(apparatus));
  return s;
}

void CDlgBSTST::CalcRecord(int column) {
  if (!m_pGrid || ClearGridError()) return;
  bool listed = false;
  const permrow::FallingHeadSetup s = setup(&listed);
  if (!listed) return;
  Apply(permrow::fallingHeadEdit(m_pGrid->Column(column).DataField(), ReadRow(), s, WaterTable()));
}

void CDlgBSTST::RecalcCurrentRow() {
  if (!HasRowToCompute()) return;
  bool listed = false;
  const permrow::FallingHeadSetup s = setup(&listed);
  // A number being typed computes nothing; no apparatus at all leaves the row no coefficient.
  if (!listed && !s.noApparatus) return;
  // The row keeps the viscosity ratio it took when its temperature was typed.
  Apply(permrow::fallingHeadRecalc(ReadRow(), s, WaterTable(), permrow::RatioSource::Taken));
}

void CDlgBSTST::OnSelchangeApparatus() { RecalcCurrentRow(); }

void CDlgBSTST::OnCalculate() {
  // An apparatus not listed computes nothing, and the pane says so.
  bool listed = false;
  // Called for its message alone: the returned setup is dropped, and ComputeTest runs whatever
  // listed says.
  setup(&listed);
  ComputeTest();
}
