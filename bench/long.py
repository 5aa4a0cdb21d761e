# SPDX-License-Identifier: MIT
"""Times float-inspector on one long text of N characters, then a line "5",
from a file, and gives its peak memory (bench/peak, built in build-bench/).
The texts, --texts:

  333      N threes: a plain decimal, which the program reads by itself
  0.333    "0." and N threes: the same
  333e     N threes and a lone "e": a text that the C library's sscanf reads
  0.333e   "0.", N threes and a lone "e": the same
  letters  N letters x: text that is not a number

Each build is NAME=COMMAND, the command's words separated by blanks (such as
"wine build-win32/float-inspector.exe"). It prints the median of the rounds,
the program's start included, and first that of a run on the line "1"
alone: the start, which under Wine is most of the time.

usage: python3 bench/long.py [--digits N,...] [--rounds R] [--texts T,...] NAME=COMMAND...
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")
PEAK = os.path.join(BUILD, "bench", "peak")

TEXTS = {
    "333": lambda n: "3" * n,
    "0.333": lambda n: "0." + "3" * n,
    "333e": lambda n: "3" * n + "e",
    "0.333e": lambda n: "0." + "3" * n + "e",
    "letters": lambda n: "x" * n,
}


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    "-DFLOAT_INSPECTOR_TESTS=OFF", "-DFLOAT_INSPECTOR_BENCH=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "peak"],
                   check=True, stdout=subprocess.DEVNULL)


def run(name, command, path):
    """Seconds and peak KiB of one run; the run must end well, with the
    report of the 5 after the text."""
    with open(path, "rb") as stdin:
        done = subprocess.run([PEAK] + command.split(), stdin=stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # 5 is 0x40A00000; 1 is 0x3F800000.
    if done.returncode != 0 or b"As integer: 1084227584" not in done.stdout:
        sys.exit("%s: status %d, not the reports of %s" % (name, done.returncode, path))
    seconds, kib = done.stderr.split()[-2:]
    return float(seconds), int(kib)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--digits", default="100000,1000000,10000000")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--texts", default="0.333")
    parser.add_argument("builds", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    texts = args.texts.split(",")
    for text in texts:
        if text not in TEXTS:
            sys.exit("long.py: no text %s; the texts are %s" % (text, ", ".join(TEXTS)))
    build()

    print("%-12s %-8s %10s %12s %12s" % ("", "text", "N", "median wall", "peak memory"))
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "text")
        rows = [("1", 0)] + [(text, int(n)) for text in texts for n in args.digits.split(",")]
        for text, length in rows:
            with open(path, "w") as f:
                f.write((TEXTS[text](length) if length else "1") + "\n5\n")
            for build_ in args.builds:
                name, command = build_.split("=", 1)
                runs = [run(name, command, path) for _ in range(args.rounds)]
                print("%-12s %-8s %10s %10.3f s %8d KiB"
                      % (name, text, length or "start",
                         statistics.median(r[0] for r in runs),
                         statistics.median(r[1] for r in runs)))
                sys.stdout.flush()


main()
