// A settings writer killed at any moment must leave a whole file behind:
// both keys with a value that was written, and all the other content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <string>

#include "gbk_literals.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace clocktest {
namespace {

TEST(IniKill, WriterKilledAtRandomMomentsNeverBreaksTheFile) {
  TempDir dir;
  const std::string file = dir.Clock(kSettingsFileName);
  const std::string fs = dir.Fs("配置.ini");
  const std::string section(kSettingsSection), skinKey(kSkinKey), chimeKey(kChimeKey);
  const std::string skins[] = {std::string(kBlueSkin), std::string(kRedSkin)};
  const std::string chimes[] = {"0", "1"};
  auto fileWith = [&](const std::string& skin, const std::string& chime) {
    return "; kept as it is\r\n[other]\r\na = 1\r\n\r\n[" + section + "]\r\n" + skinKey + "=" + skin +
           "\r\n" + chimeKey + "=" + chime + "\r\n\r\n[tail]\nz=9";
  };
  std::set<std::string> valid;
  for (const auto& skin : skins)
    for (const auto& chime : chimes) valid.insert(fileWith(skin, chime));
  WriteFile(fs, fileWith(skins[0], chimes[0]));

  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> pauseMicros(0, 4000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::set<std::string> seen;
  int rounds = 0;
  for (; rounds < 200 && std::chrono::steady_clock::now() < deadline; ++rounds) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
      for (unsigned i = 0; i < 1000000; ++i) {
        platform::WriteIniItem(file, section, skinKey, skins[i % 2]);
        platform::WriteIniItem(file, section, chimeKey, chimes[(i / 2) % 2]);
      }
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(pauseMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::string content = ReadFile(fs);
    ASSERT_TRUE(valid.count(content)) << "after round " << rounds << ":\n" << content;
    seen.insert(content);
  }
  EXPECT_GE(rounds, 50);
  EXPECT_GE(seen.size(), 2u) << "the writer never got to change the file";
  // The reader agrees with the bytes.
  platform::Text chime = platform::ReadIniItem(file, section, chimeKey, "x");
  EXPECT_TRUE(chime.view() == "0" || chime.view() == "1");
}

}  // namespace
}  // namespace clocktest
