#!/usr/bin/python3
"""Draws the shipped fallback banner (install/IniFile/reklam.gif): a small looping animated GIF.

Only the standard library: the frames are drawn into palette indices and written with our own
GIF (LZW) writer. Tests use the same script to make banners of other sizes and colours.

    make-banner.py OUT.gif [--size 470x60] [--text "LORVAN 2.0"] [--hue cyan|orange] [--frames 12]
"""
import argparse
import struct

# 5 x 7 capitals and digits, enough for the banner's words.
GLYPHS = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '.': ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ' ': ["00000"] * 7,
}

HUES = {
    # background from, background to, highlight, text
    'cyan': ((0x0b, 0x55, 0x66), (0x35, 0xb3, 0xcf), (0xe8, 0xf8, 0xfb), (0xff, 0xff, 0xff)),
    'orange': ((0x80, 0x3a, 0x08), (0xf0, 0x8a, 0x24), (0xff, 0xf0, 0xd8), (0xff, 0xff, 0xff)),
}
SHADES = 24  # background shades; then highlight shades and the text colour


def palette_for(hue):
    start, end, light, text = HUES[hue]
    colours = []
    for i in range(SHADES):
        t = i / (SHADES - 1)
        colours.append(tuple(round(a + (b - a) * t) for a, b in zip(start, end)))
    for i in range(SHADES):  # the same shades lightened, for the moving highlight
        base = colours[i]
        colours.append(tuple(round(c + (l - c) * 0.45) for c, l in zip(base, light)))
    colours.append(text)
    while len(colours) < 64:
        colours.append((0, 0, 0))
    return colours


def draw_frame(width, height, text, frame, frames):
    text_index = 2 * SHADES
    pixels = bytearray(width * height)
    centre = (frame / frames) * (width + 120) - 60
    for y in range(height):
        for x in range(width):
            shade = min(SHADES - 1, (x * (SHADES - 1)) // max(1, width - 1))
            lit = abs((x + (height - y) * 0.5) - centre) < 30
            pixels[y * width + x] = shade + (SHADES if lit else 0)
    scale = max(1, min(height // 9, width // (6 * max(1, len(text)) + 1)))
    text_w = len(text) * 6 * scale - scale
    left = (width - text_w) // 2
    top = (height - 7 * scale) // 2
    for n, ch in enumerate(text):
        rows = GLYPHS.get(ch.upper(), GLYPHS[' '])
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit != '1':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        px = left + (n * 6 + gx) * scale + dx
                        py = top + gy * scale + dy
                        if 0 <= px < width and 0 <= py < height:
                            pixels[py * width + px] = text_index
    return pixels


def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = nbits = 0
    size = min_size + 1

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    table = {bytes([i]): i for i in range(clear)}
    nxt = end + 1
    emit(clear)
    w = bytes([indices[0]])
    for k in indices[1:]:
        wk = w + bytes([k])
        if wk in table:
            w = wk
            continue
        emit(table[w])
        if nxt < 4096:
            table[wk] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            nxt = end + 1
            size = min_size + 1
        w = bytes([k])
    emit(table[w])
    emit(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def write_gif(path, width, height, colours, frames, delay_cs):
    depth = 6  # 64 colours
    out = bytearray(b'GIF89a')
    out += struct.pack('<HHBBB', width, height, 0x80 | ((depth - 1) << 4) | (depth - 1), 0, 0)
    for c in colours[:1 << depth]:
        out += bytes(c)
    out += b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00'  # loop for ever
    for pixels in frames:
        out += b'\x21\xf9\x04' + struct.pack('<BHBB', 0x04, delay_cs, 0, 0)
        out += b'\x2c' + struct.pack('<HHHHB', 0, 0, width, height, 0)
        out.append(depth)
        out += sub_blocks(lzw(pixels, depth))
    out += b'\x3b'
    with open(path + '.tmp', 'wb') as f:
        f.write(out)
    import os
    os.replace(path + '.tmp', path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('out')
    ap.add_argument('--size', default='470x60')
    ap.add_argument('--text', default='LORVAN 2.0')
    ap.add_argument('--hue', default='cyan', choices=sorted(HUES))
    ap.add_argument('--frames', type=int, default=12)
    a = ap.parse_args()
    width, height = (int(v) for v in a.size.lower().split('x'))
    frames = [draw_frame(width, height, a.text, i, a.frames) for i in range(a.frames)]
    write_gif(a.out, width, height, palette_for(a.hue), frames, 12)


if __name__ == '__main__':
    main()
