#include "platform/ProcessMemory.h"

#include <cstddef>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void returnLargeAllocationsToTheSystem()
{
#if defined(__GLIBC__)
    // glibc's default starting threshold; setting it fixes it there.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace platform
