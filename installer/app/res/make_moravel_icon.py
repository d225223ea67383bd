#!/usr/bin/env python3
"""Draws Moravel's application icon, an open box with an arrow rising out of it, and writes
Moravel.ico: 48, 32 and 16 pixels, each in 4-bit, 8-bit and 24-bit colour.

Run it from anywhere: python3 make_moravel_icon.py [output.ico]
"""
import os
import struct
import sys

SIZES = (48, 32, 16)
DEPTHS = (4, 8, 24)

# Labels of the drawing, bottom to top.
BACKGROUND, BOX_INSIDE, BOX_FRONT, ARROW = range(4)

# The standard 16-colour palette of 4-bit icons.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def inside_arrow(x, y):
    if 0.40 <= x <= 0.60 and 0.30 <= y <= 0.70:
        return True  # shaft
    if 0.06 <= y <= 0.36:  # head: apex at the top, base at y = 0.36
        half = 0.30 * (y - 0.06) / 0.30
        return abs(x - 0.5) <= half
    return False


def label_at(x, y):
    if inside_arrow(x, y):
        return ARROW
    if 0.10 <= x <= 0.90 and 0.58 <= y <= 0.94:
        return BOX_FRONT
    # The open top, seen slightly from above: a band narrower at the back.
    if 0.46 <= y < 0.58:
        inset = 0.10 + 0.08 * (0.58 - y) / 0.12
        return BOX_INSIDE if inset <= x <= 1.0 - inset else BACKGROUND
    return BACKGROUND


def base_colour(label, x, y, depth):
    if label == BOX_FRONT:
        if depth == 24:  # warm cardboard, lighter at the top
            t = (y - 0.58) / 0.36
            return (int(224 - 48 * t), int(176 - 44 * t), int(96 - 40 * t))
        return (192, 128, 64) if depth == 8 else (128, 128, 0)
    if label == BOX_INSIDE:
        return (112, 72, 32) if depth != 4 else (128, 0, 0)
    if label == ARROW:
        if depth == 24:  # highlight on the left half
            return (40, 200, 72) if x < 0.5 else (24, 160, 56)
        return (32, 176, 64) if depth == 8 else (0, 128, 0)
    return (0, 0, 0)


def edge_colour(label, depth):
    if label == ARROW:
        return (0, 80, 24) if depth != 4 else (0, 0, 0)
    return (72, 40, 16) if depth != 4 else (0, 0, 0)


def render(size, depth):
    """Rows top to bottom of (rgb, opaque)."""
    labels = [[label_at((c + 0.5) / size, (r + 0.5) / size) for c in range(size)] for r in range(size)]
    rows = []
    for r in range(size):
        row = []
        for c in range(size):
            label = labels[r][c]
            if label == BACKGROUND:
                row.append(((0, 0, 0), False))
                continue
            edge = False
            for dr, dc in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                rr, cc = r + dr, c + dc
                neighbour = labels[rr][cc] if 0 <= rr < size and 0 <= cc < size else BACKGROUND
                # The arrow is outlined against everything; the box only against the background
                # and against its own other face.
                if neighbour != label and (label == ARROW or neighbour != ARROW):
                    edge = True
            colour = edge_colour(label, depth) if edge else base_colour(label, (c + 0.5) / size, (r + 0.5) / size, depth)
            row.append((colour, True))
        rows.append(row)
    return rows


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


def padded(data):
    return data + b"\0" * (-len(data) % 4)


def bitmap(size, depth):
    rows = render(size, depth)
    if depth == 4:
        palette = VGA16
    elif depth == 8:
        palette = [(0, 0, 0)]
        for row in rows:
            for colour, _ in row:
                if colour not in palette:
                    palette.append(colour)
        palette += [(0, 0, 0)] * (256 - len(palette))
    else:
        palette = []

    xor = b""
    mask = b""
    for row in reversed(rows):  # bottom-up
        if depth == 24:
            line = b"".join(bytes((b, g, r)) for (r, g, b), _ in row)
        else:
            indexes = [nearest(palette, colour) for colour, _ in row]
            if depth == 8:
                line = bytes(indexes)
            else:
                line = bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, size, 2))
        xor += padded(line)
        bits = 0
        mask_line = b""
        for i, (_, opaque) in enumerate(row):
            bits = (bits << 1) | (0 if opaque else 1)
            if i % 8 == 7:
                mask_line += bytes((bits,))
                bits = 0
        mask += padded(mask_line)

    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, depth, 0, len(xor) + len(mask), 0, 0,
                         len(palette), 0)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + colours + xor + mask


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "Moravel.ico")
    images = [(size, depth, bitmap(size, depth)) for size in SIZES for depth in DEPTHS]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, depth, image in images:
        data += struct.pack("<BBBBHHII", size, size, 16 if depth == 4 else 0, 0, 1, depth, len(image), offset)
        offset += len(image)
    data += b"".join(image for _, _, image in images)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
