// The chime value's road from the settings text to the clock's integer, and
// the integer's text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gbk_literals.h"
#include "platform/platform.h"

namespace clocktest {
namespace {

using platform::ToInteger;
using platform::ToNumber;
using platform::ToText;

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (auto p : parts) s += p;
  return s;
}

struct NumberCase {
  std::string text;
  double number;
  std::int32_t integer;
};

TEST(ToNumber, ChimeValuesReadAsTheClockReadsThem) {
  const NumberCase cases[] = {
      // The stored values and what the clock makes of them.
      {"", 0, 0},
      {"0", 0, 0},
      {"1", 1, 1},
      {"2", 2, 2},
      {"0.9", 0.9, 0},
      {"-0.5", -0.5, 0},
      {"1.5", 1.5, 1},
      {"-3", -3, -3},
      {"1e2", 100, 100},
      {"1D2", 100, 100},
      {"1d2", 100, 100},
      {"1E+2", 100, 100},
      {std::string(kFullWidthOne), 1, 1},
      {"2abc", 2, 2},
      {"abc", 0, 0},
      {"0x10", 0, 0},
      {"inf", 0, 0},
      {"-INF", 0, 0},
      {"nan", 0, 0},
      {"4294967296", 4294967296.0, 0},
      {"4294967297", 4294967297.0, 1},
      {"4294967295", 4294967295.0, -1},
      {"2147483648", 2147483648.0, -2147483647 - 1},
      {"-2147483649", -2147483649.0, 2147483647},
      {"1e30", 1e30, 0},
      // The grammar's edges.
      {" \t\r\n\v\f7", 7, 7},
      {"+5", 5, 5},
      {".5", 0.5, 0},
      {"5.", 5, 5},
      {"-.25e1", -2.5, -2},
      {".", 0, 0},
      {"-", 0, 0},
      {"e5", 0, 0},
      {"1.2.3", 1.2, 1},
      {"3-4", 3, 3},      // a sign after the digits ends the number
      {"1 2", 1, 1},
      {"1e", 1, 1},       // an exponent letter without digits is not read
      {"1e+", 1, 1},
      {"2e-1", 0.2, 0},
      {"12d-0", 12, 12},
      {"0001", 1, 1},
      {"1,5", 1, 1},      // "," is no decimal separator in any locale here
      // Full-width forms and the ideographic space.
      {Cat({kFullWidthOne, kFullWidthPoint, "5"}), 1.5, 1},
      {Cat({kFullWidthMinus, kFullWidthOne, kFullWidthLetterE, "2"}), -100, -100},
      {Cat({kIdeographicSpace, "9"}), 9, 9},
      {Cat({"8", kIdeographicSpace, "9"}), 8, 8},
      {Cat({"3", kChineseOne}), 3, 3},
      {Cat({kChineseOne, "3"}), 0, 0},
      {"1\xA3", 1, 1},  // a lead byte cut off at the end is dropped
      {"\xA3", 0, 0},
      // Integers at the edge of 64 bits: the low 32 bits, or 0 outside.
      {"9223372036854774784", 9223372036854774784.0, -1024},
      {"9223372036854775807", 9223372036854775808.0, 0},
      {"-9223372036854775808", -9223372036854775808.0, 0},
      {"-9223372036854779904", -9223372036854779904.0, 0},
  };
  for (const NumberCase& c : cases) {
    double got = ToNumber(c.text);
    EXPECT_DOUBLE_EQ(got, c.number) << '"' << c.text << '"';
    EXPECT_EQ(ToInteger(got), c.integer) << '"' << c.text << '"';
  }
}

TEST(ToNumber, ExtremeExponentsGiveInfinityOrZero) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    double number;
  };
  const Case cases[] = {
      {"1e400", inf},
      {"-1e400", -inf},
      {"1e99999999999999999999999", inf},
      {"0.000001e309", 1e303},
      {"1e-400", 0.0},
      {"1e-99999999999999999999999", 0.0},
      {"0e99999", 0.0},
      {"1" + std::string(400, '0'), inf},
      {"0." + std::string(400, '0') + "1e400", 0.1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToNumber(c.text), c.number) << c.text.substr(0, 40);
    EXPECT_EQ(ToInteger(ToNumber(c.text)), 0);
  }
  EXPECT_EQ(ToInteger(inf), 0);
  EXPECT_EQ(ToInteger(-inf), 0);
  EXPECT_EQ(ToInteger(std::nan("")), 0);
}

TEST(ToText, WritesSignedDecimal) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  const Case cases[] = {{0, "0"}, {1, "1"}, {-3, "-3"}, {100, "100"},
                        {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
  for (const Case& c : cases) {
    platform::Text text = ToText(c.value);
    EXPECT_FALSE(text.absent());
    EXPECT_EQ(text.view(), c.text);
    EXPECT_DOUBLE_EQ(ToInteger(ToNumber(text)), c.value);
  }
}

}  // namespace
}  // namespace clocktest
