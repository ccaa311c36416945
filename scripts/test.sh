#!/usr/bin/env bash
# Installs what is missing, builds the game, every tool, test and benchmark once, with
# AddressSanitizer and UndefinedBehaviorSanitizer (LeakSanitizer on at exit), treating every warning
# in our own code as an error (SHARDLANDS_WERROR), builds the browser build (scripts/web.sh), and
# runs every test: unit, content, flows, screenshots, the package and the page in headless Chromium
# (ctest -L web).
# One build for everything keeps the whole run within an hour on a two-core machine; the debug
# preset stays the quick one to work with (ctest --preset debug -L unit).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

export SDL_AUDIODRIVER=dummy
JOBS=$(nproc)
t0=$SECONDS

echo "== configure (sanitize)"
cmake --preset sanitize -DSHARDLANDS_WERROR=ON -DSHARDLANDS_BUILD_BENCH=ON >/dev/null
echo "== build (sanitize)"
cmake --build --preset sanitize -j "$JOBS"
echo "== built in $((SECONDS - t0)) s"

echo "== web (the browser build; its libraries come from the cache after the first time)"
SHARDLANDS_WEB_SKIP_DEPS=1 SHARDLANDS_WEB_NATIVE=sanitize bash scripts/web.sh
(cd tests/web && npm ci --no-audit --no-fund)
export SHARDLANDS_WEB_REQUIRED=1
echo "== web built at $((SECONDS - t0)) s"

echo "== test (sanitize)"
ctest --preset sanitize -j "$JOBS" --timeout 600
echo "== every test passed; the whole run took $((SECONDS - t0)) s"
