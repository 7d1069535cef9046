#!/usr/bin/env bash
# plantora-thumbs on a copy of the sample photos: the missing thumbnails are
# written, a second run has nothing to do, a newer thumbnail is kept, and a
# file that is not a picture is reported, skipped and leaves nothing behind;
# a folder that is not there is reported and fails the run.
set -euo pipefail
source "$(dirname "$0")/common.sh"
thumbs="$(dirname "$query")/plantora-thumbs"
if [ ! -x "$thumbs" ]; then
  echo "plantora-thumbs not built: skipped"
  exit 0
fi
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"

cp -r "$appdir/Photos" "$work/Photos"
bmp=$(find "$work/Photos" -name '*.bmp' -print -quit)
[ -n "$bmp" ] || fail "the sample photos hold no BMP"
[ ! -e "${bmp%.bmp}T.bmp" ] || fail "the sample BMP already has a thumbnail"

"$thumbs" --jobs 2 "$work/Photos" >out.txt 2>err.txt || fail "first run: $(cat err.txt)"
[ -s "${bmp%.bmp}T.bmp" ] || fail "no thumbnail for $bmp"
grep -q " thumbnails written, 0 problems" out.txt || fail "first run: $(cat out.txt)"

"$thumbs" "$work/Photos" >again.txt
grep -q "^0 thumbnails written" again.txt || fail "second run: $(cat again.txt)"

# A thumbnail newer than its photo stays as it is.
photo=$(find "$work/Photos" -name '*F.jpg' -print -quit)
thumb="${photo%.jpg}T.jpg"
printf 'mine' >"$thumb"
touch -d '2001-01-01' "$photo"
"$thumbs" --quiet "$work/Photos"
[ "$(cat "$thumb")" = mine ] || fail "a newer thumbnail was replaced"
# An older one is renewed.
touch -d '2000-01-01' "$thumb"
"$thumbs" --quiet "$work/Photos"
[ "$(head -c 2 "$thumb" | od -An -tx1 | tr -d ' ')" = ffd8 ] || fail "an older thumbnail was not renewed"

# Not a picture: reported, exit 1, no thumbnail and no temporary file left.
printf 'NAME: not a picture\n' >"$work/Photos/00001Q.jpg"
if "$thumbs" --quiet "$work/Photos" 2>bad.txt; then fail "a broken photo gave exit 0"; fi
grep -q "skipped: 00001Q.jpg" bad.txt || fail "no report: $(cat bad.txt)"
[ ! -e "$work/Photos/00001QT.jpg" ] || fail "a thumbnail was made of a broken file"
[ -z "$(find "$work/Photos" -name '*QT.jpg*')" ] || fail "a temporary file was left"

# A folder that is not there: said so, exit 1, and a folder beside it is still done.
rm -f "$thumb" "$work/Photos/00001Q.jpg"
status=0
"$thumbs" --quiet "$work/no-such-folder" "$work/Photos" 2>missing.txt || status=$?
[ "$status" -eq 1 ] || fail "a missing folder gave exit $status"
grep -q "no-such-folder: no such folder" missing.txt || fail "no report of the missing folder: $(cat missing.txt)"
[ -s "$thumb" ] || fail "the folder beside the missing one was not done"
status=0
"$thumbs" --quiet "$work/no-such-folder" 2>/dev/null || status=$?
[ "$status" -ne 0 ] || fail "only a missing folder gave exit 0"
echo "thumbs: ok"
