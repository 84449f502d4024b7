// Nothing of its own: the target it belongs to exists to precompile the
// tests' common headers (tests/CMakeLists.txt).
