// SPDX-License-Identifier: MIT
// What the end-to-end tests share: the prompt, the reports and their text,
// the table's cases, and the screen of a terminal.
#pragma once

#include "program.hpp"
#include "screen.hpp"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// The tests themselves are in this namespace too, where its nan hides the
// C library's.
namespace suite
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

inline std::string text_of(const Report &r)
{
	return "Number: " + r.number + "\nAs integer: " + r.integer +
	       "\nAs hexadecimal = " + r.hex + "\n";
}

// The whole standard output of a run whose input gives these reports, then ends.
inline std::string transcript(const std::vector<Report> &reports)
{
	std::string out = prompt;
	for (const Report &r : reports)
		out += text_of(r) + prompt;
	return out + "\n";
}

// The field of a bit pattern, worked out another way than the program's.
inline std::string field_of(std::uint32_t bits)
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

inline std::ostream &operator<<(std::ostream &os, const Case &c)
{
	return os << c.name;
}

// The table of typed input and its reports (cases_test.cpp).
extern const std::vector<Case> cases;

inline std::vector<std::string> lines_after(const std::string &out, const std::string &label)
{
	std::vector<std::string> lines;
	for (auto at = out.find(label); at != out.npos; at = out.find(label, at)) {
		at += label.size();
		lines.push_back(out.substr(at, out.find('\n', at) - at));
	}
	return lines;
}
// The screen of a terminal that has been sent only `text` (LF line ends), with
// the cursor at its end.
inline Shown screen_of(const std::string &text)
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
inline Shown shown_on(Screen &screen, Session &t, const Shown &expected)
{
	std::string more;
	while (screen.shown() != expected && !(more = t.read_more()).empty())
		screen.write(more);
	return screen.shown();
}

} // namespace suite
