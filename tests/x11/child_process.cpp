#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "harness_basics.h"

namespace x11test {

namespace {

std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  for (const auto& s : strings) result.push_back(const_cast<char*>(s.c_str()));
  result.push_back(nullptr);
  return result;
}

// The posix_spawn attribute and file-action objects, destroyed on every road.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  SpawnSetup() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

// Orphans of a killed group (a wrapper's child) come to this process
// instead of to init, which in a container may never reap them.
void BecomeSubreaper() {
  static const bool done = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  (void)done;
}

// Reaps what is left of a group whose leader was just reaped: its orphans
// are this process's children by now, and were sent SIGKILL.
void ReapGroup(pid_t group) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds{5000};
  for (;;) {
    const pid_t reaped = waitpid(-group, nullptr, WNOHANG);
    if (reaped < 0 && errno != EINTR) return;  // ECHILD: none left
    if (reaped == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
  }
}

void Check(int rc, const char* what) {
  if (rc != 0) throw HarnessError(std::string("posix_spawn set-up failed (") + what + "): " + std::strerror(rc));
}

}  // namespace

std::string ExitStatus::Describe() const {
  if (exited) return "exit code " + std::to_string(code);
  const char* name = strsignal(signal);
  return "killed by signal " + std::to_string(signal) + " (" + (name ? name : "?") + ")";
}

ChildProcess::ChildProcess(const SpawnSettings& settings) {
  if (settings.argv.empty()) throw HarnessError("ChildProcess: empty argv");
  BecomeSubreaper();
  SpawnSetup setup;
  // A group of its own; default signal handling and an empty mask whatever
  // the test runner had.
  Check(posix_spawnattr_setpgroup(&setup.attr, 0), "setpgroup");
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  Check(posix_spawnattr_setsigmask(&setup.attr, &none), "sigmask");
  Check(posix_spawnattr_setsigdefault(&setup.attr, &all), "sigdefault");
  Check(posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                  POSIX_SPAWN_SETSIGDEF),
        "flags");

  auto& fa = setup.actions;
  Check(posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0), "stdin");
  const std::string out = settings.stdoutPath.empty() ? "/dev/null" : settings.stdoutPath.string();
  const std::string err = settings.stderrPath.empty() ? "/dev/null" : settings.stderrPath.string();
  Check(posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
        "stdout");
  Check(posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
        "stderr");
  int firstClosed = 3;
  if (settings.inheritedFd >= 0) {
    Check(posix_spawn_file_actions_adddup2(&fa, settings.inheritedFd, 3), "dup2");
    firstClosed = 4;
  }
  // Nothing else of ours (X connections, pipes, gtest files) leaks into it.
  Check(posix_spawn_file_actions_addclosefrom_np(&fa, firstClosed), "closefrom");
  const std::string dir = settings.workingDir.string();
  if (!dir.empty()) Check(posix_spawn_file_actions_addchdir_np(&fa, dir.c_str()), "chdir");

  auto argv = CStrings(settings.argv);
  auto envp = CStrings(settings.environment);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &fa, &setup.attr, argv.data(), envp.data());
  if (rc != 0) {
    throw HarnessError("cannot start " + settings.argv[0] + ": " + std::strerror(rc));
  }
  pid_ = pid;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::CheckEnded() {
  if (status_) return true;
  // Look without reaping first: while the ended child is a zombie its pid
  // still names the group, so the kill below cannot hit a stranger.
  siginfo_t info{};
  if (waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno == EINTR) return false;
    status_ = ExitStatus{false, 0, 0};  // already reaped elsewhere: nothing to wait for
    return true;
  }
  if (info.si_pid == 0) return false;
  kill(-pid_, SIGKILL);  // whatever it left running in its group
  int raw = 0;
  while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  ReapGroup(pid_);
  ExitStatus status;
  if (WIFEXITED(raw)) {
    status.exited = true;
    status.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status.signal = WTERMSIG(raw);
  }
  status_ = status;
  return true;
}

bool ChildProcess::IsRunning() { return !CheckEnded(); }

std::optional<ExitStatus> ChildProcess::WaitFor(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!CheckEnded()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds{2});
  }
  return status_;
}

ExitStatus ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return {};
  if (!CheckEnded()) {
    if (grace.count() > 0) {
      kill(-pid_, SIGTERM);
      WaitFor(grace);
    }
    if (!CheckEnded()) {
      kill(-pid_, SIGKILL);
      // SIGKILL ends a process within milliseconds; the cap only guards
      // against one stuck in the kernel.
      if (!WaitFor(std::chrono::milliseconds{5000})) return {};
    }
  }
  return *status_;
}

std::filesystem::path FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace x11test
