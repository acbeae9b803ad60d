#pragma once
// Letters with marks that a record's face cannot place, on paper. The record
// view shows them in a face that can (RtfReader.h, kRtfTextFaceProperty) as
// the layout's glyphs; so shaped, an accent raised onto a capital is a glyph
// that a PDF's text does not read back (or reads apart from its letter).
// For printing they become objects of the kind kMarkClusterObject, the same
// size, painted with ui::drawText: on a PDF the shaped outlines, with the
// text a glyph a character in the run's own face in no colour over them.

#include <QObject>
#include <QString>
#include <QTextFormat>
#include <QTextObjectInterface>

class QTextDocument;

namespace draw {

constexpr int kMarkClusterObject = QTextFormat::UserObject + 18;
constexpr int kMarkClusterTextProperty = QTextFormat::UserProperty + 19;

class MarkClusterObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                  const QTextFormat& format) override;

  // The text of `doc` shown in another face than its run's becomes objects
  // that paint it (their handler installed); the rest stays as it is.
  static void replaceTextInOtherFaces(QTextDocument* doc);
};

}  // namespace draw
