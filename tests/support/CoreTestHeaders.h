#pragma once

// The headers nearly every test compiles, precompiled once for all tests of
// the Qt-free logic (kalvoret_add_test in tests/CMakeLists.txt). A test still
// includes what it uses: this list only makes the parsing cheaper.
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
