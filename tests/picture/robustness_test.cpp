// Every fixture, cut short or damaged, gives either no picture, with the
// reason why, or a well-formed one of the size the whole file has; nothing
// crashes.
#include <algorithm>
#include <filesystem>

#include "picture_test_support.h"

namespace platform::picture {
namespace {

using test_support::ExpectWellFormed;
using test_support::ReadFixture;

// All fixtures but the ones that are about the pixel cap: those decode to
// canvases of many megabytes and have tests of their own.
std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PICTURE_FIXTURE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".py" && name.find("over_cap") == std::string::npos) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Lengths to cut at: every one for small files, a spread for larger ones.
std::vector<std::size_t> CutLengths(std::size_t size) {
  std::vector<std::size_t> lengths;
  const std::size_t step = std::max<std::size_t>(1, size / 400);
  for (std::size_t n = 0; n < size; n += (n < 64 ? 1 : step)) lengths.push_back(n);
  return lengths;
}

void ExpectSameSizeOrNothing(const std::optional<Picture>& whole, const Decoded& part, const std::string& what) {
  SCOPED_TRACE(what);
  if (!part) {
    EXPECT_STRNE(part.Why(), "");
    return;
  }
  ExpectWellFormed(*part);
  if (whole) {
    EXPECT_EQ(part->width, whole->width);
    EXPECT_EQ(part->height, whole->height);
    EXPECT_LE(part->frames.size(), whole->frames.size());
  }
}

class EveryFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryFixture, CutShortGivesNothingOrTheRightSize) {
  const auto bytes = ReadFixture(GetParam());
  const auto face = DecodeFace(bytes), object = DecodeObjectPicture(bytes);
  for (std::size_t length : CutLengths(bytes.size())) {
    const ByteView cut(bytes.data(), length);
    const std::string what = GetParam() + " cut at " + std::to_string(length);
    ExpectSameSizeOrNothing(face, DecodeFace(cut), what);
    ExpectSameSizeOrNothing(object, DecodeObjectPicture(cut), what);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST_P(EveryFixture, DamagedBytesGiveNothingOrAWellFormedPicture) {
  auto bytes = ReadFixture(GetParam());
  if (bytes.empty()) return;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 150; ++round) {
    auto damaged = bytes;
    // Mostly the header region, where sizes and offsets live.
    const std::size_t span = (round % 3 == 0) ? damaged.size() : std::min<std::size_t>(damaged.size(), 160);
    for (int flips = 1 + next() % 4; flips > 0; --flips)
      damaged[next() % span] = static_cast<std::uint8_t>(next() >> 24);
    for (const Decoded& picture : {DecodeFace(damaged), DecodeObjectPicture(damaged)}) {
      if (!picture) {
        EXPECT_STRNE(picture.Why(), "");
        continue;
      }
      ExpectWellFormed(*picture);
      EXPECT_LE(picture->width, kMaxSide);
      EXPECT_LE(picture->height, kMaxSide);
    }
    if (::testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryFixture, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

}  // namespace
}  // namespace platform::picture
