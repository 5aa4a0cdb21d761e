// SPDX-License-Identifier: MIT
// float-inspector: shows how a decimal number is stored as an IEEE 754
// single-precision value: the value as stored, its 32 bits read as a signed
// integer, and the same bits in hexadecimal with dots for the leading zeros.

#if defined(_MSC_VER) && !defined(_CRT_SECURE_NO_WARNINGS)
#define _CRT_SECURE_NO_WARNINGS // scanf and strerror are used as standard C defines them
#endif

#include <cerrno>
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
static bool show_clear;   // stdout is a terminal that can take the clear

#ifdef _WIN32

static void platform_start()
{
	HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
	HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
	DWORD mode;
	bool input_is_console = GetConsoleMode(in, &mode) != 0;
	bool input_can_wait = GetFileType(in) != FILE_TYPE_DISK;
	bool output_is_file = GetFileType(out) == FILE_TYPE_DISK;

	flush_prompt = input_can_wait && (input_is_console || !output_is_file);
	show_clear = GetConsoleMode(out, &mode) != 0;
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
	// A dumb terminal, or one that is not named, would show the escape
	// sequences as text.
	show_clear = isatty(STDOUT_FILENO) != 0 && term != nullptr && *term != '\0' &&
	             std::strcmp(term, "dumb") != 0;
}

static void clear_terminal()
{
	// Home, erase the screen, then the scrollback, as clear(1) does on
	// xterm-compatible terminals.
	if (show_clear)
		std::fputs("\033[H\033[2J\033[3J", stdout);
}

#endif

// ---- The program ----------------------------------------------------------

static void drop_line()
{
	int c;
	do
		c = std::getchar();
	while (c != '\n' && c != EOF);
}

// Ends the program once a write to standard output has failed, naming the
// cause while errno still holds it.
static void check_output()
{
	if (std::ferror(stdout)) {
		std::fprintf(stderr, "float-inspector: standard output: %s\n",
		             std::strerror(errno));
		std::exit(1);
	}
}

static std::int32_t rr;          // letter offset: added to digit codes beyond '9'
static std::int32_t j;           // position in Resultat
static std::int32_t nibbl;       // character code of the digit being placed
static float als_gleitkomma;     // the number as read
static float_bits *p;            // the bits of als_gleitkomma, read and written in place
static std::uint8_t Resultat[9]; // the hexadecimal field: eight positions and a zero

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
		check_output();

		switch (std::scanf("%f", &als_gleitkomma)) {
		case EOF:
			if (std::ferror(stdin)) {
				std::fprintf(stderr, "float-inspector: standard input: %s\n",
				             std::strerror(errno));
				return 1;
			}
			std::putchar('\n');
			std::fflush(stdout);
			check_output();
			return 0;
		case 0: // not a number: it reports zero, and the rest of its line goes
			drop_line();
			break;
		}

		clear_terminal();
		std::printf("Number: %8.6f\nAs integer: %d", static_cast<double>(als_gleitkomma),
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
		check_output();
	}
}
