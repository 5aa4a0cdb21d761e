# SPDX-License-Identifier: MIT
"""Writes a deterministic file of numbers of mixed kinds, one a line.

usage: generate.py COUNT > numbers.txt
"""
import random
import sys


def digits(rng, n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def number(rng):
    kind = rng.random()
    sign = "-" if rng.random() < 0.3 else ""
    if kind < 0.005:  # not a number: reports zero
        return rng.choice(["abc", "n/a", "--", "?", "one"])
    if kind < 0.30:  # short decimal
        return sign + str(rng.randint(0, 999)) + "." + digits(rng, rng.randint(1, 3))
    if kind < 0.50:  # long decimal
        return sign + str(rng.randint(0, 99999)) + "." + digits(rng, rng.randint(8, 15))
    if kind < 0.80:  # with an exponent
        return "%s%d.%se%d" % (sign, rng.randint(1, 9), digits(rng, rng.randint(0, 8)),
                               rng.randint(-45, 38))
    return sign + str(rng.randint(0, 10 ** rng.randint(1, 10)))  # integer


def main():
    count = int(sys.argv[1])
    rng = random.Random(754)
    sys.stdout.write("".join(number(rng) + "\n" for _ in range(count)))


main()
