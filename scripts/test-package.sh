#!/usr/bin/env bash
# The Debian package as a user meets it: built from the existing build,
# checked (desktop entry, AppStream metadata, lintian), installed, used by a
# user made for the test, and removed again. Needs root (it installs and
# removes a package and makes a user); run by scripts/test.sh at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "-- Package test skipped: it installs a package and makes a user, which needs root"
  exit 0
fi

BUILD=${PLANTORA_BUILD_DIR:-build}
gen="$BUILD/packaging"
fail() { echo "Package test failed: $*"; exit 1; }

echo "-- Building the package"
cmake --build "$BUILD" -j "$(nproc)" --target plantora_installed_test
bash scripts/package.sh
deb=$(ls plantora_*.deb)
[ -f "$deb" ] || fail "no package was built"

echo "-- Desktop entry, metadata and lintian"
desktop-file-validate "$gen"/*.desktop
appstreamcli validate --no-net "$gen"/*.metainfo.xml
# Errors fail the test; the warnings left are named in the README.
lintian --fail-on error --tag-display-limit 0 "$deb"

user=plantora-check-$$
work=$(mktemp -d /tmp/plantora-package.XXXXXX)
cleanup() {
  set +e
  dpkg -s plantora >/dev/null 2>&1 && apt-get remove -y -qq plantora >/dev/null
  # A user with a process left cannot be removed.
  pkill -KILL -u "$user" 2>/dev/null && sleep 0.5
  id "$user" >/dev/null 2>&1 && userdel -r "$user" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if dpkg -s plantora >/dev/null 2>&1; then
  fail "a plantora package is already installed; the test would replace it"
fi

echo "-- Installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log"; fail "apt-get install"; }
for f in /usr/bin/plantora /usr/bin/plantora-query /usr/bin/plantora-thumbs /usr/bin/plantora-web \
         /usr/share/man/man1/plantora-web.1.gz /usr/share/plantora/Data/VGplname.dbf /usr/share/plantora/plantora.qhc \
         /usr/share/applications/org.example.Plantora.desktop \
         /usr/share/metainfo/org.example.Plantora.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/org.example.Plantora.svg \
         /usr/share/icons/hicolor/48x48/apps/org.example.Plantora.png \
         /usr/share/man/man1/plantora.1.gz /usr/share/man/man1/plantora-query.1.gz \
         /usr/share/bash-completion/completions/plantora-query \
         /usr/share/doc/plantora/copyright /usr/share/doc/plantora/changelog.gz; do
  [ -e "$f" ] || fail "the package did not install $f"
done

# What /usr holds once installed; the programs' runs must not change it.
snapshot() { find /usr -xdev -printf '%p %s %T@ %m\n' | sort; }
snapshot >"$work/usr-before"

useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
as_user() { runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

echo "-- plantora-query as $user"
# The installed sample answers as the build's sample does.
for args in "normal 21:D" "describe 2"; do
  as_user plantora-query $args >"$work/installed.txt" || fail "plantora-query $args"
  "$BUILD/bin/plantora-query" --no-prefs --no-cache $args >"$work/built.txt"
  [ -s "$work/built.txt" ] || fail "the build's plantora-query $args wrote nothing"
  cmp -s "$work/built.txt" "$work/installed.txt" || {
    diff "$work/built.txt" "$work/installed.txt" | head -20; fail "plantora-query $args differs from the build's"; }
done

echo "-- plantora-web as $user"
# The installed sample served for a moment: its caches go to the user's
# cache folder like every other program's (the /usr snapshot shows it).
as_user plantora-web --db /usr/share/plantora/Data --photos /usr/share/plantora/Photos --port 0 \
  >"$work/web.out" 2>"$work/web.err" &
web=$!
for _ in $(seq 120); do grep -q "serving" "$work/web.out" && break; sleep 0.5; done
port=$(sed -n 's/.*:\([0-9]*\)\/$/\1/p' "$work/web.out")
[ -n "$port" ] || { cat "$work/web.err"; kill "$web"; fail "plantora-web did not start"; }
python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=60).read().decode())' \
  "http://127.0.0.1:$port/results?c=21:D" | grep -q '<a class="plant"' || {
  kill "$web"; fail "plantora-web lists no plants"; }
# The server itself, not only the wrapper that started it as the user.
pkill -TERM -u "$user" -x plantora-web || true
kill "$web" 2>/dev/null; wait "$web" || true

echo "-- plantora under Xvfb as $user"
cp "$BUILD/bin/plantora_installed_test" "$work/"
chmod 755 "$work" "$work/plantora_installed_test"
# The installed executable itself: it starts, makes the user's copy of the
# sample database, shows its main window and closes.
shots="$home/shots"
as_user mkdir -p "$shots"
(cd "$shots" && as_user xvfb-run -a -s "-screen 0 1280x900x24" plantora --screenshot "$shots/first.png") \
  >"$work/first.log" 2>&1 || { cat "$work/first.log"; fail "plantora did not start"; }
[ -s "$shots/first.png" ] || fail "plantora showed no window"
# A search, a note, a restart: the note is shown again.
(cd "$shots" && as_user xvfb-run -a -s "-screen 0 1280x900x24" "$work/plantora_installed_test") >"$work/gui.log" 2>&1 || {
  cat "$work/gui.log"; fail "the installed program's search, note and restart"; }
for t in aNoteOutlivesARestart theUsersPhotosGoToAFolderOfTheirOwn; do
  grep -q "^PASS   : TstInstalledProgram::$t" "$work/gui.log" || {
    cat "$work/gui.log"; fail "the installed program's test $t did not run"; }
done
as_user plantora-query notes 2 | grep -q "north fence" || fail "plantora-query does not read the user's note"

echo "-- The report as $user: shipped thumbnails, personal photos in the user's folder"
mine="$home/.local/share/Plantora/My Photos/"
grep -qxF "UserPath=$mine" "$home/.config/Korvane/Plantora.ini" || {
  grep UserPath "$home/.config/Korvane/Plantora.ini"; fail "the preferences do not name the user's own photo folder"; }
as_user cp "$mine/00090F2.jpg" "$mine/00002F.jpg" || fail "the user cannot add a photo to $mine"
as_user plantora-query report >"$work/report.txt" || true
for line in "Main   Thumbnails in:     /usr/share/plantora/Photos/  (Counts Match and OK!)" \
            "User   Photographs in:    $mine"; do
  grep -qF "$line" "$work/report.txt" || { grep -i "photo\|thumb" "$work/report.txt"; fail "the report lacks: $line"; }
done

echo "-- Nothing under /usr changed; the user's folders hold the user's files"
snapshot >"$work/usr-after"
diff "$work/usr-before" "$work/usr-after" >"$work/usr.diff" || {
  head -20 "$work/usr.diff"; fail "the programs changed files under /usr"; }
for f in .config/Korvane/Plantora.ini \
         .local/share/Plantora/Data/VGplname.dbf .local/share/Plantora/Data/VGnotes.dbf \
         .cache/Plantora/Help/plantora.qhc; do
  [ -f "$home/$f" ] || fail "$f is missing in the user's folders"
done
ls "$home"/.cache/Plantora/Caches/*/VGqryQL.dat >/dev/null 2>&1 || fail "no caches in the user's cache folder"

echo "-- Removing the package"
apt-get remove -y -qq plantora >/dev/null
[ ! -e /usr/bin/plantora ] || fail "the package left /usr/bin/plantora"
[ -f "$home/.local/share/Plantora/Data/VGnotes.dbf" ] || fail "removing the package took the user's notes"
echo "-- Package test passed"
