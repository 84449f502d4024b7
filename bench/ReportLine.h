#pragma once

#include <cstdio>

// One machine-readable line per figure, beside a bench's own lines, for
// bench/report.sh to gather into its table:
//   REPORT<TAB>figure<TAB>value<TAB>unit<TAB>target<TAB>comparison[<TAB>detail]
// The comparison says how the value must stand to the target ("<" or "<=");
// the detail, which scripts add, is what the value was made of in that run
// (medians, percentiles, counts), shown beside it.
inline void reportLine(const char *figure, double value, const char *unit, double target, const char *comparison)
{
    std::printf("REPORT\t%s\t%.2f\t%s\t%g\t%s\n", figure, value, unit, target, comparison);
}
