"""Preview sheets for looking at the pictures as the program shows them."""
import io
from pathlib import Path

from PIL import Image, ImageDraw, ImageSequence

WHITE = (255, 255, 255)


def _open_frames(data: bytes) -> list:
    return [f.convert("RGB") for f in ImageSequence.Iterator(Image.open(io.BytesIO(data)))]


def _keyed_mask(img: Image.Image) -> Image.Image:
    mask = Image.new("L", img.size, 0)
    mask.putdata([0 if p == WHITE else 255 for p in img.getdata()])
    return mask


def _over(base: Image.Image, picture: Image.Image, at=(0, 0)) -> None:
    base.paste(picture, at, _keyed_mask(picture))


def _turned(hand: Image.Image, degrees: float) -> Image.Image:
    return hand.rotate(-degrees, resample=Image.NEAREST, center=(150, 150), fillcolor=WHITE)


def clock(face: bytes, hour: bytes, minute: bytes, second: bytes, h: int, m: int, s: int,
          desktop=(58, 110, 165)) -> Image.Image:
    """The face on a desktop colour, cut to its outline, with the hands at h:m:s."""
    face_img = _open_frames(face)[0]
    shown = face_img.copy()
    _over(shown, _turned(_open_frames(hour)[0], int((h % 12) * 30 + m * 0.5)))
    _over(shown, _turned(_open_frames(minute)[0], m * 6))
    _over(shown, _turned(_open_frames(second)[0], s * 6))
    out = Image.new("RGB", face_img.size, desktop)
    out.paste(shown, (0, 0), _keyed_mask(face_img))
    return out


def _sheet(images: list, columns: int, zoom: int, gap: int = 6, ground=(200, 200, 200)):
    w = max(i.width for i in images) * zoom + gap
    h = max(i.height for i in images) * zoom + gap
    rows = (len(images) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * w + gap, rows * h + gap), ground)
    for k, img in enumerate(images):
        big = img.resize((img.width * zoom, img.height * zoom), Image.NEAREST)
        sheet.paste(big, (gap + (k % columns) * w, gap + (k // columns) * h))
    return sheet


def write_all(out: Path, files: dict, skins: dict) -> list:
    """Writes the preview PNGs into `out`; returns their paths."""
    out.mkdir(parents=True, exist_ok=True)
    written = []

    def save(img: Image.Image, name: str) -> None:
        path = out / name
        img.save(path)
        written.append(path)

    for skin, (face, hour, minute, second) in skins.items():
        times = [(10, 9, 36), (0, 0, 0), (4, 38, 47), (7, 22, 12)]
        clocks = [clock(face, hour, minute, second, *t,
                        desktop=(58, 110, 165) if k % 2 == 0 else (30, 30, 30))
                  for k, t in enumerate(times)]
        save(_sheet(clocks, 2, 1, ground=(90, 90, 90)), f"clock_{skin}.png")
        save(clocks[0].resize((600, 600), Image.NEAREST), f"clock_{skin}_x2.png")

    hands = [_open_frames(files[n])[0].crop((133, 48, 173, 148))
             for n in ("hour_hand.gif", "minute_hand.gif", "second_hand.gif")]
    save(_sheet(hands, 3, 6), "hands_x6.png")

    frames = _open_frames(files["chime.gif"])
    numbered = []
    for k, f in enumerate(frames):
        f = f.copy()
        ImageDraw.Draw(f).text((2, 98), str(k), fill=(0, 0, 0))
        numbered.append(f)
    save(_sheet(numbered, 4, 2), "chime_frames.png")
    # The chime where the clock shows it: over the face at (56, 96).
    face = _open_frames(files["face.gif"])[0]
    at_hour = []
    for k in (0, 3, 7, 9, 10, 20):
        shown = face.copy()
        _over(shown, frames[k], (56, 96))
        at_hour.append(shown)
    save(_sheet(at_hour, 3, 1), "chime_on_face.png")

    buttons = [_open_frames(files[n])[0] for n in ("ok_normal.gif", "ok_pressed.gif", "ok_hover.gif")]
    save(_sheet(buttons, 1, 6, ground=(236, 236, 236)), "ok_buttons_x6.png")

    icons = [Image.open(io.BytesIO(files[f"icon_{n}.png"])) for n in (16, 32, 48, 64, 128)]
    strip = Image.new("RGBA", (sum(i.width + 8 for i in icons) + 8, 2 * 136), (255, 255, 255, 255))
    dark = Image.new("RGBA", (strip.width, 136), (36, 36, 44, 255))
    strip.paste(dark, (0, 136))
    x = 8
    for i in icons:
        strip.alpha_composite(i, (x, 4))
        strip.alpha_composite(i, (x, 140))
        x += i.width + 8
    save(strip.resize((strip.width * 2, strip.height * 2), Image.NEAREST), "icons_x2.png")
    return written
