#include "peda/forms/strength/CDlgWCKYPages.h"

#include <QLineEdit>
#include <QStringList>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/UnconfinedCalc.h"
#include "peda/forms/strength/UnconfinedResults.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgWCKYJL.h"

namespace {
namespace wcjlmsg {
const QString kDimsTable = QStringLiteral("无法打开无侧限抗压强度试样记录表!");
const QString kDuplicate = QStringLiteral(
    "由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。\n\t"
    "改变该字段中的或包含重复数据的字段中的数据再试一次!");
}  // namespace wcjlmsg

using physcalc::Cell;
using physforms::CellOf;
using physforms::SetCell;

const char* const kWcjlColumns[CDlgWCKYJL::DimensionCount] = {"WC_CSGD", "WC_LLHXS", "WC_SBZJ", "WC_ZBZJ", "WC_XBZJ"};
bool wcjlAbove(double v) { return static_cast<float>(v) > 1e-6f; }
}  // namespace

const QString CDlgWCKYJL::kTable = QStringLiteral("WuCeKangYaRec");
const QString CDlgWCKYJL::kDimsRowTable = QStringLiteral("WuCeKangYaShiYangRec");

CDlgWCKYJL::CDlgWCKYJL() : CRecordPage(QStringLiteral("无侧限抗压记录")), ui(new Ui::CDlgWCKYJL) {
  ui->setupUi(this);
  setWindowTitle(QStringLiteral("无侧限抗压记录"));
  setObjectName(QStringLiteral("pageCDlgWCKYJL"));
  ui->layoutPage->setContentsMargins(5, 5, 5, 5);
  m_bClickMakesCurrent = true;
}

CDlgWCKYJL::~CDlgWCKYJL() { delete ui; }

void CDlgWCKYJL::SetOwner(CDlgWCKY* owner) {
  m_pOwner = owner;
  SetOwnerView(owner);
}

QLineEdit* CDlgWCKYJL::Edit(int type, int dimension) const {
  static const int undisturbed[] = {1182, 1189, 1184, 1186, 1101};
  static const int remoulded[] = {1102, 1103, 1104, 1105, 1106};
  if (dimension < 0 || dimension >= DimensionCount) return nullptr;
  const int id = type == Undisturbed ? undisturbed[dimension] : remoulded[dimension];
  return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
}

double CDlgWCKYJL::value(int type, int dimension) const {
  const QLineEdit* e = Edit(type, dimension);
  return e ? text::parseLeadingNumber(e->text()) : 0.0;
}

QString CDlgWCKYJL::dimsText(int type) const {
  QStringList parts;
  for (int d = 0; d < DimensionCount; ++d) parts << Edit(type, d)->text().trimmed();
  return parts.join(QLatin1Char('|'));
}

double CDlgWCKYJL::CalcMeanArea(double top, double middle, double bottom) {
  return unconfinedcalc::initialArea(top, middle, bottom);
}

void CDlgWCKYJL::InitPage() {
  if (!m_pOwner) return;
  m_pGridUndisturbed = CreatePageGrid(130, ui->static1207);
  m_pGridRemoulded = CreatePageGrid(131, ui->static1208);
  ui->layoutPage->setStretchFactor(m_pGridUndisturbed, 1);
  ui->layoutPage->setStretchFactor(m_pGridRemoulded, 1);
  for (int type : {Undisturbed, Remoulded}) {
    MakeGridCurrent(GridOf(type));
    if (!m_pOwner->InitGrid(kTable, true, true, true, true, QStringLiteral("ZKBH = ? AND SYBH = ? AND WC_TYLX = %1").arg(type), {},
                            {}, {}, {m_pOwner->Borehole(), m_pOwner->Specimen()}))
      ui::messageBox(CSpecimenTestForm::kGridFailed.arg(kTable), MB_OK, this);
  }
  for (int type : {Undisturbed, Remoulded})
    for (int d = 0; d < DimensionCount; ++d) {
      Edit(type, d)->clear();
      // A dimension is stored as it is left: the readings' strains and
      // stresses and the strengths follow it at once.
      m_pOwner->StoreWhenLeft({Edit(type, d)}, [this] { return SaveSpecimenDims(); });
    }
}

void CDlgWCKYJL::OnGridAddNewDefaults(CTestGridCtrl* grid) {
  // The form's defaults go to the grid that starts the row.
  MakeGridCurrent(grid);
  // Every new reading belongs to the specimen of its grid.
  if (grid) grid->Column(QStringLiteral("WC_TYLX")).SetValue(grid == m_pGridRemoulded ? Remoulded : Undisturbed);
}

void CDlgWCKYJL::OnGridCellChanged(CTestGridCtrl* grid, const QString& field) {
  const int type = grid == m_pGridRemoulded ? Remoulded : Undisturbed;
  // The reading is stored with the dimensions it is worked out with: they
  // are stored first.
  SaveSpecimenDims();
  // A strain or stress typed stands with its row's mark: the strain until
  // its deformation is typed again, the stress until another cell of its row is.
  const auto mark = [grid](const QString& column, bool typed) {
    if (!grid || grid->ColumnIndex(column) < 0) return;
    CDataGridColumn col = grid->Column(column);
    if (col.Value().isNull() == typed) col.SetValue(typed ? QVariant(-1) : QVariant());
  };
  if (field.compare(QLatin1String("WC_ZXYB"), Qt::CaseInsensitive) == 0)
    mark(unconfinedresults::StrainTypedColumn(), true);
  else if (field.compare(QLatin1String("WC_ZXBX"), Qt::CaseInsensitive) == 0)
    mark(unconfinedresults::StrainTypedColumn(), false);
  mark(unconfinedresults::StressTypedColumn(), field.compare(QLatin1String("WC_ZXYL"), Qt::CaseInsensitive) == 0);
  const double h0 = value(type, Height);
  if (!wcjlAbove(h0)) {
    if (m_pOwner) m_pOwner->RefreshStrengths();  // participation may have changed
    return;
  }
  const double a0 = CalcMeanArea(value(type, Top), value(type, Middle), value(type, Bottom));
  // The strain follows its deformation, and the stress the strain just
  // computed; a strain typed over its deformation stays, and the stress follows it.
  const bool strainTyped = field.compare(QLatin1String("WC_ZXYB"), Qt::CaseInsensitive) == 0;
  const Cell strain = strainTyped ? CellOf(grid, QStringLiteral("WC_ZXYB"))
                                  : unconfinedcalc::axialStrain(CellOf(grid, QStringLiteral("WC_ZXBX")), h0);
  if (!strainTyped) SetCell(grid, QStringLiteral("WC_ZXYB"), strain);
  const double c = value(type, Coefficient);
  if (!wcjlAbove(a0) || !wcjlAbove(c)) {
    if (m_pOwner) m_pOwner->RefreshStrengths();
    return;
  }
  // A stress typed over the computed one stands until another cell of its row is edited.
  if (field.compare(QLatin1String("WC_ZXYL"), Qt::CaseInsensitive) != 0)
    SetCell(grid, QStringLiteral("WC_ZXYL"),
            unconfinedcalc::axialStress(CellOf(grid, QStringLiteral("WC_LLHDS")), c, a0, strain));
  // The strengths follow every reading as it is typed; the written row stores them.
  if (m_pOwner) m_pOwner->RefreshStrengths();
}

bool CDlgWCKYJL::CalcRecords() {
  if (!m_pOwner || m_pOwner->Borehole().isEmpty()) return false;
  for (CTestGridCtrl* g : {m_pGridUndisturbed, m_pGridRemoulded})
    if (g && g->DataChanged() && !g->Update()) {
      ui::messageBox(wcjlmsg::kDuplicate);
      return false;
    }
  const storedresults::SpecimenKey key{formHost().Project().id, m_pOwner->Borehole(), m_pOwner->Specimen()};
  for (int type : {Undisturbed, Remoulded}) {
    // The readings are read inside the transaction that writes the strains
    // and stresses of them: no other program changes one in between.
    if (physforms::StoreComputedResult(
            formHost().ProjectDb(), kTable,
            [&](physforms::ResultStore& store) { return unconfinedresults::ComputeReadings(store, key, type); },
            this) != physforms::ResultOutcome::Stored)
      return false;
    rereadGrid(type);
  }
  return true;
}

void CDlgWCKYJL::rereadGrid(int type) {
  CTestGridCtrl* g = GridOf(type);
  // A row being typed stays as typed.
  if (!g || !g->DataSource() || g->DataChanged()) return;
  const qint64 back = g->Bookmark();
  g->DataSource()->Requery();
  g->Rebind();
  if (back) g->SetBookmark(back);
}

bool CDlgWCKYJL::SaveSpecimenDims() {
  if (!m_pOwner || m_pOwner->Borehole().isEmpty()) return true;
  // The edits belong to the specimen they were loaded for.
  if (m_loadedBorehole != m_pOwner->Borehole() || m_loadedSpecimen != m_pOwner->Specimen()) return true;
  for (int type : {Undisturbed, Remoulded}) {
    const QString now = dimsText(type);
    if (now == m_loaded[type]) continue;  // nothing entered or changed
    // A box left empty (or holding nothing above zero, which shows empty)
    // stores no value: the readings' strains and stresses resting on it go
    // with it, and the record prints no dimension instead of a zero.
    QList<QPair<QString, QVariant>> values;
    for (int d = 0; d < DimensionCount; ++d) {
      const double v = physcalc::asWritten(value(type, d), 2);
      values.append({QString::fromLatin1(kWcjlColumns[d]), v < 1e-6 ? QVariant() : QVariant(v)});
    }
    // The row as shown takes the dimensions the user changed; a row changed,
    // made or deleted elsewhere since is refused and the dimensions are
    // shown again as stored. A specimen without a row of the type gets one
    // made whole.
    const QStringList before = m_loaded[type].split(QLatin1Char('|'));
    QList<QPair<QString, QVariant>> changed;
    for (int d = 0; d < DimensionCount; ++d)
      if (before.value(d) != Edit(type, d)->text().trimmed()) changed << values[d];
    CHeaderRow& shown = m_dimsRow[type];
    if (!m_pOwner->WriteDimsRow(shown, changed, values + QList<QPair<QString, QVariant>>{{QStringLiteral("WC_TYLX"), type}})) {
      if (shown.Refused()) LoadSpecimenDims();
      return false;
    }
    m_loaded[type] = now;
    // The readings were worked out with the dimensions, and the results with them.
    rereadGrid(type);
    m_pOwner->ShowStoredResults();
  }
  return true;
}

void CDlgWCKYJL::ShowStoredValues() {
  // Only for the specimen they were shown for: another one is shown by the form.
  if (m_pOwner && !m_loadedSpecimen.isEmpty() && m_loadedBorehole == m_pOwner->Borehole() &&
      m_loadedSpecimen == m_pOwner->Specimen())
    LoadSpecimenDims();
}

void CDlgWCKYJL::LoadSpecimenDims() {
  for (int type : {Undisturbed, Remoulded}) {
    for (int d = 0; d < DimensionCount; ++d) Edit(type, d)->clear();
    m_loaded[type] = dimsText(type);
  }
  m_loadedBorehole.clear();
  m_loadedSpecimen.clear();
  if (!m_pOwner || !m_pOwner->Selector() || m_pOwner->Borehole().isEmpty()) return;
  const QVariantList key{formHost().Project().id, m_pOwner->Borehole(), m_pOwner->Specimen()};
  for (int type : {Undisturbed, Remoulded}) {
    CHeaderRow& rs = m_dimsRow[type];
    if (!rs.OpenOn(&formHost().ProjectDb(), QStringLiteral("WuCeKangYaShiYangRec"), key[0].toInt(), key[1].toString(),
                   key[2].toString(), QStringLiteral("WC_TYLX = ?"), {type})) {
      ui::messageBox(wcjlmsg::kDimsTable);
      return;
    }
    if (!rs.IsEOF())
      for (int d = 0; d < DimensionCount; ++d) {
        const double v = rs.GetDouble(QString::fromLatin1(kWcjlColumns[d]), 0.0);
        Edit(type, d)->setText(v < 1e-6 ? QString() : text::formatFixed(v, 2));
      }
    m_loaded[type] = dimsText(type);
  }
  m_loadedBorehole = m_pOwner->Borehole();
  m_loadedSpecimen = m_pOwner->Specimen();
}

void CDlgWCKYJL::FollowRename(const QString& fromBorehole, const QString& fromSpecimen, const QString& toBorehole,
                              const QString& toSpecimen) {
  if (m_loadedBorehole.compare(fromBorehole, Qt::CaseInsensitive) != 0 ||
      m_loadedSpecimen.compare(fromSpecimen, Qt::CaseInsensitive) != 0)
    return;
  m_loadedBorehole = toBorehole;
  m_loadedSpecimen = toSpecimen;
}

bool CDlgWCKYJL::OnKillActive() {
  SaveSpecimenDims();
  return CRecordPage::OnKillActive();
}
