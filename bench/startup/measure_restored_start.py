#!/usr/bin/env python3
"""The restored start (a stored session, as every morning at the clinic) against a bare Qt program, as ratios
measured in one run.

The development service starts on a free port and the demo owner signs in once; both programs get that session.
`oravela_restored_start` is the program's start-up with the session in the in-memory secure store, made as the host
makes it (app.so loaded on a thread while the application object is made): it prints the moment the home page has
been painted with its data, and the GETs its client sent before it. `oravela_bare_requests`
opens a window, sends the home page's GETs (home_requests.txt) all at once with `QNetworkAccessManager` and prints
the moment the window shows that every answer is in. The time is from just before a process starts to that moment;
runs alternate between the programs and each pair gives a ratio (min, median, max printed). A GET the program sent
that the list does not name is printed: something fetched before the home page's first full frame that it does not
show.

    bench/startup/measure_restored_start.py [--build-dir build-bench] [--runs 15]

To count the UI thread's instructions, run `oravela_restored_start` under callgrind with ORAVELA_BENCH_HOLD_FRAMES=1
(valgrind runs one thread at a time, so the answers would otherwise come after the first frame, unlike a real run)
and `--dump-before=printf`: the first part ends at the first frame, which then holds the home page with its data.
With ORAVELA_BENCH_LINGER_MS too, the last part holds what the UI thread runs that long after it (the presence beat).
"""

import argparse
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

from measure_startup import first_frame_environment

TIME_RATIO_TARGET = 1.5
HERE = os.path.dirname(os.path.abspath(__file__))
HOME_REQUESTS = os.path.join(HERE, "home_requests.txt")
DEMO_LOGIN = {"email": "demo@oravela.dev", "password": "demo1234"}
RUN_TIMEOUT_S = 60


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_service(build_dir):
    program = os.path.join(build_dir, "oravela-devservice")
    if not os.access(program, os.X_OK):
        sys.exit(f"missing {program}: build the oravela-devservice target first")
    port = free_port()
    service = subprocess.Popen([program, "--port", str(port)], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    line = service.stdout.readline().decode(errors="replace")
    if "development service on" not in line:
        service.kill()
        sys.exit(f"the development service did not start: {line}{service.stderr.read().decode(errors='replace')}")
    return service, f"http://127.0.0.1:{port}"


def sign_in(origin):
    request = urllib.request.Request(f"{origin}/v1/auth/login", data=json.dumps(DEMO_LOGIN).encode(),
                                     headers={"Content-Type": "application/json"}, method="POST")
    with urllib.request.urlopen(request, timeout=10) as answer:
        session = json.load(answer)
    user = session["user"]
    return {"ORAVELA_BENCH_TOKEN": session["token"], "ORAVELA_BENCH_TENANT": str(user["current_tenant_id"]),
            "ORAVELA_BENCH_UNIT": str(user["current_unit_id"])}


def run_once(program, environment):
    started = time.monotonic_ns()
    try:
        finished = subprocess.run([program], env=environment, capture_output=True, timeout=RUN_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        sys.exit(f"{program} did not paint its home page within {RUN_TIMEOUT_S} s")
    output = finished.stdout.decode(errors="replace").splitlines()
    if finished.returncode != 0:
        sys.exit(f"{program} ended with {finished.returncode}: {finished.stderr.decode(errors='replace')}")
    moments = [line.split()[1] for line in output if line.startswith("home-painted-ns ")]
    if not moments:
        sys.exit(f"{program} did not report its home page")
    gets = []
    for line in output:
        if line.startswith("get "):
            _, sent, answered, path = line.split(" ", 3)
            gets.append((path, (int(sent) - started) / 1e6, (int(answered) - started) / 1e6 if int(answered) else None))
    frames = [(int(line.split()[1]) - started) / 1e6 for line in output if line.startswith("first-frame-ns ")]
    return (int(moments[0]) - started) / 1e9, {"gets": gets, "first_frame_ms": frames[0] if frames else None}


def print_timeline(timeline):
    """The first run of the program: its first routed frame and its GETs, in ms from the start of the process."""
    if timeline["first_frame_ms"] is not None:
        print(f"first routed frame at {timeline['first_frame_ms']:.0f} ms")
    for path, sent, answered in timeline["gets"]:
        answer = f"{answered:6.0f}" if answered is not None else "     -"
        print(f"  GET sent {sent:6.0f} answered {answer}  {path}")


def home_requests():
    with open(HOME_REQUESTS, encoding="utf-8") as lines:
        return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default="build-bench")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--timeline", action="store_true", help="print when the first run sent and got each GET")
    arguments = parser.parse_args()

    programs = {
        "program": os.path.join(arguments.build_dir, "bench", "oravela_restored_start"),
        "bare": os.path.join(arguments.build_dir, "bench", "oravela_bare_requests"),
    }
    for path in programs.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build the oravela_restored_start and oravela_bare_requests targets first")

    service, origin = start_service(arguments.build_dir)
    times = {name: [] for name in programs}
    try:
        with tempfile.TemporaryDirectory() as home:
            environment = first_frame_environment(home)
            del environment["ORAVELA_QUIT_AFTER_FIRST_FRAME"]
            environment.update(sign_in(origin))
            environment.update({"ORAVELA_BENCH_ORIGIN": origin, "ORAVELA_BENCH_REQUESTS": HOME_REQUESTS})
            _, timeline = run_once(programs["program"], environment)  # warms the file cache, tells the GETs
            run_once(programs["bare"], environment)
            for _ in range(arguments.runs):
                for name, path in programs.items():
                    elapsed, _ = run_once(path, environment)
                    times[name].append(elapsed)
    finally:
        service.kill()
        service.wait()

    listed = home_requests()
    sent = [path for path, _, _ in timeline["gets"]]
    if arguments.timeline:
        print_timeline(timeline)
    extra = [get for get in sent if get not in listed]
    missing = [get for get in listed if get not in sent]
    ratios = sorted(p / b for p, b in zip(times["program"], times["bare"]))
    ratio = statistics.median(ratios)
    print(f"runs: {arguments.runs} pairs; the program sent {len(sent)} GETs before its home page was painted, "
          f"the bare program {len(listed)}")
    for get in extra:
        print(f"  sent, not shown by the home page: {get}")
    for get in missing:
        print(f"  listed, not sent: {get}")
    print(f"start to home painted with its data: program {statistics.median(times['program']) * 1000:.0f} ms, "
          f"bare program {statistics.median(times['bare']) * 1000:.0f} ms (medians); ratio min/median/max "
          f"{ratios[0]:.2f} / {ratio:.2f} / {ratios[-1]:.2f} (target <= {TIME_RATIO_TARGET})")
    within = ratio <= TIME_RATIO_TARGET
    print("within target" if within else "OUTSIDE target")
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
