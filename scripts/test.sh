#!/usr/bin/env bash
# Installs what is missing, builds the game and every tool, and runs every test: first the debug
# build, then the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer).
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
  echo "== test ($preset)"
  ctest --preset "$preset" -j "$JOBS" --timeout 600
}

run_preset debug -DSHARDLANDS_WERROR=ON
if [ "${SHARDLANDS_SKIP_SANITIZE:-0}" != "1" ]; then
  run_preset sanitize -DSHARDLANDS_WERROR=OFF
fi
