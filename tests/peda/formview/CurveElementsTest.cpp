// The line element and the curve elements: values handed to their pages,
// grips, the stream record, drawing into DXF and pictures, and editing in a
// graph window (drag, synchronous recalculation, undo).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "platform/draw/EzdxfCheck.h"
#include "peda/formview/CurveElements.h"
#include "platform/draw/GraphWnd.h"

namespace {

// Checks the line element and the spline-based curve elements by driving them directly and inside
// a graph window, then comparing geometry, grip texts, stream bytes and drawn entities with values
// worked out by hand. Small host structs stand in for the pages: an element gets one through
// m_pPage, reads its settings from it or hands it results, and the test inspects what arrived.
// Results reach a page as a consequence of drawing, so several tests call DrawDxf just to trigger
// the calculation. The window tests add a heap-allocated element under a fresh ID and then drag,
// undo, export or render it.
struct ShearPage : ShearEnvelopeHost {
  // angleText starts non-empty so that an empty string found later proves the element cleared it,
  // not that the page was never called.
  QString angleText = QStringLiteral("unset"), cohesionText;
  double angle = 0, cohesion = 0;
  int calls = 0;
  void setShearResults(const QString& at, double a, const QString& ct, double c) override {
    angleText = at;
    angle = a;
    cohesionText = ct;
    cohesion = c;
    ++calls;
  }
};

TEST(LineElement, GeometryOfTheLine) {
  CLineElement l(0, 1, 2, 5);
  EXPECT_FLOAT_EQ(l.GetSlope(), 2.0f);
  EXPECT_FLOAT_EQ(l.GetIntercept(), 1.0f);
  EXPECT_FLOAT_EQ(l.GetYAtX(1.5f), 4.0f);
  EXPECT_FLOAT_EQ(l.GetXAtY(3.0f), 1.0f);
  EXPECT_NEAR(l.GetAngle(), std::atan2(4.0, 2.0) * 180 / M_PI, 1e-4);
  EXPECT_FLOAT_EQ(l.GetMidPoint().x, 1.0f);
  EXPECT_FLOAT_EQ(l.GetMidPoint().y, 3.0f);
  CLineElement other(0, 4, 4, 0);
  // The lines y = 2x + 1 and y = 4 - x cross at (1, 3). The -1 values are sentinels: a call that
  // returns false must leave the output point untouched.
  float pt[2] = {-1, -1};
  EXPECT_FALSE(l.IntersectWith(&other, 1, pt));
  EXPECT_FLOAT_EQ(pt[0], -1.0f);
  ASSERT_TRUE(l.IntersectWith(&other, 3, pt));
  EXPECT_FLOAT_EQ(pt[0], 1.0f);
  EXPECT_FLOAT_EQ(pt[1], 3.0f);
  // A vertical line: no division by zero anywhere.
  CLineElement v(2, 0, 2, 5);
  // With equal x at both ends the slope quotient has a zero divisor, so these getters must return
  // some finite number. The test leaves open which one; the angle alone is pinned, at 90.
  EXPECT_TRUE(v.IsVertical());
  EXPECT_TRUE(std::isfinite(v.GetSlope()));
  EXPECT_TRUE(std::isfinite(v.GetIntercept()));
  EXPECT_TRUE(std::isfinite(v.GetYAtX(3)));
  EXPECT_FLOAT_EQ(v.GetAngle(), 90.0f);
}

TEST(LineElement, GripsMoveEndsOrTheWholeLineAndCanBeDisabled) {
  CLineElement l(0, 0, 2, 2);
  // The array starts with one foreign point to show that GetGripPoints appends. The line adds
  // start, end and midpoint in that order, so the midpoint (1, 1) lands at index 3.
  CFPointArray grips{CFPoint(9, 9)};
  ASSERT_TRUE(l.GetGripPoints(grips));
  ASSERT_EQ(grips.size(), 4);  // appended to what was there
  EXPECT_FLOAT_EQ(grips[3].x, 1.0f);
  struct Case {
    int index;
    QString text;
  };
  QString text;
  // The second argument is an offset, not a target, and the moves below build on each other.
  // Shifting the midpoint carries both ends: (0,0)-(2,2) becomes (0.5,-0.25)-(2.5,1.75), with its
  // midpoint at (1.5,0.75). The text reports the resulting position, not the offset.
  l.MoveGripPoint(2, CFPoint(0.5f, -0.25f), text);
  EXPECT_EQ(text, QStringLiteral("中点: (1.500,0.750)"));
  EXPECT_FLOAT_EQ(l.m_ptStart.x, 0.5f);
  EXPECT_FLOAT_EQ(l.m_ptEnd.y, 1.75f);
  l.MoveGripPoint(0, CFPoint(1, 0), text);
  EXPECT_EQ(text, QStringLiteral("起点: (1.500,-0.250)"));
  l.MoveGripPoint(1, CFPoint(0, 1), text);
  EXPECT_EQ(text, QStringLiteral("终点: (2.500,2.750)"));
  // An index without a grip moves nothing but still clears the text, unlike disabled grips below,
  // where the call returns false and the caller's text survives.
  l.MoveGripPoint(7, CFPoint(5, 5), text);
  EXPECT_TRUE(text.isEmpty());
  EXPECT_FLOAT_EQ(l.m_ptEnd.x, 2.5f);

  l.m_bGripsEnabled = 0;
  text = QStringLiteral("keep");
  EXPECT_FALSE(l.MoveGripPoint(0, CFPoint(1, 1), text));
  EXPECT_EQ(text, QStringLiteral("keep"));
  CFPointArray none;
  EXPECT_FALSE(l.GetGripPoints(none));
  EXPECT_TRUE(none.isEmpty());
}

TEST(LineElement, StreamRecordIsTenLittleEndianFieldsAfterTheBase) {
  CLineElement l(CFPoint(1.5f, 2, 0), CFPoint(3, 4, 0), 5, 1, 2.0f);
  l.m_fWidth = 0.25f;
  l.set_m_dwGouJianID(7);
  QByteArray bytes;
  {
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    ASSERT_TRUE(l.SaveData(s));
  }
  // The base class writes 16 bytes first, then come ten four-byte fields. The offsets passed to
  // f32 and i32 count from the end of that base part, so a change to the base record shifts both
  // this size and the 16 inside the lambdas.
  ASSERT_EQ(bytes.size(), 16 + 40);
  // memcpy reads the bytes in the host's order, so these checks expect a little-endian machine.
  // QDataStream defaults to big-endian, which means SaveData has to arrange the byte order itself.
  auto f32 = [&](int off) {
    float v;
    std::memcpy(&v, bytes.constData() + 16 + off, 4);
    return v;
  };
  auto i32 = [&](int off) {
    qint32 v;
    std::memcpy(&v, bytes.constData() + 16 + off, 4);
    return v;
  };
  // Layout by offset: start x, y, z at 0 to 8, end x, y, z at 12 to 20, colour at 24, width at 32.
  // Offset 16 is therefore the end's y, 4.0.
  EXPECT_FLOAT_EQ(f32(0), 1.5f);
  EXPECT_FLOAT_EQ(f32(16), 4.0f);
  EXPECT_EQ(i32(24), 5);
  EXPECT_EQ(i32(28), 1);
  EXPECT_FLOAT_EQ(f32(32), 0.25f);
  EXPECT_EQ(i32(36), 1);
  CLineElement back;
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  QDataStream s(&in);
  ASSERT_TRUE(back.LoadData(s));
  EXPECT_EQ(back.get_m_dwGouJianID(), 7);
  EXPECT_EQ(back.m_ptStart, l.m_ptStart);
  EXPECT_EQ(back.m_nColor, 5);
  EXPECT_FLOAT_EQ(back.m_fWidth, 0.25f);
  // A short record is refused, not read as garbage.
  QByteArray cut = bytes.left(30);
  // 30 bytes hold the whole 16-byte base part plus 14 of the 40 that follow, so the data runs out
  // inside the fourth field. The base loads completely here; the refusal has to come from the
  // line's own part.
  QBuffer shortIn(&cut);
  shortIn.open(QIODevice::ReadOnly);
  QDataStream s2(&shortIn);
  EXPECT_FALSE(CLineElement().LoadData(s2));
}

TEST(LineElement, DrawsItsColourOrTheSelectionColourAndDashes) {
  CLineElement l(CFPoint(0, 0), CFPoint(1, 1), 5, 1, 1.0f);
  CDXF_3D pic;
  l.DrawDxf(&pic);
  // A status of 1 marks the element as selected. The second drawing then uses colour 4 in place of
  // the element's own 5, while m_nColor is not changed by the test.
  l.set_m_byteStatus(1);
  l.DrawDxf(&pic);
  ASSERT_EQ(pic.Entities().size(), 2u);
  EXPECT_EQ(pic.Entities()[0].color, 5);
  EXPECT_EQ(pic.Entities()[1].color, 4);
  // An entity stores its line type as an index into the picture's LineTypes table, so the name has
  // to be looked up there.
  EXPECT_EQ(pic.LineTypes()[pic.Entities()[0].ltype].name, QStringLiteral("DASHED"));
}

TEST(ShearEnvelope, DraggingTheLineRecomputesAtOnceAndUndoRestores) {
  CGraphWnd wnd;
  wnd.resize(400, 300);
  std::unique_ptr<DXF> frame(NewMemDxf());
  frame->Draw_Line(0, 0, 10, 0);
  frame->Draw_Line(0, 0, 0, 10);
  wnd.SetDxf(frame.get());
  ShearPage page;
  auto* line = new CShearEnvelopeLine(CFPoint(0, 2), CFPoint(8, 6), 1, 0, 1.0f);
  line->m_pPage = &page;
  line->set_Gjlx(1);
  const int id = wnd.GetNextID(1);
  line->set_m_dwGouJianID(id);
  ASSERT_TRUE(wnd.AddGouJian(line));
  wnd.All();
  // UndoInit makes the current state the baseline. Adding the line is therefore not an undoable
  // step, which the CanUndo check below relies on.
  wnd.UndoInit();
  // The line rises 4 over 8, so atan(0.5) = 26.565 degrees shows as 26.6, and it meets x = 0 at
  // 2.0. The test has not asked for a calculation; adding and showing the line delivered both
  // values.
  EXPECT_EQ(page.angleText, QStringLiteral("26.6"));
  EXPECT_EQ(page.cohesionText, QStringLiteral("2.0"));
  EXPECT_FALSE(wnd.CanUndo());

  // Select the line, then drag its end below its start: a negative angle.
  wnd.Select(wnd.HitElement(CFPoint(4, 4)));
  ASSERT_EQ(wnd.Selected(), line);
  // The drag has to start on a grip, here the end point (8, 6). MoveGripDrag then takes absolute
  // positions, unlike the offsets of MoveGripPoint.
  ASSERT_TRUE(wnd.BeginGripDrag(CFPoint(8, 6)));
  QString shown;
  QObject::connect(&wnd, &CGraphWnd::gripMoved, [&](const QString& t) { shown = t; });
  wnd.MoveGripDrag(CFPoint(8, 4));
  // With the end at (8, 4) the rise is 2 over 8, giving 14.0 degrees before EndGripDrag is
  // reached.
  EXPECT_EQ(page.angleText, QStringLiteral("14.0"));  // recomputed during the drag
  wnd.MoveGripDrag(CFPoint(8, 1));
  wnd.EndGripDrag();
  EXPECT_EQ(shown, QStringLiteral("终点: (8.000,1.000)"));
  EXPECT_NEAR(page.angle, std::atan2(-1.0, 8.0) * 180 / M_PI, 1e-3);
  EXPECT_EQ(page.angleText, QStringLiteral("-7.1"));
  EXPECT_TRUE(wnd.CanUndo());

  // One Undo goes straight back to 26.6, past the intermediate 14.0: the whole drag counts as a
  // single step however many moves it had.
  ASSERT_TRUE(wnd.Undo());
  EXPECT_EQ(wnd.FindGouJian(id), line);  // the page's pointer stays good
  EXPECT_EQ(page.angleText, QStringLiteral("26.6"));
  EXPECT_TRUE(wnd.CanRedo());
  ASSERT_TRUE(wnd.Redo());
  EXPECT_EQ(page.angleText, QStringLiteral("-7.1"));
  EXPECT_FALSE(wnd.CanRedo());

  // A line drawn right to left is the same envelope.
  CShearEnvelopeLine back(CFPoint(8, 6), CFPoint(0, 2), 1, 0, 1.0f);
  ShearPage p2;
  back.m_pPage = &p2;
  CDXF_3D pic;
  back.DrawDxf(&pic);
  // Direction (-8, -4) points to about 206.6 degrees, which must be reduced to 26.6. No window is
  // involved, so DrawDxf alone computes and reports the result.
  EXPECT_EQ(p2.angleText, QStringLiteral("26.6"));
  // A vertical line is no envelope: empty texts, no NaN.
  CShearEnvelopeLine vertical(CFPoint(1, 0), CFPoint(1, 5), 1, 0, 1.0f);
  // p2 is reused on purpose: it still holds the texts of the previous line, so finding them empty
  // shows that a vertical line overwrites old results.
  vertical.m_pPage = &p2;
  vertical.DrawDxf(&pic);
  EXPECT_TRUE(p2.angleText.isEmpty());
  EXPECT_TRUE(p2.cohesionText.isEmpty());
}

TEST(GradingCurve, GripMovesKeepTheCurveOrdered) {
  CGradingCurve g;
  // On this chart x is -log10 of the diameter in mm and y is 2.5 for 100 %, so x must grow and y
  // must fall from point to point.
  CFPointArray pts{{-1, 2.5f}, {0, 1.8f}, {1, 0.9f}, {2, 0.2f}};
  g.SetControlPoints(4, pts);
  struct Case {
    const char* name;
    int index;
    CFPoint offset;
    bool accepted;
  };
  // Worked through: moving point 2 by 1.5 puts it at x = 2.5, beyond point 3 at 2; raising it by
  // 1.0 gives y = 1.9, above point 1 at 1.8. The last point may go to x = 5 because nothing
  // follows it.
  const Case cases[] = {
      {"point 1 left of point 0 is accepted (checks start at 2)", 1, CFPoint(-1.5f, 0), true},
      {"point 2 past point 3 is refused", 2, CFPoint(1.5f, 0), false},
      {"point 2 above point 1 is refused", 2, CFPoint(0, 1.0f), false},
      {"point 2 within its neighbours", 2, CFPoint(0.1f, -0.1f), true},
      {"last point needs only its predecessor", 3, CFPoint(3, -0.1f), true},
  };
  for (const Case& c : cases) {
    // Each case works on a fresh copy, so an accepted move cannot shift the neighbours that the
    // next case is measured against.
    CGradingCurve e = g;
    QString text = QStringLiteral("old");
    // The return value is true for refused moves as well. A refusal shows in the unchanged point,
    // m_bMoved staying 0 and the text being cleared.
    EXPECT_TRUE(e.MoveGripPoint(c.index, c.offset, text)) << c.name;
    const bool moved = !(e.ControlPoints()[size_t(c.index)] == g.ControlPoints()[size_t(c.index)]);
    EXPECT_EQ(moved, c.accepted) << c.name;
    EXPECT_EQ(e.m_bMoved, c.accepted ? 1 : 0) << c.name;
    EXPECT_EQ(text.isEmpty(), !c.accepted) << c.name;
  }
  QString text;
  g.MoveGripPoint(2, CFPoint(0, -0.1f), text);
  // Point 2 moves from (1, 0.9) to (1, 0.8): 10^-1 = 0.100 mm and 0.8 / 2.5 = 32 %.
  EXPECT_EQ(text, QStringLiteral("粒径:0.100,百分含量32.000)\n"));
}

// The grading chart as a page draws it: frame and Chinese labels in the
// background drawing, the grading curve as an element with its value row.
TEST(GradingCurve, ChartWritesCleanDxfAndRendersChineseText) {
  std::unique_ptr<DXF> bg(NewMemDxf());
  bg->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0, 0.75f);
  bg->SetCurStyle(QStringLiteral("Songti"));
  bg->SetCurColor(QStringLiteral("0"));
  bg->Draw_Line(-2.3f, 0, 3, 0);
  bg->Draw_Line(-2.3f, 2.5f, 3, 2.5f);
  bg->Draw_Line(-2.3f, 0, -2.3f, 2.5f);
  bg->Draw_Line(3, 0, 3, 2.5f);
  bg->SetCurColor(8);
  for (int i = 1; i < 10; ++i) bg->Draw_Line(-2.3f, i * 0.25f, 3, i * 0.25f);
  bg->SetCurColor(QStringLiteral("0"));
  const QString title = QStringLiteral("颗粒大小分布曲线");
  // The title is centred on 0.35, the middle of the frame from -2.3 to 3. The width is measured
  // with the factor and style set above, and w is used again below to find the title's pixels.
  const double w = bg->GetTextWidth(title, 0.2, 0.75, QStringLiteral("Songti"));
  bg->Draw_Text(float(0.35 - w / 2), 2.7f, 0.2f, 0, title);
  bg->Draw_Text(0, -0.3f, 0.12f, 0, QStringLiteral("粒径 (mm)"));
  bg->Draw_Text(-2.5f, 0.6f, 0.12f, 90, QStringLiteral("小于某粒径的土质量百分数(%)"));

  CGraphWnd wnd;
  wnd.resize(900, 600);
  wnd.SetDxf(bg.get());
  auto* curve = new CGradingCurve;
  CFPointArray pts{{-1.3f, 2.5f}, {-0.3f, 2.1f}, {0.5f, 1.2f}, {1.2f, 0.5f}, {2.0f, 0.15f}};
  curve->SetControlPoints(5, pts);
  curve->m_fPanPercent = 4.0f;
  curve->set_m_dwGouJianID(wnd.GetNextID(1));
  wnd.AddGouJian(curve);
  wnd.All();
  const QStringList texts = curve->Picture()->Texts();
  EXPECT_TRUE(texts.contains(curve->Values().soilName));
  EXPECT_FALSE(curve->Values().soilName.isEmpty());
  EXPECT_TRUE(texts.contains(QStringLiteral("<0.075")));

  // One drawing: background plus the element picture, as a sheet would insert it.
  std::unique_ptr<DXF> all(NewMemDxf());
  all->InsertDxf(bg.get(), 0, 0);
  all->InsertDxf(curve->Picture(), 0, 0);
  QTemporaryDir dir;
  const QString dxf = dir.filePath(QStringLiteral("grading.dxf"));
  ASSERT_TRUE(all->Write_MemDxf_To_File(dxf));
  QString err;
  const QJsonObject r = ezdxfRead(dxf, &err);
  ASSERT_FALSE(r.isEmpty()) << err.toStdString();
  // Fixes must be empty too: a file the reader could open only after repairing it would otherwise
  // pass.
  EXPECT_TRUE(r["errors"].toArray().isEmpty());
  EXPECT_TRUE(r["fixes"].toArray().isEmpty());
  QStringList readTexts;
  for (const auto& t : r["texts"].toArray()) readTexts << t.toString();
  EXPECT_TRUE(readTexts.contains(title));
  EXPECT_TRUE(readTexts.contains(curve->Values().soilName));
  // The curve has to be written as one polyline, not as a chain of separate segments; the frame
  // and grid contribute none.
  EXPECT_EQ(r["counts"].toObject()["LWPOLYLINE"].toInt(), 1);

  // The picture: not blank, and dark pixels where the title stands.
  const QImage img = wnd.RenderScene(1200, 800);
  // Setting PEDA_TEST_OUTPUT to a folder keeps the rendered picture for viewing; the checks do not
  // depend on it.
  const QString out = qEnvironmentVariable("PEDA_TEST_OUTPUT");
  if (!out.isEmpty()) img.save(QDir(out).filePath(QStringLiteral("grading_chart.png")));
  int dark = 0, coloured = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.lightness() < 100) ++dark;
      if (c.saturation() > 150 && c.value() > 100) ++coloured;  // the magenta curve
    }
  EXPECT_GT(dark, 2000);
  EXPECT_GT(coloured, 200);
  // Dark pixels in the title's box, found through the window's own mapping.
  CFCoor coor;
  CFRect ext = wnd.ContentRect();
  // This rectangle must match the mapping RenderScene uses for a 1200 by 800 picture, a margin of
  // 10 pixels on each side. If that margin changes, the title box below points at the wrong
  // pixels.
  ASSERT_TRUE(coor.FitRect(ext, QRectF(10, 10, 1180, 780)));
  const QRectF box = coor.ToDevice(CFRect(0.35 - w / 2, 2.7, 0.35 + w / 2, 2.9)).toAlignedRect();
  int titleInk = 0;
  for (int y = int(box.top()); y < int(box.bottom()); ++y)
    for (int x = int(box.left()); x < int(box.right()); ++x)
      if (img.pixelColor(x, y).lightness() < 128) ++titleInk;
  EXPECT_GT(titleInk, int(box.width() * box.height() * 0.05));
}

struct CompactionPage : CompactionCurveHost {
  curves::CompactionCorrection k;
  curves::CompactionValues got;
  QString density, moisture;
  // The axis maps chart units to test values: density runs from 1.5 to 2.0 over a height of 10,
  // and moisture starts at 10. A peak at y = 6 would read 0.5 * 6 / 10 + 1.5 = 1.80.
  curves::CompactionAxis compactionAxis() const override { return {1.5, 2.0, 10.0, 10.0}; }
  curves::CompactionCorrection compactionCorrection() override { return k; }
  void setCompactionResults(const curves::CompactionValues& v, const QString& d, const QString& m) override {
    got = v;
    density = d;
    moisture = m;
  }
};

TEST(CompactionCurve, PeakGoesToTheFormWithDashedGuides) {
  CompactionPage page;
  CCompactionCurve c;
  c.m_pPage = &page;
  CFPointArray pts{{2, 3}, {4, 5.5f}, {6, 6}, {8, 5}, {10, 3}};
  c.SetControlPoints(5, pts);
  CDXF_3D pic;
  c.DrawDxf(&pic);
  // The expected values come from the spline's own peak, which need not coincide with the control
  // point (6, 6). GetMaxPoint is called after DrawDxf, which has computed the curve by then.
  double py = 0;
  CFPoint peak;
  c.GetMaxPoint(&py, &peak);
  EXPECT_EQ(page.density, curves::formatFixed(curves::roundDecimals(0.5 * peak.y / 10 + 1.5, 2), 2));
  EXPECT_EQ(page.moisture, curves::formatFixed(curves::roundDecimals(10 + peak.x, 2), 2));
  // The curve is drawn first and its two guides after it, so index 1 is a guide.
  ASSERT_EQ(pic.Entities().size(), 3u);
  EXPECT_EQ(pic.LineTypes()[pic.Entities()[1].ltype].name, QStringLiteral("DASHED"));
  EXPECT_EQ(pic.Entities()[1].color, 3);
}

struct UnconfinedPage : UnconfinedCurveHost {
  // An empty optional means that the specimen has no strength; rem stays empty throughout the
  // test.
  std::optional<CFPoint> und, rem;
  std::optional<CFPoint> strengthPoint(bool remoulded) const override { return remoulded ? rem : und; }
  double chartHeight() const override { return 5.0; }
};

// The guide marks the strength the page read from the readings, wherever the
// curve's own peak lies; a specimen without a strength gets no guide.
TEST(UnconfinedCurves, TheGuideMarksTheMeasuredStrengthNotTheCurvesPeak) {
  UnconfinedPage page;
  page.und = CFPoint(4.0f, 8.162f, 0.0f);
  CUndisturbedCurve u;
  CRemouldedCurve r;
  u.m_pPage = r.m_pPage = &page;
  CFPointArray und{{0, 0}, {2, 6}, {4, 8.162f}, {6, 7.5f}};  // the spline overshoots 8.162 between 2 and 6
  CFPointArray rem{{0, 0}, {4, 3}, {8, 4}, {12, 3.5f}};
  u.SetControlPoints(4, und);
  r.SetControlPoints(4, rem);
  // GetMaxPoint is needed before anything is drawn, so the curve has to be computed explicitly
  // here.
  u.Compute();
  double peakY = 0;
  CFPoint peak;
  u.GetMaxPoint(&peakY, &peak);
  // This guards the test itself: without the overshoot a guide drawn at the curve's peak would
  // look the same as one drawn at the measured strength.
  ASSERT_GT(peakY, 8.162 + 1e-3);
  CDXF_3D pic;
  ASSERT_TRUE(u.DrawDxf(&pic));
  const auto& e = pic.Entities();
  ASSERT_FALSE(e.empty());
  // The guide is the last entity added, a horizontal line from the axis at (0, 8.162) to the
  // measured point (4, 8.162). p holds the start in 0 to 2 and the end in 3 to 5.
  const auto& guide = e.back();
  EXPECT_EQ(pic.LineTypes()[guide.ltype].name, QStringLiteral("DASHED"));
  EXPECT_EQ(guide.type, draw::EntityType::Line);
  EXPECT_FLOAT_EQ(float(guide.p[0]), 0.0f);
  EXPECT_FLOAT_EQ(float(guide.p[1]), 8.162f);
  EXPECT_FLOAT_EQ(float(guide.p[3]), 4.0f);
  EXPECT_FLOAT_EQ(float(guide.p[4]), 8.162f);
  // Both curves draw into the same picture, so the loop starts after the first curve's entities;
  // its dashed guide would fail the check.
  const size_t before = pic.Entities().size();
  ASSERT_TRUE(r.DrawDxf(&pic));  // no remoulded strength: the curve alone
  for (size_t i = before; i < pic.Entities().size(); ++i)
    EXPECT_NE(pic.LineTypes()[pic.Entities()[i].ltype].name, QStringLiteral("DASHED"));
}

}  // namespace
