// FreeMemory releases heap blocks and leaves the program's constant data and
// absent blocks alone (a sanitizer build reports any wrong free).
#include <gtest/gtest.h>

#include "platform/core/memory.h"

namespace {

constexpr char kLiteral[] = "constant text";
const unsigned char kPicture[] = {'G', 'I', 'F', '8', '9', 'a'};

TEST(Memory, ConstantDataAndAbsentBlocksAreLeftAlone) {
  EXPECT_TRUE(platform::IsConstantData(kLiteral));
  EXPECT_TRUE(platform::IsConstantData(kPicture));
  platform::FreeMemory(kLiteral);
  platform::FreeMemory(kPicture);
  platform::FreeMemory(nullptr);
  EXPECT_STREQ(kLiteral, "constant text");

  void* block = platform::AllocMemory(64);
  EXPECT_FALSE(platform::IsConstantData(block));
  platform::FreeMemory(block);
}

}  // namespace
