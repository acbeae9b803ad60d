// The converters of instrument files on arbitrary bytes: each either refuses
// with a message or gives a document whose root is the standard interface's,
// and a document it gives saves and parses back.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "peda/interface/InstrumentConvert.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  return 0;
}

namespace {
void check(const instrconv::Conversion& c) {
  if (!c.ok()) {
    FUZZ_CHECK(!c.messages.first().isEmpty());
    return;
  }
  FUZZ_CHECK(c.doc.documentElement().tagName() == QStringLiteral("Orvane土工试验标准接口"));
  QDomDocument back;
  FUZZ_CHECK(static_cast<bool>(back.setContent(c.doc.toByteArray())));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray in = fuzz::bytes(data, size);
  for (int mode = 0; mode < 3; ++mode) {
    const instrconv::Locate locate{mode, QStringLiteral("-")};
    check(instrconv::convertZhilongConsolidation(QStringLiteral("in.gjp"), in, locate));
    check(instrconv::convertZhilongConsolidation(QStringLiteral("in.txt"), in, locate));
    check(instrconv::convertZhilongTriaxial(in, locate));
    check(instrconv::convertZhilongDirectShear(in, locate));
  }
  return 0;
}
