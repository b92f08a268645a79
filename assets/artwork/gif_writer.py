"""A small GIF encoder: LZW, data sub-blocks and the extension blocks we need.

PIL's own writer chooses the colour-table size, the header version and the
extension blocks by itself; the carried pictures need each of those fixed
(for instance a graphic control block inside a file headed GIF87a), so the
files are put together here byte by byte.
"""
from dataclasses import dataclass, field
import struct

MAX_CODES = 4096  # GIF codes are at most 12 bits wide


@dataclass
class Frame:
    """One image of the file: palette indices, row by row, and its timing."""
    width: int
    height: int
    pixels: bytes                     # width * height palette indices
    delay_cs: int = 0                 # hundredths of a second
    disposal: int = 0                 # 0 unspecified, 1 leave in place, ...
    transparent_index: int | None = None
    interlaced: bool = False
    control_block: bool = True        # write a graphic control extension


@dataclass
class GifFile:
    version: bytes                    # b"87a" or b"89a"
    width: int
    height: int
    palette: list                     # (r, g, b) tuples; padded to 2**n entries
    frames: list = field(default_factory=list)
    loop_count: int | None = None     # NETSCAPE2.0 loop count, 0 = forever
    background_index: int = 0


def table_bits(entries: int) -> int:
    """Bits per index for a colour table holding `entries` colours (1..8)."""
    bits = 1
    while (1 << bits) < entries:
        bits += 1
    if bits > 8:
        raise ValueError("a GIF colour table holds at most 256 colours")
    return bits


def lzw_encode(indices: bytes, min_code_size: int) -> bytes:
    """Variable-width LZW as GIF defines it, least significant bit first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code: int, width: int) -> None:
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    width = min_code_size + 1
    next_code = end + 1
    table: dict = {}
    emit(clear, width)
    if not indices:
        emit(end, width)
    else:
        prefix = indices[0]
        for symbol in indices[1:]:
            key = (prefix << 8) | symbol
            code = table.get(key)
            if code is not None:
                prefix = code
                continue
            emit(prefix, width)
            if next_code < MAX_CODES:
                table[key] = next_code
                next_code += 1
                # The decoder adds its entry one code later than we do, so it
                # widens its codes when our counter has gone one past the limit.
                if next_code > (1 << width) and width < 12:
                    width += 1
            else:
                emit(clear, width)
                table.clear()
                width = min_code_size + 1
                next_code = end + 1
            prefix = symbol
        emit(prefix, width)
        # The decoder may widen after the last code too; stay in step with it.
        if next_code < MAX_CODES:
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        emit(end, width)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def sub_blocks(data: bytes) -> bytes:
    """Data split into length-prefixed blocks of at most 255 bytes, then 0."""
    out = bytearray()
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def interlace_rows(height: int) -> list:
    """Row order of an interlaced image: every 8th from 0, every 8th from 4,
    every 4th from 2, every 2nd from 1."""
    order = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        order.extend(range(start, height, step))
    return order


def _frame_bytes(frame: Frame, min_code_size: int) -> bytes:
    out = bytearray()
    if frame.control_block:
        packed = (frame.disposal & 7) << 2
        if frame.transparent_index is not None:
            packed |= 1
        out += b"\x21\xF9\x04"
        out += struct.pack("<BHB", packed, frame.delay_cs,
                           frame.transparent_index or 0)
        out += b"\x00"
    packed = 0x40 if frame.interlaced else 0
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, frame.width, frame.height, packed)
    rows = interlace_rows(frame.height) if frame.interlaced else range(frame.height)
    w = frame.width
    ordered = b"".join(frame.pixels[r * w:(r + 1) * w] for r in rows)
    out.append(min_code_size)
    out += sub_blocks(lzw_encode(ordered, min_code_size))
    return bytes(out)


def encode(gif: GifFile) -> bytes:
    bits = table_bits(len(gif.palette))
    palette = list(gif.palette) + [(0, 0, 0)] * ((1 << bits) - len(gif.palette))
    out = bytearray(b"GIF" + gif.version)
    # Global table present, 8 bits of colour resolution, unsorted.
    packed = 0x80 | (7 << 4) | (bits - 1)
    out += struct.pack("<HHBBB", gif.width, gif.height, packed, gif.background_index, 0)
    for r, g, b in palette:
        out += bytes((r, g, b))
    if gif.loop_count is not None:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", gif.loop_count) + b"\x00"
    min_code_size = max(2, bits)
    for frame in gif.frames:
        if len(frame.pixels) != frame.width * frame.height:
            raise ValueError("frame pixel count does not match its size")
        if max(frame.pixels) >= len(palette):
            raise ValueError("frame uses an index outside the colour table")
        out += _frame_bytes(frame, min_code_size)
    out += b"\x3B"
    return bytes(out)
