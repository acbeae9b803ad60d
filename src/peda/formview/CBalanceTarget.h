#pragma once
// Where the balance capture writes a reading: a form implements this
// interface and the capture window finds it (see CDlgBalance). A form with a
// data grid usually answers with FillGridCellWithReading(its current grid).

#include <QString>

class CDataGrid;

class CBalanceTarget {
 public:
  virtual ~CBalanceTarget() = default;
  // Writes the reading into the current cell and moves on as Enter does.
  // False when there is no grid or no cell to write now.
  virtual bool FillBalanceReading(const QString& reading) = 0;
};

// Opens the editor of the grid's current cell, puts the reading into it and
// hands the grid an Enter without Shift: the grid's keyDown/keyPress
// handlers see it first (the form's Enter handling), then the grid moves in
// its Enter direction. False, with nothing changed, when the grid has no
// current cell or the cell cannot be edited.
bool FillGridCellWithReading(CDataGrid* grid, const QString& reading);
