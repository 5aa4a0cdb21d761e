// SPDX-License-Identifier: MIT
// The rounding: an exact reference of the nearest float to a decimal or
// hexadecimal number, and the program's values against it and against values
// worked out by hand.

#include "suite.hpp"

#include <cstdint>
#include <cstdlib>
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

// A non-negative number, digits × 10^tens × 2^twos.
struct Exact {
	Natural digits;
	int tens, twos;
};

// A decimal number, or a hexadecimal one after its 0x.
Exact parse(const std::string &text, bool hexadecimal)
{
	const std::string digits = "0123456789abcdef";
	Exact x{{0}, 0, 0};
	int &power = hexadecimal ? x.twos : x.tens;
	bool in_fraction = false;
	std::size_t at = 0;
	for (; at < text.size() && (text[at] | 0x20) != (hexadecimal ? 'p' : 'e'); at++) {
		if (text[at] == '.') {
			in_fraction = true;
			continue;
		}
		std::size_t digit = digits.find(static_cast<char>(text[at] | 0x20));
		multiply_add(x.digits, hexadecimal ? 16 : 10, static_cast<std::uint32_t>(digit));
		power -= in_fraction ? (hexadecimal ? 4 : 1) : 0;
	}
	if (at < text.size())
		power += std::stoi(text.substr(at + 1));
	return x;
}

// Compares d with m × 2^q.
int compare(const Exact &d, std::uint64_t m, int q)
{
	Natural left = d.digits,
	        right = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
	multiply_by_power(d.tens >= 0 ? left : right, 10, std::abs(d.tens));
	multiply_by_power(d.twos >= q ? left : right, 2, std::abs(d.twos - q));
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

// The 32 bits of the float nearest to `text`, decimal or hexadecimal, ties
// to even, worked out with exact integers.
std::int32_t nearest_float_bits(const std::string &text)
{
	bool negative = text[0] == '-';
	std::string number = text.substr(text[0] == '-' || text[0] == '+');
	bool hexadecimal = number.size() > 1 && number[0] == '0' && (number[1] | 0x20) == 'x';
	Exact d = parse(hexadecimal ? number.substr(2) : number, hexadecimal);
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
		Exact twice = d;
		twice.twos++;
		int side = compare(twice, m + m_high, q);
		if (side > 0 || (side == 0 && (low & 1) != 0))
			bits = high;
	}
	return static_cast<std::int32_t>(bits | (negative ? 0x80000000u : 0));
}

// A random decimal, or hexadecimal, number: up to 12 digits before and after
// the point, or 16 hexadecimal digits, 64 bits, more than a float keeps; an
// exponent or none, from far below 2^-149 to beyond the largest float.
std::string random_number(std::mt19937 &rng, bool hexadecimal)
{
	const std::string digits = hexadecimal ? "0123456789abcdefABCDEF" : "0123456789";
	auto pick = [&rng](int low, int high) {
		return std::uniform_int_distribution<int>(low, high)(rng);
	};
	int last = static_cast<int>(digits.size()) - 1;
	auto digit = [&]() { return digits[static_cast<std::size_t>(pick(0, last))]; };
	int most = hexadecimal ? 16 : 12;
	std::string s = pick(0, 2) == 0 ? "" : pick(0, 1) ? "-" : "+";
	if (hexadecimal)
		s += pick(0, 1) ? "0x" : "0X";
	int whole = pick(0, most), fraction = pick(0, most);
	if (whole + fraction == 0)
		whole = 1;
	for (int i = 0; i < whole; i++)
		s += digit();
	if (fraction > 0 || pick(0, 1)) {
		s += '.';
		for (int i = 0; i < fraction; i++)
			s += digit();
	}
	if (pick(0, 1)) {
		int exponent = hexadecimal ? pick(-220, 140) : pick(-50, 40);
		s += hexadecimal ? (pick(0, 1) ? "p" : "P") : (pick(0, 1) ? "e" : "E");
		s += (exponent >= 0 && pick(0, 1) ? "+" : "") + std::to_string(exponent);
	}
	return s;
}

// Random numbers, each against the exact reference.
void expect_exact_rounding(bool hexadecimal, unsigned seed)
{
	std::mt19937 rng(seed);
	std::vector<std::string> numbers(3000);
	std::string input;
	for (auto &number : numbers) {
		number = random_number(rng, hexadecimal);
		input += number + "\n";
	}
	Outcome r = run(input);
	ASSERT_EQ(r.status, 0);
	std::vector<std::string> integers = lines_after(r.out, "As integer: ");
	ASSERT_EQ(integers.size(), numbers.size());
	for (std::size_t i = 0; i < numbers.size(); i++)
		EXPECT_EQ(integers[i], std::to_string(nearest_float_bits(numbers[i])))
		    << numbers[i];
}

TEST(Conversion, RandomDecimalsAgreeWithExactRounding)
{
	expect_exact_rounding(false, 20261220);
}

TEST(Conversion, RandomHexadecimalsAgreeWithExactRounding)
{
	expect_exact_rounding(true, 20261222);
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
		auto [halfway, places] = halfway_after(low);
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

// Hexadecimal floats, each rounded once, worked out by hand in units of
// 2^-149 for the subnormals, of the last bit for the others.
const std::pair<std::string, std::uint32_t> hand_worked_hexadecimals[] = {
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

// The reference itself, on the numbers whose bits were worked out apart from
// it: the table's decimal and hexadecimal numbers (halfway cases,
// subnormals, overflow) and the hexadecimal floats worked out by hand.
TEST(Conversion, ReferenceAgreesWithWhatWasWorkedOutByHand)
{
	int checked = 0;
	for (const Case &c : cases) {
		// A number on a line of its own.
		std::string text = c.input.substr(0, c.input.find('\n'));
		std::size_t hex = text.find("0x");
		const char *allowed =
		    hex == 0 || hex == 1 ? "0123456789abcdefxp+-.ABCDEF" : "0123456789+-.eE";
		if (c.reports.size() != 1 || text.empty() || text.size() > 100 ||
		    c.input != text + "\n" || text.find_first_not_of(allowed) != text.npos)
			continue;
		EXPECT_EQ(std::to_string(nearest_float_bits(text)), c.reports[0].integer) << c.name;
		checked++;
	}
	EXPECT_GE(checked, 25);
	for (const auto &line : hand_worked_hexadecimals)
		EXPECT_EQ(nearest_float_bits(line.first), static_cast<std::int32_t>(line.second))
		    << line.first;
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

// The digits of m × 2^q, whose places are -q for q < 0: m × 5^-q or m × 2^q.
std::string exact_digits(std::uint64_t m, int q)
{
	Natural n = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
	multiply_by_power(n, q < 0 ? 5 : 2, std::abs(q));
	return decimal_digits(n);
}

// The exact value m × 2^q as a decimal: its digits, then e-P for P places.
std::string exact_decimal(std::uint64_t m, int q)
{
	return exact_digits(m, q) + (q < 0 ? "e-" + std::to_string(-q) : "");
}

// m × 2^q in fixed notation, rounded once to six decimals, ties to even.
std::string six_decimals(std::uint64_t m, int q)
{
	std::string digits = exact_digits(m, q);
	int places = q < 0 ? -q : 0;
	if (places < 6) {
		digits += std::string(static_cast<std::size_t>(6 - places), '0');
		places = 6;
	}
	// Zeros in front, so that the digits kept hold one before the point.
	if (digits.size() < static_cast<std::size_t>(places) + 1)
		digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
	std::size_t kept = digits.size() - static_cast<std::size_t>(places - 6);
	std::string dropped = digits.substr(kept);
	digits.erase(kept);
	if (!dropped.empty()) {
		bool half = dropped[0] == '5' && dropped.find_first_not_of('0', 1) == dropped.npos;
		bool odd = (digits.back() - '0') % 2 != 0;
		if (dropped[0] > '5' || (dropped[0] == '5' && !half) || (half && odd))
			digits = incremented(digits);
	}
	return digits.substr(0, digits.size() - 6) + "." + digits.substr(digits.size() - 6);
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

// Numbers of 10^5, 10^6 and 10^7 digits, and exponents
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
	for (std::size_t n : {100000, 1000000, 10000000})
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

// Numbers of more than 120 significant digits, which the program cuts to 120
// and a digit that says whether any after them is not zero, at the
// magnitudes either side of where it gives infinity or zero without
// rounding them: 10^38 and 10^39, 10^-46 and 10^-47. Beside the overflow
// threshold (2^24 - 1/2) × 2^104 and half the least subnormal, 2^-150, each
// written in full, with a last digit far out either way, against the exact
// reference.
TEST(Conversion, LongNumbersBesideTheEndsOfTheRange)
{
	const std::string threshold = "340282356779733661637539395458142568448";
	const std::string half_least =
	    "0.000000000000000000000000000000000000000000000700649232162408535461"
	    "864791644958065640130970938257885878534141944895541342930300743319094"
	    "181060791015625";
	const std::string zeros(130, '0'), nines(130, '9');
	std::vector<std::pair<std::string, std::uint32_t>> lines;
	for (const std::string &text :
	     {decremented(threshold) + "." + nines, threshold + "." + zeros + "1",
	      "1." + zeros + "1e39", "-9." + nines + "e38", half_least + zeros + "1",
	      "-" + half_least + zeros, decremented(half_least) + nines, "9." + nines + "e-47",
	      "-1." + zeros + "1e-47"})
		lines.push_back({text, static_cast<std::uint32_t>(nearest_float_bits(text))});
	expect_bits(lines);
}

// The hexadecimal floats worked out by hand, above, each rounded once.
TEST(Conversion, HexadecimalFloatsRoundedOnce)
{
	expect_bits({std::begin(hand_worked_hexadecimals), std::end(hand_worked_hexadecimals)});
}

// Exponents beyond any integer type, and exponents that the digits make up
// for: 2500 zeros are 10,000 bits, 25,000,000 are 10^8.
TEST(Conversion, HexadecimalExponentsOfAnySize)
{
	const std::string zeros(25000000, '0');
	expect_bits({
	    {"0x1" + std::string(2500, '0') + "p-10000", 0x3F800000},
	    {"0x0." + std::string(2499, '0') + "1p+10000", 0x3F800000},
	    {"0x1" + zeros + "p-100000000", 0x3F800000},
	    // 2^(10^9 - 10^8) and 2^(10^8 - 10^9).
	    {"0x0." + zeros.substr(1) + "1p+1000000000", 0x7F800000},
	    {"0x1" + zeros + "p-1000000000", 0},
	    {"0x1p+99999999999999999999999999999", 0x7F800000},
	    {"-0x1p-99999999999999999999999999999", 0x80000000},
	    // Zeros before an exponent's digits add nothing.
	    {"0x1p+00000000000000000000000000000001", 0x40000000},
	});
}

// The value lines of hard cases, each worked out by hand from the float's
// exact value: the ties at the seventh decimal, which are the odd multiples
// of 2^-7 (7 decimals: 2^-7 = 0.0078125) and go to the even sixth; values
// just either side of half a millionth and of 0.9999995; subnormals and -0,
// whose sign stays; whole numbers at 2^32, 2^64 and 10^9, and the largest
// float's 39 digits.
TEST(Value, HardCasesWrittenAsPrintfWritesThem)
{
	const Report reports[][1] = {
	    {{"0.007812", "1006632960", "3C000000"}},   // 1/128 = 0.0078125
	    {{"-0.007812", "-1140850688", "BC000000"}}, // -1/128
	    {{"0.023438", "1019215872", "3CC00000"}},   // 3/128 = 0.0234375
	    {{"0.992188", "1065222144", "3F7E0000"}},   // 127/128 = 0.9921875
	    {{"1.007812", "1065418752", "3F810000"}},   // 1 + 1/128
	    {{"65535.007812", "1199570690", "477FFF02"}},
	    {{"131071.992188", "1207959551", "47FFFFFF"}},  // 2^17 - 2^-7
	    {{"-131071.976562", "-939524099", "C7FFFFFD"}}, // -(2^17 - 3 × 2^-7)
	    // 4.9999999873762135e-7, 4.9999994189420249e-7, 5.0000005558104021e-7
	    {{"0.000000", "889599933", "350637BD"}},
	    {{"0.000000", "889599932", "350637BC"}},
	    {{"0.000001", "889599934", "350637BE"}},
	    // 2^-21 and the float below it: below half a millionth
	    {{"0.000000", "889192448", "35000000"}},
	    {{"0.000000", "889192447", "34FFFFFF"}},
	    // 0.999999523162841796875, 0.99999994039535522 (1 - 2^-24), and
	    // 9.99999904632568359375
	    {{"1.000000", "1065353208", "3F7FFFF8"}},
	    {{"1.000000", "1065353215", "3F7FFFFF"}},
	    {{"9.999999", "1092616191", "411FFFFF"}},
	    {{"0.000000", "1", ".......1"}},
	    {{"-0.000000", "-2147483647", "80000001"}},
	    {{"0.000000", "8388607", "..7FFFFF"}},
	    {{"0.000000", "8388608", "..800000"}},
	    {{"-0.000000", "-2147483648", "80000000"}},
	    {{"8388607.500000", "1258291199", "4AFFFFFF"}},
	    {{"4294967296.000000", "1333788672", "4F800000"}},
	    {{"18446744073709551616.000000", "1602224128", "5F800000"}},
	    {{"18446746272732807168.000000", "1602224129", "5F800001"}},
	    {{"1000000000.000000", "1315859240", "4E6E6B28"}},
	    {{"999999988484154753734934528.000000", "1817103247", "6C4ECB8F"}},
	    {{"-340282346638528859811704183484516925440.000000", "-8388609", "FF7FFFFF"}},
	    {{"    -inf", "-8388608", "FF800000"}},
	};
	std::string input;
	std::vector<Report> expected;
	for (const auto &report : reports) {
		// The text of the float's value, read back exactly.
		auto bits = static_cast<std::uint32_t>(std::stoll(report[0].integer));
		std::uint64_t m;
		int q;
		value_of(bits & 0x7FFFFFFF, m, q);
		input += (bits >> 31 ? "-" : "") + exact_decimal(m, q) + "\n";
		expected.push_back(report[0]);
	}
	Outcome r = run(input);
	EXPECT_EQ(r.out, transcript(expected));
	EXPECT_EQ(r.status, 0);
}

// The value lines of random bit patterns, each value given exactly and its
// six decimals rounded by the test's own decimal arithmetic.
TEST(Value, RandomPatternsRoundedOnceToSixDecimals)
{
	std::mt19937 rng(20261222);
	std::uniform_int_distribution<std::uint32_t> finite(0, 0x7F7FFFFF);
	std::string input;
	std::vector<std::string> texts, expected;
	for (int i = 0; i < 3000; i++) {
		std::uint32_t bits = finite(rng);
		// Half of them from 2^-21 to 2^24, where the decimals show.
		if (i % 2 != 0)
			bits = 0x35000000 + bits % (0x4B800000 - 0x35000000);
		std::uint64_t m;
		int q;
		value_of(bits, m, q);
		std::string sign = i % 3 == 0 ? "-" : "";
		texts.push_back(sign + exact_decimal(m, q));
		expected.push_back(sign + six_decimals(m, q));
		input += texts.back() + "\n";
	}
	Outcome r = run(input);
	ASSERT_EQ(r.status, 0);
	std::vector<std::string> numbers = lines_after(r.out, "Number: ");
	ASSERT_EQ(numbers.size(), texts.size());
	for (std::size_t i = 0; i < texts.size(); i++)
		EXPECT_EQ(numbers[i], expected[i]) << texts[i];
}

} // namespace
} // namespace suite
