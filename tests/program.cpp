// SPDX-License-Identifier: MIT
#include "program.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <fstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

Program program_under_test;

// How long the program may stay silent while a test waits for it: only a
// guard against a hang, generous enough for a cold start under Wine.
static const int silence_limit_ms = 60000;
// A run that writes more than this is taken for one that reports without end.
static const std::string::size_type output_limit = 256 << 20;

static void fail(const std::string &what)
{
	throw std::runtime_error(what + ": " + std::strerror(errno));
}

// In place of a descriptor: one that run_with makes itself, or none at all.
static const int a_pipe = -1, left_closed = -2;

static void make_pipe(int fds[2])
{
	if (pipe2(fds, O_CLOEXEC) != 0)
		fail("pipe");
}

// How the program's start differs from this process's own state.
struct Start {
	bool set_term = false;
	const char *term = nullptr; // null: TERM unset
	bool ignore_sigpipe = false;
	long memory_limit = 0;         // bytes of data it may have; 0: no limit
	bool errors_to_output = false; // standard error the same as standard output
	// Another command to start instead of the program, with no arguments added.
	const std::vector<std::string> *command = nullptr;
};

// Starts the program with the given descriptors as its standard streams; a
// negative one leaves that stream closed.
static pid_t start(int in, int out, int err, const std::vector<std::string> &args,
                   const Start &how = {})
{
	std::vector<std::string> words = how.command ? *how.command : program_under_test.command;
	if (!how.command)
		words.insert(words.end(), args.begin(), args.end());
	std::vector<char *> argv;
	for (auto &word : words)
		argv.push_back(&word[0]);
	argv.push_back(nullptr);

	pid_t pid = fork();
	if (pid < 0)
		fail("fork");
	if (pid == 0) {
		signal(SIGPIPE, how.ignore_sigpipe ? SIG_IGN : SIG_DFL);
		rlimit memory = {static_cast<rlim_t>(how.memory_limit),
		                 static_cast<rlim_t>(how.memory_limit)};
		if (how.memory_limit > 0 && setrlimit(RLIMIT_DATA, &memory) != 0)
			_exit(126);
		if (how.set_term && how.term)
			setenv("TERM", how.term, 1);
		else if (how.set_term)
			unsetenv("TERM");
		// Copied above the standard three first: this process may have
		// been started with some of them closed, so that a pipe got one
		// of their numbers, and dup2 onto the same number would leave it
		// close-on-exec.
		int fds[3] = {in, out, err};
		for (int &fd : fds)
			if (fd >= 0 && (fd = fcntl(fd, F_DUPFD_CLOEXEC, 3)) < 0)
				_exit(126);
		for (int i = 0; i < 3; i++)
			if (fds[i] < 0)
				close(i);
			else if (dup2(fds[i], i) < 0)
				_exit(126);
		execvp(argv[0], argv.data());
		_exit(127);
	}
	return pid;
}

static std::string proc_file(pid_t pid, const char *name)
{
	return "/proc/" + std::to_string(pid) + "/" + name;
}

// One field of /proc/PID/io.
static long long io_count(pid_t pid, const std::string &field)
{
	std::ifstream io(proc_file(pid, "io"));
	std::string name;
	long long count;
	while (io >> name >> count)
		if (name == field + ":")
			return count;
	throw std::runtime_error("no " + field + " in " + proc_file(pid, "io"));
}

static int wait_for(pid_t pid)
{
	int status;
	while (waitpid(pid, &status, 0) < 0)
		if (errno != EINTR)
			fail("waitpid");
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

static bool read_some(int fd, std::string &into)
{
	char buffer[65536];
	ssize_t n;
	do
		n = read(fd, buffer, sizeof buffer);
	while (n < 0 && errno == EINTR);
	if (n < 0 && errno != EIO) // a terminal's master reports its end as EIO
		fail("read");
	if (n <= 0)
		return false;
	into.append(buffer, static_cast<size_t>(n));
	return true;
}

// Output of the Windows build with its CR LF line ends turned into LF.
static std::string as_unix_text(const std::string &text)
{
	std::string unix_text;
	for (std::size_t i = 0; i < text.size(); i++)
		if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
			unix_text += text[i];
	return unix_text;
}

static Outcome finish(Outcome result)
{
	if (program_under_test.windows) {
		result.out = as_unix_text(result.out);
		result.err = as_unix_text(result.err);
	}
	return result;
}

// Feeds `input` (when `in` is a_pipe) and collects stdout and stderr, all at
// once, so that neither side can block the other. Standard output is read
// from a pipe when `out` is a_pipe, or else from `out_read`, a pseudo-
// terminal's master when `out` is its other side, if that is not -1. With
// `writes`, the write calls the program made are counted there once it has
// ended.
static Outcome run_with(const std::string &input, int in, int out,
                        const std::vector<std::string> &args, const Start &how = {},
                        int out_read = -1, long long *writes = nullptr)
{
	int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, out}, err_pipe[2] = {-1, -1};
	if (in == a_pipe) {
		make_pipe(in_pipe);
		fcntl(in_pipe[1], F_SETFL, O_NONBLOCK); // write only what fits
	}
	if (out == a_pipe)
		make_pipe(out_pipe);
	else
		out_pipe[0] = out_read;
	if (!how.errors_to_output)
		make_pipe(err_pipe);
	pid_t pid = start(in == a_pipe ? in_pipe[0] : in, out_pipe[1],
	                  how.errors_to_output ? out_pipe[1] : err_pipe[1], args, how);
	for (int fd : {in_pipe[0], err_pipe[1]})
		if (fd >= 0)
			close(fd);
	if (out == a_pipe || out_read >= 0)
		close(out_pipe[1]);

	Outcome result{};
	std::string::size_type written = 0;
	pollfd fds[3] = {
	    {in_pipe[1], POLLOUT, 0}, {out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
	if (fds[0].fd >= 0 && input.empty()) {
		close(fds[0].fd);
		fds[0].fd = -1;
	}
	while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
		int ready = poll(fds, 3, silence_limit_ms);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready < 0)
			fail("poll");
		if (ready == 0) {
			kill(pid, SIGKILL);
			wait_for(pid);
			throw std::runtime_error("the program hung; it wrote: " + result.out);
		}
		if (fds[0].revents) {
			ssize_t n =
			    write(fds[0].fd, input.data() + written, input.size() - written);
			if (n > 0)
				written += static_cast<size_t>(n);
			if ((n < 0 && errno != EAGAIN) || written == input.size()) {
				close(fds[0].fd);
				fds[0].fd = -1;
			}
		}
		for (int i = 1; i < 3; i++)
			if (fds[i].revents &&
			    !read_some(fds[i].fd, i == 1 ? result.out : result.err)) {
				close(fds[i].fd);
				fds[i].fd = -1;
			}
		if (result.out.size() > output_limit) {
			kill(pid, SIGKILL);
			wait_for(pid);
			throw std::runtime_error("the program wrote without end; it began: " +
			                         result.out.substr(0, 2000));
		}
	}
	if (writes) {
		// Ended but not yet reaped, its counts are still in /proc.
		siginfo_t ended;
		if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) != 0)
			fail("waitid");
		*writes = io_count(pid, "syscw");
	}
	result.status = wait_for(pid);
	return result;
}

// A file, already unlinked, that holds `contents` and is open at its start.
static int temporary_file(const std::string &contents)
{
	char path[] = "/tmp/float-inspector-test-XXXXXX";
	int fd = mkstemp(path);
	if (fd < 0)
		fail("mkstemp");
	unlink(path);
	if (write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()) ||
	    lseek(fd, 0, SEEK_SET) != 0)
		fail("temporary file");
	return fd;
}

// `run`, counting the program's writes in `writes` where it is not null.
static Outcome run_counted(const std::string &input, Stdin in, Stdout out,
                           const std::vector<std::string> &args, long long *writes)
{
	int in_fd = in == Stdin::file ? temporary_file(input) : a_pipe;
	int out_fd = out == Stdout::file ? temporary_file("") : a_pipe;
	Outcome result =
	    run_with(in == Stdin::file ? "" : input, in_fd, out_fd, args, {}, -1, writes);
	if (out_fd >= 0) {
		lseek(out_fd, 0, SEEK_SET);
		while (read_some(out_fd, result.out)) {
		}
		close(out_fd);
	}
	if (in_fd >= 0)
		close(in_fd);
	return finish(result);
}

Outcome run(const std::string &input, Stdin in, Stdout out, const std::vector<std::string> &args)
{
	return run_counted(input, in, out, args, nullptr);
}

// An 80 x 24 pseudo-terminal, both of its sides closed on exec.
static void open_terminal(int &master, int &slave)
{
	winsize size{};
	size.ws_row = 24;
	size.ws_col = 80;
	if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
		fail("openpty");
	fcntl(master, F_SETFD, FD_CLOEXEC);
	fcntl(slave, F_SETFD, FD_CLOEXEC);
}

Outcome run_on_terminal(const std::string &input, Stdin in, const char *term, bool errors_too)
{
	int master, slave;
	open_terminal(master, slave);
	Start how;
	how.set_term = true;
	how.term = term;
	how.errors_to_output = errors_too;
	int in_fd = in == Stdin::file ? temporary_file(input) : a_pipe;
	// Both sides are closed by run_with, the master once it reads the end.
	Outcome result = run_with(in == Stdin::file ? "" : input, in_fd, slave, {}, how, master);
	if (in_fd >= 0)
		close(in_fd);
	return result;
}

Outcome run_short_of_memory(const std::string &input, long bytes)
{
	Start how;
	how.memory_limit = bytes;
	int in_fd = temporary_file(input);
	Outcome result = run_with("", in_fd, a_pipe, {}, how);
	close(in_fd);
	return finish(result);
}

Outcome run_counting_writes(const std::string &input, Stdout out, long long &writes)
{
	return run_counted(input, Stdin::file, out, {}, &writes);
}

Outcome run_instead(const std::vector<std::string> &command, const std::string &input)
{
	Start how;
	how.command = &command;
	return finish(run_with(input, a_pipe, a_pipe, {}, how));
}

std::string output_of(const std::vector<std::string> &command)
{
	Start how;
	how.command = &command;
	Outcome result = run_with("", a_pipe, a_pipe, {}, how);
	if (result.status != 0)
		throw std::runtime_error(command[0] + " " + command[1] + " failed: " + result.err);
	return result.out;
}

Outcome run_redirected(const char *stdin_path, const char *stdout_path)
{
	int in = stdin_path ? open(stdin_path, O_RDONLY | O_CLOEXEC) : left_closed;
	int out = open(stdout_path, O_WRONLY | O_CLOEXEC);
	if ((stdin_path && in < 0) || out < 0)
		fail("open");
	Outcome result = run_with("", in, out, {});
	if (in >= 0)
		close(in);
	close(out);
	return finish(result);
}

// The descriptor's open file, which the program shares, left non-blocking.
static void make_nonblocking(int fd)
{
	if (fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) < 0)
		fail("fcntl");
}

Session::Session(Kind kind, const char *term, bool ignore_sigpipe, const char *output_path,
                 bool nonblocking)
    : crlf_(program_under_test.windows && (kind == pipes || kind == terminal_to_pipe))
{
	Start how;
	how.set_term = true;
	how.term = term;
	how.ignore_sigpipe = ignore_sigpipe;

	int child_terminal = -1;
	if (kind != pipes)
		open_terminal(terminal_, child_terminal);
	if (nonblocking)
		make_nonblocking(child_terminal);
	if (kind == terminal) {
		pid_ = start(child_terminal, child_terminal, child_terminal, {}, how);
		close(child_terminal);
		input_ = output_ = terminal_;
		return;
	}
	int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, err_pipe[2];
	if (kind != terminal_to_pipe)
		make_pipe(in_pipe);
	if (nonblocking)
		make_nonblocking(in_pipe[0]);
	if (kind == pipe_to_terminal) {
		pid_ = start(in_pipe[0], child_terminal, child_terminal, {}, how);
		close(in_pipe[0]);
		close(child_terminal);
		input_ = in_pipe[1];
		output_ = terminal_;
		return;
	}
	if (output_path) {
		out_pipe[1] = open(output_path, O_WRONLY | O_CLOEXEC);
		if (out_pipe[1] < 0)
			fail(output_path);
	} else {
		make_pipe(out_pipe);
	}
	make_pipe(err_pipe);
	if (nonblocking)
		make_nonblocking(out_pipe[1]);
	pid_ =
	    start(kind == pipes ? in_pipe[0] : child_terminal, out_pipe[1], err_pipe[1], {}, how);
	for (int fd : {in_pipe[0], child_terminal, out_pipe[1], err_pipe[1]})
		if (fd >= 0)
			close(fd);
	input_ = kind == pipes ? in_pipe[1] : terminal_;
	output_ = out_pipe[0];
	errors_ = err_pipe[0];
}

Session::~Session()
{
	if (pid_ > 0) {
		kill(pid_, SIGKILL);
		wait_for(pid_);
	}
	if (terminal_ >= 0)
		close(terminal_);
	for (int fd : {input_, output_, errors_})
		if (fd >= 0 && fd != terminal_)
			close(fd);
}

void Session::type(const std::string &text)
{
	if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
		fail("write");
}

void Session::type_until_input_closes(const std::string &text)
{
	auto deadline =
	    std::chrono::steady_clock::now() + std::chrono::milliseconds(silence_limit_ms);
	fcntl(input_, F_SETFL, O_NONBLOCK);
	while (std::chrono::steady_clock::now() < deadline) {
		pollfd fd = {input_, POLLOUT, 0};
		if (poll(&fd, 1, 100) <= 0)
			continue;
		if (write(input_, text.data(), text.size()) < 0 && errno == EPIPE)
			return;
	}
	throw std::runtime_error("the program went on reading");
}

// Waits, for the silence limit at most, until `fd` can be read.
static bool readable_in_time(int fd)
{
	pollfd wanted = {fd, POLLIN, 0};
	int ready;
	do
		ready = poll(&wanted, 1, silence_limit_ms);
	while (ready < 0 && errno == EINTR);
	return ready > 0;
}

bool Session::fill()
{
	if (!readable_in_time(output_))
		throw std::runtime_error("the program stayed silent; unread: " + unread_);
	return read_some(output_, unread_);
}

std::string Session::read_through(const std::string &marker)
{
	// The Windows build's output is searched, and returned, as LF text.
	std::string wanted = marker;
	for (std::string::size_type at = 0; crlf_ && (at = wanted.find('\n', at)) != wanted.npos;
	     at += 2)
		wanted.insert(at, 1, '\r');

	std::string::size_type at;
	while ((at = unread_.find(wanted)) == std::string::npos)
		if (!fill())
			throw std::runtime_error("the program ended before writing \"" + marker +
			                         "\"; unread: " + unread_);
	std::string head = unread_.substr(0, at + wanted.size());
	unread_.erase(0, at + wanted.size());
	return crlf_ ? as_unix_text(head) : head;
}

std::string Session::read_more()
{
	if (unread_.empty() && readable_in_time(output_))
		read_some(output_, unread_);
	std::string piece;
	piece.swap(unread_);
	return piece;
}

void Session::wait_for_no_echo()
{
	auto deadline =
	    std::chrono::steady_clock::now() + std::chrono::milliseconds(silence_limit_ms);
	for (;;) {
		termios settings;
		if (tcgetattr(terminal_, &settings) != 0)
			fail("tcgetattr");
		if ((settings.c_lflag & ECHO) == 0)
			return;
		if (std::chrono::steady_clock::now() >= deadline)
			throw std::runtime_error("the terminal went on echoing");
		poll(nullptr, 0, 10);
	}
}

void Session::close_input()
{
	close(input_);
	if (input_ == terminal_)
		terminal_ = -1;
	input_ = -1;
}

void Session::close_output()
{
	close(output_);
	output_ = -1;
}

std::string Session::read_to_end()
{
	while (fill()) {
	}
	std::string rest;
	rest.swap(unread_);
	return crlf_ ? as_unix_text(rest) : rest;
}

int Session::wait()
{
	int status = wait_for(pid_);
	pid_ = -1;
	return status;
}

std::string Session::errors()
{
	std::string text;
	while (errors_ >= 0 && read_some(errors_, text)) {
	}
	return crlf_ ? as_unix_text(text) : text;
}

void Session::wait_until_reading()
{
	// /proc/PID/syscall shows the call the program is blocked in and its
	// arguments; a read call is counted in syscr once it has returned. The
	// count is taken before and after the call is looked at: a read that
	// returned in between would have it seen blocked in the read it left.
	const std::string reading = std::to_string(SYS_read) + " 0x0 ";
	auto deadline =
	    std::chrono::steady_clock::now() + std::chrono::milliseconds(silence_limit_ms);
	while (std::chrono::steady_clock::now() < deadline) {
		long long reads = io_count(pid_, "syscr");
		std::ifstream file(proc_file(pid_, "syscall"));
		std::string call;
		std::getline(file, call);
		bool blocked_in_read = call.compare(0, reading.size(), reading) == 0;
		if (blocked_in_read && reads > reads_seen_ && io_count(pid_, "syscr") == reads) {
			reads_seen_ = reads;
			return;
		}
		usleep(1000);
	}
	throw std::runtime_error("the program did not wait for input");
}

long long Session::bytes_written()
{
	return io_count(pid_, "wchar");
}

void Session::wait_until_output_is_full()
{
	int capacity = fcntl(output_, F_GETPIPE_SZ);
	auto deadline =
	    std::chrono::steady_clock::now() + std::chrono::milliseconds(silence_limit_ms);
	while (std::chrono::steady_clock::now() < deadline) {
		int held = 0;
		// Within a page of the pipe's size: its pages are not all filled up.
		if (ioctl(output_, FIONREAD, &held) == 0 && held > capacity - 4096)
			return;
		usleep(1000);
	}
	throw std::runtime_error("the program did not fill its output");
}
