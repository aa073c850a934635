#!/usr/bin/env bash
# Builds the game and its scene and end-to-end tests under the address and undefined-behaviour
# sanitizers (preset asan, in build-asan/) and runs the assembled scene's tests (label "scene"), the
# end-to-end tests against the game-server double ("e2e") and headless launches of the executable
# ("launch"). Faults that only the whole game reaches (an exit that reads freed memory) fail here.
#   ./scripts/test-asan.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset asan
cmake --build --preset asan -j "$(nproc)" --target dollsalon test_scene test_game_e2e test_game_net_e2e
# Sanitized frames run several times slower, and a test that counts requests can see a config request
# pass its time-out and be asked again when every core is busy; such a test gets one more try.
ctest --preset asan -j "$(nproc)" -L '^(scene|e2e|launch)$' --repeat until-pass:2 "$@"
