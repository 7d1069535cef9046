#!/usr/bin/env bash
# plantora-query as a data source: every command's JSON validated against
# docs/plantora-data.schema.json by Debian's Python validator, CSV read back
# by Python's csv module, plant lists, describe by number list and by name,
# the ranked "did you mean", and the manners of the command line (help,
# -h, --version, global options before or after the command).
set -euo pipefail
source "$(dirname "$0")/common.sh"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/xdg"
schema="$(dirname "$0")/../../docs/plantora-data.schema.json"
q() { "$query" --no-prefs "$@"; }
fail() { echo "FAILED: $*"; exit 1; }
py=/usr/bin/python3
$py -c 'import jsonschema' 2>/dev/null || fail "python3-jsonschema is missing (bash scripts/deps.sh installs it)"

# --- JSON of every command, against the schema --------------------------------
photos="$appdir/Photos"
i=0
while IFS= read -r args; do
  i=$((i + 1))
  eval "q $args --json" >"$work/doc$i.json" || fail "$args --json exits $?"
  echo "$args" >"$work/doc$i.args"
done <<EOF2
normal 21:A --limit 3
basic 21:D 44:A --height ..2m
genus-species Banksia --all-plants
keyword 'frost ! coastal' --all-plants
common 'gum & red' --all-plants
numbers '1..12' --all-plants --no-require-descr
describe 2,3 11
list
sounds-like Kallistemon
sounds-like 'Acasia picnantha' --strict
growers
growers 3
boxes 21
counts 21:D --height ..2m
photos 11
photo-counts
notes 406 90
label 24 3
url Google 5
dbf "$db/VGplname.dbf" --records 2
why 343 21:A --all-plants
best 21:D
best --basic 41:A
compare 2 11 90
compare 2 11 90 --only-differences
similar 2 --limit 5 --all-plants
EOF2
$py - "$schema" "$work" "$i" <<'PY'
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
validator = jsonschema.Draft7Validator(schema)
commands = set()
for n in range(1, int(sys.argv[3]) + 1):
    args = open(f"{sys.argv[2]}/doc{n}.args").read().strip()
    doc = json.load(open(f"{sys.argv[2]}/doc{n}.json"))
    errors = sorted(validator.iter_errors(doc), key=lambda e: list(e.path))
    assert not errors, f"{args}: {errors[0].message} at {list(errors[0].path)}"
    assert doc["schema"] == 2, args
    commands.add(doc["command"])
# Every command that writes JSON was checked (help is the only other).
listed = set(schema["properties"]["command"]["enum"]) - {"export"}
assert commands == listed, f"not checked: {listed - commands}"
PY

# A document that breaks the rules is refused, so the check above means something.
$py - "$schema" <<'PY'
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
bad = {"schema": 2, "command": "sounds-like", "text": "x", "level": 3, "strict": False, "genusCode": "", "speciesCode": "",
       "genera": {"good": ["<Nil>"], "fair": [], "exact": None}, "species": {"good": [], "fair": [], "exact": None}, "closest": []}
assert list(jsonschema.Draft7Validator(schema).iter_errors(bad)), "a screen marker passed the schema"
PY

# --- JSON content: the data, not the page --------------------------------------
q sounds-like Kallistemon --json >"$work/s.json"
q describe 2 --json >"$work/d.json"
q normal 21:A --limit 3 --json >"$work/n.json"
$py - "$work" <<'PY'
import json, sys
w = sys.argv[1]
s = json.load(open(f"{w}/s.json"))
assert s["genera"]["good"] == [] and "Callistemon" in s["genera"]["fair"], s["genera"]
assert s["closest"][0] == {"name": "Callistemon", "distance": 1, "kind": "genus", "plants": []}, s["closest"][0]
d = json.load(open(f"{w}/d.json"))["plants"][0]
assert d["name"] == "Acacia baileyana" and d["sections"]["flowers"] == ["Yellow Ball in Clusters", "Massed Display"], d
assert d["sizes"]["height"] == {"text": "5-8m", "measured": True, "min": 5, "max": 8}, d["sizes"]
assert d["commonNames"] == ["Cootamundra Wattle"] and d["family"].upper() == "FABACEAE", d
n = json.load(open(f"{w}/n.json"))
assert n["matches"] == 3 and n["stopped"] and not n["finished"] and n["criteria"] == ["21:A", "--limit", "3"], n
assert [p["number"] for p in n["plants"]] == [p["plant"] for p in n["plants"]]
PY

# --- CSV read back -------------------------------------------------------------
q genus-species Banksia --all-plants --csv >"$work/b.csv"
q genus-species Banksia --all-plants --format single >"$work/b.txt"
q --csv --fields 'number,name,commonNames,flowers,heightMax,notes' describe 1..12 >"$work/d.csv"
q list --csv >"$work/l.csv"
q list >"$work/l.txt"
$py - "$work" <<'PY'
import csv, re, sys
w = sys.argv[1]
def rows(name):
    raw = open(f"{w}/{name}", "rb").read()
    raw.decode("utf-8")
    assert raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""), f"{name}: rows end in CR LF"
    return list(csv.DictReader(open(f"{w}/{name}", newline="", encoding="utf-8")))
b = rows("b.csv")
leaders = [int(m.group(1)) for m in (re.match(r"#(\d+)", l) for l in open(f"{w}/b.txt")) if m]
assert [int(r["number"]) for r in b] == leaders, "csv plants differ from the page"
assert list(b[0].keys())[:3] == ["number", "name", "family"], b[0].keys()
assert all(r["name"].startswith("Banksia ") for r in b)
d = rows("d.csv")
assert list(d[0].keys()) == ["number", "name", "commonNames", "flowers", "heightMax", "notes"], d[0].keys()
two = [r for r in d if r["number"] == "2"][0]
assert two["flowers"] == "Yellow Ball in Clusters; Massed Display" and two["heightMax"] == "8", two
assert any("," in r["notes"] for r in d), "a field with commas survives the quoting"
l = rows("l.csv")
count = sum(1 for line in open(f"{w}/l.txt"))
assert len(l) == count > 500, (len(l), count)
assert set(l[0].keys()) == {"number", "name", "family", "commonNames", "hasDescription", "hasPhotos"}
assert {r["hasDescription"] for r in l} == {"yes", "no"}
PY

# list is every plant: as many as the plant table holds, each once.
q list --json | $py -c '
import json, sys
d = json.load(sys.stdin)
numbers = [p["number"] for p in d["plants"]]
assert d["count"] == len(numbers) == len(set(numbers)), d["count"]
' || fail "list --json"
[ "$(q numbers ALL --all-plants --old --no-require-descr --no-limit --format single | grep -c '^#')" = "$(wc -l <"$work/l.txt")" ] ||
  fail "numbers ALL with the defaults lifted lists other plants than list"

# --- describe: number lists and names ------------------------------------------
leader() { grep '^#' | sed 's/^#\([0-9]*\).*/\1/' | tr '\n' ' '; }
while IFS='|' read -r args want; do
  got=$(eval "q describe $args" | leader)
  [ "$got" = "$want" ] || fail "describe $args: $got, expected $want"
done <<'EOF2'
2,3|2 3 
3 2|3 2 
1..4|1 2 3 4 
'10#3'|10 11 12 
"Acacia baileyana"|2 
acacia BAILEYANA|2 
"Acacia longifolia ssp. sophorae"|11 
"Acacia longifolia subsp. sophorae" 2|11 2 
EOF2
set +e
q describe "Acacia bailyana" >/dev/null 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 2 ] && grep -q "Closest names: Acacia baileyana" "$work/err.txt" || fail "unknown name: $rc $(cat "$work/err.txt")"
# The leader line as the page shows it in sales mode.
q describe 2 | head -1 | grep -q '^#2 .*Count #' || fail "describe leader: $(q describe 2 | head -1)"

# --- the ranked "did you mean" on the command line -----------------------------
while IFS='|' read -r typed first; do
  got=$(q sounds-like "$typed" --json | $py -c 'import json,sys; print(json.load(sys.stdin)["closest"][0]["name"])')
  [ "$got" = "$first" ] || fail "sounds-like $typed: first $got, expected $first"
done <<'EOF2'
Kallistemon|Callistemon
Acasia picnantha|Acacia pycnantha
acacia bailyana|Acacia baileyana
Grevilea|Grevillea
Golden Wattel|Golden Wattle
EOF2
q sounds-like Kallistemon | grep -q '^Closest Names' || fail "sounds-like text lacks the closest names"

# --- manners --------------------------------------------------------------------
for form in "help" "-h" "--help"; do
  "$query" $form | grep -q '^Usage: plantora-query' || fail "$form"
done
"$query" help describe | grep -q '^Usage: plantora-query describe' || fail "help describe"
"$query" describe -h | grep -q '^Usage: plantora-query describe' || fail "describe -h"
"$query" list --version | grep -q '^plantora-query ' || fail "--version after the command"
# Global options after the command as before it.
[ "$(q --json describe 2 | md5sum)" = "$(q describe 2 --json | md5sum)" ] || fail "--json after the command"
[ "$("$query" --no-prefs --db "$db" list | md5sum)" = "$("$query" list --db "$db" --no-prefs | md5sum)" ] || fail "--db after"
for args in "describ 2" "help nocommand" "list --json --csv" "list --fields name" "list --csv --fields colour" \
  "boxes --csv" "describe 2 --csv --fields nothing" "describe Nosuchplant"; do
  set +e
  q $args >/dev/null 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" = 2 ] && [ -s "$work/err.txt" ] || fail "\"$args\": exit $rc"
done
q describ 2 2>"$work/err.txt" || true
grep -q "Did you mean: describe" "$work/err.txt" || fail "a mistyped command is not answered"
echo "export tests passed"
