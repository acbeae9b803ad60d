#include "peda/formview/CBalanceTarget.h"

#include "platform/ui/DataGrid.h"

bool FillGridCellWithReading(CDataGrid* grid, const QString& reading) {
  if (!grid || grid->CurrentRow() < 0 || grid->CurrentColumn() < 0) return false;
  grid->SetEditActive(true);
  if (!grid->IsEditActive()) return false;
  grid->SetEditText(reading);
  // The same path as Enter typed into the cell: the form's key handlers may
  // take the key (set it to 0) before the grid moves on.
  int key = Qt::Key_Return;
  emit grid->keyDown(&key, 0);
  if (key != Qt::Key_Return) return true;
  int ch = 13;
  emit grid->keyPress(&ch);
  if (ch == 0) return true;
  grid->MoveAfterEnter(grid->GetEnterDirection());
  return true;
}
