// SPDX-License-Identifier: MIT
#include "screen.hpp"

#include <stdexcept>
#include <vterm.h>

bool operator==(const Shown &a, const Shown &b)
{
	return a.rows == b.rows && a.cursor_row == b.cursor_row &&
	       a.cursor_column == b.cursor_column && a.cursor_visible == b.cursor_visible;
}

bool operator!=(const Shown &a, const Shown &b)
{
	return !(a == b);
}

std::ostream &operator<<(std::ostream &os, const Shown &shown)
{
	os << "\n";
	for (std::size_t row = 0; row < shown.rows.size(); row++)
		os << (row < 9 ? " " : "") << row + 1 << " |" << shown.rows[row] << "\n";
	return os << "cursor at line " << shown.cursor_row + 1 << ", column "
	          << shown.cursor_column + 1 << (shown.cursor_visible ? "" : ", hidden") << "\n";
}

static int set_property(VTermProp property, VTermValue *value, void *user)
{
	if (property == VTERM_PROP_CURSORVISIBLE)
		*static_cast<bool *>(user) = value->boolean != 0;
	return 1;
}

Screen::Screen(int rows, int columns)
    : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns)
{
	if (!vt_)
		throw std::runtime_error("vterm_new failed");
	static VTermScreenCallbacks callbacks; // only the cursor's visibility is wanted
	callbacks.settermprop = set_property;
	vterm_set_utf8(vt_, 1);
	VTermScreen *screen = vterm_obtain_screen(vt_);
	vterm_screen_set_callbacks(screen, &callbacks, &cursor_visible_);
	vterm_screen_reset(screen, 1);
}

Screen::~Screen()
{
	vterm_free(vt_);
}

void Screen::write(const std::string &bytes)
{
	vterm_input_write(vt_, bytes.data(), bytes.size());
}

Shown Screen::shown() const
{
	Shown shown{{}, 0, 0, cursor_visible_};
	VTermScreen *screen = vterm_obtain_screen(vt_);
	for (int row = 0; row < rows_; row++) {
		VTermRect rect = {row, row + 1, 0, columns_};
		// Measured first: a cell may hold several characters.
		std::string text(vterm_screen_get_text(screen, nullptr, 0, rect), '\0');
		vterm_screen_get_text(screen, &text[0], text.size(), rect);
		text.erase(text.find_last_not_of(' ') + 1);
		shown.rows.push_back(text);
	}
	VTermPos cursor;
	vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
	shown.cursor_row = cursor.row;
	shown.cursor_column = cursor.col;
	return shown;
}
