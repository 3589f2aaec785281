#!/usr/bin/env bash
# Measures the game beside its floors and writes docs/benchmarks.md.
# Usage: scripts/bench.sh [BUILD_DIR] [ROUNDS]
#   BUILD_DIR  a Release build with merge-patrol and mp_bench (default build-rel;
#              made with: cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
#              && cmake --build build-rel --target merge-patrol mp_bench)
#   ROUNDS     alternating rounds per figure (default 5)
# Needs an X server in DISPLAY (Xvfb is fine) and forces Mesa's software
# renderer. Every run is uncapped (--max-fps 0, no vsync).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-rel}"
rounds="${2:-5}"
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
                          ("game_ms", "game_p99_ms", "bare_ms", "bare_p99_ms", "game_cpu_ms")}}))
PY
}

wall_rss() {  # kind, command...
    local kind="$1"; shift
    /usr/bin/time -f '%e %M' -o "$work/t" "$@" >/dev/null 2>&1 || true
    read -r e m <"$work/t"
    echo "{\"kind\": \"$kind\", \"s\": $e, \"kib\": $m}" >>"$out"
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
    # Headless: 60 s of game time at the fixed 1/60 s step, CPU time.
    for what in lobby run; do
        fresh
        args=(--headless --frames 3600 --data-dir "$work/data")
        [ "$what" = run ] && args+=(--script "$work/hold.txt")
        /usr/bin/time -f '%U %S' -o "$work/cpu" "$game" "${args[@]}" >/dev/null 2>&1
        read -r u s <"$work/cpu"
        echo "{\"kind\": \"headless\", \"what\": \"$what\", \"cpu\": $(python3 -c "print($u+$s)")}" >>"$out"
    done
done

# Instructions per headless frame (callgrind): 601 frames less 1 frame, over 600.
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
fi

# The win's save: fdatasync calls from the save to the next level's load,
# beside the floor of one transaction (one sync).
if command -v strace >/dev/null; then
    fresh
    "$game" --headless --frames 5 --data-dir "$work/data" >/dev/null 2>&1
    strace -f -e trace=fdatasync,fsync,write -o "$work/trace" \
        "$game" --headless --win-after 0.5 --frames 90 --data-dir "$work/data" >/dev/null 2>&1
    syncs=$(awk '/Save Index/ {on=1; next} /Load level/ && on {exit} on && /sync\(/ {n++} END {print n+0}' "$work/trace")
    echo "{\"kind\": \"save\", \"syncs\": $syncs}" >>"$out"
fi

mkdir -p "$root/docs"
python3 "$root/scripts/bench_table.py" "$out" "$(uname -srm)" "$(nproc)" "$rounds" >"$root/docs/benchmarks.md"
cat "$root/docs/benchmarks.md"
