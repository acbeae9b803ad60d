// Drawing library speed: a drawing of 100 000 entities (lines, polylines,
// circles, arcs and Chinese texts, like many curve-sheet pages together)
// written as DXF and rendered to a 2000 x 1400 picture. Target: under 1 s each.
// And a curve sheet of many texts (axis marks, labels, the specimens' table)
// written as DXF with Chinese texts, which go out in GBK, against the same
// sheet with ASCII texts of the same lengths, which need no conversion.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "platform/draw/Dxf.h"

namespace {

std::unique_ptr<DXF> bigDrawing(int n) {
  std::unique_ptr<DXF> d(NewMemDxf());
  d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0, 0.75f);
  d->SetCurStyle(QStringLiteral("Songti"));
  d->Add_Default_LineType();
  d->Reserve(size_t(n));
  const float xs[5] = {0, 1, 2, 3, 4}, ys[5] = {0, 2, 3, 2, 0};
  for (int i = 0; i < n; ++i) {
    const float x = float(i % 400), y = float(i / 400);
    d->SetCurColor(i % 7 + 1);
    switch (i % 10) {
      case 0: d->Draw_Text(x, y, 0.4f, 0, QStringLiteral("压力%1").arg(i % 100)); break;
      case 1: d->Draw_Circle(x, y, 0.3f); break;
      case 2: d->Draw_Arc(x, y, 0.4f, 0, 180); break;
      case 3: {
        float px[5], py[5];
        for (int k = 0; k < 5; ++k) {
          px[k] = x + xs[k] * 0.2f;
          py[k] = y + ys[k] * 0.2f;
        }
        d->Draw_Pline(5, px, py, nullptr, nullptr, nullptr, 0, 0.0f);
        break;
      }
      case 4: d->SetCurLType(QStringLiteral("DASHED")); d->Draw_Line(x, y, x + 0.8f, y + 0.5f); d->SetCurLType(QStringLiteral("BYLAYER")); break;
      default: d->Draw_Line(x, y, x + 0.9f, y + 0.9f); break;
    }
  }
  return d;
}

void BM_WriteDxf100k(benchmark::State& state) {
  auto d = bigDrawing(100000);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.dxf"));
  for (auto _ : state) benchmark::DoNotOptimize(d->Write_MemDxf_To_File(path));
}
BENCHMARK(BM_WriteDxf100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenderPng100k(benchmark::State& state) {
  auto d = bigDrawing(100000);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.png"));
  for (auto _ : state) benchmark::DoNotOptimize(d->SaveAsImage(path, 2000, 1400));
}
BENCHMARK(BM_RenderPng100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 40,000 texts: "压力100kPa"-like labels, or their ASCII twins.
std::unique_ptr<DXF> textSheet(bool chinese) {
  std::unique_ptr<DXF> d(NewMemDxf());
  d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0, 0.75f);
  d->SetCurStyle(QStringLiteral("Songti"));
  const QString words[] = {chinese ? QStringLiteral("压力") : QStringLiteral("Pr"),
                           chinese ? QStringLiteral("孔隙比") : QStringLiteral("VoR"),
                           chinese ? QStringLiteral("含水率") : QStringLiteral("WaC"),
                           chinese ? QStringLiteral("土样编号") : QStringLiteral("SpNo")};
  constexpr int kTexts = 40000;
  d->Reserve(size_t(kTexts));
  for (int i = 0; i < kTexts; ++i)
    d->Draw_Text(float(i % 200), float(i / 200), 0.4f, 0,
                 words[i % 4] + QString::number(i % 1000) + QStringLiteral("kPa"));
  return d;
}

void writeTextSheet(benchmark::State& state, bool chinese) {
  auto d = textSheet(chinese);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sheet.dxf"));
  for (auto _ : state)
    if (!d->Write_MemDxf_To_File(path)) state.SkipWithError("sheet not written");
}

void BM_DxfSheetChineseTexts(benchmark::State& state) { writeTextSheet(state, true); }
BENCHMARK(BM_DxfSheetChineseTexts)->Unit(benchmark::kMillisecond);

void BM_DxfSheetAsciiTexts(benchmark::State& state) { writeTextSheet(state, false); }
BENCHMARK(BM_DxfSheetAsciiTexts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
