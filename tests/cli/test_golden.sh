#!/usr/bin/env bash
# Golden output of plantora-query over the bundled sample database: each line
# of tests/golden/commands.txt names an output file and the arguments of one
# command; the output (stdout, then the exit code) must equal the committed
# file tests/golden/<name>.txt byte for byte, so any change of a text shows in
# review. The search time of the result line is written as 0.0 secs (and
# as 0 in JSON).
#
# To regenerate the files after an intended change (then read the diff):
#   bash tests/cli/test_golden.sh <build>/bin/plantora-query <build>/bin --update
# or: PLANTORA_GOLDEN_UPDATE=1 ctest --test-dir <build> -R cli_test_golden
set -euo pipefail
update=${PLANTORA_GOLDEN_UPDATE:-}
[ "${3:-}" = "--update" ] && update=1
golden="$(cd "$(dirname "$0")/../golden" && pwd)"
source "$(dirname "$0")/common.sh"
# No preferences of the user's, no caches of the user's.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

run() { # name args...
  local name=$1
  shift
  local rc=0
  "$query" --no-prefs "$@" >"$work/$name.txt" 2>"$work/$name.err" || rc=$?
  sed -i -E -e 's/ Matches in [0-9.]+ secs\./ Matches in 0.0 secs./' -e 's/"seconds": [0-9.e+-]+/"seconds": 0/' "$work/$name.txt"
  echo "exit $rc" >>"$work/$name.txt"
}

failed=0
count=0
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  name=${line%%:*}
  eval "set -- ${line#*:}"
  run "$name" "$@"
  count=$((count + 1))
  if [ -n "$update" ]; then
    cp "$work/$name.txt" "$golden/$name.txt"
  elif ! diff -u "$golden/$name.txt" "$work/$name.txt" >"$work/$name.diff" 2>&1; then
    echo "== $name differs from the golden file:"
    head -40 "$work/$name.diff"
    failed=1
  fi
done <"$golden/commands.txt"

if [ -n "$update" ]; then
  echo "golden: $count files written to $golden"
  exit 0
fi
[ "$failed" = 0 ] || { echo "golden output differs (regenerate with --update after checking)"; exit 1; }
echo "golden: $count outputs as committed"
