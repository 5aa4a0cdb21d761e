"""Builds float-inspector and the C library's floor in Release mode and runs
them beside the Python peer on the same file of numbers, in alternating
order, printing each one's median wall time and peak memory and the ratios.

usage: python3 bench/run.py [--count N] [--rounds R]
"""
import argparse
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-bench")
PEAK = os.path.join(BUILD, "bench", "peak")


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    "-DFLOAT_INSPECTOR_TESTS=OFF", "-DFLOAT_INSPECTOR_BENCH=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "-j", str(os.cpu_count())],
                   check=True, stdout=subprocess.DEVNULL)


def numbers(count):
    path = os.path.join(BUILD, "numbers-%d.txt" % count)
    if not os.path.exists(path):
        with open(path, "w") as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate.py"),
                            str(count)], stdout=out, check=True)
    return path


def run(command, input_path, output_path):
    """Runs with standard input and output on files; returns seconds, peak KiB."""
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        done = subprocess.run([PEAK] + command, stdin=stdin, stdout=stdout,
                              stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("%s exited with status %d: %s" % (command[0], done.returncode, done.stderr))
    seconds, kib = done.stderr.split()[-2:]
    return float(seconds), int(kib)


def integer_lines(path):
    with open(path) as report:
        return [line[len("As integer: "):].strip() for line in report
                if line.startswith("As integer: ")]


def tokens(path):
    with open(path) as numbers_file:
        return numbers_file.read().split()


def check_same_work(commands, numbers_path):
    """The three must agree on the integer lines; Python's double rounding may
    differ on a few numbers, which are shown, not counted as a failure."""
    lines = {}
    for name, command in commands.items():
        out = os.path.join(BUILD, "reports-%s.txt" % name)
        run(command, numbers_path, out)
        lines[name] = integer_lines(out)
    if lines["program"] != lines["floor"]:
        sys.exit("the program and the floor disagree on the integer lines")
    if len(lines["python"]) != len(lines["program"]):
        sys.exit("python gave %d reports, the program %d"
                 % (len(lines["python"]), len(lines["program"])))
    words = tokens(numbers_path)
    differ = [i for i, (a, b) in enumerate(zip(lines["program"], lines["python"])) if a != b]
    print("reports: %d, the same integer lines from all three" % len(lines["program"]), end="")
    if differ:
        print(" but for %d numbers that Python rounds differently through double:" % len(differ))
        for i in differ[:10]:
            print("  %s  program %s, python %s" % (words[i], lines["program"][i],
                                                   lines["python"][i]))
        if len(differ) > 10:
            print("  ...")
    else:
        print()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    build()
    commands = {
        "program": [os.path.join(BUILD, "float-inspector")],
        "floor": [os.path.join(BUILD, "bench", "floor")],
        "python": [sys.executable, os.path.join(ROOT, "bench", "peer.py")],
    }
    big, small = numbers(args.count), numbers(1000)
    check_same_work(commands, big)

    # Peak memory varies by a few pages from run to run (where the loader
    # and the C library land), so medians are compared here too.
    times = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    small_peaks = []
    names = list(commands)
    out = os.path.join(BUILD, "reports.txt")
    for round_ in range(args.rounds):
        for name in names[round_ % 3:] + names[:round_ % 3]:
            seconds, kib = run(commands[name], big, out)
            times[name].append(seconds)
            peaks[name].append(kib)
        small_peaks.append(run(commands["program"], small, out)[1])

    print("%d numbers from a regular file, %d rounds, %d cores" % (args.count, args.rounds,
                                                                  os.cpu_count()))
    print("%-8s %12s %18s" % ("", "median wall", "median peak memory"))
    wall = {name: statistics.median(times[name]) for name in names}
    peak = {name: statistics.median(peaks[name]) for name in names}
    for name in names:
        print("%-8s %10.3f s %14d KiB" % (name, wall[name], peak[name]))
    small_peak = statistics.median(small_peaks)
    print("program / floor:  %.2f  (target <= 1.25)" % (wall["program"] / wall["floor"]))
    print("python / program: %.2f  (target >= 3)" % (wall["python"] / wall["program"]))
    print("program peak memory, %d numbers / 1000 numbers: %d / %d KiB = %.2f  (target <= 1.10)"
          % (args.count, peak["program"], small_peak, peak["program"] / small_peak))


main()
