#!/usr/bin/env bash
# Screenshots of the land browser with the real game under Xvfb, at 1080 x 1920 and 540 x 960: the
# browser opened on the first land, then one picture per land as the carousel is dragged on, for
# a player who has opened the first two lands. Writes OUT/lands_<width>_<n>.png.
#   tools/art/make-land-browser-screenshots.sh [OUT] [GAME]
# (default OUT docs/screenshots, GAME build/debug/bin/shardlands)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/art/game-shots.sh
OUT=$(realpath -m "${1:-docs/screenshots}")
GAME=${2:-build/debug/bin/shardlands}
LANDS=$(python3 -c 'import json; print(sum(1 for l in json.load(open("content/tables/Land.json")) if l.get("isUse")))')
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
for size in 1080x1920 540x960; do
  w=${size%x*}; h=${size#*x}
  {
    echo 'player {"userInfo":{"coin":120},"tutorial":{"state":"End"},"attendanceEvent":{"receiveTime":"now-2h"},"playStage":{"curLandId":1,"openLands":{"1":{"id":1},"2":{"id":2}},"stages":{"1":{"id":1,"pc":30,"pt":8,"st":3}}}}'
    pass_start "$w" "$h"
    echo "tap UIRoot/UILobby/Main/TopBar/SideMenuButton"; echo "wait 0.5"
    echo "tap UIRoot/UISideMenu/Panel/LandButton"; echo "wait 3.5"
    for n in $(seq 1 "$LANDS"); do
      echo "screenshot $OUT/lands_${w}_${n}.png"
      echo "drag $((w * 74 / 100)) $((h * 67 / 100)) $((w * 28 / 100)) $((h * 67 / 100)) 0.4"; echo "wait 1.5"
    done
    echo "quit"
  } > "$WORK/script_$w.txt"
  run_game "$GAME" "$size" En "$WORK/data_$w" "$WORK/script_$w.txt" "$WORK/log_$w.txt"
done
echo "make-land-browser-screenshots: $(ls "$OUT"/lands_*.png | wc -l) pictures in $OUT"
