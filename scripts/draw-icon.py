#!/usr/bin/env python3
"""Draws the program's icon, a gold ring with a tail on a dark blue tile, as SVG and as a 128 px PNG.

Run from the project folder: python3 scripts/draw-icon.py (writes packaging/quorinell.{svg,png})."""
import math
import struct
import zlib

SIZE = 128
TILE = (4, 4, 124, 124, 22)          # x0, y0, x1, y1, corner radius
RING = (58, 58, 30, 12)              # centre x, centre y, radius, stroke width
TAIL = (78, 78, 102, 102, 12)        # from x, y, to x, y, stroke width
BLUE = (0x1F, 0x3B, 0x63)
GOLD = (0xF2, 0xC1, 0x4E)


def svg():
    x0, y0, x1, y1, r = TILE
    cx, cy, rr, w = RING
    ax, ay, bx, by, tw = TAIL
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">\n'
        f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="#{"%02x%02x%02x" % BLUE}"/>\n'
        f'  <circle cx="{cx}" cy="{cy}" r="{rr}" fill="none" stroke="#{"%02x%02x%02x" % GOLD}" stroke-width="{w}"/>\n'
        f'  <line x1="{ax}" y1="{ay}" x2="{bx}" y2="{by}" stroke="#{"%02x%02x%02x" % GOLD}" '
        f'stroke-width="{tw}" stroke-linecap="round"/>\n'
        '</svg>\n')


def in_tile(x, y):
    x0, y0, x1, y1, r = TILE
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    qx = min(max(x, x0 + r), x1 - r)
    qy = min(max(y, y0 + r), y1 - r)
    return (x - qx) ** 2 + (y - qy) ** 2 <= r * r


def in_gold(x, y):
    cx, cy, rr, w = RING
    if abs(math.hypot(x - cx, y - cy) - rr) <= w / 2:
        return True
    ax, ay, bx, by, tw = TAIL
    t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
    return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) <= tw / 2


def png():
    n = 4  # samples per side of a pixel, for smooth edges
    rows = bytearray()
    for py in range(SIZE):
        rows.append(0)
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x, y = px + (sx + 0.5) / n, py + (sy + 0.5) / n
                    if not in_tile(x, y):
                        continue
                    colour = GOLD if in_gold(x, y) else BLUE
                    for i in range(3):
                        acc[i] += colour[i]
                    acc[3] += 255
            covered = acc[3] // 255
            rgb = [acc[i] // covered if covered else 0 for i in range(3)]
            rows.extend(bytes(rgb + [acc[3] // (n * n)]))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open("packaging/quorinell.svg", "w") as f:
        f.write(svg())
    with open("packaging/quorinell.png", "wb") as f:
        f.write(png())
