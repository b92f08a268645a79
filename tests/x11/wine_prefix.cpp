/*
 * Gives a Windows program a Wine prefix of its own and shuts that prefix's Wine down afterwards.
 * MakeWinePrefix has a shell script make the template, then copies it; WineEnvironment holds the
 * variables that point Wine at the copy, and EndWineServer ends what ran there. Template and
 * locale paths both come from WindowsCache, so the script has to use the same directory.
 */
#include "wine_prefix.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "child_process.h"
#include "harness_basics.h"

#ifndef X11_WINE_ENV_SCRIPT
#define X11_WINE_ENV_SCRIPT ""
#endif

namespace x11test {

namespace fs = std::filesystem;

namespace {

// An empty variable counts as unset. CLOCK_WINDOWS_CACHE is taken as it stands, the others get a
// subdirectory: HOME=/home/u alone gives /home/u/.cache/skinclock-windows.
fs::path WindowsCache() {
  if (const char* cache = std::getenv("CLOCK_WINDOWS_CACHE"); cache && *cache) return cache;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "skinclock-windows";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".cache" / "skinclock-windows";
}

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  return env;
}

// Runs a command to its end; its exit code, or -1 when it did not end in time.
int RunToEnd(std::vector<std::string> argv, std::vector<std::string> environment, std::chrono::seconds timeout) {
  SpawnSettings settings;
  settings.argv = std::move(argv);
  settings.environment = std::move(environment);
  ChildProcess process(settings);
  auto status = process.WaitFor(timeout);
  if (!status) {
    process.Stop();
    return -1;
  }
  // A process that did not exit by itself gives -1, the same as a timeout.
  return status->exited ? status->code : -1;
}

}  // namespace

bool IsWineAvailable() { return !FindInPath("wine").empty() && !FindInPath("wineserver").empty(); }

void MakeWinePrefix(const fs::path& prefix) {
  const fs::path script = X11_WINE_ENV_SCRIPT;
  if (script.empty() || !fs::exists(script)) throw HarnessError("no Wine environment script " + script.string());
  // The template is made once per machine; wineboot takes about ten seconds.
  const std::string make = ". '" + script.string() + "' && clock_wine_template";
  if (RunToEnd({"bash", "-c", make}, CurrentEnvironment(), std::chrono::seconds(120)) != 0)
    throw HarnessError("cannot make the Wine template prefix (scripts/windows/wine-env.sh)");
  const fs::path from = WindowsCache() / "wine-template";
  std::error_code error;
  // A prefix's dosdevices links include z: to the root directory; following links instead of
  // copying them would pull in the whole file system.
  fs::copy(from, prefix, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (error) throw HarnessError("cannot copy the Wine template " + from.string() + ": " + error.message());
  fs::remove(prefix / ".ready", error);
}

std::map<std::string, std::string> WineEnvironment(const fs::path& prefix) {
  return {{"WINEPREFIX", prefix.string()},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "mscoree,mshtml="},
          {"LOCPATH", (WindowsCache() / "locale").string()},
          {"LANG", "zh_CN.UTF-8"},
          {"LC_ALL", "zh_CN.UTF-8"}};
}

void EndWineServer(const fs::path& prefix) {
  std::error_code error;
  if (!fs::exists(prefix / "system.reg", error)) return;  // no Wine ever ran in it
  std::vector<std::string> env = CurrentEnvironment();
  env.push_back("WINEPREFIX=" + prefix.string());
  // Kill first, then wait: -w alone would wait for programs still running. Each gets ten seconds,
  // and its result is ignored.
  RunToEnd({"wineserver", "-k"}, env, std::chrono::seconds(10));
  RunToEnd({"wineserver", "-w"}, env, std::chrono::seconds(10));
}

}  // namespace x11test
