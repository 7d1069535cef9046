#!/usr/bin/env bash
# The manual pages the build makes from the programs' help, as man shows
# them: each usage line in SYNOPSIS, DESCRIPTION opening with what the
# program does, the files in a FILES section of their own.
set -euo pipefail
fail() { echo "FAILED: $*"; exit 1; }

pages="$2/../packaging/man"
if [ ! -f "$pages/plantora-query.1.gz" ]; then
  echo "no manual pages in $pages (help2man missing): skipped"
  exit 0
fi
command -v man >/dev/null || fail "man is not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The page as man shows it, and one section of it (body lines, unindented).
show() { LANG=C MANWIDTH=100 man -l -P cat "$pages/$1.1.gz" 2>/dev/null | col -b >"$work/$1.txt"; }
section() { awk -v s="$2" '/^[A-Z]/ { in_s = ($0 == s); next } in_s && NF { gsub(/[ \t]+/, " "); sub(/^ /, ""); print }' "$work/$1.txt"; }

for p in plantora plantora-query; do
  [ -f "$pages/$p.1.gz" ] || { [ $p = plantora ] && continue; fail "no page for $p"; }
  show $p
done

if [ -f "$work/plantora.txt" ]; then
  section plantora SYNOPSIS >"$work/syn"
  [ "$(wc -l <"$work/syn")" = 2 ] || fail "plantora SYNOPSIS: $(cat "$work/syn")"
  grep -q '^plantora \[/SWITCH\]\.\.\. \[--screenshot FILE' "$work/syn" || fail "plantora SYNOPSIS: $(cat "$work/syn")"
  grep -qx 'plantora --send-name KIND TEXT' "$work/syn" || fail "plantora SYNOPSIS: $(cat "$work/syn")"
  section plantora DESCRIPTION | head -1 | grep -q '^Plantora helps gardeners' ||
    fail "plantora DESCRIPTION opens with: $(section plantora DESCRIPTION | head -1)"
  section plantora FILES >"$work/files"
  for f in '$XDG_CONFIG_HOME/Korvane/Plantora.ini' '$XDG_DATA_HOME/Plantora/' '$XDG_CACHE_HOME/Plantora/'; do
    grep -qxF "$f" "$work/files" || fail "plantora FILES lacks $f: $(cat "$work/files")"
  done
  ! section plantora OPTIONS | grep -qi 'files\|XDG_' || fail "plantora OPTIONS speaks of files"
fi

section plantora-query SYNOPSIS >"$work/syn"
for l in 'plantora-query [GLOBAL OPTIONS] COMMAND [ARGUMENTS] [GLOBAL OPTIONS]' \
         'plantora-query help [COMMAND]' 'plantora-query --version'; do
  grep -qxF "$l" "$work/syn" || fail "plantora-query SYNOPSIS lacks '$l': $(cat "$work/syn")"
done
section plantora-query DESCRIPTION | head -1 | grep -q "^Runs Plantora's searches" ||
  fail "plantora-query DESCRIPTION opens with: $(section plantora-query DESCRIPTION | head -1)"
section plantora-query DESCRIPTION | grep -q '^normal ' || fail "plantora-query DESCRIPTION lists no commands"
section plantora-query DESCRIPTION | grep -q '^--codepage CP' || fail "plantora-query lacks the global option --codepage"
if [ -f "$pages/plantora-web.1.gz" ]; then
  show plantora-web
  section plantora-web SYNOPSIS | grep -q '^plantora-web --db DIR ' || fail "plantora-web SYNOPSIS: $(section plantora-web SYNOPSIS)"
  section plantora-web DESCRIPTION | head -1 | grep -q '^Serves the plant database DIR read-only' ||
    fail "plantora-web DESCRIPTION opens with: $(section plantora-web DESCRIPTION | head -1)"
  for o in '--photos DIR \[DIR\]' '--time-limit MS' '--no-cache'; do
    grep -q "^ *$o" "$work/plantora-web.txt" || fail "plantora-web lacks the option $o"
  done
fi
echo "manual pages: all passed"
