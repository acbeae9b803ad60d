#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "mero/grid/CGridCtrl.h"
#include "mero/grid/GridPageExport.h"
#include "mero/grid/GridRichText.h"
#include "mero/grid/GridSoilTable.h"
#include "mero/grid/GridTestUtil.h"

namespace {

// With GRID_RENDER_DIR set, the pictures of a run are kept there for a look.
void keep(const QImage& image, const QString& name) {
  const QString dir = qEnvironmentVariable("GRID_RENDER_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  image.save(QDir(dir).filePath(name));
}

// Dark pixels (text or rules) in a rectangle of an image.
int darkPixels(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
      if (qGray(img.pixel(x, y)) < 110) ++n;
  return n;
}

}  // namespace

// The soil table as the user sees it and as its pictures come out; the
// images are kept with GRID_RENDER_DIR set.
TEST(GridRender, SoilTableOnScreenAndAsPictures) {
  CGridCtrl grid;
  soil::build(*grid.GetModel(), 12);
  grid.SetPrintHeader(9.0f, 11.0f, QStringLiteral("宋体"), QStringLiteral("宋体"),
                      QStringLiteral("含水率、密度试验记录表"));
  grid.resize(900, 480);
  grid.show();
  grid.Refresh();
  grid.SetFocusCell(4, 5);
  grid.SetSelectedRange(6, 2, 7, 3);
  const QImage screen = grid.viewport()->grab().toImage();
  ASSERT_FALSE(screen.isNull());
  keep(screen, QStringLiteral("soil_screen.png"));
  QRect marked;
  ASSERT_TRUE(grid.GetCellRect(5, 7, &marked));
  EXPECT_EQ(QColor(screen.pixel(marked.left() + 2, marked.top() + 2)), QColor(0, 0, 255)) << "marked value";
  const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
  // The in-place editor lies over its cell, in the cell's font.
  grid.OnEditCell(8, 6, CGridCtrl::kEditByMouse);
  ASSERT_TRUE(grid.IsEditing());
  QRect cell;
  ASSERT_TRUE(grid.GetCellRect(8, 6, &cell));
  EXPECT_EQ(grid.GetEditControl()->geometry().topLeft(), cell.topLeft());
  EXPECT_EQ(grid.GetEditControl()->font().pixelSize(), 12);
  keep(grid.viewport()->grab().toImage(), QStringLiteral("soil_screen_edit.png"));
  grid.EndEditing();

  CGridPageExport exporter(*grid.GetModel(), grid.Renderer());
  exporter.SetTitle(QStringLiteral("含水率、密度试验记录表"), 0);
  QSize px;
  const QImage page = exporter.RenderPage(3, 12, false, 192, &px);
  ASSERT_FALSE(page.isNull());
  keep(page, QStringLiteral("soil_page.png"));
  EXPECT_EQ(px.width(), 64 + 64 + 62 + 40 + 64 + 64 + 48 + 80 + 80 + 84 + 44);
  EXPECT_EQ(px.height(), 30 + 30 + 36 + 12 * 25);
  EXPECT_GT(darkPixels(page, QRect(0, 0, page.width(), 2 * 28)), 200) << "the title";
  int marks = 0;
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2)
      if (QColor(page.pixel(x, y)) == highlight || QColor(page.pixel(x, y)) == QColor(0, 0, 255)) ++marks;
  EXPECT_EQ(marks, 0) << "pictures show no selection and no cell colours";

  // A page that starts inside borehole ZK2, and the same page as a bitmap.
  exporter.SetTitle(QString(), 0);
  keep(exporter.RenderPage(9, 6, false, 192), QStringLiteral("soil_page_cut.png"));
  const QImage bmp = exporter.RenderPage(9, 6, true, 96);
  keep(bmp, QStringLiteral("soil_page.bmp"));
  EXPECT_EQ(QColor(bmp.pixel(70, 8)), QColor(Qt::white)) << "bitmaps draw headings as body cells";
  EXPECT_EQ(darkPixels(bmp, QRect(4, 3, 50, 10)), 0) << "a heading merged over two rows is drawn once, centred";
}
