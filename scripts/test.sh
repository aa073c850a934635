#!/usr/bin/env bash
# Sets up a fresh machine, builds everything with warnings on and runs every test.
#   ./scripts/test.sh            release build with debug info, in build/
#   PRESET=asan ./scripts/test.sh   the same under address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-default}"
bash scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"
