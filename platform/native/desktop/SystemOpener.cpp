#include "platform/native/desktop/SystemOpener.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {

// What the detaching child reports about the start of the grandchild.
constexpr int kExecFailed = 127;
constexpr int kForkFailed = 126;

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// In the detaching child: only calls that are safe after fork. The grandchild tells a failed exec
// through a pipe closed on exec.
[[noreturn]] void RunDetached(const char* program, char* const* argv) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ::_exit(kForkFailed);
    }
    pid_t grandchild = ::fork();
    if (grandchild < 0) {
        ::_exit(kForkFailed);
    }
    if (grandchild == 0) {
        ::close(pipeEnds[0]);
        ::setsid();
        ::execv(program, argv);
        char failed = 1;
        ssize_t ignored = ::write(pipeEnds[1], &failed, 1);
        (void)ignored;
        ::_exit(kExecFailed);
    }
    ::close(pipeEnds[1]);
    char failed = 0;
    ssize_t got = ::read(pipeEnds[0], &failed, 1);
    ::_exit(got == 1 ? kExecFailed : 0);
}

} // namespace

std::optional<std::string> SystemOpener::FindProgram(std::string_view name, std::string_view searchPath) {
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t colon = searchPath.find(':', start);
        std::size_t end = colon == std::string_view::npos ? searchPath.size() : colon;
        std::string_view folder = searchPath.substr(start, end - start);
        // Only absolute folders: an empty or relative entry would run whatever lies in the working folder.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = std::string(folder) + "/" + std::string(name);
            if (IsExecutableFile(candidate)) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

Status SystemOpener::Launch(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child < 0) {
        return MakeError("cannot start " + program + ": " +
                         std::error_code(errno, std::generic_category()).message());
    }
    if (child == 0) {
        RunDetached(program.c_str(), argv.data());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return MakeError("cannot start " + program + ": lost its starter process");
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return MakeError("cannot start " + program);
    }
    return Status::Ok();
}

Status SystemOpener::Open(const std::string& file) {
    const char* path = std::getenv("PATH");
    std::optional<std::string> opener = FindProgram(kOpener, path ? path : "");
    if (!opener) {
        return MakeError(std::string(kOpener) + " is not installed; the file stays at " + file);
    }
    return Launch(*opener, {file});
}
