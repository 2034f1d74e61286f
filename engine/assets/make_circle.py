#!/usr/bin/env python3
"""Writes circle.png: a white disc touching the four edges of a 64 x 64 picture, transparent
outside, its edge smoothed by the share of each pixel the disc covers (4 x 4 samples)."""
import struct
import sys
import zlib

SIZE = 64
SAMPLES = 4


def coverage(x, y):
    r = SIZE / 2.0
    inside = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            px = x + (sx + 0.5) / SAMPLES - r
            py = y + (sy + 0.5) / SAMPLES - r
            inside += px * px + py * py <= r * r
    return inside * 255 // (SAMPLES * SAMPLES)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    rows = b"".join(
        b"\0" + b"".join(bytes((255, 255, 255, coverage(x, y))) for x in range(SIZE)) for y in range(SIZE))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "circle.png")
