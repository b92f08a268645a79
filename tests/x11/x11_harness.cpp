/*
 * Decides whether a test can run on this machine and starts the X server it runs on.
 */
#include "x11_harness.h"

#include <string_view>

namespace x11test {

bool ToolsRequired() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

void X11Test::SetUp() {
  X11_NEEDS(XServer::IsAvailable(), "Xvfb");
  const XServerOptions options = ServerOptions();
  if (options.windowManager) X11_NEEDS(XServer::IsWindowManagerAvailable(), "openbox");
  // Reached only when the needed tools exist, since X11_NEEDS returns from SetUp; otherwise
  // server_ stays null.
  server_ = std::make_unique<XServer>(options);
}

std::filesystem::path ProgramDirFromEnvironment(const std::filesystem::path& fallback) {
  const char* fromEnv = std::getenv("CLOCK_PROGRAM_DIR");
  return fromEnv && *fromEnv ? std::filesystem::path(fromEnv) : fallback;
}

}  // namespace x11test
