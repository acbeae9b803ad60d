#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtEndian>

#include "mero/grid/CGridCtrl.h"
#include "mero/grid/GridPageExport.h"
#include "mero/grid/GridSoilTable.h"
#include "mero/grid/GridTestUtil.h"
#include "platform/draw/Rtf.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"

namespace {

QString list(const QVector<int>& v) {
  QStringList out;
  for (int n : v) out << QString::number(n);
  return out.join(u',');
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page's metafile played onto an image at `scale` image pixels a page
// pixel (the metafile's units are twips, 15 a pixel).
QImage playedPage(const QString& path, double scale) {
  const QByteArray wmf = fileBytes(path);
  const QSizeF size = QSizeF(draw::wmfWindowExtent(wmf)) / 15.0 * scale;
  QImage img(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  EXPECT_TRUE(draw::playWmf(wmf, &p, QRectF(QPointF(0, 0), size))) << path.toStdString();
  return img;
}

// Dark pixels in a rectangle of an image.
int ink(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

}  // namespace

TEST(GridPageExportPages, RowsPerPageAndGroups) {
  struct Rows {
    int body;
    QVector<int> perPage;
    QString pages;
  };
  const Rows rows[] = {
      {25, {10}, "10,10,5"}, {25, {12, 8}, "12,8,5"}, {20, {10}, "10,10"}, {0, {10}, ""}, {25, {}, ""},  // refused
      {25, {10, 0}, ""},  // refused: an entry below 1
  };
  for (const Rows& c : rows)
    EXPECT_EQ(list(GridExportPageRows(c.body, c.perPage)), c.pages)
        << c.body << " rows by " << list(c.perPage).toStdString();

  struct Groups {
    QVector<int> groups;
    int maxRows;
    bool ok;
    QString pages, pageGroups;
  };
  const Groups groups[] = {
      {{4, 23}, 11, true, "4,10,10,3", "0,1,1,1"},
      {{20}, 11, true, "10,10", "0,0"},  // no empty page after a full one
      {{0, 5}, 11, true, "5", "1"},      // a group without rows makes no page
      {{5}, 2, true, "1,1,1,1,1", "0,0,0,0,0"},
      {{5}, 1, false, "", ""},  // pages of 0 rows: refused
      {{5, -1}, 11, false, "", ""},
  };
  // A specimen's rows stay on one page: groups fill a page while they fit.
  struct Kept {
    QVector<int> groups;
    int perPage;
    QString pages;
  };
  const Kept kept[] = {
      {{2, 2, 2, 2, 2}, 5, "4,4,2"},        // two tins each: never one on either side of a break
      {{2, 3, 1, 4}, 6, "6,4"},
      {{3, 9, 1, 2}, 4, "3,4,4,4"},         // a group larger than a page: full pages, its rest joined by the next
      {{0, 2, 0, 2}, 4, "4"},
      {{}, 4, ""},
      {{2, 2}, 0, ""},                      // refused
      {{2, -1}, 4, ""},
  };
  for (const Kept& c : kept)
    EXPECT_EQ(list(GridPageRowsKeepingGroups(c.groups, c.perPage)), c.pages)
        << list(c.groups).toStdString() << " by " << c.perPage;

  for (const Groups& c : groups) {
    QVector<int> pages = {99}, pageGroups = {99};
    EXPECT_EQ(SplitGridGroupsIntoPages(c.groups, c.maxRows, &pages, &pageGroups), c.ok) << list(c.groups).toStdString();
    EXPECT_EQ(list(pages), c.pages) << list(c.groups).toStdString() << " by " << c.maxRows;
    EXPECT_EQ(list(pageGroups), c.pageGroups) << list(c.groups).toStdString() << " by " << c.maxRows;
  }
}

class GridPageExportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    soil::build(*grid.GetModel(), 25);
    prefix = dir.filePath(QStringLiteral("GJHSL"));
  }
  int tableWidth() const {
    int w = 0;
    for (int c = 1; c < grid.GetModel()->GetColumnCount(); ++c) w += grid.GetModel()->GetColumnWidth(c);
    return w;
  }
  QTemporaryDir dir;
  CGridCtrl grid;
  QString prefix;
};

TEST_F(GridPageExportFiles, PicturesOfEveryPageWithTheirSizes) {
  QStringList names = {QStringLiteral("stale")};
  QVector<QSize> sizes = {QSize(1, 1)};
  ASSERT_EQ(grid.WritePagePictures(prefix, {10}, &names, &sizes), 3);
  EXPECT_EQ(names, (QStringList{prefix + "0.wmf", prefix + "1.wmf", prefix + "2.wmf"}));
  ASSERT_EQ(sizes.size(), 4) << "sizes are appended";
  const int headings = 30 + 36;
  const int heights[] = {headings + 10 * 25, headings + 10 * 25, headings + 5 * 25};
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(sizes[p + 1], QSize(qRound(tableWidth() * 2540.0 / 96), qRound(heights[p] * 2540.0 / 96))) << p;
    // A metafile of the page in twips whose texts are those of the page:
    // the column headings on every page, the page's specimens and values.
    const QByteArray wmf = fileBytes(names[p]);
    QString error;
    EXPECT_TRUE(draw::readWmf(wmf, nullptr, nullptr, &error)) << p << error.toStdString();
    EXPECT_EQ(draw::wmfWindowExtent(wmf), QSize(tableWidth() * 15, heights[p] * 15)) << p;
    const QStringList texts = draw::wmfTexts(wmf);
    for (const QString& heading : {QStringLiteral("钻孔编号"), QStringLiteral("含水率试验"), QStringLiteral("备注")})
      EXPECT_TRUE(texts.contains(heading)) << p << " " << heading.toStdString();
    for (int i = 0; i < 25; ++i) {
      const QStringList row = soil::specimen(i);
      EXPECT_EQ(texts.contains(row[1]), i / 10 == p) << p << " " << row[1].toStdString();
      if (i / 10 == p) EXPECT_TRUE(texts.contains(row[3]) && texts.contains(row[9])) << p << " " << i;
    }
  }

  // A title band puts 30 pixels on top, and its text.
  ASSERT_EQ(grid.WritePagePictures(prefix, {30}, &names, &sizes, QStringLiteral("含水率试验记录"), 0), 1);
  EXPECT_EQ(sizes.last().height(), qRound((30 + headings + 25 * 25) * 2540.0 / 96));
  EXPECT_EQ(draw::wmfTexts(fileBytes(names.first())).value(0), QStringLiteral("含水率试验记录"));

  // Refused lists write nothing.
  EXPECT_EQ(grid.WritePagePictures(dir.filePath(QStringLiteral("bad")), {0}, &names, &sizes), 0);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad0.wmf"))));
}

TEST_F(GridPageExportFiles, GroupedPagesAndTheRangesTheyCut) {
  QStringList names;
  QVector<QSize> sizes;
  QVector<int> pageGroups, pageRows;
  // Specimen groups of 6, 12 and 7 rows; at most 10 rows a page.
  ASSERT_EQ(grid.WritePagePictures(prefix, {6, 12, 7}, &names, &sizes, &pageGroups, &pageRows, QString(), 0, 11), 4);
  EXPECT_EQ(list(pageRows), QStringLiteral("6,10,2,7"));
  EXPECT_EQ(list(pageGroups), QStringLiteral("0,1,1,2"));
  EXPECT_EQ(names.size(), 4);
  EXPECT_EQ(grid.WritePagePictures(prefix, {6}, &names, &sizes, &pageGroups, &pageRows, QString(), 0, 1), 0);
  EXPECT_TRUE(pageRows.isEmpty());

  // Page 1 starts inside borehole ZK2 (rows 7..10): the rest of the range
  // is drawn once at the top of the second picture, its label centred in
  // the rows there.
  ASSERT_EQ(grid.WritePagePictures(prefix, {6}, &names, &sizes), 5);
  const double s = 300.0 / 96;
  const QImage second = playedPage(names[1], s);
  const int top = 30 + 36;  // rows 9 and 10 are the first of the page
  const QRect label(qRound(8 * s), qRound((top + 10) * s), qRound(48 * s), qRound(30 * s));
  EXPECT_GT(ink(second, label), 20) << "the label of the cut range";
  // The rule between rows 9 and 10 is not drawn inside the merged cell.
  EXPECT_EQ(ink(second, QRect(qRound(52 * s), qRound((top + 25) * s) - 3, qRound(8 * s), 6)), 0);
}

TEST_F(GridPageExportFiles, BitmapsAreTwentyFourBitWithBlueRules) {
  QStringList names;
  QVector<QSize> sizes;
  ASSERT_EQ(grid.WriteManyBMPs(prefix, {20}, &names, &sizes), 2);
  EXPECT_EQ(names.first(), prefix + QStringLiteral("0.bmp"));
  QFile f(names.first());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  ASSERT_GE(b.size(), 54);
  EXPECT_EQ(b.left(2), QByteArray("BM"));
  EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 2), static_cast<quint32>(b.size()));
  EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 18), tableWidth());
  EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 22), 30 + 36 + 20 * 25);
  EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 28), 24);
  EXPECT_EQ(sizes.first(), QSize(tableWidth() - 1, 30 + 36 + 20 * 25 - 1));
  const QImage img(names.first());
  // The rule under the first body row, in the middle of column 4.
  const QColor rule = img.pixelColor(64 + 64 + 62 + 20, 30 + 36 + 24);
  EXPECT_EQ(rule, QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(64 + 64 + 62 + 20, 30 + 36 + 27), QColor(Qt::white)) << "cleared, not left over";
}

namespace {

// A page picture in a record as the record window shows it: laid out at
// the screen's size (96 pixels an inch) and drawn `zoom` times enlarged,
// then averaged back to one image pixel a screen pixel (an ideal picture
// of what the record shows, for zoom well above 1).
QImage recordAsShown(const QString& picture, const QSize& size, int zoom) {
  const QString record = picture + QStringLiteral(".rtf");
  {
    CRTF rtf;
    EXPECT_TRUE(rtf.Open(record));
    EXPECT_EQ(rtf.InsertMeta(picture, size.width(), size.height()), 1);
    EXPECT_TRUE(rtf.Close());
  }
  draw::RtfDocument model;
  EXPECT_TRUE(draw::readRtfFile(record, &model));
  QTextDocument doc;
  draw::buildTextDocument(model, &doc, 96.0 / 1440.0);
  doc.setTextWidth(2000);
  const QSize shown = doc.size().toSize();
  QImage drawn(shown * zoom, QImage::Format_Grayscale8);
  drawn.fill(Qt::white);
  QPainter p(&drawn);
  p.scale(zoom, zoom);
  doc.drawContents(&p);
  p.end();
  if (zoom == 1) return drawn;
  QImage averaged(shown, QImage::Format_Grayscale8);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      int sum = 0;
      for (int dy = 0; dy < zoom; ++dy)
        for (int dx = 0; dx < zoom; ++dx) sum += drawn.constScanLine(y * zoom + dy)[x * zoom + dx];
      averaged.scanLine(y)[x] = uchar(sum / (zoom * zoom));
    }
  return averaged;
}

}  // namespace

// A letter with a mark that no code page holds ("T\u0301", no font has T́)
// is kept in the page picture as its outlines. In the record window, at the
// screen's size, they show the glyphs as they are enlarged: the bar of the
// T, thinner than a pixel at these sizes, is not lost between the pixels,
// nor the stem drawn heavier than the letters beside it.
TEST_F(GridPageExportFiles, ALetterWithAMarkShowsAsItsGlyphsAtTheScreensSize) {
  CGridModel& g = *grid.GetModel();
  const int first = g.GetFixedRowCount();
  // The cell fonts of the tables (9 to 16 pixels), each on its own row.
  const int sizes[] = {9, 10, 11, 12, 13, 14, 15, 16};
  for (int k = 0; k < 8; ++k) {
    g.SetItemText(first + k, 2, QStringLiteral("T\u03018"));
    g.SetItemFont(first + k, 2, soil::font(sizes[k]));
  }
  QStringList names;
  QVector<QSize> pageSizes;
  ASSERT_EQ(grid.WritePagePictures(prefix, {25}, &names, &pageSizes), 1);
  const QImage shown = recordAsShown(names[0], pageSizes[0], 1), ideal = recordAsShown(names[0], pageSizes[0], 8);
  ASSERT_EQ(shown.size(), ideal.size());
  const int left = g.GetColumnWidth(1), width = g.GetColumnWidth(2);
  int top = 0;  // the row of column letters is not on the page
  for (int r = 1; r < first; ++r) top += g.GetRowHeight(r);
  for (int k = 0; k < 8; ++k) {
    // Inside the cell's rules: the ink the glyphs show against the ink
    // they should.
    const QRect cell(left + 2, top + 2, width - 4, g.GetRowHeight(first + k) - 4);
    top += g.GetRowHeight(first + k);
    double apart = 0, ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const int a = shown.constScanLine(y)[x], b = ideal.constScanLine(y)[x];
        apart += std::abs(a - b);
        ink += 255 - b;
      }
    ASSERT_GT(ink, 0) << sizes[k] << " px";
    EXPECT_LT(apart / ink, 0.27) << sizes[k] << " px";
  }
}

// A lab number ending in a mark no installed face holds (U+0711): the page
// picture shows the face's box after the number, as the grid does, in the
// played picture (what the record's printing paints) and in the record
// window; its text keeps the mark.
TEST_F(GridPageExportFiles, AMarkNoFaceHoldsIsABoxInThePagePicture) {
  CGridModel& g = *grid.GetModel();
  const int row = g.GetFixedRowCount();
  g.SetItemFormat(row, 2, GRID_FMT_VCENTER | GRID_FMT_SINGLELINE);
  const auto page = [&](const QString& number, const QString& name) {
    g.SetItemText(row, 2, number);
    QStringList names;
    QVector<QSize> sizes;
    EXPECT_EQ(grid.WritePagePictures(dir.filePath(name), {25}, &names, &sizes), 1);
    return std::make_pair(names.value(0), sizes.value(0));
  };
  const auto [marked, markedSize] = page(QStringLiteral("ZK1-2") + QChar(0x0711), QStringLiteral("marked"));
  const auto [plain, plainSize] = page(QStringLiteral("ZK1-2"), QStringLiteral("plain"));
  EXPECT_TRUE(draw::wmfTexts(fileBytes(marked)).join(QString()).contains(QStringLiteral("ZK1-2") + QChar(0x0711)))
      << draw::wmfTexts(fileBytes(marked)).join(u'|').toStdString();
  const auto boxAfterTheNumber = [](const QImage& withMark, const QImage& without) {
    const QImage a = withMark.convertToFormat(QImage::Format_Grayscale8), b = without.convertToFormat(QImage::Format_Grayscale8);
    QRect apart;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      for (int x = 0; x < std::min(a.width(), b.width()); ++x)
        if ((a.constScanLine(y)[x] < 128) != (b.constScanLine(y)[x] < 128)) apart |= QRect(x, y, 1, 1);
    return apart;
  };
  for (const bool inRecord : {false, true}) {
    SCOPED_TRACE(inRecord ? "in the record window" : "played");
    const QImage withMark = inRecord ? recordAsShown(marked, markedSize, 1) : playedPage(marked, 1.0);
    const QImage without = inRecord ? recordAsShown(plain, plainSize, 1) : playedPage(plain, 1.0);
    ASSERT_EQ(withMark.size(), without.size());
    // Ink where the number alone has none, about as tall as the digits.
    const QRect box = boxAfterTheNumber(withMark, without);
    EXPECT_GE(box.height(), 8);
    EXPECT_GE(box.width(), 4);
    EXPECT_EQ(ink(without, box), 0) << "the number stands where it stands alone";
  }
}
