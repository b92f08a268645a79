/*
 * Gives a test its own throwaway program directory, boots the clock inside the test process
 * against a hand-driven time source, and takes both down again. StartClock needs the directory
 * SetUp made, since it passes that path to the runtime. StopClock puts the program's globals back,
 * so one test body may start and stop the clock several times.
 */
#include "tests/clock/clock_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "clock/program.h"
#include "platform/core/lifecycle.h"

namespace skinclock::test {

using namespace platform;

void ClockTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "clock-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so dir_ can be taken from the buffer only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  fs::copy(CLOCK_SKINS_DIR, dir_ / "skins", fs::copy_options::recursive);
}

void ClockTest::TearDown() {
  StopClock();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void ClockTest::StartClock(DateTime local) {
  time_ = std::make_unique<ManualTimeSource>(local);
  SetTimeSource(time_.get());
  platform::test_hooks::SetProgramDirectory(dir_.string());
  RegisterProgram(Program());
  InitRuntime();
  InitGlobals();
  SetCleanupRoutine(CleanupGlobals);
  LoadStartWindow(forms::kMainWindowId);
  running_ = true;
}

void ClockTest::StopClock() {
  // A test may have stopped the clock itself; TearDown's call then does nothing.
  if (!running_) return;
  running_ = false;
  if (platform::test_hooks::IsWindowLoaded(forms::kSkinListWindowId)) DestroyUnit(forms::SkinListWindow, true);
  if (platform::test_hooks::IsWindowLoaded(forms::kMainWindowId)) DestroyUnit(forms::MainWindow, true);
  // Events left by the destroyed windows run while the globals and the time source still exist.
  platform::test_hooks::ProcessPostedEvents();
  RunCleanupRoutine();
  HourlyChime = 0;
  HourHandId = MinuteHandId = SecondHandId = OkButtonId = 0;
  // The platform holds a plain pointer to the source, so it is detached before reset() frees the
  // object.
  SetTimeSource(nullptr);
  time_.reset();
}

anim::ObjectInfo ClockTest::Object(ObjectId id) {
  auto info = Face().Info(id);
  EXPECT_TRUE(info.has_value()) << "no object " << id;
  return info.value_or(anim::ObjectInfo{});
}

void ClockTest::WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ClockTest::ReadFile(const fs::path& path) const {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ClockTest::StoredSetting(std::string_view key) const {
  const Text path = Join({ProgramDir, clocktest::kSettingsFileName});
  return std::string(ReadIniItem(path, clocktest::kSettingsSection, key, "<missing>").view());
}

fs::path ClockTest::SettingsPath() const { return dir_ / "\xE9\x85\x8D\xE7\xBD\xAE.ini"; }  // 配置.ini

void ClockTest::CopyDefaultSkin(const std::string& name) {
  fs::copy(SkinDir(kBlueSkin), SkinDir(name), fs::copy_options::recursive);
}

}  // namespace skinclock::test
