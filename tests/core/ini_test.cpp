// Settings items in files as the clock and a person editing by hand leave
// them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gbk_literals.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace clocktest {
namespace {

using platform::ReadIniItem;
using platform::WriteIniItem;

// Checks ReadIniItem and WriteIniItem on real files, byte for byte. The tests put raw bytes in
// place with Store, read and save items through Read and Write with GBK names, and compare Stored
// with the whole expected file, so a change to another line shows too. An item that is not found
// gives the caller's fallback, while one that is present but empty gives an absent text. A file
// that cannot be used reads as defaults, and a refused save returns false and leaves the bytes
// alone. The same items are tried in GBK, UTF-8 and UTF-16 files.
std::string S(std::string_view v) { return std::string(v); }

class IniTest : public ::testing::Test {
 protected:
  // The two markers keep the outcomes apart: <default> means the item was not found, <absent> that
  // its value is empty. A text that is not absent must have at least one byte, which is checked
  // here for each read.
  std::string Read(std::string_view section, std::string_view key, std::string_view fallback = "<default>") {
    platform::Text value = ReadIniItem(file, section, key, fallback);
    if (value.absent()) return "<absent>";
    EXPECT_NE(value.size(), 0u);
    return std::string(value.view());
  }
  // The fallback is blue, so a blue result does not tell a stored blue from a missing item. Where
  // that matters the file holds red.
  std::string ReadSkin() { return Read(kSettingsSection, kSkinKey, kBlueSkin); }
  bool Write(std::string_view section, std::string_view key, std::string_view value) {
    return WriteIniItem(file, section, key, value);
  }
  void Store(std::string_view bytes) { WriteFile(fs, bytes); }
  std::string Stored() { return ReadFile(fs); }
  // The directory holds the settings file alone: no temporary file is left.
  void ExpectNoLeftovers() {
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Fs())) ++entries;
    // Counts all entries, so it fits only tests that have put nothing else into the directory.
    EXPECT_EQ(entries, Exists(fs) ? 1 : 0);
  }

  TempDir dir;
  // The same file under two names: the clock's GBK path for the calls under test, and the UTF-8
  // path for looking at the disk directly. Both initializers use dir, which must be declared
  // before them.
  std::string file = dir.Clock(kSettingsFileName);
  std::string fs = dir.Fs("配置.ini");
  const std::string section = S(kSettingsSection), skinKey = S(kSkinKey), chimeKey = S(kChimeKey);
  const std::string blue = S(kBlueSkin), red = S(kRedSkin);
};

TEST_F(IniTest, MissingFileGivesDefaultsAndCreatesNothing) {
  EXPECT_EQ(ReadSkin(), blue);
  EXPECT_EQ(Read(section, chimeKey, "0"), "0");
  // An empty fallback comes back as absent, just like an empty value in a file.
  EXPECT_EQ(Read(section, chimeKey, ""), "<absent>");
  EXPECT_FALSE(Exists(fs));
}

TEST_F(IniTest, FirstSavesCreateTheFileLineByLine) {
  ASSERT_TRUE(Write(section, skinKey, blue));
  EXPECT_EQ(Stored(), "[" + section + "]\r\n" + skinKey + "=" + blue + "\r\n");
  ASSERT_TRUE(Write(section, chimeKey, "1"));
  EXPECT_EQ(Stored(), "[" + section + "]\r\n" + skinKey + "=" + blue + "\r\n" + chimeKey + "=1\r\n");
  EXPECT_EQ(ReadSkin(), blue);
  EXPECT_EQ(Read(section, chimeKey), "1");
  // Saving the same values again changes nothing.
  ASSERT_TRUE(Write(section, skinKey, blue));
  EXPECT_EQ(Stored(), "[" + section + "]\r\n" + skinKey + "=" + blue + "\r\n" + chimeKey + "=1\r\n");
  ExpectNoLeftovers();
  // A new file is made like any other file of the process: 0666 less the umask.
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(fs.c_str(), &st), 0);
  // With a umask of 022 this is 0644.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(IniTest, EverythingElseInTheFileStaysByteForByte) {
  // The file mixes LF and CRLF, and the skin key stands once in a comment and once with blanks
  // around it. This tests both which line is taken and which line end is written.
  const std::string before =
      "; written by hand\n"
      "[other]\n"
      "x = 1\n"
      "\n"
      "[" + section + "]\n"
      "; " + skinKey + "=commented out\n"
      "  " + skinKey + " \t= " + red + "  \n"
      "\n"
      "; about the tail\n"
      "[tail]\r\n"
      "y=2";  // no line break at the end
  Store(before);
  EXPECT_EQ(ReadSkin(), red);
  EXPECT_EQ(Read("other", "x"), "1");
  ASSERT_TRUE(Write(section, skinKey, blue));
  ASSERT_TRUE(Write(section, chimeKey, "-3"));
  // The item's line is rewritten without its blanks, and the new chime line goes straight after
  // it, ahead of the blank line and the comment before the next section.
  const std::string after =
      "; written by hand\n"
      "[other]\n"
      "x = 1\n"
      "\n"
      "[" + section + "]\n"
      "; " + skinKey + "=commented out\n" +
      skinKey + "=" + blue + "\n" +  // the file's own LF line ends
      chimeKey + "=-3\n"
      "\n"
      "; about the tail\n"
      "[tail]\r\n"
      "y=2";
  EXPECT_EQ(Stored(), after);
  // Adding to a last section whose last line has no line break.
  ASSERT_TRUE(Write("tail", "z", "3"));
  // The line y=2 first gets the break it lacked. Both new breaks are LF although the [tail] header
  // ends in CRLF: the line end is chosen for the file, not for the section.
  EXPECT_EQ(Stored(), after + "\nz=3\n");
  ExpectNoLeftovers();
}

TEST_F(IniTest, MissingSectionIsAddedAtTheEnd) {
  const std::string addition = "[" + section + "]\r\n" + skinKey + "=" + blue + "\r\n";
  struct Case {
    std::string before, after;
  };
  // An empty file gets CRLF, and a file that has line breaks gets its own kind. A last line
  // without a break is closed first, so the new header starts on a line of its own. Blank lines at
  // the end stay, and none is added.
  const Case cases[] = {
      {"", addition},
      {"[a]\r\nk=v\r\n", "[a]\r\nk=v\r\n" + addition},
      {"[a]\nk=v\n\n", "[a]\nk=v\n\n[" + section + "]\n" + skinKey + "=" + blue + "\n"},
      {"[a]\r\nk=v", "[a]\r\nk=v\r\n" + addition},
      // Without its "]" the line opens no section, so the key above is outside.
      {"[" + section + "\r\n" + skinKey + "=" + red + "\r\n",
       "[" + section + "\r\n" + skinKey + "=" + red + "\r\n" + addition},
  };
  for (const Case& c : cases) {
    Store(c.before);
    EXPECT_EQ(ReadSkin(), blue) << c.before;  // the default
    ASSERT_TRUE(Write(section, skinKey, blue));
    EXPECT_EQ(Stored(), c.after) << c.before;
  }
}

TEST_F(IniTest, PresentButEmptyValueIsEmptyNotTheDefault) {
  // If blanks alone were taken for a missing value, ReadSkin would give blue here instead of the
  // absent marker.
  for (const std::string& line : {skinKey + "=", skinKey + "=   ", skinKey + " = \t"}) {
    Store("[" + section + "]\r\n" + line + "\r\n");
    EXPECT_EQ(ReadSkin(), "<absent>") << line;
  }
  // Works on the file of the loop's last pass, so the blank and the tab around the equals sign go
  // as well.
  ASSERT_TRUE(Write(section, skinKey, ""));
  EXPECT_EQ(Stored(), "[" + section + "]\r\n" + skinKey + "=\r\n");
  EXPECT_EQ(ReadSkin(), "<absent>");
}

TEST_F(IniTest, NamesMatchWithoutCaseAndBlanksFirstMatchWinning) {
  Store("[ Settings ]\r\n"
        "  SkinName\t=  blue one  \r\n"
        "skinname=second\r\n"
        "Quoted=\"  padded \"\r\n"
        "Single=' x '\r\n"
        "Unbalanced=\"x\r\n"
        "NoEquals\r\n"
        "[settings]\r\n"
        "Later=from the second block\r\n"
        "[\xC0\x41]\r\n"
        "k=upper second byte\r\n"
        "[\x81\x5D]\r\n"
        "k=bracket second byte\r\n");
  struct Case {
    std::string section, key, value;
  };
  // Paired quotes are taken off and the blanks inside them kept, while a lone quote stays part of
  // the value. A line without an equals sign is no item. The key later is found although the first
  // block of that name lacks it, so the search goes on into the second block.
  const Case cases[] = {
      {"SETTINGS", "skinNAME", "blue one"},
      {"settings", " SkinName ", "blue one"},
      {"Settings", "Quoted", "  padded "},
      {"Settings", "Single", " x "},
      {"Settings", "Unbalanced", "\"x"},
      {"Settings", "NoEquals", "<default>"},
      {"settings", "later", "from the second block"},
      {"\xC0\x41", "k", "upper second byte"},
      {"\xC0\x61", "k", "<default>"},  // a second byte is never case-folded
      {"\x81\x5D", "k", "bracket second byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key), c.value) << c.section << "/" << c.key;

  // The first match is the one replaced, in its own spelling; a new key
  // joins the first section of that name, after its last item line.
  ASSERT_TRUE(Write("settings", "SKINNAME", "red"));
  ASSERT_TRUE(Write("settings", "later", "changed"));
  // NoEquals holds no item, yet the new line goes after it, at the end of the first block and not
  // of the second.
  ASSERT_TRUE(Write("SETTINGS", "New", "1"));
  EXPECT_EQ(Stored(),
            "[ Settings ]\r\n"
            "SkinName=red\r\n"
            "skinname=second\r\n"
            "Quoted=\"  padded \"\r\n"
            "Single=' x '\r\n"
            "Unbalanced=\"x\r\n"
            "NoEquals\r\n"
            "New=1\r\n"
            "[settings]\r\n"
            "Later=changed\r\n"
            "[\xC0\x41]\r\n"
            "k=upper second byte\r\n"
            "[\x81\x5D]\r\n"
            "k=bracket second byte\r\n");
}

TEST_F(IniTest, CommentLinesAreNeverKeys) {
  Store("[" + section + "]\r\n;" + skinKey + "=" + red + "\r\n ; " + chimeKey + "=1\r\n");
  EXPECT_EQ(ReadSkin(), blue);
  EXPECT_EQ(Read(section, chimeKey, "0"), "0");
  // The section holds only comments, so there is no item line to follow and the new line goes
  // directly under the header.
  ASSERT_TRUE(Write(section, skinKey, blue));
  EXPECT_EQ(Stored(), "[" + section + "]\r\n" + skinKey + "=" + blue + "\r\n;" + skinKey + "=" + red +
                          "\r\n ; " + chimeKey + "=1\r\n");
}

TEST_F(IniTest, LongValuesAreCutWithoutSplittingACharacter) {
  const std::string ascii(20000, 'v');
  std::string wide;
  // One two-byte character 6000 times, 12000 bytes in all, which is over the limit of 10239.
  for (int i = 0; i < 6000; ++i) wide += blue.substr(0, 2);
  Store("[s]\r\na=" + ascii + "\r\nb=" + wide + "\r\nc=x" + wide + "\r\n");
  EXPECT_EQ(Read("s", "a"), ascii.substr(0, 10239));
  EXPECT_EQ(Read("s", "b"), wide.substr(0, 10238));  // the lead byte at 10239 lost its half
  // The leading x shifts the characters by one byte: 1 + 10238 is exactly 10239, so the last
  // character ends on the limit and nothing more is dropped.
  EXPECT_EQ(Read("s", "c"), "x" + wide.substr(0, 10238));
  // The caller's fallback is cut to the same length as a stored value.
  EXPECT_EQ(Read("s", "missing", ascii), ascii.substr(0, 10239));
}

TEST_F(IniTest, AZeroByteEndsTheValue) {
  using namespace std::string_literals;
  // The s suffix gives the literals their full length; as plain C strings they would end at the
  // zero byte and the rest would not reach the file.
  Store("[" + section + "]\r\n" + skinKey + "=" + red + "\0junk\r\n"s + chimeKey + "=\0\r\n"s);
  EXPECT_EQ(ReadSkin(), red);
  EXPECT_EQ(Read(section, chimeKey), "<absent>");
}

TEST_F(IniTest, Utf8FileWithByteOrderMarkIsReadAndWrittenInUtf8) {
  Store("\xEF\xBB\xBF[配置]\r\n皮肤文件名=红色\r\n");
  EXPECT_EQ(ReadSkin(), red);
  // Names and values are passed in GBK, so they have to be converted both for finding the line and
  // for writing it.
  ASSERT_TRUE(Write(section, skinKey, blue));
  ASSERT_TRUE(Write(section, chimeKey, "1"));
  EXPECT_EQ(Stored(), "\xEF\xBB\xBF[配置]\r\n皮肤文件名=蓝色\r\n是否整点报时=1\r\n");
  // With nothing but the mark in the file, the new section must follow the mark and still be
  // UTF-8.
  Store("\xEF\xBB\xBF");
  ASSERT_TRUE(Write(section, skinKey, blue));
  EXPECT_EQ(Stored(), "\xEF\xBB\xBF[配置]\r\n皮肤文件名=蓝色\r\n");
}

// The bytes of a UTF-16 text in the given byte order, after its byte order mark.
std::string Utf16File(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    // The bracket [ is the unit 005B, written as 5B 00 in little-endian and as 00 5B in
    // big-endian. A surrogate pair is two units, each swapped by itself, in unchanged order.
    char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

TEST_F(IniTest, Utf16FileWithByteOrderMarkIsReadAndWrittenInUtf16) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    // A character beyond the 16-bit range (a surrogate pair) elsewhere stays.
    Store(Utf16File(u"; \U0001F570\r\n[配置]\r\n皮肤文件名=红色\r\n", bigEndian));
    EXPECT_EQ(ReadSkin(), red);
    ASSERT_TRUE(Write(section, skinKey, blue));
    ASSERT_TRUE(Write(section, chimeKey, "1"));
    EXPECT_EQ(Stored(), Utf16File(u"; \U0001F570\r\n[配置]\r\n皮肤文件名=蓝色\r\n是否整点报时=1\r\n", bigEndian));
    EXPECT_EQ(Read(section, chimeKey), "1");
  }
  // A lone surrogate: not UTF-16 that could be written back whole.
  const std::string damaged = Utf16File(u"[配置]\r\n皮肤文件名=红色\r\n", false) + std::string("\x00\xD8", 2);
  Store(damaged);
  // The skin line itself is whole and says red, but the damage at the end makes the entire file
  // unusable, so the fallback comes back.
  EXPECT_EQ(ReadSkin(), blue);
  EXPECT_FALSE(Write(section, skinKey, blue));
  EXPECT_EQ(Stored(), damaged);
}

TEST_F(IniTest, FailedWritesLeaveTheFileAsItWas) {
  const std::string content = "[" + section + "]\r\n" + skinKey + "=" + red + "\r\n";
  Store(content);
  ASSERT_EQ(::chmod(fs.c_str(), 0444), 0);
  // Renaming a new file over this one needs write permission on the directory only, so a read-only
  // file has to be refused by a check of its own.
  EXPECT_FALSE(Write(section, skinKey, blue));
  EXPECT_FALSE(Write(section, chimeKey, "1"));
  EXPECT_EQ(Stored(), content);
  EXPECT_EQ(ReadSkin(), red);  // read-only files still read
  struct stat st {};
  ASSERT_EQ(::stat(fs.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);

  // Texts that would break the file's lines are refused.
  ASSERT_EQ(::chmod(fs.c_str(), 0640), 0);
  // Written out, this value would add a section header to the file. The names below fail for a
  // like reason: an equals sign would end the key early, a semicolon would make the line a
  // comment, and a bracket would close the header too soon.
  EXPECT_FALSE(Write(section, skinKey, "x\r\n[forged]"));
  EXPECT_FALSE(Write(section, "a=b", "1"));
  EXPECT_FALSE(Write(section, ";key", "1"));
  EXPECT_FALSE(Write("a]b", "key", "1"));
  EXPECT_EQ(Stored(), content);
  ExpectNoLeftovers();

  // A write that succeeds keeps the permission bits.
  ASSERT_TRUE(Write(section, skinKey, blue));
  ASSERT_EQ(::stat(fs.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // No directory, a directory in the file's place, an empty name.
  EXPECT_FALSE(WriteIniItem(dir.Clock("missing\\x.ini"), section, skinKey, blue));
  ASSERT_EQ(::mkdir(dir.Fs("folder.ini").c_str(), 0755), 0);
  EXPECT_FALSE(WriteIniItem(dir.Clock("folder.ini"), section, skinKey, blue));
  EXPECT_EQ(ReadIniItem(dir.Clock("folder.ini"), section, skinKey, blue).view(), blue);
  // The failed save into the missing directory must not have created it.
  EXPECT_FALSE(Exists(dir.Fs("missing")));
}

TEST_F(IniTest, OversizedFileReadsAsDefaultsAndIsNeverRewritten) {
  Store("[" + section + "]\r\n" + skinKey + "=" + red + "\r\n");
  // That is 16777217 bytes, one more than 16 MiB. truncate extends the file with zero bytes, so
  // the item at its start is still there, and reading it would give red, not the fallback.
  const off_t hugeSize = (off_t{16} << 20) + 1;  // sparse: no disk space taken
  ASSERT_EQ(::truncate(fs.c_str(), hugeSize), 0);
  EXPECT_EQ(ReadSkin(), blue);
  EXPECT_FALSE(Write(section, skinKey, blue));
  struct stat st {};
  ASSERT_EQ(::stat(fs.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, hugeSize);
  // The section name is four GBK bytes, so the header with its brackets and CRLF makes eight.
  EXPECT_EQ(Stored().substr(0, 8), "[" + section + "]\r\n");
}

TEST_F(IniTest, EmptyNamesReadEmptyAndWriteNothing) {
  Store("[s]\r\nk=v\r\n");
  // An empty file, section or key name gives absent and not the fallback d, unlike a name that is
  // merely not found.
  EXPECT_TRUE(ReadIniItem("", "s", "k", "d").absent());
  EXPECT_TRUE(ReadIniItem(file, "", "k", "d").absent());
  EXPECT_TRUE(ReadIniItem(file, "s", "", "d").absent());
  EXPECT_FALSE(WriteIniItem("", "s", "k", "v"));
  EXPECT_FALSE(WriteIniItem(file, "", "k", "v"));
  EXPECT_FALSE(WriteIniItem(file, "s", "", "v"));
  EXPECT_EQ(Stored(), "[s]\r\nk=v\r\n");
}

TEST_F(IniTest, ASymbolicLinkToTheFileStaysALink) {
  ASSERT_EQ(::mkdir(dir.Fs("real").c_str(), 0755), 0);
  WriteFile(dir.Fs("real/settings.ini"), "[s]\r\nk=v\r\n");
  ASSERT_EQ(::symlink("real/settings.ini", fs.c_str()), 0);
  ASSERT_TRUE(Write("s", "k", "w"));
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it. A rename onto the link's path
  // would leave a regular file there and the old text in the real one, so the save has to work on
  // the link's target.
  ASSERT_EQ(::lstat(fs.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(dir.Fs("real/settings.ini")), "[s]\r\nk=w\r\n");
}

}  // namespace
}  // namespace clocktest
