#!/usr/bin/python3
"""Writes Pixwell's test pictures into pixwell/pictures/ and, beside each,
the pixels an independent decoder reads from it (<name>.ppm: RGB, top row
first). The kinds the fuzz targets should start from are also copied into
fuzz/corpus/bmp/ and fuzz/corpus/jpeg/.

Needs Debian's imagemagick, libjpeg-turbo-progs and python3-pil, and is run
with Debian's Python (/usr/bin/python3), which has Pillow:
    apt-get install imagemagick libjpeg-turbo-progs python3-pil
    tools/make_pixwell_pictures.py
Its output is committed; the tests read the committed bytes, so every build
compares the same files with the same pixels.

Most pictures are made by ImageMagick and cjpeg; what they cannot write
(RLE4, RLE deltas and absolute runs, 16-bit files without masks or with a
palette, bit fields that are not whole bytes, stray bytes in JPEGs) is
written here byte by byte.

The reference is Pillow, except where Pillow shows a picture differently
from Windows; there the reference follows Windows:
- 16-bit pixels: Pillow widens a 5-bit channel v to v*255//31, Windows
  repeats its top bits (v<<3 | v>>2; 6 bits: v<<2 | v>>4), which differs by
  one in some values. The reference takes the channel values Pillow read and
  widens them as Windows does.
- RLE files with deltas or RLE4 absolute runs of odd length: Pillow 9.4
  skips two bytes too many after a delta and drops the last pixel of such a
  run. ImageMagick reads them as Windows does (pixels a delta skips keep
  colour index 0), so it is the reference for these.
- Bit fields Pillow refuses (4-4-4, 32-bit fields that are not whole
  bytes): computed here as Windows shows them: a field of 8 bits or more
  gives its top 8 bits, a shorter one is widened by repeating its top bits
  once. ImageMagick widens 4-bit fields without repeating them.
For every picture both decoders can read, the two readings are compared and
any difference named. The player's tests (player/drawn_pictures_test.cpp)
also compare every bitmap with what the platform's GDI draws from the file.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "pixwell", "pictures")
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
work = tempfile.mkdtemp(prefix="pixwell_pictures_")


def run(*args):
    subprocess.run(args, check=True)


def ppm(width, height, rgb):
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def source(name, width, height, pixel):
    """A PPM in the scratch folder, pixel(x, y) -> (r, g, b), y from the top."""
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(ppm(width, height, [v for y in range(height) for x in range(width) for v in pixel(x, y)]))
    return path


EIGHT = [(0, 0, 0), (255, 255, 255), (200, 30, 30), (30, 160, 60), (40, 60, 200), (240, 200, 40),
         (120, 120, 120), (150, 40, 170)]


def runs_and_noise(x, y):
    """Eight colours: long runs on the left, a busy pattern on the right."""
    if x < 11:
        return EIGHT[(y // 3 + (x >= 6)) % 8]
    return EIGHT[(x * 5 + y * 3 + (x * y) % 3) % 8]


def forty_colours(x, y):
    return ((x * 40) % 256, (y * 60) % 256, ((x // 4) * 90 + y * 20) % 256)


def smooth(x, y):
    """Gradients with a hard-edged block: what photos and drawings mix."""
    if 12 <= x < 20 and 6 <= y < 14:
        return (250, 250, 30)
    return (x * 255 // 32, y * 255 // 20, (x * 7 + y * 5) % 256)


def pillow_rgb(path):
    image = Image.open(path)
    image.load()
    return image.size, image.convert("RGB").tobytes()


def magick_rgb(path):
    # ImageMagick reads the run-length files here whole but still says
    # "unexpected end-of-file" after the end-of-bitmap escape: its exit
    # code is not looked at, the size of what it wrote is.
    out = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True).stdout
    magic, width, height, depth, rgb = out.split(maxsplit=4)
    width, height = int(width), int(height)
    assert magic == b"P6" and depth == b"255" and len(rgb) == width * height * 3, path
    return (width, height), rgb


def windows_widen(value, bits):
    """How Windows shows a bit field of `bits` bits as an 8-bit channel."""
    if bits >= 8:
        return value >> (bits - 8)
    wide = value << (8 - bits)
    return (wide | wide >> bits) & 0xFF


def pillow_16bit(path, bits):
    """Pillow's reading of a 16-bit picture, widened as Windows does.
    `bits` are the red, green and blue field widths."""
    size, rgb = pillow_rgb(path)
    out = bytearray()
    for i, v in enumerate(rgb):
        n = bits[i % 3]
        out.append(windows_widen(round(v * ((1 << n) - 1) / 255), n))
    return size, bytes(out)


def compare(name, first, second, why=""):
    """Names the pixels where two readings of a picture differ, and by how
    much a channel differs at most."""
    (size, a), (other, b) = first, second
    if size != other or len(a) != len(b):
        print(f"{name}: the two readings differ in size{why}")
    elif a != b:
        pixels = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
        most = max(abs(x - y) for x, y in zip(a, b))
        print(f"{name}: the two readings differ in {pixels} pixels, by up to {most}{why}")


def keep(name, data, reference, corpus=None):
    """Writes a picture and its reference pixels; `corpus` copies it into
    that fuzz target's seeds."""
    write(name, data)
    (width, height), rgb = reference
    assert len(rgb) == width * height * 3, name
    write(os.path.splitext(name)[0] + ".ppm", ppm(width, height, rgb))
    if corpus:
        shutil.copyfile(os.path.join(OUT, name), os.path.join(CORPUS, corpus, name))


def made(path):
    with open(path, "rb") as f:
        return f.read()


# ---------------------------------------------------------------- BMP

def bmp(width, height, bits, pixels, compression=0, table=(), masks=None, header=40, top_down=False,
        colours_used=None):
    """A Windows bitmap file: `table` of (r, g, b); `masks` stored behind a
    40-byte header or inside a larger one; `pixels` already encoded."""
    extra = b""
    info = struct.pack("<IiiHHIIiiII", header, width, -height if top_down else height, 1, bits, compression,
                       len(pixels), 2835, 2835, len(table) if colours_used is None else colours_used, 0)
    if header > 40:
        info += struct.pack("<III", *(masks or (0, 0, 0))) + bytes(header - 52)
    elif masks:
        extra = struct.pack("<III", *masks)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    offset = 14 + len(info) + len(extra) + len(colours)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + extra + colours + pixels


def rows(width, height, bits, value, top_down=False):
    """Uncompressed rows, bottom row first unless `top_down`; value(x, y)
    with y from the top."""
    out = b""
    for y in range(height) if top_down else reversed(range(height)):
        if bits == 16:
            line = b"".join(struct.pack("<H", value(x, y)) for x in range(width))
        elif bits == 32:
            line = b"".join(struct.pack("<I", value(x, y)) for x in range(width))
        out += line + bytes(-len(line) % 4)
    return out


def sixteen(x, y):
    r, g, b = smooth(x, y)
    return r >> 3 << 10 | g >> 3 << 5 | b >> 3


PALETTE16 = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255),
             (255, 0, 255), (128, 0, 0), (0, 128, 0), (0, 0, 128), (128, 128, 0), (0, 128, 128), (128, 0, 128),
             (192, 192, 192), (128, 128, 128)]


def rle8_escapes():
    """13 x 7, rows from the bottom: encoded and absolute runs of odd and
    even length (padded to 16 bits), two deltas, end of line, and an end
    of bitmap that leaves the rest of the top row at index 0."""
    s = bytes([5, 1, 0, 3, 2, 3, 4, 0, 5, 5, 0, 0])             # row 0
    s += bytes([0, 4, 6, 7, 8, 9, 0, 2, 2, 0, 4, 10, 0, 0])      # row 1: skips 2 pixels, 3 stay at 0
    s += bytes([0, 2, 3, 2])                                     # row 2 to (3, 4): rows 2 and 3 stay at 0
    s += bytes([3, 11, 0, 5, 12, 13, 14, 15, 1, 0, 0, 0])        # row 4
    s += bytes([13, 3, 0, 0])                                    # row 5: a run that fills the row
    s += bytes([0, 6, 4, 5, 6, 7, 8, 9, 0, 1])                   # row 6, then end of bitmap
    return bmp(13, 7, 8, s, compression=1, table=PALETTE16)


def rle4_escapes():
    """11 x 5 with 4-bit runs: two-colour encoded runs, absolute runs of
    odd and even length (3 and 5 pixels: 2 and 3 bytes, the latter padded),
    a delta over two rows, end of line, end of bitmap."""
    s = bytes([7, 0x12, 0, 3, 0x34, 0x50, 1, 0x60, 0, 0])                 # row 0
    s += bytes([0, 5, 0x78, 0x9A, 0xB0, 0, 0, 2, 2, 1])                  # row 1 to (7, 2)
    s += bytes([4, 0xCD, 0, 0])                                          # row 2
    s += bytes([0, 4, 0xEF, 0x12, 7, 0x33, 0, 0])                        # row 3
    s += bytes([2, 0x45, 0, 1])                                          # row 4, end of bitmap
    return bmp(11, 5, 4, s, compression=2, table=PALETTE16)


def bitmaps():
    runs = source("runs.ppm", 23, 13, runs_and_noise)
    many = source("forty.ppm", 23, 13, forty_colours)
    photo = source("smooth.ppm", 23, 13, smooth)
    out = os.path.join(work, "out.bmp")

    def magick(name, src, *options, reference=None, corpus="bmp"):
        run("convert", src, *options)
        data = made(out)
        write(name, data)
        pillow = pillow_rgb(os.path.join(OUT, name))
        compare(name, pillow, magick_rgb(os.path.join(OUT, name)),
                " (16-bit channels: the reference widens them as Windows does)" if reference else "")
        keep(name, data, reference(os.path.join(OUT, name)) if reference else pillow, corpus)

    # Run-length 8-bit as ImageMagick writes it: encoded runs, end of line.
    magick("rle8_magick.bmp", runs, "-type", "palette", "-compress", "RLE", "bmp3:" + out)
    # 16-bit with masks in a version 5 header.
    magick("rgb565_magick.bmp", photo, "-define", "bmp:subtype=RGB565", "bmp:" + out,
           reference=lambda p: pillow_16bit(p, (5, 6, 5)))
    magick("rgb555_fields_magick.bmp", photo, "-define", "bmp:subtype=RGB555", "bmp:" + out,
           reference=lambda p: pillow_16bit(p, (5, 5, 5)))
    # OS/2 1.x: 12-byte header, 3-byte palette entries.
    magick("os2_1bit.bmp", photo, "-monochrome", "bmp2:" + out, corpus=None)
    magick("os2_4bit.bmp", runs, "-type", "palette", "bmp2:" + out)
    magick("os2_8bit.bmp", many, "-type", "palette", "bmp2:" + out)
    magick("os2_24bit.bmp", photo, "-type", "truecolor", "bmp2:" + out, corpus=None)

    # 24-bit 23 pixels wide: 69 bytes of pixels and 3 of padding a row; the
    # file ends right after the last row's pixels.
    run("convert", photo, "-type", "truecolor", "bmp3:" + out)
    whole = made(out)
    keep("no_last_padding.bmp", whole[:-3], pillow_rgb(out), "bmp")

    # Run-length files with every escape. Pillow misreads these (see above).
    for name, data in (("rle8_escapes.bmp", rle8_escapes()), ("rle4_escapes.bmp", rle4_escapes())):
        write(name, data)
        compare(name, pillow_rgb(os.path.join(OUT, name)), magick_rgb(os.path.join(OUT, name)),
                " (Pillow's misreading; ImageMagick is the reference)")
        keep(name, data, magick_rgb(os.path.join(OUT, name)), "bmp")

    # 16-bit 5-5-5 without masks, plain and with a palette stored after the header.
    plain = bmp(11, 6, 16, rows(11, 6, 16, sixteen))
    keep("rgb555.bmp", plain, pillow_16bit_bytes("rgb555.bmp", plain, (5, 5, 5)), "bmp")
    with_table = bmp(11, 6, 16, rows(11, 6, 16, sixteen), table=[(1, 2, 3), (4, 5, 6), (7, 8, 9)])
    keep("rgb555_palette.bmp", with_table, pillow_16bit_bytes("rgb555_palette.bmp", with_table, (5, 5, 5)))
    # 5-6-5 masks behind a version 3 header.
    fields565 = bmp(11, 6, 16, rows(11, 6, 16, lambda x, y: rgb565(smooth(x, y))), compression=3,
                    masks=(0xF800, 0x07E0, 0x001F))
    keep("rgb565_v3.bmp", fields565, pillow_16bit_bytes("rgb565_v3.bmp", fields565, (5, 6, 5)))

    # Fields Pillow does not read: computed as Windows shows them.
    def fielded(name, width, height, bits, masks, value, **options):
        data = bmp(width, height, bits, rows(width, height, bits, value, options.get("top_down", False)),
                   compression=3, masks=masks, **options)
        rgb = bytearray()
        for y in range(height):
            for x in range(width):
                for mask in masks:
                    shift = (mask & -mask).bit_length() - 1
                    rgb.append(windows_widen((value(x, y) & mask) >> shift, bin(mask).count("1")))
        write(name, data)
        compare(name, ((width, height), bytes(rgb)), magick_rgb(os.path.join(OUT, name)),
                " (ImageMagick widens fields otherwise; the reference is computed as Windows shows them)")
        keep(name, data, ((width, height), bytes(rgb)), "bmp")

    # 4-4-4 with a palette after the masks.
    fielded("rgb444_palette.bmp", 11, 6, 16, (0x0F00, 0x00F0, 0x000F),
            lambda x, y: (x * 3 + y) % 16 << 8 | (x + y * 5) % 16 << 4 | (x * y) % 16,
            table=[(10, 20, 30), (40, 50, 60)])
    # 32-bit 10-10-10 behind a version 3 header.
    fielded("rgb101010.bmp", 9, 5, 32, (0x3FF00000, 0x000FFC00, 0x000003FF),
            lambda x, y: (x * 113 + y * 7) % 1024 << 20 | (x * 37 + y * 301) % 1024 << 10 | (x * y * 61) % 1024)
    # 32-bit blue 10, green 11, red 11 bits (red lowest) in a version 4 header, rows top-down.
    fielded("bgr101111_v4.bmp", 9, 5, 32, (0x000007FF, 0x003FF800, 0xFFC00000),
            lambda x, y: (x * 229 + y * 3) % 2048 | (x * 77 + y * 400) % 2048 << 11 | (x * 100 + y * 9) % 1024 << 22,
            header=108, top_down=True)


def rgb565(colour):
    r, g, b = colour
    return r >> 3 << 11 | g >> 2 << 5 | b >> 3


def pillow_16bit_bytes(name, data, bits):
    write(name, data)
    return pillow_16bit(os.path.join(OUT, name), bits)


# ---------------------------------------------------------------- JPEG

def after_scan(data, sos):
    """Offset of the first marker after the entropy data of the scan whose
    SOS marker is at `sos` (stuffed bytes and restart markers are data)."""
    i = sos + 2 + struct.unpack(">H", data[sos + 2:sos + 4])[0]
    while not (data[i] == 0xFF and data[i + 1] not in (0x00, 0xFF) and not 0xD0 <= data[i + 1] <= 0xD7):
        i += 1
    return i


def insert(data, at, extra):
    return data[:at] + extra + data[at:]


def jpegs():
    photo = source("photo.ppm", 33, 21, smooth)
    out = os.path.join(work, "out.jpg")

    def cjpeg(*options):
        run("cjpeg", *options, "-outfile", out, photo)
        return made(out)

    baseline = cjpeg("-quality", "85")
    progressive = cjpeg("-quality", "85", "-progressive")
    arithmetic = cjpeg("-quality", "85", "-arithmetic")
    restarts = cjpeg("-quality", "85", "-restart", "1")
    run("convert", photo, "-quality", "80", "-sampling-factor", "2x1", "-interlace", "Plane", out)
    magick_progressive = made(out)

    def kept(name, data, corpus="jpeg", same_as=None):
        write(name, data)
        reference = pillow_rgb(os.path.join(OUT, name))
        if same_as is not None:
            write("scratch.jpg", same_as)
            assert pillow_rgb(os.path.join(OUT, "scratch.jpg")) == reference, name
            os.remove(os.path.join(OUT, "scratch.jpg"))
        keep(name, data, reference, corpus)

    # The bases; the tests derive padded and cut files from them.
    kept("baseline.jpg", baseline, corpus=None)
    kept("progressive.jpg", progressive, corpus=None)
    kept("arithmetic.jpg", arithmetic)
    kept("magick_progressive_422.jpg", magick_progressive, corpus=None)

    # Stray bytes in front of a marker of the header (here the first
    # quantisation table), in front of the end of the image, between two
    # scans of a progressive file, and in front of a restart marker. Behind
    # entropy-coded data there are more of them than libjpeg's bit buffer
    # takes in ahead, so libjpeg finds them whatever its word size.
    stray = b"stray bytes, no marker"
    tables = baseline.index(b"\xFF\xDB")
    kept("stray_before_table.jpg", insert(baseline, tables, b"\x00\x13\x37"), same_as=baseline)
    kept("stray_before_end.jpg", insert(baseline, len(baseline) - 2, stray), same_as=baseline)
    between = after_scan(progressive, progressive.index(b"\xFF\xDA"))
    kept("stray_between_scans.jpg", insert(progressive, between, stray), same_as=progressive)
    sos = restarts.index(b"\xFF\xDA")
    first_restart = next(i for i in range(sos + 4, len(restarts) - 1)
                         if restarts[i] == 0xFF and 0xD0 <= restarts[i + 1] <= 0xD7)
    kept("stray_before_restart.jpg", insert(restarts, first_restart, stray), same_as=restarts)
    # A JFIF 2.01 header.
    app0 = baseline.index(b"JFIF\x00")
    kept("jfif_2_01.jpg", baseline[:app0 + 5] + b"\x02\x01" + baseline[app0 + 7:], same_as=baseline)


def main():
    if not shutil.which("convert") or not shutil.which("cjpeg"):
        sys.exit("needs imagemagick and libjpeg-turbo-progs (apt-get install imagemagick libjpeg-turbo-progs)")
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    bitmaps()
    jpegs()
    shutil.rmtree(work)


main()
