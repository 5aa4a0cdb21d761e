# SPDX-License-Identifier: MIT
"""Builds float-inspector and the C library's floor in Release mode and runs
them on the same file of numbers in the plumbings users run: standard input
and output regular files (beside the Python peer and numpy), a pipe into a
file, and a pipe into a pipe. Runs alternate in order; it prints each one's
median and least wall time, the peak memory from files, and the ratios; and
how many of a file of hard cases (ties between two floats, and a hair
either side of them) each one rounds wrong.

With --against PROGRAM, another build of float-inspector (such as one of
an earlier commit) runs beside it, file -> file and in both pipelines, in
the same turns, and the ratio of the two is printed: a paired comparison.

usage: python3 bench/run.py [--count N] [--rounds R] [--hard TIES] [--against PROGRAM]
"""
import argparse
import fractions
import os
import random
import struct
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


def numbers_only(path):
    """The file without its words that are not numbers, for numpy, which
    takes nothing else."""
    only = path.replace(".txt", "-numbers-only.txt")
    if not os.path.exists(only):
        with open(path) as numbers_file, open(only, "w") as out:
            for line in numbers_file:
                try:
                    float(line)
                except ValueError:
                    continue
                out.write(line)
    return only


def value_of(bits):
    """The exact value of a positive finite float's bits."""
    biased, fraction = bits >> 23, bits & 0x7FFFFF
    if biased == 0:
        return fractions.Fraction(fraction) * fractions.Fraction(1, 2 ** 149)
    return fractions.Fraction(fraction | 0x800000) * fractions.Fraction(2) ** (biased - 150)


def hard_cases(count):
    """A file of hard cases and the integer line each must give: the point
    halfway between two neighbouring floats, written exactly, which goes to
    the even one, and the same plus and minus 10^-21 of its last digit,
    which go to their sides. Rounding through double rounds many of them
    the wrong way."""
    path = os.path.join(BUILD, "hard-cases-%d.txt" % count)
    rng = random.Random(20261222)
    lines, expected = [], []
    for i in range(count):
        low = rng.randrange(0, 0x7F7FFFFF)
        half = (value_of(low) + value_of(low + 1)) / 2
        places = half.denominator.bit_length() - 1
        digits = half.numerator * 5 ** places
        sign, sign_bit = ("-", 0x80000000) if i % 2 else ("", 0)
        for text, bits in (("%de-%d" % (digits, places), low + low % 2),
                           ("%d%s1e-%d" % (digits, "0" * 20, places + 21), low + 1),
                           ("%d%se-%d" % (digits - 1, "9" * 21, places + 21), low)):
            lines.append(sign + text)
            expected.append(str(struct.unpack("<i", struct.pack("<I", bits | sign_bit))[0]))
    with open(path, "w") as out:
        out.write("".join(line + "\n" for line in lines))
    return path, expected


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
    """The program, the floor and the program it runs against must agree on
    the integer lines; Python's double rounding may differ on a few numbers,
    which are shown, not counted as a failure. Returns the size of each
    one's output."""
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


def wrong_on_hard_cases(commands, count):
    """Prints how many of the hard cases each one rounds wrong."""
    path, expected = hard_cases(count)
    out = os.path.join(BUILD, "reports-hard.txt")
    print("hard cases: %d (ties between neighbouring floats, and 10^-21 of the last digit"
          " either side)" % len(expected))
    for name, command in commands.items():
        run(command, path, out)
        got = integer_lines(out)
        wrong = sum(1 for a, b in zip(got, expected) if a != b) + abs(len(got) - len(expected))
        print("  %-8s %5d wrong" % (name, wrong))


def has_numpy():
    return subprocess.run([sys.executable, "-c", "import numpy"],
                          stderr=subprocess.DEVNULL).returncode == 0


def in_turn(names, round_):
    return names[round_ % len(names):] + names[:round_ % len(names)]


def print_walls(title, samples, peaks=None):
    """Prints each one's median and least wall time, and the median peak
    memory where given; returns the least times."""
    print()
    print(title)
    print("%-8s %12s %12s%s" % ("", "median wall", "least wall",
                                "  median peak memory" if peaks else ""))
    least = {name: min(samples[name]) for name in samples}
    for name in samples:
        print("%-8s %10.3f s %10.3f s" % (name, statistics.median(samples[name]), least[name]),
              end="")
        print("  %14d KiB" % statistics.median(peaks[name]) if peaks else "")
    return least


def ratio(samples, a, b):
    """a / b, by the least and by the median."""
    return "%.2f (by the median %.2f)" % (min(samples[a]) / min(samples[b]),
                                          statistics.median(samples[a])
                                          / statistics.median(samples[b]))


def against(samples):
    if "against" in samples:
        print("program / against: " + ratio(samples, "program", "against"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--hard", type=int, default=1000, help="ties in the hard cases")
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
    peers = dict(commands)
    if has_numpy():
        peers["numpy"] = [sys.executable, os.path.join(ROOT, "bench", "numpy-peer.py")]
    else:
        print("numpy is left out: it is not installed for %s (Debian: apt-get install"
              " python3-numpy)" % sys.executable)
    wrong_on_hard_cases(peers, args.hard)

    # Peak memory varies by a few pages from run to run (where the loader
    # and the C library land), so medians are compared here too. numpy
    # takes only numbers, so it reads the file without the other words.
    only = numbers_only(big)
    times = {name: [] for name in peers}
    peaks = {name: [] for name in peers}
    small_peaks = []
    names = list(peers)
    piped = ["program", "floor"] + (["against"] if args.against else [])
    pipe_file = {name: [] for name in piped}
    pipe_pipe = {name: [] for name in piped}
    out = os.path.join(BUILD, "reports.txt")
    for round_ in range(args.rounds):
        for name in in_turn(names, round_):
            seconds, kib = run(peers[name], only if name == "numpy" else big, out)
            times[name].append(seconds)
            peaks[name].append(kib)
        small_peaks.append(run(commands["program"], small, out)[1])
        for name in in_turn(piped, round_):
            pipe_file[name].append(pipeline(commands[name], big, out, sizes[name]))
        for name in in_turn(piped, round_):
            pipe_pipe[name].append(pipeline(commands[name], big, None, sizes[name]))

    print()
    print("%d numbers, %d rounds, %d cores; a pipeline is timed from its first start to its"
          " last exit" % (args.count, args.rounds, os.cpu_count()))
    print_walls("file -> file: ... < NUMBERS > file", times, peaks)
    if "numpy" in times:
        print("(numpy reads the %d of them that are numbers)" % len(tokens(only)))
    print("program / floor:  %s  (target <= 0.35)" % ratio(times, "program", "floor"))
    print("python / program: %s" % ratio(times, "python", "program"))
    if "numpy" in times:
        print("numpy / program:  %s" % ratio(times, "numpy", "program"))
    small_peak = statistics.median(small_peaks)
    peak = statistics.median(peaks["program"])
    print("program peak memory, %d numbers / 1000 numbers: %d / %d KiB = %.2f  (target <= 1.10)"
          % (args.count, peak, small_peak, peak / small_peak))
    against(times)

    print_walls("pipe -> file: cat NUMBERS | ... > file", pipe_file)
    print("program / floor:  %s  (target <= 0.5)" % ratio(pipe_file, "program", "floor"))
    against(pipe_file)
    print_walls("pipe -> pipe: cat NUMBERS | ... | wc -c", pipe_pipe)
    print("program / floor:  %s  (target <= 0.5)" % ratio(pipe_pipe, "program", "floor"))
    against(pipe_pipe)


main()
