#!/usr/bin/env bash
# The performance record of this machine: each figure as a ratio against a
# baseline measured in the same run (median of several runs, taken in turns
# with the baseline so that a change of machine load hits both alike).
#
#   start-up   process start until "nuvelka: shown"     vs bench/startup (tabs and Japanese labels)
#   memory     VmRSS shortly after that marker          vs the same baseline window
#   core       nuvelka-check over 1,000,000 entries     vs wc -l over the same file
#   batch      100 entries through the real window      vs the floor of 100 x 120 ms
#
# Usage: scripts/perf-record.sh [RUNS]    (RUNS: start-up and core runs, default 9)
# Builds Release into build-perf/. Uses QT_QPA_PLATFORM=offscreen unless DISPLAY is set.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-perf"
runs="${1:-9}"
jobs="${PERF_JOBS:-2}"

echo "== building (Release) in $build" >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVELKA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target nuvelka nuvelka-check batch_window_run nuvelka_program_files >/dev/null
cmake -S "$root/bench/startup" -B "$build/startup" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/startup" -j"$jobs" >/dev/null

exec python3 - "$build" "$runs" <<'PY'
import os, selectors, statistics, subprocess, sys, tempfile, time

build, runs = sys.argv[1], int(sys.argv[2])
nuvelka = os.path.join(build, "bin", "nuvelka")
check = os.path.join(build, "bin", "nuvelka-check")
baseline = os.path.join(build, "startup", "startup-baseline")
batch = os.path.join(build, "bench", "batch_window_run")

env = dict(os.environ)
if not env.get("DISPLAY"):
    env["QT_QPA_PLATFORM"] = "offscreen"
env["NUVELKA_STARTUP_MARKER"] = "1"
runtime = tempfile.TemporaryDirectory(prefix="perf-runtime-")  # removed at exit
env.setdefault("XDG_RUNTIME_DIR", runtime.name)


def shown(command):
    """Seconds from process start to the marker line, and VmRSS (KiB) 200 ms later."""
    start = time.perf_counter()
    process = subprocess.Popen([command], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        with selectors.DefaultSelector() as selector:
            selector.register(process.stdout, selectors.EVENT_READ)
            if not selector.select(timeout=60):
                raise RuntimeError(f"{command}: no marker within 60 s")
            line = process.stdout.readline()
        elapsed = time.perf_counter() - start
        if b"nuvelka: shown" not in line:
            raise RuntimeError(f"{command}: printed {line!r} instead of the marker")
        time.sleep(0.2)
        with open(f"/proc/{process.pid}/status") as status:
            rss = next(int(l.split()[1]) for l in status if l.startswith("VmRSS:"))
        return elapsed, rss
    finally:
        process.kill()
        process.wait()


def seconds(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


results = []  # (measure, ours, baseline, ratio, target, met, unit)

# Start-up and memory.
ours_t, ours_m, base_t, base_m = [], [], [], []
shown(baseline), shown(nuvelka)  # warm the file cache
for _ in range(runs):
    t, m = shown(baseline); base_t.append(t); base_m.append(m)
    t, m = shown(nuvelka); ours_t.append(t); ours_m.append(m)
t_ours, t_base = statistics.median(ours_t), statistics.median(base_t)
m_ours, m_base = statistics.median(ours_m), statistics.median(base_m)
results.append(("start-up", f"{t_ours * 1000:.0f} ms", f"{t_base * 1000:.0f} ms", t_ours / t_base, 1.3))
results.append(("resident memory", f"{m_ours / 1024:.1f} MiB", f"{m_base / 1024:.1f} MiB", m_ours / m_base, 1.5))

# The core over a million entries.
work = tempfile.mkdtemp(prefix="perf-")
set_path = os.path.join(work, "six.dat")
with open(set_path, "wb") as f:
    f.write(("[1]\r\n1=123456\r\n[2]\r\n1=7890\r\n[3]\r\n1=56\r\n2=12\r\n[4]\r\n1=34\r\n"
             "[5]\r\n1=11\r\n2=345678\r\n[6]\r\n1=22\r\n").encode("cp932"))
list_path = os.path.join(work, "million.csv")
with open(list_path, "wb") as f:
    f.write("".join(f"名前{i},{(100000 + i * 7919) % 1000000:06d}\r\n" for i in range(1_000_000)).encode("cp932"))
core = [check, "--set", set_path, "--list", list_path]
wc = ["wc", "-l", list_path]
seconds(core), seconds(wc)
core_t, wc_t = [], []
for _ in range(runs):
    wc_t.append(seconds(wc))
    core_t.append(seconds(core))
c_ours, c_base = statistics.median(core_t), statistics.median(wc_t)
results.append(("core, 1,000,000 entries", f"{c_ours * 1000:.0f} ms", f"{c_base * 1000:.0f} ms (wc -l)", c_ours / c_base, 5.0))
os.remove(list_path); os.remove(set_path); os.rmdir(work)

# One batch run of 100 entries through the window (each takes at least 12 s).
batch_runs = max(3, runs // 3)
batch_ms = []
for _ in range(batch_runs):
    out = subprocess.run([batch], capture_output=True, text=True, env=env, check=True).stdout
    batch_ms.append(int(out.split()[1]))
b_ours = statistics.median(batch_ms)
results.append(("batch run, 100 entries", f"{b_ours} ms", "12000 ms (floor)", b_ours / 12000, 1.03))

load = os.getloadavg()
print(f"date {time.strftime('%Y-%m-%d %H:%M')}, {os.cpu_count()} CPUs, load average {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}, "
      f"platform {'offscreen' if env.get('QT_QPA_PLATFORM') == 'offscreen' else 'X11 ' + env['DISPLAY']}, "
      f"median of {runs} runs ({batch_runs} for the batch run)")
print()
print("| measure | ours | baseline | ratio | target | met? |")
print("|---|---|---|---|---|---|")
for measure, ours, base, ratio, target in results:
    met = "yes" if ratio <= target else "NO"
    print(f"| {measure} | {ours} | {base} | {ratio:.2f}x | <= {target:g}x | {met} |")
print()
print("raw start-up ms, ours:", " ".join(f"{t * 1000:.0f}" for t in ours_t))
print("raw start-up ms, base:", " ".join(f"{t * 1000:.0f}" for t in base_t))
print("raw core ms:", " ".join(f"{t * 1000:.0f}" for t in core_t), "| wc ms:", " ".join(f"{t * 1000:.0f}" for t in wc_t))
print("raw batch ms:", " ".join(str(ms) for ms in batch_ms))
PY
