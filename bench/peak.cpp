// SPDX-License-Identifier: MIT
// Runs a command and writes its wall time in seconds and its peak resident
// memory in KiB to standard error. A child's peak includes the memory of the
// process it was forked from, so the benchmark starts each run from this
// small program rather than from Python.
//
// usage: peak COMMAND [ARGS...]

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
	if (argc < 2) {
		std::fprintf(stderr, "usage: peak COMMAND [ARGS...]\n");
		return 2;
	}
	auto start = std::chrono::steady_clock::now();
	pid_t child = fork();
	if (child == 0) {
		execvp(argv[1], argv + 1);
		_exit(127);
	}
	int status;
	rusage usage;
	if (child < 0 || wait4(child, &status, 0, &usage) < 0) {
		std::perror("peak");
		return 2;
	}
	std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
	std::fprintf(stderr, "%.6f %ld\n", wall.count(), usage.ru_maxrss);
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
