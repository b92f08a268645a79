// libFuzzer target for the picture decoders. PICTURE_FUZZ_TARGET picks the
// entry point (face, object) or one format decoder (gif, png, jpeg, bmp,
// icon, pcx); run_fuzzers.sh builds one binary per target.
#include <cstddef>
#include <cstdint>

#include "platform/picture/decoders.h"
#include "platform/picture/picture.h"

namespace {

using namespace platform::picture;

// What every decoded picture must satisfy; a breach is a crash for the fuzzer.
void Check(const std::optional<Picture>& picture) {
  if (!picture) return;
  if (picture->width < 1 || picture->height < 1 || picture->width > kMaxSide || picture->height > kMaxSide ||
      picture->frames.empty())
    __builtin_trap();
  const auto canvas = static_cast<std::size_t>(picture->width) * picture->height;
  if (canvas * picture->frames.size() > static_cast<std::size_t>(kMaxTotalPixels)) __builtin_trap();
  for (const Frame& frame : picture->frames)
    if (frame.pixels.size() != canvas || frame.delayMs < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::ByteView bytes(data, size);
#define TARGET_IS(name) (__builtin_strcmp(PICTURE_FUZZ_TARGET, name) == 0)
  if (TARGET_IS("face")) {
    Check(DecodeFace(bytes));
  } else if (TARGET_IS("object")) {
    Check(DecodeObjectPicture(bytes));
  } else if (TARGET_IS("gif")) {
    Check(detail::DecodeGif(bytes, detail::GifFrames::All));
  } else if (TARGET_IS("png")) {
    Check(detail::DecodePng(bytes, size % 2 == 0));
  } else if (TARGET_IS("jpeg")) {
    Check(detail::DecodeJpeg(bytes));
  } else if (TARGET_IS("bmp")) {
    Check(detail::DecodeBmp(bytes));
  } else if (TARGET_IS("icon")) {
    Check(detail::DecodeIcon(bytes));
  } else if (TARGET_IS("pcx")) {
    Check(detail::DecodePcx(bytes));
  }
  return 0;
}
