"""The three hands, each pointing at twelve on a white 300 x 300 ground.

White is the hands' transparent colour and the window shows no partial
transparency, so a hand's soft edge is blended toward the dial's blue instead
of white: over the dial it reads as smoothing, over the cream numerals as a
fine outline. Pixels less than a third covered are left out (white).
"""
from dataclasses import dataclass
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .raster import SUPERSAMPLE, WHITE, clamp01, mix, paint

SIZE = 300
# The hands' centre line. The carried design puts it three pixels right of
# the pivot (150), the second hand on columns 152 and 153; the pictures keep it.
AXIS_X = 153.0
EDGE_MATTE = (22, 44, 112)
KEEP_COVERAGE = 0.33


@dataclass(frozen=True)
class HandTheme:
    light: tuple        # the lit half
    body: tuple
    shade: tuple        # the half turned away from the light
    outline: tuple
    matte: tuple = EDGE_MATTE


PALE_YELLOW = HandTheme(light=(255, 250, 212), body=(248, 234, 160),
                        shade=(224, 198, 112), outline=(178, 140, 58))


def _profile_polygon(profile, y_top: float, y_bottom: float, steps: int = 160):
    """A shape symmetric about the axis, half-width profile(y) from top to bottom."""
    right, left = [], []
    for i in range(steps + 1):
        y = y_top + (y_bottom - y_top) * i / steps
        w = profile(y)
        right.append((AXIS_X + w, y))
        left.append((AXIS_X - w, y))
    return right + left[::-1]


def _big(draw) -> Image.Image:
    s = SUPERSAMPLE
    big = Image.new("L", (SIZE * s, SIZE * s), 0)
    draw(ImageDraw.Draw(big), s)
    return big


def _poly(d, s, points, fill=255):
    d.polygon([(x * s, y * s) for x, y in points], fill=fill)


def _circle(d, s, cx, cy, r, fill=255):
    d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s - 1, (cy + r) * s - 1], fill=fill)


def _hour_shape(d, s):
    tip, bulb_y, bulb_r = 84.0, 99.0, 3.9

    def lance(y):
        # From the point to where it meets the bulb, a gentle ogee.
        t = clamp01((y - tip) / (bulb_y - 2.2 - tip))
        return 3.1 * math.sin(t * math.pi / 2) ** 1.2

    _poly(d, s, _profile_polygon(lance, tip, bulb_y - 2.2))
    _circle(d, s, AXIS_X, bulb_y, bulb_r)
    # Two small scrolls below the bulb, then the shaft with a collar.
    _circle(d, s, AXIS_X - 2.4, bulb_y + 3.7, 1.6)
    _circle(d, s, AXIS_X + 2.4, bulb_y + 3.7, 1.6)

    # Whole pixels wide, so its sides are solid rather than half-blended.
    _poly(d, s, _profile_polygon(lambda y: 2.0, bulb_y + 2.0, 141.2))
    _circle(d, s, AXIS_X, 140.6, 2.0)
    _poly(d, s, _profile_polygon(lambda y: 2.9, 128.6, 131.4))


def _hour_holes(d, s):
    _circle(d, s, AXIS_X, 99.0, 1.45)


def _minute_shape(d, s):
    tip, ring_y, ring_r = 62.0, 79.0, 3.4

    def lance(y):
        t = clamp01((y - tip) / (ring_y - ring_r + 0.8 - tip))
        return 1.45 * t ** 0.8

    _poly(d, s, _profile_polygon(lance, tip, ring_y - ring_r + 0.8))
    _circle(d, s, AXIS_X, ring_y, ring_r)

    _poly(d, s, _profile_polygon(lambda y: 1.0, ring_y + ring_r - 0.8, 141.2))   # two pixels
    _circle(d, s, AXIS_X, 140.8, 1.6)


def _minute_holes(d, s):
    _circle(d, s, AXIS_X, 79.0, 1.75)


def _erode(big: Image.Image, pixels: float) -> Image.Image:
    for _ in range(int(round(pixels * SUPERSAMPLE))):
        big = big.filter(ImageFilter.MinFilter(3))
    return big


def _bevel(theme: HandTheme) -> Image.Image:
    """Body colour across the hand: lit on the left of the axis, shaded on the right."""
    img = Image.new("RGB", (SIZE, SIZE))
    row = []
    for x in range(SIZE):
        t = clamp01((x + 0.5 - (AXIS_X - 3.0)) / 6.0)
        c = mix(theme.light, theme.body, clamp01(t * 2)) if t < 0.5 else \
            mix(theme.body, theme.shade, clamp01(t * 2 - 1))
        row.append(tuple(int(round(v)) for v in c))
    img.putdata(row * SIZE)
    return img


def draw_ornate(shape, holes, theme: HandTheme = PALE_YELLOW):
    """A hand from its shape and pierced holes: (RGB picture, 'L' mask of the
    pixels that belong to it)."""
    big = _big(shape)
    big = ImageChops.subtract(big, _big(holes))
    inner = _erode(big, 0.5)
    coverage = big.reduce(SUPERSAMPLE)
    inner_cov = inner.reduce(SUPERSAMPLE)

    img = Image.new("RGB", (SIZE, SIZE), theme.outline)
    paint(img, _bevel(theme), inner_cov)
    # Soft edge toward the matte, then cut the barely covered pixels away.
    matte = Image.new("RGB", (SIZE, SIZE), theme.matte)
    matte.paste(img, (0, 0), coverage)
    keep = coverage.point(lambda v: 255 if v >= KEEP_COVERAGE * 255 else 0)
    out = Image.new("RGB", (SIZE, SIZE), WHITE)
    out.paste(matte, (0, 0), keep)
    return out, keep


def hour_hand(theme: HandTheme = PALE_YELLOW):
    return draw_ornate(_hour_shape, _hour_holes, theme)


def minute_hand(theme: HandTheme = PALE_YELLOW):
    return draw_ornate(_minute_shape, _minute_holes, theme)


# The second hand is drawn pixel by pixel in four colours.
SECOND_TABLE = [WHITE, (228, 36, 28), (170, 18, 16), (246, 120, 100)]
SECOND_LEFT_X, SECOND_TOP_Y, SECOND_BOTTOM_Y = 152, 53, 143


def second_hand(table=SECOND_TABLE) -> Image.Image:
    img = Image.new("RGB", (SIZE, SIZE), table[0])
    px = img.load()
    for y in range(SECOND_TOP_Y, SECOND_BOTTOM_Y + 1):
        tip = y == SECOND_TOP_Y
        px[SECOND_LEFT_X, y] = table[3] if tip else table[1]
        px[SECOND_LEFT_X + 1, y] = table[3] if tip else table[2]
    return img
