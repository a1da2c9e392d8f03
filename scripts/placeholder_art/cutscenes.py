"""The cut scene strips: tall pictures of three or two panels each, read from top to bottom as
the popup scrolls them. They are put together from the set's own drawings (buildings, units,
props), some of them as flat silhouettes against a painted sky, so the story is told in the same
style as the game."""
import math

from . import buildings, effects, units
from .core import Canvas, Pen, hexc, mix

W = 640
GUTTER = 16
PAPER = hexc("14121a")


# ---------------------------------------------------------------- helpers


def _nearest(cv, color):
    """The palette index of `color`, or of the closest colour once the palette is nearly full."""
    if color in cv._pid or len(cv.pal) < 250:
        return cv.cid(color)
    best, bi = None, 0
    for i, c in enumerate(cv.pal[1:], 1):
        d = sum((c[k] - color[k]) ** 2 for k in range(3))
        if best is None or d < best:
            best, bi = d, i
    return bi


def stamp(dst, src, x, y, scale=1, flip=False, tint=None):
    """Copies the opaque pixels of `src` with its top-left corner at (x, y), `scale` times as
    large, mirrored with `flip`, and all in `tint` when given (a silhouette)."""
    remap = {}
    for sy, row in enumerate(src.px):
        for sx, ci in enumerate(row):
            if not ci:
                continue
            col = tint or src.pal[ci]
            if col[3] < 255:
                continue
            di = remap.get(ci)
            if di is None:
                di = remap[ci] = _nearest(dst, col)
            fx = (src.w - 1 - sx) if flip else sx
            for dy in range(scale):
                yy = y + sy * scale + dy
                if not 0 <= yy < dst.h:
                    continue
                drow = dst.px[yy]
                x0 = x + fx * scale
                for dx in range(scale):
                    xx = x0 + dx
                    if 0 <= xx < dst.w:
                        drow[xx] = di


def sky(cv, y0, y1, top, bottom, bands=28):
    """A banded gradient over the full width between rows y0 and y1."""
    for b in range(bands):
        a = y0 + (y1 - y0) * b // bands
        e = y0 + (y1 - y0) * (b + 1) // bands
        ci = _nearest(cv, mix(top, bottom, b / (bands - 1)))
        for yy in range(a, e):
            cv.px[yy][:] = bytes([ci]) * cv.w


def dots(cv, y0, y1, n, color, seed):
    """Stars: a fixed scatter of small dots."""
    ci = _nearest(cv, color)
    s = seed
    for _ in range(n):
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        x = s % cv.w
        s = (s * 1103515245 + 12345) & 0x7FFFFFFF
        yy = y0 + s % max(1, y1 - y0)
        cv.px[yy][x] = ci
        if s % 5 == 0 and x + 1 < cv.w:
            cv.px[yy][x + 1] = ci


def fill_rect(cv, x0, y0, x1, y1, color):
    ci = _nearest(cv, color)
    for yy in range(max(0, y0), min(cv.h, y1)):
        a, b = max(0, x0), min(cv.w, x1)
        if b > a:
            cv.px[yy][a:b] = bytes([ci]) * (b - a)


def shape(cv, pts, color):
    """A filled polygon in canvas coordinates, no outline."""
    Pen(cv, 0, 0).fill(Pen(cv, 0, 0).poly([(x, -y) for x, y in pts]), color)


def disc(cv, cx, cy, r, color):
    pen = Pen(cv, cx, cy)
    pen.fill(pen.circle(0, 0, r), color)


def ground(cv, y0, y1, col, ridge_seed=0):
    """Ground from y0 down, its edge a gentle wave."""
    pts = [(0, y1)]
    for x in range(0, W + 1, 32):
        pts.append((x, y0 + 6 * math.sin((x + ridge_seed) / 70.0)))
    pts.append((W, y1))
    shape(cv, pts, col)


def building(kind, stage, scale=1.0):
    cv = Canvas(int(420 * scale), int(320 * scale))
    buildings.KINDS[kind](Pen(cv, 210 * scale, 300 * scale, s=scale), stage)
    cv.outer_outline()
    return cv


def figure(name, anim="idle", frame=0, H=None, **pose_kw):
    """A unit of the set, drawn at height H, on its own canvas; returns (canvas, foot x, foot y)."""
    lk = dict(units.SURVIVORS.get(name) or units.ZOMBIES.get(name) or units.TOWNSFOLK[name])
    if H:
        lk["H"] = H
    p = units.anims_of(name, lk)[anim][frame]
    if pose_kw:
        p = units.pose(p, **pose_kw)
    h = lk["H"]
    cv = Canvas(int(h * 3.4), int(h * 2.2))
    ox, oy = cv.w // 2, cv.h - int(h * 0.4)
    units.draw_frame(cv, ox, oy, lk, p)
    cv.outer_outline()
    return cv, ox, oy


def put(cv, fig, x, y, flip=False, tint=None, scale=1):
    """Stands a figure from figure() with its feet at (x, y)."""
    f, ox, oy = fig
    fx = (f.w - 1 - ox) if flip else ox
    stamp(cv, f, x - fx * scale, y - oy * scale, scale, flip, tint)


def gutter(cv, y):
    fill_rect(cv, 0, y, W, y + GUTTER, PAPER)


def frame_edges(cv):
    """A dark border round the strip, as round a printed page."""
    fill_rect(cv, 0, 0, W, 6, PAPER)
    fill_rect(cv, 0, cv.h - 6, W, cv.h, PAPER)
    fill_rect(cv, 0, 0, 6, cv.h, PAPER)
    fill_rect(cv, W - 6, 0, W, cv.h, PAPER)


# ---------------------------------------------------------------- panels

NIGHT_TOP, NIGHT_LOW = hexc("0e1024"), hexc("5a1e2a")
DUSK_TOP, DUSK_LOW = hexc("2a2a5a"), hexc("e0784a")
DAWN_TOP, DAWN_LOW = hexc("3a5a8a"), hexc("f2c88a")
TOWN_SIL = hexc("1a1420")
HORDE_SIL = hexc("2a1a22")
FIRE_GLOW = hexc("f08a2a")


def town_burning(cv, y0, y1):
    """The town overrun: a red night, the skyline on fire, the dead filling the street."""
    sky(cv, y0, y1, NIGHT_TOP, NIGHT_LOW)
    dots(cv, y0 + 10, y0 + (y1 - y0) // 2, 70, hexc("f4f1e8"), 7)
    disc(cv, 470, y0 + 130, 58, hexc("e86a4a"))
    disc(cv, 486, y0 + 118, 52, mix(NIGHT_TOP, NIGHT_LOW, 0.25))  # a red crescent
    base = y1 - 250
    # smoke rising from the roofs and drifting away
    for x, top in ((100, 180), (300, 120), (520, 220)):
        for k in range(7):
            t = k / 6.0
            disc(cv, int(x + t * 90), int(base - 60 - t * (base - 60 - (y0 + top))), int(26 + t * 30),
                 mix(hexc("4a3a44"), hexc("2a2032"), t))
    # the skyline: the town's own buildings as silhouettes, fires in their windows
    for kind, x, st, sc in (("WAREHOUSE", -40, 2, 1.0), ("HQ", 150, 3, 1.15), ("FACTORY", 360, 2, 1.0),
                            ("HOSPITAL", 500, 1, 0.9)):
        b = building(kind, st, sc)
        stamp(cv, b, x, base - b.h + 20, tint=TOWN_SIL)
    for x, yy, r in ((90, base - 60, 22), (250, base - 120, 30), (430, base - 70, 26), (585, base - 40, 18)):
        pen = Pen(cv, x, yy)
        pen.fill(pen.poly([(-r, 0), (-r * 0.5, r * 1.6), (0, r * 0.9), (r * 0.4, r * 2.0), (r, 0)]), FIRE_GLOW)
        pen.fill(pen.poly([(-r * 0.5, 0), (0, r * 1.1), (r * 0.5, 0)]), hexc("ffd84a"))
    ground(cv, base + 10, y1, hexc("2a2026"), 11)
    # the street full of the dead, far ones as shadows, near ones in colour
    far = figure("zombie_normal", "walk", 1, H=70)
    for k in range(10):
        put(cv, far, 30 + k * 64, base + 70 + (k % 3) * 8, flip=True, tint=HORDE_SIL)
    for name, x, H, fr in (("zombie_fat", 120, 120, 0), ("zombie_normal", 260, 110, 2), ("zombie_run", 380, 104, 3),
                           ("zombie_H", 500, 112, 1)):
        put(cv, figure(name, "walk", fr, H=H), x, y1 - 24, flip=True)


def survivors_gather(cv, y0, y1):
    """The survivors gather at the farm by a fire, at dusk."""
    sky(cv, y0, y1, DUSK_TOP, DUSK_LOW)
    base = y1 - 170
    # far hills and the farm with its fence
    shape(cv, [(0, base - 30), (160, base - 90), (320, base - 50), (470, base - 110), (W, base - 40), (W, base + 20),
               (0, base + 20)], hexc("3a2a4a"))
    dots(cv, y0 + 10, y0 + 160, 24, hexc("f4f1e8"), 5)
    farm = building("FARM", 3, 1.5)
    stamp(cv, farm, 250, base - farm.h + 60)
    ground(cv, base, y1, hexc("5a4a3a"), 40)
    fence = Canvas(W, 60)
    buildings.fence(Pen(fence, 0, 50, s=2.0), 0, W / 2.0, 0)
    stamp(cv, fence, 0, base - 30)
    # the fire
    cx, cy = 230, y1 - 60
    disc(cv, cx, cy, 70, mix(hexc("5a4a3a"), FIRE_GLOW, 0.35))
    pen = Pen(cv, cx, cy)
    for a in (-20, 20):
        pen.part(pen.poly([(-34, -6), (34, 6), (34, 12), (-34, 0)]) if a < 0 else
                 pen.poly([(-34, 6), (34, -6), (34, 0), (-34, 12)]), buildings.PLANK if hasattr(buildings, "PLANK")
                 else hexc("c08a52"))
    pen.fill(pen.poly([(-24, 6), (-12, 52), (0, 26), (10, 64), (24, 6)]), FIRE_GLOW)
    pen.fill(pen.poly([(-12, 6), (0, 36), (12, 6)]), hexc("ffd84a"))
    # five survivors round it
    for name, x, H, flip in (("survivor_rifle", 70, 120, False), ("survivor_medic", 140, 112, False),
                             ("farmer", 330, 116, True), ("survivor_shotgun", 410, 124, True),
                             ("survivor_bat", 520, 118, True)):
        put(cv, figure(name, "idle", 0, H=H), x, y1 - 30, flip=flip)


def leader_holds(cv, y0, y1):
    """The leader on the barricade at dawn, the town behind, the road ahead."""
    sky(cv, y0, y1, DAWN_TOP, DAWN_LOW)
    disc(cv, 120, y1 - 300, 60, hexc("ffe49a"))
    base = y1 - 280
    shape(cv, [(0, base), (W, base - 30), (W, y1), (0, y1)], hexc("7a8a5a"))
    for kind, x, st in (("HQ", 140, 3), ("SAWMILL", 360, 2)):
        b = building(kind, st, 1.1)
        stamp(cv, b, x, base - b.h + 60)
    # the barricade line along the bottom
    bar = Canvas(W, 120)
    bp = Pen(bar, 0, 110)
    buildings.sandbags(bp, 4, W - 4, 0, rows=3)
    for x in range(20, W, 90):
        buildings.crate(bp, x, 20, s=30)
    stamp(cv, bar, 0, y1 - 150)
    # the leader, large, looking out to the right; two at his back
    put(cv, figure("survivor_machinegun", "idle", 0, H=230), 330, y1 - 70)
    put(cv, figure("survivor_pistol", "idle", 1, H=150), 150, y1 - 90)
    put(cv, figure("survivor_sniper", "idle", 2, H=150), 520, y1 - 90, flip=True)


def wave_coming(cv, y0, y1):
    """Dusk on the east road: a long line of the dead walks towards the town."""
    sky(cv, y0, y1, DUSK_TOP, DUSK_LOW)
    dots(cv, y0 + 10, y0 + 200, 30, hexc("f4f1e8"), 3)
    base = y0 + (y1 - y0) // 2
    ground(cv, base, y1, hexc("5a5a3a"), 5)
    # the road narrowing to the horizon
    shape(cv, [(300, base), (340, base), (W - 40, y1), (40, y1)], hexc("6a645a"))
    shape(cv, [(318, base + 4), (322, base + 4), (330, y1), (310, y1)], hexc("d8c87a"))
    for i, (name, fr) in enumerate((("zombie_normal", 0), ("zombie_fat", 1), ("zombie_run", 2), ("zombie_F", 3),
                                    ("zombie_land", 4), ("zombie_army", 5))):
        t = i / 5.0
        H = int(40 + t * 120)
        y = int(base + 20 + t * (y1 - base - 60))
        x = int(320 + (i % 2 * 2 - 1) * (30 + t * 150))
        put(cv, figure(name, "walk", fr, H=H), x, y, flip=True)


def behind_barricade(cv, y0, y1):
    """The survivors take their places behind the barricade."""
    sky(cv, y0, y1, hexc("3a3a6a"), hexc("a86a5a"))
    base = y0 + 220
    ground(cv, base, y1, hexc("6a7a4a"), 17)
    # the wave still far off on the skyline
    far = figure("zombie_normal", "walk", 3, H=50)
    for k in range(9):
        put(cv, far, 40 + k * 70, base + 20 + (k % 2) * 6, flip=True, tint=hexc("3a3a3a"))
    wall = Canvas(W, 140)
    wp = Pen(wall, 0, 130)
    buildings.sandbags(wp, 4, W - 4, 0, rows=4)
    stamp(cv, wall, 0, y1 - 260)
    for name, x, H in (("survivor_rifle", 110, 150), ("survivor_shotgun", 260, 156), ("survivor_grenade", 410, 150),
                       ("survivor_crossbow", 550, 146)):
        put(cv, figure(name, "attack", 0, H=H), x, y1 - 200)
    for x in range(40, W, 120):
        b = Canvas(60, 60)
        buildings.crate(Pen(b, 30, 55), 0, 0, s=26)
        stamp(cv, b, x, y1 - 90)


def empty_store(cv, y0, y1):
    """Inside the warehouse: the shelves are bare and the last sack is open."""
    fill_rect(cv, 0, y0, W, y1, hexc("3a2e2a"))
    for k in range(6):
        fill_rect(cv, 0, y0 + k * 90, W, y0 + k * 90 + 8, hexc("2a201c"))
    # planks of the back wall
    for x in range(0, W, 64):
        fill_rect(cv, x, y0, x + 4, y1, hexc("2a201c"))
    # bare shelves
    for yy in (y0 + 200, y0 + 360):
        fill_rect(cv, 60, yy, W - 60, yy + 14, hexc("9a6234"))
    b = Canvas(80, 80)
    buildings.crate(Pen(b, 40, 70), 0, 0, s=40)
    stamp(cv, b, 90, y0 + 120)
    ground(cv, y1 - 180, y1, hexc("5a4a3a"), 3)
    put(cv, figure("survivor_medic", "idle", 0, H=170), 200, y1 - 40)
    put(cv, figure("survivor_axe", "idle", 1, H=180), 430, y1 - 40, flip=True)


def truck_leaves(cv, y0, y1):
    """Morning: the truck takes a crew out along the road."""
    sky(cv, y0, y1, DAWN_TOP, DAWN_LOW)
    base = y0 + (y1 - y0) // 2 - 40
    shape(cv, [(0, base + 20), (180, base - 40), (360, base + 10), (520, base - 60), (W, base), (W, y1), (0, y1)],
          hexc("6a8a5a"))
    for x, s in ((60, 2), (520, 2), (600, 1)):
        p = effects.props()
        stamp(cv, p["pine"], x, base - 150 * s // 2, scale=s)
    shape(cv, [(0, y1 - 260), (W, y1 - 300), (W, y1 - 160), (0, y1 - 120)], hexc("6a645a"))
    truck = effects.props()["truck_00"]
    stamp(cv, truck, 150, y1 - 300, scale=3)
    put(cv, figure("survivor_pistol", "walk", 2, H=140), 90, y1 - 60)
    put(cv, figure("survivor_rifle", "walk", 4, H=140), 540, y1 - 60, flip=True)


# ---------------------------------------------------------------- strips


def strip(panels):
    """Panels of the given heights one under the other, divided by gutters."""
    h = sum(p[0] for p in panels) + GUTTER * (len(panels) - 1)
    cv = Canvas(W, h)
    y = 0
    for k, (ph, draw) in enumerate(panels):
        draw(cv, y, y + ph)
        y += ph
        if k + 1 < len(panels):
            gutter(cv, y)
            y += GUTTER
    frame_edges(cv)
    return cv


def strips():
    """The strips by cut scene index: 0 opens a new game, 1 comes before the first battle, 2
    before the first explore run."""
    return {
        "strip_0": strip([(760, town_burning), (760, survivors_gather), (760, leader_holds)]),
        "strip_1": strip([(820, wave_coming), (820, behind_barricade)]),
        "strip_2": strip([(820, empty_store), (820, truck_leaves)]),
    }


# ---------------------------------------------------------------- dialogue portraits

# Who stands in each portrait of the dialogue popup (its `characterSprites` order), on which
# colour, and whether they face left: the chief speaks from the left, the others from the right.
PORTRAITS = [
    ("survivor_pistol", "7a8c5e", True),
    ("survivor_machinegun", "8e6a4f", False),
    ("survivor_medic", "5e7a8c", True),
    ("survivor_rifle", "8c5e6f", True),
]


def portrait(name, color, face_left):
    """A tall card, rounded at the corners, with the survivor standing large on it."""
    w, h, r = 260, 380, 26
    cv = Canvas(w, h)
    back = hexc(color)
    fill_rect(cv, r, 0, w - r, h, back)
    fill_rect(cv, 0, r, w, h - r, back)
    for cx, cy in ((r, r), (w - r - 1, r), (r, h - r - 1), (w - r - 1, h - r - 1)):
        disc(cv, cx, cy, r, back)
    fill_rect(cv, 0, h - 70, w, h - r, mix(back, PAPER, 0.35))
    for cx in (r, w - r - 1):
        disc(cv, cx, h - r - 1, r, mix(back, PAPER, 0.35))
    fill_rect(cv, r, h - r, w - r, h, mix(back, PAPER, 0.35))
    put(cv, figure(name, "idle", 0, H=300), w // 2, h - 40, flip=face_left)
    return cv


def portraits():
    return {"portrait_%d" % i: portrait(*row) for i, row in enumerate(PORTRAITS)}
