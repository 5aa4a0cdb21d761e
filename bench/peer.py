# SPDX-License-Identifier: MIT
"""What a user might write instead of float-inspector: the same reports from
Python's own float conversion, narrowed to single precision with struct."""
import math
import struct
import sys

PROMPT = "\nEnter your floatnumber (use . and NOT ,): "


def main():
    write = sys.stdout.write
    write(PROMPT)
    for line in sys.stdin:
        for token in line.split():
            try:
                value = float(token)
            except ValueError:
                value = None
            if value is None:
                packed = struct.pack("<f", 0.0)
            else:
                try:
                    packed = struct.pack("<f", value)
                except OverflowError:
                    packed = struct.pack("<f", math.copysign(math.inf, value))
            stored, = struct.unpack("<f", packed)
            bits, = struct.unpack("<i", packed)
            field = "%X" % (bits & 0xFFFFFFFF)
            write("Number: %8.6f\nAs integer: %d\nAs hexadecimal = %s\n%s"
                  % (stored, bits, field.rjust(8, "."), PROMPT))
            if value is None:  # the rest of a line that is not a number goes
                break
    write("\n")


main()
