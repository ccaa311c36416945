#!/usr/bin/env bash
# Takes the README's and the store entry's screenshots (docs/screenshots/lobby.png, stage.png)
# with the real game in a 540 x 960 window under Xvfb, on a player who has solved the first
# three stages. Usage: tools/art/make-screenshots.sh [GAME] (default build/debug/bin/shardlands).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/art/game-shots.sh
GAME=${1:-build/debug/bin/shardlands}
OUT=$PWD/docs/screenshots
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
cat > "$WORK/script.txt" <<SCRIPT
player {"userInfo":{"coin":120},"tutorial":{"state":"End"},"attendanceEvent":{"receiveTime":"now-2h"},"playStage":{"curLandId":1,"openLands":{"1":{"id":1}},"stages":{"1":{"id":1,"pc":30,"pt":8,"st":3},"2":{"id":2,"pc":30,"pt":8,"st":3},"3":{"id":3,"pc":30,"pt":12,"st":2}}}}
$(pass_start 540 960)
screenshot $OUT/lobby.png
tap Stage/3
wait 4
drag 270 300 330 380 0.6
wait 1.5
screenshot $OUT/stage.png
quit
SCRIPT
run_game "$GAME" 540x960 En "$WORK/data" "$WORK/script.txt" "$WORK/log.txt"
echo "make-screenshots: $OUT/lobby.png $OUT/stage.png"
