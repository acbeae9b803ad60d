#include "peda/forms/limits/CLimitsRecordPage.h"

#include <QFrame>
#include <QVBoxLayout>

#include "peda/app/SharedRoutines.h"
#include "peda/forms/limits/CLimitsTestForm.h"
#include "peda/forms/physical/PhysicalForms.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kDuplicateKey = QStringLiteral(
    "由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。\n\t改变该字段中的或包含重复数据的字段中的数据再试一次!");
constexpr int kTypeMismatch = 6156;
}  // namespace

CLimitsRecordPage::CLimitsRecordPage(CLimitsTestForm* form, limitscalc::RecordKind kind, QWidget* parent)
    : QWidget(parent), m_pForm(form), m_kind(kind), m_pPlaceholder(new QFrame(this)) {
  m_pPlaceholder->setObjectName(QStringLiteral("frame1075"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_pPlaceholder);
}

void CLimitsRecordPage::OnInitDialog() {
  m_pForm->CreateGrid(m_pPlaceholder);
  m_pForm->ReloadRecordGrid(true);
}

void CLimitsRecordPage::OnSetActive() {
  if (CTestGridCtrl* g = m_pForm->GetCurrentGrid()) g->setFocus();
}

bool CLimitsRecordPage::OnKillActive() {
  CTestGridCtrl* g = m_pForm->GetCurrentGrid();
  if (g && g->DataChanged() && !g->Update()) {
    AfxMessageBox(kDuplicateKey);
    return false;
  }
  if (m_nLastError == kTypeMismatch) {
    m_nLastError = -1;
    return false;
  }
  return true;
}

void CLimitsRecordPage::RecalcRow(int column) {
  CTestGridCtrl* g = m_pForm->GetCurrentGrid();
  if (!g || column < 0) return;
  const QStringList f = limitscalc::tinFields(m_kind);
  const QString tin = physforms::TextOf(g, f[0]);
  physcalc::ContainerLookup lookup;
  if (!tin.isEmpty())
    lookup.status = physforms::LookupMass(QStringLiteral("LVHE"), QStringLiteral("LV_HEHAO"), QStringLiteral("LV_HEZHONG"), tin,
                                          &lookup.mass);
  const physcalc::ContainerRow in{physforms::CellOf(g, f[1]), physforms::CellOf(g, f[2]), physforms::CellOf(g, f[3]),
                                  physforms::CellOf(g, f[4]), physforms::CellOf(g, f[5]), physforms::CellOf(g, f[6])};
  const auto out =
      limitscalc::recalcRecordRow(m_kind, in, limitscalc::recordColumn(m_kind, g->Column(column).DataField()), tin, lookup);
  for (const QString& m : out.messages) OutputMessage(m);
  for (const QString& b : out.boxes) AfxMessageBox(b);
  if (out.stopped) return;
  const physcalc::ContainerRow& r = out.row;
  physforms::SetCell(g, f[1], r.tare);
  physforms::SetCell(g, f[2], r.containerBefore);
  physforms::SetCell(g, f[3], r.containerAfter);
  physforms::SetCell(g, f[4], r.before);
  physforms::SetCell(g, f[5], r.after);
  physforms::SetCell(g, f[6], r.result);
  m_pForm->CPEDAFormView::OnGridColUpdated(column);
}
