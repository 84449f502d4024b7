#!/usr/bin/env bash
# Installs what is missing, builds the program and makes its Debian package
# (build/kalvoret_VERSION_ARCH.deb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target kalvoret
cpack --config build/CPackConfig.cmake -B build
ls build/kalvoret_*.deb
