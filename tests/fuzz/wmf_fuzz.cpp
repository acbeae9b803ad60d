// The metafile reader and player on arbitrary bytes (the pictures of RTF
// records come from files anyone may hand the program).
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/draw/Wmf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::bytes(data, size);
  draw::WmfHeader header;
  std::vector<draw::WmfRecord> records;
  QString error;
  const bool read = draw::readWmf(bytes, &header, &records, &error);
  FUZZ_CHECK(read || !error.isEmpty());
  (void)draw::wmfTexts(bytes);
  (void)draw::wmfWindowExtent(bytes);
  QImage img(64, 48, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  FUZZ_CHECK(draw::playWmf(bytes, &p, QRectF(0, 0, 64, 48)) == read);
  return 0;
}
