#!/usr/bin/env python3
"""Turns the raw results of scripts/bench.sh into docs/benchmarks.md."""
import json
import statistics
import sys

rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
machine, cores, rounds = sys.argv[2], sys.argv[3], sys.argv[4]


def pick(kind, **match):
    return [r for r in rows if r["kind"] == kind and all(r.get(k) == v for k, v in match.items())]


def med(values):
    return statistics.median(values) if values else float("nan")


def spread(values, unit):
    return f"{min(values):.2f}–{max(values):.2f} {unit}" if values else "—"


def met(ok):
    return "yes" if ok else "**no**"


table = ["| Figure | Now | Floor | Ratio | Goal | Met |", "|---|---|---|---|---|---|"]
for what in ("lobby", "run", "fight"):
    for threads, label in (("default", "default threads"), ("2", "`LP_NUM_THREADS=2`")):
        f = pick("frame", what=what, threads=threads)
        if not f:
            continue
        g50, g99 = med([r["game_ms"] for r in f]), med([r["game_p99_ms"] for r in f])
        b50, b99 = med([r["bare_ms"] for r in f]), med([r["bare_p99_ms"] for r in f])
        cpu = med([r["game_cpu_ms"] for r in f])
        if threads == "default":
            goal, ok = "p50 ≤ 3×", g50 / b50 <= 3
        else:
            goal, ok = "p99 ≤ 16.7 ms", g99 <= 16.7
        table.append(f"| {what.capitalize()} frame p50 / p99, {label} (p50 spread "
                     f"{spread([r['game_ms'] for r in f], 'ms')}; CPU {cpu:.1f} ms a frame, all threads) | "
                     f"{g50:.2f} / {g99:.2f} ms | {b50:.2f} / {b99:.2f} ms | {g50 / b50:.1f}× / {g99 / b99:.1f}× | "
                     f"{goal} | {met(ok)} |")
start, bare_start = pick("start"), pick("bare_start")
if start and bare_start:
    s, b = med([r["s"] for r in start]) * 1e3, med([r["s"] for r in bare_start]) * 1e3
    table.append(f"| Process start to first presented frame (and exit) | {s:.0f} ms | {b:.0f} ms (bare window) | "
                 f"{s / b:.2f}× | ≤ 1.5× | {met(s / b <= 1.5)} |")
rss = pick("rss")
if rss and bare_start:
    m, b = med([r["kib"] for r in rss]) / 1024, med([r["kib"] for r in bare_start]) / 1024
    table.append(f"| Peak resident memory, windowed lobby | {m:.0f} MiB | {b:.0f} MiB (bare window) | "
                 f"+{m - b:.0f} MiB | ≤ floor + 40 MiB | {met(m - b <= 40)} |")
for what, label in (("lobby", "lobby"), ("run", "run to the fight and the fight (PLAY, held)")):
    cpu = [r["cpu"] for r in pick("headless", what=what)]
    if cpu:
        rate = 60.0 / med(cpu)
        ir = pick("ir", what=what)
        extra = f"; {ir[0]['per_frame'] / 1000:.0f} k instructions a frame (callgrind)" if ir else ""
        table.append(f"| Headless {label}: simulated s per CPU s, 60 s at 1/60 s{extra} | {rate:.0f} | — | — | "
                     f"≥ 1000 | {met(rate >= 1000)} |")
save = pick("save")
if save:
    n = save[0]["syncs"]
    table.append(f"| The win's save: fdatasync calls (the launch's first write also makes SQLite's log) | {n} | "
                 f"1 (one transaction) | {n}× | one transaction | {met(n <= 1)} |")

print(f"""# Benchmarks

Latest run of `scripts/bench.sh`: {machine}, {cores} cores, Mesa's software
renderer (llvmpipe) under Xvfb at 540×960, Release build, every run uncapped.

How it is measured:
- Frames: `mp_bench` runs the game session with its presentation (world and
  interface) in a hidden window, as the player sees it: the lobby; the run
  (PLAY, then the run held); the fight (held until the fight starts). Each
  game frame is followed by a bare clear-and-swap of the same window, so both
  feel the same load; 120 of each per round.
- Start: the whole process, `merge-patrol --frames 1`, beside a process that
  makes a window and shows one cleared frame (`BM_BareWindowStart`); its peak
  resident memory is the memory floor.
- Headless: CPU time of 3600 frames at the fixed step; instructions per frame
  from callgrind (601 frames less 1, over 600).
- The win's save: `strace` of the syncs from the save to the next level.

Each figure is the median of {rounds} alternating rounds. Other work on the
machine moves the absolute numbers; the ratios move less.

""" + "\n".join(table) + "\n")
