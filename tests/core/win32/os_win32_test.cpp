// The Windows side of the operating system seam, on a real file system:
// the clock's GBK names as UTF-16 names on disk, whole files read and
// replaced, directory listings and their attributes, and the clock's own
// paths, settings file and directory search running on top of it.
#include <gtest/gtest.h>
#include "platform/core/os/win32/windows_api.h"

#include <cstdlib>
#include <string>

#include "../gbk_literals.h"
#include "platform/core/gbk.h"
#include "platform/core/memory.h"
#include "platform/core/os/os.h"
#include "platform/core/paths.h"
#include "platform/platform.h"
#include "wide_temp_dir.h"

namespace clocktest {
namespace {

namespace os = platform::os;

// The directory's system path, as ProgramDirectory would give it.
std::string SystemPathOf(const std::wstring& path) {
  int n = ::WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr,
                                nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

TEST(Win32Text, GbkAndUtf8AsGb18030) {
  struct Case {
    std::string_view utf8, gbk;
  };
  const Case cases[] = {
      {"skin 1", "skin 1"},
      {"\xE8\x93\x9D\xE8\x89\xB2", kBlueSkin},                  // 蓝色: two-byte, through code page 936
      {"\xE4\xB9\x97", kCharEndingInBackslashByte},              // 乗: second byte 0x5C
      {"\xC3\xA9", "\xA8\xA6"},                                  // é
      {"\xE2\x82\xAC", "\xA2\xE3"},                              // €: code page 936 has it at 0x80
      {"\xC2\x80", "\x81\x30\x81\x30"},                          // the first four-byte code
      {"\xC2\xA5", "\x81\x30\x84\x36"},                          // ¥
      {"\xE1\xB8\xBF", "\x81\x35\xF4\x37"},                      // ḿ
      {"\xE9\xBE\xA6", "\x82\x35\x8F\x33"},                      // 龦
      {"\xEF\xBF\xBF", "\x84\x31\xA4\x39"},                      // U+FFFF, the plane's last
      {"\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},                  // 😀, beyond the plane
      {"\xF4\x8F\xBF\xBF", "\xE3\x32\x9A\x35"},                  // U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(platform::GbkToUtf8(c.gbk), c.utf8) << c.utf8;
  }
  // Damaged input: each byte that starts nothing valid is one "?".
  EXPECT_EQ(platform::GbkToUtf8("a\xFF" "b"), "a?b");
  EXPECT_EQ(platform::GbkToUtf8("\x81\x30\x81"), "?0?");             // a cut four-byte code
  EXPECT_EQ(platform::GbkToUtf8("\x84\x31\xA5\x30"), "?1?0");        // between the plane and 90 30 81 30
  EXPECT_EQ(platform::Utf8ToGbk("a\xC3"), "a?");
  EXPECT_EQ(platform::Utf8ToGbk("\xED\xA0\x80"), "?");               // a surrogate spelled on its own
}

class Win32Files : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.Path().empty());
    base = SystemPathOf(dir.Path());
  }
  os::FileName Named(std::string_view gbk) const { return {base, gbk}; }

  WideTempDir dir;
  std::string base;
};

TEST_F(Win32Files, ChineseNamesAreTheirUtf16NamesOnDisk) {
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"蓝色").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"乗").c_str(), nullptr));
  std::string face = std::string(kBlueSkin) + "\\" + std::string(kFacePicture);
  ASSERT_TRUE(os::ReplaceFile(Named(face), "face"));
  EXPECT_EQ(ReadWideFile(dir.Path(L"蓝色\\背景.gif")), "face");
  // The 0x5C inside 乗 is no separator: the file lands inside that folder.
  ASSERT_TRUE(os::ReplaceFile(Named(std::string(kCharEndingInBackslashByte) + "\\x"), "x"));
  EXPECT_EQ(NamesIn(dir.Path(L"乗")), L"x;");

  os::FileContent read = os::ReadFile(Named(face));
  EXPECT_EQ(read.status, os::FileContent::Status::kRead);
  EXPECT_EQ(read.bytes, "face");
}

TEST_F(Win32Files, ReadsTellMissingFromFailed) {
  ASSERT_TRUE(WriteWideFile(dir.Path(L"big"), std::string(1000, 'b')));
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"folder").c_str(), nullptr));
  ASSERT_TRUE(WriteWideFile(dir.Path(L"empty"), ""));
  struct Case {
    std::string_view name;
    std::size_t limit;
    os::FileContent::Status status;
    std::size_t size;
  };
  const Case cases[] = {
      {"big", 1000, os::FileContent::Status::kRead, 1000},
      {"big", 999, os::FileContent::Status::kFailed, 0},  // over the limit: nothing read
      {"empty", 10, os::FileContent::Status::kRead, 0},
      {"folder", 10, os::FileContent::Status::kFailed, 0},
      {"gone", 10, os::FileContent::Status::kMissing, 0},
      {"gone\\deeper", 10, os::FileContent::Status::kMissing, 0},
  };
  for (const Case& c : cases) {
    os::FileContent read = os::ReadFile(Named(c.name), c.limit);
    EXPECT_EQ(read.status, c.status) << c.name;
    EXPECT_EQ(read.bytes.size(), c.size) << c.name;
  }
  // A device opened by name is not a file; reading it must not hang.
  os::FileContent device = os::ReadFile({{}, "\\\\.\\NUL"});
  EXPECT_NE(device.status, os::FileContent::Status::kRead);
}

TEST_F(Win32Files, ReplaceKeepsAttributesAndLeavesNothingBehind) {
  ASSERT_TRUE(WriteWideFile(dir.Path(L"配置.ini"), "old"));
  ASSERT_TRUE(::SetFileAttributesW(dir.Path(L"配置.ini").c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(os::ProbeFile(Named(kSettingsFileName)), os::FileState::kWritable);
  ASSERT_TRUE(os::ReplaceFile(Named(kSettingsFileName), "new content"));
  EXPECT_EQ(ReadWideFile(dir.Path(L"配置.ini")), "new content");
  EXPECT_TRUE(::GetFileAttributesW(dir.Path(L"配置.ini").c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(NamesIn(dir.Path()), L"配置.ini;");  // no temporary file left

  // A read-only file is reported so and, if written anyway, stays whole.
  ASSERT_TRUE(::SetFileAttributesW(dir.Path(L"配置.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(os::ProbeFile(Named(kSettingsFileName)), os::FileState::kReadOnly);
  EXPECT_FALSE(os::ReplaceFile(Named(kSettingsFileName), "lost?"));
  EXPECT_EQ(ReadWideFile(dir.Path(L"配置.ini")), "new content");
  EXPECT_EQ(NamesIn(dir.Path()), L"配置.ini;");

  // A new file in a missing folder cannot be made, and nothing is left.
  EXPECT_FALSE(os::ReplaceFile(Named("gone\\x.ini"), "x"));
  EXPECT_EQ(os::ProbeFile(Named("gone\\x.ini")), os::FileState::kMissing);
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"folder").c_str(), nullptr));
  EXPECT_EQ(os::ProbeFile(Named("folder")), os::FileState::kOther);
  EXPECT_FALSE(os::ReplaceFile(Named("folder"), "x"));
  EXPECT_EQ(NamesIn(dir.Path(L"folder")), L"");
}

TEST_F(Win32Files, ListingGivesClockNamesAndAttributes) {
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"蓝色").c_str(), nullptr));
  ASSERT_TRUE(WriteWideFile(dir.Path(L"背景.gif"), "x"));
  ASSERT_TRUE(WriteWideFile(dir.Path(L"locked"), "x"));
  ASSERT_TRUE(::SetFileAttributesW(dir.Path(L"locked").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  auto listing = os::ListDirectory(Named(""));
  ASSERT_TRUE(listing);
  std::string seen;
  os::DirectoryEntry entry;
  while (listing->Next(entry)) {
    if (entry.clockName == std::string(kBlueSkin)) {
      EXPECT_TRUE(entry.attributes & os::kAttributeDirectory);
      seen += "dir;";
    } else if (entry.clockName == std::string(kFacePicture)) {
      EXPECT_FALSE(entry.attributes & os::kAttributeDirectory);
      seen += "file;";
    } else if (entry.clockName == "locked") {
      EXPECT_EQ(entry.attributes & (os::kAttributeReadOnly | os::kAttributeHidden),
                os::kAttributeReadOnly | os::kAttributeHidden);
      seen += "locked;";
    } else if (entry.clockName == "." || entry.clockName == "..") {
      EXPECT_TRUE(entry.attributes & os::kAttributeDirectory);
    } else {
      ADD_FAILURE() << entry.clockName;
    }
  }
  EXPECT_EQ(seen.size(), std::string("dir;file;locked;").size()) << seen;
  EXPECT_FALSE(os::ListDirectory(Named("gone")));
}

// The clock's own operations with the program directory a Chinese-named
// folder, as they run in the program: paths, the settings file, the search.
TEST_F(Win32Files, ClockPathsSettingsAndSearchInAChineseFolder) {
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"时钟").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"时钟\\skins").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"时钟\\skins\\蓝色").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(dir.Path(L"时钟\\skins\\红色").c_str(), nullptr));
  ASSERT_TRUE(WriteWideFile(dir.Path(L"时钟\\skins\\蓝色\\背景.gif"), "face"));
  platform::RecordProgramDirectory(SystemPathOf(dir.Path(L"时钟")));
  std::string program(platform::GetProgramDir().view());
  EXPECT_FALSE(platform::EndsWithBackslash(program));
  EXPECT_EQ(platform::GbkToUtf8(program.substr(program.rfind('\\') + 1)), "时钟");

  platform::PictureBytes face = platform::ReadFileBytes(program + "\\skins\\" + std::string(kBlueSkin) + "\\" +
                                                        std::string(kFacePicture));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(face.data()), face.size()), "face");

  std::string ini = program + "\\" + std::string(kSettingsFileName);
  ASSERT_TRUE(platform::WriteIniItem(ini, kSettingsSection, kSkinKey, kRedSkin));
  EXPECT_EQ(platform::ReadIniItem(ini, kSettingsSection, kSkinKey, "").view(), kRedSkin);
  // The bytes on disk are GBK, whatever the system's code page.
  std::string onDisk = ReadWideFile(dir.Path(L"时钟\\配置.ini"));
  EXPECT_NE(onDisk.find(std::string(kSkinKey) + "=" + std::string(kRedSkin)), std::string::npos) << onDisk;

  std::string names;
  platform::FindHandle handle;
  for (platform::Text found = platform::FindFile(program + "\\skins\\*", platform::kAttributeDirectory, 0, handle);
       !found.absent(); found = platform::FindFile("", platform::kAttributeDirectory, 0, handle))
    names += std::string(found.view()) + ";";
  platform::CloseFind(handle);
  EXPECT_NE(names.find(std::string(kBlueSkin) + ";"), std::string::npos) << names;
  EXPECT_NE(names.find(std::string(kRedSkin) + ";"), std::string::npos) << names;
  platform::RecordProgramDirectory({});
}

TEST_F(Win32Files, ReplaceRemovesOnlyWhatKilledSavesLeft) {
  ASSERT_TRUE(WriteWideFile(dir.Path(L"配置.ini"), "old"));
  ASSERT_TRUE(WriteWideFile(dir.Path(L".配置.ini.1234.tmp"), "killed save"));
  ASSERT_TRUE(WriteWideFile(dir.Path(L".配置.ini.notes.tmp"), "not a save's"));
  ASSERT_TRUE(WriteWideFile(dir.Path(L".其他.ini.99.tmp"), "another file's"));
  // A save still running holds its file open.
  std::wstring running = dir.Path(L".配置.ini.5678.tmp");
  HANDLE held = ::CreateFileW(running.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(os::ReplaceFile(Named(kSettingsFileName), "new"));
  ::CloseHandle(held);
  EXPECT_EQ(ReadWideFile(dir.Path(L"配置.ini")), "new");
  std::wstring names = NamesIn(dir.Path());
  EXPECT_EQ(names.find(L".配置.ini.1234.tmp"), std::wstring::npos);
  EXPECT_NE(names.find(L".配置.ini.5678.tmp"), std::wstring::npos);
  EXPECT_NE(names.find(L".配置.ini.notes.tmp"), std::wstring::npos);
  EXPECT_NE(names.find(L".其他.ini.99.tmp"), std::wstring::npos);
}

// Run by read_only_folder.sh, which names a folder that refuses new files and
// holds a writable "settings.ini" (an installation folder with a settings file
// the user may change).
TEST(Win32ReadOnlyFolder, AWritableFileInItIsRewrittenInPlace) {
  const char* folder = std::getenv("CLOCK_READ_ONLY_FOLDER");
  if (!folder || !*folder) GTEST_SKIP() << "run by read_only_folder.sh";
  const os::FileName settings{folder, "settings.ini"};
  // Longer, then shorter: the file holds exactly the new content each time.
  for (const std::string& content : {std::string(5000, 'L'), std::string("short")}) {
    ASSERT_TRUE(os::ReplaceFile(settings, content));
    os::FileContent read = os::ReadFile(settings);
    EXPECT_EQ(read.status, os::FileContent::Status::kRead);
    EXPECT_EQ(read.bytes, content);
  }
  // A file that does not exist there cannot be made at all.
  EXPECT_FALSE(os::ReplaceFile({folder, "new.ini"}, "x"));
  EXPECT_EQ(os::ReadFile({folder, "new.ini"}).status, os::FileContent::Status::kMissing);
}

// Memory that cannot be had is fatal, also inside the C allocation functions
// that the picture libraries call: exit 255 with the size in the message.
volatile std::size_t g_hugeSize = std::size_t{1} << 62;  // through a volatile: never folded away
void* volatile g_kept = nullptr;

TEST(Win32Heap, AFailedMallocCallocOrReallocIsFatalWithItsSize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(g_kept = std::malloc(g_hugeSize), ::testing::ExitedWithCode(255), "4611686018427387904");
  EXPECT_EXIT(g_kept = std::calloc(g_hugeSize / 8, 8), ::testing::ExitedWithCode(255), "4611686018427387904");
  EXPECT_EXIT(g_kept = std::realloc(std::malloc(16), g_hugeSize), ::testing::ExitedWithCode(255),
              "4611686018427387904");
  // No request for memory at all (an overflowing product), and a free: plain
  // nulls, as the C library promises.
  EXPECT_EQ(std::calloc(g_hugeSize, 8), nullptr);
  EXPECT_EQ(std::realloc(std::malloc(16), 0), nullptr);
}

TEST(Win32Program, ConstantDataIsTheImagesReadOnlyPart) {
  static constexpr char kLiteral[] = "constant text";
  static char writable[] = "data";
  EXPECT_TRUE(platform::IsConstantData(kLiteral));
  EXPECT_TRUE(platform::IsConstantData(reinterpret_cast<const void*>(&platform::IsConstantData)));
  EXPECT_FALSE(platform::IsConstantData(writable));
  void* block = platform::AllocMemory(64);
  EXPECT_FALSE(platform::IsConstantData(block));
  platform::FreeMemory(block);
  platform::FreeMemory(kLiteral);  // left alone
  EXPECT_STREQ(kLiteral, "constant text");
}

TEST(Win32Program, DirectoryAndTime) {
  os::SystemPath program = os::ProgramDirectory();
  ASSERT_FALSE(program.empty());
  std::string clock = os::ClockTextOfSystemPath(program);
  EXPECT_FALSE(platform::EndsWithBackslash(clock)) << clock;
  EXPECT_NE(clock.find(':'), std::string::npos) << clock;  // a drive's path
  EXPECT_TRUE(os::ChangeDirectory(program));
  EXPECT_FALSE(os::ChangeDirectory(program + "\\gone"));
  EXPECT_EQ(os::ClockTextOfSystemPath("C:\\"), "C:");

  // The tick count moves in steps of the system's tick (about 16 ms, under
  // Wine too): it never goes back and follows a sleep to within one step.
  std::int64_t before = os::BoxMilliseconds();
  ::Sleep(100);
  std::int64_t after = os::BoxMilliseconds();
  EXPECT_GE(after - before, 100 - 20);
  EXPECT_GE(os::BoxMilliseconds(), after);
  platform::DateTime now = os::LocalNow();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
}

}  // namespace
}  // namespace clocktest
