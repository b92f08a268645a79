#!/usr/bin/python3
"""The Windows program under Wine beside a bare Win32 window: start-up (spawn
to the map of its 300 x 300 window) and the idle rhythm (context switches of
its threads, CPU of it, of wineserver and of the X server over a minute).

  bench/windows/wine_idle_start.py [--build build-windows] [--starts 5] [--seconds 60]

Needs the Windows build (scripts/windows/build.sh build-windows skinclock
bare_win32_window), Xvfb, Wine and python3-xlib (Debian's /usr/bin/python3).
One private Xvfb, one Wine prefix from the machine's template
(scripts/windows/wine-env.sh), kept running (wineserver -p) so that both
programs start against a warm wineserver. Everything started is ended on the
way out."""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import peers  # noqa: E402  (the desktop-clock table's process, X and /proc helpers)


def wine_environment(prefix, disp):
    cache = os.environ.get("CLOCK_WINDOWS_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "skinclock-windows")
    script = os.path.join(ROOT, "scripts/windows/wine-env.sh")
    subprocess.run(["bash", "-c", ". '%s' && clock_wine_template" % script], check=True)
    shutil.copytree(os.path.join(cache, "wine-template"), prefix, symlinks=True)
    env = dict(os.environ)
    env.update({"WINEPREFIX": prefix, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
                "LOCPATH": os.path.join(cache, "locale"), "LANG": "zh_CN.UTF-8", "LC_ALL": "zh_CN.UTF-8",
                "DISPLAY": disp})
    return env


def voluntary_switches(pid, tid):
    try:
        with open("/proc/%d/task/%d/status" % (pid, tid)) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_ms(pid):
    try:
        return peers.cpu_ticks(pid) * 1000.0 / peers.CLK_TCK
    except OSError:
        return 0.0


def wineserver_pid(prefix):
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd = f.read()
            if b"wineserver" not in cmd:
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if b"WINEPREFIX=" + prefix.encode() + b"\0" in f.read():
                    return int(pid)
        except OSError:
            continue
    return None


class Program:
    def __init__(self, name, exe_dir, exe):
        self.name, self.exe_dir, self.exe = name, exe_dir, exe


def launch(procs, program, env, workdir):
    run = tempfile.mkdtemp(dir=workdir)
    shutil.copytree(program.exe_dir, os.path.join(run, "program"), symlinks=True)
    return procs.spawn(["wine", program.exe], cwd=os.path.join(run, "program"), env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wait_for_map(d, proc, timeout=peers.MAP_TIMEOUT_S):
    """Seconds until a 300 x 300 window is mapped; Wine maps its windows
    override-redirect (it draws their frames itself)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        while d.pending_events():
            e = d.next_event()
            if e.type == X.MapNotify:
                try:
                    g = e.window.get_geometry()
                except Exception:  # gone already
                    continue
                if g.width == 300 and g.height == 300:
                    return time.monotonic()
        if proc.poll() is not None:
            raise RuntimeError("%s ended before its window showed" % proc.args)
        select.select([d], [], [], 0.05)
    raise RuntimeError("no window of %s in time" % proc.args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build-windows"))
    ap.add_argument("--starts", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=60.0)
    ap.add_argument("--settle", type=float, default=2.0)
    a = ap.parse_args()
    clock = Program("skinclock.exe", os.path.join(a.build, "clock-program"), "skinclock.exe")
    bare_dir = os.path.join(a.build, "bench", "windows")
    bare = Program("bare Win32 window", bare_dir, "bare_win32_window.exe")
    for p in (clock, bare):
        if not os.path.exists(os.path.join(p.exe_dir, p.exe)):
            raise SystemExit("not built: " + os.path.join(p.exe_dir, p.exe))

    work = tempfile.mkdtemp(prefix="wine-bench-")
    procs = peers.Processes(os.path.join(work, "pids"))
    prefix = os.path.join(work, "prefix")
    try:
        with open(os.path.join(work, "xvfb.log"), "w") as log:
            xvfb, disp = peers.start_xvfb(procs, log)
        env = wine_environment(prefix, disp)
        procs.spawn(["wineserver", "-p", "-f"], env=env)
        d = xdisplay.Display(disp)
        d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        d.sync()
        # One start of each first: the prefix's own programs (explorer, services) come up then.
        for p in (clock, bare):
            proc = launch(procs, p, env, work)
            wait_for_map(d, proc)
            procs.end(proc)
        starts = {clock.name: [], bare.name: []}
        for _ in range(a.starts):
            for p in (clock, bare):
                t0 = time.monotonic()
                proc = launch(procs, p, env, work)
                starts[p.name].append((wait_for_map(d, proc) - t0) * 1000)
                time.sleep(0.3)
                procs.end(proc)
        ws = wineserver_pid(prefix)
        rows = []
        scale = 60.0 / a.seconds
        for p in (clock, bare):
            proc = launch(procs, p, env, work)
            wait_for_map(d, proc)
            time.sleep(a.settle)
            before = peers.context_switches(proc.pid)
            vol0 = voluntary_switches(proc.pid, proc.pid)
            cpu0, ws0, x0 = cpu_ms(proc.pid), cpu_ms(ws) if ws else 0.0, cpu_ms(xvfb.pid)
            # Under Wine every call to wineserver is a socket round trip that
            # the thread sleeps through, so one wakeup of the program is a
            # burst of switches. Sampled every 20 ms, a wakeup is a sample in
            # which the main thread switched after one in which it did not.
            wakeups, last, was_busy = 0, vol0, False
            stop = time.monotonic() + a.seconds
            while time.monotonic() < stop:
                time.sleep(0.02)
                now = voluntary_switches(proc.pid, proc.pid)
                busy = now != last
                if busy and not was_busy:
                    wakeups += 1
                last, was_busy = now, busy
            after = peers.context_switches(proc.pid)
            cpu1, ws1, x1 = cpu_ms(proc.pid), cpu_ms(ws) if ws else 0.0, cpu_ms(xvfb.pid)
            rows.append((p.name, statistics.median(starts[p.name]), wakeups * scale,
                         (after[1] - before[1]) * scale, (after[2] - before[2]) * scale,
                         (after[0] - after[2] - before[0] + before[2]) * scale, (cpu1 - cpu0) * scale,
                         (ws1 - ws0) * scale, (x1 - x0) * scale, len(peers.tasks(proc.pid))))
            procs.end(proc)
        print("| program | start-up ms (median of %d) | wakeups/min | main thread switches/min |"
              " all threads voluntary / nonvoluntary | CPU ms/min | wineserver CPU ms/min | X CPU ms/min |"
              " threads |" % a.starts)
        print("|---|---|---|---|---|---|---|---|---|")
        for r in rows:
            print("| %s | %.0f | %.0f | %.0f | %.0f / %.0f | %.0f | %.0f | %.0f | %d |" % r)
        for name, values in starts.items():
            print("starts of %s (ms): %s" % (name, " ".join("%.0f" % v for v in values)), file=sys.stderr)
    finally:
        subprocess.run(["wineserver", "-k"], env={**os.environ, "WINEPREFIX": prefix}, stderr=subprocess.DEVNULL)
        procs.end_all()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
