#pragma once
// ChildProcess: another program run beside the app (a desktop file dialog), started with an argument
// vector, never through a shell, its standard input empty and its standard output read without ever
// waiting: Poll() takes what has come and tells whether the program has ended. A child still running
// when its owner goes is terminated and reaped, so none is left behind.

#include "platform/base/Result.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
  public:
    // Output beyond this is dropped (a file dialog prints one path).
    static constexpr std::size_t kMaxOutput = 64 * 1024;

    // Fails when the program cannot be started (not found, not executable).
    static Result<std::unique_ptr<ChildProcess>> Start(const std::string& program,
                                                       const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads the output that has come; true once the program has ended and its output is read.
    bool Poll();
    const std::string& Output() const { return output; }
    // The exit status once ended; -1 when a signal ended it.
    int ExitStatus() const { return exitStatus; }

  private:
    ChildProcess(pid_t pid, int outputFd) : pid(pid), outputFd(outputFd) {}
    void ReadAvailable();

    pid_t pid;
    int outputFd;
    bool ended = false;
    int exitStatus = -1;
    std::string output;
};
