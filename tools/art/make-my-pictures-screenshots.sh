#!/usr/bin/env bash
# Screenshots of "My pictures" with the real game under Xvfb, at 1080 x 1920 and 540 x 960: three
# photo-like pictures made here from generated content (a sunset over hills as a PNG, a pear on a
# plain table-top as a JPEG, so its subject is cut from the background, and a night town as a
# PNG) are put into the data folder's MyPictures; the screen lists them once they are made, and
# each is played, shown scrambled and then solved. Writes OUT/mypictures_<width>_list.png,
# OUT/mypictures_<width>_<n>_scrambled.png and OUT/mypictures_<width>_<n>_solved.png.
#   tools/art/make-my-pictures-screenshots.sh [OUT] [GAME]
# (default OUT docs/screenshots, GAME build/debug/bin/shardlands)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/art/game-shots.sh
OUT=$(realpath -m "${1:-docs/screenshots}")
GAME=${2:-build/debug/bin/shardlands}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT" "$WORK/photos"

# The photos: gradients and shapes with a grain like a camera's (SVG turbulence), drawn by rsvg.
cat > "$WORK/photos/sunset.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="900">
 <defs>
  <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2d2a6e"/><stop offset="0.55" stop-color="#e9645a"/><stop offset="1" stop-color="#ffc46b"/></linearGradient>
  <radialGradient id="sun"><stop offset="0" stop-color="#fff6c9"/><stop offset="1" stop-color="#ffb347"/></radialGradient>
  <filter id="grain"><feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="3"/><feColorMatrix values="0 0 0 0 0.5  0 0 0 0 0.5  0 0 0 0 0.5  0 0 0 0.18 0"/><feBlend in="SourceGraphic" mode="overlay"/></filter>
 </defs>
 <g filter="url(#grain)">
  <rect width="1200" height="900" fill="url(#sky)"/>
  <circle cx="760" cy="560" r="150" fill="url(#sun)"/>
  <path d="M0 640 Q 250 470 520 610 T 1200 560 V 900 H 0 Z" fill="#5a3a6b"/>
  <path d="M0 740 Q 300 600 640 720 T 1200 690 V 900 H 0 Z" fill="#2f2448"/>
  <path d="M0 830 Q 400 760 1200 820 V 900 H 0 Z" fill="#1b1530"/>
 </g>
</svg>
SVG
cat > "$WORK/photos/pear.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">
 <defs>
  <radialGradient id="skin" cx="0.38" cy="0.35" r="0.75"><stop offset="0" stop-color="#e8f07a"/><stop offset="0.6" stop-color="#9cc43a"/><stop offset="1" stop-color="#4f7a1e"/></radialGradient>
  <filter id="grain"><feTurbulence type="fractalNoise" baseFrequency="1.1" numOctaves="1" seed="8"/><feColorMatrix values="0 0 0 0 0.5  0 0 0 0 0.5  0 0 0 0 0.5  0 0 0 0.08 0"/><feBlend in="SourceGraphic" mode="overlay"/></filter>
 </defs>
 <g filter="url(#grain)">
  <rect width="1000" height="1000" fill="#ece6dc"/>
  <path d="M500 170 C 560 170 590 260 600 330 C 720 400 790 540 760 680 C 730 820 610 880 500 880 C 390 880 270 820 240 680 C 210 540 280 400 400 330 C 410 260 440 170 500 170 Z" fill="url(#skin)"/>
  <path d="M500 180 C 505 140 520 110 545 90" stroke="#5b3b1c" stroke-width="18" fill="none" stroke-linecap="round"/>
  <path d="M545 120 C 610 80 680 100 700 130 C 650 160 590 160 545 120 Z" fill="#3f8a2e"/>
  <ellipse cx="420" cy="470" rx="40" ry="70" fill="#f6fbb9" opacity="0.6"/>
 </g>
</svg>
SVG
cat > "$WORK/photos/town.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="900" height="1200">
 <defs>
  <linearGradient id="night" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0b1033"/><stop offset="1" stop-color="#3a4c8f"/></linearGradient>
  <filter id="grain"><feTurbulence type="fractalNoise" baseFrequency="0.8" numOctaves="2" seed="5"/><feColorMatrix values="0 0 0 0 0.5  0 0 0 0 0.5  0 0 0 0 0.5  0 0 0 0.15 0"/><feBlend in="SourceGraphic" mode="overlay"/></filter>
 </defs>
 <g filter="url(#grain)">
  <rect width="900" height="1200" fill="url(#night)"/>
  <circle cx="690" cy="230" r="90" fill="#f3f0d2"/>
  <rect x="40" y="620" width="180" height="580" fill="#1d2347"/>
  <rect x="250" y="500" width="160" height="700" fill="#262d5c"/>
  <rect x="440" y="700" width="200" height="500" fill="#1a1f40"/>
  <rect x="670" y="580" width="190" height="620" fill="#2b3466"/>
  <g fill="#ffd86b">
   <rect x="80" y="680" width="30" height="40"/><rect x="150" y="760" width="30" height="40"/><rect x="80" y="860" width="30" height="40"/>
   <rect x="290" y="560" width="28" height="38"/><rect x="350" y="650" width="28" height="38"/><rect x="290" y="780" width="28" height="38"/>
   <rect x="480" y="760" width="34" height="44"/><rect x="570" y="860" width="34" height="44"/>
   <rect x="710" y="640" width="30" height="40"/><rect x="790" y="740" width="30" height="40"/><rect x="710" y="900" width="30" height="40"/>
  </g>
 </g>
</svg>
SVG
# The pear becomes a JPEG, as a camera would give it (stb, which the game reads photos with, writes it).
cat > "$WORK/tojpeg.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
int main(int argc, char** argv) {
    int w, h, n;
    unsigned char* p = argc == 3 ? stbi_load(argv[1], &w, &h, &n, 3) : 0;
    return p && stbi_write_jpg(argv[2], w, h, 3, p, 88) ? 0 : 1;
}
C
cc -O1 -o "$WORK/tojpeg" "$WORK/tojpeg.c" -lm
rsvg-convert "$WORK/photos/sunset.svg" -o "$WORK/photos/sunset.png"
rsvg-convert "$WORK/photos/pear.svg" -o "$WORK/photos/pear.png"
rsvg-convert "$WORK/photos/town.svg" -o "$WORK/photos/town.png"
"$WORK/tojpeg" "$WORK/photos/pear.png" "$WORK/photos/Pear on the table.jpg"

for size in 1080x1920 540x960; do
  w=${size%x*}; h=${size#*x}
  mkdir -p "$WORK/data_$w/MyPictures"
  cp "$WORK/photos/sunset.png" "$WORK/photos/Pear on the table.jpg" "$WORK/photos/town.png" "$WORK/data_$w/MyPictures/"
  {
    echo 'player {"userInfo":{"coin":120},"tutorial":{"state":"End"},"attendanceEvent":{"receiveTime":"now-2h"},"playStage":{"curLandId":1,"openLands":{"1":{"id":1}},"stages":{"1":{"id":1,"pc":30,"pt":8,"st":3}}}}'
    pass_start "$w" "$h"
    echo "tap UIRoot/UILobby/Main/TopBar/SideMenuButton"; echo "wait 0.5"
    echo "tap UIRoot/UISideMenu/Panel/MyPicturesButton"; echo "wait 0.3"
    echo "screenshot $OUT/mypictures_${w}_making.png"
    echo "wait-pictures"; echo "wait 2"
    echo "screenshot $OUT/mypictures_${w}_list.png"
    for n in 1 2 3; do
      echo "tap UIRoot/UIMyPictures/List/Viewport/Content/Picture$n/PlayButton"; echo "wait 3.5"
      echo "screenshot $OUT/mypictures_${w}_${n}_scrambled.png"
      echo "solve"; echo "wait 7"
      echo "screenshot $OUT/mypictures_${w}_${n}_solved.png"
      echo "tap UIRoot/UIGame/ResultRoot/ResultBottomButtons/CloseButton"; echo "wait 2.5"
    done
    echo "screenshot $OUT/mypictures_${w}_after.png"
    echo "quit"
  } > "$WORK/script_$w.txt"
  run_game "$GAME" "$size" En "$WORK/data_$w" "$WORK/script_$w.txt" "$WORK/log_$w.txt"
done
echo "make-my-pictures-screenshots: $(ls "$OUT"/mypictures_*.png | wc -l) pictures in $OUT"
