#!/usr/bin/env python3
"""Runs every measurement of the benchmark suite and prints one table.

Usage: run.py <build folder>

Every figure is a ratio against a peer measured in the same run, or a CPU time: wall-clock
speed on shared machines drifts too much for a bare time to mean anything.
"""

import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

STARTUP_RUNS = 15  # per program, alternating
IDLE_SECONDS = 60
IDLE_SETTLE_SECONDS = 3  # the start-up is not idle time
IDLE_INSTANCES = 3  # of each idle program, run at once
IDLE_PEER = "bare Qt"  # the bare program waking once a second
REPETITIONS = 7
LINES_PER_REFRESH = 100  # bench_format's refresh form formats this many lines per iteration


def offscreen_env(config_dir=None):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    if config_dir is not None:
        env["XDG_CONFIG_HOME"] = str(config_dir)
    return env


def run_benchmark(binary):
    """Medians of a Google Benchmark binary's benchmarks, by name."""
    out = subprocess.run(
        [str(binary), "--benchmark_format=json",
         f"--benchmark_repetitions={REPETITIONS}",
         "--benchmark_report_aggregates_only=true",
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.1"],
        env=offscreen_env(), check=True, capture_output=True, text=True).stdout
    results = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        name = entry["run_name"].removesuffix("/real_time")
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[entry["time_unit"]]
        results[name] = {"cpu": entry["cpu_time"] * scale,
                         "real": entry["real_time"] * scale,
                         "label": entry.get("label", "")}
    return results


def write_store(build, config_dir, date_format, zoned=False):
    """The store of 100 people; zoned, each follows a zone and has working hours."""
    subprocess.run([str(build / "bench" / "bench_program"), "--write-store", str(config_dir),
                    date_format] + (["zoned"] if zoned else []), check=True)


def whole_process(command, env):
    """Wall time, CPU time and peak RSS (bytes) of one run of a program."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{command[0]} ended with {child.returncode}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def paired(ours_cmd, peer_cmd, env):
    """For each figure of whole_process: our median, the peer's, and the median of the ratios
    pair by pair (which holds when the machine's speed drifts), over STARTUP_RUNS pairs run
    in turn, after one unmeasured run each that fills the page cache."""
    whole_process(ours_cmd, env)
    whole_process(peer_cmd, env)
    ours, peer = [], []
    for _ in range(STARTUP_RUNS):
        ours.append(whole_process(ours_cmd, env))
        peer.append(whole_process(peer_cmd, env))
    median = lambda runs, i: statistics.median(r[i] for r in runs)
    # The kernel gives CPU times in microseconds; a peer too quick to register counts as one.
    ratio = lambda i: statistics.median(a[i] / max(b[i], 1e-6) for a, b in zip(ours, peer))
    return {figure: (median(ours, i), median(peer, i), ratio(i))
            for i, figure in enumerate(("time", "cpu", "rss"))}


def startup(build):
    with tempfile.TemporaryDirectory() as config:
        write_store(build, config, "h:mm", zoned=True)
        return paired([str(build / "src" / "orbilo2_firstrefresh")],
                      [str(build / "bench" / "bare_qt")], offscreen_env(config))


def command_line(build):
    """orbilo2 --list for the same 100 people, beside one run of date."""
    with tempfile.TemporaryDirectory() as config:
        write_store(build, config, "h:mm", zoned=True)
        env = dict(os.environ, XDG_CONFIG_HOME=config)
        env.pop("DISPLAY", None)
        return paired([str(build / "src" / "orbilo2"), "--list"], ["date"], env)


def task_figures(pid):
    """CPU nanoseconds and voluntary context switches (wake-ups), by thread."""
    figures = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            cpu_ns = int((task / "schedstat").read_text().split()[0])
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    figures[task.name] = (cpu_ns, int(line.split()[1]))
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return figures


def growth(before, after):
    """What the threads used between two readings; a thread that ended in between is lost,
    one that started counts from zero."""
    cpu_ns = sum(cpu - before.get(tid, (0, 0))[0] for tid, (cpu, _) in after.items())
    wakeups = sum(n - before.get(tid, (0, 0))[1] for tid, (_, n) in after.items())
    return cpu_ns, wakeups


def idle(build, date_formats):
    """Median CPU share of one core and wake-ups per second of the running program, for each
    format, beside the bare Qt program waking once a second. IDLE_INSTANCES of each run at
    once: each sleeps nearly all the time, and their starts are spread over the second so that
    no two wake together."""
    kinds = [(fmt, [str(build / "src" / "orbilo2")]) for fmt in date_formats]
    kinds.append((IDLE_PEER, [str(build / "bench" / "bare_qt"), "--idle"]))
    runs = []
    with tempfile.TemporaryDirectory() as configs:
        for instance in range(IDLE_INSTANCES):
            for name, command in kinds:
                config = None
                if name != IDLE_PEER:
                    config = Path(configs) / f"{name.replace(':', '')}-{instance}"
                    write_store(build, config, name)
                runs.append((name, subprocess.Popen(command, env=offscreen_env(config),
                                                    stdout=subprocess.DEVNULL,
                                                    stderr=subprocess.DEVNULL)))
                time.sleep(1 / (IDLE_INSTANCES * len(kinds)))
        time.sleep(IDLE_SETTLE_SECONDS)
        before = [(time.perf_counter(), task_figures(child.pid)) for _, child in runs]
        time.sleep(IDLE_SECONDS)
        figures = {}
        for (name, child), (start, figures_before) in zip(runs, before):
            cpu_ns, wakeups = growth(figures_before, task_figures(child.pid))
            elapsed = time.perf_counter() - start
            figures.setdefault(name, []).append((cpu_ns / 1e9 / elapsed, wakeups / elapsed))
            child.send_signal(signal.SIGTERM)
            child.wait(timeout=10)
    return {name: {"cpu_share": statistics.median(share for share, _ in runs),
                   "wakeups": statistics.median(rate for _, rate in runs)}
            for name, runs in figures.items()}


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, ours, peer, ratio, target, met):
        self.rows.append((figure, ours, peer, ratio, target,
                          "" if met is None else ("yes" if met else "NO")))

    def print(self):
        header = ("figure", "ours", "peer", "ratio", "target", "met?")
        widths = [max(len(str(row[i])) for row in self.rows + [header]) for i in range(6)]
        line = lambda row: "  ".join(str(c).ljust(w) for c, w in zip(row, widths)).rstrip()
        print(line(header))
        print("  ".join("-" * w for w in widths))
        for row in self.rows:
            print(line(row))


def ns(seconds):
    return f"{seconds * 1e9:.1f} ns"


def ms(seconds):
    return f"{seconds * 1e3:.1f} ms"


def us(seconds):
    return f"{seconds * 1e6:.1f} us"


def main():
    build = Path(sys.argv[1]).resolve()
    print("Measuring (about two minutes)...", file=sys.stderr, flush=True)
    fmt = run_benchmark(build / "bench" / "bench_format")
    program = run_benchmark(build / "bench" / "bench_program")
    start = startup(build)
    listing = command_line(build)
    idle_cost = idle(build, ["h:mm", "c"])

    table = Table()
    # Two forms of the engine: as the list refresh uses it (the format read once for 100
    # lines, each written into a buffer) and one call returning a new QString.
    forms = (("engine-refresh", "in a refresh", LINES_PER_REFRESH), ("engine", "one call", 1))
    ratios = {form: ([], []) for form, _, _ in forms}
    for i in range(1, 9):
        c_lib, qt = (fmt[f"Format/{i}/{who}"]["cpu"] for who in ("strftime", "qt"))
        name = fmt[f"Format/{i}/engine"]["label"]
        for form, title, lines in forms:
            ours = fmt[f"Format/{i}/{form}"]["cpu"] / lines
            vs_strftime, vs_qt = ours / c_lib, qt / ours
            ratios[form][0].append(vs_strftime)
            ratios[form][1].append(vs_qt)
            table.add(f'format "{name}", {title}', ns(ours), f"strftime {ns(c_lib)}, Qt {ns(qt)}",
                      f"{vs_strftime:.2f}; Qt {vs_qt:.1f}x slower", "", None)
    for form, title, _ in forms:
        vs_strftime, vs_qt = ratios[form]
        median_ratio, slowest = statistics.median(vs_strftime), min(vs_qt)
        table.add(f"format engine {title} / strftime, median of 8", "", "",
                  f"{median_ratio:.2f}", "<= 0.70", median_ratio <= 0.70)
        table.add(f"format engine {title} vs Qt toString, least of 8", "", "",
                  f"{slowest:.1f}x faster", ">= 10x faster", slowest >= 10)

    compile_long = fmt["CompileLong"]["cpu"]
    table.add('read a format of 400,000 "/"', ms(compile_long), "", "", "<= 50.0 ms",
              compile_long <= 50e-3)

    refresh = [("RefreshUnchanged/0", "refresh 100 people, shown, no text changes (CPU)", 100e-6),
               ("RefreshUnchanged/1",
                "refresh 100 zoned people, shown, no text changes (CPU)", 100e-6),
               ("RefreshUnchangedReadingLines",
                "refresh 100 people, shown, no text changes, lines read (CPU)", 100e-6),
               ("RefreshEveryLine/0", "refresh 100 people, shown, every line changes (CPU)", 2e-3),
               ("RefreshEveryLine/1",
                "refresh 100 zoned people, shown, every line changes (CPU)", 2e-3),
               ("RefreshMinimised", "refresh 100 people, minimised, People submenu (CPU)", None)]
    for name, figure, target in refresh:
        cpu = program[name]["cpu"]
        table.add(figure, us(cpu), "", "", f"<= {us(target)}" if target else "",
                  cpu <= target if target else None)

    # Find a meeting time with 100 people: a frame per step.
    for name, figure in (("MeetingOpen", "meeting window opens and paints, 100 people (CPU)"),
                         ("MeetingScrollStep", "meeting grid scroll step and repaint, 100 people (CPU)")):
        cpu = program[name]["cpu"]
        table.add(figure, us(cpu), "", "", "<= 16 ms (a frame)", cpu <= 16e-3)

    ours_time, bare_time, ratio = start["time"]
    table.add("start-up to first refreshed list, 100 zoned people with hours (wall)",
              f"{ours_time * 1e3:.1f} ms", f"{bare_time * 1e3:.1f} ms (bare Qt)", f"{ratio:.2f}",
              "<= 1.15", ratio <= 1.15)
    ours_rss, bare_rss, ratio = start["rss"]
    table.add("start-up peak RSS", f"{ours_rss / 2**20:.1f} MiB",
              f"{bare_rss / 2**20:.1f} MiB (bare Qt)", f"{ratio:.2f}", "<= 1.15", ratio <= 1.15)
    ours_cpu, date_cpu, ratio = listing["cpu"]
    table.add("orbilo2 --list, 100 zoned people with hours (CPU)", ms(ours_cpu),
              f"{ms(date_cpu)} (date)", f"{ratio:.2f}", "<= 4", ratio <= 4)

    peer = idle_cost[IDLE_PEER]
    for date_format, limit in (("h:mm", 0.05), ("c", 0.3)):
        share = idle_cost[date_format]["cpu_share"] * 100
        table.add(f'idle CPU, "{date_format}", Delay 1, {IDLE_SECONDS} s', f"{share:.3f} %",
                  f"{peer['cpu_share'] * 100:.3f} % ({IDLE_PEER}, 1 s timer)",
                  f"{share / (peer['cpu_share'] * 100):.2f}", f"<= {limit} % of a core",
                  share <= limit)
    for date_format in ("h:mm", "c"):
        rate = idle_cost[date_format]["wakeups"]
        table.add(f'idle wake-ups, "{date_format}"', f"{rate:.2f} /s",
                  f"{peer['wakeups']:.2f} /s ({IDLE_PEER})", "", "<= 2 /s (the two timers)",
                  rate <= 2.05)

    load, save = program["StoreLoad"], program["StoreSave"]
    table.add("store load, 100 people (wall)", us(load["real"]), "", "", "", None)
    table.add("SaveStuff, 100 people (wall)", f"{save['real'] * 1e3:.2f} ms", "", "", "< 5 ms",
              save["real"] < 5e-3)
    table.print()


if __name__ == "__main__":
    main()
