#!/usr/bin/env bash
# Measures the game beside its floors and writes docs/benchmarks.md.
# Usage: [ROUNDS=N] [IDLE_SECONDS=S] scripts/bench.sh [BUILD_DIR] [ROUNDS]
#   BUILD_DIR     a Release build with merge-patrol and mp_bench (default build-rel;
#                 made with: cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
#                 && cmake --build build-rel --target merge-patrol mp_bench)
#   ROUNDS        alternating rounds per figure (default 5; the argument wins)
#   IDLE_SECONDS  length of the windowed idle and uncapped runs (default 10)
# Needs an X server in DISPLAY (Xvfb is fine) and forces Mesa's software
# renderer. Every run is uncapped (--max-fps 0, no vsync) apart from the idle
# lobby, which keeps a player's default pacing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-rel}"
rounds="${2:-${ROUNDS:-5}}"
idle="${IDLE_SECONDS:-10}"
game="$build/app/merge-patrol"
bench="$build/bench/mp_bench"
export LIBGL_ALWAYS_SOFTWARE=1
[ -n "${DISPLAY:-}" ] || { echo "bench.sh: no DISPLAY" >&2; exit 2; }
[ -x "$game" ] && [ -x "$bench" ] || { echo "bench.sh: build $build first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/results.jsonl"
: >"$out"
fresh() { rm -rf "$work/data"; mkdir -p "$work/data"; }
# The player's input for a run: PLAY, then the run held (Up) to the fight.
printf 'wait 5\nclick PlayButton\nwait 51\nkey-down up\n' >"$work/hold.txt"

shown() {  # threads (default or a count)
    local json="$work/shown.json"
    if [ "$1" = default ]; then
        env -u LP_NUM_THREADS "$bench" --benchmark_filter='Shown' --benchmark_out="$json" \
            --benchmark_out_format=json >/dev/null 2>&1
    else
        LP_NUM_THREADS="$1" "$bench" --benchmark_filter='Shown' --benchmark_out="$json" \
            --benchmark_out_format=json >/dev/null 2>&1
    fi
    python3 - "$json" "$1" >>"$out" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "game_ms" in b:
        print(json.dumps({"kind": "frame", "what": b["name"].split("Shown")[0][3:].lower(),
                          "threads": sys.argv[2], **{k: b[k] for k in
                          ("game_ms", "game_p99_ms", "bare_ms", "bare_p99_ms", "game_cpu_ms", "redrawn")}}))
PY
}

wall_rss() {  # kind, command...: wall time to the microsecond and peak resident memory
    local kind="$1"; shift
    # time(1) prints the wall time in 10 ms steps, too coarse for a start of
    # 60 to 110 ms; the shell's own clock (microseconds, no process of its
    # own) is read around it instead.
    local t0 t1
    t0=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/t" "$@" >/dev/null 2>&1 || true
    t1=$EPOCHREALTIME
    read -r m <"$work/t"
    echo "{\"kind\": \"$kind\", \"s\": $(python3 -c "print($t1 - $t0)"), \"kib\": $m}" >>"$out"
}

counters() {  # benchmark, counter names...: prints the counters' values
    local name="$1"; shift
    "$bench" --benchmark_filter="^$name/" --benchmark_out="$work/b.json" --benchmark_out_format=json >/dev/null 2>&1
    python3 - "$work/b.json" "$name" "$@" <<'PY'
import json, sys
b = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b["name"].startswith(sys.argv[2])][0]
print(" ".join(str(b[k]) for k in sys.argv[3:]))
PY
}

cpu_of() {  # command...: the CPU seconds (user and system, all threads) it used
    # perf's count is the scheduler's, to the microsecond; time(1) prints
    # 10 ms steps.
    if command -v perf >/dev/null && perf stat -x, -e task-clock -o "$work/perf" "$@" >/dev/null 2>&1; then
        awk -F, '/task-clock/ {printf "%.6f\n", $1 / 1000}' "$work/perf"
        return
    fi
    /usr/bin/time -f '%U %S' -o "$work/cpu" "$@" >/dev/null 2>&1
    read -r u s <"$work/cpu"
    python3 -c "print($u + $s)"
}

windowed() {  # kind, command...: IDLE_SECONDS of a windowed run, stopped as a player's Ctrl-C
    local kind="$1"; shift
    /usr/bin/time -f '%e %U %S' -o "$work/t" timeout -s TERM "$idle" "$@" >/dev/null 2>&1 || true
    # (time puts a line about the stop's exit status first)
    read -r e u s < <(tail -n 1 "$work/t")
    local frames=0 dump="${*: -1}"
    [ -f "$dump" ] && frames=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['frame'])" "$dump")
    echo "{\"kind\": \"$kind\", \"s\": $e, \"cpu\": $(python3 -c "print($u+$s)"), \"frames\": $frames}" >>"$out"
}

for ((r = 0; r < rounds; ++r)); do
    # Frames in a shown window beside the bare loop, both thread counts.
    shown default
    shown 2
    # Start to the first presented frame (and exit), beside a bare window.
    fresh
    wall_rss start "$game" --frames 1 --max-fps 0 --data-dir "$work/data"
    wall_rss bare_start "$bench" --benchmark_filter=BM_BareWindowStart
    # Peak memory of a windowed lobby (120 frames); the bare window above is its floor.
    fresh
    wall_rss rss "$game" --frames 120 --max-fps 0 --data-dir "$work/data"
    # Headless, steady state: CPU time of n + 1 frames less that of 1 frame
    # (the start), for n frames at the fixed step: the lobby for 18000
    # (300 s of game time), the run for 3600 (60 s: the run, the fight and
    # the panel). See cpu_of for how the CPU time is read.
    for what in lobby run; do
        n=3600
        [ "$what" = lobby ] && n=18000
        for frames in 1 $((n + 1)); do
            fresh
            args=(--headless --frames "$frames" --data-dir "$work/data")
            [ "$what" = run ] && args+=(--script "$work/hold.txt")
            if [ "$frames" = 1 ]; then cpu_start=$(cpu_of "$game" "${args[@]}"); else cpu_all=$(cpu_of "$game" "${args[@]}"); fi
        done
        echo "{\"kind\": \"headless\", \"what\": \"$what\", \"frames\": $n, \"cpu\": $(python3 -c "print($cpu_all-$cpu_start)")}" >>"$out"
    done
    # The fight alone (from its first frame on, while it lasts), and the
    # floor: an empty scene with the engine's systems, 3600 frames.
    counters BM_HeadlessFight fight_frames fight_cpu_ms >"$work/c"
    read -r f c <"$work/c"
    echo "{\"kind\": \"headless\", \"what\": \"fight\", \"frames\": $f, \"cpu\": $(python3 -c "print($c/1e3)")}" >>"$out"
    counters BM_BareHeadless bare_frames bare_cpu_ms >"$work/c"
    read -r f c <"$work/c"
    echo "{\"kind\": \"headless_bare\", \"frames\": $f, \"cpu\": $(python3 -c "print($c/1e3)")}" >>"$out"
    # The idle lobby in a window with a player's pacing (no --max-fps): the
    # whole process's CPU time (all threads) over its wall time, beside a
    # bare window presenting cleared frames at the same rate; then the same
    # lobby uncapped, its frame rate beside the paced one.
    fresh
    windowed idle "$game" --data-dir "$work/data" --dump-state "$work/data/idle.json"
    windowed idle_bare env MP_IDLE_SECONDS="$((idle + 5))" "$bench" --benchmark_filter=BM_BareWindowIdle
    fresh
    windowed uncapped "$game" --max-fps 0 --data-dir "$work/data" --dump-state "$work/data/uncapped.json"
    # The win's save: syncs from the save to the next level's load, and the
    # transactions it added (the store's count in the dump, beside the same
    # run without the win).
    if command -v strace >/dev/null; then
        fresh
        "$game" --headless --frames 5 --data-dir "$work/data" >/dev/null 2>&1
        cp -r "$work/data" "$work/nowin"
        strace -f -e trace=fdatasync,fsync,write -o "$work/trace" "$game" --headless --win-after 0.5 \
            --frames 90 --data-dir "$work/data" --dump-state "$work/win.json" >/dev/null 2>&1
        "$game" --headless --frames 90 --data-dir "$work/nowin" --dump-state "$work/nowin.json" >/dev/null 2>&1
        rm -rf "$work/nowin"
        syncs=$(awk '/Save Index/ {on=1; next} /Load level/ && on {exit} on && /sync\(/ {n++} END {print n+0}' "$work/trace")
        tx=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['storeTransactions'] - json.load(open(sys.argv[2]))['storeTransactions'])" "$work/win.json" "$work/nowin.json")
        echo "{\"kind\": \"save\", \"syncs\": $syncs, \"transactions\": $tx}" >>"$out"
    fi
done

# Instructions per headless frame (callgrind): 601 frames less 1 frame, over
# 600; the fight and the floor from their benchmarks, n frames less none.
if command -v valgrind >/dev/null; then
    for what in lobby run; do
        for frames in 1 601; do
            fresh
            args=(--headless --frames "$frames" --data-dir "$work/data")
            [ "$what" = run ] && args+=(--script "$work/hold.txt")
            valgrind --tool=callgrind --callgrind-out-file="$work/cg.$frames" "$game" "${args[@]}" >/dev/null 2>&1
        done
        a=$(awk '/^summary:/ {print $2}' "$work/cg.1")
        b=$(awk '/^summary:/ {print $2}' "$work/cg.601")
        echo "{\"kind\": \"ir\", \"what\": \"$what\", \"per_frame\": $(((b - a) / 600))}" >>"$out"
    done
    for what in fight bare; do
        if [ "$what" = fight ]; then name=BM_HeadlessFight var=MP_FIGHT_FRAMES key=fight_frames; else
            name=BM_BareHeadless var=MP_BARE_FRAMES key=bare_frames; fi
        for frames in 0 600; do
            env "$var=$frames" valgrind --tool=callgrind --callgrind-out-file="$work/cg.$frames" "$bench" \
                --benchmark_filter="^$name/" --benchmark_out="$work/cg$frames.json" --benchmark_out_format=json \
                >/dev/null 2>&1
        done
        n=$(python3 -c "import json,sys; print(int(json.load(open(sys.argv[1]))['benchmarks'][0][sys.argv[2]]))" \
            "$work/cg600.json" "$key")
        a=$(awk '/^summary:/ {print $2}' "$work/cg.0")
        b=$(awk '/^summary:/ {print $2}' "$work/cg.600")
        echo "{\"kind\": \"ir\", \"what\": \"$what\", \"per_frame\": $(((b - a) / n))}" >>"$out"
    done
fi

mkdir -p "$root/docs"
python3 "$root/scripts/bench_table.py" "$out" "$(uname -srm)" "$(nproc)" "$rounds" >"$root/docs/benchmarks.md"
cat "$root/docs/benchmarks.md"
