// SPDX-License-Identifier: MIT
// float-inspector: shows how a decimal number is stored as an IEEE 754
// single-precision value: the value as stored, its 32 bits read as a signed
// integer, and the same bits in hexadecimal with dots for the leading zeros.

#if defined(_MSC_VER) && !defined(_CRT_SECURE_NO_WARNINGS)
#define _CRT_SECURE_NO_WARNINGS // scanf and strerror are used as standard C defines them
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fast_float/fast_float.h"

// ---- Platform layer: the only code that differs between systems ----------

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

// The bit view of the value. A float read or written through a plain
// std::uint32_t* breaks the aliasing rule; GCC and Clang document that
// accesses through a may_alias type are exempt from type-based alias
// analysis, and MSVC does not optimise on type-based aliasing.
#if defined(__GNUC__)
typedef std::uint32_t __attribute__((__may_alias__)) float_bits;
#else
typedef std::uint32_t float_bits;
#endif

static bool flush_prompt; // someone may be reading the output as it comes, waiting to type
static bool show_clear;   // someone types at a terminal that can take the clear

#ifdef _WIN32

static void platform_start()
{
	HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
	HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
	DWORD mode;
	DWORD output_type = GetFileType(out);
	bool input_is_console = GetConsoleMode(in, &mode) != 0;
	bool input_can_wait = GetFileType(in) != FILE_TYPE_DISK;
	bool output_is_console = GetConsoleMode(out, &mode) != 0;
	// NUL is a character device that is not a console; nobody reads it.
	bool output_is_file =
	    output_type == FILE_TYPE_DISK || (output_type == FILE_TYPE_CHAR && !output_is_console);

	flush_prompt = input_can_wait && (input_is_console || !output_is_file);
	// Cleared only for someone who types: a file or a pipe on the input
	// would have each report clear away the one before.
	show_clear = input_is_console && output_is_console;
}

// Clears the codes that earlier calls left, before the reads of a cycle. A
// console call that fails, as GetConsoleMode does above on a handle that is
// not a console, leaves its code behind, and a read that fails within the C
// library alone, with no system call of its own, would be named by it.
static void forget_failure()
{
	errno = 0;
	SetLastError(0);
}

// The system's own words for why the last read or write failed, or null
// where it gave none.
static const char *failure_cause()
{
	static char text[512];
	DWORD code = GetLastError();
	DWORD length = 0;

	if (code != 0)
		length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
		                        nullptr, code, 0, text, sizeof text, nullptr);
	if (length == 0)
		return errno != 0 ? std::strerror(errno) : nullptr;
	// One line, without the line end the system puts after it.
	for (DWORD i = 0; i < length; i++)
		if (text[i] == '\r' || text[i] == '\n')
			text[i] = ' ';
	while (length > 0 && text[length - 1] == ' ')
		text[--length] = '\0';
	return text;
}

// The next byte of a word of standard input, or EOF.
static int word_byte()
{
	return std::getchar();
}

static void clear_terminal()
{
	HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
	CONSOLE_SCREEN_BUFFER_INFO info;
	COORD home = {0, 0};
	DWORD cells, written;

	if (!show_clear)
		return;
	std::fflush(stdout);
	if (!GetConsoleScreenBufferInfo(out, &info))
		return;
	cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
	FillConsoleOutputCharacterA(out, ' ', cells, home, &written);
	FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &written);
	SetConsoleCursorPosition(out, home);
}

#else

static bool is_null_device(const struct stat &file)
{
	struct stat null;
	return S_ISCHR(file.st_mode) && stat("/dev/null", &null) == 0 &&
	       file.st_rdev == null.st_rdev;
}

static void platform_start()
{
	struct stat in, out;
	bool input_is_terminal = isatty(STDIN_FILENO) != 0;
	bool input_can_wait = fstat(STDIN_FILENO, &in) != 0 || !S_ISREG(in.st_mode);
	bool output_is_file =
	    fstat(STDOUT_FILENO, &out) == 0 && (S_ISREG(out.st_mode) || is_null_device(out));
	const char *term = std::getenv("TERM");

	flush_prompt = input_can_wait && (input_is_terminal || !output_is_file);
	// Cleared only for someone who types: a file or a pipe on the input
	// would have each report clear away the one before. A dumb terminal,
	// or one that is not named, would show the escape sequences as text.
	show_clear = input_is_terminal && isatty(STDOUT_FILENO) != 0 && term != nullptr &&
	             *term != '\0' && std::strcmp(term, "dumb") != 0;
#ifdef __EMSCRIPTEN__
	// Emscripten's C library buffers standard output by lines whatever it
	// is: a pipe or a file would take ten writes for each number. They take
	// it in blocks of the size glibc gives them.
	static char block[4096];
	if (isatty(STDOUT_FILENO) == 0)
		std::setvbuf(stdout, block, _IOFBF, sizeof block);
#endif
}

// The next byte of a word of standard input, or EOF: without taking the
// stream's lock for each of a long word's millions of bytes.
static int word_byte()
{
	return getc_unlocked(stdin);
}

// Each call that fails sets errno, and it is read only after one has.
static void forget_failure() {}

static const char *failure_cause()
{
	return errno != 0 ? std::strerror(errno) : nullptr;
}

static void clear_terminal()
{
	// Home, then erase the screen, as clear -x does on xterm-compatible
	// terminals. The scrollback is the user's, and is left alone.
	if (show_clear)
		std::fputs("\033[H\033[2J", stdout);
}

#endif

// White space as scanf and isspace() have it in the C locale, which the
// program keeps.
static bool is_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

static bool is_line_end(int c)
{
	return c == '\n' || c == '\r';
}

// ---- The program ----------------------------------------------------------

static std::int32_t rr;          // letter offset: added to digit codes beyond '9'
static std::int32_t j;           // position in Resultat
static std::int32_t nibbl;       // character code of the digit being placed
static float als_gleitkomma;     // the number as read
static float_bits *p;            // the bits of als_gleitkomma, read and written in place
static std::uint8_t Resultat[9]; // the hexadecimal field: eight positions and a zero

// Ends the program, naming the cause of the failure where the system gives
// one, and otherwise what failed.
[[noreturn]] static void fail(const char *stream, const char *what_failed)
{
	const char *cause = failure_cause();

	std::fprintf(stderr, "float-inspector: %s: %s\n", stream, cause ? cause : what_failed);
	std::exit(1);
}

// Ends the program once a write to standard output has failed.
static void check_output()
{
	if (std::ferror(stdout))
		fail("standard output", "writing failed");
}

// The next character of standard input, or EOF at its end. A read that
// fails ends the program.
static int next_char()
{
	int c = std::getchar();
	if (c == EOF && std::ferror(stdin))
		fail("standard input", "reading failed");
	return c;
}

// Drops the rest of a line: up to a \n, a \r or a \r\n, whose \n is then
// white space to the next read.
static void drop_line()
{
	int c;
	do
		c = next_char();
	while (!is_line_end(c) && c != EOF);
}

// Reads the input for as long as it matches `mark`, and puts back the first
// byte that does not; returns how many matched.
static std::size_t take(const unsigned char *mark, std::size_t length)
{
	for (std::size_t i = 0; i < length; i++) {
		int c = next_char();
		if (c != mark[i]) {
			if (c != EOF)
				std::ungetc(c, stdin);
			return i;
		}
	}
	return length;
}

// A UTF-8 byte-order mark, which some Windows editors put at the start of a
// text file, is skipped there. A UTF-16 one, either way round, as Windows
// PowerShell 5.1's ">" writes, ends the program: each character would give
// reports of zero. Returns false when the input began with only a part of a
// mark: text that is not a number.
static bool skip_byte_order_mark()
{
	static const unsigned char utf8[] = {0xEF, 0xBB, 0xBF};
	static const unsigned char utf16[][2] = {{0xFF, 0xFE}, {0xFE, 0xFF}};
	std::size_t matched;

	for (const auto &mark : utf16) {
		matched = take(mark, sizeof mark);
		if (matched == sizeof mark) {
			// The prompt first, as before a read that fails, which a
			// terminal then shows on its line; Emscripten's exit would
			// leave it in its buffer.
			std::fflush(stdout);
			std::fputs(
			    "float-inspector: standard input: the input is UTF-16; save it as "
			    "UTF-8 or ANSI instead (in Notepad: Save As, Encoding UTF-8; in "
			    "PowerShell: Out-File -Encoding ascii)\n",
			    stderr);
			std::exit(1);
		}
		if (matched > 0)
			return false;
	}
	matched = take(utf8, sizeof utf8);
	return matched == 0 || matched == sizeof utf8;
}

// The word being read: the text up to the next white space, where no
// number's text holds any. The next number's text begins at word_at.
static char *word;
static std::size_t word_size, word_length, word_at;

// Reads the next word of the input into `word`, and leaves the white space
// after it unread. Returns false at the end of input. A word too long for
// the memory ends the program, as a read that fails.
static bool read_word()
{
	int c;

	do
		c = next_char();
	while (is_space(c));
	word_length = word_at = 0;
	if (c == EOF)
		return false;
	do {
		if (word_length + 1 >= word_size) {
			std::size_t size = word_size ? 2 * word_size : 256;
			char *grown = size > word_size
			                  ? static_cast<char *>(std::realloc(word, size))
			                  : nullptr;
			if (grown == nullptr) {
				errno = ENOMEM;
				fail("standard input", "reading failed");
			}
			word = grown;
			word_size = size;
		}
		word[word_length++] = static_cast<char>(c);
		c = word_byte();
	} while (c != EOF && !is_space(c));
	if (c == EOF && std::ferror(stdin))
		fail("standard input", "reading failed");
	if (c != EOF)
		std::ungetc(c, stdin);
	word[word_length] = '\0';
	return true;
}

static bool is_digit(char c)
{
	return c >= '0' && c <= '9';
}

static const char *skip_sign(const char *s)
{
	return *s == '+' || *s == '-' ? s + 1 : s;
}

static const char *skip_digits(const char *s)
{
	while (is_digit(*s))
		s++;
	return s;
}

// The length of the decimal number that `s` begins with, or 0 where it does
// not begin with one that every C library takes alike: a sign or none,
// digits with at most one point, an exponent with digits or none, then
// nothing that could go on a number.
static std::size_t plain_length(const char *s)
{
	const char *whole = skip_sign(s), *t = skip_digits(whole);
	bool digits = t > whole;

	if (*t == '.') {
		const char *fraction = t + 1;
		t = skip_digits(fraction);
		digits = digits || t > fraction;
	}
	if (!digits)
		return 0;
	if (*t == 'e' || *t == 'E') {
		const char *exponent = skip_sign(t + 1);
		t = skip_digits(exponent);
		if (t == exponent)
			return 0;
	}
	if (*t != '\0' && std::strchr("0123456789.eExXpP", *t) != nullptr)
		return 0;
	return static_cast<std::size_t>(t - s);
}

// A length of `s` that no C library's scanf takes more of: a sign, then an
// infinity's or a NaN's letters with the parentheses of a NaN, or a decimal
// or hexadecimal number with one point and its exponent. It keeps sscanf
// from going through the rest of a long word at each number.
static std::size_t extent(const char *s)
{
	const char *t = skip_sign(s);
	bool hexadecimal = t[0] == '0' && (t[1] == 'x' || t[1] == 'X');

	if (std::isalpha(static_cast<unsigned char>(*t))) {
		for (int letters = 0; letters < 8 && std::isalpha(static_cast<unsigned char>(*t));
		     letters++)
			t++;
		if (*t == '(')
			while (*t != '\0' && *t++ != ')')
				;
		return static_cast<std::size_t>(t - s);
	}
	if (hexadecimal)
		t += 2;
	for (int part = 0; part < 2; part++) {
		while (hexadecimal ? std::isxdigit(static_cast<unsigned char>(*t)) : is_digit(*t))
			t++;
		if (part == 0 && *t == '.')
			t++;
	}
	if (hexadecimal ? *t == 'p' || *t == 'P' : *t == 'e' || *t == 'E')
		t = skip_digits(skip_sign(t + 1));
	return static_cast<std::size_t>(t - s);
}

static int hex_digit(char c)
{
	return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The float nearest to the hexadecimal number [s, end), taken by scanf
// after its "0x": ties to even, subnormals, overflow to infinity.
static float hexadecimal_value(const char *s, const char *end)
{
	std::uint64_t m = 0; // the leading digits, below 2^60: the value is m × 2^e,
	std::int64_t e = 0;  // and a little more where a digit that is not
	bool sticky = false; // zero was dropped
	bool point = false;

	for (; s < end && *s != 'p' && *s != 'P'; s++) {
		if (*s == '.') {
			point = true;
			continue;
		}
		int digit = hex_digit(*s);
		if (m >> 56 == 0) {
			m = m * 16 + static_cast<std::uint64_t>(digit);
			e -= point ? 4 : 0;
		} else {
			sticky = sticky || digit != 0;
			e += point ? 0 : 4;
		}
	}
	if (s < end && ++s < end) {
		bool negative = *s == '-';
		std::int64_t exponent = 0;
		for (s = skip_sign(s); s < end; s++)
			if (exponent < 100000000)
				exponent = exponent * 10 + (*s - '0');
		e += negative ? -exponent : exponent;
	}
	if (m == 0)
		return 0;
	int top = 63;
	while (m >> top == 0)
		top--;
	// The value lies in [2^(top + e), 2^(top + e + 1)); its last bit kept is
	// that of 2^low, 24 bits down, or 2^-149 for a subnormal.
	if (top + e > 127)
		return HUGE_VALF;
	if (top + e < -150) // below half of 2^-149
		return 0;
	std::int64_t low = std::max<std::int64_t>(top + e - 23, -149);
	std::int64_t shift = low - e;
	std::uint64_t kept = m;
	if (shift > 0) {
		std::uint64_t below = m & ((std::uint64_t{1} << shift) - 1);
		std::uint64_t half = std::uint64_t{1} << (shift - 1);
		kept = m >> shift;
		if (below > half || (below == half && (sticky || (kept & 1) != 0)))
			kept++;
	} else {
		kept <<= -shift;
	}
	// A carry into bit 24, or into bit 23 of a subnormal, moves the
	// exponent up by itself.
	std::uint64_t bits = (static_cast<std::uint64_t>(low + 149) << 23) + kept;
	if (bits >= 0x7F800000)
		return HUGE_VALF;
	float value;
	std::uint32_t bits32 = static_cast<std::uint32_t>(bits);
	std::memcpy(&value, &bits32, sizeof value);
	return value;
}

// The float nearest to the number taken, [s, end), by the program itself or
// by sscanf: its text read again, as the C libraries do not all round it
// right. An infinity or a NaN keeps the C library's value.
static void store_nearest(const char *s, const char *end)
{
	bool negative = *s == '-';
	float value = 0;

	s = skip_sign(s);
	if (!is_digit(*s) && *s != '.')
		return;
	if (end - s >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
		value = hexadecimal_value(s + 2, end);
	else
		fast_float::from_chars(s, end, value);
	als_gleitkomma = negative ? -value : value;
}

// Reads the next number into als_gleitkomma: its text as scanf's "%f" would
// take it, then its value correctly rounded. Returns 1 when it stored one; 0
// when the text was not a number, and then the rest of its line is dropped;
// EOF at the end of input. A read that fails ends the program.
static int read_number()
{
	static bool at_start = true;

	if (at_start) {
		at_start = false;
		if (!skip_byte_order_mark()) {
			drop_line();
			return 0;
		}
	}
	if (word_at == word_length && !read_word())
		return EOF;
	char *text = word + word_at;
	std::size_t rest = word_length - word_at;
	std::size_t taken = plain_length(text);
	if (taken == 0) {
		// What the C library takes of any other text, given the character
		// after what it can take, which it looks at to see the text end,
		// as it would in the stream. A NUL byte ends the text for
		// sscanf, as it is not a number.
		std::size_t cut = std::min(extent(text) + 1, rest);
		char saved = text[cut];
		int length = 0;
		text[cut] = '\0';
		if (std::sscanf(text, "%f%n", &als_gleitkomma, &length) == 1)
			taken = static_cast<std::size_t>(length);
		text[cut] = saved;
	}
	if (taken == 0) {
		word_at = word_length;
		drop_line();
		return 0;
	}
	word_at += taken;
	store_nearest(text, text + taken);
	return 1;
}

// ---- The report ------------------------------------------------------------

// The report is put together here, as printf's "%8.6f" and "%d" would write
// it, and written to standard output in one piece. The longest has 106
// characters.
static char report[128];
static std::size_t report_length;

static void put_text(const char *text)
{
	std::size_t length = std::strlen(text);
	std::memcpy(report + report_length, text, length);
	report_length += length;
}

// Exactly `count` decimal digits of `value`, leading zeros included.
static void put_digits(std::uint32_t value, int count)
{
	for (int i = count; i-- > 0;) {
		report[report_length + static_cast<std::size_t>(i)] =
		    static_cast<char>('0' + value % 10);
		value /= 10;
	}
	report_length += static_cast<std::size_t>(count);
}

static void put_integer(std::int32_t value)
{
	char *end = report + sizeof report;
	report_length = static_cast<std::size_t>(
	    std::to_chars(report + report_length, end, value).ptr - report);
}

// The value of the float whose bits these are, exactly, rounded once to six
// decimals, ties to even, as printf's "%8.6f" writes the float widened to
// double. The value is m × 2^e, m below 2^24: a whole number below 2^128
// for e >= 0, and otherwise one whose millionths m × 10^6 × 2^e are worked
// out in 64 bits.
static void put_value(std::uint32_t bits)
{
	std::uint32_t biased = bits >> 23 & 0xFF;
	std::uint32_t fraction = bits & 0x7FFFFF;
	std::uint64_t m = biased == 0 ? fraction : fraction | 0x800000;
	int e = biased == 0 ? -149 : static_cast<int>(biased) - 150;
	std::uint32_t whole[5] = {0}; // in nine-digit limbs, least significant first
	std::uint32_t millionths = 0;
	const std::uint32_t limb = 1000000000;

	if (biased == 0xFF) {
		// A finite value has eight characters at least, as 0.000000 has.
		put_text(bits >> 31 ? "    -" : "     ");
		put_text(fraction == 0 ? "inf" : "nan");
		return;
	}
	if (bits >> 31)
		put_text("-");
	if (e >= 0) {
		whole[0] = static_cast<std::uint32_t>(m);
		for (int step; e > 0; e -= step) {
			step = std::min(e, 32);
			std::uint64_t carry = 0;
			for (std::uint32_t &part : whole) {
				carry += std::uint64_t{part} << step;
				part = static_cast<std::uint32_t>(carry % limb);
				carry /= limb;
			}
		}
	} else if (e >= -44) {
		// Below, the value is under 2^24 × 2^-45 = 2^-21, less than half a
		// millionth, and stays 0.
		int shift = -e;
		std::uint64_t scaled = m * 1000000;
		std::uint64_t rounded = scaled >> shift;
		std::uint64_t below = scaled - (rounded << shift);
		std::uint64_t half = std::uint64_t{1} << (shift - 1);
		if (below > half || (below == half && (rounded & 1) != 0))
			rounded++;
		whole[0] = static_cast<std::uint32_t>(rounded / 1000000);
		millionths = static_cast<std::uint32_t>(rounded % 1000000);
	}
	int top = 4;
	while (top > 0 && whole[top] == 0)
		top--;
	put_integer(static_cast<std::int32_t>(whole[top]));
	while (top-- > 0)
		put_digits(whole[top], 9);
	put_text(".");
	put_digits(millionths, 6);
}

int main()
{
	platform_start();
	for (;;) {
		rr = 7;
		p = reinterpret_cast<float_bits *>(&als_gleitkomma);
		*p = 0;
		std::fputs("\nEnter your floatnumber (use . and NOT ,): ", stdout);
		if (flush_prompt)
			std::fflush(stdout);
		// Also catches a write of the last report that failed.
		check_output();

		forget_failure();
		if (read_number() == EOF) {
			std::putchar('\n');
			std::fflush(stdout);
			check_output();
			return 0;
		}

		clear_terminal();
		report_length = 0;
		put_text("Number: ");
		put_value(*p);
		put_text("\nAs integer: ");
		put_integer(static_cast<std::int32_t>(*p));

		for (j = 0; j <= 7; j++)
			Resultat[j] = '.';
		Resultat[8] = 0;
		do {
			nibbl = static_cast<std::int32_t>(*p & 0xF) + 0x30;
			if (nibbl > 0x39)
				nibbl += rr;
			j--;
			Resultat[j] = static_cast<std::uint8_t>(nibbl);
			*p >>= 4;
		} while (*p != 0);

		put_text("\nAs hexadecimal = ");
		put_text(reinterpret_cast<char *>(Resultat));
		put_text("\n");
		std::fwrite(report, 1, report_length, stdout);
	}
}
