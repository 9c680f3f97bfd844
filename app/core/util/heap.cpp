#include "util/heap.h"

#include <cstdlib>  // for __GLIBC__, which only the C library's headers define

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heap {

namespace {
// The size glibc starts with: lists of a few thousand entries and up.
constexpr int kLargeBlockBytes = 128 * 1024;
}  // namespace

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold also turns off glibc's raising of it.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace heap
