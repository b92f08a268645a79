// The text rules every platform operation relies on: absent against empty,
// joining, byte-wise comparison, the GBK-aware trailing "\" and conversion.
#include <gtest/gtest.h>

#include <string>

#include "gbk_literals.h"
#include "platform/core/gbk.h"
#include "platform/platform.h"
#include "platform/core/text.h"

namespace clocktest {
namespace {

using namespace std::literals;
using platform::CompareText;
using platform::EndsWithBackslash;
using platform::Join;
using platform::PictureBytes;
using platform::Text;

TEST(TextRules, EmptyResultsAreAbsentAndReadAsEmpty) {
  Text none;
  EXPECT_TRUE(none.absent());
  EXPECT_EQ(none.size(), 0u);
  EXPECT_STREQ(none.c_str(), "");
  EXPECT_TRUE(Text::FromBytes("").absent());
  EXPECT_FALSE(Text::NewBlock("").absent());
  EXPECT_FALSE(Text::FromBytes("a").absent());
  EXPECT_EQ(CompareText(none, ""), 0);
  EXPECT_TRUE(PictureBytes::Copy({}).absent());
}

TEST(TextRules, JoinIsAlwaysANewBlock) {
  Text none;
  Text empty = Join({none, ""});
  EXPECT_FALSE(empty.absent());
  EXPECT_EQ(empty.size(), 0u);

  Text dir = Text::FromBytes("\\tmp\\prog");
  const char* before = dir.block();
  // The new value is made from the old one before the old block goes.
  dir = Join({dir, "\\", kSkinsDir, "\\", none, kBlueSkin});
  EXPECT_NE(dir.block(), before);
  EXPECT_EQ(dir.view(), std::string("\\tmp\\prog\\skins\\") + std::string(kBlueSkin));
  EXPECT_EQ(dir.c_str()[dir.size()], '\0');
}

TEST(TextRules, CompareIsByteWiseUnsigned) {
  struct Case {
    std::string_view a, b;
    int result;
  };
  const Case cases[] = {
      {"", "", 0},          {"a", "a", 0},      {"a", "b", -1},   {"b", "a", 1},
      {"ab", "abc", -1},    {"abc", "ab", 1},   {"", "a", -1},    {"A", "a", -1},
      {"\x7F", "\x80", -1},  // unsigned: 0x80 is the larger byte
      {kBlueSkin, kRedSkin, 1},  // C0 against BA
      {"skin", "skin\0junk"sv, 0},  // a text ends at its first zero byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b), c.result) << c.a << " / " << c.b;
    EXPECT_EQ(CompareText(c.b, c.a), -c.result) << c.b << " / " << c.a;
  }
}

TEST(TextRules, TrailingBackslashIsFoundCharacterByCharacter) {
  struct Case {
    std::string text;
    bool endsWithBackslash;
  };
  const Case cases[] = {
      {"", false},
      {"\\", true},
      {"\\tmp\\prog\\", true},
      {"\\tmp\\prog", false},
      {std::string("\\tmp\\") + std::string(kCharEndingInBackslashByte), false},
      {std::string("\\tmp\\") + std::string(kCharEndingInBackslashByte) + "\\", true},
      {"a\xA3\\", false},  // "\" as the second byte of a two-byte character
      {"\xA3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EndsWithBackslash(c.text), c.endsWithBackslash) << c.text;
}

TEST(TextRules, GbkConversionRoundTripsAndMarksDamage) {
  std::string gbk = std::string(kSkinsDir) + "\\" + std::string(kBlueSkin) + "\\" +
                    std::string(kCharEndingInBackslashByte);
  EXPECT_EQ(platform::Utf8ToGbk(platform::GbkToUtf8(gbk)), gbk);
  // Characters beyond GBK still have a GB18030 spelling.
  EXPECT_EQ(platform::GbkToUtf8(platform::Utf8ToGbk("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
  // A damaged byte shows as "?" rather than vanishing.
  EXPECT_EQ(platform::GbkToUtf8("a\xFF" "b"), "a?b");
  EXPECT_EQ(platform::Utf8ToGbk("a\xC3"), "a?");
}

}  // namespace
}  // namespace clocktest
