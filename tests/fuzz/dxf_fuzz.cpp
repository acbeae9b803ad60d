// The DXF reader on arbitrary bytes: it reads or refuses with a reason, and
// what it read is written, read back and drawn without fault.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/draw/Dxf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DXF drawing;
  if (!drawing.ReadDxfBytes(fuzz::bytes(data, size))) {
    FUZZ_CHECK(!drawing.ReadError().isEmpty());
    return 0;
  }
  const QByteArray written = drawing.ToDxfBytes();
  DXF back;
  FUZZ_CHECK(back.ReadDxfBytes(written));
  FUZZ_CHECK(back.Entities().size() == drawing.Entities().size());
  drawing.RenderToImage(48, 32, 2);
  return 0;
}
