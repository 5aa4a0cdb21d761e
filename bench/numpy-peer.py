# SPDX-License-Identifier: MIT
"""What a user with a large file of numbers might pick instead of
float-inspector: numpy reads the whole file as single precision (through
double, as numpy.loadtxt converts), then the same reports are written from
the values and their bits. Every word must be a number.

Needs numpy (Debian: apt-get install python3-numpy)."""
import sys

import numpy

PROMPT = "\nEnter your floatnumber (use . and NOT ,): "


def main():
    values = numpy.loadtxt(sys.stdin, dtype=numpy.float32, ndmin=1)
    integers = values.view(numpy.int32)
    write = sys.stdout.write
    write(PROMPT)
    for value, integer in zip(values.tolist(), integers.tolist()):
        field = "%X" % (integer & 0xFFFFFFFF)
        write("Number: %8.6f\nAs integer: %d\nAs hexadecimal = %s\n%s"
              % (value, integer, field.rjust(8, "."), PROMPT))
    write("\n")


main()
