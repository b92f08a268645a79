// Clock paths on the file system, and whole-file reads through them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "gbk_literals.h"
#include "platform/core/gbk.h"
#include "platform/core/paths.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace clocktest {
namespace {

using platform::ClockDirFromFileSystem;

// The explicit size keeps zero bytes in the result instead of ending the string at the first one.
std::string ReadThrough(const std::string& clockPath) {
  platform::PictureBytes read = platform::ReadFileBytes(clockPath);
  return std::string(reinterpret_cast<const char*>(read.data()), read.size());
}

TEST(Paths, ClockPathsReachTheFilesOnDisk) {
  TempDir dir;
  // WriteFile neither creates folders nor reports a failed write, so the folders have to be made
  // first.
  ASSERT_EQ(::mkdir(dir.Fs("蓝色").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dir.Fs("乗").c_str(), 0755), 0);
  WriteFile(dir.Fs("蓝色/背景.gif"), "face");
  WriteFile(dir.Fs("乗/x"), "x");
  // Created under its UTF-8 name and asked for by its GBK name, so the match covers the separator
  // and the encoding.
  EXPECT_EQ(ReadThrough(dir.Clock(std::string(kBlueSkin) + "\\" + std::string(kFacePicture))), "face");
  // The second byte of 乗 is the byte of "\"; it stays inside the character.
  EXPECT_EQ(ReadThrough(dir.Clock(std::string(kCharEndingInBackslashByte) + "\\x")), "x");
  // A relative path starts at the current directory.
  ASSERT_EQ(::chdir(dir.Fs().c_str()), 0);
  EXPECT_EQ(ReadThrough(std::string(kBlueSkin) + "\\" + std::string(kFacePicture)), "face");
  // The working directory belongs to the whole process, so leave before dir's destructor removes
  // the tree and later tests run from a deleted directory.
  ASSERT_EQ(::chdir("/"), 0);
}

TEST(Paths, ProgramDirectoryBecomesAClockText) {
  struct Case {
    const char* utf8;
    std::string clock;
  };
  // Without a trailing separator, callers can append "\" and a name: "/tmp/prog/" gives
  // "\tmp\prog", and the root gives an empty text.
  const Case cases[] = {
      {"/tmp/prog", "\\tmp\\prog"},
      {"/tmp/prog/", "\\tmp\\prog"},
      {"/opt/乗/蓝色", "\\opt\\" + std::string(kCharEndingInBackslashByte) + "\\" + std::string(kBlueSkin)},
      {"/", ""},
  };
  for (const Case& c : cases) {
    platform::Text dir = ClockDirFromFileSystem(c.utf8);
    EXPECT_EQ(dir.view(), c.clock) << c.utf8;
    EXPECT_FALSE(platform::EndsWithBackslash(dir)) << c.utf8;
  }
  EXPECT_TRUE(ClockDirFromFileSystem("/").absent());
}

class ReadFileBytesTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(ReadFileBytesTest, GivesTheWholeFileByteForByte) {
  // The length is given because the byte after "GIF89a" is zero; without it the string would stop
  // at 6 bytes.
  std::string bytes("GIF89a\0\x01\xFF\r\n\x1A tail", 16);
  ASSERT_EQ(::mkdir(dir.Fs("蓝色").c_str(), 0755), 0);
  WriteFile(dir.Fs("蓝色/背景.gif"), bytes);
  platform::PictureBytes read =
      platform::ReadFileBytes(dir.Clock(std::string(kBlueSkin) + "\\" + std::string(kFacePicture)));
  ASSERT_FALSE(read.absent());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.data()), read.size()), bytes);

  // A larger file crosses the read chunks intact.
  std::string large(300000, '\0');
  // i * 7 alone repeats every 256 bytes, which would hide swapped or repeated chunks. The i / 1000
  // term shifts the pattern: byte 0 is 0, byte 4096 is 4.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 1000);
  WriteFile(dir.Fs("large.bin"), large);
  read = platform::ReadFileBytes(dir.Clock("large.bin"));
  ASSERT_EQ(read.size(), large.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.data()), read.size()), large);
}

TEST_F(ReadFileBytesTest, AbsentWhenThereIsNothingToRead) {
  WriteFile(dir.Fs("empty.gif"), "");
  ASSERT_EQ(::mkdir(dir.Fs("folder").c_str(), 0755), 0);
  // Opening a pipe to read normally waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(dir.Fs("pipe").c_str(), 0644), 0);  // must not hang
  ASSERT_EQ(::symlink("nowhere", dir.Fs("dangling").c_str()), 0);
  const std::string paths[] = {
      "",
      dir.Clock("missing.gif"),
      dir.Clock("empty.gif"),
      dir.Clock("folder"),
      dir.Clock("pipe"),
      dir.Clock("dangling"),
      dir.Clock("missing\\below.gif"),
  };
  for (const std::string& path : paths) EXPECT_TRUE(platform::ReadFileBytes(path).absent()) << path;
}

TEST_F(ReadFileBytesTest, RefusesAFileBeyondTheSizeCap) {
  // A sparse file: large on paper, no disk space taken.
  WriteFile(dir.Fs("huge.gif"), "x");
  // One byte over the cap: 64 << 20 is 67108864, so the file is 67108865 bytes long and is
  // refused.
  ASSERT_EQ(::truncate(dir.Fs("huge.gif").c_str(), (std::int64_t{64} << 20) + 1), 0);
  EXPECT_TRUE(platform::ReadFileBytes(dir.Clock("huge.gif")).absent());
  // Cut back by that one byte, the same file is read whole, so the cap itself is still allowed.
  ASSERT_EQ(::truncate(dir.Fs("huge.gif").c_str(), std::int64_t{64} << 20), 0);
  EXPECT_EQ(platform::ReadFileBytes(dir.Clock("huge.gif")).size(), std::size_t{64} << 20);
}

}  // namespace
}  // namespace clocktest
