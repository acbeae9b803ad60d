#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "peda/forms/strength/DirectShearChart.h"
#include "platform/draw/Dxf.h"

namespace {
// A label left of the strength axis: level text, not below the pressure axis's labels.
bool isStrengthLabel(const draw::Entity& e, float h) {
  return e.type == draw::EntityType::Text && e.p[0] < 0.0 && e.p[4] == 0.0 && e.p[1] > -h;
}
// The labels of the strength axis, bottom to top.
QStringList strengthLabels(const CBase_SGT& d, float h) {
  QStringList out;
  for (const draw::Entity& e : d.Entities())
    if (isStrengthLabel(e, h)) out << e.text;
  return out;
}
}  // namespace

// The strength axis names its gridlines as the pressure axis does: each
// value from 0 up, every other one only when the labels would not fit
// between the lines.
TEST(DirectShearChart, TheStrengthAxisNamesItsGridlines) {
  struct Case {
    const char* name;
    QVector<float> pressures, strengths;
    QStringList labels;
  };
  const Case cases[] = {
      {"the worked example: 0 to 100 kPa", {100, 200, 300, 400}, {28, 46, 65, 81}, {"0", "50", "100"}},
      {"a strong soil: 0 to 300 kPa", {100, 200, 300, 400}, {95, 170, 240, 290}, {"0", "50", "100", "150", "200", "250", "300"}},
      // 1600 kPa wide: the text is 64 kPa high, more than the 50 kPa between lines.
      {"a wide chart: every other line", {400, 800, 1200, 1600}, {80, 150, 230, 290}, {"0", "100", "200", "300"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DXF> d(NewMemDxf());
    shearcalc::ChartAxes axes;
    ASSERT_TRUE(shearchart::DrawChart(d.get(), c.pressures, c.strengths, &axes)) << c.name;
    EXPECT_EQ(strengthLabels(*d, axes.textHeight), c.labels) << c.name;
    // Each label ends left of the axis and sits on its line.
    for (const draw::Entity& e : d->Entities())
      if (isStrengthLabel(e, axes.textHeight)) {
        EXPECT_LT(e.p[0] + e.text.size() * axes.textHeight * 0.5, 0.0) << c.name << " " << e.text.toStdString();
        EXPECT_NEAR(e.p[1] + axes.textHeight / 2.0, e.text.toDouble(), 1e-3) << c.name;
      }
  }
}
