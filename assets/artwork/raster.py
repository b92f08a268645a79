"""Drawing helpers shared by the pictures: per-pixel fields, smooth masks,
colour arithmetic."""
import math

from PIL import Image, ImageDraw

SUPERSAMPLE = 4  # masks are drawn this much larger, then averaged down

WHITE = (255, 255, 255)


def clamp01(v: float) -> float:
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(a, b, t: float):
    """The colour a faded toward b by t (0 gives a, 1 gives b)."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scale(c, f: float):
    return tuple(v * f for v in c)


def add(a, b):
    return tuple(a[i] + b[i] for i in range(3))


def to_rgb(c):
    return tuple(max(0, min(255, int(round(v)))) for v in c)


def edge(distance: float) -> float:
    """Coverage of a pixel whose centre lies `distance` pixels inside an edge
    (negative: outside); a straight-edge approximation, good for large shapes."""
    return clamp01(distance + 0.5)


def field(width: int, height: int, colour_at) -> Image.Image:
    """An RGB picture whose every pixel is colour_at(x, y) at the pixel centre."""
    img = Image.new("RGB", (width, height))
    img.putdata([to_rgb(colour_at(x + 0.5, y + 0.5))
                 for y in range(height) for x in range(width)])
    return img


def alpha_field(width: int, height: int, alpha_at) -> Image.Image:
    img = Image.new("L", (width, height))
    img.putdata([int(round(255 * clamp01(alpha_at(x + 0.5, y + 0.5))))
                 for y in range(height) for x in range(width)])
    return img


def smooth_mask(width: int, height: int, draw) -> Image.Image:
    """A coverage mask: `draw(ImageDraw, s)` paints in white on a canvas `s`
    times larger, which is then averaged down to the picture's size."""
    s = SUPERSAMPLE
    big = Image.new("L", (width * s, height * s), 0)
    draw(ImageDraw.Draw(big), s)
    return big.reduce(s)


def paint(base: Image.Image, colour, mask: Image.Image, opacity: float = 1.0) -> None:
    """Blends `colour` (an RGB tuple or picture) into `base` through `mask`."""
    if opacity != 1.0:
        mask = mask.point(lambda v: int(round(v * opacity)))
    if isinstance(colour, tuple):
        colour = Image.new("RGB", base.size, to_rgb(colour))
    base.paste(colour, (0, 0), mask)


def rotated_polygon(points, cx: float, cy: float, degrees: float):
    """`points` turned clockwise (screen coordinates, y down) about (cx, cy)."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in points]

