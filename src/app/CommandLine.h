#pragma once

#include <optional>
#include <string>

// The program's only command-line options: --version and --help print and
// end the program before any window is made. Every other argument is ignored.
namespace commandline {

// The text to print for the first --version or --help after the program
// name, or nothing when neither is given and the program starts as usual.
std::optional<std::string> answerToArguments(int argc, const char *const *argv);

}  // namespace commandline
