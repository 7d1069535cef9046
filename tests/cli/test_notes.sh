#!/usr/bin/env bash
# plantora-query notes: bad arguments (exit 2), a database without a notes
# table (exit 1 with the message), JSON that agrees with the text, and the
# notes table left byte for byte.
set -euo pipefail
source "$(dirname "$0")/common.sh"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/xdg"
q() { "$query" --no-prefs "$@"; }
fail() { echo "FAILED: $*"; exit 1; }

out=$(q notes --help) || fail "notes --help exits $?"
grep -q "^Usage: plantora-query notes" <<<"$out" || fail "notes --help: $out"
q --help | grep -q "notes N" || fail "overview lacks notes"

for args in "notes" "notes 0" "notes abc" "notes 999999" "notes 90 --bogus"; do
  set +e
  q --db "$db" $args >"$work/out.txt" 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" = 2 ] && [ -s "$work/err.txt" ] || fail "\"$args\": exit $rc, stderr: $(cat "$work/err.txt")"
done

# Read-only: the table and its folder are as they were.
mkdir -p "$work/db"
cp "$db"/*.dbf "$db"/*.txt "$work/db/" 2>/dev/null || cp "$db"/*.dbf "$work/db/"
sum_before=$(sha256sum "$work/db/VGnotes.dbf")
q --db "$work/db" --no-cache notes ALL >"$work/all.txt" || fail "notes ALL exits $?"
[ "$(sha256sum "$work/db/VGnotes.dbf")" = "$sum_before" ] || fail "notes changed VGnotes.dbf"
grep -q "^#00090 .*(notes record 1, updated 20230914)$" "$work/all.txt" || fail "notes ALL: $(head -3 "$work/all.txt")"
grep -q "^#00470" "$work/all.txt" && fail "a withdrawn note (VALID N) is listed"

# A note record left past the header's count (a copy ended between writing
# the record and the header) is read, and the file is still left be.
mkdir -p "$work/orphan"
cp "$work/db"/* "$work/orphan/"
plant=$(/usr/bin/python3 - "$work/orphan/VGnotes.dbf" <<'PY'
import struct, sys, dbfread
path = sys.argv[1]
records = list(dbfread.DBF(path, raw=True, ignore_missing_memofile=True))
last = records[-1]
with open(path, "r+b") as f:
    f.seek(4)
    count = struct.unpack("<I", f.read(4))[0]
    f.seek(4)
    f.write(struct.pack("<I", count - 1))
print(int(last["PLANT_NO"]))
PY
)
sum_before=$(sha256sum "$work/orphan/VGnotes.dbf")
q --db "$work/orphan" --no-cache notes "$plant" >"$work/orphan.txt" || fail "notes $plant with an orphan record exits $?"
[ "$(sha256sum "$work/orphan/VGnotes.dbf")" = "$sum_before" ] || fail "notes $plant adopted the record past the header's count"
q --db "$work/orphan" --no-cache notes ALL >/dev/null || fail "notes ALL with an orphan record exits $?"
[ "$(sha256sum "$work/orphan/VGnotes.dbf")" = "$sum_before" ] || fail "notes ALL adopted the record past the header's count"

# The JSON names the same plants and texts.
q --db "$work/db" --no-cache notes 90 406 --json >"$work/notes.json"
python3 - "$work/notes.json" <<'PY'
import json, sys
notes = json.load(open(sys.argv[1]))["plants"]
assert [n["plant"] for n in notes] == [90, 406], notes
assert notes[0]["text"].startswith("Planted two by the front fence"), notes[0]
assert notes[0]["text"].count("\n") == 2 and "\r" not in notes[0]["text"], notes[0]
PY

# Without a notes table: a data error, never an empty answer.
rm "$work/db/VGnotes.dbf"
set +e
q --db "$work/db" --no-cache notes 90 >/dev/null 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 1 ] && grep -q "no notes table" "$work/err.txt" || fail "no VGnotes.dbf: exit $rc, $(cat "$work/err.txt")"
echo "notes: all passed"
