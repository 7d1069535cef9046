#!/usr/bin/env bash
# Starts the built program under a virtual X server with a fresh preferences
# folder, lets it finish its start-up, saves a PNG of its window and ends it.
#
#   scripts/screenshot.sh [PLANTORA] [OUTPUT.png] [-- extra program arguments]
#
# PLANTORA defaults to build/bin/plantora, OUTPUT to plantora-screenshot.png.
# Builds nothing. Needs xvfb-run.
#
# "-- --scene NAME [PLANTS]" shows more before the picture is taken: "main"
# (the main window without tips or messages), "plant" (the Selected Plant
# page), "photo" (the photo viewer alone), "cards" (a card for each plant, the
# cards alone), "notebook" (the plants sent to the Plant NoteBook: its TOC over
# the Contents of the first page), "bestnext", "compare" and "similar" (the Best
# next panel, Compare Plants and Plants Like This); PLANTS is a comma-separated list of plant
# numbers. The help
# pages' pictures are taken so:
#   scripts/screenshot.sh build/bin/plantora resources/help/shot-main.png -- --scene main
#   scripts/screenshot.sh build/bin/plantora resources/help/shot-plant.png -- --scene plant 360
#   scripts/screenshot.sh build/bin/plantora resources/help/shot-photo.png -- --scene photo 300
#   scripts/screenshot.sh build/bin/plantora resources/help/shot-cards.png -- --scene cards 660,665,360
#   scripts/screenshot.sh build/bin/plantora resources/help/shot-notebook.png -- --scene notebook 300,360,660,665
#   scripts/screenshot.sh build/bin/plantora resources/help/shot-bestnext.png -- --scene bestnext
#   scripts/screenshot.sh build/bin/plantora resources/help/shot-compare.png -- --scene compare 2,33,1
#   scripts/screenshot.sh build/bin/plantora resources/help/shot-similar.png -- --scene similar 2
# and made smaller, losslessly, with "optipng -o5".
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-$here/build/bin/plantora}"
output="${2:-plantora-screenshot.png}"
shift $(( $# > 2 ? 2 : $# )) || true
[[ "${1:-}" == "--" ]] && shift
extra=("$@")

program="$(realpath -m "$program")"
if [[ ! -x "$program" ]]; then
    echo "screenshot: no program at $program (build it first)" >&2
    exit 2
fi
command -v xvfb-run >/dev/null || { echo "screenshot: xvfb-run is not installed" >&2; exit 2; }

output="$(realpath -m "$output")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime" "$work/logs"
chmod 700 "$work/runtime"
rm -f "$output"

# The program grabs its own screen area once "Ready!" shows and then closes
# itself; the time-out ends it should a question be left open.
(
    cd "$work/logs"
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
        timeout 60 xvfb-run -a -s "-screen 0 1280x900x24" \
        "$program" --screenshot "$output" "${extra[@]}"
) || status=$?

if [[ ! -s "$output" ]]; then
    echo "screenshot: no picture was taken (exit status ${status:-0})" >&2
    exit 1
fi
echo "$output"
