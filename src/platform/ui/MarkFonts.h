#pragma once
// Letters with combining marks that a font cannot put together.
//
// A letter and the accent stored after it ("T\u0301") are drawn as one only
// where the font holds the composed letter (é) or places the accent on the
// letter itself (its mark anchors). The CJK faces the programs print with
// hold neither for most Latin letters: "T\u0301" and "8\u0301" come out
// with the accent beside the letter. Such a cluster is drawn in a font that
// places it; every other character stays in its own font. The text drawn is
// the same either way: only the glyphs that show a cluster change.

#include <QFont>
#include <QList>
#include <QString>

class QPaintDevice;
class QPainterPath;
class QPointF;

namespace ui {

// A piece of a text and the font that draws it.
struct FontRun {
  QString text;
  QFont font;
};

// Whether `font` places the combining marks of `cluster` (a letter and its
// marks) on the letter: a composed glyph, or marks whose ink lies over the
// letter. A cluster without marks to place always is.
bool placesMarks(const QFont& font, const QString& cluster);

// `font`, or where it cannot place the marks of `cluster`, the same font in
// another face that can (a serif face for a serif one, a monospaced one for
// a monospaced one first); `font` when none can.
QFont fontPlacingMarks(const QFont& font, const QString& cluster);

// `text` in runs, each drawn in its font: `font`, except for the clusters it
// cannot place (fontPlacingMarks). One run of `font` for the whole text when
// it places every cluster.
QList<FontRun> markFontRuns(const QFont& font, const QString& text);

// The width of `text` drawn shaped as its runs are, on `device` (the
// screen's when none).
double shapedAdvance(const QFont& font, const QString& text, const QPaintDevice* device = nullptr);

// Adds the outlines of `text`, shaped, as its runs draw it, with its
// baseline starting at `at`.
void addShapedText(QPainterPath* path, const QPointF& at, const QFont& font, const QString& text);

}  // namespace ui
