# SPDX-License-Identifier: MIT
"""Times float-inspector on one long number: "0." and N threes, then a line
end, from a file. A plain decimal, which the program reads by itself; with
--lone-e, the same followed by a lone "e", which makes it a text that the C
library's sscanf reads. Each build is NAME=COMMAND, the command's words
separated by blanks (such as "wine build-win32/float-inspector.exe"); it
prints the median of the rounds, the program's start included, and first
that of a run on the line "1" alone: the start, which under Wine is most
of the time.

usage: python3 bench/long.py [--digits N,...] [--rounds R] [--lone-e] NAME=COMMAND...
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--digits", default="100000,1000000,10000000")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--lone-e", action="store_true")
    parser.add_argument("builds", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()

    print("%-12s %12s %12s" % ("", "digits", "median wall"))
    with tempfile.TemporaryDirectory() as work:
        for length in [0] + [int(n) for n in args.digits.split(",")]:
            path = os.path.join(work, "number")
            with open(path, "w") as number:
                if length == 0:
                    number.write("1\n")
                else:
                    number.write("0." + "3" * length + ("e" if args.lone_e else "") + "\n")
            for build in args.builds:
                name, command = build.split("=", 1)
                samples = []
                for _ in range(args.rounds):
                    with open(path, "rb") as stdin:
                        start = time.perf_counter()
                        done = subprocess.run(command.split(), stdin=stdin,
                                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                        samples.append(time.perf_counter() - start)
                    # 1/3 to single precision: 0x3EAAAAAB; 1 is 0x3F800000.
                    report = b"As integer: " + (b"1065353216" if length == 0 else b"1051372203")
                    if done.returncode != 0 or report not in done.stdout:
                        sys.exit("%s: status %d, not the report of %s"
                                 % (name, done.returncode, "1" if length == 0 else "0.333..."))
                print("%-12s %12s %10.3f s" % (name, length or "start, \"1\"",
                                               statistics.median(samples)))
                sys.stdout.flush()


main()
