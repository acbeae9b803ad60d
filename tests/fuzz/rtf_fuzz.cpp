// The RTF reader on arbitrary bytes, and the layout of what it read.
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/draw/RtfReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  draw::RtfDocument model;
  QString error;
  if (!draw::parseRtf(fuzz::bytes(data, size), &model, &error)) {
    // A refusal has to come with a reason; the model is not used after one.
    FUZZ_CHECK(!error.isEmpty());
    return 0;
  }
  (void)model.plainText();
  (void)model.pageBreakCount();
  QTextDocument doc;
  draw::buildTextDocument(model, &doc);
  // The width is set before the size is asked for: Qt puts off layout work, and the size call
  // makes it lay out the whole text.
  doc.setTextWidth(model.paperTw.width());
  (void)doc.documentLayout()->documentSize();
  return 0;
}
