#!/usr/bin/env python3
"""What loading app.so costs the loader, as the host loads it: Qt Widgets already in the process (the host links
it), then app.so opened lazily (QLibrary's default), on one thread.

Printed: the library's dynamic relocations (relative ones, those against a symbol and how many symbols they name,
the lazy function slots), the symbol look-ups its opening adds and how many the loader answered from the previous
one (LD_DEBUG=statistics, with and without the library), the opening's instructions under callgrind (repeatable,
unlike its time on a busy machine), with those of opening only the libraries it needs (a stand-in library that needs
the same ones), and the median time of the opening over some runs. A small C program makes the
opening; it is compiled into a temporary folder with `cc`.

    bench/startup/measure_library_load.py [--build-dir build-bench] [--library data/app.so] [--runs 15]

An instrumented library (a sanitizer build) cannot be opened by a program without the sanitizers' runtime: only
its relocations are counted then.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

OPENER = r"""
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec moment;
    clock_gettime(CLOCK_MONOTONIC, &moment);
    return moment.tv_sec * 1e3 + moment.tv_nsec / 1e6;
}

__attribute__((noinline)) void* open_library(const char* path) { return dlopen(path, RTLD_LAZY); }

int main(int argc, char** argv)
{
    if (!dlopen("libQt6Widgets.so.6", RTLD_LAZY | RTLD_GLOBAL)) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    if (argc < 2)
        return 0;
    const double started = now_ms();
    if (!open_library(argv[1])) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    printf("%.3f\n", now_ms() - started);
    return 0;
}
"""


def relocations(library):
    """(relative, against a symbol, distinct symbols, lazy function slots) of the library's dynamic relocations."""
    relative = symbolic = lazy = 0
    symbols = set()
    # Read line by line: an instrumented library has millions of them.
    with subprocess.Popen(["readelf", "--relocs", "--wide", library], stdout=subprocess.PIPE, text=True) as listing:
        for line in listing.stdout:
            fields = line.split()
            if len(fields) < 3 or not fields[2].startswith("R_X86_64_"):
                continue
            if fields[2] == "R_X86_64_RELATIVE":
                relative += 1
            elif fields[2] == "R_X86_64_JUMP_SLOT":
                lazy += 1
            else:
                symbolic += 1
                if len(fields) > 4:
                    symbols.add(fields[4])
    return relative, symbolic, len(symbols), lazy


def dependencies_alone(library, folder):
    """A library of nothing that needs what `library` needs, with its search path: what opening those costs."""
    dynamic = subprocess.run(["readelf", "--dynamic", library], capture_output=True, text=True, check=True).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    paths = re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[([^\]]+)\]", dynamic)
    source = os.path.join(folder, "dependencies.c")
    stand_in = os.path.join(folder, "dependencies.so")
    with open(source, "w", encoding="utf-8") as out:
        out.write("int dependencies_only;\n")
    subprocess.run(["cc", "-shared", "-fPIC", source, "-o", stand_in, "-Wl,--no-as-needed",
                    *[f"-Wl,-rpath,{path}" for path in paths], *[f"-l:{name}" for name in needed]], check=True)
    return stand_in


def loader_statistics(opener, arguments):
    """(look-ups, answered from the previous look-up) of one run, from LD_DEBUG=statistics."""
    environment = dict(os.environ, LD_DEBUG="statistics")
    output = subprocess.run([opener, *arguments], env=environment, capture_output=True, text=True).stderr
    counts = {}
    for name, key in (("lookups", r"final number of relocations:\s+(\d+)"),
                      ("cached", r"final number of relocations from cache:\s+(\d+)")):
        found = re.search(key, output)
        counts[name] = int(found.group(1)) if found else 0
    return counts["lookups"], counts["cached"]


def instructions(opener, library):
    """Instructions of the opening under callgrind, or None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    output = subprocess.run(["valgrind", "--tool=callgrind", "--toggle-collect=open_library",
                             "--callgrind-out-file=/dev/null", opener, library],
                            capture_output=True, text=True).stderr
    found = re.search(r"Collected\s*:\s*([\d,]+)", output)
    return int(found.group(1).replace(",", "")) if found else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default="build-bench")
    parser.add_argument("--library", default=os.path.join("data", "app.so"))
    parser.add_argument("--runs", type=int, default=15)
    arguments = parser.parse_args()

    library = os.path.abspath(os.path.join(arguments.build_dir, arguments.library))
    if not os.path.isfile(library):
        sys.exit(f"missing {library}: build the app target first")
    relative, symbolic, symbols, lazy = relocations(library)
    print(f"{library}: {os.path.getsize(library) / 1e6:.1f} MB")
    print(f"dynamic relocations: {relative} relative, {symbolic} against {symbols} symbols, {lazy} lazy function slots")

    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "opener.c")
        opener = os.path.join(folder, "opener")
        with open(source, "w", encoding="utf-8") as out:
            out.write(OPENER)
        subprocess.run(["cc", "-O2", source, "-o", opener, "-ldl"], check=True)
        check = subprocess.run([opener, library], capture_output=True, text=True)
        if check.returncode != 0:
            print(f"not opened ({check.stderr.strip()}): relocations counted only")
            return 0
        before = loader_statistics(opener, [])
        after = loader_statistics(opener, [library])
        print(f"symbol look-ups of the opening: {after[0] - before[0]}, "
              f"answered from the previous look-up: {after[1] - before[1]}")
        counted = instructions(opener, library)
        if counted is not None:
            alone = instructions(opener, dependencies_alone(library, folder))
            print(f"instructions of the opening (callgrind): {counted / 1e6:.2f} M, of which opening the libraries "
                  f"it needs: {alone / 1e6:.2f} M")
        times = [float(subprocess.run([opener, library], capture_output=True, text=True, check=True).stdout)
                 for _ in range(arguments.runs)]
        print(f"time of the opening: median {statistics.median(times):.2f} ms, min {min(times):.2f} ms "
              f"({arguments.runs} runs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
