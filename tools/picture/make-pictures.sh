#!/usr/bin/env bash
# Regenerates the game's puzzle pictures, content/resources/Model2D/<name>.gltf, from the SVGs in
# content/pictures/svg/ with the settings in content/pictures/pictures.json. Works offline.
#
#   tools/picture/make-pictures.sh [--tool PATH] [--only NAME] [--previews DIR] [--sheet FILE.png]
#                                  [--sheet-only] [--stages FROM-TO]
#
# --tool        the built shardlands-picture (default: $PICTURE_TOOL, else the first build/*/bin one)
# --only        regenerate one picture
# --previews    also write DIR/<name>.png with the piece edges drawn in
# --sheet       also draw the pictures, solved, on one contact sheet in stage order
# --sheet-only  draw the contact sheet of the shipped models and convert nothing
# --stages      only the pictures of stages FROM to TO (one land, say)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
LIST="$ROOT/content/pictures/pictures.json"
OUT="$ROOT/content/resources/Model2D"
TOOL="${PICTURE_TOOL:-}"
ONLY=""
PREVIEWS=""
SHEET=""
SHEET_ONLY=""
STAGES="0-1000000"

while [ $# -gt 0 ]; do
  case "$1" in
    --tool) TOOL="$2"; shift 2 ;;
    --only) ONLY="$2"; shift 2 ;;
    --previews) PREVIEWS="$2"; shift 2 ;;
    --sheet) SHEET="$2"; shift 2 ;;
    --sheet-only) SHEET_ONLY=1; shift ;;
    --stages) STAGES="$2"; shift 2 ;;
    *) echo "make-pictures: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ -z "$TOOL" ]; then
  for candidate in "$ROOT"/build/debug/bin/shardlands-picture "$ROOT"/build/*/bin/shardlands-picture; do
    if [ -x "$candidate" ]; then TOOL="$candidate"; break; fi
  done
fi
if [ -z "$TOOL" ] || [ ! -x "$TOOL" ]; then
  echo "make-pictures: build shardlands-picture first (cmake --build build/<preset> --target shardlands-picture) or pass --tool" >&2
  exit 1
fi
echo "make-pictures: using $TOOL"
mkdir -p "$OUT"
[ -n "$PREVIEWS" ] && mkdir -p "$PREVIEWS"

# One command line per picture: name, svg, triangles, seed, angles, depth.
JOBS="$(python3 - "$LIST" "$ONLY" "$STAGES" <<'PY'
import json, sys
pictures = json.load(open(sys.argv[1]))["pictures"]
only = sys.argv[2]
first, last = (int(n) for n in sys.argv[3].split("-"))
for p in pictures:
    if only and p["name"] != only:
        continue
    if not first <= p["stage"] <= last:
        continue
    angles = ",".join(str(a) for a in p["angles"])
    print("\t".join([p["name"], p["svg"], str(p["triangles"]), str(p["seed"]), angles, str(p["depth"])]))
PY
)"
if [ -z "$JOBS" ]; then
  echo "make-pictures: no picture named '$ONLY' in stages $STAGES of $LIST" >&2
  exit 1
fi

convert_one() {
  local name="$1" svg="$2" triangles="$3" seed="$4" angles="$5" depth="$6"
  local args=("$ROOT/content/pictures/$svg" -o "$OUT/$name.gltf" --name "$name" --triangles "$triangles"
              --seed "$seed" --angles "$angles" --depth "$depth")
  [ -n "$PREVIEWS" ] && args+=(--preview "$PREVIEWS/$name.png" --preview-edges)
  "$TOOL" "${args[@]}"
}
export -f convert_one
export ROOT OUT TOOL PREVIEWS

# Pictures are independent: convert them side by side, one line of result each.
if [ -n "$SHEET_ONLY" ]; then
  [ -n "$SHEET" ] || { echo "make-pictures: --sheet-only needs --sheet FILE.png" >&2; exit 2; }
else
  printf '%s\n' "$JOBS" | xargs -P "$(nproc)" -d '\n' -I{} bash -c 'IFS=$'"'"'\t'"'"' read -r n s t e a d <<< "{}"; convert_one "$n" "$s" "$t" "$e" "$a" "$d"'
  echo "make-pictures: $(printf '%s\n' "$JOBS" | wc -l) picture(s) written to $OUT"
fi

if [ -n "$SHEET" ]; then
  models=()
  while IFS=$'\t' read -r name _; do models+=("$OUT/$name.gltf"); done <<< "$JOBS"
  "$TOOL" --sheet "$SHEET" "${models[@]}"
fi
