#!/usr/bin/env bash
# The bash completion of plantora-query as a shell user meets it: TAB after a
# partial command line offers what may stand there. Option values (code
# pages, folders, files) are completed as values, and a command's own
# options only after that command.
set -euo pipefail
source "$(dirname "$0")/common.sh"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/xdg"
fail() { echo "FAILED: $*"; exit 1; }
query=$(realpath "$query")

completion="$(cd "$(dirname "$0")/../.." && pwd)/packaging/plantora-query.bash-completion"
lib=/usr/share/bash-completion/bash_completion
[ -f "$lib" ] || fail "bash-completion is not installed (scripts/deps.sh installs it)"

mkdir -p "$work/files/Garden DB" "$work/files/photos"
touch "$work/files/list.pdf" "$work/files/VGplname.dbf" "$work/files/notes.txt"

# The words offered for the command line "$1" (TAB at its end), one a line.
complete_line() {
  (cd "$work/files" && bash --norc --noprofile -c '
    source "$1"; source "$2"
    line=$3
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$4
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$4 ${line#* }"; COMP_POINT=${#COMP_LINE}
    _plantora_query plantora-query "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort -u' _ "$lib" "$completion" "$1" "$query")
}

# expect LINE (in|out) WORD...: each WORD is offered, or is not.
expect() {
  local line=$1 how=$2
  shift 2
  local offered
  offered=$(complete_line "$line")
  for w in "$@"; do
    if grep -qxF -- "$w" <<<"$offered"; then
      [ "$how" = in ] || fail "'$line<TAB>' offers $w: $(echo $offered)"
    else
      [ "$how" = out ] || fail "'$line<TAB>' does not offer $w: $(echo $offered)"
    fi
  done
}

# Commands first; global options only before a command.
expect "plantora-query " in normal describe report help
expect "plantora-query --" in --db --codepage --json --no-prefs --version --help
expect "plantora-query --" out --any-genus --height --records --user-photos --pdf
expect "plantora-query --db x --" out --any-genus

# Code pages after --codepage, wherever it stands; the command follows.
expect "plantora-query --codepage " in 1252 437 850 1250
expect "plantora-query --codepage " out normal report --db
expect "plantora-query --codepage 12" in 1250 1252
expect "plantora-query --codepage 850 " in normal report
expect "plantora-query --codepage 850 --db x " in describe
expect "plantora-query normal 21:D --codepage " in 1252
expect "plantora-query normal 21:D --codepage " out normal

# Folders after --db and the photo folders, files after --pdf.
expect "plantora-query --db " in "Garden DB" photos
expect "plantora-query --db " out list.pdf normal
expect "plantora-query photos 2 --user-photos " in photos
expect "plantora-query photos 2 --user-photos " out notes.txt photo-counts
expect "plantora-query normal --pdf " in list.pdf
expect "plantora-query normal --pdf " out notes.txt normal
expect "plantora-query dbf " in VGplname.dbf
expect "plantora-query dbf " out notes.txt

# A command's options after the command, with the global ones.
expect "plantora-query genus-species --" in --any-genus --db --json
expect "plantora-query photos 2 --" in --user-photos --mode --db
expect "plantora-query photos 2 --" out --any-genus
expect "plantora-query normal --format " in normal reduced single
expect "plantora-query normal --limit " out normal describe
expect "plantora-query help " in normal describe
echo "bash completion: all passed"
