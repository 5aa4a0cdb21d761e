// SPDX-License-Identifier: MIT
// The case tables: typed input and the reports it gives, through pipes and
// files, with each line end; and random lines that must keep the line after
// them.

#include "suite.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <gnu/libc-version.h>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace suite
{
namespace
{

const std::string many_digits(100000, '7');

} // namespace

const std::vector<Case> cases = {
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
    // The sign the last byte of the C library's first read of 4 KiB, the
    // letter after it the first of the next: a word cut by the end of a
    // read is taken whole.
    {"sign_at_the_end_of_a_read", std::string(4095, ' ') + "-x\n5\n", {zero, five}},
    // The same where the program reads blocks of 64 KiB itself.
    {"number_across_the_end_of_a_block",
     std::string(65534, ' ') + "-2.5\n5\n",
     {{"-2.500000", "-1071644672", "C0200000"}, five}},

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
    // A point, or a sign and a point, with no digit is no number, whatever
    // follows it.
    {"lone_point", ". 5\n1\n", {zero, one}},
    {"signed_lone_point", "-. 5\n1\n", {zero, one}},
    {"point_then_exponent", ".e5 5\n1\n", {zero, one}},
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

namespace
{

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

// Whether every word of the input is a plain decimal number, which is read
// whole whatever ends its line: then a carriage return for a line feed
// changes nothing. Where a read fails, the rest of its line is dropped up
// to the line's end, and where a text is a number only in part, the C
// library decides what it takes.
bool is_plain_number(const std::string &word)
{
	// A sign, digits with at most one point, and an exponent with digits.
	std::size_t at = word[0] == '+' || word[0] == '-', digits = 0;
	auto run = [&](std::size_t &count) {
		for (; at < word.size() && std::isdigit(static_cast<unsigned char>(word[at])); at++)
			count++;
	};
	run(digits);
	if (at < word.size() && word[at] == '.') {
		at++;
		run(digits);
	}
	if (digits > 0 && at < word.size() && (word[at] | 0x20) == 'e') {
		std::size_t exponent = 0;
		at += 1 + (at + 1 < word.size() && (word[at + 1] == '+' || word[at + 1] == '-'));
		run(exponent);
		if (exponent == 0)
			return false;
	}
	return digits > 0 && at == word.size();
}

bool only_plain_numbers(const std::string &input)
{
	const char *blanks = " \t\n\v\f\r";
	for (std::size_t at = input.find_first_not_of(blanks); at != std::string::npos;) {
		std::size_t end = input.find_first_of(blanks, at);
		if (!is_plain_number(input.substr(at, end - at)))
			return false;
		at = end == std::string::npos ? end : input.find_first_not_of(blanks, end);
	}
	return true;
}

// The cases where it can change something, with a carriage return alone for
// each line feed, as Excel for Mac saves its "CSV (Macintosh)".
std::vector<Case> with_cr_line_ends()
{
	std::vector<Case> kept;
	for (Case c : with_words_cut_short()) {
		if (only_plain_numbers(c.input))
			continue;
		std::replace(c.input.begin(), c.input.end(), '\n', '\r');
		kept.push_back(c);
	}
	return kept;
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
	// musl's scanf drops the sign.
	Report negative = {"    -nan", "-4194304", "FFC00000"};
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
		EXPECT_EQ(negative, value < 0) << report;
	}
	EXPECT_EQ(out.substr(at), "\n");
	return count;
}

// Numbers' texts of each size that the program's input buffer takes, from
// its first block of 64 KiB, the sizes around it, and a number after them:
// a NaN with its parentheses, which the C library is given as it is, and a
// decimal number, which the program takes itself. Each starts where the
// ones before it left off, so that the buffer is also moved before it
// grows. (The sanitizers' legs see a read or write beyond the buffer.)
TEST(Hostile, TextsOfEachBufferSizeAndAroundIt)
{
	const Report half = {"0.500000", "1056964608", "3F000000"};
	// musl, and a glibc newer than 2.36, take the parentheses with the NaN;
	// the others take "nan", and the rest is text that is not a number.
	bool takes_parentheses = program_under_test.node || glibc_after_2_36();
	std::string input;
	std::vector<Report> reports;
	for (std::size_t size = 65536; size <= 262144; size *= 2)
		for (std::size_t length : {size - 1, size, size + 1}) {
			input += "nan(" + std::string(length - 5, '0') + ")\n";
			reports.push_back(nan);
			if (!takes_parentheses)
				reports.push_back(zero);
			input += "0.5" + std::string(length - 3, '0') + "\n";
			reports.push_back(half);
		}
	Outcome r = run(input + "5\n");
	reports.push_back(five);
	EXPECT_EQ(r.out, transcript(reports));
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);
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

} // namespace
} // namespace suite
