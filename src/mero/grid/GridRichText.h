#pragma once
// Cell text of the table grid as it is drawn on the screen, on paper and in
// page pictures alike. Three forms, chosen by the first character:
// - "!" rich text: normal runs, "@" superscript runs and "$" subscript runs,
//   one line per CR LF ("!γ$d", "!cm@3", "!a$v!(MPa@-1!)");
// - "|" circled label "|A-B-C": A in a circle, B and C as small indices;
// - anything else plain text, broken at line breaks and wrapped to the cell
//   width at any character, the block centred vertically.
// All lengths are logical pixels (a screen pixel at 96 dpi); printing and
// picture export scale the painter, so the same layout serves every target.
// Line heights follow the Chinese table faces the tables were designed with
// (a line is one em high, the baseline 0.88 em below its top), whatever the
// metrics of the font that stands in for them.

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/grid/CGridCell.h"

class QPainter;

// The Qt font of a cell's font record: pixel size |lfHeight|, weight,
// italic, underline, strike-out, and the face mapped to an installed one
// (宋体 → Noto Serif CJK SC, 黑体 → Noto Sans CJK SC).
QFont GridCellFont(const GridLogFont& lf);
// A font of a size in tenths of a point (as point fonts of the tables are
// given) in logical pixels: tenths / 10 × 96 / 72. An empty face keeps the
// family of `base`.
QFont GridPointFont(int nTenths, const QString& face, const QFont& base);

// Measures text as the cell layout does.
class GridTextMetrics {
 public:
  explicit GridTextMetrics(const QFont& font);
  double Width(const QString& text) const { return m_fm.horizontalAdvance(text); }
  // The line height: the font's em in pixels.
  int Height() const { return m_nEm; }
  int Ascent() const { return m_nAscent; }
  // The width of one half-width character (half an em): the unit in which
  // marker characters ("!", "|") of rich texts are measured.
  int CharWidth() const { return (m_nEm + 1) / 2; }

 private:
  QFontMetricsF m_fm;
  int m_nEm;
  int m_nAscent;
};

// Draws one line of text into the box (left, top) .. (right, bottom) by the
// cell format flags (GRID_FMT_*): left, centred or right; with
// GRID_FMT_SINGLELINE also vertically centred or at the bottom, else at the
// top. No clipping; the caller clips to the cell.
void DrawBoxText(QPainter* p, const QString& text, double left, double top, double right, double bottom,
                 quint32 nFormat, const QFont& font);

struct CRichTextLine {
  QString text;
  int y = 0;       // top of the line
  int height = 0;  // line height
};

struct CRichTextRun {
  enum Kind { Normal = 0, Superscript = 1, Subscript = 2 };
  QString text;
  int kind = Normal;
  double end = 0.0;  // x at which the run ends, from the start of the line
};

// The segments of a text between CR LF pairs; a lone CR or LF belongs to its
// segment. Empty segments count.
QStringList SplitAtCRLF(const QString& text);
// "|A-B-C" → A, B, C (missing parts empty).
void ParseCircledLabel(const QString& text, QString* pLabel, QString* pIndex1, QString* pIndex2);
// Lays out plain text in rect: lines end at LF (a CR before it is dropped),
// long lines wrap at the last character that fits (at least one character a
// line), or before the opening bracket of a unit the break would split. When the lines overflow the rectangle the ones that fit stay at its
// top; otherwise the block is centred vertically.
QVector<CRichTextLine> WrapCellText(const QString& text, const QRect& rect, const GridTextMetrics& metrics);
// The runs of one rich segment ("!" normal, "@" superscript, "$" subscript;
// a marker belongs to no run; a "!" inside a normal run is text) with their
// end positions: a superscript and a subscript after the same normal run
// start at the same x, the next normal run after the longer of them. Normal
// runs are measured in `normalFont`, the others in `smallFont`; each run is
// one pixel wider than its text.
QVector<CRichTextRun> ParseRichRuns(const QString& segment, const QFont& normalFont, const QFont& smallFont);

// Draws a cell text into rect (the cell less its margins) in the cell's
// font. nPointSize and face are the row's text settings (header rows or body
// rows): superscripts and subscripts are drawn at 0.8 of that size, normal
// runs in the cell font.
void DrawRichText(QPainter* p, const QString& text, const QRect& rect, quint32 nFormat, const QFont& cellFont,
                  int nPointSize, const QString& face);
