// SPDX-License-Identifier: MIT
// End-to-end tests of float-inspector: the built program, run through pipes,
// files and a pseudo-terminal, its standard output compared exactly, and the
// screen it leaves in a terminal emulator.

#include "program.hpp"
#include "screen.hpp"

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <fstream>
#include <gnu/libc-version.h>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <unistd.h>

namespace
{

const std::string prompt = "\nEnter your floatnumber (use . and NOT ,): ";
// At a terminal: the prompt as the terminal shows it, and the clear.
const std::string shown_prompt = "\r" + prompt;
const std::string clear = "\033[H\033[2J";

struct Report {
	std::string number, integer, hex;
};

const Report zero = {"0.000000", "0", ".......0"};
const Report one = {"1.000000", "1065353216", "3F800000"};
const Report two = {"2.000000", "1073741824", "40000000"};
const Report three = {"3.000000", "1077936128", "40400000"};
const Report five = {"5.000000", "1084227584", "40A00000"};
const Report infinity = {"     inf", "2139095040", "7F800000"};
const Report nan = {"     nan", "2143289344", "7FC00000"};

std::string text_of(const Report &r)
{
	return "Number: " + r.number + "\nAs integer: " + r.integer +
	       "\nAs hexadecimal = " + r.hex + "\n";
}

// The whole standard output of a run whose input gives these reports, then ends.
std::string transcript(const std::vector<Report> &reports)
{
	std::string out = prompt;
	for (const Report &r : reports)
		out += text_of(r) + prompt;
	return out + "\n";
}

// The field of a bit pattern, worked out another way than the program's.
std::string field_of(std::uint32_t bits)
{
	char hex[9];
	std::snprintf(hex, sizeof hex, "%" PRIX32, bits);
	return std::string(8 - std::strlen(hex), '.') + hex;
}

struct Case {
	std::string name;
	std::string input;
	std::vector<Report> reports;
};

std::ostream &operator<<(std::ostream &os, const Case &c)
{
	return os << c.name;
}

const std::string many_digits(100000, '7');

const Case cases[] = {
    // Typed numbers and their reports.
    {"one", "1\n", {one}},
    {"minus_two_and_a_half", "-2.5\n", {{"-2.500000", "-1071644672", "C0200000"}}},
    {"zero", "0\n", {zero}},
    {"one_tenth", "0.1\n", {{"0.100000", "1036831949", "3DCCCCCD"}}},
    {"hundred", "100\n", {{"100.000000", "1120403456", "42C80000"}}},
    {"beyond_24_bits", "16777217\n", {{"16777216.000000", "1266679808", "4B800000"}}},
    {"subnormal", "1e-40\n", {{"0.000000", "71362", "...116C2"}}},
    {"negative_zero", "-0\n", {{"-0.000000", "-2147483648", "80000000"}}},
    {"largest_finite",
     "3.4028235e38\n",
     {{"340282346638528859811704183484516925440.000000", "2139095039", "7F7FFFFF"}}},
    {"nine_digits", "123456789\n", {{"123456792.000000", "1290500515", "4CEB79A3"}}},
    {"signed_exponent", "+1.5e+2\n", {{"150.000000", "1125515264", "43160000"}}},
    {"no_leading_digit", ".5\n", {{"0.500000", "1056964608", "3F000000"}}},
    {"no_trailing_digit", "5.\n", {{"5.000000", "1084227584", "40A00000"}}},
    {"leading_blanks", " \t 0.3\n", {{"0.300000", "1050253722", "3E99999A"}}},

    // Rounding to nearest, ties to even, done once from the decimal text.
    {"hair_above_half_rounds_up",
     "1.0000000596046447753906251\n",
     {{"1.000000", "1065353217", "3F800001"}}},
    {"half_to_even_down", "1.000000059604644775390625\n", {one}},
    {"half_to_even_up", "1.000000178813934326171875\n", {{"1.000000", "1065353218", "3F800002"}}},
    {"even_integer_above_24_bits", "33554435\n", {{"33554436.000000", "1275068417", "4C000001"}}},
    {"smallest_subnormal", "1.4e-45\n", {{"0.000000", "1", ".......1"}}},
    {"above_half_smallest_subnormal", "7.1e-46\n", {{"0.000000", "1", ".......1"}}},
    {"below_half_smallest_subnormal", "7e-46\n", {zero}},
    {"tiny_negative_to_negative_zero", "-1e-50\n", {{"-0.000000", "-2147483648", "80000000"}}},
    {"largest_subnormal", "1.1754942e-38\n", {{"0.000000", "8388607", "..7FFFFF"}}},
    {"smallest_normal", "1.17549435e-38\n", {{"0.000000", "8388608", "..800000"}}},
    {"just_below_overflow",
     "3.40282356779733661637539395458142568447e38\n",
     {{"340282346638528859811704183484516925440.000000", "2139095039", "7F7FFFFF"}}},
    {"overflow", "3.4028236e38\n", {{"     inf", "2139095040", "7F800000"}}},
    {"negative_overflow", "-1e39\n", {{"    -inf", "-8388608", "FF800000"}}},
    {"infinity", "inf\n", {{"     inf", "2139095040", "7F800000"}}},

    // Bit patterns reached through hexadecimal input.
    {"pattern_1", "0x1p-149\n", {{"0.000000", "1", ".......1"}}},
    {"pattern_A", "0xAp-149\n", {{"0.000000", "10", ".......A"}}},
    {"pattern_10", "0x10p-149\n", {{"0.000000", "16", "......10"}}},
    {"pattern_116C2", "0x116C2p-149\n", {{"0.000000", "71362", "...116C2"}}},
    {"pattern_FF7FFFFF",
     "-0x1.fffffep127\n",
     {{"-340282346638528859811704183484516925440.000000", "-8388609", "FF7FFFFF"}}},

    // What is not a number, and what follows a number on its line.
    {"not_a_number", "abc\n", {zero}},
    {"rest_of_failed_line_dropped", "abc 4\n5\n", {zero, {"5.000000", "1084227584", "40A00000"}}},
    {"decimal_comma", "3,5\n", {{"3.000000", "1077936128", "40400000"}, zero}},
    {"two_on_one_line", "1 2\n", {one, {"2.000000", "1073741824", "40000000"}}},
    {"empty_lines_skipped", "\n\n\n1\n", {one}},
    {"nothing", "", {}},
    {"blank_only", "  \n\t\n", {}},
    {"no_final_line_end", "1", {one}},
    {"junk_without_line_end", "abc", {zero}},

    // Hostile input.
    {"crlf_line_ends",
     "1\r\n-0\r\nabc\r\n1\r\n",
     {one, {"-0.000000", "-2147483648", "80000000"}, zero, one}},
    {"nul_bytes", std::string("\0\n1\0 2\n1\n", 9), {zero, one, zero, one}},
    {"nul_byte_on_the_line_after_a_number", std::string("1\n\0\n5\n", 6), {one, zero, five}},
    {"long_number", many_digits + "\n", {{"     inf", "2139095040", "7F800000"}}},
    {"long_fraction", "0." + many_digits + "\n", {{"0.777778", "1061624946", "3F471C72"}}},
    {"long_junk", "x" + many_digits + "\n1\n", {zero, one}},

    // Words of infinities and NaNs, and letters after a number; the lines
    // that end inside such a word are in words_cut_short below.
    {"infinity_spelt_out", "infinity\n5\n", {infinity, five}},
    {"inf_then_a_letter", "info\n5\n", {infinity, zero, five}},
    {"nan_then_a_letter", "nanx\n5\n", {{"     nan", "2143289344", "7FC00000"}, zero, five}},
    {"exponent_letter_at_line_end", "1e\n5\n", {one, five}},
    {"exponent_letter_then_letters",
     "100ergs\n5\n",
     {{"100.000000", "1120403456", "42C80000"}, zero, five}},
    {"word_cut_short_then_a_number", "n 7\n5\n", {zero, five}},
    {"word_cut_short_after_a_number", "1 n\n5\n", {one, zero, five}},
    {"not_a_number_on_the_line_after_a_number", "1\nx\n5\n", {one, zero, five}},
    {"exponent_sign_at_line_end", "1e-\n5\n", {one, five}},
    {"nan_with_digits_in_parentheses", "nan(123)\n5\n", {nan, zero, five}},
    {"nan_with_empty_parentheses", "nan()\n5\n", {nan, zero, five}},

    // A UTF-8 byte-order mark, skipped at the very start only.
    {"mark_before_a_number",
     "\xEF\xBB\xBF"
     "1.5\n2\n",
     {{"1.500000", "1069547520", "3FC00000"}, two}},
    {"mark_before_two_numbers",
     "\xEF\xBB\xBF"
     "1 2\n",
     {one, two}},
    {"mark_alone", "\xEF\xBB\xBF", {}},
    {"mark_then_empty_lines", "\xEF\xBB\xBF\n\n1\n", {one}},
    {"mark_before_not_a_number",
     "\xEF\xBB\xBF"
     "abc 4\n5\n",
     {zero, five}},
    {"mark_in_the_middle",
     "1\n\xEF\xBB\xBF"
     "2\n5\n",
     {one, zero, five}},
    {"mark_right_after_a_number",
     "1\xEF\xBB\xBF"
     "2\n5\n",
     {one, zero, five}},
    {"part_of_a_mark",
     "\xEF\xBB"
     "2\n5\n",
     {zero, five}},
    // The first byte of a UTF-16 mark, and not the second: text that is not
    // a number. (A whole one is refused, in Errors below.)
    {"ff_then_a_number",
     "\xFF"
     "1\n5\n",
     {zero, five}},
    {"fe_then_a_number",
     "\xFE"
     "1\n5\n",
     {zero, five}},
    {"ff_twice", "\xFF\xFF\xFE\n5\n", {zero, five}},
    {"ff_alone", "\xFF", {zero}},
    {"utf16_mark_after_the_start",
     "1\n\xFF\xFE"
     "2\n5\n",
     {one, zero, five}},
    {"utf16_mark_after_a_utf8_mark", "\xEF\xBB\xBF\xFF\xFE\n5\n", {zero, five}},

    // Line ends of old Macs, a carriage return alone, read as any other.
    {"cr_line_ends_after_not_a_number",
     "value\r0.1\r2.5\r16777217\r",
     {zero,
      {"0.100000", "1036831949", "3DCCCCCD"},
      {"2.500000", "1075838976", "40200000"},
      {"16777216.000000", "1266679808", "4B800000"}}},
    {"crlf_after_not_a_number_then_a_word_cut_short", "abc\r\nn\r\n5\r\n", {zero, zero, five}},
    {"mixed_line_ends", "x\r1\nx\r\n2\rn\r5\n", {zero, one, zero, two, zero, five}},
};

// Lines that end inside the word of an infinity or a NaN, bare or signed:
// each gives one zero report, and the next line is read whole.
const std::pair<const char *, std::string> words_cut_short[] = {
    {"n", "n"},   {"capital_n", "N"},     {"i", "i"},        {"in", "in"},
    {"na", "na"}, {"infinit", "infinit"}, {"minus_n", "-n"}, {"plus_i", "+i"},
};

std::vector<Case> with_words_cut_short()
{
	std::vector<Case> all(std::begin(cases), std::end(cases));
	for (const auto &word : words_cut_short) {
		all.push_back(
		    {std::string("cut_short_") + word.first, word.second + "\n5\n", {zero, five}});
		all.push_back({std::string("cut_short_after_a_number_") + word.first,
		               "1\n" + word.second + "\n5\n",
		               {one, zero, five}});
	}
	return all;
}

// The reports that differ with musl's scanf, the C library of the build for
// Node.js: it takes no number from a text cut short after its exponent
// letter or sign, and takes a NaN's parentheses with it.
const std::pair<const char *, std::vector<Report>> musl_reports[] = {
    {"exponent_letter_at_line_end", {zero, five}}, {"exponent_letter_then_letters", {zero, five}},
    {"exponent_sign_at_line_end", {zero, five}},   {"nan_with_digits_in_parentheses", {nan, five}},
    {"nan_with_empty_parentheses", {nan, five}},
};

// Whether the program's glibc is newer than 2.36, Debian 12's, which takes
// only the "nan" of "nan(123)"; 2.41, Debian 13's, takes it whole. The program's glibc, under
// qemu-user too, is the one of the Debian release that the suite is built on, as the suite's own
// is.
bool glibc_after_2_36()
{
	int major = 0, minor = 0;
	std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor);
	return !program_under_test.windows && !program_under_test.node &&
	       (major > 2 || (major == 2 && minor > 36));
}

// The reports that differ with a glibc newer than 2.36: a NaN's parentheses
// are taken with it, and the number in them is the NaN's payload.
const std::pair<const char *, std::vector<Report>> newer_glibc_reports[] = {
    {"nan_with_digits_in_parentheses", {{"     nan", "2143289467", "7FC0007B"}, five}},
    {"nan_with_empty_parentheses", {nan, five}},
};

// The reports of the case with the C library of the program under test.
std::vector<Report> reports_of(const Case &c)
{
	if (program_under_test.node)
		for (const auto &differs : musl_reports)
			if (c.name == differs.first)
				return differs.second;
	if (glibc_after_2_36())
		for (const auto &differs : newer_glibc_reports)
			if (c.name == differs.first)
				return differs.second;
	return c.reports;
}

class TypedInput : public testing::TestWithParam<Case>
{
};

TEST_P(TypedInput, GivesItsReports)
{
	const Case &c = GetParam();
	for (Stdin in : {Stdin::pipe, Stdin::file})
		for (Stdout out : {Stdout::pipe, Stdout::file}) {
			SCOPED_TRACE(std::string("standard input a ") +
			             (in == Stdin::pipe ? "pipe" : "file") + ", output a " +
			             (out == Stdout::pipe ? "pipe" : "file"));
			Outcome r = run(c.input, in, out);
			EXPECT_EQ(r.out, transcript(reports_of(c)));
			EXPECT_EQ(r.err, "");
			EXPECT_EQ(r.status, 0);
		}
}

// The same with a carriage return alone for each line feed, as Excel for Mac
// saves its "CSV (Macintosh)".
std::vector<Case> with_cr_line_ends()
{
	std::vector<Case> all = with_words_cut_short();
	for (Case &c : all)
		std::replace(c.input.begin(), c.input.end(), '\n', '\r');
	return all;
}

std::string name_of(const testing::TestParamInfo<Case> &info)
{
	return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TypedInput, testing::ValuesIn(with_words_cut_short()), name_of);
INSTANTIATE_TEST_SUITE_P(CrTable, TypedInput, testing::ValuesIn(with_cr_line_ends()), name_of);

TEST(Typed, NotANumberGivesTheQuietNaN)
{
	Outcome r = run("nan\n-nan\n");
	// Windows spells a NaN without its sign; musl's scanf drops the sign.
	Report negative = {"    -nan", "-4194304", "FFC00000"};
	if (program_under_test.windows)
		negative.number = "     nan";
	if (program_under_test.node)
		negative = nan;
	EXPECT_EQ(r.out, transcript({nan, negative}));
	EXPECT_EQ(r.status, 0);
}

TEST(Typed, ArgumentsAreIgnored)
{
	Outcome r = run("1\n", Stdin::pipe, Stdout::pipe, {"--help", "-0.5", "x"});
	EXPECT_EQ(r.out, transcript({one}));
	EXPECT_EQ(r.status, 0);
}

// A natural number of any size, in 32-bit limbs, least significant first:
// just enough arithmetic to compare a decimal with a float exactly.
using Natural = std::vector<std::uint32_t>;

// n = n × factor + addend
void multiply_add(Natural &n, std::uint32_t factor, std::uint32_t addend)
{
	std::uint64_t carry = addend;
	for (std::uint32_t &limb : n) {
		carry += std::uint64_t{limb} * factor;
		limb = static_cast<std::uint32_t>(carry);
		carry >>= 32;
	}
	if (carry != 0)
		n.push_back(static_cast<std::uint32_t>(carry));
}

void multiply_by_power(Natural &n, std::uint32_t base, int exponent)
{
	while (exponent-- > 0)
		multiply_add(n, base, 0);
}

int compare(Natural a, Natural b)
{
	for (Natural *n : {&a, &b})
		while (!n->empty() && n->back() == 0)
			n->pop_back();
	if (a.size() != b.size())
		return a.size() < b.size() ? -1 : 1;
	for (std::size_t i = a.size(); i-- > 0;)
		if (a[i] != b[i])
			return a[i] < b[i] ? -1 : 1;
	return 0;
}

// A non-negative decimal, digits × 10^exponent.
struct Decimal {
	Natural digits;
	int exponent;
};

Decimal parse_decimal(const std::string &text)
{
	Decimal d{{0}, 0};
	bool in_fraction = false;
	std::size_t at = 0;
	for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; at++) {
		if (text[at] == '.') {
			in_fraction = true;
			continue;
		}
		multiply_add(d.digits, 10, static_cast<std::uint32_t>(text[at] - '0'));
		d.exponent -= in_fraction;
	}
	if (at < text.size())
		d.exponent += std::stoi(text.substr(at + 1));
	return d;
}

// Compares d with m × 2^q.
int compare(const Decimal &d, std::uint64_t m, int q)
{
	Natural left = d.digits,
	        right = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
	multiply_by_power(d.exponent >= 0 ? left : right, 10, std::abs(d.exponent));
	multiply_by_power(q >= 0 ? right : left, 2, std::abs(q));
	return compare(left, right);
}

// The value of the bits of a positive float as m × 2^q; the bits of infinity
// stand for 2^128, which is where rounding to it begins.
void value_of(std::uint32_t bits, std::uint64_t &m, int &q)
{
	std::uint32_t biased = bits >> 23;
	m = biased == 0 ? bits : (bits & 0x7FFFFF) | 0x800000;
	q = (biased == 0 ? 1 : static_cast<int>(biased)) - 150;
}

// The 32 bits of the float nearest to `text`, ties to even, worked out with
// exact integers.
std::int32_t nearest_float_bits(const std::string &text)
{
	bool negative = text[0] == '-';
	Decimal d = parse_decimal(text.substr(text[0] == '-' || text[0] == '+'));
	std::uint64_t m, m_high;
	int q, q_high;
	std::uint32_t low = 0, high = 0x7F800000; // value(low) <= d < value(high)
	value_of(high, m, q);
	if (compare(d, m, q) >= 0)
		low = high;
	while (high - low > 1) {
		std::uint32_t middle = low + (high - low) / 2;
		value_of(middle, m, q);
		(compare(d, m, q) >= 0 ? low : high) = middle;
	}
	std::uint32_t bits = low;
	if (low != high) {
		// Twice d against the sum of its two neighbours.
		value_of(low, m, q);
		value_of(high, m_high, q_high);
		if (q_high > q)
			m_high <<= q_high - q;
		Decimal twice = d;
		multiply_add(twice.digits, 2, 0);
		int side = compare(twice, m + m_high, q);
		if (side > 0 || (side == 0 && (low & 1) != 0))
			bits = high;
	}
	return static_cast<std::int32_t>(bits | (negative ? 0x80000000u : 0));
}

std::string random_decimal(std::mt19937 &rng)
{
	auto pick = [&rng](int low, int high) {
		return std::uniform_int_distribution<int>(low, high)(rng);
	};
	std::string s = pick(0, 2) == 0 ? "" : pick(0, 1) ? "-" : "+";
	int whole = pick(0, 12), fraction = pick(0, 12);
	if (whole + fraction == 0)
		whole = 1;
	for (int i = 0; i < whole; i++)
		s += static_cast<char>('0' + pick(0, 9));
	if (fraction > 0 || pick(0, 1)) {
		s += '.';
		for (int i = 0; i < fraction; i++)
			s += static_cast<char>('0' + pick(0, 9));
	}
	if (pick(0, 1))
		s += (pick(0, 1) ? "e" : "E") + std::to_string(pick(-50, 40));
	return s;
}

std::vector<std::string> lines_after(const std::string &out, const std::string &label)
{
	std::vector<std::string> lines;
	for (auto at = out.find(label); at != out.npos; at = out.find(label, at)) {
		at += label.size();
		lines.push_back(out.substr(at, out.find('\n', at) - at));
	}
	return lines;
}

TEST(Conversion, RandomDecimalsAgreeWithExactRounding)
{
	std::mt19937 rng(20261220);
	std::vector<std::string> decimals(3000);
	std::string input;
	for (auto &decimal : decimals) {
		decimal = random_decimal(rng);
		input += decimal + "\n";
	}
	Outcome r = run(input);
	ASSERT_EQ(r.status, 0);
	std::vector<std::string> integers = lines_after(r.out, "As integer: ");
	ASSERT_EQ(integers.size(), decimals.size());
	for (std::size_t i = 0; i < decimals.size(); i++)
		EXPECT_EQ(integers[i], std::to_string(nearest_float_bits(decimals[i])))
		    << decimals[i];
}

// The decimal digits of n.
std::string decimal_digits(Natural n)
{
	std::string digits;
	do {
		std::uint64_t remainder = 0;
		for (std::size_t i = n.size(); i-- > 0;) {
			std::uint64_t part = remainder << 32 | n[i];
			n[i] = static_cast<std::uint32_t>(part / 10);
			remainder = part % 10;
		}
		digits.insert(digits.begin(), static_cast<char>('0' + remainder));
		while (!n.empty() && n.back() == 0)
			n.pop_back();
	} while (!n.empty());
	return digits;
}

// One less than a number of decimal digits that is not zero.
std::string decremented(std::string digits)
{
	std::size_t at = digits.size() - 1;
	for (; digits[at] == '0'; at--)
		digits[at] = '9';
	digits[at]--;
	return digits;
}

// Decimals exactly halfway between two neighbouring floats, and a step of
// 10^-21 of their last digit above and below: one rounding gives the tie to
// the even float, and each step to its side. Rounding through double
// precision first takes the steps for the tie itself, and rounds half of
// them the wrong way.
TEST(Conversion, HalfwayPointsAndATinyStepEitherSideRoundOnce)
{
	const std::string step_digits(20, '0'), nines(21, '9');
	std::mt19937 rng(20261221);
	std::uniform_int_distribution<std::uint32_t> finite(0, 0x7F7FFFFE); // below the largest
	std::vector<std::string> decimals;
	std::vector<std::int32_t> expected;
	std::string input;
	for (int i = 0; i < 1000; i++) {
		std::uint32_t low = finite(rng), high = low + 1;
		std::uint64_t m, m_high;
		int q, q_high;
		value_of(low, m, q);
		value_of(high, m_high, q_high);
		// The halfway point, (m + m_high × 2^(q_high - q)) × 2^(q - 1), as
		// digits × 10^-places.
		std::uint64_t sum = m + (m_high << (q_high - q));
		Natural digits = {static_cast<std::uint32_t>(sum),
		                  static_cast<std::uint32_t>(sum >> 32)};
		int places = q - 1 < 0 ? 1 - q : 0;
		multiply_by_power(digits, q - 1 < 0 ? 5 : 2, std::abs(q - 1));
		std::string halfway = decimal_digits(digits);
		std::string sign = i % 2 ? "-" : "";
		std::uint32_t sign_bit = i % 2 ? 0x80000000u : 0;
		std::uint32_t even = low % 2 == 0 ? low : high;
		const std::pair<std::string, std::uint32_t> lines[] = {
		    {halfway + "e-" + std::to_string(places), even},
		    {halfway + step_digits + "1e-" + std::to_string(places + 21), high},
		    {decremented(halfway) + nines + "e-" + std::to_string(places + 21), low},
		};
		for (const auto &line : lines) {
			decimals.push_back(sign + line.first);
			expected.push_back(static_cast<std::int32_t>(line.second | sign_bit));
			input += decimals.back() + "\n";
		}
	}
	Outcome r = run(input);
	ASSERT_EQ(r.status, 0);
	std::vector<std::string> integers = lines_after(r.out, "As integer: ");
	ASSERT_EQ(integers.size(), decimals.size());
	for (std::size_t i = 0; i < decimals.size(); i++)
		EXPECT_EQ(integers[i], std::to_string(expected[i])) << decimals[i];
}

// The reference itself, on the table's decimals, whose integers were worked
// out apart from it: halfway cases, subnormals, overflow.
TEST(Conversion, ReferenceAgreesWithTheTable)
{
	int checked = 0;
	for (const Case &c : cases) {
		// A plain decimal on a line of its own.
		std::string text = c.input.substr(0, c.input.find('\n'));
		if (c.reports.size() != 1 || text.empty() || text.size() > 100 ||
		    c.input != text + "\n" ||
		    text.find_first_not_of("0123456789+-.eE") != text.npos)
			continue;
		EXPECT_EQ(std::to_string(nearest_float_bits(text)), c.reports[0].integer) << c.name;
		checked++;
	}
	EXPECT_GE(checked, 20);
}

// One more than a number of decimal digits.
std::string incremented(std::string digits)
{
	std::size_t at = digits.size();
	while (at > 0 && digits[at - 1] == '9')
		digits[--at] = '0';
	if (at == 0)
		return "1" + digits;
	digits[at - 1]++;
	return digits;
}

// The decimal digits D and places P of the point halfway between the
// positive floats of bits `low` and `low + 1` (the bits of infinity stand
// for 2^128), as D × 10^-P: (m + m_high × 2^(q_high - q)) × 2^(q - 1).
std::pair<std::string, int> halfway_after(std::uint32_t low)
{
	std::uint64_t m, m_high;
	int q, q_high;
	value_of(low, m, q);
	value_of(low + 1, m_high, q_high);
	std::uint64_t sum = m + (m_high << (q_high - q));
	Natural digits = {static_cast<std::uint32_t>(sum), static_cast<std::uint32_t>(sum >> 32)};
	multiply_by_power(digits, q - 1 < 0 ? 5 : 2, std::abs(q - 1));
	return {decimal_digits(digits), q - 1 < 0 ? 1 - q : 0};
}

// Each line's "As integer" and "As hexadecimal" against the bits expected.
void expect_bits(const std::vector<std::pair<std::string, std::uint32_t>> &lines)
{
	std::string input;
	for (const auto &line : lines)
		input += line.first + "\n";
	Outcome r = run(input);
	ASSERT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
	std::vector<std::string> integers = lines_after(r.out, "As integer: ");
	std::vector<std::string> fields = lines_after(r.out, "As hexadecimal = ");
	ASSERT_EQ(integers.size(), lines.size());
	ASSERT_EQ(fields.size(), lines.size());
	for (std::size_t i = 0; i < lines.size(); i++) {
		std::string text = lines[i].first.substr(0, 60);
		EXPECT_EQ(integers[i], std::to_string(static_cast<std::int32_t>(lines[i].second)))
		    << text;
		EXPECT_EQ(fields[i], field_of(lines[i].second)) << text;
	}
}

// Ties written in full, and the same plus and minus 1 in the last digit,
// either sign: between subnormals, where some go up to a power of two, at
// the boundary to the normals, below 1, and at the top of the range, the
// last one's tie going to infinity. The bits come from the exact reference.
TEST(Conversion, TiesAndTheirNeighboursOnEveryBuild)
{
	const std::uint32_t lows[] = {0,        1,          2,          3,          4,
	                              5,        7,          100,        4095,       0x7FFFFF,
	                              0x800000, 0x3F7FFFFF, 0x3F800000, 0x7F7FFFFE, 0x7F7FFFFF};
	std::vector<std::pair<std::string, std::uint32_t>> lines;
	for (std::uint32_t low : lows) {
		auto half = halfway_after(low);
		for (const std::string &digits :
		     {half.first, incremented(half.first), decremented(half.first)}) {
			// As an integer times a power of ten, and with one digit before
			// the point.
			int power = static_cast<int>(digits.size()) - 1 - half.second;
			const std::string forms[] = {digits + "e" + std::to_string(-half.second),
			                             digits.substr(0, 1) + "." + digits.substr(1) +
			                                 "e" + std::to_string(power)};
			for (const std::string &form : forms)
				for (const char *sign : {"", "-"}) {
					std::string text = sign + form;
					lines.push_back({text, static_cast<std::uint32_t>(
					                           nearest_float_bits(text))});
				}
		}
	}
	// As the tie 1.5 × 2^-149 is written out, and a 1 two places after it.
	lines.push_back(
	    {"2.101947696487225606385594374934874196920392912814773657635602425834686624028790"
	     "902229957282543182373046875e-45",
	     2});
	lines.push_back(
	    {"-2.101947696487225606385594374934874196920392912814773657635602425834686624028790"
	     "90222995728254318237304687501e-45",
	     0x80000002});
	expect_bits(lines);
}

// Numbers of 10^5, 10^6 and (but under Wine) 10^7 digits, and exponents
// beyond 19999 either way that the digits make up for. Worked out by hand:
// 2^-24 = 5^24 × 10^-24 = 0.000000059604644775390625, so 1 + 2^-24 is
// halfway between 1 (3F800000) and 1 + 2^-23 (3F800001), and 1 + 3 × 2^-24
// halfway between 3F800001 and 3F800002. Zeros after a tie leave it a tie,
// to the even neighbour; a 1 after them is above it, and nines after one
// less in its last digit are below it. 1.5 is 1.1b × 2^0 (3FC00000); 2.5 is
// 1.01b × 2^1 (40200000); 10 is 1.01b × 2^3 (41200000).
TEST(Conversion, LongNumbersAndExponentsMadeUpForByDigits)
{
	const std::string tie_even = "1.000000059604644775390625";
	const std::string tie_odd = "1.000000178813934326171875";
	const std::string below_odd = "1.000000178813934326171874";
	std::vector<std::pair<std::string, std::uint32_t>> lines;
	std::vector<std::size_t> lengths = {100000, 1000000};
	if (!program_under_test.windows)
		lengths.push_back(10000000);
	for (std::size_t n : lengths)
		for (const char *sign : {"", "-"}) {
			std::uint32_t s = *sign ? 0x80000000u : 0;
			lines.push_back({sign + tie_even + std::string(n, '0'), s | 0x3F800000});
			lines.push_back(
			    {sign + tie_even + std::string(n, '0') + "1", s | 0x3F800001});
			lines.push_back({sign + tie_odd + std::string(n, '0'), s | 0x3F800002});
			lines.push_back({sign + below_odd + std::string(n, '9'), s | 0x3F800001});
		}
	const std::pair<std::string, std::uint32_t> far[] = {
	    {"1" + std::string(20000, '0') + "e-20000", 0x3F800000},
	    {"0." + std::string(20000, '0') + "1e20001", 0x3F800000},
	    {"0." + std::string(30000, '0') + "15e30001", 0x3FC00000},
	    {"-25" + std::string(40000, '0') + "e-40001", 0xC0200000},
	    {"1" + std::string(20000, '0') + "e-19999", 0x41200000},
	    {"1e20000", 0x7F800000},
	    {"1e-20000", 0},
	};
	lines.insert(lines.end(), std::begin(far), std::end(far));
	expect_bits(lines);
}

// Hexadecimal floats, each rounded once, worked out by hand in units of
// 2^-149 for the subnormals, of the last bit for the others.
TEST(Conversion, HexadecimalFloatsRoundedOnce)
{
	const std::pair<std::string, std::uint32_t> lines[] = {
	    // 2^-150 × (1 + 2^-28): just over half a unit, up to 1.
	    {"0x1.0000001p-150", 1},
	    {"-0x1.0000001p-150", 0x80000001},
	    // 0x1C8CA03 × 2^-151 = 0x723280.C units: up to 0x723281.
	    {"0x1.c8ca03p-127", 0x723281},
	    // Exactly half a unit: the tie to the even 0; 1.5 units to 2; 3.5 to 4.
	    {"0x1p-150", 0},
	    {"-0x1p-150", 0x80000000},
	    {"0x1.8p-149", 2},
	    {"-0x3.8p-149", 0x80000004},
	    // 0xFFFFFF × 2^-150 = 0x7FFFFF.8 units: the tie to the even 0x800000.
	    {"0x0.ffffffp-126", 0x800000},
	    // 1 + 2^-24 and a 1 a thousand digits later: just above the tie.
	    {"0x1.000001" + std::string(1000, '0') + "1p0", 0x3F800001},
	    {"0x1.000001p0", 0x3F800000},
	    // The largest float and 0.46875 of its last bit: down; 0.96875: up,
	    // to 2^128, infinity.
	    {"0x1.fffffefp127", 0x7F7FFFFF},
	    {"0x1.ffffffp127", 0x7F800000},
	    // 0x8p-152 is 2^-149; the 29th digit after the point, 1, is 16^-29,
	    // and 2^-116 × 2^-30 = 2^-146, 8 units.
	    {"0x8p-152", 1},
	    {"0x." + std::string(28, '0') + "1p-30", 8},
	};
	expect_bits({std::begin(lines), std::end(lines)});
}

// Takes the line that begins with `label` at `at`, and returns the rest of it.
bool take_line(const std::string &text, std::size_t &at, const std::string &label,
               std::string &value)
{
	std::size_t end = text.find('\n', at);
	if (text.compare(at, label.size(), label) != 0 || end == text.npos)
		return false;
	value = text.substr(at + label.size(), end - at - label.size());
	at = end + 1;
	return true;
}

bool all_of(const std::string &s, const char *allowed)
{
	return !s.empty() && s.find_first_not_of(allowed) == s.npos;
}

// Checks that `out` is the first prompt, reports each followed by a prompt,
// and a last line end, every report consistent in itself; returns the count.
std::size_t expect_well_formed(const std::string &out)
{
	std::size_t count = 0, at = prompt.size();
	EXPECT_EQ(out.compare(0, at, prompt), 0);
	while (at < out.size() && out.compare(at, std::string::npos, "\n") != 0) {
		std::string number, integer, field, report = out.substr(at, 120);
		if (!take_line(out, at, "Number: ", number) ||
		    !take_line(out, at, "As integer: ", integer) ||
		    !take_line(out, at, "As hexadecimal = ", field) ||
		    out.compare(at, prompt.size(), prompt) != 0) {
			ADD_FAILURE() << "malformed report: " << report;
			return count;
		}
		at += prompt.size();
		count++;

		std::size_t blanks = number.find_first_not_of(' ');
		bool negative = blanks != number.npos && number[blanks] == '-';
		std::string magnitude = number.substr(std::min(blanks + negative, number.size()));
		std::size_t point = magnitude.find('.');
		bool fixed = point != magnitude.npos && magnitude.size() - point == 7 &&
		             all_of(magnitude.substr(0, point), "0123456789") &&
		             all_of(magnitude.substr(point + 1), "0123456789");
		EXPECT_TRUE(fixed || magnitude == "inf" || magnitude == "nan") << report;
		EXPECT_GE(number.size(), 8u) << report;

		bool whole =
		    integer.size() <= 11 && all_of(integer.substr(integer[0] == '-'), "0123456789");
		EXPECT_TRUE(whole) << report;
		long long value = whole ? std::stoll(integer) : 0;
		EXPECT_GE(value, INT32_MIN) << report;
		EXPECT_LE(value, INT32_MAX) << report;
		auto bits = static_cast<std::uint32_t>(value);
		EXPECT_EQ(field, field_of(bits)) << report;

		bool all_ones = (bits & 0x7F800000) == 0x7F800000;
		bool fraction = (bits & 0x007FFFFF) != 0;
		EXPECT_EQ(magnitude == "inf", all_ones && !fraction) << report;
		EXPECT_EQ(magnitude == "nan", all_ones && fraction) << report;
		// Windows spells a NaN without its sign.
		if (!program_under_test.windows || magnitude != "nan") {
			EXPECT_EQ(negative, value < 0) << report;
		}
	}
	EXPECT_EQ(out.substr(at), "\n");
	return count;
}

// Random lines, each followed by a line that holds only a sentinel number:
// whatever a random line gives, it must not take the sentinel's line. The
// lines end in a line feed, or in a carriage return alone; with line feeds,
// a carriage return within a line ends it early, before the line feed.
TEST(Hostile, RandomLinesKeepTheLineAfterThem)
{
	// Weighted towards what a number is made of, so that many reads nearly
	// succeed; every other byte value comes up too.
	const std::string parts = "0123456789.-+eExXpPnaifNAIF()  \t\r";
	// 2^23 - 0.5, exactly a float: 0x4AFFFFFF. No random line is likely
	// to hold its digits.
	const std::string sentinel = "8388607.5";
	const std::string sentinel_integer = "1258291199";
	const int lines = 10000;
	for (char line_end : {'\n', '\r'})
		for (Stdin how : {Stdin::pipe, Stdin::file}) {
			SCOPED_TRACE(
			    std::string(line_end == '\n' ? "line feeds" : "carriage returns") +
			    (how == Stdin::pipe ? ", standard input a pipe"
			                        : ", standard input a file"));
			std::mt19937 rng(4242);
			std::uniform_int_distribution<int> byte(0, 255), length(0, 30),
			    part(0, static_cast<int>(parts.size()) - 1);
			std::string input;
			for (int i = 0; i < lines; i++) {
				for (int n = length(rng); n > 0; n--) {
					char c = byte(rng) < 32
					             ? static_cast<char>(byte(rng))
					             : parts[static_cast<size_t>(part(rng))];
					// A line end would begin a new line; on Windows
					// Ctrl-Z ends text input.
					if (c == '\n' || c == line_end ||
					    (program_under_test.windows && c == '\x1a'))
						c = ' ';
					input += c;
				}
				input += line_end + sentinel + line_end;
			}
			Outcome r = run(input, how);
			EXPECT_EQ(r.status, 0);
			EXPECT_EQ(r.err, "");
			EXPECT_GT(expect_well_formed(r.out), std::size_t{lines});
			std::vector<std::string> integers = lines_after(r.out, "As integer: ");
			EXPECT_EQ(std::count(integers.begin(), integers.end(), sentinel_integer),
			          lines);
		}
}

TEST(Pipes, DrivingProgramSeesEachPromptBeforeItTypes)
{
	Session s(Session::pipes);
	EXPECT_EQ(s.read_through(prompt), prompt);
	s.type("\n1\n"); // no prompt for the empty line
	EXPECT_EQ(s.read_through(prompt), text_of(one) + prompt);
	s.type("2 -2.5\n"); // two cycles; the second must not wait for more
	EXPECT_EQ(s.read_through(prompt), text_of({"2.000000", "1073741824", "40000000"}) + prompt);
	EXPECT_EQ(s.read_through(prompt),
	          text_of({"-2.500000", "-1071644672", "C0200000"}) + prompt);
	s.type("abc 4\n");
	EXPECT_EQ(s.read_through(prompt), text_of(zero) + prompt);
	s.type("n\n"); // its line ends here, and the next is not waited for
	EXPECT_EQ(s.read_through(prompt), text_of(zero) + prompt);
	s.type("\n5\n"); // the 4 is gone, and the empty line gave no prompt
	EXPECT_EQ(s.read_through(prompt), text_of({"5.000000", "1084227584", "40A00000"}) + prompt);
	s.close_input();
	EXPECT_EQ(s.read_to_end(), "\n");
	EXPECT_EQ(s.wait(), 0);
}

TEST(Terminal, ClearsBeforeEachReportAndEndsAtCtrlD)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no pseudo-terminal for the Windows build";
	Session t(Session::terminal);
	EXPECT_EQ(t.read_through(shown_prompt), shown_prompt);
	t.type("0.1\n");
	EXPECT_EQ(
	    t.read_through(shown_prompt),
	    "0.1\r\n" + clear +
	        "Number: 0.100000\r\nAs integer: 1036831949\r\nAs hexadecimal = 3DCCCCCD\r\n" +
	        shown_prompt);
	for (const std::string typed : {"junk", "n"}) {
		t.type(typed + "\n");
		EXPECT_EQ(t.read_through(shown_prompt),
		          typed + "\r\n" + clear +
		              "Number: 0.000000\r\nAs integer: 0\r\nAs hexadecimal = .......0\r\n" +
		              shown_prompt);
	}
	t.type("\x04");
	EXPECT_EQ(t.read_to_end(), "\r\n");
	EXPECT_EQ(t.wait(), 0);
}

struct TermCase {
	const char *name;
	const char *term; // null: unset
	bool clears;
};

std::ostream &operator<<(std::ostream &os, const TermCase &c)
{
	return os << c.name;
}

class TerminalNamed : public testing::TestWithParam<TermCase>
{
};

// Where the terminal cannot take the clear, or where nobody types at it
// (standard input a pipe or a file), not one escape byte is written.
TEST_P(TerminalNamed, ClearsOnlyForSomeoneTypingWhereItCanTakeIt)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no pseudo-terminal for the Windows build";
	const TermCase &c = GetParam();
	const std::string report = "Number: 1.000000\r\nAs integer: 1065353216\r\n"
	                           "As hexadecimal = 3F800000\r\n";
	Session t(Session::terminal, c.term);
	std::string shown = t.read_through(shown_prompt);
	t.type("1\n");
	shown += t.read_through(shown_prompt);
	t.type("\x04");
	shown += t.read_to_end();
	EXPECT_EQ(t.wait(), 0);
	EXPECT_EQ(shown, shown_prompt + "1\r\n" + (c.clears ? clear : "") + report + shown_prompt +
	                     "\r\n");

	for (Stdin in : {Stdin::pipe, Stdin::file}) {
		SCOPED_TRACE(in == Stdin::pipe ? "standard input a pipe" : "standard input a file");
		Outcome r = run_on_terminal("1\n", in, c.term);
		EXPECT_EQ(r.out, shown_prompt + report + shown_prompt + "\r\n");
		EXPECT_EQ(r.status, 0);
	}
}

const TermCase term_cases[] = {
    {"dumb", "dumb", false},    {"empty", "", false},
    {"unset", nullptr, false},  {"xterm_256color", "xterm-256color", true},
    {"screen", "screen", true}, {"linux", "linux", true},
};

INSTANTIATE_TEST_SUITE_P(Table, TerminalNamed, testing::ValuesIn(term_cases),
                         [](const testing::TestParamInfo<TermCase> &info) {
	                         return info.param.name;
                         });

TEST(Terminal, TypedAtATerminalIntoAPipeIsPlainText)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "no pseudo-terminal for the Windows build";
	Session t(Session::terminal_to_pipe);
	EXPECT_EQ(t.read_through(prompt), prompt);
	t.type("1\n");
	EXPECT_EQ(t.read_through(prompt), text_of(one) + prompt);
	t.type("\x04");
	EXPECT_EQ(t.read_to_end(), "\n");
	EXPECT_EQ(t.wait(), 0);
	EXPECT_EQ(t.errors(), "");
}

// One line on standard error that names the stream and the cause, and
// status 1. On Windows the cause is in the system's own words.
void expect_failure(const Outcome &r, const std::string &stream, const std::string &cause)
{
	const std::string start = "float-inspector: " + stream + ": ";
	EXPECT_EQ(r.status, 1);
	if (!program_under_test.windows) {
		EXPECT_EQ(r.err, start + cause + "\n");
		return;
	}
	ASSERT_GT(r.err.size(), start.size() + 1) << r.err;
	EXPECT_EQ(r.err.compare(0, start.size(), start), 0) << r.err;
	EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
	EXPECT_EQ(r.err.back(), '\n') << r.err;
	for (const char *no_cause : {"Success", "No error", "completed successfully"})
		EXPECT_EQ(r.err.find(no_cause), std::string::npos) << r.err;
}

std::string lower_case(std::string text)
{
	for (char &c : text)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

// A reader that goes away while input does not end, with SIGPIPE ignored (and
// on Windows, which has no SIGPIPE).
TEST(Errors, ReaderGoneEndsAtOnceWithOneLineAndStatusOne)
{
	Session s(Session::pipes, "xterm-256color", true);
	s.read_through(prompt);
	s.close_output();
	s.type_until_input_closes("1\n");
	Outcome r{"", s.errors(), s.wait()};
	expect_failure(r, "standard output", "Broken pipe");
	// Windows says "The pipe is being closed.", Wine "Pipe not connected."
	EXPECT_NE(lower_case(r.err).find("pipe"), std::string::npos) << r.err;
}

TEST(Errors, ReaderGoneEndsBySigpipeQuietlyWhereItIsAtItsDefault)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "Windows has no SIGPIPE";
	// Node.js ignores SIGPIPE for the program; the test above covers it.
	if (program_under_test.node)
		GTEST_SKIP() << "Node.js ignores SIGPIPE";
	Session s(Session::pipes, "xterm-256color", false);
	s.read_through(prompt);
	s.close_output();
	s.type_until_input_closes("1\n");
	EXPECT_EQ(s.wait(), 128 + SIGPIPE);
	EXPECT_EQ(s.errors(), "");
}

TEST(Errors, ReadErrorIsOneLineOnStandardErrorAndStatusOne)
{
	expect_failure(run_redirected("/", "/dev/null"), "standard input", "Is a directory");
}

// Started by another Windows program with no standard input handle at all,
// the program names the failure of its read, not the code that its test of
// the handle for a console left behind ("The handle is invalid").
TEST(Errors, NoInputHandleIsNamedByTheRead)
{
#ifndef START_WITHOUT_INPUT // built where the Windows builds are tested
	GTEST_SKIP() << "no Windows build is tested";
#else
	if (!program_under_test.windows)
		GTEST_SKIP() << "a Windows program's start with no handle at all";
	Outcome r = run_instead({"wine", START_WITHOUT_INPUT, program_under_test.command[1]}, "");
	EXPECT_EQ(r.out, prompt);
	EXPECT_EQ(r.err, "float-inspector: standard input: Bad file descriptor\n");
	EXPECT_EQ(r.status, 1);
#endif
}

TEST(Errors, ClosedInputIsOneLineOnStandardErrorAndStatusOne)
{
	if (program_under_test.node)
		GTEST_SKIP() << "Node.js opens /dev/null on a closed standard input";
	expect_failure(run_redirected(nullptr, "/dev/null"), "standard input",
	               "Bad file descriptor");
}

// Text in UTF-16, as Windows PowerShell 5.1's ">" writes it, gets no report:
// one line says what it is and how to save it instead, and the status is 1.
TEST(Errors, Utf16InputIsRefusedWithItsCause)
{
	const std::string message =
	    "float-inspector: standard input: the input is UTF-16; save it as UTF-8 or ANSI "
	    "instead (in Notepad: Save As, Encoding UTF-8; in PowerShell: Out-File -Encoding "
	    "ascii)\n";
	// "1.5", a CR LF and "2", each character in two bytes, after the mark.
	const std::pair<const char *, std::string> texts[] = {
	    {"little-endian", std::string("\xFF\xFE"
	                                  "1\0.\0"
	                                  "5\0\r\0\n\0"
	                                  "2\0",
	                                  14)},
	    {"big-endian", std::string("\xFE\xFF\0"
	                               "1\0.\0"
	                               "5\0\r\0\n\0"
	                               "2",
	                               14)},
	    {"the little-endian mark alone", "\xFF\xFE"},
	    {"the big-endian mark alone", "\xFE\xFF"},
	};
	for (const auto &text : texts)
		for (Stdin in : {Stdin::pipe, Stdin::file}) {
			SCOPED_TRACE(std::string(text.first) + (in == Stdin::pipe
			                                            ? ", standard input a pipe"
			                                            : ", standard input a file"));
			Outcome r = run(text.second, in);
			EXPECT_EQ(r.out, prompt);
			EXPECT_EQ(r.err, message);
			EXPECT_EQ(r.status, 1);
		}
}

// A read that fails within a number is never reported as one. glibc's scanf
// cannot get the memory it needs for a number this long, stores nothing and
// returns EOF, with neither the error nor the end-of-file flag set.
TEST(Errors, NumberTooLongForTheMemoryIsOneLineAndStatusOne)
{
	// Set on the process, the limit would fall on Wine or the emulator, and
	// qemu's buffer for translated code alone is larger.
	if (program_under_test.emulated)
		GTEST_SKIP() << "the limit would fall on the emulator";
#ifdef __SANITIZE_ADDRESS__
	// Built with the suite, the program maps AddressSanitizer's shadow,
	// terabytes that no such limit leaves room for.
	GTEST_SKIP() << "AddressSanitizer cannot run under a memory limit";
#endif
	Outcome r = run_short_of_memory(std::string(50000000, '1') + "\n5\n", 40L << 20);
	EXPECT_EQ(r.out, prompt);
	expect_failure(r, "standard input", "Cannot allocate memory");
}

// At a terminal, Ctrl-D hands what was typed to the program without a line
// end; then the terminal hangs up while the program reads on. Wherever the
// read fails, the program ends at once with the system's cause.
TEST(Errors, ReadErrorIsNamedWhereverItStrikes)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "Wine's console reads the keys itself";
	// The program writes its line ("I/O error" in musl's words), then Node.js
	// aborts as it exits: it cannot set the hung-up terminal back as it was.
	if (program_under_test.node)
		GTEST_SKIP() << "Node.js aborts at its exit on a terminal that has hung up";
	const std::pair<const char *, std::string> typed[] = {
	    {"within a number", "12\x04"},
	    {"while the rest of a line is dropped", "abc\x04"},
	    {"while white space is skipped", " \x04"},
	    {"within a byte-order mark", "\xEF\x04"}, // at the very start
	};
	for (const auto &t : typed) {
		SCOPED_TRACE(t.first);
		Session s(Session::terminal_to_pipe);
		EXPECT_EQ(s.read_through(prompt), prompt);
		s.wait_until_reading();
		s.type(t.second);
		s.wait_until_reading();
		s.close_input();
		Outcome r{s.read_to_end(), s.errors(), s.wait()};
		EXPECT_EQ(r.out, "");
		expect_failure(r, "standard input", "Input/output error");
	}
}

// A file's contents, read afresh.
std::string contents_of(const char *path)
{
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), {});
}

// An empty file that is removed at the end of the test.
struct TemporaryFile {
	char path[40] = "/tmp/float-inspector-test-XXXXXX";
	TemporaryFile()
	{
		int fd = mkstemp(path);
		if (fd < 0)
			throw std::runtime_error("mkstemp");
		close(fd);
	}
	~TemporaryFile()
	{
		unlink(path);
	}
};

// A file of the given contents, removed at the end of the test.
struct FileOf : TemporaryFile {
	explicit FileOf(const std::string &contents)
	{
		std::ofstream(path, std::ios::binary) << contents;
	}
};

// Whether the prompt was flushed as the program waited for input, or all
// was written at the end of a file, a write that fails is told.
TEST(Errors, WriteErrorIsOneLineOnStandardErrorAndStatusOne)
{
	FileOf numbers("1\n2\n3\n");
	for (const char *input : {"/dev/null", static_cast<const char *>(numbers.path)}) {
		SCOPED_TRACE(input);
		expect_failure(run_redirected(input, "/dev/full"), "standard output",
		               "No space left on device");
	}
}

// A file on the input never waits, and the output is written in blocks:
// 1,000 reports, some 100 kB, take a few dozen writes, not one a prompt.
TEST(Flush, NumbersFromAFileAreWrittenInBlocks)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "counted through Linux's /proc";
	std::string input;
	for (int i = 0; i < 1000; i++)
		input += std::to_string(i) + "\n";
	long long writes;
	Outcome r = run_counting_writes(input, writes);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(lines_after(r.out, "As integer: ").size(), 1000u);
	EXPECT_LT(writes, 100);
}

// With standard output a file, or /dev/null, and standard input not a
// terminal, nobody waits at the prompt: nothing is written while the program
// waits for more input, and all of it at the end.
TEST(Flush, NothingReachesAFileWhileTheProgramWaitsOnAPipe)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "watched through Linux's /proc";
	TemporaryFile file;
	for (const char *output : std::initializer_list<const char *>{file.path, "/dev/null"}) {
		SCOPED_TRACE(output);
		bool to_file = output == file.path;
		Session s(Session::pipes, "xterm-256color", false, output);
		s.type("1\n");
		s.wait_until_reading();
		// Node.js writes to descriptors of its own, so under it the file
		// alone is looked at.
		if (!program_under_test.node) {
			EXPECT_EQ(s.bytes_written(), 0);
		}
		if (to_file) {
			EXPECT_EQ(contents_of(file.path), "");
		}
		s.close_input();
		EXPECT_EQ(s.wait(), 0);
		EXPECT_EQ(s.errors(), "");
		if (to_file) {
			EXPECT_EQ(contents_of(file.path), transcript({one}));
		}
	}
}

// At a terminal someone waits at the prompt, wherever the output goes.
TEST(Flush, PromptReachesAFileBeforeTheProgramWaitsAtATerminal)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "watched through Linux's /proc";
	TemporaryFile file;
	Session t(Session::terminal_to_pipe, "xterm-256color", false, file.path);
	t.wait_until_reading();
	EXPECT_EQ(contents_of(file.path), prompt);
	t.type("1\n");
	t.wait_until_reading();
	EXPECT_EQ(contents_of(file.path), prompt + text_of(one) + prompt);
	t.type("\x04");
	EXPECT_EQ(t.wait(), 0);
	EXPECT_EQ(contents_of(file.path), transcript({one}));
}

// The screen of a terminal that has been sent only `text` (LF line ends), with
// the cursor at its end.
Shown screen_of(const std::string &text)
{
	Shown shown{std::vector<std::string>(24), 0, 0, true};
	for (char c : text)
		if (c == '\n')
			shown.cursor_row++;
		else
			shown.rows[static_cast<std::size_t>(shown.cursor_row)] += c;
	shown.cursor_column =
	    static_cast<int>(shown.rows[static_cast<std::size_t>(shown.cursor_row)].size());
	for (std::string &row : shown.rows)
		row.erase(row.find_last_not_of(' ') + 1);
	return shown;
}

// Gives `screen` what the program writes until it shows `expected`, or until
// the program ends its output or stays silent; returns what it shows then.
// Wine draws its console in pieces of its own choosing, so the screen is
// looked at after each piece rather than at a marker in the bytes.
Shown shown_on(Screen &screen, Session &t, const Shown &expected)
{
	std::string more;
	while (screen.shown() != expected && !(more = t.read_more()).empty())
		screen.write(more);
	return screen.shown();
}

// A pipe on the input that gives nothing yet, as from a slow program, and a
// terminal on the output: someone watches it, and sees the prompt at once,
// before any input comes.
TEST(Flush, PromptReachesATerminalWhileThePipeGivesNothing)
{
	Screen screen(24, 80);
	Session t(Session::pipe_to_terminal);
	Shown expected = screen_of(prompt);
	ASSERT_EQ(shown_on(screen, t, expected), expected);
	t.type("1\n");
	expected = screen_of(prompt + text_of(one) + prompt);
	ASSERT_EQ(shown_on(screen, t, expected), expected);
	t.close_input();
	screen.write(t.read_to_end());
	EXPECT_EQ(screen.shown(), screen_of(transcript({one})));
	EXPECT_EQ(t.wait(), 0);
}

// What the user sees in an 80 x 24 terminal: each report alone at the top,
// the earlier text and the earlier reports gone. Under Wine the Windows build
// gets a Wine console on the pseudo-terminal, and clears it through the
// console API.
TEST(Screen, ShowsEachReportAloneAtTheTop)
{
	const std::string earlier = "$ float-inspector"; // a line the terminal showed before
	struct Step {
		const char *name;
		const char *typed; // Enter as a terminal sends it, CR
		std::string shows;
	};
	const Step steps[] = {
	    {"the first prompt", "", earlier + "\n" + prompt},
	    {"1 and Enter", "1\r", text_of(one) + prompt},
	    {"2 3 and Enter", "2 3\r", text_of(three) + prompt},
	};
	Screen screen(24, 80); // the size of the pseudo-terminal
	screen.write(earlier + "\r\n");
	Session t(Session::terminal);
	for (const Step &step : steps) {
		SCOPED_TRACE(step.name);
		// Typed before Wine's console reads the keys itself, a line would
		// pass through the terminal's own line editing, its Enter an LF.
		if (program_under_test.windows && *step.typed)
			t.wait_for_no_echo();
		t.type(step.typed);
		Shown expected = screen_of(step.shows);
		ASSERT_EQ(shown_on(screen, t, expected), expected);
	}
	// Wine's console drops a typed Ctrl-Z: Ctrl-Z and Enter reach the
	// program as an empty line, and neither Ctrl-V before it nor xterm's or
	// Windows Terminal's escape sequence for the key gets one through. So
	// the Windows session is not ended by its input; it is killed as the
	// test ends, as when its window is closed.
	if (program_under_test.windows)
		return;
	t.type("\x04");
	screen.write(t.read_to_end());
	EXPECT_EQ(screen.shown(), screen_of(text_of(three) + prompt + "\n"));
	EXPECT_EQ(t.wait(), 0);
}

// With standard input a file or a pipe nobody types, and nothing is cleared:
// the screen keeps the earlier text and shows every report in order. Under
// Wine the Windows build gets a console for its output all the same.
TEST(Screen, KeepsEveryReportWhenTheInputIsAFileOrAPipe)
{
	const std::string earlier = "$ float-inspector < numbers.txt";
	for (Stdin in : {Stdin::file, Stdin::pipe}) {
		SCOPED_TRACE(in == Stdin::pipe ? "standard input a pipe" : "standard input a file");
		Screen screen(24, 80);
		screen.write(earlier + "\r\n");
		Outcome r = run_on_terminal("1\n2\n3\n", in);
		screen.write(r.out);
		EXPECT_EQ(screen.shown(),
		          screen_of(earlier + "\n" + transcript({one, two, three})));
		EXPECT_EQ(r.status, 0);
	}
}

// A tmux server of the test's own, with one window of 80 x 24.
class Tmux
{
      public:
	explicit Tmux(const std::string &command)
	{
		char folder[] = "/tmp/float-inspector-tmux-XXXXXX";
		if (!mkdtemp(folder))
			throw std::runtime_error("mkdtemp");
		folder_ = folder;
		run({"new-session", "-d", "-x", "80", "-y", "24", command});
	}
	~Tmux()
	{
		try {
			run({"kill-server"});
		} catch (const std::exception &) {
		}
		unlink((folder_ + "/socket").c_str());
		rmdir(folder_.c_str());
	}
	Tmux(const Tmux &) = delete;
	Tmux &operator=(const Tmux &) = delete;

	std::string run(std::vector<std::string> args)
	{
		args.insert(args.begin(), {"tmux", "-f", "/dev/null", "-S", folder_ + "/socket"});
		return output_of(args);
	}
	// The visible screen, or with `history` the scrollback above it too.
	std::string screen(bool history = false)
	{
		if (history)
			return run({"capture-pane", "-p", "-S", "-", "-E", "-"});
		return run({"capture-pane", "-p"});
	}
	// Waits until the visible screen holds `text`; returns the screen.
	std::string wait_for(const std::string &text)
	{
		for (int tries = 0; tries < 3000; tries++) {
			std::string shown = screen();
			if (shown.find(text) != shown.npos)
				return shown;
			usleep(20000);
		}
		throw std::runtime_error("tmux never showed \"" + text + "\"; it shows:\n" +
		                         screen());
	}

      private:
	std::string folder_;
};

// The clear is of the screen only: what the terminal held before the
// program started stays in its scrollback.
TEST(Screen, KeepsTheScrollbackOfTheTerminal)
{
	if (program_under_test.windows)
		GTEST_SKIP() << "Windows clears the console's whole buffer, as cls does";
	std::string command = "seq 200; exec";
	for (const std::string &word : program_under_test.command)
		command += " '" + word + "'";
	Tmux tmux(command);
	tmux.wait_for("Enter your floatnumber (use . and NOT ,):"); // without its blank
	tmux.run({"send-keys", "1", "Enter"});
	std::string shown = tmux.wait_for("As hexadecimal = 3F800000");
	EXPECT_EQ(shown.substr(0, shown.find("\n\n")), "Number: 1.000000\nAs integer: 1065353216\n"
	                                               "As hexadecimal = 3F800000");
	std::string earlier;
	for (int i = 1; i <= 200; i++)
		earlier += std::to_string(i) + "\n";
	std::string history = tmux.screen(true);
	EXPECT_EQ(history.substr(0, earlier.size()), earlier);
}

} // namespace

// Usage: float_inspector_tests [gtest flags]
//            [--windows PROGRAM.exe | --node PROGRAM.js | COMMAND...]
// It tests the program that COMMAND starts: the program itself, or an
// emulator, its arguments and the program. With no command it tests the one
// built beside it; with --windows, the Windows build under Wine; with
// --node, the build for Node.js under node.
int main(int argc, char **argv)
{
	testing::InitGoogleTest(&argc, argv);
	std::signal(SIGPIPE, SIG_IGN); // a program that stops reading is a failed test, not a crash
	std::vector<std::string> words(argv + 1, argv + argc);
	if (words.empty())
		words = {FLOAT_INSPECTOR};
	if (words[0] == "--windows" || words[0] == "--node") {
		if (words.size() != 2) {
			std::fprintf(stderr,
			             "usage: %s [gtest flags]\n"
			             "           [--windows PROGRAM.exe | --node PROGRAM.js | "
			             "COMMAND...]\n",
			             argv[0]);
			return 2;
		}
		program_under_test.windows = words[0] == "--windows";
		program_under_test.node = words[0] == "--node";
		words[0] = program_under_test.windows ? "wine" : "node";
	}
	program_under_test.command = words;
	program_under_test.emulated = words.size() > 1;
	return RUN_ALL_TESTS();
}
