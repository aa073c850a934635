#!/usr/bin/env bash
# Runs the table tool on a small translation: the table's lines become the texts in order, the rest
# stay; a missing table exits with 1 and writes nothing.
set -euo pipefail
tool="$1"
work="$2/translation-table-$$"
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
printf '%s' '[{"key":"play","text":"Play"},{"key":"done","text":"Done"}]' > "$work/en.json"
printf 'Jugar\n' > "$work/table.txt"
"$tool" "$work/en.json" "$work/table.txt" "$work/es.json"
[ "$(jq -r '.[0].key + "=" + .[0].text' "$work/es.json")" = "play=Jugar" ] || { echo "first entry not filled"; cat "$work/es.json"; exit 1; }
[ "$(jq -r '.[1].key + "=" + .[1].text' "$work/es.json")" = "done=Done" ] || { echo "second entry changed"; cat "$work/es.json"; exit 1; }
set +e
"$tool" "$work/en.json" "$work/no-table.txt" "$work/none.json"
code=$?
set -e
[ "$code" = 1 ] || { echo "a missing table exited with $code"; exit 1; }
[ ! -e "$work/none.json" ] || { echo "a failed run wrote its output"; exit 1; }
echo "translation_table: filled and refused as expected"
