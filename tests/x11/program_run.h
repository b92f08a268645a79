// One run of the program under test in its own copy of the program
// directory, on a test's X server.
//
//   ProgramRun run(server, ClockProgram());      // options: see ProgramOptions
//   run.WriteFile("配置.ini", bytes);  // names on disk are UTF-8, before Start
//   run.Start();
//   Window clock = run.WaitForWindow();
//   ...
//   EXPECT_EQ(run.WaitForExit(), 0);
//
// Naming: WaitFor... is an expectation. On timeout it records a test failure
// saying what it waited for (with the program's stderr) and returns an empty
// value; use WaitUntil and the plain queries for a silent poll.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "harness_basics.h"
#include "x11_types.h"

namespace x11test {

class XServer;

struct ProgramOptions {
  // Copied whole (skins/ and all) into a fresh temporary directory.
  std::filesystem::path programDir;
  // The executable's name inside the program directory.
  std::string executable = "skinclock";
  std::vector<std::string> args;
  // Put before the executable, e.g. {"faketime", "2024-01-01 11:59:50"};
  // the program's windows are still found, by process group.
  std::vector<std::string> commandPrefix;
  // Added to (or replacing) the environment, e.g. FakeTimeEnvironment(...).
  std::map<std::string, std::string> environment;
  // A Windows program, run by `wine` in a fresh prefix of the run's own; its
  // wineserver ends with the run. Its windows are override-redirect (Wine
  // draws their frames), so WaitForWindow takes those too.
  bool underWine = false;
};

// libfaketime's library, or empty when it is not installed.
std::filesystem::path LibFaketimePath();
// LD_PRELOAD and FAKETIME for libfaketime: "@2024-01-01 11:59:50" starts the
// clock there and lets it run; add " x10" to run it ten times as fast (the
// monotonic clock and sleeps too).
std::map<std::string, std::string> FakeTimeEnvironment(const std::string& when);

class ProgramRun {
 public:
  // Copies the program directory; throws HarnessError when it or the
  // executable is missing. The server must outlive the run.
  ProgramRun(XServer& server, ProgramOptions options);
  // Kills the program if it still runs. Removes the temporary directory,
  // except after a failed test: then it stays and its path and the
  // program's stderr are printed.
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // --- The program directory copy. Relative names are raw bytes (GBK names
  // work as they are). Usable before, during and after the run.
  const std::filesystem::path& Dir() const { return programDir_; }
  std::filesystem::path PathOf(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // Creates the folders on the way; replaces an existing file.
  void WriteFile(std::string_view relative, std::string_view bytes);
  // The file's bytes, or nothing when it does not exist.
  std::optional<std::string> ReadFile(std::string_view relative) const;
  // A file or a whole folder; a missing one is fine.
  void Remove(std::string_view relative);
  // A file or a whole folder, e.g. a skin under a second name.
  void Copy(std::string_view fromRelative, std::string_view toRelative);
  void MakeDirectory(std::string_view relative);
  // The names in a folder of the copy, sorted.
  std::vector<std::string> List(std::string_view relative = "") const;

  // --- The process.
  // Starts the program with DISPLAY, a private XDG_RUNTIME_DIR and the
  // options' environment, in the copy. Throws HarnessError when it cannot.
  void Start();
  bool IsRunning();
  pid_t Pid() const;
  bool UnderWine() const { return options_.underWine; }
  // Waits up to `timeout`; the status if it ended, nothing while it runs.
  std::optional<ExitStatus> PollExit(std::chrono::milliseconds timeout = std::chrono::milliseconds{0});
  // Expects the program to end by itself within `timeout`; its exit code.
  // A timeout (the program is then killed) or death by a signal records a
  // test failure and gives nothing.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);
  // Ends it at once with SIGKILL (no failure recorded).
  void Kill();
  // What it wrote so far.
  std::string Stdout() const;
  std::string Stderr() const;
  // Exit status and the tail of stderr, for a failure message.
  std::string Describe();

  // --- Its windows: top-level client windows whose _NET_WM_PID belongs to
  // the run's process group, bottom of the stack first.
  std::vector<Window> Windows(bool viewableOnly = true) const;
  // Expects a viewable, non-override-redirect window (the first in the
  // stack when there are several); kNoWindow on timeout.
  Window WaitForWindow(std::chrono::milliseconds timeout = kDefaultTimeout);
  // Expects a viewable window of the run that is not in `known` (take
  // `Windows()` before the action that opens it); popups included.
  Window WaitForNewWindow(const std::vector<Window>& known, std::chrono::milliseconds timeout = kDefaultTimeout);
  // Expects a viewable window of the run for which `matches` holds.
  Window WaitForWindowMatching(const std::function<bool(Window)>& matches, const std::string& what,
                               std::chrono::milliseconds timeout = kDefaultTimeout);

 private:
  XServer& server_;
  ProgramOptions options_;
  std::filesystem::path runDir_;      // the temporary directory of this run
  std::filesystem::path programDir_;  // runDir_/program
  std::unique_ptr<ChildProcess> process_;
  std::filesystem::path winePrefix_;  // empty unless under Wine
};

}  // namespace x11test
