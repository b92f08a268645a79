/*
 * Tests a path's end by walking from its start, because a final 0x5C may be a character's second
 * half: D5 5C gives false.
 */
#include "platform/core/gbk.h"

#include "platform/platform.h"

namespace platform {

bool EndsWithBackslash(std::string_view gbk) {
  bool lastIsBackslash = false;
  for (size_t i = 0; i < gbk.size();) {
    auto b = static_cast<unsigned char>(gbk[i]);
    if (b >= 0x80 && i + 1 < gbk.size()) {
      lastIsBackslash = false;
      i += 2;
    } else {
      lastIsBackslash = (b == '\\');
      i += 1;
    }
  }
  return lastIsBackslash;
}

}  // namespace platform
