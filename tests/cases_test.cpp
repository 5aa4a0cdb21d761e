// SPDX-License-Identifier: MIT
// The case tables: typed input and the reports it gives, through pipes and
// files, with each line end; and random lines that must keep the line after
// them.

#include "suite.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gnu/libc-version.h>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace suite
{
namespace
{

// An input as typed-cases.txt writes it: \n, \r, \t, \0 and \\ are those
// bytes, \xHH the byte of two hexadecimal digits, {C*N} the character C N
// times.
std::string unescaped(const std::string &text)
{
	std::string bytes;
	for (std::size_t at = 0; at < text.size(); at++) {
		char c = text[at];
		if (c == '{') {
			std::size_t end = text.find('}', at);
			bytes.append(std::stoul(text.substr(at + 3, end - at - 3)), text[at + 1]);
			at = end;
		} else if (c == '\\' && text[at + 1] == 'x') {
			bytes += static_cast<char>(std::stoi(text.substr(at + 2, 2), nullptr, 16));
			at += 3;
		} else if (c == '\\') {
			char e = text[++at];
			bytes += e == 'n'   ? '\n'
			         : e == 'r' ? '\r'
			         : e == 't' ? '\t'
			         : e == '0' ? '\0'
			                    : e;
		} else {
			bytes += c;
		}
	}
	return bytes;
}

// The cases of typed-cases.txt: a line of a case's name and its input,
// then a line "= NUMBER | INTEGER | HEXADECIMAL" for each report.
std::vector<Case> read_cases(const char *path)
{
	std::vector<Case> read;
	std::ifstream file(path);
	if (!file)
		throw std::runtime_error(std::string("cannot read ") + path);
	std::string line;
	while (std::getline(file, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		if (line.compare(0, 2, "= ") != 0) {
			std::size_t space = line.find(' ');
			read.push_back({line.substr(0, space),
			                space == line.npos ? "" : unescaped(line.substr(space + 1)),
			                {}});
			continue;
		}
		std::size_t first = line.find(" | "), second = line.find(" | ", first + 3);
		read.back().reports.push_back({line.substr(2, first - 2),
		                               line.substr(first + 3, second - first - 3),
		                               line.substr(second + 3)});
	}
	return read;
}

} // namespace

const std::vector<Case> cases = read_cases(TYPED_CASES);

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
