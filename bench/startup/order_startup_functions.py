#!/usr/bin/env python3
"""Writes src/app/startup_functions.txt: the functions of app.so that run from the start of the program to its
first login frame, and on its way out. The link of app.so places them side by side (src/CMakeLists.txt), so the
start-up maps a few hundred kilobytes of the library's code instead of pages spread over all of it.

Each build folder's program runs once under valgrind's callgrind, offscreen with ORAVELA_QUIT_AFTER_FIRST_FRAME=1
and a temporary home; the functions of every run are merged, in the order callgrind lists them. The way out is
kept in the list: it runs whenever the program closes, and left out, its code stayed scattered (the peak memory
of such a run rose by 3.5 MB). Run it on the optimised builds (the program's own and the benchmarks') after a
change to what the start-up runs: a stale list only leaves the new functions where they are.

    bench/startup/order_startup_functions.py [--build-dir build] [--build-dir build-release]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

from measure_startup import first_frame_environment

OUTPUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "app", "startup_functions.txt")


def run_under_callgrind(build_dir, home):
    program = os.path.join(build_dir, "Oravela")
    if not os.access(program, os.X_OK):
        sys.exit(f"missing {program}: build the Oravela target first")
    environment = first_frame_environment(home)
    profile = os.path.join(home, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--dump-instr=no", "--compress-strings=no",
                    "--compress-pos=no", f"--callgrind-out-file={profile}", program],
                   env=environment, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return profile


def app_functions(profile):
    """The mangled names of app.so's functions in a callgrind profile, in the order it lists them."""
    names = []
    current_object = ""
    with open(profile, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if line.startswith("ob="):
                current_object = line[3:].strip()
            elif line.startswith("fn=") and current_object.endswith("/app.so"):
                # callgrind tells apart functions of one name with a suffix; unnamed code is an address.
                name = re.sub(r"'\d+$", "", line[3:].strip())
                if not name.startswith("0x"):
                    names.append(name)
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", action="append", dest="build_dirs")
    arguments = parser.parse_args()

    merged = []
    seen = set()
    for build_dir in arguments.build_dirs or ["build"]:
        with tempfile.TemporaryDirectory() as home:
            for name in app_functions(run_under_callgrind(build_dir, home)):
                if name not in seen:
                    seen.add(name)
                    merged.append(name)
    with open(OUTPUT, "w", encoding="utf-8") as output:
        output.write("\n".join(merged) + "\n")
    print(f"{len(merged)} functions written to {os.path.normpath(OUTPUT)}")


if __name__ == "__main__":
    main()
