#pragma once
// Two pictures of one size compared as a reader sees them: the pixels of
// `a` that differ clearly from every pixel around the same place in `b`.
// Antialiasing may round a pixel apart; a mark drawn elsewhere differs.

#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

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

// Where the marks of a letter stand, in a picture cut around the letter (and
// maybe what follows it): the share of the marks' ink in columns beside the
// letter's. The letter is the leftmost large blot of ink; marks are the small
// ones in its upper half or above it, whole in the picture (a blot the edge
// cuts belongs to a glyph around it). About 0 where every mark stands over
// its letter, towards 1 where it stands beside it; infinite where no letter
// or no mark is found.
inline double markInkBeside(const QImage& picture) {
  const QImage g = picture.convertToFormat(QImage::Format_Grayscale8);
  const int w = g.width(), h = g.height();
  struct Blot {
    int pixels = 0, left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    std::vector<int> columns;
  };
  std::vector<int> label(size_t(w) * size_t(h), -1);
  std::vector<Blot> blots;
  const auto ink = [&](int x, int y) { return g.constScanLine(y)[x] < 140; };
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (!ink(x0, y0) || label[size_t(y0) * w + x0] >= 0) continue;
      Blot b;
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      label[size_t(y0) * w + x0] = int(blots.size());
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++b.pixels;
        b.columns.push_back(x);
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !ink(nx, ny) || label[size_t(ny) * w + nx] >= 0) continue;
            label[size_t(ny) * w + nx] = int(blots.size());
            stack.push_back({nx, ny});
          }
      }
      blots.push_back(std::move(b));
    }
  int largest = 0;
  for (const Blot& b : blots) largest = std::max(largest, b.pixels);
  const Blot* letter = nullptr;
  for (const Blot& b : blots)
    if (b.pixels * 2 >= largest && (!letter || b.left < letter->left)) letter = &b;
  if (!letter) return std::numeric_limits<double>::infinity();
  int marks = 0, beside = 0;
  for (const Blot& b : blots) {
    if (&b == letter || b.pixels * 3 > letter->pixels || b.pixels < 4) continue;
    if (b.left == 0 || b.top == 0 || b.right == w - 1 || b.bottom == h - 1) continue;
    if (b.bottom > letter->top + (letter->bottom - letter->top) / 2) continue;
    marks += b.pixels;
    for (const int x : b.columns) beside += x < letter->left || x > letter->right;
  }
  return marks > 0 ? double(beside) / marks : std::numeric_limits<double>::infinity();
}

// The smallest rectangle holding every pixel of `a` that differs clearly
// from the same pixel of `b` (two pictures of one size): where a text drawn
// in one and not in the other stands. Empty when none differs.
inline QRect rectApart(const QImage& first, const QImage& second) {
  const QImage a = first.convertToFormat(QImage::Format_Grayscale8);
  const QImage b = second.convertToFormat(QImage::Format_Grayscale8);
  QRect r;
  if (a.size() != b.size()) return r;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])) > 60) r |= QRect(x, y, 1, 1);
  return r;
}
