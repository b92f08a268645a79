// ToNumber, ToInteger and ToText: the clock's numbers and their texts.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

// Full-width forms typed with a Chinese input method become their ASCII
// forms, so "１" reads as 1. Other two-byte characters stay; a lead byte
// whose second half is missing is dropped.
std::string FullWidthToAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(text[i++]);
      continue;
    }
    if (i + 1 == text.size()) break;
    auto trail = static_cast<unsigned char>(text[i + 1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
      out.push_back(static_cast<char>(trail - 0x80));
    else if (lead == 0xA1 && trail == 0xA1)
      out.push_back(' ');  // ideographic space
    else if (lead == 0xA1 && trail == 0xAB)
      out.push_back('~');
    else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF))
      out.push_back('*');  // white and black star
    else
      out.append(text.substr(i, 2));
    i += 2;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

struct DecimalNumber {
  bool negative = false;
  std::string mantissa;  // digits and at most one "."
  std::int64_t exponent = 0;
};

// The longest prefix that is a decimal number: blanks, an optional sign,
// digits with at most one ".", and an exponent after e, E, d or D. Anything
// else ends it, so there is no hexadecimal and no "inf". The exponent is held
// to a size far past any double's range, so a long run of exponent digits
// cannot overflow. False when the text holds no digit before the exponent.

bool ParseDecimal(std::string_view text, DecimalNumber& number) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  bool seenPoint = false, seenDigit = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      seenDigit = true;
    } else if (text[i] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    number.mantissa.push_back(text[i]);
  }
  if (!seenDigit) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      constexpr std::int64_t kExponentCap = 1'000'000'000;
      std::int64_t exponent = 0;
      for (; j < text.size() && IsDigit(text[j]); ++j)
        if (exponent < kExponentCap) exponent = exponent * 10 + (text[j] - '0');
      number.exponent = negativeExponent ? -exponent : exponent;
    }
  }
  return true;
}

// The power of ten of the first significant digit, used only when
// from_chars reports the value out of range: from 0 up it overflowed.
std::int64_t LeadingDigitPower(const DecimalNumber& number) {
  std::size_t point = number.mantissa.find('.');
  if (point == std::string::npos) point = number.mantissa.size();
  std::size_t first = number.mantissa.find_first_not_of("0.");
  if (first == std::string::npos) return std::numeric_limits<std::int64_t>::min();
  std::int64_t power = first < point ? static_cast<std::int64_t>(point - first - 1)
                                     : -static_cast<std::int64_t>(first - point);
  return power + number.exponent;
}

}  // namespace

double ToNumber(std::string_view text) {
  DecimalNumber number;
  if (!ParseDecimal(FullWidthToAscii(text), number)) return 0.0;
  // Rewritten in the one form from_chars reads whatever the locale says.
  std::string clean = number.negative ? "-" : "";
  if (number.mantissa.front() == '.') clean += '0';
  clean += number.mantissa;
  if (number.mantissa.back() == '.') clean += '0';
  clean += 'e';
  clean += std::to_string(number.exponent);
  double value = 0.0;
  auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    value = LeadingDigitPower(number) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (number.negative) value = -value;
  }
  return value;
}

std::int32_t ToInteger(double value) {
  // 2^63 is exact as a double; the range is [-2^63, 2^63), NaN failing both.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(value >= -kLimit && value < kLimit)) return 0;
  auto whole = static_cast<std::int64_t>(value);  // truncates toward zero
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

Text ToText(std::int32_t value) {
  char digits[16];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;
  return Text::FromBytes({digits, static_cast<std::size_t>(end - digits)});
}

}  // namespace platform
