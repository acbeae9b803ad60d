/*
 * Checks that fitted lines and curves placed on a graph work out t90, t50 and Cv from their own
 * geometry and report them to the chart's owner. The tests put elements into a Host, which gives
 * out the frame and specimen heights and records whatever is reported back. Elements find each
 * other through the ids the Host keeps, so a result can appear only once its partners are
 * registered. Later changes reach the Host by grip drag, undo or InvalObj. The last test draws
 * whole charts to DXF and reads them back with ezdxf.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "peda/forms/consolidation/TimeCurveChart.h"
#include "peda/forms/consolidation/TimeCurveElements.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/draw/GraphWnd.h"

using namespace timecurve;

namespace {

// A chart owner as the form is one: a graph window, the ids and the results.
class Host : public TimeCurveHost {
 public:
  explicit Host(Method m) {
    frame.method = m;
    frame.length = 4.0;
    frame.height = chartHeight(m, 4.0);
    frame.top = 0.1;
    frame.perUnit = 0.2;
    // -1 marks an element that is not on the graph; registered ids are 0 or more.
    for (int& id : ids) id = -1;
  }
  ChartFrame TimeFrame() const override { return frame; }
  void StepHeights(double* a, double* b) const override {
    *a = h1;
    *b = h2;
  }
  CGraphWnd* TimeGraph() override { return &graph; }
  int ElementId(TimeElement w) const override { return ids[int(w)]; }
  void SetElementId(TimeElement w, int id) override { ids[int(w)] = id; }
  void SetT90Zero(double r) override { t90Zero = r; }
  void SetT90Result(double m, std::optional<double> cv) override {
    t90 = m;
    cv90 = cv;
    // Counted so that a test can tell "never reported" from a report that repeats the same value.
    ++t90Updates;
  }
  void SetT50Zero(double r) override { t50Zero = r; }
  void SetT50Result(double m, std::optional<double> cv) override {
    t50 = m;
    cv50 = cv;
  }
  void SetNoT50(const QString& why) override { noT50 = why; }

  // Results are expected as soon as this returns, so the owner pointer, the id and its
  // registration are all set before AddGouJian. The element comes from new and the Host never
  // deletes it.
  template <typename E>
  E* add(TimeElement which, E* e) {
    e->m_pForm = this;
    e->set_Gjlx(1);
    const int id = graph.GetNextID(1);
    e->set_m_dwGouJianID(id);
    e->set_m_dwGouJianNO(1);
    SetElementId(which, id);
    graph.AddGouJian(e);
    return e;
  }
  template <typename E>
  E* curve(TimeElement which, const CFPointArray& pts) {
    auto* c = new E;
    // The points go in before the curve joins the graph, so that it is complete when results are
    // first worked out.
    c->SetControlPoints(int(pts.size()), pts);
    return add(which, c);
  }

  ChartFrame frame;
  CGraphWnd graph;
  int ids[int(TimeElement::Count)];
  // The expected Cv values pass 20 and 19 as literals, so a change here must be made there too.
  double h1 = 20.0, h2 = 19.0;
  // -1 means nothing reported yet; real times and readings here are not negative.
  double t90Zero = -1, t90 = -1, t50Zero = -1, t50 = -1;
  std::optional<double> cv90, cv50;
  int t90Updates = 0;
  QString noT50;
};

TEST(TimeCurveElements, T90FollowsTheLineAndTheCurve) {
  Host h(Method::SquareRoot);
  // The 1.15 line of the fitted line (0, 4) - (2, 2) runs from (0, 4) to (4.6, 0).
  h.curve<CT90Curve>(TimeElement::SqrtCurve, {{0.5f, 3.5f}, {1.0f, 3.0f}, {1.5f, 2.5f}, {2.0f, 2.0f}, {2.5f, 1.7f}, {3.0f, 1.5f}, {3.5f, 1.4f}, {4.0f, 1.35f}});
  EXPECT_EQ(h.t90Updates, 0) << "no line yet";
  auto* line = h.add(TimeElement::T90Line, new CT90Line(0.0f, 4.0f, 2.0f, 2.0f));
  // Zero reading: the ordinate 4 at x = 0 stands for (H - 4) s + d_top.
  EXPECT_NEAR(h.t90Zero, (1.3 * 4.0 - 4.0) * 0.2 + 0.1, 1e-6);
  ASSERT_GE(h.t90Updates, 1);
  ASSERT_TRUE(h.cv90);
  // The last crossing with the 1.15 line y = 4 - x/1.15 gives t90 = x90^2 and Cv by 0.848.
  const double x90 = std::sqrt(h.t90);
  const auto* curve = dynamic_cast<CSplineElement*>(FindTimeElement(&h, TimeElement::SqrtCurve));
  std::vector<double> ys;
  // The curve may have several ordinates at one x. The assertion also keeps ys.back() off an empty
  // vector.
  ASSERT_GT(curve->GetYAtX(x90, ys, false), 0);
  EXPECT_NEAR(ys.back(), 4.0 - x90 / 1.15, 5e-3);
  EXPECT_NEAR(*h.cv90, *cvByT90(h.t90, 20, 19), 1e-12);
  // Dragging the line's start off x = 0 along itself changes nothing.
  const double before = h.t90;
  h.graph.resize(800, 600);
  h.graph.All();
  h.graph.Select(line);
  ASSERT_TRUE(h.graph.BeginGripDrag(line->m_ptStart));
  // (0.5, 3.5) lies on y = 4 - x, so slope and intercept stay as they were.
  ASSERT_TRUE(h.graph.MoveGripDrag(CFPoint(0.5f, 3.5f)));
  h.graph.EndGripDrag();
  EXPECT_NEAR(h.t90, before, 1e-4);
  // A steeper line: t90 follows the drag; undo gives the first one back.
  ASSERT_TRUE(h.graph.BeginGripDrag(line->m_ptEnd));
  // At first the 1.15 line crosses the curve between x = 2.5 and 3, so t90 is above 6.25. The
  // steeper line crosses between x = 2 and 2.5, which brings t90 below 6.25.
  ASSERT_TRUE(h.graph.MoveGripDrag(CFPoint(2.0f, 1.8f)));
  h.graph.EndGripDrag();
  EXPECT_LT(h.t90, before);
  EXPECT_NEAR(line->m_ptEnd.y, 1.8f, 1e-5);
  // Restoring the end point is not enough: h.t90 changes only through SetT90Result, so undo must
  // report again.
  ASSERT_TRUE(h.graph.Undo());
  EXPECT_NEAR(h.t90, before, 1e-4);
}

TEST(TimeCurveElements, T50NeedsAllThreeLinesAndKeepsOneGuide) {
  Host h(Method::Logarithm);
  h.curve<CT50Curve>(TimeElement::LogCurve,
                     {{-1.0f, 4.8f}, {-0.5f, 4.6f}, {0.0f, 4.1f}, {0.5f, 3.0f}, {1.0f, 1.8f}, {1.5f, 1.2f}, {2.0f, 1.0f}, {3.0f, 0.8f}});
  h.add(TimeElement::MiddleLine, new CT50MiddleLine(0.0f, 4.0f, 1.0f, 2.0f));
  EXPECT_EQ(h.t50, -1) << "no tail tangent, no zero line";
  // The zero line alone stores its reading.
  auto* zero = h.add(TimeElement::ZeroLine, new CT50ZeroLine(-1.0f, 5.0f, 0.7f, 5.0f));
  // The log chart of length 4 is 5 high, so a line at y = 5 reads just the top value 0.1.
  EXPECT_NEAR(h.t50Zero, (5.0 - 5.0) * 0.2 + 0.1, 1e-6);
  EXPECT_EQ(h.t50, -1);
  h.add(TimeElement::TailLine, new CT50TailLine(1.5f, 1.2f, 3.0f, 0.9f));
  // d100: the crossing of y = 4 - 2x and y = 1.5 - 0.2x at x = 1.3889, y = 1.2222; d50 = (5 + 1.2222)/2.
  ASSERT_GT(h.t50, 0.0);
  const auto* curve = dynamic_cast<CSplineElement*>(FindTimeElement(&h, TimeElement::LogCurve));
  double x50 = 0.0;
  // d50 = 3.1111 lies between the curve points (0, 4.1) and (0.5, 3.0). The abscissa is lg t, so
  // t50 falls between 1 and 3.16 min.
  ASSERT_TRUE(curve->FirstXAtY((5.0 + (1.5 - 0.2 * (2.5 / 1.8))) / 2.0, &x50));
  EXPECT_NEAR(h.t50, std::pow(10.0, x50), 1e-3 * h.t50);
  EXPECT_NEAR(*h.cv50, *cvByT50(h.t50, 20, 19), 1e-12);
  // The test never adds this guide; it comes with the t50 result and registers its own id.
  const int guideId = h.ElementId(TimeElement::T50Guide);
  ASSERT_GE(guideId, 0);
  const int count = h.graph.GetCount();
  // Moving the zero line moves the guide; there is never a second one.
  zero->m_ptStart = CFPoint(-1.0f, 4.6f);
  zero->m_ptEnd = CFPoint(0.7f, 4.6f);
  // Still the old result although the end points have moved: plain assignment reports nothing
  // until InvalObj is called. With the zero line at 4.6, d50 drops to 2.9111, just past the curve
  // point at x = 0.5.
  const double first = h.t50;
  h.graph.InvalObj(zero);
  EXPECT_EQ(h.graph.GetCount(), count);
  EXPECT_EQ(h.ElementId(TimeElement::T50Guide), guideId);
  EXPECT_GT(h.t50, first) << "a zero line further down moves d50 down the curve, to a later time";
  const auto* guide = dynamic_cast<CLineElement*>(h.graph.FindGouJian(guideId));
  EXPECT_NEAR(std::pow(10.0, guide->m_ptStart.x), h.t50, 1e-3 * h.t50);
  EXPECT_FLOAT_EQ(guide->m_ptEnd.y, 0.0f);
  EXPECT_TRUE(h.noT50.isEmpty());
  // A tail tangent laid along the middle line (readings without a primary
  // stage): no d100, and the host is told why.
  auto* tail = dynamic_cast<CLineElement*>(FindTimeElement(&h, TimeElement::TailLine));
  // The same two points as the middle line, so the lines coincide and have no single crossing.
  tail->m_ptStart = CFPoint(0.0f, 4.0f);
  tail->m_ptEnd = CFPoint(1.0f, 2.0f);
  h.graph.InvalObj(tail);
  EXPECT_EQ(h.noT50, msg::kNoD100);
}

TEST(TimeCurveElements, BothChartsWriteDxfThatEzdxfReads) {
  QVector<Reading> readings;
  const char* times[] = {"0.1", "0.25", "1", "2.25", "4", "9", "16", "25", "64", "100", "200", "23h(1380)", "24h(1440)"};
  int n = 0;
  for (const char* t : times) {
    const double m = minutesOf(QLatin1String(t));
    // Root-time compression reaches its limit of 1.0 at √m = 6.25, about 39 min; after 40 min a
    // slow logarithmic tail follows. For example, 25 min gives 1.1 and 64 min about 1.304.
    readings.append({++n, m, 0.3 + std::min(1.0, 0.16 * std::sqrt(m)) + (m > 40 ? 0.02 * std::log10(m / 40) : 0.0)});
  }
  for (Method m : {Method::SquareRoot, Method::Logarithm}) {
    const std::optional<Chart> chart = buildChart(m, readings);
    ASSERT_TRUE(chart);
    std::unique_ptr<DXF> dxf(NewMemDxf(nullptr));
    timechart::DrawChart(dxf.get(), *chart);
    // The elements' pictures go on top, as the graph window shows them.
    Host h(m);
    // The elements must use the frame the points were laid out in, not the constructor's sample
    // frame.
    h.frame = chart->frame;
    CFPointArray pts;
    for (const ChartPoint& p : chart->points) pts.append(CFPoint(float(p.at.x()), float(p.at.y())));
    if (m == Method::SquareRoot) {
      h.curve<CT90Curve>(TimeElement::SqrtCurve, pts);
      // Starts 0.2 above the first point and passes through the fifth, so the chart needs at least
      // five points.
      h.add(TimeElement::T90Line, new CT90Line(0.0f, float(pts[0].y + 0.2), float(pts[4].x), float(pts[4].y)));
    } else {
      h.curve<CT50Curve>(TimeElement::LogCurve, pts);
    }
    // Offset 0, 0 keeps the pictures in the chart's own coordinates.
    for (int i = 0; i < h.graph.GetCount(); ++i) dxf->InsertDxf(h.graph.GetAt(i)->Picture(), 0, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.dxf"));
    ASSERT_TRUE(dxf->Write_MemDxf_To_File(path));
    QString err;
    const QJsonObject r = ezdxfRead(path, &err);
    // An empty object means the file could not be read, and err then carries the reason.
    ASSERT_FALSE(r.isEmpty()) << err.toStdString();
    EXPECT_TRUE(r["errors"].toArray().isEmpty());
    // A file that ezdxf could load only after repairing it fails as well.
    EXPECT_TRUE(r["fixes"].toArray().isEmpty());
    QStringList texts;
    for (const auto& v : r["texts"].toArray()) texts << v.toString();
    EXPECT_TRUE(texts.contains(QStringLiteral("试样变形(mm)")));
    // One circle for each reading; the elements' pictures must add none.
    EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), chart->points.size());
    if (m == Method::SquareRoot) {
      EXPECT_TRUE(texts.contains(QStringLiteral("时间平方根法求t90")));
      EXPECT_TRUE(texts.contains(QStringLiteral("1/2")));
      // The last reading at 1440 min: lines every 4 √min up to 40.
      EXPECT_TRUE(texts.contains(QStringLiteral("40")));
      // √1440 is about 37.95, so the axis stops at the next multiple of 4.
      EXPECT_FALSE(texts.contains(QStringLiteral("42")));
      EXPECT_GE(r["dashed"].toInt(), 1) << "the 1.15 line";
    } else {
      EXPECT_TRUE(texts.contains(QStringLiteral("时间对数法求t50")));
      for (const char* l : {"0.1", "1", "10", "100"}) EXPECT_TRUE(texts.contains(QLatin1String(l))) << l;
    }
  }
}

}  // namespace
