// The table drawer and the widget-free rules of the sheets, measured with a
// stub (every character 0.5 h wide) so that positions can be checked exactly.
#include <gtest/gtest.h>

#include <QStringList>

#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/SheetKinds.h"
#include "peda/results/SheetPaging.h"
#include "peda/results/SpecimenChoice.h"
#include "platform/draw/Dxf.h"

namespace {

// Width depends on nothing but character count and height, so no font is needed: "abcd" at h = 2
// gives 0.5 * 2 * 4 = 4. size() counts UTF-16 units, so a character beyond the BMP would count
// twice.
double stubWidth(const QString& text, double h) { return 0.5 * h * double(text.size()); }

// One drawn text: x and y are its insertion point, with y at the baseline, and h is its own
// height, which differs from the requested height for subscripts and superscripts.
struct Drawn {
  QString text;
  double x, y, h;
};

// Keeps the entities in drawing order. The tests address the results by index, so they also check
// the order in which the runs are drawn.
std::vector<Drawn> texts(const CBase_SGT& d) {
  std::vector<Drawn> out;
  for (const draw::Entity& e : d.Entities())
    if (e.type == draw::EntityType::Text) out.push_back({e.text, e.p[0], e.p[1], e.p[3]});
  return out;
}

// Tells directions apart by exact equality of the end coordinates, which holds as long as both
// ends are given the same value. A slanted line counts in neither direction, a line of zero length
// in both.
int countLines(const CBase_SGT& d, bool horizontal) {
  int n = 0;
  for (const draw::Entity& e : d.Entities())
    if (e.type == draw::EntityType::Line && (horizontal ? e.p[1] == e.p[4] : e.p[0] == e.p[3])) ++n;
  return n;
}

// The table draws into dxf through a pointer, so dxf is declared first: it is built before the
// table and destroyed after it.
struct TableFixture {
  DXF dxf;
  CDxfTable t;
  TableFixture() {
    t.SetTarget(&dxf);
    t.SetMeasure(stubWidth);
  }
};

}  // namespace

TEST(DxfTable, GeometryLinesAndCellPositions) {
  TableFixture f;
  f.t.Create(1, 8);
  f.t.SetAllRowHeights(2.0f);
  f.t.SetAllColWidths(3.0f);
  f.t.SetColWidth(1, -4.0f);  // negative sizes become 0
  f.t.SetOrigin(10.0f, 20.0f);
  f.t.DrawLines();
  // One row has two horizontal rulings and eight columns have nine vertical ones. The column of
  // width 0 keeps both of its rulings, which then lie on the same x.
  EXPECT_EQ(countLines(f.dxf, true), 2);
  EXPECT_EQ(countLines(f.dxf, false), 9);
  float x = 0, y = 0, w = 0, h = 0;
  f.t.GetCellPos(0, 3, x, y);
  EXPECT_FLOAT_EQ(x, 16.0f);  // 10 + 3 + 0 + 3
  EXPECT_FLOAT_EQ(y, 20.0f);
  f.t.GetTotalWidth(w);
  f.t.GetTotalHeight(h);
  // Seven columns of 3 and one of 0.
  EXPECT_FLOAT_EQ(w, 21.0f);
  EXPECT_FLOAT_EQ(h, 2.0f);

  // Create is called again on the same table with another shape, so the heights and the origin are
  // set anew before anything is read.
  f.t.Create(3, 2);
  f.t.SetRowHeight(0, 1.0f);
  f.t.SetRowHeight(1, 2.0f);
  f.t.SetRowHeight(2, 4.0f);
  f.t.SetOrigin(0.0f, 0.0f);
  f.t.GetCellPos(2, 1, x, y);
  // Rows run downwards from the origin while y points up: the top of row 2 is -(1 + 2). Its own
  // height of 4 does not enter.
  EXPECT_FLOAT_EQ(y, -3.0f);
}

TEST(DxfTable, SplitsRunsAndLines) {
  QStringList runs;
  // Markers come out as pieces of their own, between the texts they govern. The leading "!" leaves
  // an empty piece before it, so the list starts with "".
  CDxfTable::SplitRuns(QStringLiteral("!a$v!(MPa@-1!)"), runs);
  EXPECT_EQ(runs, (QStringList{"", "!", "a", "$", "v", "!", "(MPa", "@", "-1", "!", ")"}));
  QStringList lines;
  // Blank text yields no lines and returns false, whereas an empty line between two filled ones is
  // kept, so the lines after it hold their place.
  EXPECT_FALSE(CDxfTable::SplitLines(QStringLiteral("   "), '\n', lines));
  EXPECT_TRUE(CDxfTable::SplitLines(QStringLiteral(" !x \n\n !y "), '\n', lines));
  // The last piece keeps its leading blank; drawing trims every line.
  EXPECT_EQ(lines, (QStringList{"!x", "", " !y"}));
}

TEST(DxfTable, PlacesRunsOfMarkedUpText) {
  TableFixture f;
  const float h = 2.0f;
  // Box 0..40 wide, top 10, height 4: baseline = 10 - ((4 - 2) / 2 + 2) = 7.
  f.t.DrawRichText(0.0f, 10.0f, 40.0f, 4.0f, QStringLiteral("!a$v!(MPa@-1!)"), h, QStringLiteral("L"));
  const auto d = texts(f.dxf);
  // Of the eleven pieces, the five markers and the empty first one draw nothing, which leaves five
  // texts.
  ASSERT_EQ(d.size(), 5u);
  // Left-aligned text is inset by a quarter of the text height, here 0.5.
  const double x0 = h / 4.0;
  EXPECT_EQ(d[0].text, "a");
  EXPECT_DOUBLE_EQ(d[0].x, x0);
  EXPECT_DOUBLE_EQ(d[0].y, 7.0);
  EXPECT_EQ(d[1].text, "v");  // subscript after "a", lowered by 0.3 h, at 0.7 h
  EXPECT_NEAR(d[1].x, x0 + 1.0, 1e-6);
  EXPECT_NEAR(d[1].y, 7.0 - 0.6, 1e-6);
  EXPECT_NEAR(d[1].h, 1.4, 1e-6);
  EXPECT_EQ(d[2].text, "(MPa");  // after the subscript's width 0.7
  EXPECT_NEAR(d[2].x, x0 + 1.0 + 0.7, 1e-6);
  EXPECT_EQ(d[3].text, "-1");  // superscript raised by 0.6 h
  // "(MPa" has four characters at full height, 4 * 0.5 * 2 = 4, added to the 1.7 taken by "a" and
  // its subscript.
  EXPECT_NEAR(d[3].x, x0 + 1.7 + 4.0, 1e-6);
  EXPECT_NEAR(d[3].y, 7.0 + 1.2, 1e-6);
  EXPECT_EQ(d[4].text, ")");
  EXPECT_NEAR(d[4].x, x0 + 5.7 + 1.4, 1e-6);
}

TEST(DxfTable, AlignmentAndScriptWidths) {
  TableFixture f;
  // Right: the text ends h/4 before the right edge.
  f.t.DrawRichText(0.0f, 0.0f, 20.0f, 2.0f, QStringLiteral("!abcd"), 2.0f, QStringLiteral("R"));
  auto d = texts(f.dxf);
  ASSERT_EQ(d.size(), 1u);
  // "abcd" is 4 wide, so it starts at 15.5 and ends at 19.5.
  EXPECT_NEAR(d[0].x + 4.0, 20.0 - 0.5, 1e-6);
  // Centred; any unknown alignment centres too.
  f.dxf.Clear();
  f.t.DrawRichText(0.0f, 0.0f, 20.0f, 2.0f, QStringLiteral("!abcd"), 2.0f, QStringLiteral("?"));
  d = texts(f.dxf);
  EXPECT_NEAR(d[0].x, 8.0, 1e-6);
  // A second superscript counts twice before the next normal run, as drawn.
  EXPECT_NEAR(f.t.GetTextWidth(QStringLiteral("!ab#cd!e"), 2.0f), 2.0 + 2 * 1.0 + 1.0, 1e-6);
  f.dxf.Clear();
  f.t.DrawRichText(0.0f, 0.0f, 40.0f, 2.0f, QStringLiteral("!ab#cd!e"), 2.0f, QStringLiteral("L"));
  d = texts(f.dxf);
  ASSERT_EQ(d.size(), 3u);
  // "ab" takes 2. "cd" is 1 wide at half height but advances by 2, so "e" starts 4 after "ab".
  // Measuring and drawing must agree on this, or centred and right-aligned texts would shift.
  EXPECT_NEAR(d[2].x - d[0].x, 2.0 + 2.0, 1e-6);
  // A superscript and a subscript stand above each other; the next run follows the wider.
  EXPECT_NEAR(f.t.GetTextWidth(QStringLiteral("!σ$3@ab!x"), 2.0f), 1.0 + 1.4 + 1.0, 1e-6);
}

TEST(DxfTable, CellTextLinesAndEmptyTexts) {
  TableFixture f;
  f.t.Create(1, 1);
  f.t.SetRowHeight(0, 5.0f);
  f.t.SetColWidth(0, 30.0f);
  f.t.SetOrigin(0.0f, 0.0f);
  f.t.DrawCellText(0, 0, QStringLiteral("!one\n!two"), 1.0f, QStringLiteral("L"));
  auto d = texts(f.dxf);
  ASSERT_EQ(d.size(), 2u);
  // Bands of 2.5: baselines at -(0.75 + 1) and -(2.5 + 0.75 + 1).
  EXPECT_NEAR(d[0].y, -1.75, 1e-6);
  EXPECT_NEAR(d[1].y, -4.25, 1e-6);
  f.dxf.Clear();
  // Text is drawn from a marker on, so "no marker" gives nothing, and neither do markers followed
  // by blanks.
  for (const char* s : {"!", "!   ", "no marker", "", "!!  "}) f.t.DrawCellText(0, 0, QString::fromUtf8(s), 1.0f, "C");
  f.t.DrawCellText(0, 0, QStringLiteral("!x"), 0.0f, "C");  // no text of height 0
  EXPECT_TRUE(f.dxf.IsEmpty());
}

TEST(SheetRules, LayoutCountsTitleLeftAndPageLine) {
  // Fractions are cut off, not rounded, and the result is at least 1, also for text that is no
  // number. Page counts divide by rows times columns, so a 0 must not get through.
  EXPECT_EQ(sheets::LayoutCount("3.7"), 3);
  EXPECT_EQ(sheets::LayoutCount("0"), 1);
  EXPECT_EQ(sheets::LayoutCount("-2"), 1);
  EXPECT_EQ(sheets::LayoutCount("abc"), 1);
  EXPECT_EQ(sheets::LayoutCount("12"), 12);
  EXPECT_FLOAT_EQ(sheets::TitleBlockLeft(32769, 3, 2.0f), -14.0f);
  EXPECT_FLOAT_EQ(sheets::TitleBlockLeft(32811, 3, 2.0f), -15.0f);
  EXPECT_FLOAT_EQ(sheets::TitleBlockLeft(32811, 1, 2.0f), -14.0f);
  EXPECT_FLOAT_EQ(sheets::TitleBlockLeft(32797, 0, 2.0f), -16.5f);
  // Each line carries its own "!", because the cell text is split into lines first and a line
  // without a marker would not be drawn.
  EXPECT_EQ(sheets::PageNumberText(0, 2, 5, "T-1"), QStringLiteral("!第 2 页, 共 5 页\n!图   号：T-1"));
  EXPECT_EQ(sheets::PageNumberText(1, 2, 5, "T-1"), QStringLiteral("!第   页, 共   页\n!图   号：T-1"));
  // The first line stays as a bare "!" even without page numbers. It still takes up its band,
  // which keeps the drawing number in the lower half of the cell.
  EXPECT_EQ(sheets::PageNumberText(2, 2, 5, "T-1"), QStringLiteral("!\n!图   号：T-1"));
  EXPECT_EQ(sheets::CommandForTestName("湿陷试验", 2), 32945u);
  EXPECT_EQ(sheets::RowsKey(32820), "SZ_Row");
  EXPECT_EQ(sheets::ColsKey(32945), "SX_Col");
  // The two hints for 32808 differ, 3 × 1 here and 4 × 1 in the sheet table, so one cannot stand
  // in for the other.
  EXPECT_EQ(sheets::A4HintOnChange(32808), "A4建议排版：3 × 1");
  EXPECT_EQ(QString::fromUtf8(sheets::FindSheetKind(32808)->a4Hint), "A4建议排版：4 × 1");
}

TEST(SheetRules, DirectShearDivisionsAndStrengthLine) {
  // One division covers 50 kPa and a started one counts in full, with a minimum of two: 100 gives
  // 2, 100.5 gives 3, 180 gives 4 (3.6 rounded up).
  struct Div { float max; int n; } divs[] = {{0, 2}, {100, 2}, {100.5f, 3}, {300, 6}, {301, 7}, {180, 4}};
  for (const Div& d : divs) EXPECT_EQ(sheets::ShearDivisions(d.max), d.n) << d.max;

  // Points and the expected line in a plot 350 wide and 200 high; ya is the height at x = 0. The
  // first case rises 100 over 200, a slope of 0.5, so it starts at 80 - 50 = 30 and reaches 200 at
  // x = 340, before the right edge. The second has slope 0.3 and gets to 30 + 105 = 135 at x =
  // 350.
  struct Case {
    CFPointArray pts;
    bool drawn;
    float ya, xb, yb;
  } cases[] = {
      {{{100, 80}, {300, 180}}, true, 30, 340, 200},       // leaves through the top at y = 200
      {{{100, 60}, {300, 120}}, true, 30, 350, 135},       // ends at the right edge
      {{{0, 250}, {300, 250}}, false, 0, 0, 0},            // horizontal above the top
      {{{100, 50}, {100, 150}}, false, 0, 0, 0},           // vertical
      {{{100, 50}}, false, 0, 0, 0},                       // one point
      {{}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float xa = -1, ya = -1, xb = -1, yb = -1;
    ASSERT_EQ(sheets::ClipStrengthLine(c.pts, 350, 200, xa, ya, xb, yb), c.drawn);
    // Without a line the end points carry no meaning, so they are not compared.
    if (!c.drawn) continue;
    EXPECT_FLOAT_EQ(xa, 0.0f);
    EXPECT_NEAR(ya, c.ya, 1e-3);
    EXPECT_NEAR(xb, c.xb, 1e-3);
    EXPECT_NEAR(yb, c.yb, 1e-3);
  }
  const CFPointArray paired = sheets::PairStoredLists("0, 100,200", "10,60");
  // The shorter list sets the number of points; the third x has no partner and is dropped.
  ASSERT_EQ(paired.size(), 2);
  EXPECT_FLOAT_EQ(paired[1].x, 100.0f);
  EXPECT_FLOAT_EQ(paired[1].y, 60.0f);
  EXPECT_TRUE(sheets::PairStoredLists("", "1").isEmpty());
  // An entry that is no decimal number reads as 0, never as a NaN or an infinity in the drawing.
  const CFPointArray junk = sheets::PairStoredLists("nan,1e999,2kg", "inf,1,2");
  // Unreadable entries keep their position, so the later x and y values still pair up correctly.
  ASSERT_EQ(junk.size(), 3);
  EXPECT_FLOAT_EQ(junk[0].x, 0.0f);
  EXPECT_FLOAT_EQ(junk[0].y, 0.0f);
  EXPECT_FLOAT_EQ(junk[1].x, 0.0f);
  // The number at the start of "2kg" counts and the letters after it are ignored.
  EXPECT_FLOAT_EQ(junk[2].x, 2.0f);
  EXPECT_EQ(sheets::PlainNumber(100.0), "100");
  EXPECT_EQ(sheets::PlainNumber(12.5), "12.5");
}

TEST(SheetRules, PagingButtonsMarginsAndFileNames) {
  // 9 charts on 2 x 2: page 3 ends at index 11; back to page 2 draws from index 4.
  EXPECT_EQ(sheets::PreviousPageChartIndex(11, 2, 2), 4);
  // 8 on 4 x 1, page 2 ends at 8: back to page 1 from 0.
  EXPECT_EQ(sheets::PreviousPageChartIndex(8, 4, 1), 0);
  // The index stands after the last cell of the current page, so going back means two pages: 12 -
  // 2 * 4 = 4. An index within a page, like 11 above, is first taken up to the page's end.
  EXPECT_EQ(sheets::PreviousPageChartIndex(12, 4, 1), 4);
  EXPECT_EQ(sheets::PreviousPageChartIndex(3, 0, 0), 1);  // 0 cells count as 1
  // Page numbers start at 1; a count of 0 means no pages and disables both buttons.
  struct B { int cur, count; bool prev, next; } buttons[] = {
      {1, 1, false, false}, {0, 0, false, false}, {1, 3, false, true}, {3, 3, true, false}, {2, 3, true, true}};
  for (const B& b : buttons) {
    const sheets::PageButtons s = sheets::PageButtonState(b.cur, b.count);
    EXPECT_EQ(s.previous, b.prev) << b.cur << "/" << b.count;
    EXPECT_EQ(s.next, b.next) << b.cur << "/" << b.count;
  }
  sheets::Margins m;
  // Blanks around the numbers are accepted. The order starts with left and ends with bottom.
  EXPECT_TRUE(sheets::ParseMargins(" 100,200 ,300,400", &m));
  EXPECT_EQ(m.left, 100);
  EXPECT_EQ(m.bottom, 400);
  for (const char* bad : {"1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,3,-4", ""}) {
    sheets::Margins keep;
    EXPECT_FALSE(sheets::ParseMargins(bad, &keep)) << bad;
    // A rejected text leaves the margins untouched, here at the default left margin of 1132.
    EXPECT_EQ(keep.left, 1132);
  }
  EXPECT_EQ(sheets::FormatMargins(m), "100,200,300,400");
  // 210 x 297 mm in twips, 1440 to the inch: 210 / 25.4 * 1440 = 11905.5, rounded to 11906.
  EXPECT_EQ(sheets::A4Twips(), QSize(11906, 16838));
  const QRectF r = sheets::PrintableRect(QSize(11906, 16838), sheets::Margins{}, 600, 600);
  // Twips become device dots by dpi / 1440, so 1132 twips at 600 dpi are about 471.7 dots.
  EXPECT_NEAR(r.left(), 1132 * 600 / 1440.0, 1e-6);
  EXPECT_NEAR(r.right(), (11906 - 1132) * 600 / 1440.0, 1e-6);
  CFCoor coor;
  // An empty drawing has no extent to scale by, and a printable area of 1 x 1 is too small; both
  // are refused.
  EXPECT_FALSE(sheets::FitPrintedPage(CFRect(), r, &coor));
  EXPECT_FALSE(sheets::FitPrintedPage(CFRect(0, 0, 10, 10), QRectF(0, 0, 1, 1), &coor));
  EXPECT_TRUE(sheets::FitPrintedPage(CFRect(0, 0, 100, 50), QRectF(0, 0, 400, 400), &coor));
  // The width allows 400 / 100 = 4 and the height 400 / 50 = 8. The smaller scale wins, so the
  // whole drawing fits without distortion.
  EXPECT_DOUBLE_EQ(coor.m_fScale, 4.0);
  const QString name = sheets::PageDxfFileName("a/../b:c", 32769, "x1", 2);
  // The project name may hold characters that are path separators or not allowed in file names;
  // they must not reach the name.
  EXPECT_FALSE(name.contains('/'));
  EXPECT_FALSE(name.contains(':'));
  EXPECT_TRUE(name.endsWith("_32769_x1_2.dxf")) << name.toStdString();
}

TEST(SpecimenChoice, MarksOrderAndButtons) {
  using sheets::SpecimenEntry;
  // The last entry repeats the second, as a query can return a specimen twice; the loaded list
  // shows it once.
  const std::vector<SpecimenEntry> all = {
      {"ZK1", "1", "L1"}, {"ZK1", "2", "L2"}, {"ZK - 2", "1", "L3"}, {"ZK3", "1", "L4"}, {"ZK1", "2", "L2"}};
  sheets::SpecimenChoice c;
  c.Load(all, {{"ZK3", "1", "L4"}, {"ZK1", "1", "L1"}});
  EXPECT_EQ(c.AllTexts(), (QStringList{"*L1  ZK1 - 1", "L2  ZK1 - 2", "L3  ZK - 2 - 1", "*L4  ZK3 - 1"}));
  // The chosen specimens follow the order of the full list, not the order in which they were
  // passed to Load.
  EXPECT_EQ(c.ChosenTexts(), (QStringList{"L1  ZK1 - 1", "L4  ZK3 - 1"}));
  // Adding two unmarked entries puts them at their places among the chosen.
  c.Add({2, 1});
  // Add takes positions in the full list, and their order does not matter: {2, 1} gives the same
  // result as {1, 2}.
  EXPECT_EQ(c.ChosenTexts(), (QStringList{"L1  ZK1 - 1", "L2  ZK1 - 2", "L3  ZK - 2 - 1", "L4  ZK3 - 1"}));
  // Removing the third chosen unmarks its twin; the borehole with " - " stays whole.
  c.Remove({2});
  EXPECT_EQ(c.AllTexts()[2], "L3  ZK - 2 - 1");
  EXPECT_EQ(c.Chosen().size(), 3u);
  c.RemoveAll();
  EXPECT_EQ(c.ChosenCount(), 0);
  // Removing all clears the marks but keeps the entries, so AddAll can choose them again.
  EXPECT_EQ(c.AllTexts()[0], "L1  ZK1 - 1");
  c.AddAll();
  EXPECT_EQ(c.ChosenCount(), 4);
  c.LoadAllChosen({{"A", "1", "x"}});
  // Loading replaces the earlier entries and marks the new one at once.
  EXPECT_EQ(c.AllTexts(), QStringList{"*x  A - 1"});
  EXPECT_EQ(c.Chosen()[0].zkbh, "A");
}
