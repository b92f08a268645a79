// The Windows program under Wine: a fresh prefix per run, copied from the
// machine's template (scripts/windows/wine-env.sh makes it once, under a
// lock), the environment that points Wine at it, and the end of the run's
// own wineserver.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace x11test {

// True when wine and wineserver are installed.
bool IsWineAvailable();

// Copies the template into `prefix` (made first if the machine has none).
// Throws HarnessError when that fails.
void MakeWinePrefix(const std::filesystem::path& prefix);

// WINEPREFIX, the Chinese locale the template was made for, no debug noise.
std::map<std::string, std::string> WineEnvironment(const std::filesystem::path& prefix);

// Ends the prefix's wineserver (and with it every process of the prefix)
// and waits until it has gone: one left behind would keep its windows on a
// display that no longer exists.
void EndWineServer(const std::filesystem::path& prefix);

}  // namespace x11test
