"""The hourly chime: a cuckoo clock whose bird comes out and calls.

Drawn as pixel art straight in the sixteen colours of the file, so every
frame uses the table exactly and no edge is dithered. White is the ground and
is keyed out where the animation is shown, so no part of the clock is white.
"""
from dataclasses import dataclass
import math

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 192, 110
FRAME_COUNT = 26

WHITE = (255, 255, 255)
OUTLINE = (58, 30, 14)
WOOD_DARK = (110, 60, 26)
WOOD = (160, 98, 46)
WOOD_LIGHT = (206, 146, 80)
ROOF = (124, 44, 30)
RED = (210, 38, 34)
CREAM = (252, 240, 210)
BLACK = (22, 18, 18)
YELLOW = (252, 212, 44)
ORANGE = (240, 128, 22)
BLUE = (44, 104, 214)
DARK_BLUE = (20, 46, 128)
HOLLOW = (44, 22, 12)
GREEN = (72, 152, 58)
GOLD = (214, 162, 44)

TABLE = [WHITE, OUTLINE, WOOD_DARK, WOOD, WOOD_LIGHT, ROOF, RED, CREAM,
         BLACK, YELLOW, ORANGE, BLUE, DARK_BLUE, HOLLOW, GREEN, GOLD]

CX = 94                      # the house's centre line: over the face's centre
DOOR = (CX - 6, 16, CX + 6, 30)    # doorway, left top right bottom (inclusive)
DOOR_ANCHOR = (CX, 25)             # where the arm is fixed inside the house
DIAL = (CX, 55, 16)          # centre x, centre y, outer radius


# ---- the house ------------------------------------------------------------

def _roof(d: ImageDraw.ImageDraw) -> None:
    # Gable wall behind the door, then the two roof boards over it.
    d.polygon([(CX, 7), (CX - 34, 37), (CX + 34, 37)], fill=WOOD_LIGHT, outline=OUTLINE)
    for x in range(CX - 28, CX + 30, 6):   # boards of the gable
        d.line([(x, 37), (x, max(8, 37 - int((34 - abs(x - CX)) * 30 / 34)))], fill=WOOD)
    d.polygon([(CX, 1), (CX + 4, 1), (CX + 47, 38), (CX + 40, 41), (CX, 8), (CX - 40, 41),
               (CX - 47, 38), (CX - 4, 1)], fill=ROOF, outline=OUTLINE)
    # Shingle marks along both boards.
    for i in range(1, 9):
        t = i / 9
        lx, ly = CX - 4 - 43 * t, 1 + 37 * t
        rx, ry = CX + 4 + 43 * t, 1 + 37 * t
        d.line([(lx + 2, ly + 1), (lx + 5, ly + 3)], fill=OUTLINE)
        d.line([(rx - 2, ry + 1), (rx - 5, ry + 3)], fill=OUTLINE)
    # A carved finial and leaves.
    d.ellipse([CX - 3, 0, CX + 3, 5], fill=GREEN, outline=OUTLINE)
    for lx, ly in ((CX - 44, 40), (CX - 38, 43), (CX + 42, 40), (CX + 36, 43)):
        d.ellipse([lx - 3, ly - 2, lx + 3, ly + 2], fill=GREEN, outline=OUTLINE)


def _body(d: ImageDraw.ImageDraw) -> None:
    d.rectangle([CX - 32, 37, CX + 32, 84], fill=WOOD, outline=OUTLINE)
    for x in range(CX - 26, CX + 28, 8):   # planks
        d.line([(x, 40), (x, 81)], fill=WOOD_DARK)
    d.rectangle([CX - 36, 84, CX + 36, 89], fill=WOOD_DARK, outline=OUTLINE)   # base moulding
    d.line([(CX - 34, 86), (CX + 34, 86)], fill=WOOD_LIGHT)
    # Little hearts cut into the corners.
    for hx in (CX - 25, CX + 25):
        d.polygon([(hx - 3, 76), (hx, 79), (hx + 3, 76), (hx + 2, 74), (hx, 75), (hx - 2, 74)],
                  fill=HOLLOW)


def _dial(d: ImageDraw.ImageDraw) -> None:
    x, y, r = DIAL
    d.ellipse([x - r - 1, y - r - 1, x + r + 1, y + r + 1], fill=OUTLINE)
    d.ellipse([x - r, y - r, x + r, y + r], fill=RED)
    d.ellipse([x - r + 3, y - r + 3, x + r - 3, y + r - 3], fill=CREAM, outline=OUTLINE)
    for hour in range(12):
        a = math.radians(hour * 30)
        inner = r - 6 if hour % 3 else r - 7
        x0, y0 = x + inner * math.sin(a), y - inner * math.cos(a)
        x1, y1 = x + (r - 4) * math.sin(a), y - (r - 4) * math.cos(a)
        d.line([(round(x0), round(y0)), (round(x1), round(y1))], fill=BLACK)
    # Both hands at twelve: it is the full hour.
    d.line([(x, y), (x, y - 10)], fill=BLACK, width=1)
    d.line([(x - 1, y), (x - 1, y - 7)], fill=BLACK)
    d.line([(x + 1, y), (x + 1, y - 7)], fill=BLACK)
    d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=GOLD, outline=BLACK)


def _door_frame(d: ImageDraw.ImageDraw) -> None:
    l, t, r, b = DOOR
    d.rectangle([l - 2, t + 3, r + 2, b + 2], fill=WOOD_DARK, outline=OUTLINE)
    d.pieslice([l - 2, t - 3, r + 2, t + 10], 180, 360, fill=WOOD_DARK, outline=OUTLINE)
    d.line([(l - 4, b + 3), (r + 4, b + 3)], fill=OUTLINE, width=2)   # little sill


def _doorway(d: ImageDraw.ImageDraw, fill) -> None:
    l, t, r, b = DOOR
    d.rectangle([l, t + 4, r, b], fill=fill)
    d.pieslice([l, t - 1, r, t + 9], 180, 360, fill=fill)


def _doorway_mask() -> Image.Image:
    mask = Image.new("L", (WIDTH, HEIGHT), 0)
    _doorway(ImageDraw.Draw(mask), 255)
    return mask


def _door_leaves(d: ImageDraw.ImageDraw, opening: float) -> None:
    """The two leaves, hinged at the sides; `opening` 0 shut, 1 flung open.
    A leaf turning toward us narrows, goes edge-on, then shows beside the frame."""
    l, t, r, b = DOOR
    half = (r - l + 1) // 2
    angle = opening * math.radians(150)
    width = half * math.cos(angle)
    for hinge, inward in ((l, 1), (r, -1)):
        if abs(width) < 0.75:
            d.line([(hinge, t + 2), (hinge, b)], fill=WOOD_LIGHT)
            continue
        far = hinge + inward * width
        x0, x1 = sorted((hinge, round(far)))
        colour = WOOD_LIGHT if width > 0 else WOOD
        d.rectangle([x0, t + 3, x1, b], fill=colour, outline=OUTLINE)
        if width > 0 and x1 - x0 >= 3:
            knob_x = x1 - 1 if inward > 0 else x0 + 1
            d.point((knob_x, (t + b) // 2 + 1), fill=GOLD)


def _weights_and_pendulum(d: ImageDraw.ImageDraw, swing_deg: float) -> None:
    for wx, top in ((CX - 16, 96), (CX + 16, 92)):
        for y in range(90, top, 2):                      # chain
            d.point((wx, y), fill=BLACK)
        d.ellipse([wx - 3, top, wx + 3, top + 13], fill=WOOD_DARK, outline=OUTLINE)
        for sy in range(top + 3, top + 12, 3):         # cone scales
            d.line([(wx - 2, sy), (wx, sy + 1), (wx + 2, sy)], fill=OUTLINE)
    a = math.radians(swing_deg)
    length = 16
    bx = CX + length * math.sin(a)
    by = 89 + length * math.cos(a)
    d.line([(CX, 89), (round(bx), round(by))], fill=OUTLINE, width=1)
    d.ellipse([round(bx) - 4, round(by) - 3, round(bx) + 4, round(by) + 4],
              fill=GOLD, outline=OUTLINE)
    d.point((round(bx) - 1, round(by) - 1), fill=CREAM)


# ---- the bird -------------------------------------------------------------

def _bird(d: ImageDraw.ImageDraw, cx: int, cy: int, beak_open: bool, bow: int) -> None:
    """A round yellow bird facing left, body centred at (cx, cy)."""
    hx, hy = cx - 8 - bow, cy - 7 + 2 * bow      # head centre: bows forward and down
    # Tail, lifted while the bird bows.
    d.polygon([(cx + 6, cy - 1), (cx + 15, cy - 8 - 3 * bow), (cx + 16, cy - 4 - 3 * bow),
               (cx + 7, cy + 4)], fill=GOLD, outline=OUTLINE)
    d.line([(cx + 9, cy), (cx + 14, cy - 5 - 3 * bow)], fill=OUTLINE)
    d.ellipse([cx - 9, cy - 6, cx + 9, cy + 7], fill=YELLOW, outline=OUTLINE)
    d.chord([cx - 2, cy - 3, cx + 9, cy + 5], 0, 360, fill=GOLD, outline=OUTLINE)   # wing
    d.line([(cx + 1, cy + 1), (cx + 7, cy + 1)], fill=OUTLINE)
    d.line([(cx + 2, cy + 3), (cx + 6, cy + 3)], fill=OUTLINE)
    d.point((cx - 5, cy - 2), fill=CREAM)                                           # sheen
    # Beak first, so the head's outline closes over its root.
    if beak_open:
        d.polygon([(hx - 6, hy + 1), (hx - 8, hy + 3), (hx - 5, hy + 4)], fill=RED)      # mouth
        d.polygon([(hx - 4, hy - 3), (hx - 12, hy - 4), (hx - 4, hy + 1)], fill=ORANGE)
        d.polygon([(hx - 4, hy + 3), (hx - 11, hy + 7), (hx - 4, hy + 5)], fill=ORANGE)
    else:
        d.polygon([(hx - 4, hy - 2), (hx - 12, hy + 1), (hx - 4, hy + 4)], fill=ORANGE)
        d.line([(hx - 10, hy + 2), (hx - 5, hy + 3)], fill=GOLD)
    d.ellipse([hx - 6, hy - 6, hx + 6, hy + 6], fill=YELLOW, outline=OUTLINE)
    d.rectangle([hx - 3, hy - 3, hx - 2, hy - 1], fill=BLACK)                       # eye
    d.point((hx - 3, hy - 3), fill=CREAM)
    d.rectangle([hx - 2, hy + 2, hx - 1, hy + 3], fill=ORANGE)                      # cheek
    # Crest.
    d.line([(hx, hy - 6), (hx + 1, hy - 10)], fill=OUTLINE)
    d.line([(hx + 2, hy - 6), (hx + 4, hy - 9)], fill=OUTLINE)


def _arm(d: ImageDraw.ImageDraw, start, end, segments: int = 6, link: float = 15.0) -> None:
    """Lazy tongs between `start` and `end`: links of fixed length, so the
    zigzag flattens as the arm stretches."""
    (x0, y0), (x1, y1) = start, end
    span = math.hypot(x1 - x0, y1 - y0)
    step = span / segments
    amplitude = math.sqrt(max(0.0, link * link - step * step)) / 2
    nx, ny = ((y1 - y0) / span, -(x1 - x0) / span) if span else (0.0, 1.0)

    def zigzag(first_side: int) -> list:
        points = []
        for i in range(segments + 1):
            t = i / segments
            side = 0 if i in (0, segments) else (first_side if i % 2 else -first_side)
            points.append((round(x0 + (x1 - x0) * t + nx * amplitude * side),
                           round(y0 + (y1 - y0) * t + ny * amplitude * side)))
        return points

    d.line(zigzag(-1), fill=DARK_BLUE, width=1)     # the far half of the tongs
    front = zigzag(1)
    d.line(front, fill=BLUE, width=2, joint="curve")
    for p in front[1:-1]:
        d.point(p, fill=DARK_BLUE)                   # rivets


def _note(d: ImageDraw.ImageDraw, x: int, y: int) -> None:
    """A quaver, yellow in a dark outline so it shows on any dial."""
    d.ellipse([x - 1, y + 5, x + 4, y + 9], fill=OUTLINE)
    d.rectangle([x + 3, y - 1, x + 5, y + 7], fill=OUTLINE)
    d.polygon([(x + 4, y - 1), (x + 9, y + 2), (x + 9, y + 5), (x + 5, y + 3)], fill=OUTLINE)
    d.ellipse([x, y + 6, x + 3, y + 8], fill=YELLOW)
    d.line([(x + 4, y), (x + 4, y + 6)], fill=YELLOW)
    d.line([(x + 5, y + 1), (x + 8, y + 3)], fill=YELLOW)


# ---- the story ------------------------------------------------------------

@dataclass(frozen=True)
class Beat:
    """What one frame shows."""
    door: float = 0.0            # 0 shut .. 1 flung open
    reach: float | None = None   # None: the bird is inside; 0 in the doorway .. 1 all the way out
    calling: bool = False        # beak open and head bowed
    notes: int = 0               # quavers in the air


STORY = [
    Beat(), Beat(),
    Beat(1 / 3), Beat(2 / 3), Beat(1),                           # the door opens
    Beat(1, 0.0), Beat(1, 0.35), Beat(1, 0.7), Beat(1, 1.0),     # out comes the bird
    *[beat for notes in (1, 2, 1, 2)                             # cuck-oo, cuck-oo
      for beat in (Beat(1, 1.0, True, notes), Beat(1, 1.0))],
    Beat(1, 0.7), Beat(1, 0.35), Beat(1, 0.0), Beat(1),          # and back in
    Beat(2 / 3), Beat(1 / 3), Beat(), Beat(), Beat(),            # the door shuts
]
assert len(STORY) == FRAME_COUNT

REACH_START = (DOOR_ANCHOR[0] - 2, DOOR_ANCHOR[1])   # bird in the doorway
REACH_END = (24, 28)                                 # bird far out to the left


def frame(index: int) -> Image.Image:
    beat = STORY[index]
    img = Image.new("RGB", (WIDTH, HEIGHT), WHITE)
    d = ImageDraw.Draw(img)
    _weights_and_pendulum(d, 14 * math.sin(2 * math.pi * index / 8))   # a two-second swing
    _body(d)
    _roof(d)
    _dial(d)
    _door_frame(d)
    _doorway(d, HOLLOW if beat.door > 0 else WOOD_LIGHT)
    _door_leaves(d, beat.door)
    if beat.reach is None:
        return img

    bx = round(REACH_START[0] + (REACH_END[0] - REACH_START[0]) * beat.reach)
    by = round(REACH_START[1] + (REACH_END[1] - REACH_START[1]) * beat.reach)
    if beat.reach == 0.0:
        # Peeking: only what the doorway shows.
        peek = Image.new("RGB", (WIDTH, HEIGHT), HOLLOW)
        _bird(ImageDraw.Draw(peek), bx, by, False, 0)
        img.paste(peek, (0, 0), _doorway_mask())
        return img
    _arm(d, DOOR_ANCHOR, (bx + 7, by + 5))
    _bird(d, bx, by, beat.calling, 1 if beat.calling else 0)
    if beat.notes >= 1:
        _note(d, bx - 22, by - 23)
    if beat.notes >= 2:
        _note(d, bx - 11, by - 27)
    return img


def frames() -> list:
    return [frame(i) for i in range(FRAME_COUNT)]
