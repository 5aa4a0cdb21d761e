// SPDX-License-Identifier: MIT
// The least program that does the same work as float-inspector on a stream
// of numbers: scanf "%f", then the three report lines in one printf. No
// prompt, no flush, no field loop: what the C library itself costs.

#include <cstdint>
#include <cstdio>
#include <cstring>

int main()
{
	for (;;) {
		float value = 0;
		int got = std::scanf("%f", &value);
		if (got == EOF)
			return 0;
		if (got == 0 && std::scanf("%*[^\n]") == EOF)
			return 0;
		std::uint32_t bits;
		std::memcpy(&bits, &value, sizeof bits);
		int digits = bits ? (32 - __builtin_clz(bits) + 3) / 4 : 1;
		std::printf("Number: %8.6f\nAs integer: %d\nAs hexadecimal = %.*s%X\n",
		            static_cast<double>(value), static_cast<std::int32_t>(bits), 8 - digits,
		            "........", bits);
	}
}
