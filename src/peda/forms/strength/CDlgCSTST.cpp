/*
 * Works out constant-head permeability determinations on top of CPermeabilityForm. Showing an
 * apparatus copies its area and tap distance from the configuration table into two boxes, and the
 * boxes are then the source: setup() reads their text for an edited cell and for a recalculated
 * row alike. CalcRecord also keeps a mark in the row that tells head differences typed by hand
 * from those worked out from the levels.
 */
#include "peda/forms/strength/CDlgCSTST.h"

#include <QComboBox>
#include <QLineEdit>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CSpecimenSelector.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "ui_CDlgCSTST.h"

CDlgCSTST::CDlgCSTST(QWidget* parent) : CPermeabilityForm(parent), ui(new Ui::CDlgCSTST) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgCSTST"));
  Bind({ui->selector, ui->static1075, ui->radio1297, ui->radio1298, ui->combo1102, ui->edit1307, ui->edit1306, ui->edit1305,
        ui->edit1308, ui->button1094, ui->button1093});
}

CDlgCSTST::~CDlgCSTST() {
  FinishOnce();
  delete ui;
}

QStringList CDlgCSTST::LockedFields() const {
  // The coefficients take typing: a k from another instrument is entered as it stands.
  return {QStringLiteral("JGSJ"), QStringLiteral("SWCH"), QStringLiteral("SLPJ"), QStringLiteral("JZXS")};
}

void CDlgCSTST::FillApparatusList() {
  ui->combo1102->clear();
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("Select CST_YQBH from CSTSYYQ where PZBZ = ? order by CST_YQBH"),
               {formHost().Project().configSet}) ||
      rs.IsEOF())
    return;
  for (; !rs.IsEOF(); rs.MoveNext()) ui->combo1102->addItem(rs.GetString(QStringLiteral("CST_YQBH")));
  ui->combo1102->setCurrentIndex(0);
  ShowApparatus(ui->combo1102->currentText());
}

void CDlgCSTST::ShowApparatus(const QString& apparatus) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("Select CST_SYMJ, CST_CYKJQ from CSTSYYQ where PZBZ = ? and CST_YQBH = ?"),
               {formHost().Project().configSet, apparatus.trimmed()}) ||
      rs.IsEOF())
    return;
  auto shown = [&](const char* column) {
    const QVariant v = rs.GetFieldValue(QString::fromLatin1(column));
    // A null column empties its box instead of showing 0.0. Other values are shown to one decimal,
    // and as setup() reads the box, 78.54 enters the calculation as 78.5.
    return v.isNull() ? QString() : text::formatFixed(v.toDouble(), 1);
  };
  ui->edit1306->setText(shown("CST_SYMJ"));
  ui->edit1305->setText(shown("CST_CYKJQ"));
}

permrow::ConstantHeadSetup CDlgCSTST::setup() const { return {ui->edit1306->text(), ui->edit1305->text()}; }

void CDlgCSTST::CalcRecord(int column) {
  if (!m_pGrid || ClearGridError()) return;
  // Put in upper case because the comparisons below are case-sensitive.
  const QString field = m_pGrid->Column(column).DataField().toUpper();
  Apply(permrow::constantHeadEdit(field, ReadRow(), setup(), WaterTable()));
  // A head difference typed by hand stands (the row keeps the mark); a level
  // typed gives the differences from the levels again.
  const QString mark = permresults::DifferencesTypedColumn();
  if (m_pGrid->ColumnIndex(mark) < 0) return;
  QVariant typed;
  // SWCH1 or SWCH2 sets the mark to -1, a CYGSW column leaves typed null and so clears it, and any
  // other field returns with the mark as it was.
  if (field == QLatin1String("SWCH1") || field == QLatin1String("SWCH2")) typed = -1;
  else if (!field.startsWith(QLatin1String("CYGSW"))) return;
  CDataGridColumn col = m_pGrid->Column(mark);
  // Only null against not null is compared, so a mark already in the right state is not written
  // again.
  if (col.Value().isNull() != typed.isNull()) col.SetValue(typed);
}

void CDlgCSTST::OnSelchangeApparatus() {
  // The boxes must be filled first: RecalcCurrentRow takes the area and distance from them.
  ShowApparatus(ui->combo1102->currentText());
  RecalcCurrentRow();
}

void CDlgCSTST::RecalcCurrentRow() {
  if (!HasRowToCompute()) return;
  // The row keeps the viscosity ratio it took when its temperature was typed.
  Apply(permrow::constantHeadRecalc(ReadRow(), setup(), WaterTable(), permrow::RatioSource::Taken));
}

void CDlgCSTST::OnCalculate() { ComputeTest(); }
