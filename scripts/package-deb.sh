#!/usr/bin/env bash
# Installs what is missing, builds the release game and makes the Debian package
# build/release/shardlands_<version>_<arch>.deb (install it with: sudo apt-get install ./build/release/shardlands_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cd build/release
rm -f shardlands_*.deb
cpack -G DEB
echo "package-deb: $(ls "$PWD"/shardlands_*.deb)"
