#!/usr/bin/env python3
"""Draws the program's icons and writes them as ICO data.

  res/quorvane.ico               the program icon (48, 32, 24, 16 px, 256 colours)
  ui/choose_file_icon_data.cpp   the choose-file button's folder (16 px, 24 bit)

Both outputs are committed; run this after changing a picture:
  python3 tools/make_icons.py [SOURCE_DIR]
"""
import struct
import sys
from pathlib import Path

# --- the folder of the choose-file button ---------------------------------
FOLDER = [
    "................",
    "................",
    ".######.........",
    "#hhhhhh#........",
    "#yyyyyyy#######.",
    "#hhhhhhhhhhhhhh#",
    "#yyyyyyyyyyyyyy#",
    "#yyyyyyyyyyyyyy#",
    "#yyyyyyyyyyyyyy#",
    "#yyyyyyyyyyyyyy#",
    "#yyyyyyyyyyyyyy#",
    "#yyyyyyyyyyyyyy#",
    "#ssssssssssssss#",
    "################",
    "................",
    "................",
]
FOLDER_COLOURS = {  # RGB
    "#": (0x5A, 0x3A, 0x10),  # dark brown outline
    "y": (0xFF, 0xD2, 0x3C),  # yellow
    "h": (0xFF, 0xEA, 0x8C),  # light edge
    "s": (0xD9, 0xA8, 0x1E),  # shade along the bottom
}


def bitmap_header(size, bits, image_bytes, colours_used):
    # An icon image's height counts the colour rows and the mask rows.
    return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, image_bytes, 0, 0,
                       colours_used, 0)


def mask_rows(size, transparent):
    stride = ((size + 31) // 32) * 4
    rows = b""
    for y in reversed(range(size)):
        row = bytearray(stride)
        for x in range(size):
            if transparent(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        rows += bytes(row)
    return rows


def ico_file(images):
    """images: list of (size, bits, image bytes)."""
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, image in images:
        colour_count = 0 if bits >= 8 else 1 << bits
        data += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count, 0, 1, bits,
                            len(image), offset)
        offset += len(image)
    for _, _, image in images:
        data += image
    return data


def folder_image():
    size = 16
    pixels = b""
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b = FOLDER_COLOURS.get(FOLDER[y][x], (0, 0, 0))
            pixels += bytes((b, g, r))
    mask = mask_rows(size, lambda x, y: FOLDER[y][x] == ".")
    return bitmap_header(size, 24, len(pixels) + len(mask), 0) + pixels + mask


# --- the program icon: a sheet of declaration lines with a folder badge ---
PALETTE = [
    (0, 0, 0),
    (0x40, 0x40, 0x48),  # 1 outline
    (0xFF, 0xFF, 0xFF),  # 2 sheet
    (0xD8, 0xD8, 0xE0),  # 3 folded corner
    (0x20, 0x58, 0xC0),  # 4 declaration lines
    (0x5A, 0x3A, 0x10),  # 5 folder outline
    (0xFF, 0xD2, 0x3C),  # 6 folder
]


def program_pixels(size):
    """Palette index per pixel, None for transparent."""
    def unit(i):
        return (i + 0.5) / size

    def on_sheet(x, y):
        u, v = unit(x), unit(y)
        if not (0.14 <= u <= 0.80 and 0.04 <= v <= 0.96):
            return False
        return (u - 0.62) <= (v - 0.04)  # the top right corner is folded away

    grid = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if on_sheet(x, y):
                grid[y][x] = 2
    for y in range(size):
        for x in range(size):
            if grid[y][x] is None:
                continue
            edge = any(not (0 <= x + dx < size and 0 <= y + dy < size) or grid[y + dy][x + dx] is None
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            u, v = unit(x), unit(y)
            if edge:
                grid[y][x] = 1
            elif u > 0.60 and v < 0.24 and (u - 0.62) <= (v - 0.04) + 1.0 / size and u - 0.60 < v:
                grid[y][x] = 3
    thickness = max(1, size // 16)
    for row, (start, stop) in enumerate(((0.26, 0.66), (0.26, 0.58), (0.26, 0.70), (0.26, 0.50))):
        top = int((0.28 + 0.15 * row) * size)
        for y in range(top, top + thickness):
            for x in range(size):
                if start <= unit(x) <= stop and grid[y][x] == 2:
                    grid[y][x] = 4
    # The folder badge at the bottom right, drawn over the sheet.
    left, top, right, bottom = 0.50, 0.62, 0.98, 0.96
    for y in range(size):
        for x in range(size):
            u, v = unit(x), unit(y)
            in_tab = left <= u <= left + 0.20 and top - 0.08 <= v < top
            in_body = left <= u <= right and top <= v <= bottom
            if in_tab or in_body:
                grid[y][x] = 6
    for y in range(size):
        for x in range(size):
            if grid[y][x] != 6:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < size and 0 <= ny < size) or grid[ny][nx] not in (6, 5):
                    grid[y][x] = 5
                    break
    return grid


def program_image(size):
    grid = program_pixels(size)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    palette += bytes(4 * (256 - len(PALETTE)))
    stride = (size + 3) // 4 * 4
    pixels = b""
    for y in reversed(range(size)):
        row = bytes(grid[y][x] or 0 for x in range(size))
        pixels += row + bytes(stride - size)
    mask = mask_rows(size, lambda x, y: grid[y][x] is None)
    return bitmap_header(size, 8, len(palette) + len(pixels) + len(mask), 256) + palette + pixels + mask


def cpp_array(data):
    lines = []
    for i in range(0, len(data), 12):
        lines.append("    " + " ".join("0x%02X," % b for b in data[i:i + 12]))
    return "\n".join(lines)


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    program = ico_file([(s, 8, program_image(s)) for s in (48, 32, 24, 16)])
    (root / "res").mkdir(exist_ok=True)
    (root / "res" / "quorvane.ico").write_bytes(program)

    folder = ico_file([(16, 24, folder_image())])
    assert len(folder) == 894, len(folder)
    (root / "ui").mkdir(exist_ok=True)
    (root / "ui" / "choose_file_icon_data.cpp").write_text(
        "// Generated by tools/make_icons.py from its FOLDER picture; do not edit.\n"
        "// Twelve bytes a row, as generated, not as a formatter would lay them out.\n"
        "// clang-format off\n"
        "#include \"ui/choose_file_icon.h\"\n\n"
        "namespace quorvane::ui {\n\n"
        "const unsigned char kChooseFileIconData[] = {\n"
        + cpp_array(folder) + "\n};\n"
        "const std::size_t kChooseFileIconSize = sizeof kChooseFileIconData;\n\n"
        "}  // namespace quorvane::ui\n")


if __name__ == "__main__":
    main()
