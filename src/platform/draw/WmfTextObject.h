#pragma once
// The metafile pictures of an RTF record inside a QTextDocument: objects of
// the kind kWmfTextObject whose format holds the metafile (kWmfDataProperty)
// and the size it is shown at (ImageWidth, ImageHeight). They are painted
// with playWmf (Wmf.h), so that the screen, the printer and a PDF get the
// picture's lines and texts, not an image of them.

#include <QObject>
#include <QSet>
#include <QString>
#include <QTextFormat>
#include <QTextObjectInterface>

class QTextDocument;

namespace draw {

constexpr int kWmfTextObject = QTextFormat::UserObject + 17;
constexpr int kWmfDataProperty = QTextFormat::UserProperty + 17;
// The picture's share of its page's play budget (Wmf.h); the whole budget when absent.
constexpr int kWmfBudgetProperty = QTextFormat::UserProperty + 18;

// Written over a picture whose play ran out of its budget (Wmf.h).
inline const QString kWmfCutNotice = QStringLiteral("此图内容过多（文件可能已损坏），只画出了其中一部分");

class WmfTextObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                  const QTextFormat& format) override;

  // Lets the document's layout paint metafile objects (once a document).
  static void install(QTextDocument* doc);
  // A character format of a metafile object of the given size, painted
  // within `budget` (0: the whole budget of a page).
  static QTextCharFormat format(const QByteArray& metafile, double width, double height, qint64 budget = 0);
  static bool isMetafile(const QTextFormat& format);

 private:
  QSet<size_t> m_told;  // pictures cut short whose notice the log has had
};

}  // namespace draw
