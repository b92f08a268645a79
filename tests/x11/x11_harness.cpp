#include "x11_harness.h"

namespace x11test {

void X11Test::SetUp() {
  if (!XServer::IsAvailable()) GTEST_SKIP() << "Xvfb is not installed";
  const XServerOptions options = ServerOptions();
  if (options.windowManager && !XServer::IsWindowManagerAvailable()) GTEST_SKIP() << "openbox is not installed";
  server_ = std::make_unique<XServer>(options);
}

std::filesystem::path ProgramDirFromEnvironment(const std::filesystem::path& fallback) {
  const char* fromEnv = std::getenv("CLOCK_PROGRAM_DIR");
  return fromEnv && *fromEnv ? std::filesystem::path(fromEnv) : fallback;
}

}  // namespace x11test
