#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Under LeakSanitizer: leaks inside whole system libraries that Qt loads,
// through no fault of the program (see tests/x11/lsan-system-libraries.supp).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
  // The clock runs in this process on Qt's offscreen platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string runtime = "/tmp/clock-tests-runtime-" + std::to_string(getuid());
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
