#!/usr/bin/env bash
# Installs what is missing, builds the release game (only the game and what makes the content it reads,
# not the test programs or the benchmarks) and starts it. Extra arguments go to the game (for example:
# --lang En, --size 540x960, --data-dir /tmp/shardlands-test; --help lists them all).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target shardlands
exec ./build/release/bin/shardlands "$@"
