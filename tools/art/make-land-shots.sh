#!/usr/bin/env bash
# Pictures of every land as a player who has solved all of its stages sees it, taken with the real
# game under Xvfb: the lobby, then the land in the zoom view turned a little. For looking at the
# lands' scenery, decorations and walkers before and after a change to them.
#   tools/art/make-land-shots.sh [OUT] [GAME] [SIZE] [LANG] [LANDS]
# (default OUT /tmp/land-shots, GAME build/debug/bin/shardlands, SIZE 540x960, LANG En, LANDS all)
# Writes OUT/land<id>_<width>_lobby.png and OUT/land<id>_<width>_zoom.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/art/game-shots.sh
OUT=$(realpath -m "${1:-/tmp/land-shots}")
GAME=${2:-build/debug/bin/shardlands}
SIZE=${3:-540x960}
LANG_=${4:-En}
w=${SIZE%x*}; h=${SIZE#*x}
LANDS=${5:-$(python3 -c 'import json; print(" ".join(str(l["id"]) for l in json.load(open("content/tables/Land.json")) if l.get("isUse")))')}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
for land in $LANDS; do
  # Every stage up to the land's last solved at three stars, the land the current one.
  player=$(python3 - "$land" <<'PY'
import json, sys
land = int(sys.argv[1])
stages = json.load(open("content/tables/Stage.json"))
solved = {str(s["id"]): {"id": s["id"], "pc": 30, "pt": 8, "st": 3} for s in stages if s["landId"] <= land}
print(json.dumps({"userInfo": {"coin": 500}, "tutorial": {"state": "End"}, "attendanceEvent": {"receiveTime": "now-2h"},
                  "playStage": {"curLandId": land, "openLands": {str(i): {"id": i} for i in range(1, land + 1)}, "stages": solved}}))
PY
)
  {
    echo "player $player"
    pass_start "$w" "$h"
    echo "wait 2"
    echo "screenshot $OUT/land${land}_${w}_lobby.png"
    echo "quit"
  } > "$WORK/script_$land.txt"
  run_game "$GAME" "$SIZE" "$LANG_" "$WORK/data_$land" "$WORK/script_$land.txt" "$WORK/log_$land.txt"
done
echo "make-land-shots: $(ls "$OUT"/land*_"$w"_*.png | wc -l) pictures in $OUT"
