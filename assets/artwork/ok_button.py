"""The skin chooser's OK button in its three looks: normal, pressed, hover."""
from PIL import Image, ImageDraw

from . import fonts
from .raster import mix, to_rgb

WIDTH, HEIGHT = 65, 24
CAPTION = "确定(Y)"        # "OK (Y)"
FRAME = (0, 60, 116)
# The corners stand for the window behind the button; the normal look keys
# them out, the others show them in the window's usual colour.
CORNER = (236, 236, 236)
FACE_TOP = (254, 254, 254)
FACE_BOTTOM = (214, 212, 230)          # light greyish lavender
HOVER_TOP = (255, 234, 196)            # pale orange
HOVER_BOTTOM = (236, 142, 20)          # deep orange
TEXT = (0, 0, 0)

CORNER_PIXELS = [(0, 0), (WIDTH - 1, 0), (0, HEIGHT - 1), (WIDTH - 1, HEIGHT - 1)]


def _face(top, bottom) -> Image.Image:
    img = Image.new("RGB", (WIDTH, HEIGHT))
    d = ImageDraw.Draw(img)
    for y in range(HEIGHT):
        t = max(0.0, min(1.0, (y - 1) / (HEIGHT - 3)))
        d.line([(0, y), (WIDTH - 1, y)], fill=to_rgb(mix(top, bottom, t)))
    return img


def _frame(img: Image.Image) -> None:
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], outline=FRAME)
    # Rounded corners: the corner pixel belongs to the window behind, its two
    # neighbours are half frame, and the pixel inside closes the curve.
    for cx, cy in CORNER_PIXELS:
        sx = 1 if cx == 0 else -1
        sy = 1 if cy == 0 else -1
        inner = img.getpixel((cx + sx, cy + sy))
        img.putpixel((cx, cy), CORNER)
        img.putpixel((cx + sx, cy), to_rgb(mix(FRAME, CORNER, 0.45)))
        img.putpixel((cx, cy + sy), to_rgb(mix(FRAME, CORNER, 0.45)))
        img.putpixel((cx + sx, cy + sy), to_rgb(mix(FRAME, inner, 0.35)))


def _hover_ring(img: Image.Image) -> None:
    """Orange just inside the frame: one pixel at top and bottom, two at the sides."""
    d = ImageDraw.Draw(img)
    for y in range(1, HEIGHT - 1):
        t = (y - 1) / (HEIGHT - 3)
        colour = to_rgb(mix(HOVER_TOP, HOVER_BOTTOM, t))
        if y in (1, HEIGHT - 2):
            d.line([(2, y), (WIDTH - 3, y)], fill=colour)
        d.line([(1, y), (2, y)], fill=colour)
        d.line([(WIDTH - 3, y), (WIDTH - 2, y)], fill=colour)


def _ink_box(text: str, font) -> tuple:
    """Left, top, right, bottom (inclusive) of the pixels `text` sets at (0, 0)."""
    probe = Image.new("1", (64, 32), 0)
    d = ImageDraw.Draw(probe)
    d.fontmode = "1"
    d.text((0, 0), text, font=font, fill=1)
    l, t, r, b = probe.getbbox()
    return l, t, r - 1, b - 1


def _caption(img: Image.Image) -> None:
    font = fonts.load(fonts.CJK, 13)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"          # crisp pixels, as a small system font draws them
    l, t, r, b = _ink_box(CAPTION, font)
    x = (WIDTH - (r - l + 1)) // 2 - l
    y = (HEIGHT - (b - t + 1) - 2) // 2 - t      # two rows below for the underline
    d.text((x, y), CAPTION, font=font, fill=TEXT)
    # Underline the access letter one row below its foot.
    before = font.getlength(CAPTION[:CAPTION.index("Y")])
    yl, _, yr, yb = _ink_box("Y", font)
    # Kept a pixel short of the glyph's width so it stays clear of the brackets.
    row = y + yb + 2
    d.line([(x + round(before) + yl + 1, row), (x + round(before) + yr - 1, row)], fill=TEXT)


def normal() -> Image.Image:
    img = _face(FACE_TOP, FACE_BOTTOM)
    _frame(img)
    _caption(img)
    return img


def pressed() -> Image.Image:
    img = _face(FACE_BOTTOM, FACE_TOP)
    _frame(img)
    _caption(img)
    return img


def hover() -> Image.Image:
    img = _face(FACE_TOP, FACE_BOTTOM)
    _hover_ring(img)
    _frame(img)
    _caption(img)
    return img
