#pragma once
// Two pictures of one size compared as a reader sees them: the pixels of
// `a` that differ clearly from every pixel around the same place in `b`.
// Antialiasing may round a pixel apart; a mark drawn elsewhere differs.

#include <QImage>
#include <cstdlib>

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
