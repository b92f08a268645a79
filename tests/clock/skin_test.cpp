// Skins: the face into the box and the window's outline, the hands into
// their objects; a missing or unreadable picture leaves its part empty.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "platform/picture/picture.h"
#include "tests/clock/clock_fixture.h"

namespace skinclock::test {
namespace {

using platform::DateTime;

DateTime Twelve() { return {2026, 12, 19, 12, 0, 0}; }

std::string Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

// A face of the given size: a red disc on white.
QImage DiscFace(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 0, 0));
  p.drawEllipse(0, 0, size, size);
  return image;
}

class SkinTest : public ClockTest {
 protected:
  QRegion Mask() { return platform::test_hooks::WindowWidget(forms::kMainWindowId)->mask(); }
  void Apply(const std::string& skinGbk) {
    SkinName = platform::Text::FromBytes(skinGbk);
    LoadSkin(forms::FaceBox, HourHandId, MinuteHandId, SecondHandId);
  }
  std::string FaceBytes() {
    platform::PictureBytes b = platform::ReadUnitProperty(forms::FaceBox, platform::BackgroundPicture);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }
  // The region of the non-white pixels of a decoded face.
  static QRegion NonWhite(const std::string& bytes, int limit) {
    auto face = platform::picture::DecodeFace(
        platform::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    QRegion r;
    if (!face) return r;
    for (int y = 0; y < std::min(face->height, limit); ++y)
      for (int x = 0; x < std::min(face->width, limit); ++x)
        if ((face->frames[0].pixels[y * face->width + x] & 0xFFFFFF) != 0xFFFFFF) r += QRect(x, y, 1, 1);
    return r;
  }
};

TEST_F(SkinTest, CompleteSkinGivesFaceOutlineAndHands) {
  StartClock(Twelve());
  std::string face = ReadFile(SkinDir(kBlueSkin) / kFaceName);
  EXPECT_EQ(FaceBytes(), face) << "the box holds an exact copy";
  EXPECT_TRUE((Mask() ^ NonWhite(face, 300)).isEmpty());
  EXPECT_FALSE(Mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(Mask().contains(QPoint(150, 150)));
  for (auto id : {HourHandId, MinuteHandId, SecondHandId}) EXPECT_TRUE(Object(id).hasPicture);
  // Away from the hands the box shows the face pixel for pixel.
  auto decoded = platform::picture::DecodeFace(
      platform::ByteView(reinterpret_cast<const std::uint8_t*>(face.data()), face.size()));
  ASSERT_TRUE(decoded);
  for (QPoint p : {QPoint(150, 285), QPoint(285, 150), QPoint(40, 200)})
    EXPECT_EQ(Face().Pixels()[p.y() * 300 + p.x()] & 0xFFFFFF, decoded->frames[0].pixels[p.y() * 300 + p.x()] & 0xFFFFFF)
        << p.x() << "," << p.y();
}

TEST_F(SkinTest, StartWithoutAFaceShowsTheSquareWithHands) {
  fs::remove(SkinDir(kBlueSkin) / kFaceName);
  StartClock(Twelve());
  EXPECT_TRUE(FaceBytes().empty());
  EXPECT_TRUE(Mask().isEmpty()) << "no outline: the plain square";
  EXPECT_TRUE(Object(SecondHandId).hasPicture);
}

TEST_F(SkinTest, ChangingToASkinWithoutAUsableFaceKeepsTheOutline) {
  StartClock(Twelve());
  QRegion before = Mask();
  CopyDefaultSkin("noface");
  fs::remove(SkinDir("noface") / kFaceName);
  Apply("noface");
  EXPECT_TRUE(FaceBytes().empty());
  EXPECT_EQ(Mask(), before);

  CopyDefaultSkin("pngface");
  std::string png = Encode(DiscFace(300), "PNG");
  WriteFile(SkinDir("pngface") / kFaceName, png);
  Apply("pngface");
  EXPECT_EQ(FaceBytes(), png) << "stored as given, though it is no face";
  EXPECT_EQ(Mask(), before);
}

TEST_F(SkinTest, FaceSizesSetTheOutlineAtThePicturesOwnSize) {
  StartClock(Twelve());
  for (int size : {200, 400}) {
    SCOPED_TRACE(size);
    std::string skin = "size" + std::to_string(size);
    CopyDefaultSkin(skin);
    std::string face = Encode(DiscFace(size), "BMP");
    WriteFile(SkinDir(skin) / kFaceName, face);
    Apply(skin);
    // The outline is the picture's own, from the top-left corner, cut to
    // the window.
    EXPECT_TRUE((Mask() ^ NonWhite(face, 300)).isEmpty());
    EXPECT_EQ(Mask().boundingRect().right(), std::min(size, 300) - 1);
  }
  CopyDefaultSkin("white");
  QImage white(300, 300, QImage::Format_RGB32);
  white.fill(Qt::white);
  WriteFile(SkinDir("white") / kFaceName, Encode(white, "BMP"));
  Apply("white");
  EXPECT_FALSE(Mask().isEmpty()) << "an empty region would mean no mask at all";
  EXPECT_FALSE(Mask().intersects(QRect(0, 0, 300, 300))) << "nothing of the window shows";
}

TEST_F(SkinTest, HandsComeByContentAndKeepTheirPlace) {
  CopyDefaultSkin("mixed");
  QImage hand(100, 60, QImage::Format_ARGB32);
  hand.fill(Qt::white);
  QPainter(&hand).fillRect(48, 0, 4, 30, Qt::black);
  WriteFile(SkinDir("mixed") / kHourName, Encode(hand, "PNG"));  // a PNG under a .gif name
  WriteFile(SkinDir("mixed") / kMinuteName, "not a picture at all");
  WriteFile(SkinDir("mixed") / kSecondName, "");
  StartClock(Twelve());
  Apply("mixed");
  auto hour = Object(HourHandId);
  EXPECT_TRUE(hour.hasPicture);
  EXPECT_EQ(hour.width, 100);
  EXPECT_EQ(hour.height, 60);
  EXPECT_EQ(hour.left, 0) << "the top-left corner stays, not re-centred";
  EXPECT_FALSE(Object(MinuteHandId).hasPicture);
  EXPECT_FALSE(Object(SecondHandId).hasPicture);
}

// Without a second-hand picture at start the box refuses the rotation, so
// no end event ever comes; the skin that brings the picture starts the cycle.
TEST_F(SkinTest, WithoutASecondHandAtStartTheHandsWaitForASkinThatBringsOne) {
  CopyDefaultSkin("nosecond");
  fs::remove(SkinDir("nosecond") / kSecondName);
  WriteFile(SettingsPath(), "[\xC5\xE4\xD6\xC3]\r\n\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE\xC3\xFB=nosecond\r\n");
  StartClock({2026, 12, 19, 10, 10, 10});
  EXPECT_FALSE(Object(SecondHandId).rotating);
  Advance(120000);
  Apply("nosecond");  // still no second hand: nothing moves
  Advance(60000);
  EXPECT_EQ(Angle(HourHandId), 305) << "10:13:10 shows the start's 10:10";
  EXPECT_EQ(Angle(MinuteHandId), 60);
  EXPECT_FALSE(Object(SecondHandId).hasPicture);
  EXPECT_FALSE(Object(SecondHandId).rotating);

  Apply("\xC0\xB6\xC9\xAB");  // 蓝色, complete
  EXPECT_EQ(Angle(HourHandId), 306) << "at once on 10:13:10";
  EXPECT_EQ(Angle(MinuteHandId), 78);
  EXPECT_EQ(Angle(SecondHandId), 60);
  const auto hand = Object(SecondHandId);
  EXPECT_EQ((std::pair{hand.left + hand.width / 2, hand.top + hand.height / 2}), (std::pair{150, 150}))
      << "the new second hand turns about the face's centre";
  Advance(1000);
  EXPECT_EQ(Angle(SecondHandId), 66) << "the second hand steps";
  Apply("\xC0\xB6\xC9\xAB");  // a running cycle is left alone
  EXPECT_EQ(Angle(SecondHandId), 66);
  Advance(59000);
  EXPECT_EQ(Angle(MinuteHandId), 84) << "and re-syncs a minute later, at 10:14:10";
  EXPECT_EQ(Angle(SecondHandId), 60);
}

TEST_F(SkinTest, LosingTheSecondHandPausesAndAPictureResumes) {
  CopyDefaultSkin("nosecond");
  fs::remove(SkinDir("nosecond") / kSecondName);
  StartClock({2026, 12, 19, 10, 10, 0});
  Advance(5000);
  EXPECT_EQ(Angle(SecondHandId), 30);
  Apply("nosecond");
  Advance(100000);  // past the rotation's end: paused, nothing moves
  EXPECT_EQ(Angle(SecondHandId), 30);
  EXPECT_EQ(Angle(MinuteHandId), 60);
  Apply(std::string("\xC0\xB6\xC9\xAB"));  // back to the default skin
  // The overdue rotation ends at the next timer pass and re-syncs at 10:11:45.
  Advance(0);
  EXPECT_EQ(Angle(MinuteHandId), 66);
  EXPECT_EQ(Angle(SecondHandId), 270);
}

}  // namespace
}  // namespace skinclock::test
