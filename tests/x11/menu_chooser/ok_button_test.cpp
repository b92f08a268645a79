// The chooser's OK button as the screen shows it while the pointer and the
// left button move over it: its normal, hover and pressed pictures, and
// that only a press on it followed by a release on it is a click.
#include <optional>
#include <string>

#include "clock_scenario.h"
#include "pictures.h"

namespace {

using namespace x11test;
using namespace menu_chooser;

enum class Look { Normal, Hover, Pressed, Other };

const char* NameOf(Look look) {
  switch (look) {
    case Look::Normal: return "normal";
    case Look::Hover: return "hover";
    case Look::Pressed: return "pressed";
    case Look::Other: break;
  }
  return "none of the three pictures";
}

int Brightness(const Pixel& p) { return p.r + p.g + p.b; }
bool IsOrange(const Pixel& p) { return p.r >= 200 && p.r > p.g + 10 && p.g > p.b + 10; }

class OkButton : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (NotReady()) return;
    // The program's own pictures of the button, read here by giflib.
    normal_ = ReadGif(CLOCK_ASSETS_DIR "/ok_normal.gif");
    hover_ = ReadGif(CLOCK_ASSETS_DIR "/ok_hover.gif");
    pressed_ = ReadGif(CLOCK_ASSETS_DIR "/ok_pressed.gif");
    ASSERT_TRUE(normal_ && hover_ && pressed_) << "the button's pictures in " << CLOCK_ASSETS_DIR;
  }

  // Which picture the button shows, by every pixel the picture draws.
  Look LookOf(const Image& shot) const {
    auto shows = [&](const Image& picture) {
      return CountMismatches(shot, picture, [](int, int) { return true; }) == 0;
    };
    if (shows(*normal_)) return Look::Normal;
    if (shows(*hover_)) return Look::Hover;
    if (shows(*pressed_)) return Look::Pressed;
    return Look::Other;
  }

  // Waits for the button to show `expected`; its picture then, or nothing
  // (and a failure naming what it shows).
  std::optional<Image> ExpectLook(const Rect& button, Look expected, const std::string& after) {
    Image shot;
    if (WaitUntil([&] { return LookOf(shot = CaptureArea(display(), button)) == expected; })) return shot;
    ADD_FAILURE() << "after " << after << " the button shows " << NameOf(LookOf(shot)) << ", not "
                  << NameOf(expected);
    return std::nullopt;
  }

  std::optional<Image> normal_, hover_, pressed_;
};

TEST_F(OkButton, ShowsThePictureThatFitsThePointerAndThePress) {
  ProgramRun run(server(), ClockProgram());
  const Window clock = StartClock(run, display());
  ASSERT_NE(clock, kNoWindow);
  const Window chooser = OpenChooser(run, display(), At(GeometryOf(display(), clock), 200, 230));
  ASSERT_NE(chooser, kNoWindow);
  const ChooserLayout layout = LayoutOf(GeometryOf(display(), chooser));
  const Point on = layout.button.Centre();
  const Point offInChooser = layout.background;
  const Point offTheChooser{100, 100};  // the bare screen

  Display* d = display();
  // The box follows the pointer whatever the left button is doing and
  // wherever a press began: the chooser's bare window does not keep the
  // mouse to itself while a press that began on it is held.
  const struct {
    const char* action;
    std::function<void()> act;
    Look look;
  } kSteps[] = {
      {"opening the chooser", [] {}, Look::Normal},
      {"moving the pointer onto the button", [&] { MovePointer(d, on); }, Look::Hover},
      {"a left press on the button", [&] { PressButton(d); }, Look::Pressed},
      {"leaving the box with the press held", [&] { MovePointer(d, offInChooser); }, Look::Normal},
      {"coming back onto the button with the press held", [&] { MovePointer(d, on); }, Look::Pressed},
      {"leaving the box again", [&] { MovePointer(d, offInChooser); }, Look::Normal},
      {"releasing the button outside the box", [&] { ReleaseButton(d); }, Look::Normal},
      {"coming back onto the button with no mouse button held", [&] { MovePointer(d, on); }, Look::Hover},
      {"a second left press on the button", [&] { PressButton(d); }, Look::Pressed},
      {"leaving the chooser with the press held", [&] { MovePointer(d, offTheChooser); }, Look::Normal},
      {"releasing the button outside the chooser", [&] { ReleaseButton(d); }, Look::Normal},
      {"a left press on the chooser's bare window",
       [&] {
         MovePointer(d, offInChooser);
         PressButton(d);
       },
       Look::Normal},
      {"moving onto the button with the press that began on the bare window held", [&] { MovePointer(d, on); },
       Look::Hover},
      {"releasing that press on the button", [&] { ReleaseButton(d); }, Look::Normal},
  };
  std::optional<Image> seen[3];
  for (const auto& step : kSteps) {
    step.act();
    const auto shot = ExpectLook(layout.button, step.look, step.action);
    if (shot && !seen[static_cast<int>(step.look)]) seen[static_cast<int>(step.look)] = shot;
  }
  const char* const kNames[] = {"button-normal.png", "button-hover.png", "button-pressed.png"};
  for (int i = 0; i < 3; ++i) {
    if (seen[i]) SavePng(*seen[i], TestOutputDir() / kNames[i]);
  }

  // None of those presses was one on the button released on it.
  EXPECT_FALSE(ChooserGone(run, display())) << "a press and release that were not a click applied the choice";
  EXPECT_FALSE(run.Exists(kSettingsFile)) << "nothing was chosen, yet the settings were written";

  // The three looks as captured, against each other.
  const auto& [normal, hover, pressed] = seen;
  ASSERT_TRUE(normal && hover && pressed);
  auto insideRing = [](int x, int y) { return x > 2 && x < 62 && y > 1 && y < 22; };
  EXPECT_EQ(CountMismatches(*hover, *normal, insideRing), 0) << "hover differs from normal inside its ring";
  const Point kRingMiddles[] = {{1, 12}, {2, 12}, {62, 12}, {63, 12}, {32, 1}, {32, 22}};
  for (const Point p : kRingMiddles) {
    EXPECT_TRUE(IsOrange(hover->At(p.x, p.y))) << "hover ring at " << p << ": " << hover->At(p.x, p.y);
    EXPECT_FALSE(IsOrange(normal->At(p.x, p.y))) << "normal at " << p << ": " << normal->At(p.x, p.y);
  }
  EXPECT_GT(hover->At(32, 1).g, hover->At(32, 22).g) << "the ring is pale at the top, deep orange at the bottom";
  // Left of the caption: light at the top of the normal face, light at the
  // bottom of the pressed one.
  EXPECT_GT(Brightness(normal->At(5, 2)), Brightness(normal->At(5, 21)));
  EXPECT_LT(Brightness(pressed->At(5, 2)), Brightness(pressed->At(5, 21)));
}

}  // namespace
