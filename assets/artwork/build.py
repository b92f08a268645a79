"""Turns the drawings into the bytes of the carried files.

Each file comes with what it must decode to and the format facts it must
show, so that checks.py can read it back independently."""
from dataclasses import dataclass, field
import io

from PIL import Image

from . import chime, face, hands, icon, ok_button, palette
from .gif_writer import Frame, GifFile, encode


@dataclass
class GifFacts:
    version: str
    width: int
    height: int
    table_size: int
    frames: int
    delay_cs: int | None = None
    disposal: int | None = None
    interlaced: bool = False
    loop_count: int | None = None
    transparent_index: int | None = None     # None: no transparent colour
    control_blocks: int = 0


@dataclass
class Carried:
    name: str                 # path below assets/
    data: bytes
    frames: list              # what each frame decodes to (RGB), or the RGBA icon
    facts: GifFacts | None = None
    extra: dict = field(default_factory=dict)


def _single(version: bytes, rgb: Image.Image, pixels: bytes, table: list,
            transparent: int | None = None, control: bool = False) -> bytes:
    w, h = rgb.size
    frame = Frame(w, h, pixels, transparent_index=transparent, control_block=control)
    return encode(GifFile(version, w, h, table, [frame]))


def _decoded(pixels: bytes, table: list, size) -> Image.Image:
    img = Image.new("P", size)
    img.putdata(pixels)
    flat = [v for c in table for v in c]
    img.putpalette(flat + [0] * (768 - len(flat)))
    return img.convert("RGB")


def face_gif(theme=face.BLUE) -> Carried:
    rgb = face.draw(theme)
    inside = face.inside_mask()
    pixels, table = palette.quantise(rgb, inside, 256)
    data = _single(b"89a", rgb, pixels, table)
    return Carried("face.gif", data, [_decoded(pixels, table, rgb.size)],
                   GifFacts("89a", 300, 300, 256, 1), {"inside": inside})


def _hand_gif(name: str, drawn, colours: int) -> Carried:
    rgb, keep = drawn
    pixels, table = palette.quantise(rgb, keep, colours, dither=False)
    data = _single(b"89a", rgb, pixels, table)
    return Carried(name, data, [_decoded(pixels, table, rgb.size)],
                   GifFacts("89a", 300, 300, colours, 1), {"inside": keep})


def hour_hand_gif(theme=hands.PALE_YELLOW) -> Carried:
    return _hand_gif("hour_hand.gif", hands.hour_hand(theme), 128)


def minute_hand_gif(theme=hands.PALE_YELLOW) -> Carried:
    return _hand_gif("minute_hand.gif", hands.minute_hand(theme), 128)


def second_hand_gif(table=hands.SECOND_TABLE) -> Carried:
    rgb = hands.second_hand(table)
    pixels = palette.exact(rgb, table)
    data = _single(b"89a", rgb, pixels, table)
    return Carried("second_hand.gif", data, [rgb], GifFacts("89a", 300, 300, 4, 1))


CHIME_DELAY_CS = 25
LEAVE_IN_PLACE = 1
LOOP_FOREVER = 0


def chime_gif() -> Carried:
    images = chime.frames()
    frames = [Frame(chime.WIDTH, chime.HEIGHT, palette.exact(img, chime.TABLE),
                    delay_cs=CHIME_DELAY_CS, disposal=LEAVE_IN_PLACE, interlaced=True)
              for img in images]
    data = encode(GifFile(b"89a", chime.WIDTH, chime.HEIGHT, chime.TABLE, frames,
                          loop_count=LOOP_FOREVER))
    facts = GifFacts("89a", chime.WIDTH, chime.HEIGHT, 16, chime.FRAME_COUNT,
                     delay_cs=CHIME_DELAY_CS, disposal=LEAVE_IN_PLACE, interlaced=True,
                     loop_count=LOOP_FOREVER, control_blocks=chime.FRAME_COUNT)
    return Carried("chime.gif", data, images, facts)


def _ok_table(rgb: Image.Image, corner_first: bool) -> list:
    """The picture's colours, in order of first use, padded to 256 entries;
    with `corner_first` the corner colour takes entry 0."""
    table = []
    if corner_first:
        table.append(ok_button.CORNER)
    for c in rgb.getdata():
        if c not in table:
            table.append(c)
    if len(table) > 256:
        raise ValueError("the OK button uses more than 256 colours")
    return table + [(0, 0, 0)] * (256 - len(table))


def _ok_gif(name: str, rgb: Image.Image, keyed: bool) -> Carried:
    table = _ok_table(rgb, keyed)
    if keyed:
        # Entry 0 is for the corners alone: every other pixel of that colour
        # would vanish with them.
        others = [p for xy, p in _pixels_xy(rgb) if xy not in ok_button.CORNER_PIXELS]
        if ok_button.CORNER in others:
            raise ValueError("the corner colour is used inside the button")
    pixels = bytes(table.index(c) for c in rgb.getdata())
    data = _single(b"87a", rgb, pixels, table, transparent=0 if keyed else None,
                   control=keyed)
    facts = GifFacts("87a", ok_button.WIDTH, ok_button.HEIGHT, 256, 1,
                     transparent_index=0 if keyed else None, control_blocks=1 if keyed else 0,
                     delay_cs=0 if keyed else None, disposal=0 if keyed else None)
    return Carried(name, data, [rgb], facts, {"pixels": pixels})


def _pixels_xy(img: Image.Image):
    w = img.width
    for i, p in enumerate(img.getdata()):
        yield (i % w, i // w), p


def ok_gifs() -> list:
    return [_ok_gif("ok_normal.gif", ok_button.normal(), keyed=True),
            _ok_gif("ok_pressed.gif", ok_button.pressed(), keyed=False),
            _ok_gif("ok_hover.gif", ok_button.hover(), keyed=False)]


def icon_pngs() -> list:
    out = []
    for n in icon.SIZES:
        img = icon.draw(n)
        buf = io.BytesIO()
        img.save(buf, "PNG", optimize=True)
        out.append(Carried(f"icon_{n}.png", buf.getvalue(), [img], extra={"size": n}))
    return out


def design_set() -> list:
    """Every carried picture, in the order they are written."""
    return ([face_gif(), hour_hand_gif(), minute_hand_gif(), second_hand_gif(), chime_gif()]
            + ok_gifs() + icon_pngs())

