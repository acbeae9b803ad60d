/*
 * Asks glibc for higher mmap and trim thresholds, elsewhere doing nothing.
 */
#include "platform/ado/ProcessMemory.h"

#include <malloc.h>

void keepReleasedMemoryForReuse() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}
