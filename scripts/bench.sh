#!/usr/bin/env bash
# The speed record: builds the benchmarks, writes the 60,000-plant scale
# database when it is missing, runs every benchmark in a process of its own
# (so the peak memory it reports is its own) with three repetitions, and
# prints the medians as ratios against the baselines of the same run.
#
#   scripts/bench.sh                     every benchmark program
#   scripts/bench.sh bench_keyword ...   only these programs
#
# Environment: PLANTORA_SCALE_DB (the database folder; default a folder in
# $TMPDIR), PLANTORA_BENCH_BUILD (the build folder; default build-bench),
# PLANTORA_BENCH_REPETITIONS (default 3), PLANTORA_BENCH_MIN_TIME (seconds per
# repetition, default 1).
#
# In each program BM_RawScan* is the limit (every byte of the table already in
# memory), BM_Naive<Name> the naive form of BM_<Name> (every record sought and
# read from the file, its fields taken as QString) and BM_NaiveScan* the plain
# naive read. Times are the medians of the CPU times.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLANTORA_BENCH_BUILD:-$root/build-bench}
reps=${PLANTORA_BENCH_REPETITIONS:-3}
min_time=${PLANTORA_BENCH_MIN_TIME:-1}
db=${PLANTORA_SCALE_DB:-${TMPDIR:-/tmp}/plantora-scale-60000}
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(bench_db bench_search bench_keyword bench_names bench_describe bench_index bench_restore bench_advice)

# A new build folder gets only what the benchmarks need; an existing one keeps
# its other choices.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DPLANTORA_BENCH=ON >/dev/null
else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANTORA_BENCH=ON \
        -DPLANTORA_GUI=OFF -DPLANTORA_TESTS=OFF >/dev/null
fi
ninja -C "$build" "${programs[@]}" plantora-makedb plantora-query >/dev/null

if [ ! -f "$db/VGdescr.dbf" ] || [ ! -f "$db/VGplname.dbf" ]; then
    echo "Writing the scale database to $db" >&2
    "$build/bin/plantora-makedb" --scale 60000 --out "$db" >&2
fi
export PLANTORA_SCALE_DB=$db

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for prog in "${programs[@]}"; do
    for name in $("$build/bin/$prog" --benchmark_list_tests); do
        echo "  $prog $name" >&2
        echo "$prog $name" >>"$results/order"
        "$build/bin/$prog" --benchmark_filter="^${name}\$" --benchmark_repetitions="$reps" \
            --benchmark_min_time="$min_time" \
            --benchmark_report_aggregates_only=true --benchmark_format=json \
            >"$results/$prog.${name//\//_}.json" 2>/dev/null
    done
done

python3 - "$results" "${programs[@]}" <<'PY'
import json, os, sys

folder, programs = sys.argv[1], sys.argv[2:]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def median(prog, name):
    path = os.path.join(folder, f"{prog}.{name.replace('/', '_')}.json")
    try:
        data = json.load(open(path))
    except (OSError, ValueError):
        return None
    runs = [b for b in data.get("benchmarks", []) if not b.get("error_occurred")]
    for b in runs:
        if b.get("aggregate_name") == "median":
            return b
    # One repetition gives no aggregates: its only run is the median.
    single = [b for b in runs if b.get("run_type") == "iteration"]
    return single[0] if len(single) == 1 else None

def ms(b):
    return b["cpu_time"] * scale[b.get("time_unit", "ns")]

rows = []
failed = []
order = [line.split() for line in open(os.path.join(folder, "order"))]
for prog in programs:
    names = [n for p, n in order if p == prog]
    got = {n: median(prog, n) for n in names}
    raw = next((n for n in names if n.startswith("BM_RawScan") and got[n]), None)
    raw_ms = ms(got[raw]) if raw else None
    for n in names:
        b = got[n]
        if b is None:
            failed.append(f"{prog} {n}")
            continue
        t = ms(b)
        short = n[3:]
        baseline = short.startswith("RawScan") or short.startswith("Naive")
        x_raw = t / raw_ms if raw_ms and not short.startswith("RawScan") else None
        naive = got.get("BM_Naive" + short)
        speedup = ms(naive) / t if naive and not baseline else None
        target, met = "", None
        if short.startswith("PlantNumberNameOrder/"):
            # Against the Basic search listing the same plants, and growing
            # linearly: 60,000 plants at most 6 times 15,000 (4 is linear, 16 quadratic).
            every = got.get("BM_BasicEveryPlant")
            if short.endswith("/60000") and every:
                share = t / ms(every)
                small = got.get("BM_PlantNumberNameOrder/15000")
                growth = t / ms(small) if small else None
                target = f"<= 2x Basic ({share:.2f}); 60k/15k <= 6, linear 4, quadratic 16 ({growth:.2f})" if growth else f"<= 2x Basic ({share:.2f})"
                met = share <= 2 and (growth is None or growth <= 6)
        elif short == "SoundsLikeSearch":
            target, met = "<= 1 ms", t <= 1.0
        elif not baseline:
            if short.startswith(("NormalSearch", "BasicSearch")):
                target, met = "<= 3x raw", x_raw is not None and x_raw <= 3
            elif short.startswith("Keyword"):
                target, met = "<= 4x raw", x_raw is not None and x_raw <= 4
            elif short == "IndexSearchRare":
                # The index's search without the Summary List's writing.
                target, met = "<= 0.1x raw", x_raw is not None and x_raw <= 0.1
            if speedup is not None:
                least = 30 if short.startswith("Index") else 10
                target += ("; " if target else "") + f">= {least}x naive"
                met = (met is not False) and speedup >= least
            if "QuickLoad" in short:
                full = got.get("BM_" + short.replace("QuickLoad", "FullBuild"))
                if full:
                    share = t / ms(full)
                    target = f"<= 1/5 full build ({share:.2f})"
                    met = share <= 0.2
        matches = b.get("matches", b.get("lines", b.get("words")))
        rows.append((prog, short, t, x_raw, speedup, b.get("peak_MB"), b.get("peak_rise_MB"), matches, target, met))

head = f"{'program':<15}{'benchmark':<32}{'ms':>9}{'x raw':>8}{'naive/this':>11}{'peak MB':>9}{'rise MB':>9}{'count':>8}  target"
print(head)
print("-" * len(head))
fmt = lambda v, f: (f % v) if v is not None else "-"
for prog, short, t, x_raw, speedup, peak, rise, count, target, met in rows:
    verdict = "" if met is None else ("met" if met else "MISSED")
    print(f"{prog:<15}{short:<32}{t:>9.1f}{fmt(x_raw, '%.2f'):>8}{fmt(speedup, '%.1f'):>11}"
          f"{fmt(peak, '%.0f'):>9}{fmt(rise, '%.0f'):>9}{fmt(count, '%d'):>8}  {target} {verdict}")
if failed:
    print("\nNo result (skipped or failed): " + ", ".join(failed))
PY

# Whole commands in fresh processes, as a script meets them: the bytes the
# process read (rchar of /proc/PID/io, taken before the finished process is
# reaped), its peak resident size and its CPU time; medians of three, after
# one run that writes the caches. PLANTORA_BENCH_PROCESSES=0 leaves it out.
if [ "${PLANTORA_BENCH_PROCESSES:-1}" != 0 ] && [ -x "$build/bin/plantora-query" ]; then
    python3 - "$build/bin/plantora-query" "$db" "$results" <<'PY'
import os, statistics, subprocess, sys

query, db, folder = sys.argv[1:4]
env = dict(os.environ, XDG_CACHE_HOME=os.path.join(folder, "cache"))
descr = os.path.getsize(os.path.join(db, "VGdescr.dbf"))

def run(args):
    p = subprocess.Popen([query, "--db", db, "--no-prefs"] + args, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, env=env)
    os.waitid(os.P_PID, p.pid, os.WEXITED | os.WNOWAIT)
    io = dict(line.split(": ") for line in open(f"/proc/{p.pid}/io").read().split("\n") if line)
    _, status, ru = os.wait4(p.pid, 0)
    return int(io["rchar"]), ru.ru_maxrss / 1024.0, ru.ru_utime + ru.ru_stime

commands = [("counts", ["counts"]),
            ("normal 21:D 41:A 63:B", ["normal", "21:D", "41:A", "63:B"]),
            ("basic 21:D 44:A", ["basic", "21:D", "44:A"]),
            ("list --csv", ["list", "--csv"])]
run(["counts"])  # the caches
got = {}
for name, args in commands:
    runs = [run(args) for _ in range(3)]
    got[name] = tuple(statistics.median(r[i] for r in runs) for i in range(3))
counts_peak = got["counts"][1]
print()
head = f"{'process':<26}{'read MB':>9}{'of VGDESCR':>11}{'peak MB':>9}{'CPU s':>8}  target"
print(head)
print("-" * len(head))
for name, _ in commands:
    rchar, peak, cpu = got[name]
    share = rchar / descr
    target = ""
    if name.startswith(("normal", "basic")):
        ok = share <= 0.15 and peak <= 1.2 * counts_peak
        target = f"read <= 15% of VGDESCR, peak <= 1.2x counts ({peak / counts_peak:.2f}) " + ("met" if ok else "MISSED")
    elif name == "list --csv":
        target = "<= 0.5 s " + ("met" if cpu <= 0.5 else "MISSED")
    print(f"{name:<26}{rchar / 1e6:>9.1f}{share * 100:>10.1f}%{peak:>9.0f}{cpu:>8.2f}  {target}")
PY
fi

# The window's side, when the build has the window: the Plant Number search of
# every plant in name order against the Basic search listing the same plants
# (both typed and run in the real main window, offscreen), and the Selected
# Plant page of the longest description against the core writing its block.
# PLANTORA_BENCH_WINDOW=0 leaves it out.
if [ "${PLANTORA_BENCH_WINDOW:-1}" != 0 ] && grep -q '^PLANTORA_GUI:BOOL=ON' "$build/CMakeCache.txt"; then
    ninja -C "$build" bench_window >/dev/null
    echo "  bench_window lists,numbers,plant" >&2
    "$build/bin/bench_window" "$reps" lists,numbers,plant >"$results/window.txt" 2>/dev/null || true
    python3 - "$results/window.txt" <<'PY'
import re, sys

text = open(sys.argv[1]).read()
print()
print("window (medians of the repetitions, wall clock; ratios within the run)")
print("-" * 72)
number = re.search(r"Plant Number ALL in name order, (\d+) entries\s+window\s+([\d.]+) ms\s+core\s+([\d.]+) ms", text)
basic = re.search(r"Basic listing the same plants, (\d+) entries\s+window\s+([\d.]+) ms\s+core\s+([\d.]+) ms", text)
if number and basic:
    w, wb = float(number.group(2)), float(basic.group(2))
    c, cb = float(number.group(3)), float(basic.group(3))
    share = w / wb if wb else float("inf")
    print(f"Plant Number ALL, name order   window {w:9.1f} ms  core {c:8.1f} ms  entries {number.group(1)}")
    print(f"Basic listing the same plants  window {wb:9.1f} ms  core {cb:8.1f} ms")
    print(f"  window Plant Number / Basic {share:.2f} (core {c / cb if cb else 0:.2f})  <= 2x Basic "
          + ("met" if share <= 2 else "MISSED"))
else:
    print("Plant Number in the window: no result")
plant = re.search(r"Selected Plant page,\s+(\d+) lines \(plant (\d+)\)\s+window\s+([\d.]+) ms\s+core\s+([\d.]+) ms", text)
if plant:
    w, c = float(plant.group(3)), float(plant.group(4))
    ratio = w / c if c else float("inf")
    print(f"Selected Plant page, {plant.group(1)} lines (plant {plant.group(2)})  window {w:.2f} ms  core {c:.3f} ms  "
          f"ratio {ratio:.1f}  <= 30x core " + ("met" if ratio <= 30 else "MISSED"))
    cpu = re.search(r"CPU time\s+window\s+([\d.]+) ms\s+core\s+([\d.]+) ms", text)
    if cpu:
        w, c = float(cpu.group(1)), float(cpu.group(2))
        print(f"  CPU time  window {w:.2f} ms  core {c:.3f} ms  ratio {w / c if c else float('inf'):.1f}")
    each = re.search(r"(\d+) other plants, each once\s+window\s+([\d.]+) ms\s+core\s+([\d.]+) ms", text)
    if each:
        w, c = float(each.group(2)), float(each.group(3))
        ratio = w / c if c else float("inf")
        print(f"  {each.group(1)} other plants, each once  window {w:.2f} ms  core {c:.3f} ms  "
              f"ratio {ratio:.1f}  <= 30x core " + ("met" if ratio <= 30 else "MISSED"))
else:
    print("Selected Plant page: no result")
PY
fi
