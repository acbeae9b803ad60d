#pragma once
// Two pictures of one size compared as a reader sees them: the pixels of
// `a` that differ clearly from every pixel around the same place in `b`.
// Antialiasing may round a pixel apart; a mark drawn elsewhere differs.

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

inline int pixelsApart(const QImage& first, const QImage& second) {
  const QImage a = first.convertToFormat(QImage::Format_Grayscale8);
  const QImage b = second.convertToFormat(QImage::Format_Grayscale8);
  if (a.size() != b.size() || a.isNull()) return -1;
  int n = 0;
  for (int y = 1; y + 1 < a.height(); ++y)
    for (int x = 1; x + 1 < a.width(); ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x + dx, y + dy))) <= 96;
      n += near ? 0 : 1;
    }
  return n;
}

// How far texts holding combining accents ("cafe\u0301") are drawn from
// the same texts composed ("café") and drawn shaped, as a share of the ink
// their accents make (the composed texts against the texts without them):
// about 0 where every accent stands on its letter, about 1 or more where an
// accent is drawn beside it or not at all (infinite where no picture or no
// accent shows). `render` draws the whole picture
// (a window, a page) around the texts it is given. The references end in a
// combining grapheme joiner, a mark without ink: it has them shaped (kerned
// as shaped text is) wherever the programs shape a text that needs it.
inline double accentsApart(const std::function<QImage(const QStringList&)>& render, const QStringList& decomposed) {
  const auto apart = [](const QImage& a, const QImage& b) { return std::max(pixelsApart(a, b), pixelsApart(b, a)); };
  QStringList composed, bare;
  for (const QString& t : decomposed) {
    composed << t.normalized(QString::NormalizationForm_C) + QChar(0x034F);
    QString b;
    for (const QChar c : t)
      if (c.category() != QChar::Mark_NonSpacing) b += c;
    bare << b + QChar(0x034F);
  }
  // No picture, or no accent to be seen, proves nothing: as far as can be.
  const QImage reference = render(composed);
  const int accents = apart(reference, render(bare));
  const int off = apart(render(decomposed), reference);
  if (accents <= 0 || off < 0) return std::numeric_limits<double>::infinity();
  return double(off) / accents;
}
