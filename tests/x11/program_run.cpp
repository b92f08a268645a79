/*
 * Runs one program in a throwaway directory and gives tests access to its files, process and
 * windows. The constructor copies the program directory and, for Wine, makes a prefix; Start then
 * builds the environment and command line and hands them to a ChildProcess, whose output goes to
 * files beside the copy. Until Start has been called process_ is null, and the process and window
 * methods check for that. The window waits all end in WaitForWindowMatching, which polls Windows.
 * The destructor stops the process before it deletes the directory or, after a failed test,
 * reports where it was left.
 */
#include "program_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "window_query.h"
#include "wine_prefix.h"
#include "x_server.h"

#ifndef X11_LSAN_SUPPRESSIONS
#define X11_LSAN_SUPPRESSIONS ""
#endif

namespace x11test {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so Stdout and Stderr can be asked for
// before Start.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Walks back from the end, counting newlines, and returns the text after the one that completes
// the count. With a count of 2, "a\nb\nc\n" gives "b\nc\n"; a text with fewer lines comes back
// whole.
std::string LastLines(const std::string& text, size_t count) {
  size_t pos = text.size();
  if (pos > 0 && text[pos - 1] == '\n') --pos;  // the final newline ends the last line
  for (size_t lines = 0; pos > 0; --pos) {
    if (text[pos - 1] == '\n' && ++lines == count) break;
  }
  return text.substr(pos);
}

fs::path MakeRunDir() {
  std::string pattern = (fs::temp_directory_path() / "x11test-run-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a buffer it may change, and afterwards
  // `pattern` holds the real path.
  if (!mkdtemp(pattern.data())) throw HarnessError("mkdtemp failed: " + std::string(std::strerror(errno)));
  return pattern;
}

// Ours, minus what would point the program at another display or session.
std::map<std::string, std::string> InheritedEnvironment() {
  static const char* const kDropped[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",
                                         "XDG_SESSION_TYPE", "XAUTHORITY"};
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Splits at the first '=', so a value may itself contain more of them.
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = entry.substr(0, eq);
    if (std::find(std::begin(kDropped), std::end(kDropped), name) != std::end(kDropped)) continue;
    env[name] = entry.substr(eq + 1);
  }
  return env;
}

// Adds name=value to a sanitizer's option list unless the name is set there.
void AddSanitizerOption(std::string& options, const std::string& name, const std::string& value) {
  // Options are joined by colons: adding b with value 2 to "a=1" gives "a=1:b=2". An empty value
  // adds nothing.
  if (value.empty() || options.find(name + "=") != std::string::npos) return;
  options += (options.empty() ? "" : ":") + name + "=" + value;
}

}  // namespace

fs::path LibFaketimePath() {
  for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                                "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                                "/usr/lib/faketime/libfaketime.so.1", "/usr/local/lib/faketime/libfaketime.so.1"}) {
    if (access(candidate, R_OK) == 0) return candidate;
  }
  return {};
}

std::map<std::string, std::string> FakeTimeEnvironment(const std::string& when) {
  // When libfaketime is not installed LD_PRELOAD comes out empty and the clock stays real, so
  // check LibFaketimePath first. FAKETIME_DONT_RESET keeps child processes on the same fake clock
  // instead of starting it again at `when`.
  return {{"LD_PRELOAD", LibFaketimePath().string()}, {"FAKETIME", when}, {"FAKETIME_DONT_RESET", "1"}};
}

ProgramRun::ProgramRun(XServer& server, ProgramOptions options) : server_(server), options_(std::move(options)) {
  const fs::path executable = options_.programDir / options_.executable;
  if (!fs::is_directory(options_.programDir)) {
    throw HarnessError("program directory " + options_.programDir.string() + " does not exist (not built?)");
  }
  // Wine loads the file itself, so there it needs to be readable but not executable.
  if (access(executable.c_str(), options_.underWine ? R_OK : X_OK) != 0) {
    throw HarnessError("no executable " + executable.string() + " (not built?)");
  }
  runDir_ = MakeRunDir();
  programDir_ = runDir_ / "program";
  std::error_code error;
  fs::copy(options_.programDir, programDir_, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  fs::create_directory(runDir_ / "runtime", error);
  // Replaces the permissions, leaving access to the owner alone, as programs expect of an
  // XDG_RUNTIME_DIR.
  if (!error) fs::permissions(runDir_ / "runtime", fs::perms::owner_all, error);
  if (error) {
    // No destructor runs for an object whose constructor throws, so the directory has to be
    // removed here, and again when MakeWinePrefix fails below.
    fs::remove_all(runDir_, error);
    throw HarnessError("cannot copy " + options_.programDir.string() + " into " + programDir_.string());
  }
  if (options_.underWine) {
    winePrefix_ = runDir_ / "wine-prefix";
    try {
      MakeWinePrefix(winePrefix_);
    } catch (...) {
      fs::remove_all(runDir_, error);
      throw;
    }
  }
}

ProgramRun::~ProgramRun() {
  // The program goes first, then its wineserver, and last the directory both work in. Describe
  // below therefore reports a program that has been stopped.
  if (process_) process_->Stop();
  if (!winePrefix_.empty()) EndWineServer(winePrefix_);
  if (::testing::Test::HasFailure()) {
    std::cerr << "--- program run kept at " << runDir_.string() << " ---\n" << Describe() << "\n";
    return;
  }
  std::error_code error;
  fs::remove_all(runDir_, error);
}

// The name has to be relative: joining an absolute path with operator/ would discard programDir_
// and lead out of the copy.
fs::path ProgramRun::PathOf(std::string_view relative) const { return programDir_ / fs::path(std::string(relative)); }

bool ProgramRun::Exists(std::string_view relative) const {
  std::error_code error;
  // Looks at the link itself, so a dangling symbolic link exists here, while ReadFile follows it
  // and returns nothing.
  return fs::exists(fs::symlink_status(PathOf(relative), error));
}

void ProgramRun::WriteFile(std::string_view relative, std::string_view bytes) {
  const fs::path path = PathOf(relative);
  std::error_code error;
  // An error here is not checked on its own; without the folder the stream cannot open, and the
  // check at the end throws.
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only at that point is caught by the check
  // below.
  out.close();
  if (!out) throw HarnessError("cannot write " + path.string());
}

std::optional<std::string> ProgramRun::ReadFile(std::string_view relative) const {
  const fs::path path = PathOf(relative);
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  return ReadAll(path);
}

void ProgramRun::Remove(std::string_view relative) {
  std::error_code error;
  fs::remove_all(PathOf(relative), error);
  if (error) throw HarnessError("cannot remove " + PathOf(relative).string() + ": " + error.message());
}

void ProgramRun::Copy(std::string_view fromRelative, std::string_view toRelative) {
  std::error_code error;
  fs::copy(PathOf(fromRelative), PathOf(toRelative),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, error);
  if (error) throw HarnessError("cannot copy " + PathOf(fromRelative).string() + ": " + error.message());
}

void ProgramRun::MakeDirectory(std::string_view relative) {
  std::error_code error;
  fs::create_directories(PathOf(relative), error);
  if (error) throw HarnessError("cannot create " + PathOf(relative).string() + ": " + error.message());
}

std::vector<std::string> ProgramRun::List(std::string_view relative) const {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be opened gives an end iterator and so an empty list. Directory order is
  // unspecified, hence the sort.
  for (const auto& entry : fs::directory_iterator(PathOf(relative), error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ProgramRun::Start() {
  // process_ stays set after the program ends or is killed, so one ProgramRun serves a single
  // start; a second needs a new object.
  if (process_) throw HarnessError("ProgramRun::Start called twice");
  auto env = InheritedEnvironment();
  env["DISPLAY"] = server_.DisplayName();
  env["XDG_RUNTIME_DIR"] = (runDir_ / "runtime").string();
  env["QT_QPA_PLATFORM"] = "xcb";
  if (options_.underWine)
    for (const auto& [name, value] : WineEnvironment(winePrefix_)) env[name] = value;
  // The test's own settings come after the harness's, so they can replace even DISPLAY. The
  // sanitizer defaults follow them and give way to options already set there.
  for (const auto& [name, value] : options_.environment) env[name] = value;
  // A sanitizer build refuses to start when a preload (libfaketime) comes
  // before its runtime; the order does not matter for these tests.
  AddSanitizerOption(env["ASAN_OPTIONS"], "verify_asan_link_order", "0");
  // Leaks of system libraries (libdbus) would fail every sanitizer run.
  AddSanitizerOption(env["LSAN_OPTIONS"], "suppressions", X11_LSAN_SUPPRESSIONS);
  // Has to come after "suppressions": the search for "suppressions=" would also match inside
  // "print_suppressions=" and leave the suppression file out.
  AddSanitizerOption(env["LSAN_OPTIONS"], "print_suppressions", "0");

  SpawnSettings settings;
  // The order is prefix, wine, program, arguments, so a prefix such as faketime wraps wine as
  // well.
  settings.argv = options_.commandPrefix;
  if (options_.underWine) settings.argv.push_back("wine");
  settings.argv.push_back((programDir_ / options_.executable).string());
  settings.argv.insert(settings.argv.end(), options_.args.begin(), options_.args.end());
  for (const auto& [name, value] : env) settings.environment.push_back(name + "=" + value);
  settings.workingDir = programDir_;
  settings.stdoutPath = runDir_ / "stdout.txt";
  settings.stderrPath = runDir_ / "stderr.txt";
  process_ = std::make_unique<ChildProcess>(settings);
}

bool ProgramRun::IsRunning() { return process_ && process_->IsRunning(); }

pid_t ProgramRun::Pid() const { return process_ ? process_->Pid() : 0; }

std::optional<ExitStatus> ProgramRun::PollExit(std::chrono::milliseconds timeout) {
  // Nothing is also the answer for a program that was never started; unlike WaitForExit, this
  // records no failure.
  if (!process_) return std::nullopt;
  return process_->WaitFor(timeout);
}

std::optional<int> ProgramRun::WaitForExit(std::chrono::milliseconds timeout) {
  if (!process_) {
    ADD_FAILURE() << "WaitForExit: the program was never started";
    return std::nullopt;
  }
  auto status = process_->WaitFor(timeout);
  if (!status) {
    // Stopped before Describe is called, so the message shows how the program ended and the stderr
    // it left.
    process_->Stop();
    ADD_FAILURE() << "the program did not exit within " << timeout.count() << " ms; killed it\n" << Describe();
    return std::nullopt;
  }
  if (!status->exited) {
    ADD_FAILURE() << "the program was " << status->Describe() << "\n" << Describe();
    return std::nullopt;
  }
  return status->code;
}

void ProgramRun::Kill() {
  if (process_) process_->Stop();
}

std::string ProgramRun::Stdout() const { return ReadAll(runDir_ / "stdout.txt"); }
std::string ProgramRun::Stderr() const { return ReadAll(runDir_ / "stderr.txt"); }

std::string ProgramRun::Describe() {
  std::string text = "program " + options_.executable + ": ";
  if (!process_) {
    text += "not started";
  } else if (auto status = process_->WaitFor(std::chrono::milliseconds{0})) {
    text += status->Describe();
  } else {
    text += "running, pid " + std::to_string(process_->Pid());
  }
  const std::string err = Stderr();
  if (!err.empty()) text += "\n--- its stderr (end) ---\n" + LastLines(err, 30);
  return text;
}

std::vector<Window> ProgramRun::Windows(bool viewableOnly) const {
  std::vector<Window> result;
  if (!process_) return result;
  Display* display = server_.display();
  for (Window window : ClientWindows(display)) {
    const auto pid = WindowPid(display, window);
    if (!pid) continue;
    // A window counts when its pid is the started process or a member of its group, which takes in
    // a program launched by a command prefix. For a pid that no longer exists getpgid returns -1,
    // so just the direct comparison can still match.
    if (*pid != process_->Pid() && getpgid(*pid) != process_->Group()) continue;
    if (viewableOnly && !IsWindowViewable(display, window)) continue;
    result.push_back(window);
  }
  return result;
}

Window ProgramRun::WaitForWindowMatching(const std::function<bool(Window)>& matches, const std::string& what,
                                         std::chrono::milliseconds timeout) {
  if (!process_) {
    ADD_FAILURE() << "waiting for " << what << ": the program was never started";
    return kNoWindow;
  }
  Window found = kNoWindow;
  // The poll also stops when the program has ended, so `found`, not the result of WaitUntil, tells
  // whether a window turned up. `matches` may be called many times for the same window and should
  // not depend on being called once.
  WaitUntil(
      [&] {
        for (Window window : Windows()) {
          if (matches(window)) {
            found = window;
            return true;
          }
        }
        return !process_->IsRunning();  // no use waiting for a program that ended
      },
      timeout);
  if (found == kNoWindow) {
    ADD_FAILURE() << "no " << what << " appeared within " << timeout.count() << " ms\n"
                  << Describe() << '\n' << DescribeWindows(server_.display());
  }
  return found;
}

Window ProgramRun::WaitForWindow(std::chrono::milliseconds timeout) {
  Display* display = server_.display();
  const bool wine = options_.underWine;
  return WaitForWindowMatching([display, wine](Window w) { return wine || !IsOverrideRedirect(display, w); },
                               "viewable window of the program", timeout);
}

Window ProgramRun::WaitForNewWindow(const std::vector<Window>& known, std::chrono::milliseconds timeout) {
  // Compares window ids alone; with an empty `known` the first viewable window of the run will do.
  return WaitForWindowMatching(
      [&known](Window w) { return std::find(known.begin(), known.end(), w) == known.end(); },
      "new window of the program", timeout);
}

}  // namespace x11test
