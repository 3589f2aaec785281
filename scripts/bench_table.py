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
    return f"{min(values):.2f}–{max(values):.2f} {unit}".rstrip() if values else "—"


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
        redrawn = med([r.get("redrawn", 1.0) for r in f])
        if threads == "default":
            goal, ok = "p50 ≤ 3×", g50 / b50 <= 3
        else:
            goal, ok = "p99 ≤ 16.7 ms", g99 <= 16.7
        table.append(f"| {what.capitalize()} frame p50 / p99, {label} (p50 spread "
                     f"{spread([r['game_ms'] for r in f], 'ms')}; CPU {cpu:.1f} ms a frame, all threads; "
                     f"{redrawn * 100:.0f} % of the screen redrawn a frame) | "
                     f"{g50:.2f} / {g99:.2f} ms | {b50:.2f} / {b99:.2f} ms | {g50 / b50:.1f}× / {g99 / b99:.1f}× | "
                     f"{goal} | {met(ok)} |")
start, bare_start = pick("start"), pick("bare_start")
if start and bare_start:
    ss, bs = [r["s"] * 1e3 for r in start], [r["s"] * 1e3 for r in bare_start]
    s, b = med(ss), med(bs)
    table.append(f"| Process start to first presented frame (and exit) (spread {spread(ss, 'ms')}) | {s:.0f} ms | "
                 f"{b:.0f} ms (bare window) | {s / b:.2f}× | ≤ 1.5× | {met(s / b <= 1.5)} |")
rss = pick("rss")
if rss and bare_start:
    ms, bs = [r["kib"] / 1024 for r in rss], [r["kib"] / 1024 for r in bare_start]
    m, b = med(ms), med(bs)
    table.append(f"| Peak resident memory, windowed lobby (spread {spread(ms, 'MiB')}) | {m:.0f} MiB | "
                 f"{b:.0f} MiB (bare window) | +{m - b:.0f} MiB | ≤ floor + 40 MiB | {met(m - b <= 40)} |")


def rates(found):
    return [r["frames"] / 60.0 / r["cpu"] for r in found if r["cpu"] > 0]


bare_rates = rates(pick("headless_bare"))
bare_rate = med(bare_rates)
bare_ir = pick("ir", what="bare")
for what, label in (("lobby", "lobby"), ("run", "run to the fight and the fight (PLAY, held)"),
                    ("fight", "the fight alone (from its first frame, while it lasts)")):
    found = pick("headless", what=what)
    rs = rates(found)
    if not rs:
        continue
    rate = med(rs)
    frames = med([r["frames"] for r in found])
    ir = pick("ir", what=what)
    extra = f"; {ir[0]['per_frame'] / 1000:.0f} k instructions a frame (callgrind)" if ir else ""
    floor_ir = f", {bare_ir[0]['per_frame'] / 1000:.0f} k instructions a frame" if bare_ir else ""
    ratio = f"{bare_rate / rate:.0f}× the floor's CPU a frame" if bare_rates else "—"
    floor = f"{bare_rate:.0f} (empty scene, the engine's systems{floor_ir})" if bare_rates else "—"
    table.append(f"| Headless {label}: simulated s per CPU s, {frames:.0f} frames at 1/60 s less the start "
                 f"(spread {spread(rs, '')}){extra} | {rate:.0f} | {floor} | {ratio} | ≥ 1000 | "
                 f"{met(rate >= 1000)} |")
idle, idle_bare = pick("idle"), pick("idle_bare")
if idle:
    ps = [100.0 * r["cpu"] / r["s"] for r in idle]
    p = med(ps)
    fps = med([r["frames"] / r["s"] for r in idle])
    if idle_bare:
        b = med([100.0 * r["cpu"] / r["s"] for r in idle_bare])
        floor, ratio = f"{b:.0f} % (bare window at the same pace)", f"{p / b:.1f}×"
    else:
        floor, ratio = "—", "—"
    table.append(f"| Idle windowed lobby, a player's pacing ({fps:.0f} frames a second): CPU time of all threads "
                 f"over wall time, one core = 100 % (spread {spread(ps, '%')}) | {p:.0f} % | {floor} | {ratio} | "
                 f"< 30 % | {met(p < 30)} |")
uncapped = pick("uncapped")
if uncapped and idle:
    us = [r["frames"] / r["s"] for r in uncapped]
    u, paced = med(us), med([r["frames"] / r["s"] for r in idle])
    table.append(f"| Windowed lobby with `--max-fps 0`: frames a second (spread {spread(us, 'fps')}) | {u:.0f} | "
                 f"{paced:.0f} (the paced run: the display rate) | {u / paced:.1f}× | ≥ 2× the display rate | "
                 f"{met(u >= 2 * paced)} |")
save = pick("save")
if save:
    syncs, txs = [r["syncs"] for r in save], [r.get("transactions", float("nan")) for r in save]
    n, t = med(syncs), med(txs)
    table.append(f"| The win's save: fdatasync calls / store transactions (spread {spread(syncs, 'syncs')}, "
                 f"{spread(txs, 'transactions')}) | {n:.0f} / {t:.0f} | 1 / 1 (one transaction) | "
                 f"{n:.0f}× / {t:.0f}× | one transaction, one sync | {met(n <= 1 and t <= 1)} |")

print(f"""# Benchmarks

Latest run of `scripts/bench.sh`: {machine}, {cores} cores, Mesa's software
renderer (llvmpipe) under Xvfb at 540×960, Release build, every run uncapped
but the idle lobby.

How it is measured:
- Frames: `mp_bench` runs the game session with its presentation (world and
  interface) in a hidden window, as the player sees it: the lobby; the run
  (PLAY, then the run held); the fight (held until the fight starts). Each
  game frame is followed by a bare clear-and-swap of the same window, so both
  feel the same load; 120 of each per round. The game keeps its picture
  between frames and redraws only what changed (the share redrawn is in the
  row); a moving camera (the run, the fight) redraws everything.
- Start: the whole process, `merge-patrol --frames 1`, beside a process that
  makes a window and shows one cleared frame (`BM_BareWindowStart`), each
  timed to the microsecond by the shell's clock; the bare process's peak
  resident memory is the memory floor.
- Headless: steady state, the CPU time of n + 1 frames at the fixed step
  less that of 1 frame (the start), from `perf stat` (the scheduler's
  count; time(1)'s 10 ms steps where perf is missing): the lobby for 18000
  frames, the run (PLAY, held) for 3600;
  the fight alone from `BM_HeadlessFight` (the player's way there, then the
  frames from the fight's first on while it lasts). The floor is
  `BM_BareHeadless`: an empty scene with the engine's systems, 3600 frames.
  Instructions per frame from callgrind (601 frames less 1, over 600; the
  fight and the floor: 600 frames less none).
- Idle lobby: the game in a window for 10 s with a player's pacing (no
  `--max-fps`), stopped as by Ctrl-C; the whole process's CPU time (user and
  system, every thread) over its wall time. Its floor is
  `BM_BareWindowIdle`, a window presenting cleared frames at the same rate,
  timed the same way. Then the same lobby with `--max-fps 0`: its frame rate
  beside the paced run's.
- The win's save: `strace` of the syncs from the save to the next level, and
  the transactions the win added to the store's count (`storeTransactions`
  in the dump, beside the same run without the win).

Each figure is the median of {rounds} alternating rounds. Other work on the
machine moves the absolute numbers; the ratios move less.

""" + "\n".join(table) + "\n")
