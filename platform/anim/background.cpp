/*
 * Builds the pixels that lie beneath a box's objects: a buffer filled with the back colour, with
 * the picture blended over it. The bytes are decoded to a premultiplied raster, placed by the draw
 * mode, and drawn through one routine that clips to the box. Nothing is kept between calls, so the
 * caller stores the result and asks again when the picture changes.
 */
#include "platform/anim/background.h"

#include "platform/anim/pixel_ops.h"
#include "platform/anim/raster.h"
#include "platform/anim/smooth_scale.h"

namespace platform::anim::detail {

namespace {

std::optional<Raster> DecodeFaceRaster(ByteView bytes) {
  if (bytes.empty()) return std::nullopt;
  std::optional<picture::Picture> pic = picture::DecodeFace(bytes);
  if (!pic || pic->width <= 0 || pic->height <= 0 || pic->frames.empty()) return std::nullopt;
  if (pic->width > picture::kMaxSide || pic->height > picture::kMaxSide) return std::nullopt;
  Raster r;
  r.width = pic->width;
  r.height = pic->height;
  r.pixels = std::move(pic->frames.front().pixels);
  // DrawAt indexes rows by width and height without further checks, so a pixel count that
  // disagrees is refused here.
  if (r.pixels.size() != static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height))
    return std::nullopt;
  for (auto& p : r.pixels) p = Premultiply(p);
  return r;
}

// Draws `face` with its top-left at (ox, oy), cut to the box.
void DrawAt(std::vector<std::uint32_t>& out, int width, int height, const Raster& face, std::int64_t ox,
            std::int64_t oy) {
  const Span box{0, 0, width, height};
  // Keeps x - ox and y - oy inside the picture, even for a negative origin.
  const Span clip = Intersect(box, Span{ox, oy, ox + face.width, oy + face.height});
  for (std::int64_t y = clip.top; y < clip.bottom; ++y) {
    const std::uint32_t* src = face.pixels.data() + (y - oy) * face.width;
    std::uint32_t* dst = out.data() + y * width;
    for (std::int64_t x = clip.left; x < clip.right; ++x) dst[x] = Over(src[x - ox], dst[x]);
  }
}

}  // namespace

std::vector<std::uint32_t> MakeBackground(int width, int height, Colour backColor, PictureDrawMode drawMode,
                                          ByteView faceBytes) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                 0xFF000000u | ColourToRgb(backColor));
  if (width <= 0 || height <= 0) return out;
  std::optional<Raster> face = DecodeFaceRaster(faceBytes);
  if (!face) return out;
  switch (drawMode) {
    case PictureDrawMode::Stretched:
      DrawAt(out, width, height, SmoothScale(*face, width, height), 0, 0);
      break;
    // A picture 101 wide in a box 50 wide starts at -51 / 2 = -25, so its columns 25 to 74 show.
    case PictureDrawMode::Centred:
      // Halves rounded toward zero, also when the picture is larger than the box.
      DrawAt(out, width, height, *face, (width - face->width) / 2, (height - face->height) / 2);
      break;
    case PictureDrawMode::Tiled:
      // Decoding refuses sides below 1, so both loops advance. With a 40-wide picture and a
      // 100-wide box, tiles start at 0, 40 and 80, the last cut to 20 columns.
      for (int y = 0; y < height; y += face->height)
        for (int x = 0; x < width; x += face->width) DrawAt(out, width, height, *face, x, y);
      break;
    default:  // TopLeft, and any mode the box does not know
      DrawAt(out, width, height, *face, 0, 0);
      break;
  }
  return out;
}

}  // namespace platform::anim::detail
