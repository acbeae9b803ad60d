#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "mero/grid/GridRichText.h"
#include "mero/grid/GridTestUtil.h"

namespace {

// A font whose characters all have one width, so that layouts can be
// predicted in characters.
QFont mono(int px = 10) {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setPixelSize(px);
  return f;
}

QStringList texts(const QVector<CRichTextLine>& lines) {
  QStringList out;
  for (const CRichTextLine& l : lines) out << l.text;
  return out;
}

QString runs(const QVector<CRichTextRun>& rs) {
  static const char* kinds[] = {"N", "Sup", "Sub"};
  QStringList out;
  for (const CRichTextRun& r : rs) out << QStringLiteral("%1:%2").arg(QLatin1String(kinds[r.kind]), r.text);
  return out.join(u' ');
}

// The dark pixels of a text drawn left-aligned into a 160 x 60 cell.
QImage draw(const QString& text, const QFont& font, int pointSize) {
  QImage img(160, 60, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  DrawRichText(&p, text, QRect(10, 0, 150, 60), GRID_FMT_VCENTER | GRID_FMT_SINGLELINE, font, pointSize,
               QStringLiteral("宋体"));
  return img;
}

// Mean y of the pixels dark in `with` but not in `without` (what a run added).
double addedCentreY(const QImage& with, const QImage& without, int* pMinX = nullptr) {
  double sum = 0;
  int n = 0, minX = with.width();
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (qGray(with.pixel(x, y)) < 128 && qGray(without.pixel(x, y)) >= 128) {
        sum += y;
        ++n;
        minX = std::min(minX, x);
      }
  if (pMinX) *pMinX = minX;
  return n ? sum / n : -1;
}

double darkCentreY(const QImage& img) {
  QImage white(img.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  return addedCentreY(img, white);
}

// Rows holding dark pixels, as runs: the first row of each run.
QVector<int> inkRunStarts(const QImage& img) {
  QVector<int> starts;
  bool inInk = false;
  for (int y = 0; y < img.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < img.width() && !ink; ++x) ink = qGray(img.pixel(x, y)) < 128;
    if (ink && !inInk) starts << y;
    inInk = ink;
  }
  return starts;
}

}  // namespace

TEST(GridRichText, SplitsSegmentsAndCircledLabels) {
  EXPECT_EQ(SplitAtCRLF(QStringLiteral("!a\r\n\r\n!b")), (QStringList{"!a", "", "!b"}));
  EXPECT_EQ(SplitAtCRLF(QStringLiteral("a\rb\nc")), (QStringList{"a\rb\nc"})) << "lone CR and LF stay";
  struct Case {
    QString text, label, index1, index2;
  };
  const Case cases[] = {
      {"|3-1-0", "3", "1", "0"}, {"|12", "12", "", ""}, {"|3-", "3", "", ""}, {"|2-1-3-4", "2", "1", "3-4"}};
  for (const Case& c : cases) {
    QString l, i1, i2;
    ParseCircledLabel(c.text, &l, &i1, &i2);
    EXPECT_EQ(QStringList({l, i1, i2}), QStringList({c.label, c.index1, c.index2})) << c.text.toStdString();
  }
}

TEST(GridRichText, WrapsPlainTextWithoutLosingCharacters) {
  const QFont font = mono();
  const GridTextMetrics m(font);
  const int cw = static_cast<int>(std::ceil(m.Width(QStringLiteral("a"))));
  const int h = m.Height();
  struct Case {
    const char* name;
    QString text;
    int widthChars;   // in characters (and a half)
    int heightLines;  // in lines (and a half); 0: tall
    QStringList lines;
  };
  const Case cases[] = {
      {"wraps at the last character that fits", "abcdefg", 3, 0, {"abc", "def", "g"}},
      {"LF breaks the line", "ab\ncd", 9, 0, {"ab", "cd"}},
      {"CR LF breaks the line", "ab\r\ncd", 9, 0, {"ab", "cd"}},
      {"a leading line break is an empty line", "\nab", 9, 0, {"ab"}},
      {"Chinese wraps between characters", "含水率试验记录", 3, 0, {"含水率", "试验记", "录"}},
      {"a cell narrower than a character still shows it", "ab", 0, 0, {"a", "b"}},
      {"lines that do not fit are dropped", "abcdefghijkl", 3, 2, {"abc", "def"}},
      {"a unit is not broken", "abcd(mm)", 5, 0, {"abcd", "(mm)"}},
      {"nor a unit after a closed one", "a(b)cd(gg)", 7, 0, {"a(b)cd", "(gg)"}},
      {"full-width brackets too", "含水率（%）", 4, 0, {"含水率", "（%）"}},
      {"a unit wider than the cell wraps inside", "(abcdefg)", 3, 0, {"(ab", "cde", "fg)"}},
  };
  for (const Case& c : cases) {
    const QFont f =
        QString(c.text).contains(QStringLiteral("含")) ? GridPointFont(90, QStringLiteral("宋体"), font) : font;
    const GridTextMetrics fm(f);
    const int unit =
        c.text.contains(QStringLiteral("含")) ? static_cast<int>(std::ceil(fm.Width(QStringLiteral("含")))) : cw;
    const QRect rect(5, 10, c.widthChars * unit + unit / 2,
                     c.heightLines ? c.heightLines * fm.Height() + fm.Height() / 2 : 200);
    EXPECT_EQ(texts(WrapCellText(c.text, rect, fm)), c.lines) << c.name;
  }
  // A block that fits is centred; one that does not keeps its top.
  const QVector<CRichTextLine> one = WrapCellText(QStringLiteral("ab"), QRect(0, 100, 50, 25), m);
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one[0].y, 100 + (25 - h) / 2);
  const QVector<CRichTextLine> over = WrapCellText(QStringLiteral("abcdefghij"), QRect(0, 100, 3 * cw, 2 * h + 3), m);
  ASSERT_EQ(over.size(), 2);
  EXPECT_EQ(over[0].y, 100);
  EXPECT_EQ(over[1].y, 100 + h);
  const QVector<CRichTextLine> blank = WrapCellText(QStringLiteral("\nab"), QRect(0, 0, 50, 100), m);
  ASSERT_EQ(blank.size(), 1);
  EXPECT_EQ(blank[0].y, h + (100 - 2 * h) / 2) << "the empty first line keeps its height";
}

TEST(GridRichText, RunsAndWhereTheyEnd) {
  const QFont normal = mono(10), small = mono(8);
  const GridTextMetrics n(normal), s(small);
  struct Case {
    QString text, runs;
  };
  const Case cases[] = {
      {"!a$v!(MPa@-1!)", "N:a Sub:v N:(MPa Sup:-1 N:)"},
      {"!A!B", "N:A!B"},
      {"P$t", "N:P Sub:t"},
      {"!A@2$3", "N:A Sup:2 Sub:3"},
      {"!@2", "N: Sup:2"},
  };
  for (const Case& c : cases) EXPECT_EQ(runs(ParseRichRuns(c.text, normal, small)), c.runs) << c.text.toStdString();

  // A superscript and a subscript after one normal run start together; the
  // next normal run starts after the longer of them.
  const QVector<CRichTextRun> r = ParseRichRuns(QStringLiteral("!A@22$3!B"), normal, small);
  ASSERT_EQ(r.size(), 4);
  const double a = n.Width(QStringLiteral("A")) + 1;
  EXPECT_DOUBLE_EQ(r[0].end, a);
  EXPECT_DOUBLE_EQ(r[1].end, a + s.Width(QStringLiteral("22")) + 1);
  EXPECT_DOUBLE_EQ(r[2].end, a + s.Width(QStringLiteral("3")) + 1);
  EXPECT_DOUBLE_EQ(r[3].end, r[1].end + n.Width(QStringLiteral("B")) + 1);
}

TEST(GridRichText, SuperscriptsRiseAndSubscriptsSink) {
  QFont cell = GridCellFont(GridLogFont{-20});
  const int P = 15;
  const QImage base = draw(QStringLiteral("!M"), cell, P);
  const double normalY = darkCentreY(base);
  const double supY = addedCentreY(draw(QStringLiteral("!M@x"), cell, P), base);
  const double subY = addedCentreY(draw(QStringLiteral("!M$x"), cell, P), base);
  ASSERT_GT(supY, 0);
  ASSERT_GT(subY, 0);
  EXPECT_LT(supY, normalY - 3) << "superscript above the line";
  EXPECT_GT(subY, normalY + 3) << "subscript below the line";

  // After a Greek letter a subscript sits higher and closer.
  const QImage rho = draw(QStringLiteral("!ρ"), cell, P);
  int afterRho = 0, afterM = 0;
  const double rhoSubY = addedCentreY(draw(QStringLiteral("!ρ$x"), cell, P), rho, &afterRho);
  addedCentreY(draw(QStringLiteral("!M$x"), cell, P), base, &afterM);
  EXPECT_LT(rhoSubY, subY);
  const GridTextMetrics m(cell);
  EXPECT_LT(afterRho - m.Width(QStringLiteral("ρ")), afterM - m.Width(QStringLiteral("M")));

  // Lines of a rich text lie 1.2 line heights apart, centred as a block.
  const QVector<int> lines = inkRunStarts(draw(QStringLiteral("!M\r\n!M"), cell, P));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_NEAR(lines[1] - lines[0], 1.2 * m.Height(), 1.0);
  const QVector<int> one = inkRunStarts(base);
  ASSERT_EQ(one.size(), 1);
  EXPECT_LT(lines[0], one[0]) << "two lines start higher than one";
}

TEST(GridRichText, CircledLabelDrawsItsIndices) {
  const QFont cell = GridCellFont(GridLogFont{-16});
  const QImage bare = draw(QStringLiteral("|3"), cell, 12);
  EXPECT_GT(darkCentreY(bare), 0) << "the circle and its label";
  EXPECT_EQ(draw(QStringLiteral("|3-0-0"), cell, 12), bare) << "index 0 is not drawn";
  EXPECT_NE(draw(QStringLiteral("|3-1-0"), cell, 12), bare);
  EXPECT_NE(draw(QStringLiteral("|3-1-2"), cell, 12), draw(QStringLiteral("|3-1-0"), cell, 12));
}
