#!/usr/bin/env bash
# A first launch on a Spanish desktop (LANG=es_ES.UTF-8) asks its first question in Spanish, on an
# English one in English, and LC_ALL goes before LANG: device_language.sh DOLLSALON WORK_FOLDER
set -u
game="$1"
work="$2/device-language"
title='MainMenu/MainMenuCanvas/MainMenuPopUps/PrivacyPolicyPopUp(Clone)/Panel/Inside/Title/TitleText'
run() {  # name, expected title, environment assignments...
  local name="$1" expected="$2"
  shift 2
  mkdir -p "$work/$name"
  printf 'wait 90\ndump first.json\n' >"$work/$name/script.txt"
  (cd "$work/$name" && env -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$game" --headless --size 270x480 --data "$work/$name/data" \
    --seed 7 --script script.txt) >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; echo "$name: the run failed"; exit 1; }
  local shown
  shown=$(jq -r --arg p "$title" '.objects[] | select(.path == $p) | .text' "$work/$name/first.json")
  [ "$shown" = "$expected" ] || { echo "$name: the first question reads '$shown', expected '$expected'"; exit 1; }
}
command -v jq >/dev/null || { echo "jq is missing (scripts/setup.sh installs it)"; exit 1; }
rm -rf "$work"
run spanish "¿Cuántos años tienes?" LANG=es_ES.UTF-8
run english "How old are you?" LANG=en_US.UTF-8
run all-first "¿Cuántos años tienes?" LANG=en_US.UTF-8 LC_ALL=es_MX.UTF-8
echo "the first launch follows the desktop's language"
