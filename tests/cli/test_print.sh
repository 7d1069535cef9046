#!/usr/bin/env bash
# plantora-query --pdf without a display: a search's Summary List and the
# descriptions of plants printed into PDF files as the program prints them
# (page header, every line, a page per plant), read back with poppler; the
# output on stdout stays the same.
set -euo pipefail
source "$(dirname "$0")/common.sh"
if ! command -v pdftotext >/dev/null; then
  echo "poppler-utils missing: skipped"
  exit 0
fi
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail=0
say() { echo "FAIL: $*"; fail=1; }
# A build without the window (the sanitizer build) has no printer.
probe=$("$query" --db "$db" --no-prefs numbers 1 --pdf "$work/probe.pdf" 2>&1 >/dev/null || true)
if [[ "$probe" == *"needs the desktop build"* ]]; then
  echo "plantora-query built without printing: skipped"
  exit 0
fi

"$query" --db "$db" --no-prefs normal 21:A >"$work/plain.txt"
"$query" --db "$db" --no-prefs normal 21:A --pdf "$work/summary.pdf" >"$work/with_pdf.txt"
cmp -s "$work/plain.txt" "$work/with_pdf.txt" || say "--pdf changed what is written on stdout"
[ -s "$work/summary.pdf" ] || say "no PDF written for the search"
pdftotext -layout "$work/summary.pdf" "$work/summary_pdf.txt"
pages=$(pdfinfo "$work/summary.pdf" | awk '/^Pages:/ {print $2}')
headers=$(grep -c "Native Plant Society Query V" "$work/summary_pdf.txt" || true)
[ "$pages" = "$headers" ] || say "$pages pages but $headers page headers"
# Every line of the list, in order, on the pages (blanks folded).
python3 - "$work/plain.txt" "$work/summary_pdf.txt" <<'PY' || fail=1
import sys
norm = lambda s: "".join(s.split())
want = [norm(l) for l in open(sys.argv[1], encoding="utf-8") if norm(l)]
got = [norm(l) for l in open(sys.argv[2], encoding="utf-8")
       if norm(l) and "QueryV" not in norm(l) and "DATE:" not in l]
if want != got:
    for i, (w, g) in enumerate(zip(want, got)):
        if w != g:
            print(f"FAIL: line {i}: want {w!r}, got {g!r}")
            break
    else:
        print(f"FAIL: {len(want)} lines wanted, {len(got)} printed")
    sys.exit(1)
PY

"$query" --db "$db" --no-prefs describe 1 2 3 --pdf "$work/plants.pdf" >/dev/null
[ "$(pdfinfo "$work/plants.pdf" | awk '/^Pages:/ {print $2}')" = 3 ] || say "three plants should take three pages"
pdftotext -layout "$work/plants.pdf" "$work/plants_pdf.txt"
for n in 1 2 3; do
  name=$("$query" --db "$db" --no-prefs describe $n | sed -n 2p)
  grep -qF "$name" "$work/plants_pdf.txt" || say "plant $n ($name) not printed"
done

# A file that cannot be written is a data error, and no file is left.
if "$query" --db "$db" --no-prefs describe 1 --pdf "$work/missing/x.pdf" >/dev/null 2>"$work/err.txt"; then
  say "an unwritable PDF was reported as done"
fi
grep -q "could not print" "$work/err.txt" || say "no message for the failed print"
[ ! -e "$work/missing/x.pdf" ] || say "a PDF appeared where none could be written"
"$query" --db "$db" describe 1 --pdf >/dev/null 2>&1 && say "--pdf without a file accepted"

exit $fail
