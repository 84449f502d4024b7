// libFuzzer target: any bytes as a typed answer. Cleaning must never crash,
// must leave no space and no leading zero, and must keep the other characters
// in their order.
#include "results/Scoring.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string typed(reinterpret_cast<const char *>(data), size);
    const std::string cleaned = results::cleanAnswer(typed);
    if (cleaned.find(' ') != std::string::npos || (!cleaned.empty() && cleaned.front() == '0'))
        std::abort();
    std::string expected;
    for (char c : typed) {
        if (c != ' ')
            expected.push_back(c);
    }
    if (expected.size() < cleaned.size()
        || expected.compare(expected.size() - cleaned.size(), cleaned.size(), cleaned) != 0)
        std::abort();
    if (expected.find_first_not_of('0') != expected.size() - cleaned.size()
        && !(cleaned.empty() && expected.find_first_not_of('0') == std::string::npos))
        std::abort();
    return 0;
}
