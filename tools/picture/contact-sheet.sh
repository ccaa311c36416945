#!/usr/bin/env bash
# Draws the game's puzzle pictures as the player sees them when solved, on one contact sheet, in
# stage order (the order of content/pictures/pictures.json), each labelled with its name and its
# number of pieces. Reads the shipped models only; nothing is regenerated.
#
#   tools/picture/contact-sheet.sh OUT.png [--tool PATH] [--columns N] [--from STAGE] [--to STAGE]
#
# --from/--to  only the pictures of stages FROM..TO (one land, say)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="${1:-}"
[ -n "$OUT" ] && shift || { echo "contact-sheet: give the PNG to write" >&2; exit 2; }
TOOL="${PICTURE_TOOL:-}"
COLUMNS=8
FROM=0
TO=1000000
while [ $# -gt 0 ]; do
  case "$1" in
    --tool) TOOL="$2"; shift 2 ;;
    --columns) COLUMNS="$2"; shift 2 ;;
    --from) FROM="$2"; shift 2 ;;
    --to) TO="$2"; shift 2 ;;
    *) echo "contact-sheet: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "$TOOL" ]; then
  for candidate in "$ROOT"/build/debug/bin/shardlands-picture "$ROOT"/build/*/bin/shardlands-picture; do
    if [ -x "$candidate" ]; then TOOL="$candidate"; break; fi
  done
fi
if [ -z "$TOOL" ] || [ ! -x "$TOOL" ]; then
  echo "contact-sheet: build shardlands-picture first or pass --tool" >&2
  exit 1
fi

mapfile -t MODELS < <(python3 - "$ROOT" "$FROM" "$TO" <<'PY'
import json, os, sys
root, lo, hi = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for p in json.load(open(os.path.join(root, "content/pictures/pictures.json")))["pictures"]:
    if lo <= p["stage"] <= hi:
        print(os.path.join(root, "content/resources/Model2D", p["name"] + ".gltf"))
PY
)
if [ "${#MODELS[@]}" -eq 0 ]; then
  echo "contact-sheet: no picture between stages $FROM and $TO" >&2
  exit 1
fi
"$TOOL" --sheet "$OUT" --columns "$COLUMNS" "${MODELS[@]}"
