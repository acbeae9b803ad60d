// The reader of standard interface files on arbitrary bytes: the document
// is refused with a message or read into an element tree whose every path
// can be walked, within the bounds on attributes, depth and elements.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "peda/interface/InterfaceImporter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  return 0;
}

namespace {
int walk(const CInterfaceNode& node, int depth) {
  FUZZ_CHECK(depth <= 80);
  int n = 1;
  for (const CInterfaceNode& c : node.children) n += walk(c, depth + 1);
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray in = fuzz::bytes(data, size);
  CInterfaceNode root;
  QString error;
  if (!CInterfaceImporter::ParseDocument(in, &root, &error)) {
    FUZZ_CHECK(!error.isEmpty());
    return 0;
  }
  FUZZ_CHECK(!root.name.isEmpty());
  // The tree is no larger than the reader's memory bound lets it be.
  FUZZ_CHECK(qint64(walk(root, 0)) * qint64(sizeof(CInterfaceNode)) <= (8LL << 20) + 4 * qint64(size));
  (void)CInterfaceImporter::GetNodeText(root, QStringLiteral("文件系统信息/版本"));
  (void)root.FindAll(QStringLiteral("固结试验信息/单个工程信息/单个试样信息"));
  return 0;
}
