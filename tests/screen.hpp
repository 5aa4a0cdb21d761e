// SPDX-License-Identifier: MIT
// A terminal's screen, emulated with libvterm: what a user sees of the bytes
// a program writes to its terminal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct VTerm;

// What a screen shows: its rows, each without its trailing blanks, and the
// cursor, counted from 0.
struct Shown {
	std::vector<std::string> rows;
	int cursor_row, cursor_column;
	bool cursor_visible;
};

bool operator==(const Shown &a, const Shown &b);
bool operator!=(const Shown &a, const Shown &b);
// The whole screen, a numbered line for each row, then the cursor.
std::ostream &operator<<(std::ostream &os, const Shown &shown);

class Screen
{
      public:
	Screen(int rows, int columns);
	~Screen();
	Screen(const Screen &) = delete;
	Screen &operator=(const Screen &) = delete;

	// Takes bytes as a terminal takes what it is sent.
	void write(const std::string &bytes);
	Shown shown() const;

      private:
	VTerm *vt_;
	int rows_, columns_;
	bool cursor_visible_ = true;
};
