#!/usr/bin/env bash
# One script played headless and in a window under a virtual display (Xvfb): both runs end with the
# same final dump (the same objects, active the same way, with the same texts; what moves with the
# clock, such as an idle animation's place, is left out of the comparison).
#   window_script.sh DOLLSALON WORK_FOLDER SCRIPT
set -u
game="$1"
work="$2/window-script"
script="$3"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup.sh installs it)"; exit 1; }
command -v jq >/dev/null || { echo "jq is missing (scripts/setup.sh installs it)"; exit 1; }
rm -rf "$work"
mkdir -p "$work/headless" "$work/window"
for run in headless window; do
  # The same device for both: the game data starts empty, the privacy answer is asked in both runs.
  flags=(--size 270x480 --data "$work/$run/data" --seed 7 --script "$script")
  if [ "$run" = headless ]; then
    (cd "$work/$run" && "$game" --headless "${flags[@]}") >"$work/$run.log" 2>&1
  else
    (cd "$work/$run" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 640x960x24" "$game" "${flags[@]}") \
      >"$work/$run.log" 2>&1
  fi
  code=$?
  if [ "$code" -ne 0 ]; then
    cat "$work/$run.log"
    echo "the $run run ended with exit code $code"
    exit 1
  fi
  [ -s "$work/$run/final.json" ] || { cat "$work/$run.log"; echo "the $run run wrote no final.json"; exit 1; }
done
grep -q "window: opened at" "$work/window.log" || { cat "$work/window.log"; echo "the window run opened no window"; exit 1; }
shape='[.objects[] | {path, active, text}]'
if ! diff <(jq "$shape" "$work/headless/final.json") <(jq "$shape" "$work/window/final.json") >"$work/diff.txt"; then
  head -60 "$work/diff.txt"
  echo "the window run's final dump differs from the headless one"
  exit 1
fi
echo "window and headless runs end the same: $(jq '.objects | length' "$work/window/final.json") objects"
