// Find in the grid: the form's modeless find dialog and the search it asks for.
#include "peda/formview/CDlgFindInGrid.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace msg {
const QString kSearchDone = QStringLiteral("搜索完毕!");
}  // namespace msg

// One search for the whole program, whichever form asks: the request before
// this one and where it left the grid.
struct FindState {
  QString lastText;
  bool lastMatchCase = false;
  bool lastWholeWord = false;
  int requests = 0;       // find-next presses since the dialog opened
  int matchColumn = -1;   // grid column of the previous match in the current row; -1 = start afresh
};
FindState& findState() {
  static FindState state;
  return state;
}

// Where the find text is in the cell text: its start, or -1. With the
// whole-word option the cell must hold exactly the find text.
qsizetype matchIn(const QString& cell, const QString& text, bool matchCase, bool wholeWord) {
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (wholeWord) return cell.compare(text, cs) == 0 ? 0 : -1;
  return cell.indexOf(text, 0, cs);
}
}  // namespace

void CPEDAFormView::ShowFindDialog() {
  if (!m_pGrid) return;
  if (m_pFindDlg) {  // already open: bring it forward
    m_pFindDlg->show();
    m_pFindDlg->raise();
    m_pFindDlg->activateWindow();
    return;
  }
  auto* dlg = new CDlgFindInGrid(this);
  dlg->setWindowFlag(Qt::Dialog);
  dlg->SetMatchCaseVisible(false);
  dlg->SetSearchDown(true);
  connect(dlg, &CDlgFindInGrid::findReplace, this, &CPEDAFormView::OnFindReplace);
  m_pFindDlg = dlg;
  findState().requests = 0;
  // The user works in the dialog only, until it closes.
  dlg->BlockWindow(window());
  dlg->show();
  dlg->raise();
  dlg->activateWindow();
}

void CPEDAFormView::OnFindReplace() {
  CDlgFindInGrid* dlg = m_pFindDlg;
  if (!dlg) return;
  FindState& s = findState();
  if (dlg->IsTerminating()) {
    dlg->ReleaseWindow();
    m_pFindDlg = nullptr;
    dlg->deleteLater();
    s.requests = 0;
    s.matchColumn = -1;
    window()->activateWindow();
    if (!m_pGrid) {
      setFocus();
      return;
    }
    // The user goes on in the grid, at the match: its editor, which opened while
    // the window took no input, is opened again to take the keys, selection kept.
    CTestGridCtrl& g = *m_pGrid;
    g.setFocus();
    if (g.IsEditActive() && !g.IsCellModified()) {
      const int start = g.SelStart(), length = g.SelLength();
      g.SetEditActive(false);
      g.SetEditActive(true);
      if (g.IsEditActive()) {
        g.SetSelStart(start);
        g.SetSelLength(length);
      }
    }
    return;
  }
  const QString text = dlg->GetFindString();
  const bool matchCase = dlg->MatchCase();
  const bool wholeWord = dlg->MatchWholeWord();
  const bool down = dlg->SearchDown();
  if (dlg->FindNext()) ++s.requests;
  if (!m_pGrid || text.isEmpty()) return;
  CTestGridCtrl& g = *m_pGrid;

  const QList<int> columns = ShownColumns(g);
  const int rows = g.RecordCount();
  const bool newSearch = text != s.lastText || matchCase != s.lastMatchCase || wholeWord != s.lastWholeWord;
  // A new search, the first press since the dialog opened, or the end of the
  // rows reached last time: from the first row (down) or the last (up).
  // Otherwise on from the previous match: the cell after it, or before it.
  const int at = static_cast<int>(columns.indexOf(s.matchColumn));
  const bool afresh = newSearch || s.requests <= 1 || at < 0 || g.IsBeforeFirst() || g.IsAfterLast();
  const int step = down ? 1 : -1;
  const int rowStart = down ? 0 : static_cast<int>(columns.size()) - 1;
  int row = afresh ? (down ? 0 : rows - 1) : g.CurrentRow();
  int from = afresh ? rowStart : at + step;

  int matchRow = -1, matchColumn = -1;
  qsizetype matchStart = -1;
  for (; row >= 0 && row < rows && matchRow < 0; row += step, from = rowStart) {
    for (int k = from; k >= 0 && k < columns.size(); k += step) {
      const qsizetype start = matchIn(g.Column(columns[k]).CellText(row), text, matchCase, wholeWord);
      if (start >= 0) {
        matchRow = row;
        matchColumn = columns[k];
        matchStart = start;
        break;
      }
    }
  }
  s.lastText = text;
  s.lastMatchCase = matchCase;
  s.lastWholeWord = wholeWord;

  if (matchRow >= 0) {
    g.setFocus();
    if (!g.SetCurrentCell(matchRow, matchColumn)) {  // the row left could not be written; the grid said why
      s.matchColumn = -1;
      return;
    }
    s.matchColumn = matchColumn;
    // The match opens for editing with the found characters selected.
    g.SetEditActive(true);
    if (g.IsEditActive()) {
      g.SetSelStart(static_cast<int>(matchStart));
      g.SetSelLength(static_cast<int>(text.size()));
    }
    return;
  }
  s.matchColumn = -1;
  ui::messageBox(msg::kSearchDone, MB_OK, dlg);
  if (rows > 0) g.SetCurrentCell(down ? 0 : rows - 1, g.CurrentColumn());
}
