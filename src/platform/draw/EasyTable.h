#pragma once
// The simple table of the RTF test records: a grid of texts between column
// positions in table units (8 units a character cell), filled cell by cell
// and then embedded in a record by CRTF::InsertTable. It holds data only;
// the "Wnd" of its name is the name the record writers know it by.
//
// Cells are either labels ("工程名称 ") or values (the project's name): the
// writers set a value cell's m_nValueFlag to 1, and the record rules it
// (a line under the value, as on a paper form) while labels stay bare.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/draw/PrintfFormat.h"

// One cell of a CEasyTableWnd.
struct CEasyCell {
  QString m_strText;
  int m_nValueFlag = 0;  // 1: a value cell (ruled in the record), 0: a label
};

class CEasyTableWnd {
 public:
  // Flags of IniEasyTable.
  enum : int {
    kRuled = 1,  // every cell framed (a ruled grid); 0 = labels and ruled values
  };
  // Column lists are scanned to their -1 end, but never further than this.
  static constexpr int kMaxColumns = 256;

  CEasyTableWnd() = default;

  // Converts in place a list "start, width1, width2, ..., -1" into column
  // positions "start, start+width1, ...": each entry becomes the previous
  // entry plus its width; the -1 end stays. A negative entry also ends it.
  static void LieWid2LiePos(int* list);
  static void LieWid2LiePos(std::vector<int>& list);

  // A table of `rows` rows and of the columns between the given positions
  // (a -1-terminated list as LieWid2LiePos leaves it). Flags: 0 or kRuled.
  // `headers`, when given, are the texts of a heading row above row 1.
  // False (and an empty table) for no rows or fewer than two positions.
  // A position left of its predecessor is moved onto it (an empty column).
  bool IniEasyTable(int rows, int flags, const int* positions, const QStringList* headers = nullptr);
  bool IniEasyTable(int rows, int flags, const std::vector<int>& positions, const QStringList* headers = nullptr);

  // Sets the text of the cell (row, column), both counted from 1, formatted
  // like printf (see PrintfFormat.h) and returns the cell, whose value flag
  // the caller may set. Outside the table nothing is stored and a spare cell
  // is returned, so that setting its flag is harmless.
  template <typename... Args>
  CEasyCell* AddText(int row, int column, const QString& format, const Args&... args) {
    return SetText(row, column, draw::formatPrintf(format, args...));
  }
  // The same with a finished text (no formatting).
  CEasyCell* SetText(int row, int column, const QString& text);

  // The cell (row, column) counted from 1, or null outside the table.
  const CEasyCell* GetCell(int row, int column) const;
  QString GetText(int row, int column) const;

  int GetRowCount() const { return m_nRows; }
  int GetColCount() const { return m_positions.empty() ? 0 : int(m_positions.size()) - 1; }
  int GetFlags() const { return m_nFlags; }
  // The column positions in table units (GetColCount() + 1 entries).
  const std::vector<int>& Positions() const { return m_positions; }
  const QStringList& Headers() const { return m_headers; }

 private:
  int m_nRows = 0;
  int m_nFlags = 0;
  std::vector<int> m_positions;
  QStringList m_headers;
  std::vector<CEasyCell> m_cells;  // row-major
  CEasyCell m_spare;
};
