// SPDX-License-Identifier: MIT
// The program's value line against the C library's printf "%8.6f" of the
// float widened to double, for every bit pattern from FIRST to LAST but the
// NaNs'. Prints how many it compared and how many differ, and the first few
// that do. tests/every-value runs it on all 2^32 patterns, in parts.
//
// usage: every-value FIRST LAST

#define main float_inspector_main
#include "../main.cpp"
#undef main

#include <cinttypes>

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: every-value FIRST LAST\n");
		return 2;
	}
	std::uint32_t first = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 0));
	std::uint32_t last = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 0));
	std::uint64_t compared = 0, differing = 0;
	for (std::uint64_t pattern = first; pattern <= last; pattern++) {
		std::uint32_t bits = static_cast<std::uint32_t>(pattern);
		if ((bits & 0x7F800000) == 0x7F800000 && (bits & 0x7FFFFF) != 0)
			continue;
		float value;
		std::memcpy(&value, &bits, sizeof value);
		char expected[64];
		int length =
		    std::snprintf(expected, sizeof expected, "%8.6f", static_cast<double>(value));
		output_length = 0;
		put_value(bits);
		compared++;
		if (output_length == static_cast<std::size_t>(length) &&
		    std::memcmp(output, expected, output_length) == 0)
			continue;
		if (differing++ < 5)
			std::printf("%08" PRIX32 ": printf %s, program %.*s\n", bits, expected,
			            static_cast<int>(output_length), output);
	}
	std::printf("%" PRIu64 " compared, %" PRIu64 " differing\n", compared, differing);
	return differing == 0 ? 0 : 1;
}
