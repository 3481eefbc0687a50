"""The one PNG writer of the picture scripts: 8-bit RGBA, no interlace, standard library only."""

import struct
import zlib


def encode_png(width, height, raw):
    """raw holds each row of RGBA pixels preceded by its filter byte (0: none)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
