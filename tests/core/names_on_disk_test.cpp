// Names on disk as users have them: stored as UTF-8 or as GBK bytes (a skin
// archive made on Windows), holding a "\" of their own, or neither UTF-8 nor
// GBK. Real directories and files in a temporary program directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gbk_literals.h"
#include "platform/core/paths.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace clocktest {
namespace {

using namespace std::string_literals;

constexpr std::string_view kClassicSkin = "\xBE\xAD\xB5\xE4";  // 经典 in GBK, also its bytes on disk
const std::string kFaceOnDiskAsGbk = "\xB1\xB3\xBE\xB0.gif";    // 背景.gif as GBK bytes

void MakeDir(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

std::vector<std::string> ListDirectories(const std::string& clockDir) {
  platform::FindHandle handle;
  std::vector<std::string> names;
  for (platform::Text name = platform::FindFile(clockDir + "\\*.*", platform::kAttributeDirectory, 0, handle);
       !name.absent(); name = platform::FindFile({}, platform::kAttributeDirectory, 0, handle))
    names.emplace_back(name.view());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadThrough(const std::string& clockPath) {
  platform::PictureBytes read = platform::ReadFileBytes(clockPath);
  return std::string(reinterpret_cast<const char*>(read.data()), read.size());
}

class NamesOnDiskTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::RecordProgramDirectory({}); }
  TempDir dir;
};

TEST_F(NamesOnDiskTest, SkinFoldersListAsGbkWhateverTheirSpellingOnDisk) {
  MakeDir(dir.Fs("skins"));
  for (const std::string& name : {"蓝色"s, std::string(kClassicSkin), "a\\b"s, "\xFF\xFE"s, "??"s, "plain"s})
    MakeDir(dir.Fs("skins/" + name));
  // A "\" in a name and bytes that are neither UTF-8 nor GBK cannot be named
  // by a clock path: they are left out, and a real "??" is itself.
  std::vector<std::string> expected = {".", "..", "??", "plain", std::string(kBlueSkin), std::string(kClassicSkin)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListDirectories(dir.Clock("skins")), expected);
}

TEST_F(NamesOnDiskTest, PicturesAreFoundUnderEitherSpellingUtf8First) {
  MakeDir(dir.Fs("skins"));
  MakeDir(dir.Fs("skins/" + std::string(kClassicSkin)));
  WriteFile(dir.Fs("skins/" + std::string(kClassicSkin) + "/" + kFaceOnDiskAsGbk), "gbk face");
  MakeDir(dir.Fs("skins/蓝色"));
  WriteFile(dir.Fs("skins/蓝色/" + kFaceOnDiskAsGbk), "gbk face in a UTF-8 folder");
  MakeDir(dir.Fs("skins/both"));
  WriteFile(dir.Fs("skins/both/" + kFaceOnDiskAsGbk), "gbk");
  WriteFile(dir.Fs("skins/both/背景.gif"), "utf-8");

  auto face = [&](std::string_view skin) {
    return ReadThrough(dir.Clock("skins\\" + std::string(skin) + "\\" + std::string(kFacePicture)));
  };
  EXPECT_EQ(face(kClassicSkin), "gbk face");
  EXPECT_EQ(face(kBlueSkin), "gbk face in a UTF-8 folder");
  EXPECT_EQ(face("both"), "utf-8");
  EXPECT_EQ(face("missing"), "");
}

// A program directory whose own name holds GBK bytes, a "\", bytes that are
// neither UTF-8 nor GBK: its settings and skins are found all the same.
TEST_F(NamesOnDiskTest, AnyProgramDirectoryKeepsItsSettingsAndSkins) {
  const std::string names[] = {std::string(kClassicSkin), "a\\b", "\xFF\xFE", "c\\"};
  MakeDir(dir.Fs("a"));
  MakeDir(dir.Fs("a/b"));  // what a confused mapping of "a\b" would reach
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string program = dir.Fs(name);
    MakeDir(program);
    MakeDir(program + "/skins");
    MakeDir(program + "/skins/蓝色");
    WriteFile(program + "/skins/蓝色/背景.gif", "face of " + name);
    platform::RecordProgramDirectory(program);

    const std::string programDir(platform::GetProgramDir().view());
    ASSERT_FALSE(programDir.empty());
    const std::string settings = programDir + "\\" + std::string(kSettingsFileName);
    ASSERT_TRUE(platform::WriteIniItem(settings, kSettingsSection, kSkinKey, kBlueSkin));
    EXPECT_TRUE(Exists(program + "/配置.ini"));
    EXPECT_EQ(platform::ReadIniItem(settings, kSettingsSection, kSkinKey, "none").view(), kBlueSkin);
    EXPECT_EQ(ListDirectories(programDir + "\\skins"),
              (std::vector<std::string>{".", "..", std::string(kBlueSkin)}));
    EXPECT_EQ(ReadThrough(programDir + "\\skins\\" + std::string(kBlueSkin) + "\\" + std::string(kFacePicture)),
              "face of " + name);
  }
  EXPECT_FALSE(Exists(dir.Fs("a/b/配置.ini")));
}

}  // namespace
}  // namespace clocktest
