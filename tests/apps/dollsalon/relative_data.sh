#!/usr/bin/env bash
# A launch with a relative data folder, from the working folder: it runs to its bound with nothing
# stopped by an exception: relative_data.sh DOLLSALON WORK_FOLDER
set -u
game="$1"
cd "$2" || exit 1
rm -rf relative-data
log=$("$game" --headless --frames 240 --size 270x480 --data relative-data --seed 3 2>&1)
code=$?
echo "$log"
[ "$code" -eq 0 ] || { echo "exit code $code, expected 0"; exit 1; }
if grep -q "^\[exception\]" <<<"$log"; then
  echo "an exception stopped part of the game"
  exit 1
fi
[ -f relative-data/prefs.json ] || [ -d relative-data/persistent ] || { echo "nothing under relative-data"; exit 1; }
