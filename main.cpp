// SPDX-License-Identifier: MIT
// float-inspector: shows how a decimal number is stored as an IEEE 754
// single-precision value: the value as stored, its 32 bits read as a signed
// integer, and the same bits in hexadecimal with dots for the leading zeros.

#if defined(_MSC_VER) && !defined(_CRT_SECURE_NO_WARNINGS)
#define _CRT_SECURE_NO_WARNINGS // scanf and strerror are used as standard C defines them
#endif

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

#if defined(_UCRT) && defined(__MINGW32__)
// The Universal CRT exports it, and its own C++ library reaches a FILE's
// buffer through it; MinGW-w64's headers do not declare it.
extern "C" int __cdecl _get_stream_buffer_pointers(FILE *stream, char ***base, char ***ptr,
                                                   int **count);
#endif

static bool is_line_end(int c)
{
	return c == '\n' || c == '\r';
}

// After a read of "%f" that failed: whether the C library took the line end
// that followed the text. glibc's scanf, and MinGW-w64's on msvcrt and on the
// Universal CRT, do so where a line ends inside the word of an infinity or a
// NaN ("n", "-i"): they read the line end and do not leave it unread. Told
// from the byte before the read position in the FILE of those libraries,
// which the Universal CRT gives through _get_stream_buffer_pointers.
// musl's scanf leaves the line end unread, as ISO C says, and needs no
// check; with any library not known here it says no.
static bool scanf_took_line_end()
{
#if defined(__GLIBC__)
	return stdin->_IO_read_ptr > stdin->_IO_read_base && is_line_end(stdin->_IO_read_ptr[-1]);
#elif defined(_UCRT) || defined(_MSC_VER) // every Visual Studio since 2015 links the UCRT
	char **base, **ptr;
	int *count;
	if (_get_stream_buffer_pointers(stdin, &base, &ptr, &count) != 0)
		return false;
	return *ptr != nullptr && *ptr > *base && is_line_end((*ptr)[-1]);
#elif defined(__MINGW32__)
	return stdin->_ptr > stdin->_base && is_line_end(stdin->_ptr[-1]);
#else
	return false;
#endif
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

// Reads the next number into als_gleitkomma with scanf's "%f". Returns 1
// when it stored one; 0 when the text was not a number, and then the rest of
// its line is dropped; EOF at the end of input. A read that fails ends the
// program.
static int read_number()
{
	static bool at_start = true;
	int c;

	if (at_start) {
		at_start = false;
		if (!skip_byte_order_mark()) {
			drop_line();
			return 0;
		}
	}
	// The white space is skipped here, so that the first character of the
	// text is known if the read fails.
	do
		c = next_char();
	while (std::isspace(c));
	if (c == EOF)
		return EOF;
	std::ungetc(c, stdin);
	int stored = std::scanf("%f", &als_gleitkomma);
	// A character that is not white space was there to be read, so an EOF
	// is a failure of the read, such as memory running out for a very long
	// number; and after a read error a number may have been cut short.
	if (stored == EOF || std::ferror(stdin))
		fail("standard input", "reading failed");
	if (stored == 1)
		return 1;
	// Only after a sign or the first letter of an infinity or a NaN, which
	// the read has taken, can it have taken a line end as well. (strchr
	// would find the string's own terminating zero.)
	bool sign_or_letter = c != '\0' && std::strchr("+-iInN", c) != nullptr;
	if (!sign_or_letter || !scanf_took_line_end())
		drop_line();
	return 0;
}

// als_gleitkomma widened to double, its sign kept: RISC-V's conversion gives
// a NaN the sign and payload of its canonical NaN, and "-nan" would print as
// "nan".
static double widened()
{
	return std::copysign(static_cast<double>(als_gleitkomma),
	                     std::signbit(als_gleitkomma) ? -1.0 : 1.0);
}

int main()
{
	platform_start();
	for (;;) {
		rr = 7;
		p = reinterpret_cast<float_bits *>(&als_gleitkomma);
		*p = 0;
		std::printf("\nEnter your floatnumber (use . and NOT ,): ");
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
		std::printf("Number: %8.6f\nAs integer: %d", widened(),
		            static_cast<std::int32_t>(*p));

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

		std::printf("\nAs hexadecimal = %s\n", reinterpret_cast<char *>(Resultat));
	}
}
