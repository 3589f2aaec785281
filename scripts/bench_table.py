#!/usr/bin/env python3
"""Turns the raw results of scripts/bench.sh into docs/benchmarks.md."""
import json
import statistics
import sys

rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
machine, cores, rounds = sys.argv[2], sys.argv[3], sys.argv[4]


def med(values):
    return statistics.median(values) if values else float("nan")


def spread(values):
    return f"{min(values):.2f}–{max(values):.2f}" if values else "—"


out = []
out.append("# Benchmarks\n")
out.append(f"Latest run of `scripts/bench.sh` on {machine}, {cores} cores, Mesa's software renderer "
           f"(llvmpipe) under Xvfb at 540×960, Release build. Each figure is the median of {rounds} "
           "alternating rounds (the spread is the lowest and highest round); a frame figure and its "
           "floor come from the same process, one right after the other. Other work on the machine "
           "moves the absolute numbers; the ratios move less.\n")
out.append("| Figure | Now | Floor | Ratio | Goal | Met |")
out.append("|---|---|---|---|---|---|")
for threads, label in (("default", "default threads"), ("2", "`LP_NUM_THREADS=2`")):
    lob = [r for r in rows if r["kind"] == "lobby" and r["threads"] == threads]
    if not lob:
        continue
    p50 = med([r["lobby_ms"] for r in lob])
    p99 = med([r["lobby_p99_ms"] for r in lob])
    b50 = med([r["bare_ms"] for r in lob])
    b99 = med([r["bare_p99_ms"] for r in lob])
    if threads == "default":
        ok = p50 / b50 <= 3
        out.append(f"| Lobby frame p50, {label} (spread {spread([r['lobby_ms'] for r in lob])} ms) | "
                   f"{p50:.2f} ms | {b50:.2f} ms | {p50 / b50:.1f}× | ≤ 3× | {'yes' if ok else 'no'} |")
    else:
        ok = p99 <= 16.7
        out.append(f"| Lobby frame p50 / p99, {label} | {p50:.2f} / {p99:.2f} ms | {b50:.2f} / {b99:.2f} ms | "
                   f"{p50 / b50:.1f}× / {p99 / b99:.1f}× | p99 ≤ 16.7 ms | {'yes' if ok else 'no'} |")
    cpu = med([r["lobby_cpu_ms"] for r in lob])
    out.append(f"| Lobby frame CPU time, all threads, {label} | {cpu:.1f} ms | — | — | — | — |")
rss = [r["kib"] / 1024 for r in rows if r["kind"] == "rss"]
if rss:
    out.append(f"| Peak resident memory, windowed lobby (spread {spread(rss)} MiB) | {med(rss):.0f} MiB | "
               "not measured | — | ≤ floor + 40 MiB | not checked |")
for what in ("lobby", "run"):
    cpu = [r["cpu"] for r in rows if r["kind"] == "headless" and r["what"] == what]
    if cpu:
        rate = 60.0 / med(cpu)
        out.append(f"| Headless {what}, simulated s per CPU s (60 s of game time) | {rate:.0f} | — | — | ≥ 1000 | "
                   f"{'yes' if rate >= 1000 else 'no'} |")
save = [r["syncs"] for r in rows if r["kind"] == "save"]
if save:
    # One transaction; when it is the launch's first write, SQLite also makes
    # its write-ahead log anew (two more syncs).
    out.append(f"| The win's save, fdatasync calls (a launch's first write also makes the log) | {save[0]} | "
               f"1 (one transaction) | {save[0]}× | "
               f"one transaction | {'yes' if save[0] <= 1 else 'no'} |")
out.append("")
out.append("Not measured by this script yet: the run and fight frames in a shown window, start to first "
           "frame beside a bare window, the bare window's resident memory, the fight headless, and "
           "callgrind instructions per frame.\n")
print("\n".join(out))
