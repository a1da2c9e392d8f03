"""Drawing core of the placeholder art: one colour table, bit-row masks, a pen with a figure
transform, 1-pixel outlines, palette PNG output and a 5x8 bitmap font.

Masks are lists of Python ints, one per canvas row, bit x set where pixel x is covered: unions,
intersections and the 1-pixel dilation that makes outlines are a few integer operations per row.
"""
import math
import struct
import zlib

# ---------------------------------------------------------------- colours
# Colours are RGBA tuples from the named tones below and their shades; each canvas keeps the
# palette of the colours painted on it (a sprite never needs more than a few dozen).


def _rgba(c):
    return c if len(c) == 4 else (c[0], c[1], c[2], 255)


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


def mix(a, b, t):
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(3)) + (a[3],)


def dark(c, k=0.7):
    """The shade tone of a colour (a little cooler than a plain darkening)."""
    return (int(c[0] * k * 0.95), int(c[1] * k * 0.97), min(255, int(c[2] * k * 1.05 + 6)), c[3])


def lite(c, k=0.35):
    return mix(c, (255, 250, 235, 255), k)


def alpha(c, a):
    return (c[0], c[1], c[2], a)


OUTLINE = hexc("1d1a24")
SHADOW_SOFT = (12, 14, 20, 56)
SHADOW_CORE = (12, 14, 20, 96)
WHITE = hexc("f4f1e8")
BLACK = hexc("262430")

# Materials shared by every kind of sprite, so wood is one wood and steel one steel everywhere.
WOOD = hexc("9a6234")
WOOD_END = hexc("e3b87a")
PLANK = hexc("c08a52")
METAL = hexc("5d6470")
STEEL = hexc("b0b9c3")
IRON = hexc("8a96a4")
GLASS = hexc("9fd8f0")
RED = hexc("d83a34")
YELLOW = hexc("f4cc3a")
ORANGE = hexc("f08a2a")
GREEN = hexc("4fb04a")
GOLD = hexc("f2c230")
GOLD_D = hexc("c98a1a")
BLOOD = hexc("a3212a")
GOO = hexc("8ee04a")
FIRE = hexc("ffd84a")
FIRE_CORE = hexc("fff6c0")
FLAME = hexc("f58a2a")

# ---------------------------------------------------------------- masks


def empty(h):
    return [0] * h


def m_or(a, b):
    return [x | y for x, y in zip(a, b)]


def m_and(a, b):
    return [x & y for x, y in zip(a, b)]


def m_sub(a, b):
    return [x & ~y for x, y in zip(a, b)]


def dilate(m, full):
    """Grows a mask by one pixel in all eight directions, clipped to the canvas width."""
    h = len(m)
    grown = [(x | (x << 1) | (x >> 1)) & full for x in m]
    out = list(grown)
    for y in range(h):
        if y > 0:
            out[y] |= grown[y - 1]
        if y + 1 < h:
            out[y] |= grown[y + 1]
    return out


def poly_mask(pts, w, h):
    """Pixels whose centres lie inside the polygon (even-odd rule), canvas coordinates."""
    rows = [0] * h
    n = len(pts)
    if n < 3:
        return rows
    ys = [p[1] for p in pts]
    y0 = max(0, int(math.floor(min(ys) - 0.5)))
    y1 = min(h - 1, int(math.ceil(max(ys))))
    edges = []
    for i in range(n):
        (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
        if ya != yb:
            edges.append((xa, ya, xb, yb))
    for y in range(y0, y1 + 1):
        yc = y + 0.5
        xs = []
        for xa, ya, xb, yb in edges:
            if (ya <= yc < yb) or (yb <= yc < ya):
                xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
        if len(xs) < 2:
            continue
        xs.sort()
        bits = 0
        for i in range(0, len(xs) - 1, 2):
            a = max(0, int(math.ceil(xs[i] - 0.5)))
            b = min(w, int(math.ceil(xs[i + 1] - 0.5)))
            if b > a:
                bits |= ((1 << (b - a)) - 1) << a
        rows[y] = bits
    return rows


# ---------------------------------------------------------------- canvas


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [bytearray(w) for _ in range(h)]
        self.pal = [(0, 0, 0, 0)]
        self._pid = {(0, 0, 0, 0): 0}
        self.full = (1 << w) - 1
        self.sil = [0] * h  # what outlined parts cover, for the outer outline

    def cid(self, color):
        """Index of a colour in this canvas's palette, added on first use."""
        color = _rgba(color)
        i = self._pid.get(color)
        if i is None:
            i = len(self.pal)
            if i > 255:
                raise ValueError("more than 256 colours in one sprite")
            self.pal.append(color)
            self._pid[color] = i
        return i

    def paint(self, mask, color):
        c = bytes((self.cid(color),))
        px = self.px
        for y, bits in enumerate(mask):
            if not bits:
                continue
            row = px[y]
            while bits:
                lo = (bits & -bits).bit_length() - 1
                t = bits >> lo
                run = (~t & (t + 1)).bit_length() - 1
                row[lo:lo + run] = c * run
                bits &= ~(((1 << run) - 1) << lo)

    def covered(self):
        """Mask of every non-transparent pixel."""
        out = []
        for row in self.px:
            out.append(int(bytes(row.translate(_BITCHARS))[::-1], 2) if any(row) else 0)
        return out

    def outer_outline(self, width=1):
        """A dark rim around everything outlined so far (drawn over shadows, never over parts)."""
        sil = self.sil
        for _ in range(width):
            grown = dilate(sil, self.full)
            self.paint(m_sub(grown, sil), OUTLINE)
            sil = grown
        self.sil = sil

    def bbox(self):
        x0, y0, x1, y1 = self.w, self.h, 0, 0
        for y, row in enumerate(self.px):
            if not any(row):
                continue
            y0, y1 = min(y0, y), y + 1
            s = row.translate(_NONZERO)
            x0 = min(x0, s.find(b"\x01"))
            x1 = max(x1, s.rfind(b"\x01") + 1)
        if x1 <= x0:
            return None
        return x0, y0, x1, y1

    def crop(self, box):
        x0, y0, x1, y1 = box
        out = Canvas(x1 - x0, y1 - y0)
        out.pal, out._pid = list(self.pal), dict(self._pid)
        for y in range(y0, y1):
            if 0 <= y < self.h:
                src = self.px[y]
                dst = out.px[y - y0]
                for x in range(max(0, x0), min(self.w, x1)):
                    dst[x - x0] = src[x]
        return out

    def colors(self):
        used = set()
        for row in self.px:
            used.update(row)
        return used


_NONZERO = bytes([0] + [1] * 255)
_BITCHARS = b"0" + b"1" * 255


def union_box(boxes):
    boxes = [b for b in boxes if b]
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


# ---------------------------------------------------------------- pen


class Pen:
    """Draws shapes given in figure coordinates (x right, y up) onto a canvas: the figure's
    origin sits at canvas point (ox, oy); `s` scales, `rot` turns the figure (degrees,
    counter-clockwise) about its origin and (tx, ty) then moves it, in figure units."""

    def __init__(self, cv, ox, oy, s=1.0, rot=0.0, tx=0.0, ty=0.0, flash=False):
        self.cv, self.ox, self.oy, self.s = cv, ox, oy, s
        self.ca, self.sa = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        self.tx, self.ty, self.flash = tx, ty, flash

    def tf(self, p):
        x, y = p
        xr = x * self.ca - y * self.sa + self.tx
        yr = x * self.sa + y * self.ca + self.ty
        return (self.ox + xr * self.s, self.oy - yr * self.s)

    # shapes: each returns a mask
    def poly(self, pts):
        return poly_mask([self.tf(p) for p in pts], self.cv.w, self.cv.h)

    def ellipse(self, cx, cy, rx, ry, ang=0.0, n=None):
        return self.poly(ellipse_pts(cx, cy, rx, ry, ang, n or _segs(max(rx, ry) * self.s)))

    def circle(self, cx, cy, r):
        return self.ellipse(cx, cy, r, r)

    def capsule(self, p0, p1, r):
        return self.poly(capsule_pts(p0, p1, r, _segs(r * self.s)))

    def rect(self, x0, y0, x1, y1):
        return self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def rrect(self, x0, y0, x1, y1, r):
        return self.poly(rrect_pts(x0, y0, x1, y1, r))

    # painting
    def tone(self, c):
        return mix(c, (255, 255, 255, 255), 0.6) if self.flash else c

    def part(self, m, fill, line=True):
        """Fills a shape with a 1-pixel dark outline drawn over what lies below it."""
        cv = self.cv
        if line:
            g = dilate(m, cv.full)
            cv.paint(g, OUTLINE)
            cv.sil = m_or(cv.sil, g)
        else:
            cv.sil = m_or(cv.sil, m)
        cv.paint(m, self.tone(fill))

    def fill(self, m, color):
        """Paints without an outline and without growing the silhouette (shading, details)."""
        self.cv.paint(m, self.tone(color))

    def shade(self, base, region, color):
        """Paints `region` clipped to the shape `base` (a second tone inside a part)."""
        self.cv.paint(m_and(base, region), self.tone(color))


def _segs(r_px):
    return max(10, min(64, int(r_px * 2.2)))


def ellipse_pts(cx, cy, rx, ry, ang=0.0, n=24):
    ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def capsule_pts(p0, p1, r, n=16):
    (x0, y0), (x1, y1) = p0, p1
    a = math.atan2(y1 - y0, x1 - x0)
    pts = []
    half = max(4, n // 2)
    for i in range(half + 1):
        t = a + math.pi / 2 + math.pi * i / half
        pts.append((x0 + r * math.cos(t), y0 + r * math.sin(t)))
    for i in range(half + 1):
        t = a - math.pi / 2 + math.pi * i / half
        pts.append((x1 + r * math.cos(t), y1 + r * math.sin(t)))
    return pts


def rrect_pts(x0, y0, x1, y1, r, n=4):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(n + 1):
            t = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def rot_pts(pts, ang, ox, oy):
    """Turns points about the local origin by `ang` degrees and moves them to (ox, oy)."""
    ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    return [(ox + x * ca - y * sa, oy + x * sa + y * ca) for x, y in pts]


def star_pts(cx, cy, r_out, r_in, n, ang=90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        t = math.radians(ang + 180.0 * i / n)
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def soft_shadow(pen, cx, cy, rx, ry):
    """The ground shadow: a soft rim and a darker core."""
    pen.cv.paint(pen.ellipse(cx, cy, rx, ry), SHADOW_SOFT)
    pen.cv.paint(pen.ellipse(cx, cy, rx * 0.72, ry * 0.66), SHADOW_CORE)


# ---------------------------------------------------------------- PNG


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_palette(cv):
    """An indexed PNG of the canvas: the colours it uses, translucent ones first (short tRNS)."""
    pal = cv.pal
    used = sorted(cv.colors(), key=lambda i: (pal[i][3] == 255, i))
    table = bytearray(256)
    for k, i in enumerate(used):
        table[i] = k
    raw = b"".join(b"\x00" + bytes(row.translate(table)) for row in cv.px)
    plte = b"".join(bytes(pal[i][:3]) for i in used)
    alphas = [pal[i][3] for i in used]
    n_alpha = 0
    for k, a in enumerate(alphas):
        if a != 255:
            n_alpha = k + 1
    out = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", cv.w, cv.h, 8, 3, 0, 0, 0))
    out += _chunk(b"PLTE", plte)
    if n_alpha:
        out += _chunk(b"tRNS", bytes(alphas[:n_alpha]))
    out += _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")
    return out


def png_rgb(w, h, rows):
    """A truecolour PNG from rows of RGB bytes (the contact sheet)."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            _chunk(b"IDAT", zlib.compress(raw, 6)) + _chunk(b"IEND", b""))


# ---------------------------------------------------------------- font

# 5 x 8 glyphs (the last row holds descenders), '1' = ink.
_GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11100 10010 10001 10001 10001 10010 11100",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 10001 01010 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "a": "00000 00000 01110 00001 01111 10001 01111", "b": "10000 10000 10110 11001 10001 10001 11110",
    "c": "00000 00000 01110 10000 10000 10001 01110", "d": "00001 00001 01101 10011 10001 10001 01111",
    "e": "00000 00000 01110 10001 11111 10000 01110", "f": "00110 01001 01000 11100 01000 01000 01000",
    "g": "00000 00000 01111 10001 10001 01111 00001 01110", "h": "10000 10000 10110 11001 10001 10001 10001",
    "i": "00100 00000 01100 00100 00100 00100 01110", "j": "00010 00000 00110 00010 00010 00010 10010 01100",
    "k": "10000 10000 10010 10100 11000 10100 10010", "l": "01100 00100 00100 00100 00100 00100 01110",
    "m": "00000 00000 11010 10101 10101 10001 10001", "n": "00000 00000 10110 11001 10001 10001 10001",
    "o": "00000 00000 01110 10001 10001 10001 01110", "p": "00000 00000 11110 10001 10001 11110 10000 10000",
    "q": "00000 00000 01111 10001 10001 01111 00001 00001", "r": "00000 00000 10110 11001 10000 10000 10000",
    "s": "00000 00000 01111 10000 01110 00001 11110", "t": "01000 01000 11100 01000 01000 01001 00110",
    "u": "00000 00000 10001 10001 10001 10011 01101", "v": "00000 00000 10001 10001 10001 01010 00100",
    "w": "00000 00000 10001 10001 10101 10101 01010", "x": "00000 00000 10001 01010 00100 01010 10001",
    "y": "00000 00000 10001 10001 10001 01111 00001 01110", "z": "00000 00000 11111 00010 00100 01000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11111 00010 00100 00010 00001 10001 01110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "_": "00000 00000 00000 00000 00000 00000 00000 11111", "/": "00000 00001 00010 00100 01000 10000 00000",
    ".": "00000 00000 00000 00000 00000 01100 01100", "-": "00000 00000 00000 11111 00000 00000 00000",
    ":": "00000 01100 01100 00000 01100 01100 00000", "+": "00000 00100 00100 11111 00100 00100 00000",
    "(": "00010 00100 01000 01000 01000 00100 00010", ")": "01000 00100 00010 00010 00010 00100 01000",
    ",": "00000 00000 00000 00000 01100 00100 01000", "%": "11000 11001 00010 00100 01000 10011 00011",
    "#": "01010 01010 11111 01010 11111 01010 01010", "!": "00100 00100 00100 00100 00100 00000 00100",
    "?": "01110 10001 00001 00010 00100 00000 00100", "=": "00000 00000 11111 00000 11111 00000 00000",
    "<": "00010 00100 01000 10000 01000 00100 00010", ">": "01000 00100 00010 00001 00010 00100 01000",
    "*": "00000 00100 10101 01110 10101 00100 00000", " ": "",
}
GLYPH_W, GLYPH_H, ADVANCE, LINE = 5, 8, 6, 10


def glyph_rows(ch):
    rows = _GLYPHS.get(ch, _GLYPHS["?"]).split()
    return rows + ["00000"] * (GLYPH_H - len(rows))


def text_width(text, scale=1):
    return max(0, len(text) * ADVANCE - 1) * scale


def text_mask(text, x, y, w, h, scale=1):
    """Mask of `text` with its top-left corner at (x, y), `scale` pixels per font pixel."""
    m = [0] * h
    for k, ch in enumerate(text):
        gx = x + k * ADVANCE * scale
        for r, bits in enumerate(glyph_rows(ch)):
            for c, b in enumerate(bits):
                if b != "1":
                    continue
                for dy in range(scale):
                    yy = y + r * scale + dy
                    if 0 <= yy < h:
                        for dx in range(scale):
                            xx = gx + c * scale + dx
                            if 0 <= xx < w:
                                m[yy] |= 1 << xx
    return m
