#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Extra arguments go to the game
# (for example: --lang En, --size 540x960, --data-dir /tmp/shardlands-test).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec ./build/release/bin/shardlands "$@"
