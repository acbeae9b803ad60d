// Repainting a record page of 20 pictures, each a small table with three
// polygons of 65,535 points (a record edited elsewhere, or a hostile file),
// against the same page whose 20 pictures hold the table alone, as the
// programs' own records do. The pictures of one page share one play
// budget, so the costly page should repaint in a bounded time, well under
// a second, whatever its pictures hold. The document is built once, as the
// record view builds it at the screen's scale; each iteration paints it
// whole, as a repaint of the view does.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"

namespace {

constexpr int kPictures = 20;
constexpr int kPolygons = 3;
constexpr int kPoints = 65535;

// A metafile of `records` under header `h` (its size fields left as read).
QByteArray serialised(const draw::WmfHeader& h, const std::vector<draw::WmfRecord>& records) {
  QByteArray out;
  auto put = [&out](quint16 w) { out.append(char(w & 0xFF)).append(char(w >> 8)); };
  for (quint16 w : {h.type, h.headerWords, h.version, quint16(h.sizeWords & 0xFFFF), quint16(h.sizeWords >> 16),
                    h.objects, quint16(h.maxRecordWords & 0xFFFF), quint16(h.maxRecordWords >> 16), quint16(0)})
    put(w);
  for (const draw::WmfRecord& r : records) {
    const quint32 words = quint32(3 + r.params.size());
    put(quint16(words & 0xFFFF));
    put(quint16(words >> 16));
    put(r.function);
    for (quint16 w : r.params) put(w);
  }
  for (quint16 w : {3, 0, 0}) put(w);
  return out;
}

// A picture as the record pages draw theirs: a frame, rules and a text; and,
// when `costly`, three polygons of 65,535 points over it (the most one
// polygon record holds).
QByteArray picture(bool costly) {
  draw::CWmfDevice device(QSize(240, 90));
  QPainter p(&device);
  p.setPen(QPen(Qt::black, 1.0));
  p.drawRect(QRectF(0, 0, 239, 89));
  p.drawLine(QPointF(10, 26), QPointF(230, 26));
  p.setFont(QFont(QStringLiteral("Noto Serif CJK SC"), 9));
  p.drawText(QPointF(12, 20), QStringLiteral("含水率(%)"));
  p.end();
  if (!costly) return device.Metafile();
  draw::WmfHeader h;
  std::vector<draw::WmfRecord> records;
  draw::readWmf(device.Metafile(), &h, &records);
  for (int k = 0; k < kPolygons; ++k) {
    draw::WmfRecord poly;
    poly.function = draw::kWmfPolygon;
    poly.params.push_back(quint16(kPoints));
    for (int i = 0; i < kPoints; ++i) {
      poly.params.push_back(quint16((i * 7919 + k) % 3600));
      poly.params.push_back(quint16((i * 104729) % 1350));
    }
    records.push_back(std::move(poly));
  }
  h.sizeWords = 0;  // no reader relies on it
  return serialised(h, records);
}

// One page of the pictures, each in a paragraph of its own.
draw::RtfDocument recordPage(bool costly) {
  const QByteArray wmf = picture(costly);
  draw::RtfDocument rtf;
  for (int i = 0; i < kPictures; ++i) {
    draw::RtfBlock b;
    draw::RtfRun r;
    r.metafile = int(rtf.metafiles.size());
    r.widthTw = 3600;
    r.heightTw = 1350;
    rtf.metafiles.push_back(wmf);
    b.paragraph.runs.push_back(r);
    rtf.blocks.push_back(b);
  }
  return rtf;
}

void repaint(benchmark::State& state, bool costly) {
  const draw::RtfDocument rtf = recordPage(costly);
  QTextDocument doc;
  if (!draw::buildTextDocument(rtf, &doc, 96.0 / 1440.0)) state.SkipWithError("not built");
  doc.setTextWidth(794);  // an A4 page at 96 dpi
  const QSizeF size = doc.size();
  if (size.isEmpty()) state.SkipWithError("nothing laid out");
  QImage screen(size.toSize(), QImage::Format_RGB32);
  for (auto _ : state) {
    screen.fill(Qt::white);
    QPainter p(&screen);
    doc.drawContents(&p, QRectF(QPointF(0, 0), size));
  }
  qint64 cost = 0;
  for (const QByteArray& m : rtf.metafiles) cost += draw::wmfPlayCost(m);
  state.counters["pictures_cost"] = double(cost);
}

void BM_RepaintTwentyCostlyPictures(benchmark::State& state) { repaint(state, true); }
void BM_RepaintTwentyPlainPictures(benchmark::State& state) { repaint(state, false); }
BENCHMARK(BM_RepaintTwentyCostlyPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintTwentyPlainPictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
