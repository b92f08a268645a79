// The picture button puts one of its three pictures on the object each
// mouse event names. The pictures differ in size, so an object's size tells
// which one it shows.
#include <QBuffer>
#include <QImage>

#include "tests/clock/clock_fixture.h"

namespace skinclock::test {
namespace {

std::string Bmp(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(QColor(0, 60, 116));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes.toStdString();
}

platform::ByteView View(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class PictureButtonTest : public ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    StartClock({2026, 12, 19, 9, 30, 0});
    first = platform::CreateObject(forms::FaceBox, forms::HourHandTemplate, 200, 200, true);
    second = platform::CreateObject(forms::FaceBox, forms::HourHandTemplate, 250, 250, true);
    button.Init(forms::FaceBox, View(normal), View(pressed), View(hover), first);
  }
  // 10 normal, 20 pressed, 30 hover.
  int Shows(platform::ObjectId id) { return Object(id).width; }

  std::string normal = Bmp(10), pressed = Bmp(20), hover = Bmp(30);
  PictureButton button;
  platform::ObjectId first = 0, second = 0;
};

TEST_F(PictureButtonTest, EventOperationsShowTheirPictures) {
  EXPECT_EQ(Shows(first), 10);
  const int secondAtStart = Shows(second);
  struct Step {
    const char* what;
    std::function<void()> call;
    int firstShows;
  } steps[] = {
      {"press off any object", [&] { button.OnPress(0); }, 10},
      {"enter with the button up", [&] { button.OnEnter(first, 0); }, 30},
      {"press", [&] { button.OnPress(first); }, 20},
      {"leave while held", [&] { button.OnLeave(first, first); }, 10},
      {"back while held", [&] { button.OnEnter(first, first); }, 20},
      {"release on it", [&] { button.OnRelease(first); }, 10},
      {"release off any object", [&] { button.OnRelease(0); }, 10},
      {"enter after a press on nothing", [&] { button.OnEnter(first, -1); }, 30},
      {"leave", [&] { button.OnLeave(first, 0); }, 10},
      {"enter the other object while this one is held", [&] { button.OnEnter(second, first); }, 20},
  };
  for (const Step& s : steps) {
    s.call();
    EXPECT_EQ(Shows(first), s.firstShows) << s.what;
  }
  EXPECT_EQ(Shows(second), secondAtStart) << "the object entered is left as it was";
}

TEST_F(PictureButtonTest, InitKeepsCopiesAndReplacesThemOnTheNextBinding) {
  std::string newNormal = Bmp(12);
  button.Init(forms::FaceBox, View(newNormal), View(pressed), View(hover), second);
  EXPECT_EQ(Shows(second), 12);
  newNormal.assign(newNormal.size(), 'x');  // the caller's bytes change; the button's copy does not
  button.OnLeave(first, 0);
  EXPECT_EQ(Shows(first), 12);

  // An id the box does not hold: stored, nothing shown, later events still act.
  std::string other = Bmp(14);
  button.Init(forms::FaceBox, View(other), View(pressed), View(hover), 99);
  EXPECT_EQ(Shows(first), 12);
  button.OnRelease(first);
  EXPECT_EQ(Shows(first), 14);
  button.Destroy();
  EXPECT_TRUE(button.normalPicture().absent());
}

// After Destroy the button holds none of its three pictures, so whichever
// one an event would show, the object is left without a picture. A second
// Destroy, like one on a button never bound, has nothing left to release.
TEST_F(PictureButtonTest, DestroyReleasesEveryPictureAndMayBeRepeated) {
  button.Destroy();
  struct Step {
    const char* what;
    std::function<void()> call;
  } steps[] = {
      {"enter: hover", [&] { button.OnEnter(first, 0); }},
      {"press: pressed", [&] { button.OnPress(first); }},
      {"release: normal", [&] { button.OnRelease(first); }},
      {"back while held: pressed", [&] { button.OnEnter(first, first); }},
  };
  for (const Step& s : steps) {
    platform::SetObjectPicture(forms::FaceBox, first, View(normal));
    ASSERT_EQ(Shows(first), 10) << "a picture to lose";
    s.call();
    EXPECT_FALSE(Object(first).hasPicture) << s.what;
  }
  button.Destroy();
  PictureButton unbound;
  unbound.Destroy();
  EXPECT_TRUE(unbound.normalPicture().absent());
}

}  // namespace
}  // namespace skinclock::test
