#!/usr/bin/env bash
# Builds Plantora and opens it on the bundled sample database.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target plantora plantora-query all
exec build/bin/plantora "$@"
