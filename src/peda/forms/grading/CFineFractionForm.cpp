#include "peda/forms/grading/CFineFractionForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/GradingData.h"
#include "peda/formview/ComputedResult.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/FlatEdit.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace finemsg {
const QString kSieveFailed = QStringLiteral("打不开颗分筛析数据表");
const QString kNo0075 = QStringLiteral("试样 %1 - %2 没有<0.075mm含量数据");
const QString kNo2 = QStringLiteral("试样 %1 - %2 没有<2mm含量数据");
}  // namespace finemsg
}  // namespace

void CFineFractionForm::SetupFractions(const FineFractionControls& controls) {
  m_f = controls;
  connect(m_f.coarse, &QCheckBox::clicked, this, [this](bool on) { OnCoarseIncluded(on); });
  connect(m_f.fetch, &QAbstractButton::clicked, this, [this] { OnGetFractions(); });
  connect(m_f.toSieve, &QAbstractButton::clicked, this,
          [this] { OnSwitchTo(cmd::GradingSieve, QStringLiteral("颗分【筛分法】")); });
  // Told with each key, in the pane: a box would come between two keys.
  for (QLineEdit* e : {m_f.percent0075, m_f.mass0075, m_f.percent2, m_f.mass2})
    connect(e, &QLineEdit::textEdited, this, [this] { NameImpossibleHeaderValues(); });
}

void CFineFractionForm::NameImpossibleHeaderValues() {
  if (!HasSpecimen()) return;
  const QString where = QStringLiteral("数值检查:试样%1的").arg(specimenLabel());
  RetractMessages(where);
  using physcalc::Quantity;
  const struct {
    QLineEdit* edit;
    Quantity quantity;
    int decimals;
  } fields[] = {{m_f.percent0075, Quantity::Percent, 2},
                {m_f.mass0075, Quantity::Mass, 3},
                {m_f.percent2, Quantity::Percent, 2},
                {m_f.mass2, Quantity::Mass, 3}};
  for (const auto& f : fields) {
    double v = 0.0;
    if (!text::parseNumber(f.edit->text().trimmed(), &v)) continue;
    const QString range = physcalc::outOfRange(f.quantity, v, f.decimals);
    if (range.isEmpty()) continue;
    const auto* number = qobject_cast<const CNumberEdit*>(f.edit);
    QString caption = number ? number->FieldName() : f.edit->objectName();
    caption.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    OutputMessage(where + caption + QStringLiteral(":") + range);
  }
}

void CFineFractionForm::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  CPEDAFormView::OnGridColUpdated(grid, column);
  MarkRowsEdited();
  RecalcRow(column);
  if (m_pGrid) NameImpossibleRowValues([this](const QString& field) { return m_pGrid->Column(field).Value(); });
}

void CFineFractionForm::NameStoredRows() {
  if (!HasSpecimen()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select * from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(RowTable()),
               SpecimenKeys()))
    return;
  for (; !rs.IsEOF(); rs.MoveNext())
    NameImpossibleRowValues([&rs](const QString& field) { return rs.GetFieldValue(field); });
}

void CFineFractionForm::NameImpossibleRowValues(const std::function<QVariant(const QString&)>& value) {
  if (!HasSpecimen()) return;
  const QString where = QStringLiteral("数值检查:试样%1%2的").arg(specimenLabel(), RecordName(value));
  RetractMessages(where);
  for (const CheckedColumn& c : CheckedColumns()) {
    const QString field = QString::fromLatin1(c.field);
    const physcalc::Cell v = physcalc::cellFromVariant(value(field));
    if (!v) continue;
    const QString range = physcalc::outOfRange(c.quantity, *v, c.decimals);
    if (range.isEmpty()) continue;
    CFieldInfo info;
    QString caption = formHost().LookupField(RowTable(), field, info) ? info.m_strCaption : field;
    caption.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    OutputMessage(where + caption + QStringLiteral(":") + range);
  }
}

void CFineFractionForm::EnableFractionFields(bool coarse) {
  m_f.mass2->setEnabled(coarse);
  m_f.percent2->setEnabled(coarse);
  m_f.mass0075->setEnabled(!coarse);
  m_f.percent0075->setEnabled(!coarse);
}

void CFineFractionForm::OnCoarseIncluded(bool coarse) {
  EnableFractionFields(coarse);
  *m_f.coarseValue = coarse;
  MarkHeaderChanged();
}

void CFineFractionForm::ShowFractions(const CADORecordset& rs, const QString& prefix) {
  auto show = [&](QLineEdit* e, const char* field, int decimals) {
    e->setText(rs.IsEOF() ? QString() : NumberText(rs.GetFieldValue(prefix + QLatin1String(field)), decimals));
  };
  show(m_f.percent0075, "_LJ0075HL", 2);
  show(m_f.percent2, "_LJ2HL", 2);
  show(m_f.mass0075, "_LJ0075ZL", 3);
  show(m_f.mass2, "_LJ2ZL", 3);
  if (!rs.IsEOF()) m_f.coarse->setChecked(rs.GetInt(prefix + QStringLiteral("_0075XS"), 0) != 0);
}

void CFineFractionForm::HeaderShown() {
  ExchangeHeader(false);
  EnableFractionFields(*m_f.coarseValue);
  NameImpossibleHeaderValues();
}

bool CFineFractionForm::TakeFractions(bool validate) {
  const struct {
    QLineEdit* edit;
    float* out;
    int decimals;
  } fractions[] = {{m_f.percent0075, m_f.percent0075Value, 2},
                   {m_f.mass0075, m_f.mass0075Value, 3},
                   {m_f.percent2, m_f.percent2Value, 2},
                   {m_f.mass2, m_f.mass2Value, 3}};
  for (const auto& f : fractions)
    if (!TakeNumber(f.edit, f.out, validate, f.decimals) && validate) return false;
  *m_f.coarseValue = m_f.coarse->isChecked();
  return true;
}

void CFineFractionForm::AddFractions(const QString& prefix, HeaderRow* row) const {
  auto w = [](const float* v, int d) { return physcalc::asWritten(static_cast<double>(*v), d); };
  row->add(prefix + QLatin1String("_0075XS"), *m_f.coarseValue ? 1 : 0);
  row->add(prefix + QLatin1String("_LJ0075HL"), w(m_f.percent0075Value, 2));
  row->add(prefix + QLatin1String("_LJ2HL"), w(m_f.percent2Value, 2));
  row->add(prefix + QLatin1String("_LJ0075ZL"), w(m_f.mass0075Value, 3));
  row->add(prefix + QLatin1String("_LJ2ZL"), w(m_f.mass2Value, 3));
}

bool CFineFractionForm::StoreWithHeader(physforms::ResultStore& store) {
  const QString table = QStringLiteral("KeFen");
  const long summaries = CountSpecimenRows(Borehole(), Specimen(), table);
  if (summaries < 0) return store.Fail(QString(), table);
  return summaries > 0 ||
         store.Run(QStringLiteral("insert into KeFen (GCSY,ZKBH,SYBH) VALUES (?,?,?)"), SpecimenKeys(), table);
}

QVariantList CFineFractionForm::StoredHeaderValues(const QString& table, const QString& prefix,
                                                  const QStringList& more) const {
  QStringList columns;
  for (const char* c : {"_0075XS", "_LJ0075HL", "_LJ0075ZL", "_LJ2HL", "_LJ2ZL"}) columns << prefix + QLatin1String(c);
  columns << more;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = ? and SYBH = ?")
                   .arg(columns.join(QLatin1Char(',')), table),
               SpecimenKeys()) ||
      rs.IsEOF())
    return {};
  QVariantList values;
  for (int i = 0; i < columns.size(); ++i) values << rs.GetFieldValue(i);
  return values;
}

void CFineFractionForm::OnGetFractions() {
  if (!HasSpecimen()) return;
  double p0075 = -1.0, p2 = -1.0;
  if (!gradingdata::ReadSieveFractions(Borehole(), Specimen(), &p0075, &p2)) {
    AfxMessageBox(finemsg::kSieveFailed);
    return;
  }
  if (p0075 < 0) OutputMessage(finemsg::kNo0075.arg(Borehole(), Specimen()));
  if (p2 < 0) OutputMessage(finemsg::kNo2.arg(Borehole(), Specimen()));
  if (p0075 > 0.1) {
    m_f.percent0075->setText(text::formatFixed(p0075, 2));
    MarkHeaderChanged();
  }
  if (p2 > 0.1) {
    m_f.percent2->setText(text::formatFixed(p2, 2));
    MarkHeaderChanged();
  }
  NameImpossibleHeaderValues();
}
