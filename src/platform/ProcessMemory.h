#pragma once

namespace platform {

// Makes every large allocation (a window's images are megabytes each) a
// mapping of its own that goes back to the system when freed. glibc would
// otherwise raise its threshold after the first large block is freed and
// keep later ones on the heap, so memory stepped up by some 11 MB over the
// first stages of a run and never came back.
void returnLargeAllocationsToTheSystem();

}  // namespace platform
