// Runs the clock in the test process: a fresh program directory with the
// default skin, a manual time source, and the main window loaded as at start.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "clock/globals.h"
#include "clock/handlers.h"
#include "forms/form_ids.h"
#include "platform/anim/animation_box.h"
#include "platform/platform.h"
#include "tests/core/gbk_literals.h"
#include "platform/qt/test_hooks.h"

namespace skinclock::test {

namespace fs = std::filesystem;

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the clock as its start routine does, without entering the loop.
  void StartClock(platform::DateTime local);
  void StopClock();
  void Advance(std::int64_t ms) { platform::test_hooks::AdvanceBoxTime(*time_, ms); }

  platform::ManualTimeSource& Time() { return *time_; }
  platform::anim::AnimationBox& Face() { return platform::test_hooks::BoxEngine(forms::FaceBox); }
  platform::anim::ObjectInfo Object(platform::ObjectId id);
  int Angle(platform::ObjectId id) { return Object(id).angle; }

  // Files of the program directory (UTF-8 names).
  fs::path Dir() const { return dir_; }
  fs::path SkinDir(const std::string& name) const { return dir_ / "skins" / name; }
  void WriteFile(const fs::path& path, const std::string& bytes);
  std::string ReadFile(const fs::path& path) const;
  fs::path SettingsPath() const;  // 配置.ini
  // The value of `key` (GBK) in section 配置 of the program's 配置.ini, read
  // as the clock reads it; "<missing>" when it is not there.
  std::string StoredSetting(std::string_view key) const;
  // Makes skins/<name> as a copy of the default skin.
  void CopyDefaultSkin(const std::string& name);

 private:
  fs::path dir_;
  std::unique_ptr<platform::ManualTimeSource> time_;
  bool running_ = false;
};

// The default skin's folder name on disk.
inline const std::string kBlueSkin = "\xE8\x93\x9D\xE8\x89\xB2";  // 蓝色 (UTF-8)
inline const std::string kFaceName = "\xE8\x83\x8C\xE6\x99\xAF.gif";    // 背景.gif
inline const std::string kHourName = "\xE6\x97\xB6\xE9\x92\x88.gif";    // 时针.gif
inline const std::string kMinuteName = "\xE5\x88\x86\xE9\x92\x88.gif";  // 分针.gif
inline const std::string kSecondName = "\xE7\xA7\x92\xE9\x92\x88.gif";  // 秒针.gif

}  // namespace skinclock::test
