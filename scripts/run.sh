#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and starts it. Extra arguments go to the game;
# without a display it runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target dollsalon
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " ${args[*]} " != *" --headless "* ]]; then
  echo "run: no display found, running headless"
  args=(--headless "${args[@]}")
fi
exec ./build/apps/dollsalon/dollsalon "${args[@]}"
