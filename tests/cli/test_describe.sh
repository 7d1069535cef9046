#!/usr/bin/env bash
# plantora-query describe over the bundled sample database: every plant gets a
# block that reads cleanly (no doubled blanks, no dangling or doubled commas,
# no empty items), and the arguments are checked.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$query" --db "$db" describe ALL >"$work/all.txt"
"$query" --db "$db" describe ALL --status --web >"$work/all_web.txt"
fail=0
check() { # file
  python3 - "$1" <<'PY' || fail=1
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
problems = []
blocks = 0
for i, line in enumerate(lines):
    where = f"line {i + 1}: {line!r}"
    if line.startswith("#"):
        blocks += 1
        continue
    text = line.split("\t", 1)[-1]
    if not line.startswith("Height:\t") and "  " in text:
        problems.append("doubled blank, " + where)
    if re.search(r",\s*,|\s,|,\S", text) or text.startswith(","):
        problems.append("comma, " + where)
    if line.rstrip() != line and not line.startswith("Height:\t"):
        problems.append("trailing blank, " + where)
    if "???" in line and not line.startswith("Updated:"):
        problems.append("unknown text, " + where)
    # A piece that ends with a comma continues on the next line.
    if text.endswith(",") and not (i + 1 < len(lines) and lines[i + 1].startswith(("\t", " " * 10 + "\t"))):
        problems.append("dangling comma, " + where)
if blocks == 0:
    problems.append("no plant described")
for p in problems[:20]:
    print(p)
sys.exit(1 if problems else 0)
PY
}
check "$work/all.txt"
check "$work/all_web.txt"
[ "$fail" = 0 ] || { echo "describe ALL reads badly"; exit 1; }

# "Enable Web URLs" is on unless the preferences say otherwise: the ACRA_id
# lines are there by default and only they go with --no-web.
XDG_CONFIG_HOME="$work/nocfg" "$query" --db "$db" describe ALL >"$work/all_default.txt"
grep -q '^ACRA_id:' "$work/all_default.txt" || { echo "no ACRA_id line by default"; exit 1; }
"$query" --db "$db" describe ALL --no-web >"$work/all_noweb.txt"
grep -v '^ACRA_id:' "$work/all_default.txt" | diff - "$work/all_noweb.txt"
mkdir -p "$work/webcfg/Korvane"
printf '[Software/Korvane/Plantora/Settings]\nWebOK=0\n' >"$work/webcfg/Korvane/Plantora.ini"
XDG_CONFIG_HOME="$work/webcfg" "$query" --db "$db" describe ALL | diff - "$work/all_noweb.txt"

# Every block ends with the separator and an empty line.
blocks=$(grep -c '^#' "$work/all.txt")
seps=$(grep -c '^__________________________________________________$' "$work/all.txt")
[ "$blocks" = "$seps" ] || { echo "blocks $blocks, separators $seps"; exit 1; }

# One plant alone gives the same block as within ALL; JSON holds the same lines.
first=$(grep -m1 '^#' "$work/all.txt" | sed 's/^#\([0-9]*\).*/\1/')
"$query" --db "$db" describe "$first" >"$work/one.txt"
head -n "$(wc -l <"$work/one.txt")" "$work/all.txt" | diff - "$work/one.txt"
"$query" --db "$db" --json describe "$first" | python3 -c '
import json, sys
blocks = json.load(sys.stdin)["plants"]
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]
assert len(blocks) == 1 and blocks[0]["lines"] == lines, "json differs"
' "$work/one.txt"

# Bad arguments give 2, with a message.
for args in "" "0" "abc" "999999" "--bogus 1"; do
  set +e
  "$query" --db "$db" describe $args >/dev/null 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" = 2 ] && [ -s "$work/err.txt" ] || { echo "describe $args: exit $rc"; exit 1; }
done
# A folder without tables is a data error.
set +e
"$query" --db "$work" describe 1 >/dev/null 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 1 ] && [ -s "$work/err.txt" ] || { echo "describe in an empty folder: exit $rc"; exit 1; }
echo "describe: $blocks plants read cleanly"
