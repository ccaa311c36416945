#!/usr/bin/env bash
# Builds Shardlands for the browser: build/web/site/ is a folder any static web server can serve
# (python3 -m http.server --bind 127.0.0.1 --directory build/web/site).
#
#  1. installs what is missing (scripts/install-deps.sh: Emscripten, Chromium for the tests, ...);
#  2. builds the libraries for WebAssembly from Debian's sources, once, into a cache outside the
#     checkout (scripts/web-libs.sh; ~/.cache/shardlands-web, or SHARDLANDS_WEB_CACHE);
#  3. builds the game's content with the desktop build (build/debug, or the preset named by
#     SHARDLANDS_WEB_NATIVE: its tools are native programs), the targets that make resources only;
#  4. builds the game with the `web` CMake preset and packs the page, the game and its data.
#
# SHARDLANDS_WEB_SKIP_DEPS=1 skips step 1 (scripts/test.sh has run it already).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${SHARDLANDS_WEB_JOBS:-$(nproc)}
export SHARDLANDS_WEB_JOBS=$JOBS
say() { echo "web: $*"; }

if [ "${SHARDLANDS_WEB_SKIP_DEPS:-0}" != "1" ]; then
  bash scripts/install-deps.sh
fi
for tool in emcc emcmake node /usr/bin/python3 icupkg; do
  command -v "$tool" >/dev/null || { echo "web: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

t0=$SECONDS
say "libraries for WebAssembly (built once, then taken from the cache)"
PREFIX=$(bash scripts/web-libs.sh | tail -1)
say "libraries ready in $((SECONDS - t0)) s: $PREFIX"

t1=$SECONDS
NATIVE=${SHARDLANDS_WEB_NATIVE:-debug}
say "the game's content, made by the desktop build's tools (build/$NATIVE)"
if [ ! -f "build/$NATIVE/CMakeCache.txt" ]; then
  cmake --preset "$NATIVE" -DSHARDLANDS_WERROR=ON >/dev/null
fi
cmake --build --preset "$NATIVE" -j "$JOBS" --target shardlands_tables shardlands_land_pictures shardlands_art
say "content ready in $((SECONDS - t1)) s"

t2=$SECONDS
say "the game for the browser (build/web)"
export NODE_PATH=/usr/share/nodejs
cmake --preset web -DSHARDLANDS_WEB_PREFIX="$PREFIX" -DSHARDLANDS_WEB_GENERATED="$PWD/build/$NATIVE/resources" >/dev/null
cmake --build --preset web -j "$JOBS"
say "game built in $((SECONDS - t2)) s"

SITE=$PWD/build/web/site
for f in index.html shell.js shardlands.js shardlands.wasm shardlands.data shardlands.data.js manifest.webmanifest; do
  [ -s "$SITE/$f" ] || { echo "web: $SITE/$f was not made" >&2; exit 1; }
done
say "done in $((SECONDS - t0)) s: $SITE"
say "play it: python3 -m http.server 8000 --bind 127.0.0.1 --directory $SITE, then open http://127.0.0.1:8000/"
