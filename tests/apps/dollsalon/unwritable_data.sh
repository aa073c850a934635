#!/usr/bin/env bash
# A launch whose data and cache folders are files: the game still runs to its frame bound (exit 0) and
# its log says that nothing is kept: unwritable_data.sh DOLLSALON WORK_FOLDER
set -u
game="$1"
root="$2/unwritable-data"
rm -rf "$root"
mkdir -p "$root"
touch "$root/persistent" "$root/cache"
log=$("$game" --headless --frames 120 --size 270x480 --data "$root" --seed 7 2>&1)
code=$?
echo "$log"
[ "$code" -eq 0 ] || { echo "exit code $code, expected 0"; exit 1; }
grep -q "the cache folder cannot be used" <<<"$log" || { echo "no line about the cache"; exit 1; }
grep -q "progress will not be kept" <<<"$log" || { echo "no line about the progress"; exit 1; }
