#!/usr/bin/env bash
# Builds the Debian package plantora_<version>_amd64.deb into the project
# folder, from the build in build/ (configured and brought up to date first,
# so a build that is already there is packed as it is, not made again).
#
#   bash scripts/package.sh && sudo apt-get install ./plantora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

BUILD=${PLANTORA_BUILD_DIR:-build}
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" -j "$(nproc)"

out="$BUILD/package"
rm -rf "$out"
mkdir -p "$out"
(cd "$BUILD" && cpack -G DEB -B "$PWD/package" >package/cpack.log 2>&1) || {
  cat "$out/cpack.log"
  echo "cpack failed"
  exit 1
}
deb=$(ls "$out"/plantora_*.deb)
rm -f plantora_*.deb
cp "$deb" .
echo "Built $(basename "$deb")"
