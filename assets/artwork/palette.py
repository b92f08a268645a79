"""Reducing a drawing to a colour table whose entry 0 is white and whose
other entries are never white, so that "white" in a picture means exactly
"outside the shape"."""
from PIL import Image, features

from .raster import WHITE

# libimagequant gives the smoothest gradients; a Pillow built without it
# still makes valid (if slightly coarser) pictures.
_METHOD = (Image.Quantize.LIBIMAGEQUANT if features.check("libimagequant")
           else Image.Quantize.MEDIANCUT)

NEAR_WHITE = (254, 254, 254)


def quantise(rgb: Image.Image, inside: Image.Image, colours: int, dither: bool = True):
    """Indices and palette for `rgb` with `colours` entries in all.

    `inside` is an "L" mask: pixels at 0 become white (index 0); the others
    get one of the colours-1 remaining entries, none of them white.
    Returns (pixels as bytes, palette as a list of (r, g, b))."""
    width, height = rgb.size
    inside_px = list(inside.getdata())
    if not any(inside_px):
        return bytes(width * height), [WHITE] + [(0, 0, 0)] * (colours - 1)
    # Fill the outside with an inside colour so it costs no palette entry.
    filler = next(p for p, m in zip(rgb.getdata(), inside_px) if m)
    work = Image.new("RGB", rgb.size, filler)
    work.paste(rgb, (0, 0), inside.point(lambda v: 255 if v else 0))
    reduced = work.quantize(colors=colours - 1, method=_METHOD)
    if not dither:
        # The quantiser always dithers; map again onto its table without.
        reduced = work.quantize(palette=reduced, dither=Image.Dither.NONE)
    flat = reduced.getpalette()[:3 * (colours - 1)]
    table = [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
    table += [(0, 0, 0)] * (colours - 1 - len(table))
    table = [NEAR_WHITE if c == WHITE else c for c in table]
    pixels = bytes(i + 1 if m else 0 for i, m in zip(reduced.getdata(), inside_px))
    return pixels, [WHITE] + table


def exact(rgb: Image.Image, table: list):
    """Indices of a picture drawn only in the colours of `table`."""
    lookup = {c: i for i, c in enumerate(table)}
    try:
        return bytes(lookup[p] for p in rgb.getdata())
    except KeyError as missing:
        raise ValueError(f"colour {missing} is not in the table") from None
