// Every GBK literal of the tests against the converter's spelling of its
// Chinese text, so a wrong byte in a literal cannot hide a fault.
#include <gtest/gtest.h>

#include "gbk_literals.h"
#include "platform/core/gbk.h"

namespace clocktest {
namespace {

TEST(GbkLiterals, MatchTheirChineseSpelling) {
  struct Case {
    std::string_view literal;
    const char* utf8;
  };
  const Case cases[] = {
      {kSettingsFileName, "配置.ini"},
      {kSettingsSection, "配置"},
      {kSkinKey, "皮肤文件名"},
      {kChimeKey, "是否整点报时"},
      {kBlueSkin, "蓝色"},
      {kRedSkin, "红色"},
      {kFacePicture, "背景.gif"},
      {kCharEndingInBackslashByte, "乗"},
      {kCharEndingInBracketByte, "乚"},
      {kFullWidthOne, "１"},
      {kFullWidthPoint, "．"},
      {kFullWidthMinus, "－"},
      {kFullWidthLetterE, "Ｅ"},
      {kIdeographicSpace, "　"},
      {kChineseOne, "一"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Utf8ToGbk(c.utf8), c.literal) << c.utf8;
    EXPECT_EQ(platform::GbkToUtf8(c.literal), c.utf8) << c.utf8;
  }
}

}  // namespace
}  // namespace clocktest
