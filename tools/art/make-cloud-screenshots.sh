#!/usr/bin/env bash
# Takes screenshots of the cloud save's popups and the Cloud view with the real game under Xvfb,
# for a look in several languages and both window sizes.
# Usage: tools/art/make-cloud-screenshots.sh OUT [GAME] (default build/debug/bin/shardlands);
# LANGS and SIZES choose the languages and window sizes (default "En Ru De Jp", "1080x1920 540x960").
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/art/game-shots.sh
OUT=${1:?usage: make-cloud-screenshots.sh OUT [GAME]}
GAME=${2:-build/debug/bin/shardlands}
LANGS=${LANGS:-En Ru De Jp}
SIZES=${SIZES:-1080x1920 540x960}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
PLAYER='{"userInfo":{"coin":475},"tutorial":{"state":"End"},"attendanceEvent":{"receiveTime":"now-2h"},"playStage":{"curLandId":1,"openLands":{"1":{"id":1}},"stages":{"1":{"id":1,"pc":30,"pt":8,"st":3}}}}'
for size in $SIZES; do
  w=${size%x*}; h=${size#*x}
  for lang in $LANGS; do
    tag="$lang-$size"
    cat > "$WORK/script.txt" <<SCRIPT
cloud slot record $PLAYER
cloud describe 2021-03-03 09:05:00
player $PLAYER
$(pass_start "$w" "$h")
tap UIRoot/UILobby/Main/TopBar/SideMenuButton
wait 0.6
screenshot $OUT/menu-$tag.png
tap UIRoot/UISideMenu/Panel/SaveButton
wait 0.8
screenshot $OUT/save-confirm-$tag.png
tap /UIRoot/UICommon/Popups/UIBasicPopup/Panel/CancelButton
wait 0.5
tap UIRoot/UISideMenu/Panel/LoadButton
wait 1
screenshot $OUT/load-confirm-$tag.png
tap /UIRoot/UICommon/Popups/UIBasicPopup/Panel/CancelButton
wait 0.5
cloud slot garbage 300
tap UIRoot/UISideMenu/Panel/LoadButton
wait 1
screenshot $OUT/load-unreadable-$tag.png
wait 4.6
tap UIRoot/UISideMenu/Panel/CloudButton
wait 0.6
screenshot $OUT/cloud-folder-$tag.png
tap UIRoot/UICloudSettings/Panel/ServerTab
tap UIRoot/UICloudSettings/Panel/Server/Address
type http://dav.example.com/shardlands/
tap UIRoot/UICloudSettings/Panel/Server/User
type alice
tap UIRoot/UICloudSettings/Panel/Server/Password
type correct-horse
tap UIRoot/UICloudSettings/Panel/ApplyButton
wait 0.3
screenshot $OUT/cloud-webdav-$tag.png
quit
SCRIPT
    run_game "$GAME" "$size" "$lang" "$WORK/data-$tag" "$WORK/script.txt" "$WORK/log-$tag.txt"
  done
done
echo "make-cloud-screenshots: written to $OUT"
