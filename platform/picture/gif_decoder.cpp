// GIF, read record by record from the bytes themselves: every size is
// checked before anything is allocated, each frame costs one record and
// one canvas and nothing grows per image, extension blocks are walked past
// without being copied, and an image's data is decompressed only as far as
// its rows land on the screen. The frame rectangles are clipped to the
// screen and pixel values beyond the colour table are black.
//
// Damage: decoding stops at the first record that cannot be read. The frames
// completed before it are kept (a missing trailer is common and harmless);
// when not even the first frame is complete the file is no picture. A frame
// cut off part way is dropped whole rather than shown half drawn.
#include <algorithm>
#include <array>

#include "platform/picture/byte_reader.h"
#include "platform/picture/checked_size.h"
#include "platform/picture/decoders.h"
#include "platform/picture/gif_lzw.h"

namespace platform::picture::detail {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21, kImageSeparator = 0x2C, kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
enum Disposal { kLeave = 1, kRestoreBackground = 2, kRestorePrevious = 3 };

// Pixels decoded that nobody sees (beyond the screen's right edge, or rows
// of an interlaced image below it, which come before rows on it) may number
// the screen's area or this many, whichever is more, in the whole file;
// beyond that a file is refused rather than decoded for nothing.
constexpr std::int64_t kMinUnseenPixels = 1 << 20;

// The bytes of the file, read forward; every read says whether the bytes
// were there.
class Cursor {
 public:
  explicit Cursor(ByteView bytes) : bytes_(bytes) {}

  bool Byte(std::uint8_t& out) {
    if (position_ >= bytes_.size()) return false;
    out = bytes_[position_++];
    return true;
  }
  bool Take(std::size_t count, ByteView& out) {
    const auto slice = Slice(bytes_, position_, count);
    if (!slice) return false;
    out = *slice;
    position_ += count;
    return true;
  }
  // Sub-blocks up to the empty one: each is handed to `each` (when given).
  template <class Each>
  bool SubBlocks(Each each) {
    for (;;) {
      std::uint8_t length = 0;
      ByteView block;
      if (!Byte(length)) return false;
      if (length == 0) return true;
      if (!Take(length, block)) return false;
      each(block);
    }
  }
  bool SkipSubBlocks() {
    return SubBlocks([](ByteView) {});
  }

 private:
  ByteView bytes_;
  std::size_t position_ = 0;
};

// The colours of the 256 possible pixel values. A value beyond the colour
// table (or any value when there is no table) is opaque black; the
// transparent value has alpha 0 and keeps its table colour.
using Palette = std::array<std::uint32_t, 256>;
Palette MakePalette(ByteView table, int transparentIndex) {
  Palette palette;
  palette.fill(kOpaqueBlack);
  for (std::size_t i = 0; i < table.size() / 3; ++i)
    palette[i] = Argb(255, table[i * 3], table[i * 3 + 1], table[i * 3 + 2]);
  if (transparentIndex >= 0 && transparentIndex < 256) palette[transparentIndex] &= 0x00FFFFFFu;
  return palette;
}

// A colour table of 2^(size+1) entries of three bytes follows when `flags`
// has its top bit set.
bool ReadColourTable(Cursor& cursor, std::uint8_t flags, ByteView& table) {
  table = {};
  return (flags & 0x80) == 0 || cursor.Take(std::size_t{3} << ((flags & 7) + 1), table);
}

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

// How many of an image's rows, in the order they are delivered, have to be
// decoded to reach every row that lands on the first `visibleRows` screen
// rows below its top.
int RowsToDecode(int height, bool interlaced, int visibleRows) {
  if (visibleRows <= 0) return 0;
  if (!interlaced) return std::min(height, visibleRows);
  for (int index = height - 1; index >= 0; --index)
    if (InterlacedRow(index, height) < visibleRows) return index + 1;
  return 0;
}

// The graphic control block applies to the one image that follows it. It is
// honoured in a file headed GIF87a too, as other viewers do.
struct FrameControl {
  int disposal = 0;
  int delayMs = 0;
  int transparentIndex = -1;
};

struct ImageDescriptor {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  ByteView colourTable;
};

enum class Step { Continue, End, Damaged, OverLimit };

class GifReader {
 public:
  GifReader(ByteView bytes, GifFrames wanted) : cursor_(bytes), wanted_(wanted) {}

  Decoded Read() {
    ByteView head;
    std::uint8_t flags = 0;
    if (!cursor_.Take(13, head)) return Refused{"GIF: header cut short"};
    if (head[0] != 'G' || head[1] != 'I' || head[2] != 'F') return Refused{"GIF: no signature"};
    flags = head[10];
    if (!ReadColourTable(cursor_, flags, globalTable_)) return Refused{"GIF: colour table cut short"};
    const int width = Le16(head, 6), height = Le16(head, 8);
    if (!FitsLimits(width, height)) return Refused{"GIF: screen size beyond the picture limits"};
    picture_.width = width;
    picture_.height = height;
    for (;;) {
      const Step step = ReadRecord();
      if (step == Step::OverLimit) return Refused{reason_};
      if (step == Step::End || step == Step::Damaged) break;
      if (wanted_ == GifFrames::FirstOnly && !picture_.frames.empty()) break;
    }
    if (picture_.frames.empty()) return Refused{reason_};
    return std::move(picture_);
  }

 private:
  Step Fail(Step step, const char* reason) {
    reason_ = reason;
    return step;
  }

  Step ReadRecord() {
    std::uint8_t type = 0;
    if (!cursor_.Byte(type)) return Fail(Step::Damaged, "GIF: file ends before its first image");
    switch (type) {
      case kExtensionIntroducer: return ReadExtension();
      case kImageSeparator: return ReadImage();
      case kTrailer: return Fail(Step::End, "GIF: no image before the trailer");
      default: return Fail(Step::Damaged, "GIF: unknown record");
    }
  }

  Step ReadExtension() {
    std::uint8_t label = 0;
    if (!cursor_.Byte(label)) return Fail(Step::Damaged, "GIF: extension cut short");
    bool first = true;
    const bool read = cursor_.SubBlocks([&](ByteView block) {
      if (first && label == kGraphicControlLabel && block.size() == 4) {
        const int transparent = (block[0] & 1) ? block[3] : -1;
        control_ = {(block[0] >> 2) & 7, Le16(block, 1) * 10, transparent};
      }
      first = false;
    });
    return read ? Step::Continue : Fail(Step::Damaged, "GIF: extension cut short");
  }

  bool ReadDescriptor(ImageDescriptor& image) {
    ByteView d;
    if (!cursor_.Take(9, d)) return false;
    image.left = Le16(d, 0);
    image.top = Le16(d, 2);
    image.width = Le16(d, 4);
    image.height = Le16(d, 6);
    image.interlaced = (d[8] & 0x40) != 0;
    return ReadColourTable(cursor_, d[8], image.colourTable);
  }

  Step ReadImage() {
    const FrameControl control = control_;
    control_ = {};
    ImageDescriptor image;
    if (!ReadDescriptor(image)) return Fail(Step::Damaged, "GIF: image descriptor cut short");
    const auto frameCount = static_cast<std::int64_t>(picture_.frames.size()) + 1;
    if (!FitsLimits(picture_.width, picture_.height, frameCount))
      return Fail(Step::OverLimit, "GIF: more frames than the picture limits allow");
    // Only the rows that reach the screen are decoded; what lies beyond its
    // right edge is decoded too (the data runs row after row) and counted.
    const int visibleRows = picture_.height - image.top;
    const int rows = RowsToDecode(image.height, image.interlaced, visibleRows);
    const bool visible = image.left < picture_.width && rows > 0 && image.width > 0;
    if (visible) {
      const std::int64_t decoded = std::int64_t{image.width} * rows;
      const std::int64_t seen = std::int64_t{std::min(image.width, picture_.width - image.left)} *
                                std::min(image.height, visibleRows);
      decodedPixels_ += decoded;
      unseenPixels_ += decoded - seen;
      if (decodedPixels_ > kMaxTotalPixels)
        return Fail(Step::OverLimit, "GIF: more image data than the picture limits allow");
      if (unseenPixels_ > std::max(kMinUnseenPixels, std::int64_t{picture_.width} * picture_.height))
        return Fail(Step::OverLimit, "GIF: images reach far beyond the screen");
    }

    PrepareCanvas();
    std::uint8_t minCodeSize = 0;
    if (!cursor_.Byte(minCodeSize)) return Fail(Step::Damaged, "GIF: image data cut short");
    if (!visible) {
      if (!cursor_.SkipSubBlocks()) return Fail(Step::Damaged, "GIF: image data cut short");
    } else {
      const Palette palette =
          MakePalette(image.colourTable.empty() ? globalTable_ : image.colourTable, control.transparentIndex);
      if (control.disposal == kRestorePrevious) saved_ = canvas_;
      const Step drawn = DrawImage(image, rows, minCodeSize, palette);
      if (drawn != Step::Continue) return drawn;
    }
    // The frame takes the canvas; the next image starts from a copy, so a
    // picture of one frame is never copied at all.
    picture_.frames.push_back(Frame{std::move(canvas_), control.delayMs});
    disposal_ = {control.disposal, image.left, image.top, image.width, image.height};
    return Step::Continue;
  }

  // The screen as the next image finds it: the last frame, disposed of as
  // its control block said.
  void PrepareCanvas() {
    if (picture_.frames.empty()) {  // the untouched screen, made for the first image that comes
      canvas_.assign(static_cast<std::size_t>(picture_.width) * picture_.height, kUncovered);
      return;
    }
    if (disposal_.mode == kRestorePrevious && !saved_.empty()) {
      canvas_ = std::move(saved_);
      saved_.clear();
      return;
    }
    canvas_ = picture_.frames.back().pixels;
    if (disposal_.mode == kRestoreBackground) {
      ClearRect(disposal_.left, disposal_.top, disposal_.width, disposal_.height);  // the background is transparent
    }
  }

  // Decodes the first `rows` rows of the image (in the order they come) and
  // draws them onto the canvas, clipped to the screen. A transparent pixel
  // only shows its colour where nothing opaque lies below.
  Step DrawImage(const ImageDescriptor& image, int rows, int minCodeSize, const Palette& palette) {
    compressed_.clear();
    const bool read = cursor_.SubBlocks([&](ByteView block) { compressed_.insert(compressed_.end(), block.begin(), block.end()); });
    if (!read) return Fail(Step::Damaged, "GIF: image data cut short");
    const int width = image.width, left = image.left, top = image.top;
    indices_.resize(static_cast<std::size_t>(width) * rows);
    if (DecodeLzw(compressed_, minCodeSize, indices_) != LzwResult::Complete)
      return Fail(Step::Damaged, "GIF: image data damaged");
    const int screenWidth = picture_.width, screenHeight = picture_.height;
    const int xBegin = std::min(left, screenWidth), xEnd = std::min(left + width, screenWidth);
    const bool blank = picture_.frames.empty();  // the first image covers nothing opaque
    for (int i = 0; i < rows; ++i) {
      const std::uint8_t* row = indices_.data() + static_cast<std::size_t>(i) * width;
      const int y = top + (image.interlaced ? InterlacedRow(i, image.height) : i);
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
    return Step::Continue;
  }

  void ClearRect(int left, int top, int width, int height) {
    const int xEnd = std::min(left + width, picture_.width), yEnd = std::min(top + height, picture_.height);
    for (int y = top; y < yEnd; ++y)
      for (int x = left; x < xEnd; ++x) canvas_[static_cast<std::size_t>(y) * picture_.width + x] = kUncovered;
  }

  Cursor cursor_;
  GifFrames wanted_;
  ByteView globalTable_;
  Picture picture_;
  std::vector<std::uint32_t> canvas_;  // the screen as the next image finds it
  std::vector<std::uint32_t> saved_;   // the screen to restore after a "restore to previous" image
  FrameControl control_;
  struct {
    int mode = 0;
    int left = 0, top = 0, width = 0, height = 0;
  } disposal_;  // what the last image leaves behind
  std::int64_t decodedPixels_ = 0, unseenPixels_ = 0;
  const char* reason_ = "GIF: no image";
  std::vector<std::uint8_t> compressed_;  // the image data being decoded
  std::vector<std::uint8_t> indices_;     // its pixel values, row after row
};

}  // namespace

Decoded DecodeGif(ByteView bytes, GifFrames frames) { return GifReader(bytes, frames).Read(); }

}  // namespace platform::picture::detail
