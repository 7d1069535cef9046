#!/usr/bin/env bash
# Load on plantora-web: wrk (Debian's) on the loopback against the
# 60,000-plant scale database, for the search page, a results page, a plant
# page and the live counts, at 1, 8 and 64 connections. Prints requests per
# second and the 99th percentile latency of each, with the machine's load.
#
#   bash bench/web/bench_web.sh [BUILD_DIR]
# PLANTORA_SCALE_DB: the scale database (written by plantora-makedb when
# missing); PLANTORA_WEB_SECONDS: seconds per run (default 10);
# PLANTORA_WEB_THREADS: the server's threads (default 64);
# PLANTORA_WEB_ARGS: more options for the server ("--cores 1 --cache-mb 0");
# PLANTORA_WEB_SPREAD=N: each run asks for N distinct addresses of its page
# kind at random (searches of two or three ticked items, plant numbers), so
# that answers kept for repeated requests seldom serve it; 0 (the default):
# the same address again and again;
# PLANTORA_WEB_COPIES=2: two copies behind haproxy with the README's
# configuration (docs/web-haproxy.cfg) instead of one.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
db=${PLANTORA_SCALE_DB:-${TMPDIR:-/tmp}/plantora-scale-60000}
seconds=${PLANTORA_WEB_SECONDS:-10}
threads=${PLANTORA_WEB_THREADS:-64}
copies=${PLANTORA_WEB_COPIES:-1}
spread=${PLANTORA_WEB_SPREAD:-0}
read -r -a extra <<<"${PLANTORA_WEB_ARGS:-}"
command -v wrk >/dev/null || { echo "wrk is missing (bash scripts/deps.sh installs it)" >&2; exit 1; }
[ -x "$build/bin/plantora-web" ] || { echo "build plantora-web in $build first" >&2; exit 1; }
if [ ! -f "$db/VGdescr.dbf" ]; then
    echo "Writing the scale database to $db" >&2
    "$build/bin/plantora-makedb" --scale 60000 --out "$db" >&2
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CACHE_HOME=$work/cache
start_copy() { # $1: name; prints the port
    "$build/bin/plantora-web" --db "$db" --port 0 --threads "$threads" "${extra[@]}" >"$work/$1.out" 2>"$work/$1.err" &
    pids+=($!)
    for _ in $(seq 600); do
        grep -q "serving" "$work/$1.out" 2>/dev/null && break
        kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/$1.err" >&2; exit 1; }
        sleep 0.5
    done
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
start_copy web1
port=$(sed -n 's/.*:\([0-9]*\)\/$/\1/p' "$work/web1.out")
if [ "$copies" = 2 ]; then
    start_copy web2
    front=$(free_port)
    PLANTORA_FRONT=127.0.0.1:$front PLANTORA_WEB1=127.0.0.1:$port \
        PLANTORA_WEB2=127.0.0.1:$(sed -n 's/.*:\([0-9]*\)\/$/\1/p' "$work/web2.out") \
        haproxy -db -f "$root/docs/web-haproxy.cfg" >/dev/null 2>&1 &
    pids+=($!)
    port=$front
    sleep 2
fi
base="http://127.0.0.1:$port"
plant=$(curl -s "$base/api/search?c=21:D&limit=1" | sed -n 's/^ *"plant": \([0-9]*\),*$/\1/p' | head -1)

declare -A pages=(
    [search]="/?c=21:D&c=44:A"
    [results]="/results?c=21:D&c=44:A"
    [plant]="/plant/$plant"
    [counts]="/api/counts?c=21:D&c=44:A&hmax=3m"
)
curl -s "$base/api/boxes" >"$work/boxes.json"
echo "plantora-web on $db, $copies copies of $threads server threads ${extra[*]}, ${seconds}s a run," \
    "$( [ "$spread" -gt 0 ] && echo "$spread distinct addresses a page kind" || echo "one address a page kind");" \
    "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-8s %5s %10s %10s %8s\n" page conns "req/s" "p99 ms" errors
for name in search results plant counts; do
    url="$base${pages[$name]}"
    script=()
    if [ "$spread" -gt 0 ]; then
        python3 "$root/bench/web/spread_paths.py" "$work/boxes.json" "$name" 60000 "$spread" >"$work/$name.paths"
        script=(-s "$root/bench/web/spread.lua" "$url" "$work/$name.paths")
        url=
    fi
    curl -s -o /dev/null "$base${pages[$name]}" # warm
    for c in 1 8 64; do
        out=$(wrk -t "$(( c < 2 ? 1 : 2 ))" -c "$c" -d "${seconds}s" --latency ${script[@]+"${script[@]}"} $url)
        rps=$(awk '/^Requests\/sec/ {print $2}' <<<"$out")
        p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms/,"",v)} else if (v ~ /s$/) {sub(/s/,"",v); v*=1000}; printf "%.1f", v}' <<<"$out")
        errors=$(awk '/Non-2xx|Socket errors/ {e=e $0 " "} END {print (e == "" ? "0" : e)}' <<<"$out")
        printf "%-8s %5d %10s %10s %8s\n" "$name" "$c" "$rps" "$p99" "$errors"
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg); server memory (VmRSS of each copy): $(for p in "${pids[@]}"; do awk '/VmRSS/ {printf "%d MB ", $2/1024}' /proc/"$p"/status 2>/dev/null; done)"
