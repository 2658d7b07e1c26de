#!/usr/bin/env python3
"""Start-up of the program against a bare Qt Widgets window, as ratios measured in one run.

Each program runs offscreen with ORAVELA_QUIT_AFTER_FIRST_FRAME=1: the program prints the moment the login
route has been drawn, the bare window the moment its first frame is up (both on the monotonic clock), and
quits. The time is from just before the process is started to that moment, the memory the peak resident
set; runs alternate between the two programs, and each pair gives a ratio: the minimum, median and maximum
of those ratios are printed, with the medians of both programs.

    bench/startup/measure_startup.py [--build-dir build] [--runs 15]

Measure a build shaped like the program users get, where app.so exports only its entry (no tests, no kit gallery):
    cmake -S . -B build-startup -G Ninja -DCMAKE_BUILD_TYPE=Release -DORAVELA_BUILD_TESTS=OFF \
        -DORAVELA_BUILD_KIT_GALLERY=OFF
    cmake --build build-startup --target Oravela oravela_bare_window
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

TIME_RATIO_TARGET = 1.3
RSS_DIFFERENCE_TARGET_MB = 12.0


def first_frame_environment(home):
    """Offscreen, quitting after the first frame, with its data folders in `home`."""
    environment = dict(os.environ)
    environment.update({
        "QT_QPA_PLATFORM": "offscreen",
        "ORAVELA_QUIT_AFTER_FIRST_FRAME": "1",
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "QT_LOGGING_RULES": "qt.qpa.*=false",
    })
    return environment


def run_once(program, home):
    environment = first_frame_environment(home)
    started = time.monotonic_ns()
    process = subprocess.Popen([program], env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    output = process.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace")
    process.stdout.close()
    process.stderr.close()
    if process.returncode != 0:
        sys.exit(f"{program} ended with {process.returncode}: {errors}")
    frame = [line.split()[1] for line in output.splitlines() if line.startswith("first-frame-ns ")]
    if not frame:
        sys.exit(f"{program} did not report its first frame")
    elapsed = (int(frame[0]) - started) / 1e9
    # seconds, MB (ru_maxrss is in KB on Linux), CPU seconds
    return elapsed, usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default="build")
    parser.add_argument("--runs", type=int, default=15)
    arguments = parser.parse_args()

    programs = {
        "program": os.path.join(arguments.build_dir, "Oravela"),
        "bare": os.path.join(arguments.build_dir, "bench", "oravela_bare_window"),
    }
    for path in programs.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build the Oravela and oravela_bare_window targets first")

    times = {name: [] for name in programs}
    memory = {name: [] for name in programs}
    cpu = {name: [] for name in programs}
    with tempfile.TemporaryDirectory() as home:
        for name, path in programs.items():  # warm the file cache once
            run_once(path, home)
        for _ in range(arguments.runs):
            for name, path in programs.items():
                elapsed, rss, seconds = run_once(path, home)
                times[name].append(elapsed)
                memory[name].append(rss)
                cpu[name].append(seconds)

    program_time = statistics.median(times["program"])
    bare_time = statistics.median(times["bare"])
    program_rss = statistics.median(memory["program"])
    bare_rss = statistics.median(memory["bare"])
    # Each run of the program against the bare window run just after it: both saw the same machine.
    ratios = sorted(p / b for p, b in zip(times["program"], times["bare"]))
    ratio = statistics.median(ratios)
    difference = program_rss - bare_rss

    print(f"runs: {arguments.runs} pairs")
    print(f"start to first login frame: program {program_time * 1000:.0f} ms, bare window {bare_time * 1000:.0f} ms "
          f"(medians); ratio min/median/max {ratios[0]:.2f} / {ratio:.2f} / {ratios[-1]:.2f} "
          f"(target <= {TIME_RATIO_TARGET})")
    # CPU time to the end of the run (the first frame and quitting), which a busy machine disturbs less.
    cpu_ratios = sorted(p / b for p, b in zip(cpu["program"], cpu["bare"]))
    print(f"CPU time: program {statistics.median(cpu['program']) * 1000:.0f} ms, bare window "
          f"{statistics.median(cpu['bare']) * 1000:.0f} ms (medians); ratio min/median/max {cpu_ratios[0]:.2f} / "
          f"{statistics.median(cpu_ratios):.2f} / {cpu_ratios[-1]:.2f}")
    print(f"peak RSS: program {program_rss:.1f} MB, bare window {bare_rss:.1f} MB, "
          f"difference {difference:.1f} MB (target <= {RSS_DIFFERENCE_TARGET_MB:.0f} MB)")
    within = ratio <= TIME_RATIO_TARGET and difference <= RSS_DIFFERENCE_TARGET_MB
    print("within targets" if within else "OUTSIDE targets")
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
