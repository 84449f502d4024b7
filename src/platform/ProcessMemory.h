#pragma once

#include <cstddef>

namespace platform {

// Makes every large allocation (a window's images are megabytes each) a
// mapping of its own that goes back to the system when freed. glibc would
// otherwise raise its threshold after the first large block is freed and
// keep later ones on the heap, so memory stepped up by some 11 MB over the
// first stages of a run and never came back.
void returnLargeAllocationsToTheSystem();

// Has the system give the memory pages of [data, data + size) now, as a first
// write to each would, without changing what they hold: later writes there
// then do not stop at every new page. Safe while other threads read and write
// the range. It goes from the end backwards, so a thread filling the range
// from its start meets it halfway instead of racing it page by page. False
// where the system cannot do it; nothing is changed then.
bool takePages(const void *data, std::size_t size);

// Has the calling thread run only on a core no other thread wants, for work
// ahead of need that must never hold anything else back.
void runOnlyInSpareTime();

}  // namespace platform
