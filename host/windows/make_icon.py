#!/usr/bin/env python3
"""Writes the program's icon: one 256 x 256, 32-bit image stored as PNG inside an .ico file.

    make_icon.py OUT.ico
"""
import struct
import sys
import zlib

SIZE = 256
BRAND = (0x1F, 0x6F, 0x8B)


def pixel(x, y):
    # A filled disc in the brand colour with a lighter ring, on transparency.
    dx, dy = x - SIZE / 2 + 0.5, y - SIZE / 2 + 0.5
    distance = (dx * dx + dy * dy) ** 0.5
    if distance > 120:
        return (0, 0, 0, 0)
    if 70 < distance < 90:
        return (0xFF, 0xFF, 0xFF, 0xFF)
    return BRAND + (0xFF,)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png():
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(rows, 9))
            + png_chunk(b"IEND", b""))


def main():
    image = png()
    directory = struct.pack("<HHH", 0, 1, 1)
    # Width and height 0 mean 256 in an icon directory entry.
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(image), 6 + 16)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + entry + image)


if __name__ == "__main__":
    main()
