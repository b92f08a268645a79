// A settings writer killed at any moment must leave a whole file behind:
// both keys with a value that was written, and all the other content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gbk_literals.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace clocktest {
namespace {

// The names in the directory that are temporary files of a save.
std::vector<std::string> TemporaryFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir.Fs())) {
    std::string name = e.path().filename().string();
    if (name.rfind(".配置.ini.", 0) == 0) names.push_back(name);
  }
  return names;
}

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
    // Most kills fall within the first few saves; every eighth round lets the
    // writer run longer, so that on a loaded machine, where one save with its
    // flush can take longer than the short pauses, the file still changes.
    const int pause = rounds % 8 == 7 ? 100000 : pauseMicros(random);
    ::usleep(static_cast<useconds_t>(pause));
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
  // Whatever the kills left behind, the next save clears away.
  ASSERT_TRUE(platform::WriteIniItem(file, section, skinKey, skins[1]));
  EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>{});
}

// A save killed inside its flush, after the temporary file was made and
// before the rename: the file keeps its old content and the temporary file is
// left; the next save removes it.
TEST(IniKill, ASaveKilledInItsFlushLeavesATemporaryFileThatTheNextSaveRemoves) {
  TempDir dir;
  const std::string file = dir.Clock(kSettingsFileName);
  const std::string fs = dir.Fs("配置.ini");
  const std::string before = "[" + std::string(kSettingsSection) + "]\r\n" + std::string(kSkinKey) + "=" +
                             std::string(kBlueSkin) + "\r\n";
  WriteFile(fs, before);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string section(kSettingsSection), key(kSkinKey), value(kRedSkin);
    ::execlp("strace", "strace", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
             "inject=fsync:signal=SIGKILL", CLOCK_SAVE_SETTINGS_HELPER, file.c_str(), section.c_str(),
             key.c_str(), value.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) GTEST_SKIP() << "no strace";
  ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
              (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL))
      << "the save was not killed in its flush, status " << status;
  EXPECT_EQ(ReadFile(fs), before);
  ASSERT_EQ(TemporaryFiles(dir).size(), 1u);

  ASSERT_TRUE(platform::WriteIniItem(file, kSettingsSection, kSkinKey, kRedSkin));
  EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>{});
  EXPECT_EQ(platform::ReadIniItem(file, kSettingsSection, kSkinKey, "").view(), kRedSkin);
}

}  // namespace
}  // namespace clocktest
