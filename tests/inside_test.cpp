// SPDX-License-Identifier: MIT
// The one test that looks inside the program rather than running it, as
// every-value.cpp does: the scanner on texts given in memory, each part of
// what it found worked out by hand from the grammar of a number's text,
// and the formatter of the value at its boundaries, worked out with exact
// fractions. It runs once, on the machine that builds it.

#define main float_inspector_main
#include "../main.cpp"
#undef main

#include <gtest/gtest.h>

#include <string>

namespace
{

// What the scanner found, as text: the kind, the sign, then each part's
// offset.
std::string parts(const number_text &t)
{
	static const char *kinds[] = {"not_a_number", "decimal", "hexadecimal", "infinity_or_nan"};
	return std::string(kinds[t.kind]) + (t.negative ? " -" : " +") + " digits " +
	       std::to_string(t.digits) + " point " + std::to_string(t.point) + " fraction " +
	       std::to_string(t.fraction) + " mark " + std::to_string(t.mark) + " exponent " +
	       std::to_string(t.exponent) + " length " + std::to_string(t.length) + " plain " +
	       std::to_string(t.plain);
}

number_text scanned(const std::string &text)
{
	return scan([&text](std::size_t at) {
		if (at >= text.size() || is_space(static_cast<unsigned char>(text[at])))
			return -1;
		return static_cast<int>(static_cast<unsigned char>(text[at]));
	});
}

struct scan_case {
	const char *text;
	const char *parts;
};

// The word ends at the end of each text, or at its white space. A plain
// decimal number's whole length is taken alike by every C library
// (`plain`), whatever follows it; an exponent without its digits, a
// hexadecimal number or the letters of an infinity or a NaN go to sscanf.
const scan_case scan_cases[] = {
    {"1.5e3", "decimal + digits 0 point 1 fraction 2 mark 3 exponent 4 length 5 plain 5"},
    {"00.10e-07", "decimal + digits 0 point 2 fraction 3 mark 5 exponent 7 length 9 plain 9"},
    {".5", "decimal + digits 0 point 0 fraction 1 mark 2 exponent 2 length 2 plain 2"},
    {"1.5.3", "decimal + digits 0 point 1 fraction 2 mark 3 exponent 3 length 3 plain 3"},
    {"12,5", "decimal + digits 0 point 2 fraction 2 mark 2 exponent 2 length 2 plain 2"},
    {"1x", "decimal + digits 0 point 1 fraction 1 mark 1 exponent 1 length 1 plain 1"},
    {"5e5e5", "decimal + digits 0 point 1 fraction 1 mark 1 exponent 2 length 3 plain 3"},
    {"-7 8", "decimal - digits 1 point 2 fraction 2 mark 2 exponent 2 length 2 plain 2"},
    {"1e", "decimal + digits 0 point 1 fraction 1 mark 1 exponent 2 length 2 plain 0"},
    {"+1E+", "decimal + digits 1 point 2 fraction 2 mark 2 exponent 4 length 4 plain 0"},
    {"-0x1.8p-3", "hexadecimal - digits 3 point 4 fraction 5 mark 6 exponent 8 length 9 plain 0"},
    {"0X", "hexadecimal + digits 2 point 2 fraction 2 mark 2 exponent 2 length 2 plain 0"},
    {"0xp3", "hexadecimal + digits 2 point 2 fraction 2 mark 2 exponent 3 length 4 plain 0"},
    {"inf", "infinity_or_nan + digits 3 point 3 fraction 3 mark 3 exponent 3 length 3 plain 0"},
    {"-INFINITYx",
     "infinity_or_nan - digits 9 point 9 fraction 9 mark 9 exponent 9 length 9 plain 0"},
    {"infin", "infinity_or_nan + digits 5 point 5 fraction 5 mark 5 exponent 5 length 5 plain 0"},
    {"nan(a_1)2",
     "infinity_or_nan + digits 8 point 8 fraction 8 mark 8 exponent 8 length 8 plain 0"},
    {"nan(", "infinity_or_nan + digits 4 point 4 fraction 4 mark 4 exponent 4 length 4 plain 0"},
    {"NaNx", "infinity_or_nan + digits 3 point 3 fraction 3 mark 3 exponent 3 length 3 plain 0"},
    {".", "not_a_number + digits 0 point 0 fraction 1 mark 1 exponent 1 length 1 plain 0"},
    {"+", "not_a_number + digits 0 point 0 fraction 0 mark 0 exponent 0 length 0 plain 0"},
    {"x1", "not_a_number + digits 0 point 0 fraction 0 mark 0 exponent 0 length 0 plain 0"},
};

TEST(Scanner, FindsEachPartOfTheText)
{
	for (const scan_case &c : scan_cases)
		EXPECT_EQ(parts(scanned(c.text)), c.parts) << c.text;
}

// The six decimals of the value, rounded once, half to even: at zero and
// the least subnormal; either side of 2^-21, below which the value is less
// than half a millionth, and of 5 × 10^-7, half a millionth, where m × 2^-44
// is 8796093.02 × 2^-44; ties at the sixth decimal (2^-7 = 0.0078125, 3 ×
// 2^-7 = 0.0234375); where the exponent reaches 0 (2^23 - 1/2 and 2^23);
// either side of the whole part's nine-digit limbs, 10^9 and 10^18, and of
// 2^64; the largest finite; and the infinities and NaNs, eight characters
// wide.
const std::pair<std::uint32_t, const char *> value_cases[] = {
    {0x00000000, "0.000000"},
    {0x80000000, "-0.000000"},
    {0x00000001, "0.000000"},
    {0x34FFFFFF, "0.000000"},
    {0x35000000, "0.000000"},
    {0x350637BD, "0.000000"},
    {0x350637BE, "0.000001"},
    {0x35800000, "0.000001"},
    {0x3C000000, "0.007812"},
    {0xBCC00000, "-0.023438"},
    {0x3F800000, "1.000000"},
    {0x4AFFFFFF, "8388607.500000"},
    {0x4B000000, "8388608.000000"},
    {0x4E6E6B27, "999999936.000000"},
    {0x4E6E6B28, "1000000000.000000"},
    {0x5D5E0B6B, "999999984306749440.000000"},
    {0x5D5E0B6C, "1000000053026226176.000000"},
    {0x5F7FFFFF, "18446742974197923840.000000"},
    {0x5F800000, "18446744073709551616.000000"},
    {0x7F7FFFFF, "340282346638528859811704183484516925440.000000"},
    {0xFF7FFFFF, "-340282346638528859811704183484516925440.000000"},
    {0x7F800000, "     inf"},
    {0xFF800000, "    -inf"},
    {0x7FC00000, "     nan"},
    {0xFF800001, "    -nan"},
};

TEST(Formatter, ValueAtItsBoundaries)
{
	char name[16];
	for (const auto &c : value_cases) {
		output_length = 0;
		put_value(c.first);
		std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(c.first));
		EXPECT_EQ(std::string(output, output_length), c.second) << name;
	}
}

} // namespace
