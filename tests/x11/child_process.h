// A child process in a process group of its own, so that it and everything it
// starts (a wrapper's child, Xvfb's xkbcomp) can be ended together, and so
// that no test leaves a process or a zombie behind.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace x11test {

struct ExitStatus {
  bool exited = false;  // ended by exit(); otherwise by a signal
  int code = 0;         // the exit code when `exited`
  int signal = 0;       // the signal that ended it otherwise
  std::string Describe() const;
};

struct SpawnSettings {
  std::vector<std::string> argv;  // argv[0] without '/' is looked up in PATH
  std::vector<std::string> environment;  // the whole environment, "NAME=value"
  std::filesystem::path workingDir;      // empty: the caller's
  std::filesystem::path stdoutPath;      // empty: /dev/null
  std::filesystem::path stderrPath;      // empty: /dev/null
  int inheritedFd = -1;  // when set, the child gets this descriptor as fd 3
};

class ChildProcess {
 public:
  // Starts the child with stdin from /dev/null and no other descriptor than
  // 0, 1, 2 (and 3 when asked). Throws HarnessError when it cannot start.
  explicit ChildProcess(const SpawnSettings& settings);
  ~ChildProcess();  // kills the whole group and reaps the child
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The process group: the child's pid.
  pid_t Group() const { return pid_; }

  // Non-blocking: true until the child has ended.
  bool IsRunning();
  // Waits up to `timeout` for the child to end; its status, or nothing when
  // it is still running. Once ended, the rest of its group is killed and the
  // child reaped; later calls return the same status.
  std::optional<ExitStatus> WaitFor(std::chrono::milliseconds timeout);
  // SIGTERM to the group, up to `grace` for the child to end, then SIGKILL.
  ExitStatus Stop(std::chrono::milliseconds grace = std::chrono::milliseconds{0});

 private:
  bool CheckEnded();
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

// The full path of an executable found in PATH, or empty.
std::filesystem::path FindInPath(const std::string& name);

}  // namespace x11test
