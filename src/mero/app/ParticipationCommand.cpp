// Switching one value of a statistics table in or out of the statistics. The
// investigation record the value comes from is written first; only when it
// holds the new state do the cell and the table model follow, so screen,
// table file and database never disagree.
#include <QString>

#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/core/TableFile.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/CStatOptions.h"
#include "mero/summary/Participation.h"
#include "platform/ui/MessageBox.h"

namespace {
constexpr quint32 kBlue = 0x00FF0000;         // left out
constexpr quint32 kLightYellow = 0x0080F5F5;  // rejected by the gross-error test
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kBlack = 0x00000000;
// Model flag bit of a value that does not take part (the table fill draws it blue).
constexpr quint8 kExcludedBit = 1;
}  // namespace

bool CMEROView::CanToggleParticipation() const {
  if (m_pDocument->m_nDocType != kDocTable || m_pDocument->m_strTypeName != QLatin1String("TongJi") || !m_pGrid) return false;
  const CGridModel* g = m_pGrid->GetModel();
  const int k = g->GetFocusColumn();
  if (k <= 0 || k > m_Table.m_nKeptColumns) return false;
  const CTableColumn* col = m_Table.Column(m_Table.m_pKeptIndex.value(k));
  if (!col || col->m_nStatistics == 0) return false;
  // Only a specimen's own value can go out or in: not a result row, not a
  // row without specimen key.
  const int i = g->GetFocusRow() - m_nHeaderRows;
  if (i < 0 || i >= m_Table.m_rowKinds.size() || m_Table.m_rowKinds.at(i) != -1 || !m_Table.HasSpecimenKey(i)) return false;
  // The state lives in the investigation table the column's values come
  // from; a project without it (laboratory work only) has nothing to switch.
  const QString source = ParticipationTable(col->m_nSourceTable);
  return !source.isEmpty() && meroHost().ProjectDb().TableExists(source);
}

bool CMEROView::OnToggleParticipation() {
  if (!CanToggleParticipation()) return false;
  CGridModel* g = m_pGrid->GetModel();
  const int k = g->GetFocusColumn();
  const int m = m_Table.m_pKeptIndex.value(k);
  const int r = g->GetFocusRow();
  const int i = r - m_nHeaderRows;
  // Only the raw-data rows hold values of samples.
  if (i < 0 || i >= m_Table.m_rowKinds.size() || m_Table.m_rowKinds.at(i) != -1) return false;
  QString borehole, sample;
  if (!m_Table.GetSpecimenKey(i, borehole, sample)) return false;

  const quint32 bk = g->GetItemBkColour(r, k);
  const bool takeIn = bk == kBlue || bk == kLightYellow;
  const CTableColumn* col = m_Table.Column(m);
  QString message;
  const ParticipationWrite w =
      WriteParticipation(meroHost().ProjectDb(), m_pDocument->TableProjectId(), col->m_nSourceTable, col->m_strKey,
                         borehole, sample, takeIn, &message);
  if (w == ParticipationWrite::Failed) {
    AfxMessageBox(message, MB_ICONSTOP);
    return false;
  }
  if (w == ParticipationWrite::NotFound) {
    meroHost().ShowMessage(message, 8000);
    return false;
  }

  QString text = g->GetItemText(r, k);
  quint8 flag = 0;
  m_Table.Column(m)->GetValueFlag(i, flag);
  const bool mark = g_StatOptions.bMarkInvalid == 1;
  if (takeIn) {
    g->SetItemBkColour(r, k, kWhite);
    g->SetItemFgColour(r, k, kBlack);
    m_Table.SetParticipation(i, m, static_cast<quint8>(flag & ~kExcludedBit));
    if (mark && text.startsWith(QLatin1Char('*'))) g->SetItemText(r, k, text.mid(1));
  } else {
    g->SetItemBkColour(r, k, kBlue);
    g->SetItemFgColour(r, k, kWhite);
    m_Table.SetParticipation(i, m, static_cast<quint8>(flag | kExcludedBit));
    if (mark) g->SetItemText(r, k, QLatin1Char('*') + text);
  }
  m_pGrid->RedrawCell(r, k);
  m_pDocument->SetModifiedFlag(true);
  return true;
}
