#!/usr/bin/python3
"""The clock beside the desktop clocks people run, on one private Xvfb.

Run through bench/run_peers.sh, which builds what is needed and makes sure
nothing this script started outlives it. One clock runs at a time:

  start-up   spawn to the first MapNotify of a top-level window (median of
             --starts starts, each a fresh process, the programs taken in
             turns so that a change of the machine's load hits all alike)
  idle       one more start each, left ticking; over --seconds of ticking,
             after --settle seconds: the clock's
             CPU (utime+stime from /proc/<pid>/stat), the X server's CPU over
             the same window, the clock's context switches (voluntary +
             nonvoluntary, summed over its threads) -- all per minute
  memory     at the end: RSS, PSS and private (Private_Clean+Private_Dirty)
             from /proc/<pid>/smaps_rollup; the thread count and names
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

CLK_TCK = os.sysconf("SC_CLK_TCK")
MAP_TIMEOUT_S = 15.0


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(f"signal {signum}")


# ---------------------------------------------------------------- /proc

def stat_fields(pid):
    """Fields of /proc/<pid>/stat from field 3 (state) on."""
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    return text[text.rindex(")") + 2:].split()


def start_time(pid):
    return stat_fields(pid)[19]  # field 22


def cpu_ticks(pid):
    f = stat_fields(pid)
    return int(f[11]) + int(f[12])  # utime + stime (fields 14, 15), whole process


def tasks(pid):
    try:
        return sorted(int(t) for t in os.listdir(f"/proc/{pid}/task"))
    except FileNotFoundError:
        return []


def precise_cpu_ns(pid):
    """On-CPU time of the live threads (schedstat, ns): finer than ticks."""
    total = 0
    for t in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{t}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def switches_by_thread(pid):
    """{thread id: (name, voluntary + nonvoluntary switches)} of the live threads."""
    out = {}
    for t in tasks(pid):
        n = 0
        try:
            with open(f"/proc/{pid}/task/{t}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{t}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        n += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue
        out[t] = (name, n)
    return out


def context_switches(pid):
    """(all threads, main thread, all threads voluntary only) switches."""
    total = main = voluntary = 0
    for t in tasks(pid):
        n = 0
        try:
            with open(f"/proc/{pid}/task/{t}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        n += int(line.split()[1])
                        if line.startswith("voluntary"):
                            voluntary += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue
        total += n
        if t == pid:
            main = n
    return total, main, voluntary


def thread_names(pid):
    names = []
    for t in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{t}/comm") as f:
                names.append(f.read().strip())
        except (FileNotFoundError, ProcessLookupError):
            pass
    return names


def memory_kib(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":"):
                values[parts[0][:-1]] = int(parts[1])
    return {
        "rss": values.get("Rss", 0),
        "pss": values.get("Pss", 0),
        "private": values.get("Private_Clean", 0) + values.get("Private_Dirty", 0),
    }


def sample(pid, xpid):
    return {
        "t": time.monotonic(),
        "cpu": cpu_ticks(pid),
        "cpu_ns": precise_cpu_ns(pid),
        "x_cpu": cpu_ticks(xpid),
        "x_cpu_ns": precise_cpu_ns(xpid),
        "ctx": context_switches(pid),
        "threads": switches_by_thread(pid),
    }


# ---------------------------------------------------------------- processes

class Processes:
    """Everything started here, written down for run_peers.sh's trap."""

    def __init__(self, pid_file):
        self.pid_file = pid_file
        self.live = []

    def spawn(self, argv, **kw):
        p = subprocess.Popen(argv, start_new_session=True, **kw)
        self.live.append(p)
        try:
            with open(self.pid_file, "a") as f:
                f.write(f"{p.pid} {start_time(p.pid)}\n")
        except (FileNotFoundError, ProcessLookupError):
            pass  # already gone; nothing to end later
        return p

    def end(self, p, grace=3.0):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(grace)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        if p in self.live:
            self.live.remove(p)

    def end_all(self):
        for p in reversed(list(self.live)):
            self.end(p, grace=2.0)


def start_xvfb(procs, log):
    read_fd, write_fd = os.pipe()
    xvfb = procs.spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                        "-noreset", "-nolisten", "tcp"],
                       pass_fds=(write_fd,), stdout=log, stderr=log)
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([read_fd], [], [], left)[0]:
            raise RuntimeError("Xvfb gave no display number")
        chunk = os.read(read_fd, 64)
        if not chunk:
            raise RuntimeError("Xvfb ended before it gave a display number")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


class MapWatcher:
    """Sees every top-level window the X server maps (no window manager)."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()

    def drain(self):
        self.d.sync()
        while self.d.pending_events():
            self.d.next_event()

    def wait_map(self, proc, timeout):
        deadline = time.monotonic() + timeout
        while True:
            while self.d.pending_events():
                ev = self.d.next_event()
                if ev.type == X.MapNotify and not ev.override:
                    return time.monotonic(), ev.window
            if proc.poll() is not None:
                raise RuntimeError(f"exited with {proc.returncode} before mapping a window")
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("mapped no window in time")
            select.select([self.d], [], [], min(left, 0.05))

    def size(self, window):
        try:
            g = window.get_geometry()
            return f"{g.width}x{g.height}"
        except Exception:  # the window may be gone already
            return "?"


# ---------------------------------------------------------------- peers

class Peer:
    def __init__(self, name, argv, prepare=None, qt=False):
        self.name = name
        self.argv = argv
        self.prepare = prepare  # returns (argv, cwd) for one start
        self.qt = qt


def clock_peer(program_dir, work):
    def prepare():
        # A fresh copy each start: no settings file, so the default skin.
        copy = tempfile.mkdtemp(prefix="clock-", dir=work)
        shutil.rmtree(copy)
        shutil.copytree(program_dir, copy)
        return [os.path.join(copy, "skinclock")], copy
    return Peer("skinclock (this clock)", ["skinclock"], prepare, qt=True)


def peers(build, work):
    found, missing = [], []
    found.append(clock_peer(os.path.join(build, "clock-program"), work))
    bare = os.path.join(build, "bench", "bare_qt_window")
    found.append(Peer("bare Qt 6 window", [bare], qt=True))
    for name, argv, package in [
        ("xclock -analog -update 1", ["xclock", "-analog", "-update", "1"], "x11-apps"),
        ("oclock", ["oclock"], "x11-apps"),
        ("buici-clock", ["buici-clock"], "buici-clock"),
        ("xarclock -analog -update 1", ["xarclock", "-analog", "-update", "1"], "xarclock"),
        ("swisswatch -tick 1", ["swisswatch", "-tick", "1"], "swisswatch"),
    ]:
        if shutil.which(argv[0]):
            found.append(Peer(name, argv))
        else:
            missing.append(f"{argv[0]} (apt-get install {package})")
    return found, missing


def start_once(peer, procs, watcher, env, log):
    """Spawns the peer and waits for its window: (process, ms to mapped, window, cwd)."""
    argv, cwd = peer.argv, None
    if peer.prepare:
        argv, cwd = peer.prepare()
    watcher.drain()
    t0 = time.monotonic()
    p = procs.spawn(argv, cwd=cwd, env=env, stdout=log, stderr=log)
    try:
        mapped, window = watcher.wait_map(p, MAP_TIMEOUT_S)
    except RuntimeError:
        procs.end(p)
        if cwd:
            shutil.rmtree(cwd, ignore_errors=True)
        raise
    return p, (mapped - t0) * 1000.0, window, cwd


def measure_startups(peers_, procs, watcher, envs, args, log, results):
    """Start after start, the peers taken in turn, so that a change of the
    machine's load falls on all of them alike."""
    for _ in range(args.starts):
        for peer in peers_:
            r = results[peer.name]
            if "error" in r:
                continue
            try:
                p, ms, _, cwd = start_once(peer, procs, watcher, envs[peer.name], log)
            except RuntimeError as e:
                r["error"] = f"start: {e}"
                continue
            r.setdefault("startups", []).append(ms)
            procs.end(p)
            if cwd:
                shutil.rmtree(cwd, ignore_errors=True)
    for r in results.values():
        if "error" not in r:
            r["startup_ms"] = statistics.median(r["startups"])


def measure_idle(peer, procs, watcher, xpid, env, args, log, r):
    """One more start, left ticking: CPU, switches, memory and threads."""
    p, _, window, cwd = start_once(peer, procs, watcher, env, log)
    try:
        r["size"] = watcher.size(window)
        time.sleep(args.settle)
        if p.poll() is not None:
            raise RuntimeError(f"exited with {p.returncode} while settling")
        before = sample(p.pid, xpid)
        time.sleep(args.seconds)
        if p.poll() is not None:
            raise RuntimeError(f"exited with {p.returncode} while measured")
        after = sample(p.pid, xpid)
        mem = memory_kib(p.pid)
        names = thread_names(p.pid)
    finally:
        procs.end(p)
        if cwd:
            shutil.rmtree(cwd, ignore_errors=True)
    per_min = 60.0 / (after["t"] - before["t"])
    tick_ms = 1000.0 / CLK_TCK
    r.update(
        cpu_ms=(after["cpu"] - before["cpu"]) * tick_ms * per_min,
        cpu_ns_ms=(after["cpu_ns"] - before["cpu_ns"]) / 1e6 * per_min,
        x_ms=(after["x_cpu"] - before["x_cpu"]) * tick_ms * per_min,
        x_ns_ms=(after["x_cpu_ns"] - before["x_cpu_ns"]) / 1e6 * per_min,
        ctx=(after["ctx"][0] - before["ctx"][0]) * per_min,
        ctx_main=(after["ctx"][1] - before["ctx"][1]) * per_min,
        ctx_voluntary=(after["ctx"][2] - before["ctx"][2]) * per_min,
        rss=mem["rss"] / 1024.0,
        pss=mem["pss"] / 1024.0,
        private=mem["private"] / 1024.0,
        threads=len(names),
        thread_names=names,
        by_thread=[(name, (n - before["threads"].get(t, (name, 0))[1]) * per_min)
                   for t, (name, n) in after["threads"].items()],
    )
    r["both_ns_ms"] = r["cpu_ns_ms"] + r["x_ns_ms"]


# ---------------------------------------------------------------- report

COLUMNS = [
    # key, heading, format
    ("size", "window", "{}"),
    ("startup_ms", "start-up ms", "{:.1f}"),
    ("cpu_ms", "CPU ms/min (stat)", "{:.0f}"),
    ("x_ms", "X CPU ms/min (stat)", "{:.0f}"),
    ("cpu_ns_ms", "CPU ms/min", "{:.1f}"),
    ("x_ns_ms", "X CPU ms/min", "{:.1f}"),
    ("both_ns_ms", "CPU+X ms/min", "{:.1f}"),
    ("ctx", "ctx sw/min", "{:.0f}"),
    ("ctx_voluntary", "of which voluntary", "{:.0f}"),
    ("rss", "RSS MiB", "{:.1f}"),
    ("pss", "PSS MiB", "{:.1f}"),
    ("private", "private MiB", "{:.1f}"),
    ("threads", "threads", "{}"),
]
RATIO_KEYS = ["startup_ms", "cpu_ns_ms", "x_ns_ms", "both_ns_ms", "ctx", "rss", "pss", "private"]


def table(results):
    lines = ["| program | " + " | ".join(h for _, h, _ in COLUMNS) + " |",
             "|---|" + "---:|" * len(COLUMNS)]
    for r in results:
        if "error" in r:
            lines.append(f"| {r['name']} | failed: {r['error']} |" + " |" * (len(COLUMNS) - 1))
            continue
        lines.append(f"| {r['name']} | " + " | ".join(fmt.format(r[k]) for k, _, fmt in COLUMNS) + " |")
    return lines


def ratio_table(clock, others):
    heads = [h for k, h, _ in COLUMNS if k in RATIO_KEYS]
    lines = ["| this clock / peer | " + " | ".join(heads) + " |", "|---|" + "---:|" * len(heads)]
    for r in others:
        if "error" in r:
            continue
        cells = []
        for k in RATIO_KEYS:
            cells.append("-" if r[k] == 0 else f"{clock[k] / r[k]:.2f}")
        lines.append(f"| {r['name']} | " + " | ".join(cells) + " |")
    return lines


def goals(clock, by_name, seconds):
    out = []

    def check(ok, text):
        out.append(f"- [{'x' if ok else ' '}] {'met' if ok else 'MISSED'}: {text}")

    check(clock["ctx"] <= 61, f"wakeups: {clock['ctx']:.0f} context switches a minute (all threads), at most 61")
    xc = by_name.get("xclock -analog -update 1")
    if xc and "error" not in xc:
        check(clock["both_ns_ms"] < xc["both_ns_ms"],
              f"CPU clock+X server {clock['both_ns_ms']:.1f} ms/min below xclock's {xc['both_ns_ms']:.1f}")
        check(clock["startup_ms"] < xc["startup_ms"],
              f"start-up {clock['startup_ms']:.1f} ms faster than xclock's {xc['startup_ms']:.1f}")
    bare = by_name.get("bare Qt 6 window")
    if bare and "error" not in bare:
        check(clock["private"] <= bare["private"] + 3.0,
              f"private memory {clock['private']:.1f} MiB within 3 MiB of the bare Qt window's {bare['private']:.1f}")
        check(clock["startup_ms"] <= 1.5 * bare["startup_ms"],
              f"start-up {clock['startup_ms']:.1f} ms within 1.5x the bare Qt window's {bare['startup_ms']:.1f}")
        check(clock["threads"] <= bare["threads"],
              f"threads after {seconds:g} s: {clock['threads']} ({', '.join(clock['thread_names'])}); "
              f"the bare Qt window has {bare['threads']}: no drawing thread pool")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", required=True, help="the build directory (clock-program/, bench/)")
    ap.add_argument("--state", required=True, help="a private directory; pids go to its file 'pids'")
    ap.add_argument("--seconds", type=float, default=60.0, help="idle window per program (default 60)")
    ap.add_argument("--starts", type=int, default=5, help="starts per program for the start-up median (default 5)")
    ap.add_argument("--settle", type=float, default=2.0, help="seconds after mapping before the idle window")
    ap.add_argument("--qt-env", action="append", default=[], metavar="NAME=VALUE",
                    help="set in the environment of the two Qt programs only (repeatable), "
                         "e.g. QT_XCB_NO_MITSHM=1 to try a change of Qt's drawing path")
    ap.add_argument("--only", action="append", default=[],
                    help="measure only programs whose name contains this (repeatable); the clock always runs")
    args = ap.parse_args()
    if args.starts < 1 or args.seconds <= 0:
        ap.error("--starts must be at least 1 and --seconds positive")
    qt_env = {}
    for item in args.qt_env:
        name, sep, value = item.partition("=")
        if not sep or not name:
            ap.error(f"--qt-env wants NAME=VALUE, not {item!r}")
        qt_env[name] = value

    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, on_signal)

    work = args.state
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    procs = Processes(os.path.join(work, "pids"))
    log_path = os.path.join(work, "programs.log")  # run_peers.sh keeps a copy
    found, missing = peers(args.build, work)
    if args.only:
        found = [p for p in found if p is found[0] or any(o in p.name for o in args.only)]

    results = []
    with open(log_path, "ab") as log:
        try:
            xvfb, name = start_xvfb(procs, log)
            watcher = MapWatcher(name)
            env = dict(os.environ, DISPLAY=name, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
            env.pop("WAYLAND_DISPLAY", None)
            envs = {p.name: dict(env, **qt_env) if p.qt else env for p in found}
            by_name = {p.name: {"name": p.name} for p in found}
            print(f"start-ups: {args.starts} rounds over {len(found)} programs ...", file=sys.stderr, flush=True)
            measure_startups(found, procs, watcher, envs, args, log, by_name)
            for peer in found:
                r = by_name[peer.name]
                if "error" in r:
                    continue
                print(f"idle: {peer.name} ...", file=sys.stderr, flush=True)
                try:
                    measure_idle(peer, procs, watcher, xvfb.pid, envs[peer.name], args, log, r)
                except RuntimeError as e:
                    r["error"] = f"idle: {e}"
            results = [by_name[p.name] for p in found]
        except Interrupted as e:
            print(f"stopped by {e}", file=sys.stderr)
            procs.end_all()
            return 130
        finally:
            procs.end_all()

    by_name = {r["name"]: r for r in results}
    clock = results[0] if results else {"error": "not measured"}
    print(f"Per minute over {args.seconds:g} s of ticking (after {args.settle:g} s settling); "
          f"start-up is the median of {args.starts} starts, taken in turns."
          + (f" Qt programs ran with {' '.join(args.qt_env)}." if args.qt_env else "") + "\n")
    print("\n".join(table(results)))
    if "error" not in clock:
        print()
        print("\n".join(ratio_table(clock, results[1:])))
        print()
        print("\n".join(goals(clock, by_name, args.seconds)))
    print()
    for r in results:
        if "error" in r:
            continue
        starts = ", ".join(f"{s:.1f}" for s in r["startups"])
        line = f"- {r['name']}: start-ups {starts} ms"
        if r["threads"] > 1:
            line += "; switches a minute by thread: " + ", ".join(f"{n} {c:.0f}" for n, c in r["by_thread"])
        print(line)
    if missing:
        print("\nNot installed, so not measured: " + ", ".join(missing))
    failed = [r for r in results if "error" in r]
    if failed:
        print(f"\nThe programs' output: {os.path.join(args.build, 'run_peers-programs.log')}", file=sys.stderr)
    return 1 if "error" in clock else 0


if __name__ == "__main__":
    sys.exit(main())
