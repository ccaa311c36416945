#!/usr/bin/env bash
# Installs what is missing, builds the game and every tool, and runs every test: first the debug
# build, with the browser build (scripts/web.sh) and its tests in headless Chromium (ctest -L web),
# then the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer).
# The debug build treats every warning in our own code as an error (SHARDLANDS_WERROR).
# SHARDLANDS_SKIP_SANITIZE=1 skips the second pass (quicker local runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

export SDL_AUDIODRIVER=dummy
JOBS=$(nproc)

run_preset() {
  local preset=$1
  shift
  echo "== configure ($preset)"
  cmake --preset "$preset" "$@" >/dev/null
  echo "== build ($preset)"
  cmake --build --preset "$preset" -j "$JOBS"
  if [ "$preset" = debug ]; then
    # the browser build reuses the debug build's content; its tests are part of the debug run
    echo "== web (the browser build; its libraries come from the cache after the first time)"
    SHARDLANDS_WEB_SKIP_DEPS=1 bash scripts/web.sh
    (cd tests/web && npm ci --no-audit --no-fund)
    export SHARDLANDS_WEB_REQUIRED=1
  fi
  echo "== test ($preset)"
  ctest --preset "$preset" -j "$JOBS" --timeout 600
}

run_preset debug -DSHARDLANDS_WERROR=ON
if [ "${SHARDLANDS_SKIP_SANITIZE:-0}" != "1" ]; then
  run_preset sanitize -DSHARDLANDS_WERROR=OFF
fi
