#include "platform/ProcessMemory.h"

#include <cstddef>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>

namespace platform {

void returnLargeAllocationsToTheSystem()
{
#if defined(__GLIBC__)
    // glibc's default starting threshold; setting it fixes it there.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

bool takePages(const void *data, std::size_t size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (size == 0)
        return true;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = std::uintptr_t(data) & ~(page - 1);
    const auto end = std::uintptr_t(data) + size;
    // Sixteen pages a call: few enough that the two ends meet near the
    // middle, enough that the calls cost little beside the pages.
    const std::uintptr_t chunk = 16 * page;
    for (std::uintptr_t to = end; to > begin;) {
        const std::uintptr_t from = to - begin > chunk ? (to - chunk) & ~(page - 1) : begin;
        if (madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE) != 0)
            return false;
        to = from;
    }
    return true;
#else
    (void)data;
    (void)size;
    return false;
#endif
}

void runOnlyInSpareTime()
{
#if defined(__linux__)
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
#endif
}

}  // namespace platform
