#!/usr/bin/env bash
# plantora-query report: the application and file information report over
# the sample database (every file line, the counts, the table headers), and
# over a folder without tables, where the report is still written and says
# what is missing (exit 1).
set -euo pipefail
source "$(dirname "$0")/common.sh"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/xdg"
q() { "$query" --no-prefs "$@"; }
fail() { echo "FAILED: $*"; exit 1; }
has() { grep -qxF -- "$2" "$1" || fail "missing line: $2"; }

q report --help | grep -q '^Usage: plantora-query \[--db DIR\] report' || fail "report --help"
set +e
q report extra >/dev/null 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 2 ] && [ -s "$work/err.txt" ] || fail "report with a word: exit $rc"

q report >"$work/report.txt" || fail "report exits $?"
r="$work/report.txt"
head -1 "$r" | grep -q '^Plantora Application & File Information: [0-9][0-9]/[A-Z][a-z][a-z]/[0-9]\{4\} @ [0-9:]\{8\}$' \
  || fail "heading: $(head -1 "$r")"
[ "$(tail -1 "$r")" = "$(printf '_%.0s' $(seq 71))" ] || fail "closing separator"
has "$r" "Active Plant Count:    557"
has "$r" "#### DBpath Files: $db/"
has "$r" "#### HEADER INFORMATION for: $db/VGplname.dbf ####"
# Each table names its code page, from its language driver byte.
# Every table the DBpath list names, the notes table above all.
tables=$(sed -n '/^#### DBpath Files: /,/^$/s/^++++ \([^ ]*\.dbf\) .*/\1/p' "$r")
grep -qx VGnotes.dbf <<<"$tables" || fail "VGnotes.dbf not listed: $tables"
for t in $tables; do
  grep -A3 "^#### HEADER INFORMATION for: $db/$t ####\$" "$r" | grep -q '^Code page: Windows-1252 (language driver 0x57)$' \
    || fail "no code page for $t: $(grep -A3 "HEADER INFORMATION for: .*$t" "$r")"
done
for f in VGplname.dbf VGdescr.dbf GenusFam.txt; do
  grep -q "^++++ $f  *[0-9][0-9]/[A-Z][a-z][a-z]/[0-9]\{4\} @ [0-9:]\{8\}  *[0-9]* K\?bytes ++++$" "$r" || fail "file line of $f"
done
# Files nobody needs are not called missing: no marker line, one mention each.
grep -q "^---- Not there, not needed: .*VOZadirav.exe" "$r" || fail "VOZadirav.exe: $(grep VOZadirav "$r")"
grep -q "^---- Not there, not needed: VGgrower.dbf, VGlog.dbf$" "$r" || fail "unused tables: $(grep -e VGgrower -e VGlog "$r")"
! grep -q "Could not find VGgrower.dbf" "$r" || fail "VGgrower.dbf called missing"
# The user's name comes from the system, with none in the environment.
(unset USER LOGNAME; q report) >"$work/nouser.txt" || fail "report without USER exits $?"
! grep -q '^O/S UserName: ???$' "$work/nouser.txt" || fail "no user name without USER"
grep -q '^Plants with Photo:  *[1-9][0-9]* (' "$r" || fail "no plant with a photo: $(grep 'with Photo' "$r")"
grep -q '^----  *[1-9][0-9]* Tips in File Located in:  ' "$r" || fail "tips line"
if [ -f "$appdir/plantora.qhc" ]; then
  has "$r" 'Plantora Health Status "Good"'
fi

# No tables: the report still comes, with its marker lines, and exit 1.
mkdir -p "$work/empty"
set +e
q --db "$work/empty" report >"$work/empty.txt" 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" = 1 ] || fail "report without tables: exit $rc"
has "$work/empty.txt" 'Plantora Health Status "Critical"'
has "$work/empty.txt" "!!!! Severe Database Problems: Count(s) < 1 !!!!"
has "$work/empty.txt" "XXXX Could not find VGplname.dbf XXXX"
# Each missing table is named once.
[ "$(grep -c 'VGplname.dbf' "$work/empty.txt")" = 1 ] || fail "VGplname.dbf named: $(grep VGplname.dbf "$work/empty.txt")"
echo "report: every check passed"
