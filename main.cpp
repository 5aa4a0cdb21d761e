// SPDX-License-Identifier: MIT
// float-inspector: shows how a decimal number is stored as an IEEE 754
// single-precision value: the value as stored, its 32 bits read as a signed
// integer, and the same bits in hexadecimal with dots for the leading zeros.
//
// The sections, in the order a number goes through them:
//  1. The platform layer: what the descriptors are (a terminal, a pipe, a
//     file), standard input's bytes, whether a read would wait, the
//     output's writes, the clear, a failure's cause.
//  2. Output: what is put together, written out in one piece.
//  3. Errors: the program ends with one line on standard error.
//  4. When the output is written out: before a read that would wait, in
//     blocks, or at each prompt, as the system and the output allow.
//  5. Input: standard input read in blocks into one buffer, the white
//     space before a word, a line dropped, a byte-order mark.
//  6. The number's text: scan() reads a word as far as any C library could
//     take it as a number, and says where its parts are; a plain decimal
//     number is taken whole, any other text as far as sscanf takes it.
//  7. Its nearest value: the text's parts to the float nearest to them,
//     decimal by fast_float, hexadecimal here; read_number() stores it.
//  8. The report: the value to six decimals, the integer and the
//     hexadecimal field, put together with the next prompt in the output's
//     buffer, which is written out when someone may be waiting for it.

#if defined(_MSC_VER) && !defined(_CRT_SECURE_NO_WARNINGS)
#define _CRT_SECURE_NO_WARNINGS // scanf and strerror are used as standard C defines them
#endif

#include <algorithm>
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
#include <poll.h>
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

// Whether the system tells truly when a descriptor is ready (poll), so that
// the program can wait for one, and tell when a read would wait: not on
// Windows, whose standard input is the C library's stream, nor under
// Emscripten, whose poll says every stream is ready.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
static const bool system_tells_readiness = false;
#else
static const bool system_tells_readiness = true;
#endif

static bool flush_prompt;   // someone may be reading the output as it comes, waiting to type
static bool show_clear;     // someone types at a terminal that can take the clear
static bool output_is_file; // or the null device: nobody reads it as it comes
static bool output_is_null; // the null device alone
static bool output_is_terminal;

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
	output_is_file =
	    output_type == FILE_TYPE_DISK || (output_type == FILE_TYPE_CHAR && !output_is_console);
	output_is_null = output_type == FILE_TYPE_CHAR && !output_is_console;
	output_is_terminal = output_is_console;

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

// Standard input's next bytes, at most `size`: 0 at its end, -1 where the
// read fails. Taken from the C library's stream a byte at a time, so that
// its text mode and its end of input stay as they have always been.
static long read_input(char *block, [[maybe_unused]] std::size_t size)
{
	int c = std::getchar();
	if (c == EOF)
		return std::ferror(stdin) ? -1 : 0;
	block[0] = static_cast<char>(c);
	return 1;
}

static bool input_would_wait()
{
	return false;
}

// Clears the console, as cls does, once what was written before is shown;
// gives no text to write.
static const char *clear_terminal()
{
	HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
	CONSOLE_SCREEN_BUFFER_INFO info;
	COORD home = {0, 0};
	DWORD cells, written;

	if (!show_clear)
		return "";
	std::fflush(stdout);
	if (!GetConsoleScreenBufferInfo(out, &info))
		return "";
	cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
	FillConsoleOutputCharacterA(out, ' ', cells, home, &written);
	FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &written);
	SetConsoleCursorPosition(out, home);
	return "";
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
	bool output_known = fstat(STDOUT_FILENO, &out) == 0;
	output_is_null = output_known && is_null_device(out);
	output_is_file = output_known && (S_ISREG(out.st_mode) || output_is_null);
	output_is_terminal = isatty(STDOUT_FILENO) != 0;
	const char *term = std::getenv("TERM");

	flush_prompt = input_can_wait && (input_is_terminal || !output_is_file);
	// Cleared only for someone who types: a file or a pipe on the input
	// would have each report clear away the one before. A dumb terminal,
	// or one that is not named, would show the escape sequences as text.
	show_clear = input_is_terminal && output_is_terminal && term != nullptr && *term != '\0' &&
	             std::strcmp(term, "dumb") != 0;
}

// Waits until the descriptor is ready for EVENTS, as one left non-blocking
// by another program must be waited for. Returns false where poll fails.
static bool wait_for(int descriptor, short events)
{
	struct pollfd ready = {descriptor, events, 0};
	return poll(&ready, 1, -1) >= 0;
}

// As many of standard input's next bytes as one read gives, at most
// `size`: 0 at its end, which stays the end, as it does in the C library's
// streams, and -1 where the read fails.
static long read_input(char *block, std::size_t size)
{
	static bool ended;
	ssize_t got;

	if (ended)
		return 0;
	while ((got = read(STDIN_FILENO, block, size)) < 0 && system_tells_readiness &&
	       (errno == EAGAIN || errno == EWOULDBLOCK))
		if (!wait_for(STDIN_FILENO, POLLIN))
			return -1;
	ended = got == 0;
	return got;
}

// Whether a read of standard input would wait, as nothing is there yet.
static bool input_would_wait()
{
	struct pollfd in = {STDIN_FILENO, POLLIN, 0};
	return system_tells_readiness && poll(&in, 1, 0) == 0;
}

#ifndef __EMSCRIPTEN__

// Writes the bytes to standard output itself, where the C library's stream
// would drop what it holds when a descriptor left non-blocking is not
// ready: this waits for it. Returns false where the write fails.
static bool write_output(const char *bytes, std::size_t length)
{
	while (length > 0) {
		ssize_t wrote = write(STDOUT_FILENO, bytes, length);
		if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
			if (!wait_for(STDOUT_FILENO, POLLOUT))
				return false;
			continue;
		}
		if (wrote < 0)
			return false;
		bytes += wrote;
		length -= static_cast<std::size_t>(wrote);
	}
	return true;
}

// Nothing is held but what write_output is given.
static bool flush_output()
{
	return true;
}
#endif

// Each call that fails sets errno, and it is read only after one has.
static void forget_failure() {}

static const char *failure_cause()
{
	return errno != 0 ? std::strerror(errno) : nullptr;
}

// The text that clears the terminal, to be written before the report:
// home, then erase the screen, as clear -x does on xterm-compatible
// terminals. The scrollback is the user's, and is left alone.
static const char *clear_terminal()
{
	return show_clear ? "\033[H\033[2J" : "";
}

#endif

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
// The output goes through the C library's stream, whose text mode on
// Windows turns each line end into CR LF. Returns false where the write
// fails.
static bool write_output(const char *bytes, std::size_t length)
{
	std::fwrite(bytes, 1, length, stdout);
	return !std::ferror(stdout);
}

static bool flush_output()
{
	return std::fflush(stdout) == 0;
}
#endif

// ---- The program's state --------------------------------------------------

static std::int32_t rr;          // letter offset: added to digit codes beyond '9'
static std::int32_t j;           // position in Resultat
static std::int32_t nibbl;       // character code of the digit being placed
static float als_gleitkomma;     // the number as read
static float_bits *p;            // the bits of als_gleitkomma, read and written in place
static std::uint8_t Resultat[9]; // the hexadecimal field: eight positions and a zero

// ---- Output: what is put together, written out in one piece ---------------

// What the program writes is put together in `output` and written out in
// one piece when send_output() says. Between two prompts it puts at most a
// clear (7 characters), the longest report (106) and the prompt (43).
static char output[65536];
static std::size_t output_length;
static const std::size_t longest_cycle = 160;
static bool output_failed; // a write has failed: nothing more is written

// Writes out what is put together. Returns false once a write has failed.
static bool write_out()
{
	if (!output_failed && output_length > 0 && !write_output(output, output_length))
		output_failed = true;
	output_length = 0;
	return !output_failed;
}

// ---- Errors ---------------------------------------------------------------

// Ends the program with one line on standard error. What was put together
// for standard output goes first, as exit() would write it: Emscripten's
// exit leaves it in its buffer, and a terminal then shows the line after
// the prompt.
[[noreturn]] static void stop(const char *stream, const char *cause)
{
	if (write_out())
		flush_output();
	std::fprintf(stderr, "float-inspector: %s: %s\n", stream, cause);
	std::exit(1);
}

// Ends the program, naming the cause of the failure where the system gives
// one, and otherwise what failed.
[[noreturn]] static void fail(const char *stream, const char *what_failed)
{
	const char *cause = failure_cause();

	stop(stream, cause ? cause : what_failed);
}

// ---- When the output is written out ----------------------------------------

// The moments at which the output may be written out.
enum moment {
	prompt_put,  // a report and the next prompt are put together
	read_due,    // standard input is about to be read from the system
	input_ended, // the last line end is put
};

// How standard output is written, and when. Where the system tells whether
// a read would wait, the program writes it itself, in blocks of 64 KiB,
// and before each read that would wait: whoever reads it then has all of it
// at once, and while input is ready the writes are few. Into the null
// device, which nobody reads, nothing is written early; into a terminal,
// which someone watches, each report and prompt goes at once. Elsewhere
// (Windows, Emscripten) each report and prompt goes to the C library's
// stream at the prompt, and the stream is flushed where someone may be
// reading the output as it comes. A write that fails ends the program.
static void send_output(moment now)
{
	bool due = now == input_ended;
	if (now == prompt_put)
		due = !system_tells_readiness || output_is_terminal ||
		      output_length > sizeof output - longest_cycle;
	if (now == read_due)
		due = system_tells_readiness && !output_is_null && output_length > 0 &&
		      input_would_wait();
	if (!due)
		return;
	bool flush = now == input_ended || (!system_tells_readiness && flush_prompt);
	if (!write_out() || (flush && !flush_output()))
		fail("standard output", "writing failed");
}

// Where the output goes through the C library's stream, a file takes it in
// blocks larger than the stream's few KiB: each write costs the system more
// than its bytes do. Emscripten's stream buffers it by lines whatever it is,
// and a pipe would take ten writes for each number: there it takes blocks
// of the size glibc gives one.
static void buffer_output()
{
	static char block[65536];

	if (system_tells_readiness)
		return; // written by the program itself
	if (output_is_file)
		std::setvbuf(stdout, block, _IOFBF, sizeof block);
#ifdef __EMSCRIPTEN__
	else if (!output_is_terminal)
		std::setvbuf(stdout, block, _IOFBF, 4096);
#endif
}

// ---- Input: standard input's bytes, its white space and its lines ----------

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

// Standard input is read in blocks into `input`, whose bytes [next, filled)
// have been read and not yet taken. A number's text is scanned where it
// lies, from input + next; the buffer grows only when one text fills it.
static char *input;
static std::size_t input_size, next, filled;

// Reads more of standard input after the bytes not yet taken, moving them
// to the front or growing the buffer to make room first: there is always
// room for a byte after the last one read. Returns false at the end of
// the input. A read that fails, or memory running out, ends the program.
static bool fill()
{
	if (next == filled)
		next = filled = 0;
	if (filled == input_size && next > 0) {
		filled -= next;
		std::memmove(input, input + next, filled);
		next = 0;
	}
	if (filled == input_size) {
		std::size_t size = input_size ? 2 * input_size : 65536;
		char *grown =
		    size > input_size ? static_cast<char *>(std::realloc(input, size)) : nullptr;
		if (grown == nullptr) {
			errno = ENOMEM;
			fail("standard input", "reading failed");
		}
		input = grown;
		input_size = size;
	}
	send_output(read_due);
	long got = read_input(input + filled, input_size - filled);
	if (got < 0)
		fail("standard input", "reading failed");
	filled += static_cast<std::size_t>(got);
	return got > 0;
}

// The next byte of standard input, left untaken, or EOF at its end.
static int peek()
{
	if (next == filled && !fill())
		return EOF;
	return static_cast<unsigned char>(input[next]);
}

// The next byte of standard input, taken, or EOF at its end.
static int next_char()
{
	int c = peek();
	if (c != EOF)
		next++;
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

// Takes the input for as long as it matches `mark`, and leaves the first
// byte that does not; returns how many matched.
static std::size_t take(const unsigned char *mark, std::size_t length)
{
	for (std::size_t i = 0; i < length; i++) {
		if (peek() != mark[i])
			return i;
		next++;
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
		if (matched == sizeof mark)
			stop("standard input",
			     "the input is UTF-16; save it as UTF-8 or ANSI instead (in Notepad: "
			     "Save As, Encoding UTF-8; in PowerShell: Out-File -Encoding ascii)");
		if (matched > 0)
			return false;
	}
	matched = take(utf8, sizeof utf8);
	return matched == 0 || matched == sizeof utf8;
}

// ---- The number's text ----------------------------------------------------

// A word of the input is the text up to white space, where no number's text
// holds any. The scanner reads a word from where the next number begins, at
// input + next, as far as any C library could take it as a number, and the
// byte after that, which begins the rest of the word. What lies further is
// read from the system only once the scanner asks for it.

// Skips the white space before a word. Returns false at the end of input.
static bool start_word()
{
	while (is_space(peek()))
		next++;
	return next < filled;
}

// The byte at `at` of the word that begins the input not yet taken, read
// from the system when it is the next; -1 where the word has ended, at
// white space or at the end of the input.
static inline int word_byte(std::size_t at)
{
	if (next + at == filled && !fill())
		return -1;
	int c = static_cast<unsigned char>(input[next + at]);
	return is_space(c) ? -1 : c;
}

static bool is_digit(int c)
{
	return c >= '0' && c <= '9';
}

// c | 0x20 is the lower case of an ASCII letter, and of no other byte.
static bool is_hex_digit(int c)
{
	return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// What a NaN's parentheses may hold: letters, digits and _.
static bool is_nan_char(int c)
{
	return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
}

enum text_kind {
	not_a_number, // nothing that any C library takes
	decimal,
	hexadecimal,
	infinity_or_nan, // the letters of one, or the start of them
};

// What the text is and where its parts are, each field an offset into the
// text where a part begins: a sign or none; for a number, after the 0x of a
// hexadecimal one, the digits of its whole part [digits, point), its point
// or none, the digits after the point [fraction, mark), the exponent's
// letter and sign or none, and the exponent's digits [exponent, length).
struct number_text {
	text_kind kind;
	bool negative;
	std::size_t digits, point, fraction, mark, exponent;
	std::size_t length; // no C library takes more of the text than this
	std::size_t plain;  // the length that every C library takes alike, or 0
};

// Reads a number's text as far as any C library could take it, and the
// byte after it, from `byte_at`, which gives the text's byte at an offset,
// or -1 where its word has ended: a sign or none, then a decimal or
// hexadecimal number with at most one point and an exponent, or the
// letters of "infinity" or of "nan" with a NaN's parentheses, in either
// case.
template <typename Bytes> static number_text scan(Bytes byte_at)
{
	number_text t = {};
	std::size_t at = 0;
	int c = byte_at(at);

	if (c == '+' || c == '-') {
		t.negative = c == '-';
		c = byte_at(++at);
	}
	if ((c | 0x20) == 'i' || (c | 0x20) == 'n') {
		const char *word = (c | 0x20) == 'i' ? "infinity" : "nan";
		std::size_t matched = 0;
		while (word[matched] != '\0' && (c | 0x20) == word[matched]) {
			matched++;
			c = byte_at(++at);
		}
		if (word[matched] == '\0' && word[0] == 'n' && c == '(') {
			do
				c = byte_at(++at);
			while (is_nan_char(c));
			if (c == ')')
				c = byte_at(++at);
		}
		t.kind = infinity_or_nan;
		t.digits = t.point = t.fraction = t.mark = t.exponent = t.length = at;
		return t;
	}
	if (!is_digit(c) && c != '.')
		return t;

	t.kind = decimal;
	t.digits = at;
	if (c == '0') {
		c = byte_at(++at);
		if (c == 'x' || c == 'X') {
			t.kind = hexadecimal;
			c = byte_at(++at);
			t.digits = at;
		}
	}
	bool hex = t.kind == hexadecimal;
	while (hex ? is_hex_digit(c) : is_digit(c))
		c = byte_at(++at);
	t.point = at;
	if (c == '.')
		c = byte_at(++at);
	t.fraction = at;
	while (hex ? is_hex_digit(c) : is_digit(c))
		c = byte_at(++at);
	t.mark = at;
	bool has_digits = t.point > t.digits || t.mark > t.fraction;
	if (!has_digits && t.kind == decimal)
		t.kind = not_a_number;
	// MinGW-w64's scanf takes an exponent after a 0x with no digits.
	if ((has_digits || hex) && (c | 0x20) == (hex ? 'p' : 'e')) {
		c = byte_at(++at);
		if (c == '+' || c == '-')
			c = byte_at(++at);
		t.exponent = at;
		while (is_digit(c))
			c = byte_at(++at);
	} else {
		t.exponent = at;
	}
	t.length = at;
	// A plain decimal number, its exponent whole or none, is taken alike by
	// every C library, whatever byte follows it.
	bool exponent_whole = t.exponent == t.mark || t.length > t.exponent;
	if (t.kind == decimal && exponent_whole)
		t.plain = t.length;
	return t;
}

// How much of the text the C library's sscanf("%f") takes, 0 where it
// takes no number, and the value it stores.
struct library_reading {
	std::size_t length;
	float value;
};

// The library decides how much it takes from the text's shape alone, not
// from how long each run of digits is, so that it is given a stand-in of the
// same shape, each run of digits cut to its first: its time stays within
// the text's length, where MinGW-w64's grows with the square of it. The byte
// after the text, which each library reads to see that the text has ended,
// is left out: it changed nothing with glibc, musl, msvcrt or the UCRT.
// An infinity's or a NaN's letters are given whole, with a zero put after
// them for the time: `text` has room for a byte after its length.
static library_reading read_by_library(char *text, const number_text &t)
{
	char stand_in[16];
	std::size_t stands_for[16]; // of the text, by the stand-in's first i + 1 bytes
	std::size_t length = 0;
	library_reading reading = {0, 0};
	int taken = 0;

	if (t.kind == infinity_or_nan) {
		char after = text[t.length];
		text[t.length] = '\0';
		if (std::sscanf(text, "%f%n", &reading.value, &taken) == 1)
			reading.length = static_cast<std::size_t>(taken);
		text[t.length] = after;
		return reading;
	}
	// Each part in turn: the sign and 0x, the whole part's digits, the point,
	// the digits after it, the exponent's letter and sign, its digits.
	const std::size_t ends[] = {t.digits, t.point, t.fraction, t.mark, t.exponent, t.length};
	std::size_t from = 0;
	for (std::size_t part = 0; part < 6; part++) {
		bool digits = part % 2 == 1;
		for (std::size_t i = from; i < ends[part] && (i == from || !digits); i++) {
			stand_in[length] = text[i];
			stands_for[length++] = digits ? ends[part] : i + 1;
		}
		from = ends[part];
	}
	stand_in[length] = '\0';
	if (std::sscanf(stand_in, "%f%n", &reading.value, &taken) == 1 && taken > 0)
		reading.length = stands_for[taken - 1];
	return reading;
}

// The text's parts within its first `taken` bytes.
static number_text cut(number_text t, std::size_t taken)
{
	for (std::size_t *at : {&t.digits, &t.point, &t.fraction, &t.mark, &t.exponent, &t.length})
		*at = std::min(*at, taken);
	return t;
}

// ---- Its nearest value ----------------------------------------------------

// The exponent's value, saturated far beyond what the digits of any text in
// memory could make up for (four bits a hexadecimal digit, and no address
// space reaches 2^60 bytes), and where the sums below cannot overflow.
static std::int64_t exponent_value(const char *text, const number_text &t)
{
	const std::int64_t bound = std::int64_t{1} << 62;
	std::int64_t value = 0;

	for (std::size_t i = t.exponent; i < t.length; i++)
		if (value <= (bound - 9) / 10)
			value = value * 10 + (text[i] - '0');
		else
			value = bound;
	return t.exponent > t.mark && text[t.exponent - 1] == '-' ? -value : value;
}

// The float nearest to a decimal number: ties to even, subnormals, overflow
// to infinity, rounded by fast_float. fast_float stops adding up an exponent
// at 2^28, which is right unless as many digits make up for it, so a number
// with more than 120 digits is given as its leading ones, 0.DDD, and the
// power of ten: every point halfway between two floats has at most 113
// significant digits (an odd number below 2^25 times 5^150, over a power of
// ten, at the most), so that 120 digits, and a 1 after them where a digit
// dropped is not zero, round as all the digits do.
static float decimal_value(const char *text, const number_text &t)
{
	const std::size_t most = 120;
	float value = 0;
	if (t.mark - t.digits <= most) {
		fast_float::from_chars(text + t.digits, text + t.length, value);
		return value;
	}
	const char *parts[2][2] = {{text + t.digits, text + t.point},
	                           {text + t.fraction, text + t.mark}};
	char digits[most + 8] = {'0', '.'};
	std::size_t kept = 0;
	std::int64_t leading_zeros = 0;
	bool sticky = false;

	for (const auto &part : parts)
		for (const char *s = part[0]; s < part[1] && !sticky; s++)
			if (kept == 0 && *s == '0')
				leading_zeros++;
			else if (kept < most)
				digits[2 + kept++] = *s;
			else
				sticky = *s != '0';
	if (kept == 0)
		return 0;
	// The first digit kept is that of 10^magnitude.
	std::int64_t magnitude = static_cast<std::int64_t>(t.point - t.digits) - 1 - leading_zeros +
	                         exponent_value(text, t);
	if (magnitude > 38) // 10^39 or more
		return HUGE_VALF;
	if (magnitude < -46) // below 10^-46, less than half of 2^-149
		return 0;
	char *end = digits + 2 + kept;
	if (sticky)
		*end++ = '1';
	int power = static_cast<int>(magnitude + 1);
	*end++ = 'e';
	if (power < 0)
		*end++ = '-';
	if (std::abs(power) >= 10)
		*end++ = static_cast<char>('0' + std::abs(power) / 10);
	*end++ = static_cast<char>('0' + std::abs(power) % 10);
	fast_float::from_chars(digits, end, value);
	return value;
}

static int hex_digit(char c)
{
	return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The float nearest to a hexadecimal number: ties to even, subnormals,
// overflow to infinity.
static float hexadecimal_value(const char *text, const number_text &t)
{
	std::uint64_t m = 0; // the leading digits, below 2^60: the value is m × 2^e,
	std::int64_t e = 0;  // and a little more where a digit that is not
	bool sticky = false; // zero was dropped

	for (std::size_t i = t.digits; i < t.mark; i++) {
		bool fraction = i >= t.fraction;
		if (i == t.point && !fraction)
			continue; // the point
		int digit = hex_digit(text[i]);
		if (m >> 56 == 0) {
			m = m * 16 + static_cast<std::uint64_t>(digit);
			e -= fraction ? 4 : 0;
		} else {
			sticky = sticky || digit != 0;
			e += fraction ? 0 : 4;
		}
	}
	e += exponent_value(text, t);
	if (m == 0)
		return 0;
	int top = 63;
	while (m >> top == 0)
		top--;
	// The value lies in [2^(top + e), 2^(top + e + 1)); its last bit kept is
	// that of 2^low, 23 places below the leading one, or 2^-149 for a
	// subnormal.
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

// Reads the next number into als_gleitkomma: its text as scanf's "%f" would
// take it, then its value correctly rounded, as the C libraries do not all
// round it right; an infinity or a NaN keeps the C library's value. Returns
// 1 when it stored one; 0 when the text was not a number, and then the rest
// of its line is dropped; EOF at the end of input. A read that fails ends
// the program.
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
	if (!start_word())
		return EOF;
	number_text t = scan([](std::size_t at) { return word_byte(at); });
	char *text = input + next; // where the scan has left the word
	library_reading reading = {t.plain, 0};
	if (t.plain == 0 && t.kind != not_a_number)
		reading = read_by_library(text, t);
	if (reading.length == 0) {
		drop_line();
		return 0;
	}
	t = cut(t, reading.length);
	if (t.kind == infinity_or_nan) {
		als_gleitkomma = reading.value;
	} else {
		float value =
		    t.kind == hexadecimal ? hexadecimal_value(text, t) : decimal_value(text, t);
		als_gleitkomma = t.negative ? -value : value;
	}
	next += reading.length;
	return 1;
}

// ---- The report ------------------------------------------------------------

// The report is put together in the output, as printf's "%8.6f" and "%d"
// would write it, with the prompt after it.
static void put_text(const char *words)
{
	std::size_t length = std::strlen(words);
	std::memcpy(output + output_length, words, length);
	output_length += length;
}

// Exactly `count` decimal digits of `value`, leading zeros included.
static void put_digits(std::uint32_t value, int count)
{
	for (int i = count; i-- > 0;) {
		output[output_length + static_cast<std::size_t>(i)] =
		    static_cast<char>('0' + value % 10);
		value /= 10;
	}
	output_length += static_cast<std::size_t>(count);
}

static void put_integer(std::int32_t value)
{
	char *end = output + sizeof output;
	output_length = static_cast<std::size_t>(
	    std::to_chars(output + output_length, end, value).ptr - output);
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
	buffer_output();
	for (;;) {
		rr = 7;
		p = reinterpret_cast<float_bits *>(&als_gleitkomma);
		*p = 0;
		put_text("\nEnter your floatnumber (use . and NOT ,): ");
		send_output(prompt_put);

		forget_failure();
		if (read_number() == EOF) {
			put_text("\n");
			send_output(input_ended);
			return 0;
		}

		put_text(clear_terminal());
		put_text("Number: ");
		put_value(*p);
		put_text("\nAs integer: ");
		put_integer(static_cast<std::int32_t>(*p));

		for (j = 0; j <= 7; j++)
			Resultat[j] = '.';
		Resultat[8] = 0;
		j = 8; // the digits are placed from the right end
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
	}
}
