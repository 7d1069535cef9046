#!/usr/bin/env bash
# plantora-query's search commands over the bundled sample database: their
# help, bad arguments (exit 2), a missing or broken database (exit 1 with the
# message), JSON that parses and agrees with the text, the caches of another
# database in the user's cache folder with every table left byte for byte,
# --no-cache writing nothing, and Basic and Normal agreeing on the same boxes.
set -euo pipefail
source "$(dirname "$0")/common.sh"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/xdg"
q() { "$query" --no-prefs "$@"; }
fail() { echo "FAILED: $*"; exit 1; }
leaders() { grep -o '^#[0-9]*' | tr -d '#'; }

# --- help ------------------------------------------------------------------
for cmd in basic normal genus-species keyword common numbers sounds-like growers boxes counts describe label dbf url why best compare similar; do
  out=$(q "$cmd" --help) || fail "$cmd --help exits $?"
  grep -q "^Usage: plantora-query $cmd" <<<"$out" || fail "$cmd --help: $out"
done
q --help | grep -q "sounds-like" || fail "overview lacks sounds-like"
# The version is the build's project version, year.month.update.database.
version=$(sed -n 's/^project(Plantora VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no project version"
echo "$version" | grep -Eq '^20[0-9][0-9]\.([1-9]|1[0-2])\.[0-9]+\.[0-9]+$' || fail "not year.month.update.database: $version"
[ "$("$query" --version)" = "plantora-query $version" ] || fail "--version: $("$query" --version)"

# --- bad arguments: exit 2 with a message -------------------------------------
bad=(
  "normal 99:A" "normal 21:Z" "normal 21" "normal 21:" "normal 21:A,!A" "normal B1:!A" "normal --all B1 B1:A"
  "normal --height 3m..1m" "normal --height 7m.." "normal --height 1m" "normal --flower-length 1m..2m"
  "normal --genus Nogenus" "normal --family Nofamily" "normal --limit 0" "normal --limit" "normal --format wide"
  "normal --pub nobody" "normal --size-range 60" "normal --bogus" "basic 37:A" "basic --flower-length 1cm..2cm"
  "basic --genus Banksia" "genus-species" "genus-species Nogenus" "genus-species --any-genus"
  "genus-species Banksia spin extra" "keyword" "common" "common --botanic" "sounds-like" "sounds-like Banksia --level 9"
  "numbers --bogus" "growers --bogus" "boxes 99" "nocommand"
  "counts 99:A" "counts 21:Z" "counts --basic 37:A" "counts --basic --genus Banksia" "counts --csv"
  "label" "label 0" "label 999999" "label 5 --bogus"
  "url" "url 11" "url 13 5" "url Nosite 5" "url Google 0" "url Google 999999" "url Google 5 --taxon" "url 11 5 6"
  "why" "why 21:A" "why Nosuch plantname" "why 5 99:A" "why 5 --basic 37:A" "why 5 --csv"
  "best 99:A" "best --basic 37:A" "best --csv" "compare" "compare 2" "compare 2 2" "compare 2 x"
  "compare 1 2 3 4 5 6 7 8 9" "compare 2 11 --bogus" "similar" "similar x" "similar 2 3" "similar 2 --limit 0"
  "similar 2 --limit" "similar 2 --csv"
)
for args in "${bad[@]}"; do
  set +e
  q $args >"$work/out.txt" 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" = 2 ] && [ -s "$work/err.txt" ] || fail "\"$args\": exit $rc, stderr: $(cat "$work/err.txt")"
done

# --- a plant that is not there is a data error: exit 1 with a message --------
for args in "compare 2 999999" "similar 999999"; do
  set +e
  q $args >"$work/out.txt" 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" = 1 ] && grep -q "999999" "$work/err.txt" || fail "\"$args\": exit $rc, stderr: $(cat "$work/err.txt")"
done

# --- the photo switches take each of their names and list them on another ----
for mode in specified linked related; do
  for base in never always no-other; do
    q photos 11 --mode "$mode" --base "$base" >/dev/null || fail "photos --mode $mode --base $base: exit $?"
  done
done
for row in "--mode|--mode is specified, linked or related" "--base|--base is never, always or no-other"; do
  set +e
  q photos 11 "${row%%|*}" bogus >"$work/out.txt" 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" = 2 ] && grep -qF -- "${row#*|}" "$work/err.txt" || fail "photos ${row%%|*} bogus: exit $rc, $(cat "$work/err.txt")"
done

# --- a missing or broken database: exit 1 with the system's message -----------
mkdir -p "$work/empty" "$work/broken"
for cmd in "normal 21:A" "keyword banksia" "sounds-like banksia" "boxes" "numbers 1"; do
  set +e
  q --db "$work/empty" $cmd >/dev/null 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" = 1 ] && grep -q "cannot be read" "$work/err.txt" || fail "$cmd without tables: exit $rc"
done
cp "$db"/*.dbf "$work/broken/"
printf 'not a table' >"$work/broken/VGplname.dbf"
set +e
q --db "$work/broken" normal 21:A >/dev/null 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 1 ] && grep -q "VGPLNAME" "$work/err.txt" || fail "a broken VGplname.dbf: exit $rc, $(cat "$work/err.txt")"

# Tables without the grower titles: the growers cannot be listed.
mkdir -p "$work/notitles"
cp "$db"/*.dbf "$db/GenusFam.txt" "$work/notitles/"
set +e
q --db "$work/notitles" growers >/dev/null 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 1 ] && grep -q "VGtitles.dat" "$work/err.txt" || fail "growers without titles: exit $rc, $(cat "$work/err.txt")"

# A description record deleted behind the QuickLoad copy's back (same file
# date): the run stops there with the system's messages and exit 1, and the
# matches found so far are still written.
mkdir -p "$work/deleted"
cp "$db"/*.dbf "$db/GenusFam.txt" "$work/deleted/"
q --db "$work/deleted" normal --limit 1 >/dev/null
cp -p "$work/deleted/VGdescr.dbf" "$work/stamp"
python3 - "$work/deleted/VGdescr.dbf" <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], "rb").read())
header, record = struct.unpack("<HH", b[8:12])
b[header + record * 299] = ord("*")
open(sys.argv[1], "wb").write(b)
PY
touch -r "$work/stamp" "$work/deleted/VGdescr.dbf"
set +e
q --db "$work/deleted" normal --all-plants --no-limit >"$work/out.txt" 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 1 ] && grep -q "^1151: Deleted Error reading VGDESCR at Record 300" "$work/err.txt" &&
  grep -q "Processing Aborted at Plant #" "$work/err.txt" && grep -q '^#' "$work/out.txt" &&
  grep -q "^This Search Found [0-9]* Matches in" "$work/out.txt" || fail "a deleted record: exit $rc, $(cat "$work/err.txt")"

# --- JSON parses and lists the plants of the text ------------------------------
q normal 21:A --limit 7 >"$work/n.txt"
q normal 21:A --limit 7 --json >"$work/n.json"
q --json keyword red --all-plants >"$work/k.json"
q sounds-like kallistemon --json >"$work/s.json"
q boxes --json >"$work/b.json"
python3 - "$work" <<'PY'
import json, re, sys
w = sys.argv[1]
n = json.load(open(f"{w}/n.json"))
text = open(f"{w}/n.txt").read().split("\n")
leaders = [int(m.group(1)) for m in (re.match(r"#(\d+)", l) for l in text) if m]
assert [p["plant"] for p in n["plants"]] == leaders, "json plants differ from the text"
assert n["matches"] == 7 and n["stopped"] and n["search"] == "normal", n
assert all(p["lines"][1] == p["name"] for p in n["plants"]), "name line"
k = json.load(open(f"{w}/k.json"))
assert k["matches"] == len(k["plants"]) > 0 and not k["stopped"], k["matches"]
s = json.load(open(f"{w}/s.json"))
assert "Callistemon" in s["genera"]["fair"] and s["level"] == 3, s
b = json.load(open(f"{w}/b.json"))
b = b["boxes"]
assert len(b) == 38 and b[0]["code"] == "21" and b[0]["items"][0]["letter"] == "A", b[0]
PY

# --- another database: caches under the user's cache folder, tables untouched --
# The program's own Data/ first gets its caches, so what follows must not change it.
q normal 21:A --limit 1 >/dev/null
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
mkdir -p "$work/copy"
cp "$db"/*.dbf "$db/GenusFam.txt" "$work/copy/"
sums "$work/copy" >"$work/copy.before"
sums "$db" >"$work/data.before"
q --db "$work/copy" normal 21:A >"$work/copy.txt"
q --db "$work/copy" normal 21:A >"$work/copy2.txt" # the second run reads the caches
sums "$work/copy" | diff "$work/copy.before" - || fail "the copied database changed"
sums "$db" | diff "$work/data.before" - || fail "the application's Data/ changed"
cachedir=$(ls -d "$XDG_CACHE_HOME"/Plantora/copy-*/ 2>/dev/null | head -1)
[ -n "$cachedir" ] || fail "no cache folder under $XDG_CACHE_HOME/Plantora: $(find "$work/xdg" 2>&1)"
for f in Genera.dat Families.dat VGqryQL.dat; do
  [ -s "$cachedir/$f" ] || fail "$f not in $cachedir"
done
strip_time() { sed -E 's/ Matches in [0-9.]+ secs\./ Matches/' "$1"; }
q normal 21:A >"$work/own.txt"
diff <(strip_time "$work/own.txt") <(strip_time "$work/copy.txt") || fail "the copy lists other plants"
diff <(strip_time "$work/copy.txt") <(strip_time "$work/copy2.txt") || fail "a cached start lists other plants"

# --- --no-cache: the same list, and no file written anywhere -----------------
mkdir -p "$work/fresh"
cp "$db"/*.dbf "$db/GenusFam.txt" "$work/fresh/"
sums "$work/fresh" >"$work/fresh.before"
XDG_CACHE_HOME="$work/xdg-none" q --db "$work/fresh" --no-cache normal 21:A >"$work/fresh.txt"
XDG_CACHE_HOME="$work/xdg-none" q --db "$work/fresh" keyword banksia --no-cache >/dev/null
[ ! -e "$work/xdg-none" ] || fail "--no-cache wrote $(find "$work/xdg-none")"
sums "$work/fresh" | diff "$work/fresh.before" - || fail "--no-cache changed the database folder"
diff <(strip_time "$work/own.txt") <(strip_time "$work/fresh.txt") || fail "--no-cache lists other plants"

# --- the Basic search is the Normal search on the Basic page's boxes ----------
for args in "21:D 44:A --height ..2m" "42:A,B --all 42 --width 1m..>6m" "21:A,B 63:!A --all 63"; do
  q basic $args --all-plants --no-limit | leaders >"$work/basic.lst"
  q normal $args --all-plants --no-limit | leaders >"$work/normal.lst"
  [ -s "$work/basic.lst" ] || fail "basic $args found nothing"
  diff "$work/basic.lst" "$work/normal.lst" >/dev/null || fail "basic and normal differ for $args"
done

# --- the warnings the page would show go to stderr; the search still runs ------
q keyword "a + b + c + d + e + f + g + h + i" --limit 1 >"$work/out.txt" 2>"$work/err.txt" || fail "nine keywords: exit $?"
grep -qx "Warning: Too Many Keywords!" "$work/err.txt" && grep -q '^#' "$work/out.txt" || fail "nine keywords: $(cat "$work/err.txt")"

# --- the match limit and the filters ------------------------------------------
[ "$(q normal --limit 13 --all-plants | leaders | wc -l)" = 13 ] || fail "--limit 13"
all=$(q normal --no-limit --all-plants | leaders | wc -l)
sales=$(q normal --no-limit | leaders | wc -l)
old=$(q normal --no-limit --all-plants --old | leaders | wc -l)
[ "$sales" -lt "$all" ] && [ "$all" -lt "$old" ] || fail "filters: sales $sales, all $all, old $old"
# The user's preferences give the defaults; flags and --no-prefs win.
mkdir -p "$XDG_CONFIG_HOME/Korvane"
printf '[Software/Korvane/Plantora/Settings]\nMaxMatches=4\nSummInfoMode=2\n' >"$XDG_CONFIG_HOME/Korvane/Plantora.ini"
[ "$("$query" normal | grep -c '^#')" = 4 ] || fail "MaxMatches from the preferences"
"$query" normal | grep -q '^#[0-9]* .*	' || fail "SummInfoMode from the preferences"
[ "$("$query" normal --limit 6 | grep -c '^#')" = 6 ] || fail "--limit over the preferences"
[ "$(q normal | grep -c '^#')" = 100 ] || fail "--no-prefs: the default limit of 100"
echo "query: every check passed"
