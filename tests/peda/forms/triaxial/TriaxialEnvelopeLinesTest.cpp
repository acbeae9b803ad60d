/*
 * Checks what envelope lines and chart helpers write into a drawing by searching its entities for
 * text, type and coordinates. With an owner page set, drawing a line takes the chart size from
 * that page, reports the angle and intercept back to it, and puts the label to the right of the
 * chart. The fake page records the reports, so a test can compare picture and values. The chart
 * helpers need no page: they get chart data and failure rows directly.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <memory>

#include "peda/forms/triaxial/TriaxialChartDxf.h"
#include "peda/forms/triaxial/TriaxialEnvelopeLines.h"
#include "platform/draw/Dxf.h"

namespace {

// Stands in for the page that owns a line. It keeps only the strength from the latest call, so a
// test that reuses one host reads what the last drawing reported.
struct Host : TriaxialEnvelopeHost {
  double width = 250, height = 200;
  bool envelope = true;
  int calls = 0;
  bool effective = false;
  double phi = 0, c = 0;
  double envelopeChartWidth() const override { return width; }
  double envelopeChartHeight() const override { return height; }
  bool showsEnvelopeChart() const override { return envelope; }
  void setEnvelopeStrength(bool eff, double f, double co) override {
    ++calls;
    effective = eff;
    phi = f;
    c = co;
  }
};

// Returns the first text whose whole string matches, or null, so callers assert before reading
// coordinates. A label written in pieces must be looked up piece by piece.
const draw::Entity* textEntity(const CBase_SGT& d, const QString& t) {
  for (const draw::Entity& e : d.Entities())
    if (e.type == draw::EntityType::Text && e.text == t) return &e;
  return nullptr;
}

int count(const CBase_SGT& d, draw::EntityType type) {
  int n = 0;
  for (const draw::Entity& e : d.Entities()) n += e.type == type;
  return n;
}

}  // namespace

TEST(TriaxialEnvelopeLines, DrawingWritesTheStrengthAndTheLabel) {
  struct Case {
    const char* name;
    std::unique_ptr<CTriaxialEnvelopeLine> line;
    bool effective;
    const char* subscript;
    double firstLineY;   // in text heights below the chart top
    double subHeight;    // in text heights
  };
  // Each line rises 57.735 over 100, the tangent of 30 degrees, from height 10 at x = 0, so every
  // case must report phi 30 and c 10.
  Case cases[] = {
      {"UU", std::make_unique<CUuEnvelopeLine>(0.0f, 10.0f, 100.0f, 67.735f), false, "u", 1, 0.7},
      {"CU total", std::make_unique<CCuEnvelopeLine>(0.0f, 10.0f, 100.0f, 67.735f), false, "cu", 1, 0.7},
      {"CU effective, below the total label", std::make_unique<CEffectiveEnvelopeLine>(0.0f, 10.0f, 100.0f, 67.735f), true, "'", 4, 1.0},
      {"CD", std::make_unique<CCdEnvelopeLine>(0.0f, 10.0f, 100.0f, 67.735f), true, "d", 1, 0.7},
  };
  for (Case& c : cases) {
    Host host;
    c.line->m_pOwnerPage = &host;
    CDXF_3D picture;
    ASSERT_TRUE(c.line->DrawDxf(&picture)) << c.name;
    EXPECT_EQ(host.calls, 1) << c.name;
    EXPECT_EQ(host.effective, c.effective) << c.name;
    EXPECT_NEAR(host.phi, 30.0, 1e-3) << c.name;
    EXPECT_NEAR(host.c, 10.0, 1e-3) << c.name;
    // A chart 250 wide: text height 10, labels from x = 266.7.
    const draw::Entity* symbol = textEntity(picture, QStringLiteral("C"));
    ASSERT_NE(symbol, nullptr) << c.name;
    EXPECT_NEAR(symbol->p[0], 250 + 250 / 15.0, 1e-3) << c.name;
    // Y grows upwards: the first label line sits at 200 - 1 * 10 = 190 in three cases and at 200 -
    // 4 * 10 = 160 for the effective line, clear of the total label's second line at 175.
    EXPECT_NEAR(symbol->p[1], 200 - c.firstLineY * 10, 1e-3) << c.name;
    EXPECT_NEAR(symbol->p[3], 10, 1e-4) << c.name;
    const draw::Entity* value = textEntity(picture, QStringLiteral(" = 10.0kPa"));
    ASSERT_NE(value, nullptr) << c.name;
    EXPECT_NEAR(value->p[0], 266.6667 + 15, 1e-3) << c.name;
    const draw::Entity* angle = textEntity(picture, QStringLiteral(" = 30.0°"));
    ASSERT_NE(angle, nullptr) << c.name;
    EXPECT_NEAR(angle->p[1], 200 - (c.firstLineY + 1.5) * 10, 1e-3) << c.name;
    const draw::Entity* phi = textEntity(picture, QStringLiteral("φ"));
    ASSERT_NE(phi, nullptr) << c.name;
    EXPECT_NEAR(phi->p[0], 266.6667 - 4, 1e-3) << c.name;
    // C and φ both carry the subscript, hence two. It is 0.7 * 10 = 7 high, except the prime,
    // which has the full text height of 10.
    int subscripts = 0;
    for (const draw::Entity& e : picture.Entities())
      if (e.type == draw::EntityType::Text && e.text == QLatin1String(c.subscript)) {
        ++subscripts;
        EXPECT_NEAR(e.p[3], c.subHeight * 10, 1e-4) << c.name;
      }
    EXPECT_EQ(subscripts, 2) << c.name;
    // A copy (undo, redo) keeps its page and its kind.
    std::unique_ptr<CGouJian> copy(c.line->Clone());
    auto* copied = dynamic_cast<CTriaxialEnvelopeLine*>(copy.get());
    ASSERT_NE(copied, nullptr) << c.name;
    EXPECT_EQ(copied->m_pOwnerPage, &host) << c.name;
    // The four subscripts differ, so this shows which class the clone has; the cast only proves
    // that it is some envelope line.
    EXPECT_EQ(copied->Subscript(), QLatin1String(c.subscript)) << c.name;
  }
}

TEST(TriaxialEnvelopeLines, EdgeCasesOfTheLabel) {
  Host host;
  // The effective line on another chart of the CU page: values, no label.
  host.envelope = false;
  CEffectiveEnvelopeLine effective(0.0f, 10.0f, 100.0f, 67.735f);
  effective.m_pOwnerPage = &host;
  CDXF_3D picture;
  effective.DrawDxf(&picture);
  EXPECT_EQ(host.calls, 1);
  EXPECT_EQ(count(picture, draw::EntityType::Text), 0);
  // The total label shows on any chart.
  CCuEnvelopeLine total(0.0f, 10.0f, 100.0f, 67.735f);
  total.m_pOwnerPage = &host;
  CDXF_3D totalPicture;
  total.DrawDxf(&totalPicture);
  EXPECT_NE(textEntity(totalPicture, QStringLiteral(" = 10.0kPa")), nullptr);
  // Half a degree below the horizontal reads 0.0; a vertical line gives no value and no label.
  host.envelope = true;
  // The end drops 400 * tan(0.5°), about 3.49, so the raw angle is -0.5 degrees.
  CUuEnvelopeLine flat(0.0f, 80.0f, 400.0f, 80.0f - 400.0f * float(std::tan(0.5 * M_PI / 180.0)));
  flat.m_pOwnerPage = &host;
  CDXF_3D flatPicture;
  flat.DrawDxf(&flatPicture);
  EXPECT_DOUBLE_EQ(host.phi, 0.0);
  EXPECT_NE(textEntity(flatPicture, QStringLiteral(" = 0.0°")), nullptr);
  CUuEnvelopeLine vertical(100.0f, 0.0f, 100.0f, 50.0f);
  vertical.m_pOwnerPage = &host;
  CDXF_3D verticalPicture;
  vertical.DrawDxf(&verticalPicture);
  // The host still holds phi 0 and c near 80 from the flat line, so -1 in both proves that the
  // vertical line reported "no value" rather than skipping the call.
  EXPECT_DOUBLE_EQ(host.phi, -1.0);
  EXPECT_DOUBLE_EQ(host.c, -1.0);
  EXPECT_EQ(count(verticalPicture, draw::EntityType::Text), 0);
  // Without a page the line only draws itself.
  CCdEnvelopeLine alone(0.0f, 0.0f, 10.0f, 10.0f);
  CDXF_3D alonePicture;
  EXPECT_TRUE(alone.DrawDxf(&alonePicture));
  EXPECT_EQ(count(alonePicture, draw::EntityType::Text), 0);
}

TEST(TriaxialChartDxf, MarksLegendAndCircles) {
  using namespace triaxchart;
  // Nine curves: markers repeat after the eighth and the legend lists every pressure.
  const Chart chart = strainChart(triaxcalc::Method::CU, 4, 15, 320);
  std::vector<triaxcurves::Curve> curves(9, triaxcurves::Curve{{1, 2}, {3, 4}});
  std::vector<double> pressures;
  for (int k = 0; k < 9; ++k) pressures.push_back(50.5 + 50 * k);
  std::unique_ptr<DXF> d(NewMemDxf());
  DrawFrame(d.get(), chart);
  DrawStrainMarks(d.get(), chart, curves, pressures);
  int squares = 0;
  for (const draw::Entity& e : d->Entities()) squares += e.type == draw::EntityType::Text && e.text == QStringLiteral("■");
  // Only a bare marker matches; legend entries hold the same square inside a longer string and are
  // not counted.
  EXPECT_EQ(squares, 4);  // curves 1 and 9, two points each
  const draw::Entity* last = textEntity(*d, QStringLiteral("■ ─  450.5kPa"));
  ASSERT_NE(last, nullptr);
  EXPECT_NEAR(last->p[1], legendPlace(8, chart.height).y, 1e-4);
  EXPECT_NE(textEntity(*d, QStringLiteral("主应力差与轴向应变关系曲线")), nullptr);
  EXPECT_EQ(d->Styles()[size_t(d->FindStyle(QStringLiteral("Songti")))].font, QStringLiteral("宋体"));

  // Mohr circles: solid half circles, and CU dashed ones where a pore pressure was read (not 0).
  const std::vector<triaxenv::FailureRow> rows{{100, 300, 40.0}, {200, 520, std::nullopt}, {300, 740, -10.0}, {400, 900, 0.0}};
  std::unique_ptr<DXF> m(NewMemDxf());
  DrawMohrCircles(m.get(), rows, true);
  int solid = 0, dashed = 0;
  for (const draw::Entity& e : m->Entities()) {
    // Must hold before the angles are read: p[3] is the start angle of an arc but the height of a
    // text.
    ASSERT_EQ(e.type, draw::EntityType::Arc);
    EXPECT_DOUBLE_EQ(e.p[3], 0.0);
    EXPECT_DOUBLE_EQ(e.p[4], 180.0);
    if (e.ltype == m->FindLType(QStringLiteral("DASHED"))) {
      ++dashed;
      EXPECT_FLOAT_EQ(e.scale, 30.0f);
    } else {
      ++solid;
    }
  }
  EXPECT_EQ(solid, 4);
  // Only the readings 40 and -10 give a dashed circle; the missing one and the 0 do not.
  EXPECT_EQ(dashed, 2);
  // Total centre (300 + 740) / 2 = 520, less the pore pressure of -10, gives 530. Index 5 is the
  // last of the six arcs.
  EXPECT_DOUBLE_EQ(m->Entities()[5].p[0], 530.0);  // dilation moves the circle right
  std::unique_ptr<DXF> none(NewMemDxf());
  // A single failure row draws nothing, not even its solid circle, although its pore pressure is
  // usable.
  DrawMohrCircles(none.get(), {{100, 300, 40.0}}, true);
  EXPECT_TRUE(none->IsEmpty());

  // The stress path writes its axis titles as fractions in pieces.
  std::unique_ptr<DXF> p(NewMemDxf());
  DrawFrame(p.get(), stressPathChart(320, 150));
  EXPECT_EQ(textEntity(*p, QStringLiteral("(σ'1+σ'3)/2(kPa)")), nullptr);
  EXPECT_NE(textEntity(*p, QStringLiteral("(kPa)")), nullptr);
  EXPECT_NE(textEntity(*p, QStringLiteral("+")), nullptr);
  EXPECT_NE(textEntity(*p, QStringLiteral("应力路径曲线")), nullptr);
}
