# SPDX-License-Identifier: MIT
"""Builds float-inspector and the C library's floor in Release mode and runs
them on the same file of numbers in the plumbings users run: standard input
and output regular files (beside the Python peer), a pipe into a file, and a
pipe into a pipe. Runs alternate in order; it prints each one's median wall
time, the peak memory from files, and the ratios.

With --against PROGRAM, another build of float-inspector (such as one of
an earlier commit) runs beside it, file -> file and in both pipelines, in
the same turns, and the ratio of the two is printed: a paired comparison.

usage: python3 bench/run.py [--count N] [--rounds R] [--against PROGRAM]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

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


def pipeline(command, input_path, output_path, expected_bytes):
    """Runs cat INPUT | COMMAND > OUTPUT, or cat INPUT | COMMAND | wc -c when
    OUTPUT is None; returns the seconds from the first start to the last exit.
    The bytes written must be those of the run from files."""
    start = time.perf_counter()
    producer = subprocess.Popen(["cat", input_path], stdout=subprocess.PIPE)
    with open(output_path or os.devnull, "wb") as out:
        program = subprocess.Popen(command, stdin=producer.stdout,
                                   stdout=out if output_path else subprocess.PIPE)
        producer.stdout.close()
        processes = [producer, program]
        if output_path is None:
            consumer = subprocess.Popen(["wc", "-c"], stdin=program.stdout,
                                        stdout=subprocess.PIPE)
            program.stdout.close()
            processes.append(consumer)
            written = int(consumer.stdout.read())
        statuses = [process.wait() for process in processes]
    seconds = time.perf_counter() - start
    if output_path:
        written = os.path.getsize(output_path)
    if statuses != [0] * len(processes) or written != expected_bytes:
        sys.exit("%s in a pipeline: statuses %s, %d bytes written, %d expected"
                 % (command[0], statuses, written, expected_bytes))
    return seconds


def integer_lines(path):
    with open(path) as report:
        return [line[len("As integer: "):].strip() for line in report
                if line.startswith("As integer: ")]


def tokens(path):
    with open(path) as numbers_file:
        return numbers_file.read().split()


def check_same_work(commands, numbers_path):
    """The three must agree on the integer lines; Python's double rounding may
    differ on a few numbers, which are shown, not counted as a failure.
    Returns the size of each one's output."""
    lines, sizes = {}, {}
    for name, command in commands.items():
        out = os.path.join(BUILD, "reports-%s.txt" % name)
        run(command, numbers_path, out)
        lines[name] = integer_lines(out)
        sizes[name] = os.path.getsize(out)
    if lines["program"] != lines["floor"]:
        sys.exit("the program and the floor disagree on the integer lines")
    if lines.get("against", lines["program"]) != lines["program"]:
        sys.exit("the program and the one it is run against disagree on the integer lines")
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
    return sizes


def in_turn(names, round_):
    return names[round_ % len(names):] + names[:round_ % len(names)]


def print_walls(title, samples):
    """Prints each one's median wall time; returns program / floor."""
    print()
    print(title)
    print("%-8s %12s" % ("", "median wall"))
    wall = {name: statistics.median(samples[name]) for name in samples}
    for name in samples:
        print("%-8s %10.3f s" % (name, wall[name]))
    return wall["program"] / wall["floor"]


def against(samples):
    if "against" in samples:
        print("program / against: %.2f" % (statistics.median(samples["program"])
                                           / statistics.median(samples["against"])))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--against", metavar="PROGRAM")
    args = parser.parse_args()

    build()
    commands = {
        "program": [os.path.join(BUILD, "float-inspector")],
        "floor": [os.path.join(BUILD, "bench", "floor")],
        "python": [sys.executable, os.path.join(ROOT, "bench", "peer.py")],
    }
    if args.against:
        commands["against"] = [os.path.abspath(args.against)]
    big, small = numbers(args.count), numbers(1000)
    sizes = check_same_work(commands, big)

    # Peak memory varies by a few pages from run to run (where the loader
    # and the C library land), so medians are compared here too.
    times = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    small_peaks = []
    names = list(commands)
    piped = ["program", "floor"] + (["against"] if args.against else [])
    pipe_file = {name: [] for name in piped}
    pipe_pipe = {name: [] for name in piped}
    out = os.path.join(BUILD, "reports.txt")
    for round_ in range(args.rounds):
        for name in in_turn(names, round_):
            seconds, kib = run(commands[name], big, out)
            times[name].append(seconds)
            peaks[name].append(kib)
        small_peaks.append(run(commands["program"], small, out)[1])
        for name in in_turn(piped, round_):
            pipe_file[name].append(pipeline(commands[name], big, out, sizes[name]))
        for name in in_turn(piped, round_):
            pipe_pipe[name].append(pipeline(commands[name], big, None, sizes[name]))

    print("%d numbers, %d rounds, %d cores; a pipeline is timed from its first start to its"
          " last exit" % (args.count, args.rounds, os.cpu_count()))
    print()
    print("file -> file: ... < NUMBERS > file")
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
    if args.against:
        print("program / against: %.2f" % (wall["program"] / wall["against"]))

    ratio = print_walls("pipe -> file: cat NUMBERS | ... > file", pipe_file)
    print("program / floor:  %.2f  (target <= 1.25)" % ratio)
    against(pipe_file)
    ratio = print_walls("pipe -> pipe: cat NUMBERS | ... | wc -c", pipe_pipe)
    print("program / floor:  %.2f  (the prompt is flushed before each read, one write(2) per"
          " number:" % ratio)
    print("                  a program driving float-inspector through pipes must see each"
          " prompt before it types)")
    against(pipe_pipe)


main()
