/*
 * Starts a program with posix_spawn, its standard output tied to a pipe, and gathers that output
 * without blocking. Start builds the argument vector and the pipe, then hands the pid and the read
 * end to the object, which owns both from there on. Poll drains the pipe through ReadAvailable and
 * asks waitpid whether the child is gone; once `ended` is set, the pid has been reaped and is not
 * used again. The destructor closes the pipe and stops a child that has not been reaped yet.
 */
#include "platform/native/desktop/ChildProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace {

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// The file actions of the child: output into the pipe, input from /dev/null, the pipe's read end
// closed.
class SpawnActions {
  public:
    SpawnActions(int readEnd, int writeEnd) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, readEnd);
        posix_spawn_file_actions_addclose(&actions, writeEnd);
    }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    const posix_spawn_file_actions_t* Get() const { return &actions; }

  private:
    posix_spawn_file_actions_t actions;
};

} // namespace

Result<std::unique_ptr<ChildProcess>> ChildProcess::Start(const std::string& program,
                                                          const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, which must stay alive and unchanged until
    // the spawn returns.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::array<int, 2> ends{};
    // O_CLOEXEC keeps both ends out of other programs the app starts; the child's copy on standard
    // output loses the flag through dup2.
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        return MakeError("cannot start " + program + ": " + Reason(errno));
    }
    pid_t pid = 0;
    int started = 0;
    {
        SpawnActions actions(ends[0], ends[1]);
        started = ::posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    }
    ::close(ends[1]);
    if (started != 0) {
        ::close(ends[0]);
        // posix_spawn returns its error code, so the reason comes from `started` and not from
        // errno.
        return MakeError("cannot start " + program + ": " + Reason(started));
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, ends[0]));
}

ChildProcess::~ChildProcess() {
    if (outputFd >= 0) {
        ::close(outputFd);
    }
    if (!ended) {
        ::kill(pid, SIGTERM);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void ChildProcess::ReadAvailable() {
    std::array<char, 4096> buffer{};
    while (outputFd >= 0) {
        const ssize_t got = ::read(outputFd, buffer.data(), buffer.size());
        if (got > 0) {
            // Output past the limit is still read, then dropped, so the child does not block on a
            // full pipe: with 65000 bytes held, 536 more fit.
            const std::size_t room = kMaxOutput - std::min(kMaxOutput, output.size());
            output.append(buffer.data(), std::min(room, static_cast<std::size_t>(got)));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            ::close(outputFd); // the end of the output, or an error that ends it
            outputFd = -1;
        }
    }
}

bool ChildProcess::Poll() {
    if (ended) {
        return true;
    }
    ReadAvailable();
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done != pid) {
        return false;
    }
    ReadAvailable(); // what it wrote just before it ended
    ended = true;
    // An exit with status 3 gives 3.
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}
