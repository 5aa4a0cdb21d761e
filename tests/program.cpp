#include "program.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

Program program_under_test;

// How long the program may stay silent while a test waits for it: only a
// guard against a hang, generous enough for a cold start under Wine.
static const int silence_limit_ms = 60000;

static void fail(const std::string &what)
{
	throw std::runtime_error(what + ": " + std::strerror(errno));
}

static void make_pipe(int fds[2])
{
	if (pipe2(fds, O_CLOEXEC) != 0)
		fail("pipe");
}

// Starts the program with the given descriptors as its standard streams.
static pid_t start(int in, int out, int err, const std::vector<std::string> &args)
{
	std::vector<std::string> words = program_under_test.command;
	words.insert(words.end(), args.begin(), args.end());
	std::vector<char *> argv;
	for (auto &word : words)
		argv.push_back(&word[0]);
	argv.push_back(nullptr);

	pid_t pid = fork();
	if (pid < 0)
		fail("fork");
	if (pid == 0) {
		signal(SIGPIPE, SIG_DFL);
		if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
			_exit(126);
		execvp(argv[0], argv.data());
		_exit(127);
	}
	return pid;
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

// Feeds `input` (when `in` is -1) and collects stdout (when `out` is -1) and
// stderr, all at once, so that neither side can block the other.
static Outcome run_with(const std::string &input, int in, int out,
                        const std::vector<std::string> &args)
{
	int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, err_pipe[2];
	if (in < 0) {
		make_pipe(in_pipe);
		fcntl(in_pipe[1], F_SETFL, O_NONBLOCK); // write only what fits
	}
	if (out < 0)
		make_pipe(out_pipe);
	make_pipe(err_pipe);
	pid_t pid = start(in < 0 ? in_pipe[0] : in, out < 0 ? out_pipe[1] : out, err_pipe[1], args);
	for (int fd : {in_pipe[0], out_pipe[1], err_pipe[1]})
		if (fd >= 0)
			close(fd);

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
	}
	result.status = wait_for(pid);
	return finish(result);
}

Outcome run(const std::string &input, Stdin how, const std::vector<std::string> &args)
{
	if (how == Stdin::pipe)
		return run_with(input, -1, -1, args);

	char path[] = "/tmp/float-inspector-input-XXXXXX";
	int fd = mkstemp(path);
	if (fd < 0)
		fail("mkstemp");
	unlink(path);
	if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
	    lseek(fd, 0, SEEK_SET) != 0)
		fail("input file");
	Outcome result = run_with("", fd, -1, args);
	close(fd);
	return result;
}

Outcome run_redirected(const char *stdin_path, const char *stdout_path)
{
	int in = open(stdin_path, O_RDONLY | O_CLOEXEC);
	int out = open(stdout_path, O_WRONLY | O_CLOEXEC);
	if (in < 0 || out < 0)
		fail("open");
	Outcome result = run_with("", in, out, {});
	close(in);
	close(out);
	return result;
}

Session::Session(Kind kind) : crlf_(program_under_test.windows && kind == pipes)
{
	if (kind == terminal) {
		winsize size{};
		size.ws_row = 24;
		size.ws_col = 80;
		int child;
		if (openpty(&output_, &child, nullptr, nullptr, &size) != 0)
			fail("openpty");
		fcntl(output_, F_SETFD, FD_CLOEXEC);
		fcntl(child, F_SETFD, FD_CLOEXEC);
		pid_ = start(child, child, child, {});
		close(child);
		input_ = output_;
		return;
	}
	int in_pipe[2], out_pipe[2];
	make_pipe(in_pipe);
	make_pipe(out_pipe);
	pid_ = start(in_pipe[0], out_pipe[1], 2, {});
	close(in_pipe[0]);
	close(out_pipe[1]);
	input_ = in_pipe[1];
	output_ = out_pipe[0];
}

Session::~Session()
{
	if (pid_ > 0) {
		kill(pid_, SIGKILL);
		wait_for(pid_);
	}
	if (input_ >= 0 && input_ != output_)
		close(input_);
	if (output_ >= 0)
		close(output_);
}

void Session::type(const std::string &text)
{
	if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
		fail("write");
}

bool Session::fill()
{
	pollfd fd = {output_, POLLIN, 0};
	int ready;
	do
		ready = poll(&fd, 1, silence_limit_ms);
	while (ready < 0 && errno == EINTR);
	if (ready == 0)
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

void Session::close_input()
{
	close(input_);
	input_ = -1;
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
