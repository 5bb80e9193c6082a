#!/usr/bin/env python3
"""Writes the seventeen built-in palette strips of the retro look (n x 1 PNGs)."""
import colorsys
import struct
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(name, colours, grey=False):
    w = len(colours)
    if grey:
        row = bytes([0]) + bytes(c[0] for c in colours)
        ihdr = struct.pack(">IIBBBBB", w, 1, 8, 0, 0, 0, 0)
    else:
        row = bytes([0]) + b"".join(bytes(c) for c in colours)
        ihdr = struct.pack(">IIBBBBB", w, 1, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(row, 9)) + chunk(b"IEND", b"")
    with open(name + ".png", "wb") as f:
        f.write(png)


def ramp(a, b, n):
    return [tuple(round(a[k] + (b[k] - a[k]) * i / (n - 1)) for k in range(3)) for i in range(n)]


def hues(n, s, v, start=0.0):
    return [tuple(round(255 * x) for x in colorsys.hsv_to_rgb((start + i / n) % 1.0, s, v)) for i in range(n)]


write("bw2", [(0, 0, 0), (255, 255, 255)])
write("grey4", ramp((0, 0, 0), (255, 255, 255), 4))
write("handheld4", [(15, 56, 15), (48, 98, 48), (139, 172, 15), (155, 188, 15)])
write("cyan4", [(0, 0, 0), (85, 255, 255), (255, 85, 255), (255, 255, 255)])
write("redgreen4", [(0, 0, 0), (85, 255, 85), (255, 85, 85), (255, 255, 85)])
write("amber4", ramp((20, 8, 0), (255, 176, 0), 4))
write("sepia8", ramp((30, 18, 8), (240, 220, 180), 8))
write("warm8", ramp((40, 0, 0), (255, 230, 120), 8))
write("cold8", ramp((0, 0, 40), (180, 230, 255), 8))
write("pastel8", hues(8, 0.35, 0.95))
write("dusk16", ramp((10, 5, 30), (250, 160, 120), 16))
write("earth16", ramp((25, 20, 10), (200, 180, 120), 8) + ramp((40, 60, 20), (150, 200, 90), 8))
write("neon16", [(0, 0, 0)] + hues(15, 1.0, 1.0))
write("ocean16", ramp((0, 10, 30), (120, 220, 255), 16))
write("forest16", ramp((5, 20, 5), (170, 230, 120), 16))
write("rainbow16", hues(16, 0.8, 0.9, 0.02))
write("grey32", [(v, v, v) for v in (round(255 * i / 31) for i in range(32))], grey=True)
