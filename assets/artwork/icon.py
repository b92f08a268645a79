"""The program's icon: a smiling green cartoon apple on a clear ground."""
from PIL import Image, ImageDraw

SIZES = (16, 32, 48, 64, 128)
OVERSAMPLE = 8

OUTLINE = (28, 84, 26, 255)
SKIN_LIGHT = (170, 230, 84)
SKIN_DARK = (64, 156, 40)
STEM = (110, 64, 28, 255)
LEAF = (96, 192, 60, 255)
LEAF_VEIN = (40, 112, 34, 255)
EYE = (24, 30, 20, 255)
GLINT = (255, 255, 255, 255)
CHEEK = (255, 84, 104, 150)
SHINE = (255, 255, 240, 120)


def _lobes(c: float):
    """The apple's two overlapping halves, in canvas pixels."""
    return [(0.07 * c, 0.25 * c, 0.67 * c, 0.93 * c),
            (0.33 * c, 0.25 * c, 0.93 * c, 0.93 * c)]


def _body_mask(c: int, grow: float) -> Image.Image:
    mask = Image.new("L", (c, c), 0)
    d = ImageDraw.Draw(mask)
    for l, t, r, b in _lobes(c):
        d.ellipse([l - grow, t - grow, r + grow, b + grow], fill=255)
    return mask


def _skin(c: int) -> Image.Image:
    """Green shading: light toward the upper left, deeper toward the lower right."""
    grad = Image.linear_gradient("L").rotate(-35, resample=Image.BICUBIC, expand=False)
    grad = grad.resize((c, c), Image.BICUBIC)
    light = Image.new("RGB", (c, c), SKIN_LIGHT)
    dark = Image.new("RGB", (c, c), SKIN_DARK)
    return Image.composite(dark, light, grad)


def _draw(n: int) -> Image.Image:
    c = n * OVERSAMPLE
    small = n <= 16
    line = max(OVERSAMPLE * 1.0, c * (0.05 if small else 0.035))
    img = Image.new("RGBA", (c, c), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)

    # Leaf, then the stem over its root; both tucked behind the body's top.
    leaf = Image.new("RGBA", (c, c), (0, 0, 0, 0))
    ld = ImageDraw.Draw(leaf)
    box = [0.52 * c, 0.12 * c, 0.86 * c, 0.27 * c]
    ld.ellipse([box[0] - line, box[1] - line, box[2] + line, box[3] + line], fill=OUTLINE)
    ld.ellipse(box, fill=LEAF)
    if not small:
        mid = (box[1] + box[3]) / 2
        ld.line([(box[0] + line, mid), (box[2] - line * 1.5, mid)], fill=LEAF_VEIN,
                width=round(line * 0.6))
    leaf = leaf.rotate(24, resample=Image.BICUBIC, center=(0.52 * c, 0.20 * c))
    img.alpha_composite(leaf)
    stem_top, stem_foot = (0.45 * c, 0.05 * c), (0.50 * c, 0.34 * c)
    d.line([stem_foot, stem_top], fill=OUTLINE, width=round(line * 3.0))
    d.line([stem_foot, (stem_top[0], stem_top[1] + line * 0.7)], fill=STEM, width=round(line * 1.3))

    # Body: outline, then the shaded skin inside it.
    img.paste(OUTLINE, (0, 0), _body_mask(c, line))
    img.paste(_skin(c), (0, 0), _body_mask(c, 0))

    overlay = Image.new("RGBA", (c, c), (0, 0, 0, 0))
    od = ImageDraw.Draw(overlay)
    if not small:
        od.ellipse([0.18 * c, 0.33 * c, 0.34 * c, 0.46 * c], fill=SHINE)
        od.ellipse([0.20 * c, 0.63 * c, 0.34 * c, 0.72 * c], fill=CHEEK)
        od.ellipse([0.66 * c, 0.63 * c, 0.80 * c, 0.72 * c], fill=CHEEK)
    img.alpha_composite(overlay)

    # Face: two eyes and a broad smile.
    ew, eh = (0.10, 0.15) if small else (0.075, 0.12)
    for ex in (0.38, 0.62):
        d.ellipse([(ex - ew / 2) * c, (0.50 - eh / 2) * c, (ex + ew / 2) * c, (0.50 + eh / 2) * c],
                  fill=EYE)
        if not small:
            g = 0.028 * c
            d.ellipse([(ex - ew / 4) * c - g / 2, (0.47 * c) - g / 2,
                       (ex - ew / 4) * c + g / 2, (0.47 * c) + g / 2], fill=GLINT)
    smile = [0.32 * c, 0.48 * c, 0.68 * c, 0.76 * c]
    d.arc(smile, 25, 155, fill=EYE, width=round(line * (1.0 if small else 1.1)))
    return img


def draw(n: int) -> Image.Image:
    """The icon at n by n pixels, RGBA."""
    big = _draw(n)
    # Average in premultiplied form, so clear pixels lend no colour to edges.
    return big.convert("RGBa").reduce(OVERSAMPLE).convert("RGBA")
