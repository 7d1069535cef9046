#!/usr/bin/env bash
# Tables whose text is in their own code page: the sample database rewritten
# by other writers (python-dbf: language driver 0x03; shapelib's dbfadd:
# 0x57) and by hand (0x01, code page 437; 0x00, no driver: Windows-1252).
# What plantora-query shows, exports and finds must be what an independent
# reader (dbfread) reads from the same files; reading never changes a byte.
set -euo pipefail
source "$(dirname "$0")/common.sh"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
py=/usr/bin/python3
fail() { echo "FAILED: $*"; exit 1; }
$py -c 'import dbfread, dbf' 2>/dev/null || fail "python3-dbfread or python3-dbf is missing (bash scripts/deps.sh installs them)"
command -v dbfcreate >/dev/null && command -v dbfadd >/dev/null || fail "shapelib's dbfcreate/dbfadd are missing (bash scripts/deps.sh installs them)"
q() { "$query" --no-prefs --no-cache "$@"; }

# A note with the characters Windows-1252 keeps in 0x80..0x9F and above.
note_text='Owner’s note “quoted” – dash — é ü … €'

# By hand: every text field of the tables recoded into the code page, the
# driver byte set.
recode() { # folder driver codec
  $py - "$@" <<'PY'
import sys, pathlib
folder, driver, codec = pathlib.Path(sys.argv[1]), int(sys.argv[2], 16), sys.argv[3]
for name in ("VGplname.dbf", "VGdescr.dbf", "VGnotes.dbf", "Des_Code.dbf", "VGlabel.dbf"):
    path = folder / name
    b = bytearray(path.read_bytes())
    count = int.from_bytes(b[4:8], "little")
    header = int.from_bytes(b[8:10], "little")
    size = int.from_bytes(b[10:12], "little")
    fields, at, pos = [], 32, 1
    while b[at] != 0x0D:
        kind, width = chr(b[at + 11]), b[at + 16]
        fields.append((kind, pos, width))
        pos += width
        at += 32
    for r in range(count):
        start = header + r * size
        for kind, pos, width in fields:
            if kind != "C":
                continue
            raw = bytes(b[start + pos:start + pos + width])
            new = raw.decode("cp1252").encode(codec, errors="replace")
            assert len(new) == width, (name, raw)
            b[start + pos:start + pos + width] = new
    b[29] = driver
    path.write_bytes(bytes(b))
PY
}

variant() { # name
  mkdir -p "$work/$1"
  cp "$db"/*.dbf "$db"/GenusFam.txt "$db"/VGtitles.dat "$work/$1/"
}

# python-dbf writes its own notes table (0x03).
variant pydbf
rm "$work/pydbf/VGnotes.dbf"
$py - "$work/pydbf/VGnotes.dbf" "$note_text" <<'PY'
import sys, datetime, dbf
t = dbf.Table(sys.argv[1], "PLANT_NO N(5,0); VALID C(1); UPD D; VERSION N(3,0); TEXT_1 C(250); TEXT_2 C(250); "
              "TEXT_3 C(250); TEXT_4 C(250); TEXT_5 C(250); TEXT_6 C(250)", codepage="cp1252", dbf_type="db3")
t.open(dbf.READ_WRITE)
t.append((90, "Y", datetime.date(2024, 5, 17), 1, sys.argv[2], "", "", "", "", ""))
t.append((406, "Y", datetime.date(2024, 5, 18), 1, "Café garden – “second” try", "", "", "", "", ""))
t.close()
PY

# shapelib's dbfadd writes the bytes it is given (0x57).
variant shapelib
rm "$work/shapelib/VGnotes.dbf"
(cd "$work/shapelib" &&
  dbfcreate VGnotes.dbf -n PLANT_NO 5 0 -s VALID 1 -s UPD 8 -n VERSION 3 0 -s TEXT_1 250 -s TEXT_2 250 \
    -s TEXT_3 250 -s TEXT_4 250 -s TEXT_5 250 -s TEXT_6 250 &&
  dbfadd VGnotes.dbf 90 Y 20240517 1 "$(printf '%s' "$note_text" | iconv -f UTF-8 -t CP1252)" "" "" "" "" "" &&
  dbfadd VGnotes.dbf 201 Y 20240518 1 "$(printf 'Seed from the caf\xe9 \x96 \x93fresh\x94')" "" "" "" "" "")

variant dos437
recode "$work/dos437" 01 cp437
variant nodriver
recode "$work/nodriver" 00 cp1252

check() { # name codec
  local dir="$work/$1" codec=$2
  local before
  before=$(cd "$dir" && sha256sum *.dbf)
  q --db "$dir" notes ALL --json >"$work/$1-notes.json" || fail "$1: notes exits $?"
  q --db "$dir" describe 121 122 --json >"$work/$1-describe.json" || fail "$1: describe --json exits $?"
  q --db "$dir" describe 121 122 >"$work/$1-describe.txt" || fail "$1: describe exits $?"
  q --db "$dir" describe 121 122 --csv --fields number,commonNames,notes >"$work/$1-describe.csv" || fail "$1: describe --csv exits $?"
  q --db "$dir" list --csv --fields number,commonNames >"$work/$1-list.csv" || fail "$1: list --csv exits $?"
  q dbf "$dir/VGnotes.dbf" --json >"$work/$1-dbf.json" || fail "$1: dbf exits $?"
  q dbf "$dir/VGnotes.dbf" --records 0 >"$work/$1-dbf.txt" || fail "$1: dbf exits $?"
  q --db "$dir" report >"$work/$1-report.txt" || fail "$1: report exits $?"
  [ "$(cd "$dir" && sha256sum *.dbf)" = "$before" ] || fail "$1: reading changed a table"
  $py - "$work" "$1" "$codec" <<'PY' || fail "$1: plantora-query and dbfread disagree"
import csv, io, json, sys, dbfread
work, name, codec = sys.argv[1:4]
folder = f"{work}/{name}"
def table(file):
    return dbfread.DBF(f"{folder}/{file}", encoding=codec, char_decode_errors="strict")
problems = []

# Notes: the six pieces joined, up to the end-of-text mark, line breaks as \n.
expected = {}
for r in dbfread.DBF(f"{folder}/VGnotes.dbf", encoding=codec, raw=True):
    if r["VALID"].strip() != b"Y":
        continue
    raw = b"".join(r[f"TEXT_{i}"] for i in range(1, 7)).split(b"\x1a")[0]
    expected[int(r["PLANT_NO"])] = raw.decode(codec).replace("\r\n", "\n").rstrip(" \0")
shown = {n["plant"]: n["text"].rstrip(" \0") for n in json.load(open(f"{work}/{name}-notes.json"))["plants"]}
if not shown or shown != {p: t for p, t in expected.items() if p in shown}:
    problems.append(f"notes: {shown!r} vs {expected!r}")

# The description page, its JSON and its CSV hold the fields as dbfread reads them.
descr = {int(r["PLANT_NO"]): r for r in table("VGdescr.dbf")}
page = open(f"{work}/{name}-describe.txt", encoding="utf-8").read()
blocks = json.load(open(f"{work}/{name}-describe.json"))["plants"]
joined = "\n".join("\n".join(b["lines"]) for b in blocks)
rows = {int(r["number"]): r for r in csv.DictReader(io.StringIO(open(f"{work}/{name}-describe.csv", encoding="utf-8").read()))}
for plant in (121, 122):
    r = descr[plant]
    for field in ("C4_3", "C4_7", "C9_1", "C8_1"):
        text = r[field].strip()
        if not text:
            continue
        if text not in page.replace("\n", " ") and text not in page:
            problems.append(f"page of {plant} lacks {field} {text!r}")
        if text not in joined.replace("\n", " ") and text not in joined:
            problems.append(f"describe --json of {plant} lacks {field} {text!r}")
        if text not in rows[plant]["notes"]:
            problems.append(f"describe --csv of {plant} lacks {field} {text!r}: {rows[plant]['notes']!r}")
    common = r["COMMON"].strip().replace(", ", "; ")
    if rows[plant]["commonNames"] != common:
        problems.append(f"describe --csv common names of {plant}: {rows[plant]['commonNames']!r} vs {common!r}")
listed = {int(r["number"]): r["commonNames"] for r in csv.DictReader(io.StringIO(open(f"{work}/{name}-list.csv", encoding="utf-8").read()))}
for plant in (121, 122):
    common = descr[plant]["COMMON"].strip().replace(", ", "; ")
    if listed.get(plant) != common:
        problems.append(f"list --csv common names of {plant}: {listed.get(plant)!r} vs {common!r}")

# plantora-query dbf: the fields as dbfread reads them, the driver byte and code page named.
dump = json.load(open(f"{work}/{name}-dbf.json"))
notes = list(table("VGnotes.dbf"))
for mine, theirs in zip(dump["records"], notes):
    for field in ("TEXT_1", "TEXT_2"):
        if mine["fields"][field].rstrip() != theirs[field].rstrip():
            problems.append(f"dbf {field}: {mine['fields'][field].rstrip()!r} vs {theirs[field].rstrip()!r}")
raw = open(f"{folder}/VGnotes.dbf", "rb").read()
if dump["languageDriver"] != raw[29]:
    problems.append(f"dbf languageDriver {dump['languageDriver']} vs {raw[29]}")
names = {"cp1252": "Windows-1252", "cp437": "IBM437"}
if dump["codePage"] != names[codec]:
    problems.append(f"dbf codePage {dump['codePage']}")
text = open(f"{work}/{name}-dbf.txt", encoding="utf-8").read()
if f"Code page: {names[codec]} (language driver 0x{raw[29]:02x}" not in text:
    problems.append(f"dbf text lacks the code page line: {text!r}")
report = open(f"{work}/{name}-report.txt", encoding="utf-8").read().split("\n")
for file in ("VGplname.dbf", "VGdescr.dbf"):
    at = next(i for i, l in enumerate(report) if l.startswith("#### HEADER INFORMATION for:") and l.endswith(f"/{file} ####"))
    driver = open(f"{folder}/{file}", "rb").read()[29]
    if not report[at + 3].startswith(f"Code page: {names[codec]} (language driver 0x{driver:02x}"):
        problems.append(f"report of {file}: {report[at + 3]!r}")
for p in problems:
    print(p)
sys.exit(1 if problems else 0)
PY
}

check pydbf cp1252
check shapelib cp1252
check dos437 cp437
check nodriver cp1252

# The note text itself, exactly, from the writers that hold all of it.
for v in pydbf shapelib; do
  $py - "$work/$v-notes.json" "$note_text" <<'PY' || fail "$v: the note is not shown as written"
import json, sys
notes = {n["plant"]: n["text"].rstrip() for n in json.load(open(sys.argv[1]))["plants"]}
assert notes[90] == sys.argv[2], notes
PY
done

# Searches compare the characters the user sees, in every code page.
finds() { # variant plant command args...
  local v=$1 plant=$2
  shift 2
  q --db "$work/$v" "$@" --all-plants --json >"$work/find.json" || fail "$v: $* exits $?"
  $py - "$work/find.json" "$plant" <<PY || fail "$v: $* does not find plant $plant"
import json, sys
found = [e.get("number") for e in json.load(open(sys.argv[1]))["plants"]]
assert int(sys.argv[2]) in found, found
PY
}
for v in pydbf dos437 nodriver; do
  finds "$v" 122 keyword 'Beaupré'
  finds "$v" 122 common 'Grévillée'
  finds "$v" 122 common 'grévillée & gaudichaud'
done
# A gardener's keyboard types ' and plain letters: they find ’ and é in
# every code page that holds them (437 has no ’).
for v in pydbf dos437 nodriver; do
  finds "$v" 122 common 'Grevillee'
  finds "$v" 122 common 'GREVILLEE & gaudichaud'
  finds "$v" 122 keyword 'Beaupre'
done
for v in pydbf nodriver; do
  finds "$v" 121 common "Wilson's"
  finds "$v" 122 keyword "Freycinet's"
  finds "$v" 121 keyword 'drainage – “wet'
  finds "$v" 121 keyword 'drainage - "wet'
  finds "$v" 122 keyword 'Freycinet’s'
  finds "$v" 121 common 'Wilson’s'
  finds "$v" 122 common --botanic 'gaudichaudii' 
done

# --codepage reads a table whose driver byte is wrong: the 437 bytes with a
# Windows driver byte give other letters, and the right ones when told.
cp "$work/dos437/VGnotes.dbf" "$work/wrong.dbf"
printf '\x57' | dd of="$work/wrong.dbf" bs=1 seek=29 conv=notrunc status=none
cafe() { # what the note of plant 201 shows, read as told
  $py -c '
import json, sys
d = json.load(sys.stdin)
text = next(r["fields"]["TEXT_1"] for r in d["records"] if r["fields"]["PLANT_NO"].strip() == "201")
print(d["codePage"], text[text.index("pink form"):].split(".")[0])'
}
[ "$(q dbf "$work/wrong.dbf" --json | cafe)" = "Windows-1252 pink form, by the caf‚" ] || fail "a 437 table with a Windows driver byte"
[ "$(q --codepage 437 dbf "$work/wrong.dbf" --json | cafe)" = "IBM437 pink form, by the café" ] || fail "--codepage 437 not taken"
# The whole database read as told: the notes of the recoded tables come back.
cp "$work/wrong.dbf" "$work/dos437/VGnotes.dbf"
q --db "$work/dos437" --codepage 437 notes 201 | grep -q 'pink form, by the café' || fail "--codepage 437 over a database"
# The same through the preference "CodePage".
mkdir -p "$work/prefs/Korvane"
printf '[Software/Korvane/Plantora/Settings]\nCodePage=437\n' >"$work/prefs/Korvane/Plantora.ini"
XDG_CONFIG_HOME="$work/prefs" "$query" --no-cache --db "$work/dos437" notes 201 | grep -q 'pink form, by the café' ||
  fail "the CodePage preference is not taken"
"$query" --no-cache --db "$work/dos437" notes 201 | grep -q 'pink form, by the caf‚' ||
  fail "without the preference the driver byte is taken"
set +e
q --codepage klingon dbf "$work/wrong.dbf" >/dev/null 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 2 ] && grep -q -- '--codepage' "$work/err.txt" && grep -q '"klingon"' "$work/err.txt" ||
  fail "--codepage klingon: exit $rc, or the value refused is not named: $(cat "$work/err.txt")"
echo "code pages: all passed"
