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

class QGlyphRun;
class QPaintDevice;
class QPainterPath;
class QPointF;

namespace ui {

// A piece of a text and the font that draws it.
struct FontRun {
  QString text;
  QFont font;
  // Characters no installed face draws, in `font` alone (no other face
  // merged in): each shows the face's own glyph of a missing character, a
  // box, as one glyph, in every drawing and every PDF.
  bool noFace = false;
};

// Whether no installed face draws `c` (a Syriac mark where no Syriac face
// is installed). Blanks, controls, format characters and marks without ink
// (variation selectors) are never counted: they show no glyph anyway.
bool noFaceDraws(char32_t c);

// Whether `font` places the combining marks of `cluster` (a letter and its
// marks) on the letter: a composed glyph, or marks whose ink lies over the
// letter. A cluster without marks to place always is.
bool placesMarks(const QFont& font, const QString& cluster);

// `font`, or where it cannot place the marks of `cluster`, the same font in
// another face that can (a serif face for a serif one, a monospaced one for
// a monospaced one first); `font` when none can.
QFont fontPlacingMarks(const QFont& font, const QString& cluster);

// The family of the face that draws a glyph run; empty for the boxes Qt
// draws for characters that no installed face holds (a Syriac mark where
// no Syriac face is installed): that run has no face to name.
QString glyphRunFamily(const QGlyphRun& run);

// `text` in runs, each drawn in its font: `font`, except for the clusters it
// cannot place (fontPlacingMarks) and the characters no face draws (a run
// of their own, noFace). One run of `font` for the whole text when it
// places every cluster and every character has a face.
//
// Drawn on its own, a piece that starts with a character of a script no
// face holds ("2" and a Syriac mark) is taken for that script, and Qt shows
// every character of it as a box, the digit too; and a PDF gets no glyph
// for a box, so its text would lose them. Kept apart, the digit is drawn
// in its face and the mark is one box.
QList<FontRun> markFontRuns(const QFont& font, const QString& text);

// `text` in runs drawn a glyph a character, unshaped: `font`, except for
// the characters no face draws (noFace runs, as above).
QList<FontRun> plainFontRuns(const QFont& font, const QString& text);

// The boxes of a noFace run: the glyph `font` shows for a missing
// character (its glyph 0), one a character, from the origin, in `font` as
// it is on `device` (the screen's when none); `advance` gets their width.
// Drawn so, not as Qt draws text it finds no face for, a box is the same
// glyph on the screen, in a picture's outlines and in a PDF.
QGlyphRun boxGlyphRun(const QFont& font, const QString& text, const QPaintDevice* device, double* advance);

// The font a run is drawn in: shaped where its text needs it (needsShaping,
// PdfTextLayer.h), else as it is; a piece of a text with marks that needs
// no shaping ("ZK1-" before "2\u0301") keeps the glyphs it has without them.
QFont runFont(const FontRun& run);

// The width of a run drawn as the programs draw it (runFont, or as boxes).
double runAdvance(const FontRun& run, const QPaintDevice* device = nullptr);

// The width of `text` drawn shaped as its runs are, on `device` (the
// screen's when none).
double shapedAdvance(const QFont& font, const QString& text, const QPaintDevice* device = nullptr);

// Adds the outlines of `text`, shaped, as its runs draw it, with its
// baseline starting at `at`.
void addShapedText(QPainterPath* path, const QPointF& at, const QFont& font, const QString& text);

}  // namespace ui
