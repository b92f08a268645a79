"""Reads every written file back and checks it against what it must be.

A failed check raises AssertionError with the file's name in it."""
import io
from pathlib import Path

from PIL import Image, ImageSequence

from . import gif_inspect, hands, ok_button
from .build import Carried, GifFacts

WHITE = (255, 255, 255)


def _check(condition: bool, name: str, what: str) -> None:
    if not condition:
        raise AssertionError(f"{name}: {what}")


def _structure(c: Carried, facts: GifFacts) -> gif_inspect.GifInfo:
    info = gif_inspect.inspect(c.data)
    n = c.name
    _check(c.data[:6] == b"GIF" + facts.version.encode(), n, "header")
    _check((info.width, info.height) == (facts.width, facts.height), n, "screen size")
    _check(info.global_table_size == facts.table_size, n, f"table size {info.global_table_size}")
    _check(len(info.images) == facts.frames, n, f"{len(info.images)} frames")
    _check(info.loop_count == facts.loop_count, n, f"loop count {info.loop_count}")
    _check(info.control_blocks == facts.control_blocks, n, f"{info.control_blocks} control blocks")
    for image in info.images:
        _check((image.left, image.top, image.width, image.height) == (0, 0, facts.width, facts.height),
               n, "every frame covers the whole picture")
        _check(not image.local_table, n, "no local colour table")
        _check(image.interlaced == facts.interlaced, n, "interlacing")
        _check(image.delay_cs == facts.delay_cs, n, f"delay {image.delay_cs}")
        _check(image.disposal == facts.disposal, n, f"disposal {image.disposal}")
        _check(image.transparent_index == facts.transparent_index, n, "transparent colour")
    return info


def _decoded_frames(c: Carried) -> list:
    img = Image.open(io.BytesIO(c.data))
    return [f.convert("RGB") for f in ImageSequence.Iterator(img)]


def _round_trip(c: Carried) -> list:
    frames = _decoded_frames(c)
    _check(len(frames) == len(c.frames), c.name, "frame count after decoding")
    for i, (got, want) in enumerate(zip(frames, c.frames)):
        _check(got.tobytes() == want.convert("RGB").tobytes(), c.name, f"frame {i} decodes as drawn")
    return frames


def _white_exactly_outside(c: Carried, rgb: Image.Image) -> None:
    """White where the mask is 0, and nowhere else."""
    for inside, p in zip(c.extra["inside"].getdata(), rgb.getdata()):
        if inside:
            _check(p != WHITE, c.name, "a white pixel inside the shape")
        else:
            _check(p == WHITE, c.name, "a coloured pixel outside the shape")


def check_face(c: Carried) -> None:
    _structure(c, c.facts)
    (rgb,) = _round_trip(c)
    _white_exactly_outside(c, rgb)
    for xy in ((0, 0), (299, 0), (0, 299), (299, 299)):
        _check(rgb.getpixel(xy) == WHITE, c.name, "white corners")
    for xy in ((150, 0), (150, 299), (0, 150), (299, 150), (150, 150), (149, 149)):
        _check(rgb.getpixel(xy) != WHITE, c.name, f"face reaches {xy}")


def check_hand(c: Carried, top: int, bottom: int, left: int, right: int) -> None:
    _structure(c, c.facts)
    (rgb,) = _round_trip(c)
    _white_exactly_outside(c, rgb)
    box = _non_white_box(rgb)
    _check(box is not None, c.name, "the hand is drawn")
    x0, y0, x1, y1 = box
    _check(abs(y0 - top) <= 2 and abs((y1 - 1) - bottom) <= 2, c.name, f"reaches y {y0}..{y1 - 1}")
    _check(x0 >= left and x1 - 1 <= right, c.name, f"stays within x {x0}..{x1 - 1}")


def _non_white_box(rgb: Image.Image):
    mask = Image.new("L", rgb.size, 0)
    mask.putdata([0 if p == WHITE else 255 for p in rgb.getdata()])
    return mask.getbbox()


def check_second_hand(c: Carried) -> None:
    _structure(c, c.facts)
    (rgb,) = _round_trip(c)
    for (x, y), p in _pixels_xy(rgb):
        on = x in (hands.SECOND_LEFT_X, hands.SECOND_LEFT_X + 1) and \
            hands.SECOND_TOP_Y <= y <= hands.SECOND_BOTTOM_Y
        _check((p != WHITE) == on, c.name, f"pixel {(x, y)}")
        if on:
            _check(p[0] > 150 and p[1] < 130 and p[2] < 120, c.name, "red")


def _pixels_xy(img: Image.Image):
    w = img.width
    for i, p in enumerate(img.getdata()):
        yield (i % w, i // w), p


def check_chime(c: Carried) -> None:
    _structure(c, c.facts)
    frames = _round_trip(c)
    img = Image.open(io.BytesIO(c.data))
    _check(img.info.get("loop") == 0, c.name, "PIL reads loop forever")
    _check(img.info.get("duration") == 250, c.name, "PIL reads 250 ms")
    for i, f in enumerate(frames):
        _check(f.getpixel((0, 0)) == WHITE, c.name, f"frame {i}: white top-left (the keyed colour)")
    _check(len({f.tobytes() for f in frames}) > 10, c.name, "the frames tell a story")


def check_ok(c: Carried) -> None:
    info = _structure(c, c.facts)
    (rgb,) = _round_trip(c)
    pixels = c.extra["pixels"]
    frame = ok_button.FRAME
    _check(rgb.getpixel((ok_button.WIDTH // 2, 0)) == frame, c.name, "blue frame at the top")
    _check(rgb.getpixel((0, ok_button.HEIGHT // 2)) == frame, c.name, "blue frame at the side")
    _check(any(p == (0, 0, 0) for p in rgb.getdata()), c.name, "a black caption")
    _check(800 <= len(c.data) <= 1800, c.name, f"about 1.2 KB, not {len(c.data)}")
    index = info.images[0].transparent_index
    if index is not None:
        w = ok_button.WIDTH
        users = {(i % w, i // w) for i, v in enumerate(pixels) if v == index}
        _check(users == set(ok_button.CORNER_PIXELS), c.name, "only the four corners are keyed")


def check_icon(c: Carried) -> None:
    img = Image.open(io.BytesIO(c.data))
    n = c.extra["size"]
    _check(img.format == "PNG" and img.mode == "RGBA", c.name, f"RGBA PNG, not {img.mode}")
    # IHDR: 8 bits per channel, colour type 6 (truecolour with alpha).
    _check(c.data[12:16] == b"IHDR" and c.data[24:26] == b"\x08\x06", c.name, "32-bit RGBA header")
    _check(img.size == (n, n), c.name, "size")
    _check(img.tobytes() == c.frames[0].tobytes(), c.name, "decodes as drawn")
    alpha = img.getchannel("A")
    _check(alpha.getpixel((0, 0)) == 0 and alpha.getpixel((n - 1, n - 1)) == 0, c.name,
           "clear corners")
    _check(alpha.getpixel((n // 2, n * 6 // 10)) == 255, c.name, "solid middle")


def check_written(root: Path, carried: list) -> None:
    """The files on disk are exactly the checked bytes."""
    for c in carried:
        _check((root / c.name).read_bytes() == c.data, c.name, "written as built")


def check_design_set(carried: list) -> None:
    by_name = {c.name: c for c in carried}
    check_face(by_name["face.gif"])
    check_hand(by_name["hour_hand.gif"], top=84, bottom=142, left=148, right=158)
    check_hand(by_name["minute_hand.gif"], top=62, bottom=142, left=148, right=158)
    check_second_hand(by_name["second_hand.gif"])
    check_chime(by_name["chime.gif"])
    for name in ("ok_normal.gif", "ok_pressed.gif", "ok_hover.gif"):
        check_ok(by_name[name])
    for c in carried:
        if c.name.startswith("icon_"):
            check_icon(c)


def check_skin(directory: Path, files: dict) -> None:
    """A skin directory holds its four pictures, each the bytes given."""
    for name, data in files.items():
        path = directory / name
        _check(path.is_file(), str(path), "missing")
        _check(path.read_bytes() == data, str(path), "differs from its source")
