#!/usr/bin/env bash
# Builds Plantora and runs every test: the core and window tests, the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz
# target for a bounded time, and the Debian package installed and used.
# Safe to run again; ccache keeps repeats quick.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

JOBS=$(nproc)
FUZZ_SECONDS=${PLANTORA_FUZZ_SECONDS:-20}
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-3G}

echo "== Build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== Sanitizer build (ASan + UBSan)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLANTORA_SANITIZE=ON -DPLANTORA_GUI=OFF
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

echo "== Fuzz targets (${FUZZ_SECONDS}s each)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLANTORA_FUZZ=ON -DPLANTORA_GUI=OFF -DPLANTORA_TESTS=OFF -DPLANTORA_SAMPLE_DB=OFF
cmake --build build-fuzz -j "$JOBS"
# A few real tables as a starting corpus for the table reader.
mkdir -p build-fuzz/seeds/fuzz_dbf
if command -v dbfcreate >/dev/null; then
  (cd build-fuzz/seeds/fuzz_dbf && rm -f *.dbf &&
    dbfcreate a.dbf -s GENUS 12 -n PLANT_NO 5 0 -s SPECIES 10 -n HT 6 2 &&
    dbfadd a.dbf Banksia 12 serrata 3.5 && dbfadd a.dbf Hakea 7 laurina 25 &&
    dbfcreate b.dbf -n N 3 0 && dbfadd b.dbf 1) >/dev/null
fi
for target in build-fuzz/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=""
  for d in tests/fuzz/seeds/$name build-fuzz/seeds/$name; do
    [ -d "$d" ] && seeds="$seeds $d"
  done
  log=build-fuzz/$name.log
  echo "-- $name"
  # The index search target compares its two roads over the sample database
  # the first build wrote.
  if ! PLANTORA_FUZZ_DB="$PWD/build/bin/Data" ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/ "$corpus" $seeds >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "Fuzz target $name failed; the input is in build-fuzz/"
    exit 1
  fi
  grep -E "^(#[0-9]+.*DONE|Done [0-9]+ runs)" "$log" | tail -n 1 || true
done

echo "== Debian package: build, check, install, use as a user, remove"
bash scripts/test-package.sh

echo "== All tests passed"
