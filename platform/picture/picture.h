// Decoded pictures: what the animation box, the window shape and the
// objects draw. Independent of any window system.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/text.h"

namespace platform::picture {

// One full canvas: width * height pixels, row after row, each 0xAARRGGBB,
// not premultiplied. A fully transparent pixel has alpha 0 and keeps the RGB
// its source gave it (a GIF's transparent palette entry, for instance), so a
// colour test can still see it; canvas no frame has covered is 0x00FFFFFF.
struct Frame {
  std::vector<std::uint32_t> pixels;
  int delayMs = 0;  // how long this frame stands (GIF delay in ms; 0 if none)
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Frame> frames;  // at least one
};

enum class Format { None, Gif, Png, Bmp, Jpeg, Icon, Cursor, Pcx };

// Why bytes are no picture: a short static text ("GIF: more frames than any
// animation needs") for tests, the fuzzer and skin makers. Whoever draws the
// picture only asks whether there is one.
struct Refused {
  const char* reason;
};

// A decoder's answer: an optional value that, when empty, also says why.
template <class T>
class Outcome : public std::optional<T> {
 public:
  Outcome(T value) : std::optional<T>(std::move(value)) {}  // NOLINT: a value is an outcome
  Outcome(Refused refused) : why_(refused.reason) {}        // NOLINT: and so is a refusal
  // The reason there is no value; "" when there is one.
  const char* Why() const { return this->has_value() ? "" : why_; }

 private:
  const char* why_ = "";
};

using Decoded = Outcome<Picture>;

// The format by the first bytes only; fewer than 6 bytes is not a picture.
Format Recognise(ByteView bytes);

// The face (box background, window shape): the first image only; PNG is not
// accepted. Nothing for bytes that are not a picture of an accepted format.
Decoded DecodeFace(ByteView bytes);

// An animation object's picture: all GIF frames; PNG accepted.
Decoded DecodeObjectPicture(ByteView bytes);

// Far above any skin, far below the machine's memory: a picture beyond these
// is no picture.
inline constexpr int kMaxSide = 8192;
inline constexpr std::int64_t kMaxTotalPixels = 32LL * 1024 * 1024;  // all frames together
// No animation needs more frames; each frame costs its record besides its
// canvas, so a file of millions of empty frames stops here.
inline constexpr std::int64_t kMaxFrames = 10000;

}  // namespace platform::picture
