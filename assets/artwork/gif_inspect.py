"""Reads back the block structure of a GIF file, to check what was written
without trusting the encoder that wrote it."""
from dataclasses import dataclass, field
import struct


@dataclass
class ImageInfo:
    left: int
    top: int
    width: int
    height: int
    interlaced: bool
    local_table: bool
    delay_cs: int | None = None      # from the graphic control block before it
    disposal: int | None = None
    transparent_index: int | None = None


@dataclass
class GifInfo:
    version: str
    width: int
    height: int
    global_table_size: int           # entries, 0 when there is none
    background_index: int
    loop_count: int | None = None
    images: list = field(default_factory=list)
    control_blocks: int = 0


def _skip_sub_blocks(data: bytes, pos: int) -> int:
    while True:
        n = data[pos]
        pos += 1
        if n == 0:
            return pos
        pos += n


def inspect(data: bytes) -> GifInfo:
    if data[:3] != b"GIF" or data[3:6] not in (b"87a", b"89a"):
        raise ValueError("not a GIF file")
    width, height, packed, background, _ = struct.unpack("<HHBBB", data[6:13])
    table = 2 << (packed & 7) if packed & 0x80 else 0
    info = GifInfo(data[3:6].decode(), width, height, table, background)
    pos = 13 + 3 * table
    pending = None
    while True:
        block = data[pos]
        if block == 0x3B:
            if pos + 1 != len(data):
                raise ValueError("bytes after the trailer")
            return info
        if block == 0x21:
            label = data[pos + 1]
            if label == 0xF9:
                size = data[pos + 2]
                if size != 4:
                    raise ValueError("odd graphic control block")
                packed, delay, index = struct.unpack("<BHB", data[pos + 3:pos + 7])
                pending = (delay, (packed >> 2) & 7, index if packed & 1 else None)
                info.control_blocks += 1
                pos = _skip_sub_blocks(data, pos + 2)
            elif label == 0xFF and data[pos + 3:pos + 14] == b"NETSCAPE2.0":
                info.loop_count = struct.unpack("<H", data[pos + 16:pos + 18])[0]
                pos = _skip_sub_blocks(data, pos + 2)
            else:
                pos = _skip_sub_blocks(data, pos + 2)
        elif block == 0x2C:
            left, top, w, h, packed = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
            image = ImageInfo(left, top, w, h, bool(packed & 0x40), bool(packed & 0x80))
            if pending:
                image.delay_cs, image.disposal, image.transparent_index = pending
                pending = None
            info.images.append(image)
            pos += 10
            if packed & 0x80:
                pos += 3 * (2 << (packed & 7))
            pos = _skip_sub_blocks(data, pos + 1)      # after the LZW code size
        else:
            raise ValueError(f"unknown block 0x{block:02x} at {pos}")
