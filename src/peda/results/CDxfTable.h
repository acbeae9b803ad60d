#pragma once
// CDxfTable: a ruled table with marked-up cell text drawn into a drawing.
// The table is anchored at its top-left corner and its rows run downward
// (the drawing's y grows upward). Cell text is a sequence of runs, each
// opened by a marker: '!' normal, '@' superscript, '$' subscript, '#' second
// superscript, '^' second subscript; text before the first marker is not
// drawn. A line feed splits a cell into lines of equal height. Widths are
// measured in the text style "Songti" at width factor 0.75.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CBase_SGT;

class CDxfTable {
 public:
  // Width of one plain run of text at a height (the drawing's measure by default).
  using Measure = std::function<double(const QString& text, double height)>;

  CDxfTable() = default;
  virtual ~CDxfTable() = default;

  void Create(int rows, int cols);
  void Clear();

  void SetRowHeight(int row, float height);
  void SetAllRowHeights(float height);
  void LoadRowHeights(const float* heights, int count);
  void SetColWidth(int col, float width);
  void SetAllColWidths(float width);
  void LoadColWidths(const float* widths, int count);
  void SetOrigin(float x, float y) {
    m_fOriginX = x;
    m_fOriginY = y;
  }
  void SetTarget(CBase_SGT* target) { m_pDxf = target; }
  CBase_SGT* DetachTarget() {
    CBase_SGT* t = m_pDxf;
    m_pDxf = nullptr;
    return t;
  }
  // Replaces the measure of runs (tests measure without fonts).
  void SetMeasure(Measure measure) { m_measure = std::move(measure); }

  void GetRowCount(int& rows) const { rows = m_nRows; }
  void GetColCount(int& cols) const { cols = m_nCols; }
  void GetRowHeight(int row, float& height) const;
  void GetColWidth(int col, float& width) const;
  void GetCellPos(int row, int col, float& x, float& y) const;
  void GetTotalWidth(float& width) const;
  void GetTotalHeight(float& height) const;
  float TotalWidth() const;
  float TotalHeight() const;

  void DrawLines() const;
  void DrawCellText(int row, int col, const QString& text, float h, const QString& align) const;
  void DrawRichText(float x, float top, float width, float height, const QString& text, float h,
                    const QString& align) const;
  double GetTextWidth(const QString& text, float h) const;

  static void SplitRuns(const QString& text, QStringList& runs);
  static bool SplitLines(const QString& text, QChar separator, QStringList& lines);

 private:
  double runWidth(const QString& run, double h) const;
  bool inRow(int row) const { return row >= 0 && row < m_nRows && size_t(row) < m_rowHeights.size(); }
  bool inCol(int col) const { return col >= 0 && col < m_nCols && size_t(col) < m_colWidths.size(); }

  std::vector<float> m_rowHeights;
  std::vector<float> m_colWidths;
  float m_fOriginX = 0.0f;
  float m_fOriginY = 0.0f;
  int m_nRows = 0;
  int m_nCols = 0;
  CBase_SGT* m_pDxf = nullptr;
  Measure m_measure;
};
