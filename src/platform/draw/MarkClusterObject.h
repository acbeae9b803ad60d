#pragma once
// Letters with marks on paper. The record view shows those a record's face
// cannot place in a face that can (RtfReader.h, kRtfTextFaceProperty), and
// those its face places in that face, as the layout's glyphs; so shaped, an
// accent raised onto a capital is a glyph that a PDF's text does not read
// back (or reads apart from its letter), whoever wrote the record and in
// whatever face. For printing they become objects of the kind
// kMarkClusterObject, the same size, painted with ui::drawText: on a PDF
// the shaped outlines, with the text a glyph a character in the run's own
// face in no colour over them.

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

  // The text of `doc` shown in another face than its run's, and each letter
  // with marks its run's own face places (a face that raises an accent for
  // a capital draws a glyph no character maps to), become objects that
  // paint them (their handler installed); the rest stays as it is.
  static void replaceMarkClusters(QTextDocument* doc);
};

}  // namespace draw
