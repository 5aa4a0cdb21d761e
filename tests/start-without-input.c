/* SPDX-License-Identifier: MIT */
/* Starts a Windows program with no standard input at all, its handle null,
 * as a parent process may; its output and error are this one's. Exits with
 * the program's status.
 *
 * usage: start-without-input PROGRAM.exe */
#include <stdio.h>
#include <windows.h>

int main(int argc, char **argv)
{
	STARTUPINFOA start;
	PROCESS_INFORMATION process;
	DWORD status;

	if (argc != 2) {
		fprintf(stderr, "usage: start-without-input PROGRAM.exe\n");
		return 2;
	}
	ZeroMemory(&start, sizeof start);
	start.cb = sizeof start;
	start.dwFlags = STARTF_USESTDHANDLES;
	start.hStdInput = NULL;
	start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
	start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
	if (!CreateProcessA(argv[1], NULL, NULL, NULL, TRUE, 0, NULL, NULL, &start, &process)) {
		fprintf(stderr, "start-without-input: %s: error %lu\n", argv[1], GetLastError());
		return 2;
	}
	WaitForSingleObject(process.hProcess, INFINITE);
	GetExitCodeProcess(process.hProcess, &status);
	return (int)status;
}
