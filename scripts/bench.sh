#!/usr/bin/env bash
# Measures the game beside its floors and writes docs/benchmarks.md.
# Usage: scripts/bench.sh [BUILD_DIR] [ROUNDS]
#   BUILD_DIR  a Release build with merge-patrol and mp_bench (default build-rel)
#   ROUNDS     alternating rounds per windowed figure (default 5)
# Needs an X server in DISPLAY (Xvfb is fine); forces Mesa's software
# renderer. Every windowed run is uncapped (--max-fps 0 / no vsync).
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

# Lobby frame beside the bare clear-and-swap of the same size, in the same
# process, rounds alternating default threads and two threads.
for ((r = 0; r < rounds; ++r)); do
    for threads in default 2; do
        if [ "$threads" = default ]; then
            env -u LP_NUM_THREADS "$bench" --benchmark_out="$work/b.json" --benchmark_out_format=json >/dev/null 2>&1
        else
            LP_NUM_THREADS=2 "$bench" --benchmark_out="$work/b.json" --benchmark_out_format=json >/dev/null 2>&1
        fi
        python3 - "$work/b.json" "$threads" >>"$out" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
print(json.dumps({"kind": "lobby", "threads": sys.argv[2], **{k: b[k] for k in
      ("lobby_ms", "lobby_p99_ms", "bare_ms", "bare_p99_ms", "lobby_cpu_ms")}}))
PY
    done
done

# Peak resident memory of a windowed lobby (120 frames, uncapped).
for ((r = 0; r < rounds; ++r)); do
    rm -rf "$work/data"; mkdir -p "$work/data"
    /usr/bin/time -f '%M' -o "$work/rss" "$game" --frames 120 --max-fps 0 --data-dir "$work/data" >/dev/null 2>&1
    echo "{\"kind\": \"rss\", \"kib\": $(tail -1 "$work/rss")}" >>"$out"
done

# Headless: simulated seconds per CPU second (60 s of game time at 1/60 s).
printf 'wait 5\nclick PlayButton\nwait 3595\n' >"$work/run.txt"
for ((r = 0; r < rounds; ++r)); do
    for what in lobby run; do
        rm -rf "$work/data"; mkdir -p "$work/data"
        args=(--headless --frames 3600 --data-dir "$work/data")
        [ "$what" = run ] && args+=(--script "$work/run.txt")
        /usr/bin/time -f '%U %S' -o "$work/cpu" "$game" "${args[@]}" >/dev/null 2>&1
        read -r u s <"$work/cpu"
        echo "{\"kind\": \"headless\", \"what\": \"$what\", \"cpu\": $(python3 -c "print($u+$s)")}" >>"$out"
    done
done

# The win's save: fdatasync calls between the level's end and the next level.
if command -v strace >/dev/null; then
    rm -rf "$work/data"; mkdir -p "$work/data"
    "$game" --headless --frames 5 --data-dir "$work/data" >/dev/null 2>&1
    strace -f -e trace=fdatasync,fsync,write -o "$work/trace" \
        "$game" --headless --win-after 0.5 --frames 90 --data-dir "$work/data" >/dev/null 2>&1
    syncs=$(awk '/Save Index/ {on=1; next} /Load level/ && on {exit} on && /sync\(/ {n++} END {print n+0}' "$work/trace")
    echo "{\"kind\": \"save\", \"syncs\": $syncs}" >>"$out"
fi

mkdir -p "$root/docs"
python3 "$root/scripts/bench_table.py" "$out" "$(uname -srm)" "$(nproc)" "$rounds" >"$root/docs/benchmarks.md"
cat "$root/docs/benchmarks.md"
