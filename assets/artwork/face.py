"""The clock face: dial, numerals, minute ring, metal rim and centre knob.

The face is also the window's outline: a pixel belongs to the window exactly
when it is not pure white. So the silhouette is decided per pixel (inside when
at least half covered) and painted in the rim's own colour; blending it with
white would leave a pale fringe over a dark desktop. Everything inside the
circle is smoothed normally.
"""
from dataclasses import dataclass
import math

from PIL import Image, ImageChops, ImageDraw

from . import fonts
from .raster import (SUPERSAMPLE, WHITE, add, alpha_field, clamp01, edge, field, mix, paint,
                     rotated_polygon, scale, smooth_mask)

SIZE = 300
CENTRE = 150.0          # the pivot of the hands, between pixels 149 and 150
RADIUS = 150.0          # the face fills the picture
RIM_INNER = 139.0       # metal rim from here outwards
RING_INNER = 124.5      # minute ring between here and the rim
KNOB_RADIUS = 8.5

# The watchmaker's four: IIII balances VIII across the dial.
ROMAN = ["XII", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI"]


@dataclass(frozen=True)
class FaceTheme:
    dial_centre: tuple
    dial_edge: tuple
    dial_sheen: float          # strength of the sun-ray reflection
    numeral: tuple
    numeral_shadow: tuple
    ring: tuple
    ring_mark: tuple           # minute ticks and numbers
    sheen: tuple               # the colour the dial's finish reflects
    rim_metal: tuple
    rim_gloss: float
    knob: tuple
    numeral_size: float = 21.5
    numeral_radius: float = 105.0


BLUE = FaceTheme(
    dial_centre=(34, 70, 156), dial_edge=(9, 24, 78), dial_sheen=0.16, sheen=(150, 185, 240),
    numeral=(250, 238, 204), numeral_shadow=(4, 10, 36),
    ring=(38, 92, 178), ring_mark=(236, 228, 200),
    rim_metal=(62, 66, 78), rim_gloss=1.0,
    knob=(28, 28, 34),
)


def _polar(x: float, y: float):
    dx, dy = x - CENTRE, y - CENTRE
    return math.hypot(dx, dy), dx, dy


def _normalised(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


LIGHT = _normalised((-0.45, -0.7, 0.62))          # from the upper left, in front
HALFWAY = _normalised((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))


def _shade(normal, base, gloss: float):
    """Lit metal: a dim diffuse part and a sharp highlight."""
    diffuse = max(0.0, sum(normal[i] * LIGHT[i] for i in range(3)))
    glint = max(0.0, sum(normal[i] * HALFWAY[i] for i in range(3)))
    highlight = gloss * (0.85 * glint ** 36 + 0.25 * glint ** 6)
    colour = scale(base, 0.35 + 0.9 * diffuse)
    return add(colour, (255 * highlight, 255 * highlight, 250 * highlight))


def _rim_colour(theme: FaceTheme, d: float, dx: float, dy: float):
    # A rounded band: its surface turns inward at the inner edge and outward
    # at the outer edge, like half a torus seen from the front.
    t = clamp01((d - RIM_INNER) / (RADIUS - RIM_INNER))
    phi = (t - 0.42) * math.pi * 0.92
    ux, uy = dx / d, dy / d
    normal = (ux * math.sin(phi), uy * math.sin(phi), math.cos(phi))
    colour = _shade(normal, theme.rim_metal, theme.rim_gloss)
    # A darker lip at the very edge keeps the outline crisp on any desktop.
    lip = clamp01((d - (RADIUS - 1.6)) / 1.2)
    return mix(colour, scale(theme.rim_metal, 0.35), lip * 0.8)


def _dial_colour(theme: FaceTheme, d: float, dx: float, dy: float):
    t = clamp01(d / RING_INNER)
    colour = mix(theme.dial_centre, theme.dial_edge, t ** 1.6)
    # Sun-ray finish: the dial catches the light along one diagonal.
    angle = math.atan2(dy, dx)
    sheen = theme.dial_sheen * (math.cos(2 * (angle + math.pi / 4)) ** 2) * (0.4 + 0.6 * t)
    colour = mix(colour, theme.sheen, sheen)
    return colour


def _ring_colour(theme: FaceTheme, d: float):
    t = clamp01((d - RING_INNER) / (RIM_INNER - RING_INNER))
    return mix(scale(theme.ring, 1.08), scale(theme.ring, 0.9), t)


def _base_colour(theme: FaceTheme, x: float, y: float):
    d, dx, dy = _polar(x, y)
    if d < 1e-6:
        d, dx, dy = 1e-6, 0.0, -1e-6
    colour = _dial_colour(theme, d, dx, dy)
    colour = mix(colour, _ring_colour(theme, d), edge(d - RING_INNER))
    # Inner shadow under the rim.
    shadow = math.exp(-max(0.0, RIM_INNER - d) / 2.2) * 0.55
    colour = scale(colour, 1.0 - shadow)
    colour = mix(colour, _rim_colour(theme, d, dx, dy), edge(d - RIM_INNER))
    # A fine line along the inner edge of the minute ring.
    line = clamp01(0.45 + 0.5 - abs(d - RING_INNER))
    return mix(colour, theme.ring_mark, line * 0.85)


def _knob_colour(theme: FaceTheme, x: float, y: float):
    d, dx, dy = _polar(x, y)
    r = KNOB_RADIUS
    q = min(d / r, 0.999)
    ux, uy = (dx / d, dy / d) if d > 1e-6 else (0.0, 0.0)
    normal = (ux * q, uy * q, math.sqrt(1 - q * q))
    colour = _shade(normal, theme.knob, 1.0)
    return mix(colour, scale(theme.knob, 0.5), clamp01((d - (r - 1.5)) / 1.0))


def _knob_alpha(x: float, y: float):
    d, _, _ = _polar(x, y)
    return edge(KNOB_RADIUS - d)


def _numeral_mask(theme: FaceTheme) -> Image.Image:
    """The Roman numerals, each turned so that its foot faces the centre."""
    font = fonts.load(fonts.SERIF_BOLD, theme.numeral_size * SUPERSAMPLE)
    total = None
    for hour, text in enumerate(ROMAN):
        def draw(d, s, text=text):
            d.text((CENTRE * s, (CENTRE - theme.numeral_radius) * s), text,
                   font=font, fill=255, anchor="mm")
        big = _big_canvas(draw)
        pivot = (CENTRE * SUPERSAMPLE, CENTRE * SUPERSAMPLE)
        big = big.rotate(-30 * hour, resample=Image.BICUBIC, center=pivot)
        total = big if total is None else ImageChops.lighter(total, big)
    return total.reduce(SUPERSAMPLE)


def _big_canvas(draw):
    big = Image.new("L", (SIZE * SUPERSAMPLE, SIZE * SUPERSAMPLE), 0)
    draw(ImageDraw.Draw(big), SUPERSAMPLE)
    return big


def _minute_marks_mask() -> Image.Image:
    """A short tick at every minute that carries no number."""
    def draw(d, s):
        for minute in range(60):
            if minute % 5 == 0:
                continue
            half = 0.45
            r0, r1 = RING_INNER + 0.6, RING_INNER + 4.2
            rect = [(CENTRE - half, CENTRE - r1), (CENTRE + half, CENTRE - r1),
                    (CENTRE + half, CENTRE - r0), (CENTRE - half, CENTRE - r0)]
            poly = rotated_polygon(rect, CENTRE, CENTRE, minute * 6)
            d.polygon([(x * s, y * s) for x, y in poly], fill=255)
    return smooth_mask(SIZE, SIZE, draw)


def _minute_numbers_mask() -> Image.Image:
    font = fonts.load(fonts.SANS_CONDENSED_BOLD, 8.4 * SUPERSAMPLE)
    radius = (RING_INNER + RIM_INNER) / 2 + 1.4

    def draw(d, s):
        for minute in range(5, 61, 5):
            a = math.radians(minute * 6)
            x = CENTRE + radius * math.sin(a)
            y = CENTRE - radius * math.cos(a)
            d.text((x * s, y * s), str(minute), font=font, fill=255, anchor="mm")
    return smooth_mask(SIZE, SIZE, draw)


def inside_mask() -> Image.Image:
    """255 for the pixels of the face (at least half covered by the circle, that
    is with their centre inside it), 0 for the others."""
    return alpha_field(SIZE, SIZE, lambda x, y: 1.0 if _polar(x, y)[0] <= RADIUS else 0.0)


def draw(theme: FaceTheme = BLUE) -> Image.Image:
    """The face as RGB, pure white outside the circle and never inside."""
    img = field(SIZE, SIZE, lambda x, y: _base_colour(theme, x, y))

    ticks = _minute_marks_mask()
    paint(img, theme.ring_mark, ticks, 0.9)
    numbers = _minute_numbers_mask()
    paint(img, theme.ring_mark, numbers)

    numerals = _numeral_mask(theme)
    paint(img, theme.numeral_shadow, ImageChops.offset(numerals, 1, 1), 0.55)
    paint(img, theme.numeral, numerals)

    knob = field(SIZE, SIZE, lambda x, y: _knob_colour(theme, x, y))
    shadow = ImageChops.offset(alpha_field(SIZE, SIZE, _knob_alpha), 1, 1)
    paint(img, (0, 0, 0), shadow, 0.5)
    paint(img, knob, alpha_field(SIZE, SIZE, _knob_alpha))

    paint(img, WHITE, ImageChops.invert(inside_mask()))
    return img
