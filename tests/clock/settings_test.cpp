// "配置.ini": read once at start, both keys written after every change,
// everything else in the file kept.
#include <sys/stat.h>

#include "tests/clock/clock_fixture.h"

namespace skinclock::test {
namespace {

const std::string kSection = "[" + std::string(clocktest::kSettingsSection) + "]";
const std::string kSkinKey(clocktest::kSkinKey);
const std::string kChimeKey(clocktest::kChimeKey);
const std::string kBlue(clocktest::kBlueSkin);

// Minute 34 keeps a ticked chime from showing at start, as it would in minute 0.
platform::DateTime Noonish() { return {2026, 12, 19, 12, 34, 56}; }

class SettingsTest : public ClockTest {
 protected:
  std::string StoredValue(const std::string& key) { return StoredSetting(key); }
};

// One stored text and what becomes of it. The number and the tick are separate because the clock
// keeps the number itself, while the tick is only 0 or 1: a stored -3 stays -3 and shows as 1.
struct ChimeCase {
  std::string stored;  // "" with `present` false: the key is missing
  bool present;
  int hourlyChime;
  int tick;
  std::string writtenBack;
};

TEST_F(SettingsTest, StoredChimeValuesReadTickAndWriteBack) {
  // Fractions are cut toward zero (0.9 and -0.5 give 0, 1.5 gives 1), and text after a leading
  // number is dropped (2abc gives 2). 4294967296 is 2 to the 32nd and gives 0, one more gives 1,
  // while 1e30 gives 0.
  const ChimeCase cases[] = {
      {"", false, 0, 0, "0"},  {"", true, 0, 0, "0"},       {"0", true, 0, 0, "0"},
      {"1", true, 1, 1, "1"},  {"2", true, 2, 1, "2"},      {"0.9", true, 0, 0, "0"},
      {"-0.5", true, 0, 0, "0"}, {"1.5", true, 1, 1, "1"},  {"-3", true, -3, 1, "-3"},
      {"1e2", true, 100, 1, "100"}, {"1D2", true, 100, 1, "100"},
      {"\xA3\xB1", true, 1, 1, "1"},  // full-width one
      {"2abc", true, 2, 1, "2"},  {"abc", true, 0, 0, "0"}, {"0x10", true, 0, 0, "0"},
      {"inf", true, 0, 0, "0"},   {"4294967296", true, 0, 0, "0"},
      {"4294967297", true, 1, 1, "1"}, {"1e30", true, 0, 0, "0"}, {"  7  ", true, 7, 1, "7"},
  };
  for (const ChimeCase& c : cases) {
    SCOPED_TRACE("stored \"" + c.stored + "\"");
    std::string file = kSection + "\r\n" + kSkinKey + "=" + kBlue + "\r\n";
    // Without this line the key is missing; with it and an empty text the key is there without a
    // value. Both must read as 0.
    if (c.present) file += kChimeKey + "=" + c.stored + "\r\n";
    WriteFile(SettingsPath(), file);
    StartClock(Noonish());
    EXPECT_EQ(HourlyChime, c.hourlyChime);
    EXPECT_EQ(platform::ReadUnitProperty(forms::HourlyChimeItem, platform::Checked), c.tick);
    // Saving writes the number the clock holds, not the text it read, so 1e2 comes back as 100.
    SaveSettings();  // as after a skin choice, before any toggle
    EXPECT_EQ(StoredValue(kChimeKey), c.writtenBack);
    EXPECT_EQ(StoredValue(kSkinKey), kBlue);
    StopClock();
  }
}

TEST_F(SettingsTest, NoFileGivesDefaultsAndCreatesNothing) {
  StartClock(Noonish());
  EXPECT_EQ(std::string(SkinName.view()), kBlue);
  EXPECT_EQ(HourlyChime, 0);
  EXPECT_EQ(platform::ReadUnitProperty(forms::HourlyChimeItem, platform::Checked), 0);
  EXPECT_FALSE(fs::exists(SettingsPath()));
  // The first toggle creates the file: section, skin, chime, in this order.
  OnMenuHourlyChime();
  // Comparing the whole file pins the order of the lines and their CRLF endings as well as the
  // values.
  EXPECT_EQ(ReadFile(SettingsPath()),
            kSection + "\r\n" + kSkinKey + "=" + kBlue + "\r\n" + kChimeKey + "=1\r\n");
}

// An empty skin value differs from a missing one: a missing key gives the default skin, an empty
// one stays empty and is saved as empty.
TEST_F(SettingsTest, EmptySkinValueStaysEmptyAndOtherContentIsKept) {
  const std::string before = "; my clock\r\n[other]\r\nkey = value \r\n\r\n" + kSection + "\r\n" + kSkinKey +
                             "=\r\n" + "[last]\r\nx=1\r\n";
  WriteFile(SettingsPath(), before);
  StartClock(Noonish());
  EXPECT_TRUE(SkinName.absent());
  EXPECT_FALSE(Object(HourHandId).hasPicture) << "an empty skin name finds no pictures";
  SaveSettings();
  // The chime key was not in the file. It has to go at the end of its own section, ahead of
  // [last], and the spaces around "value" must survive.
  EXPECT_EQ(ReadFile(SettingsPath()), "; my clock\r\n[other]\r\nkey = value \r\n\r\n" + kSection + "\r\n" +
                                          kSkinKey + "=\r\n" + kChimeKey + "=0\r\n" + "[last]\r\nx=1\r\n");
}

TEST_F(SettingsTest, MissingSectionIsAppended) {
  WriteFile(SettingsPath(), "[window]\r\nleft=3\r\n");
  StartClock(Noonish());
  SaveSettings();
  EXPECT_EQ(ReadFile(SettingsPath()), "[window]\r\nleft=3\r\n" + kSection + "\r\n" + kSkinKey + "=" + kBlue +
                                          "\r\n" + kChimeKey + "=0\r\n");
}

// A failed save is silent: the new value holds in memory for this run, and the file keeps the old
// one.
TEST_F(SettingsTest, AReadOnlyFileStaysAsItIsWhileTheClockKeepsTheNewValue) {
  const std::string before = kSection + "\r\n" + kChimeKey + "=0\r\n";
  WriteFile(SettingsPath(), before);
  // TearDown can still delete the file, since removal depends on the directory's permissions, not
  // on the file's.
  chmod(SettingsPath().c_str(), 0444);
  StartClock(Noonish());
  OnMenuHourlyChime();
  EXPECT_EQ(HourlyChime, 1);
  EXPECT_EQ(platform::ReadUnitProperty(forms::HourlyChimeItem, platform::Checked), 1);
  EXPECT_EQ(ReadFile(SettingsPath()), before);
}

}  // namespace
}  // namespace skinclock::test
