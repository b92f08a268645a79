// GIF through giflib, read record by record so that every size is checked
// before anything is allocated: giflib itself checks neither the frame
// rectangles against the screen nor the pixel values against the colour
// table, and may give no colour table at all.
//
// Damage: decoding stops at the first record that cannot be read. The frames
// completed before it are kept (a missing trailer is common and harmless);
// when not even the first frame is complete the file is no picture. A frame
// cut off part way is dropped whole rather than shown half drawn.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/picture/checked_size.h"
#include "platform/picture/decoders.h"
#include "platform/picture/gif_lzw.h"

namespace platform::picture::detail {
namespace {

struct MemoryReader {
  ByteView bytes;
  std::size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  if (length <= 0) return 0;
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length),
                                                  reader->bytes.size() - reader->position);
  std::memcpy(out, reader->bytes.data() + reader->position, count);
  reader->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// The graphic control block applies to the one image that follows it. It is
// honoured in a file headed GIF87a too, as other viewers do.
struct FrameControl {
  int disposal = DISPOSAL_UNSPECIFIED;
  int delayMs = 0;
  int transparentIndex = NO_TRANSPARENT_COLOR;
};

// The canvas row of the `index`th row delivered by an interlaced image of
// `height` rows: rows 0, 8, 16.. first, then 4, 12.., then 2, 6.., then 1, 3..
int InterlacedRow(int index, int height) {
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (index < rows) return kStart[pass] + index * kStep[pass];
    index -= rows;
  }
  return height;  // not reached for index < height
}

enum class Step { Continue, End, Damaged, OverLimit };

class GifReader {
 public:
  GifReader(GifFileType* gif, GifFrames wanted) : gif_(gif), wanted_(wanted) {}

  std::optional<Picture> Read() {
    const int width = gif_->SWidth, height = gif_->SHeight;
    if (!FitsLimits(width, height)) return std::nullopt;
    picture_.width = width;
    picture_.height = height;
    canvas_.assign(static_cast<std::size_t>(width) * height, kUncovered);
    for (;;) {
      const Step step = ReadRecord();
      if (step == Step::OverLimit) return std::nullopt;
      if (step == Step::End || step == Step::Damaged) break;
      if (wanted_ == GifFrames::FirstOnly && !picture_.frames.empty()) break;
    }
    if (picture_.frames.empty()) return std::nullopt;
    return std::move(picture_);
  }

 private:
  Step ReadRecord() {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return Step::Damaged;
    switch (type) {
      case EXTENSION_RECORD_TYPE: return ReadExtension();
      case IMAGE_DESC_RECORD_TYPE: return ReadImage();
      case TERMINATE_RECORD_TYPE: return Step::End;
      default: return Step::Damaged;
    }
  }

  Step ReadExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return Step::Damaged;
    GraphicsControlBlock gcb{};
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
        DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
      control_ = {gcb.DisposalMode, gcb.DelayTime * 10, gcb.TransparentColor};
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return Step::Damaged;
    }
    return Step::Continue;
  }

  // The colours of the image's 256 possible pixel values. A value beyond the
  // colour table (or any value when there is no table) is opaque black; the
  // transparent value has alpha 0 and keeps its table colour.
  std::array<std::uint32_t, 256> Palette(const ColorMapObject* map, int transparentIndex) const {
    std::array<std::uint32_t, 256> palette;
    palette.fill(kOpaqueBlack);
    const int count = map != nullptr && map->Colors != nullptr ? std::min(map->ColorCount, 256) : 0;
    for (int i = 0; i < count; ++i) {
      const GifColorType& c = map->Colors[i];
      palette[i] = Argb(255, c.Red, c.Green, c.Blue);
    }
    if (transparentIndex >= 0 && transparentIndex < 256) palette[transparentIndex] &= 0x00FFFFFFu;
    return palette;
  }

  Step ReadImage() {
    const FrameControl control = control_;
    control_ = {};
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return Step::Damaged;
    const GifImageDesc& image = gif_->Image;
    const int left = image.Left, top = image.Top, width = image.Width, height = image.Height;
    // Decoding work and the canvases are both bounded by the total pixel cap;
    // a file that goes beyond it is no picture at all.
    decodedPixels_ += static_cast<std::int64_t>(width) * height;
    if (decodedPixels_ > kMaxTotalPixels) return Step::OverLimit;
    const auto frameCount = static_cast<std::int64_t>(picture_.frames.size()) + 1;
    if (!FitsLimits(picture_.width, picture_.height, frameCount)) return Step::OverLimit;

    PrepareCanvas();
    if (width == 0 || height == 0) {
      int minCodeSize = 0;
      if (!ReadImageData(minCodeSize)) return Step::Damaged;  // read past, nothing to draw
    } else {
      const auto palette = Palette(image.ColorMap ? image.ColorMap : gif_->SColorMap, control.transparentIndex);
      if (control.disposal == DISPOSE_PREVIOUS) saved_ = canvas_;
      if (!DrawImage(left, top, width, height, image.Interlace, palette)) return Step::Damaged;
    }
    // The frame takes the canvas; the next image starts from a copy, so a
    // picture of one frame is never copied at all.
    picture_.frames.push_back(Frame{std::move(canvas_), control.delayMs});
    disposal_ = {control.disposal, left, top, width, height};
    return Step::Continue;
  }

  // The screen as the next image finds it: the last frame, disposed of as
  // its control block said.
  void PrepareCanvas() {
    if (picture_.frames.empty()) return;  // the untouched screen
    if (disposal_.mode == DISPOSE_PREVIOUS && !saved_.empty()) {
      canvas_ = std::move(saved_);
      saved_.clear();
      return;
    }
    canvas_ = picture_.frames.back().pixels;
    if (disposal_.mode == DISPOSE_BACKGROUND) {
      ClearRect(disposal_.left, disposal_.top, disposal_.width, disposal_.height);  // the background is transparent
    }
  }

  // The image's compressed data: its sub-blocks joined, up to the empty one.
  bool ReadImageData(int& minCodeSize) {
    GifByteType* block = nullptr;
    if (DGifGetCode(gif_, &minCodeSize, &block) == GIF_ERROR) return false;
    compressed_.clear();
    while (block != nullptr) {
      compressed_.insert(compressed_.end(), block + 1, block + 1 + block[0]);
      if (DGifGetCodeNext(gif_, &block) == GIF_ERROR) return false;
    }
    return true;
  }

  // Decodes the image and draws it onto the canvas, clipped to the screen. A
  // transparent pixel only shows its colour where nothing opaque lies below.
  bool DrawImage(int left, int top, int width, int height, bool interlaced,
                 const std::array<std::uint32_t, 256>& palette) {
    int minCodeSize = 0;
    if (!ReadImageData(minCodeSize)) return false;
    indices_.resize(static_cast<std::size_t>(width) * height);
    if (DecodeLzw(compressed_, minCodeSize, indices_) != LzwResult::Complete) return false;
    const int screenWidth = picture_.width, screenHeight = picture_.height;
    const int xBegin = std::min(left, screenWidth), xEnd = std::min(left + width, screenWidth);
    const bool blank = picture_.frames.empty();  // the first image covers nothing opaque
    for (int i = 0; i < height; ++i) {
      const std::uint8_t* row = indices_.data() + static_cast<std::size_t>(i) * width;
      const int y = top + (interlaced ? InterlacedRow(i, height) : i);
      if (y >= screenHeight) continue;
      std::uint32_t* out = canvas_.data() + static_cast<std::size_t>(y) * screenWidth;
      if (blank) {
        for (int x = xBegin; x < xEnd; ++x) out[x] = palette[row[x - left]];
        continue;
      }
      for (int x = xBegin; x < xEnd; ++x) {
        const std::uint32_t colour = palette[row[x - left]];
        if ((colour >> 24) != 0 || (out[x] >> 24) == 0) out[x] = colour;
      }
    }
    return true;
  }

  void ClearRect(int left, int top, int width, int height) {
    const int xEnd = std::min(left + width, picture_.width), yEnd = std::min(top + height, picture_.height);
    for (int y = top; y < yEnd; ++y)
      for (int x = left; x < xEnd; ++x) canvas_[static_cast<std::size_t>(y) * picture_.width + x] = kUncovered;
  }

  GifFileType* gif_;
  GifFrames wanted_;
  Picture picture_;
  std::vector<std::uint32_t> canvas_;  // the screen as the next image finds it
  std::vector<std::uint32_t> saved_;   // the screen to restore after a "restore to previous" image
  FrameControl control_;
  struct Disposal {
    int mode = DISPOSAL_UNSPECIFIED;
    int left = 0, top = 0, width = 0, height = 0;
  } disposal_;  // what the last image leaves behind
  std::int64_t decodedPixels_ = 0;
  std::vector<std::uint8_t> compressed_;  // the image data being decoded
  std::vector<std::uint8_t> indices_;     // its pixel values, row after row
};

}  // namespace

std::optional<Picture> DecodeGif(ByteView bytes, GifFrames frames) {
  MemoryReader reader{bytes};
  int error = 0;
  GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) return std::nullopt;
  return GifReader(gif.get(), frames).Read();
}

}  // namespace platform::picture::detail
