// Every fixed text of the program is GBK bytes in the code; each must be
// exactly the GBK spelling of the Chinese it stands for.
#include <gtest/gtest.h>

#include "clock/literals.h"
#include "forms/definitions.h"
#include "platform/core/fatal.h"
#include "platform/core/gbk.h"
#include "platform/qt/runtime.h"

namespace skinclock::test {
namespace {

// Holds the bytes the program uses beside the UTF-8 spelling they are checked against. The view
// owns nothing, so the text it points into must outlive the table.
struct Literal {
  std::string_view bytes;
  const char* utf8;
};

// Unit names are picked by index, so inserting or moving a unit in a form definition shifts the
// rows compared here, even when every name is still spelled correctly.
TEST(Literals, MatchTheirChineseSpelling) {
  const auto& main = forms::MainWindowDefinition();
  const auto& chooser = forms::SkinListWindowDefinition();
  const Literal literals[] = {
      {kSettingsFile, "配置.ini"},
      {kSettingsSection, "配置"},
      {kSkinNameKey, "皮肤文件名"},
      {kHourlyChimeKey, "是否整点报时"},
      {kDefaultSkinName, "蓝色"},
      {kSkinsDir, "skins\\"},
      {kSkinsPattern, "skins\\*.*"},
      {kFaceFile, "\\背景.gif"},
      {kHourHandFile, "\\时针.gif"},
      {kMinuteHandFile, "\\分针.gif"},
      {kSecondHandFile, "\\秒针.gif"},
      {platform::qt::kStartWindowFailed, "载入启动窗口失败"},
      {platform::qt::kDefinitionsBroken, "载入窗口模板数据段出错!"},
      {platform::qt::kWindowNotLoaded, "指定窗口尚未载入"},
      {platform::qt::kUnitWindowNotLoaded, "未载入欲访问窗口组件所在的窗口"},
      {main.units[0].name, "动画框_背景"},
      {main.units[1].name, "动画物体_时针"},
      {main.units[2].name, "动画物体_分针"},
      {main.units[3].name, "动画物体_秒针"},
      {main.units[4].name, "动画物体_整点报时"},
      {main.units[5].name, "隐藏菜单"},
      {main.units[6].name, "设置皮肤(&S)"},
      {main.units[7].name, "整点报时(&Z)"},
      {main.units[8].name, "-"},
      {main.units[9].name, "退出(&X)"},
      {chooser.options.caption, "皮肤列表"},
      {chooser.units[0].name, "动画物体_确定"},
      {chooser.units[1].name, "动画框1"},
      {chooser.units[2].name, "列表框1"},
  };
  // The expected side is converted to GBK, so bytes are compared with bytes: the six UTF-8 bytes
  // of 配置 must come out as C5 E4 D6 C3. The UTF-8 text only labels a failure.
  for (const Literal& l : literals)
    EXPECT_EQ(std::string(l.bytes), platform::Utf8ToGbk(l.utf8)) << l.utf8;
}

// The blank line, the full-width colon and the closing newline count too, so a change of layout
// alone fails this.
TEST(Literals, FatalBoxTextIsLaidOutByteForByte) {
  EXPECT_EQ(platform::FatalErrorText(platform::qt::kStartWindowFailed),
            platform::Utf8ToGbk("运行时出错!\n\n错误信息：载入启动窗口失败\n"));
}

}  // namespace
}  // namespace skinclock::test
