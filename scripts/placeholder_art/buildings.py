"""The seven town buildings in four stages each (the picture changes every four levels) and a
construction scaffold per kind. Front view from slightly above, light from the upper left, the
origin at the middle of the building's ground line."""
import math

from .core import (BLACK, GLASS, METAL, PLANK, RED, STEEL, WHITE, WOOD, YELLOW, dark, ellipse_pts, hexc, lite,
                   rot_pts, soft_shadow, star_pts)

STAGES = 4
LEVELS_PER_STAGE = 4

LOGWALL = hexc("a8703e")
ROOF_RED = hexc("c0463a")
ROOF_BLUE = hexc("3f6aa8")
ROOF_GREEN = hexc("4f8a4a")
ROOF_GREY = hexc("7f8a98")
CONCRETE = hexc("b8b2a4")
BRICK = hexc("b0573c")
WHITEWALL = hexc("ece8de")
CANVAS = hexc("cdbb8e")
ARMY = hexc("6f7f48")
DIRT = hexc("a88a5e")
GRASS = hexc("6aa84a")
ROCK = hexc("8c8a90")
SMOKE = (200, 200, 200, 170)


def P(pen, pts, col, line=True):
    m = pen.poly(pts)
    pen.part(m, col, line)
    return m


def pad(pen, w, d=22, col=DIRT):
    """The trodden ground a building stands on, and its shadow."""
    pen.fill(pen.ellipse(0, 4, w * 0.62, d * 0.55), dark(col, 0.9))
    pen.fill(pen.ellipse(0, 5, w * 0.58, d * 0.48), col)
    soft_shadow(pen, 6, 6, w * 0.5, d * 0.3)


def block(pen, x0, x1, y0, h, depth, front, side=None, top=None):
    """A box: front face, right side face and top face."""
    dx, dy = depth * 0.55, depth * 0.4
    side = side or dark(front, 0.72)
    top = top or lite(front, 0.25)
    s = P(pen, [(x1, y0), (x1 + dx, y0 + dy), (x1 + dx, y0 + h + dy), (x1, y0 + h)], side)
    t = P(pen, [(x0, y0 + h), (x1, y0 + h), (x1 + dx, y0 + h + dy), (x0 + dx, y0 + h + dy)], top)
    f = P(pen, [(x0, y0), (x1, y0), (x1, y0 + h), (x0, y0 + h)], front)
    return f


def gable(pen, x0, x1, y, rise, depth, roof, wall):
    """A pitched roof over a box of the same width and depth."""
    dx, dy = depth * 0.55, depth * 0.4
    mid = (x0 + x1) / 2
    P(pen, [(mid, y + rise), (x1 + 3, y - 2), (x1 + 3 + dx, y - 2 + dy), (mid + dx, y + rise + dy)], roof)
    P(pen, [(x0 - 3, y - 2), (x1 + 3, y - 2), (mid, y + rise)], dark(wall, 0.92))
    P(pen, [(x0 - 5, y - 3), (mid, y + rise + 1), (mid + 1, y + rise - 3), (x0 - 1, y - 3)], dark(roof, 0.85))
    P(pen, [(x1 + 5, y - 3), (mid, y + rise + 1), (mid - 1, y + rise - 3), (x1 + 1, y - 3)], dark(roof, 0.85))


def flat_roof(pen, x0, x1, y, depth, col, lip=3):
    dx, dy = depth * 0.55, depth * 0.4
    P(pen, [(x0 - lip, y), (x1 + lip, y), (x1 + lip + dx, y + dy), (x0 - lip + dx, y + dy)], col)
    P(pen, [(x0 - lip, y - 3), (x1 + lip, y - 3), (x1 + lip, y), (x0 - lip, y)], dark(col, 0.8))


def window(pen, x, y, w=12, h=12, frame=WHITE, lit=False):
    P(pen, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)], frame)
    g = pen.rect(x + 1.5, y + 1.5, x + w - 1.5, y + h - 1.5)
    pen.fill(g, hexc("ffe49a") if lit else GLASS)
    pen.fill(pen.rect(x + 1.5, y + 1.5, x + w - 1.5, y + h * 0.45), dark(hexc("ffe49a") if lit else GLASS, 0.85))
    pen.fill(pen.rect(x + w / 2 - 0.6, y + 1.5, x + w / 2 + 0.6, y + h - 1.5), frame)
    pen.fill(pen.rect(x + 1.5, y + h / 2 - 0.6, x + w - 1.5, y + h / 2 + 0.6), frame)


def door(pen, x, y, w=14, h=22, col=hexc("7a4a2a")):
    m = P(pen, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)], col)
    pen.fill(pen.rect(x + 2, y + 2, x + w - 2, y + h - 2), dark(col, 0.85))
    pen.fill(pen.circle(x + w - 4, y + h * 0.45, 1.3), YELLOW)


def flagpole(pen, x, y, h, col=hexc("e8862a"), emblem=True):
    """The town's own banner: orange with a white band."""
    pen.part(pen.rect(x - 1.2, y, x + 1.2, y + h), hexc("d8d8d0"))
    P(pen, [(x + 1, y + h - 1), (x + 22, y + h - 4), (x + 20, y + h - 10), (x + 22, y + h - 16), (x + 1, y + h - 14)], col)
    if emblem:
        pen.fill(pen.poly([(x + 1.5, y + h - 6.5), (x + 20.5, y + h - 9), (x + 20.8, y + h - 11.5),
                           (x + 1.5, y + h - 9)]), WHITE)
    pen.part(pen.circle(x, y + h + 1.5, 2), YELLOW)


def chimney(pen, x, y, w, h, col=BRICK, puffs=2):
    block(pen, x, x + w, y, h, 6, col)
    for k in range(puffs):
        pen.fill(pen.circle(x + w / 2 + 4 + k * 7, y + h + 8 + k * 9, 5 + k * 2), SMOKE)


def crate(pen, x, y, s=14, col=WOOD):
    f = block(pen, x, x + s, y, s, s * 0.6, col)
    pen.fill(pen.poly([(x + 2, y + 2), (x + 4, y + 2), (x + s - 2, y + s - 2), (x + s - 4, y + s - 2)]), dark(col, 0.75))


def barrel(pen, x, y, r=6, h=14, col=hexc("4a7a9a")):
    m = P(pen, [(x - r, y), (x + r, y), (x + r, y + h), (x - r, y + h)], col)
    pen.shade(m, pen.rect(x + r * 0.3, y - 1, x + r + 1, y + h + 1), dark(col, 0.75))
    pen.part(pen.ellipse(x, y + h, r, r * 0.4), lite(col, 0.3))
    for yy in (y + 3, y + h - 4):
        pen.fill(pen.rect(x - r, yy, x + r, yy + 1.2), dark(col, 0.6))


def sandbags(pen, x0, x1, y, rows=2, col=hexc("c8b07a")):
    n = max(2, int((x1 - x0) / 12))
    w = (x1 - x0) / n
    for r in range(rows):
        off = (w / 2) if r % 2 else 0
        for i in range(n - (1 if r % 2 else 0)):
            cx = x0 + off + w * (i + 0.5)
            m = pen.ellipse(cx, y + 4 + r * 6.5, w * 0.55, 4)
            pen.part(m, col)
            pen.shade(m, pen.rect(cx - w, y + r * 6.5, cx + w, y + 3 + r * 6.5), dark(col, 0.8))


def fence(pen, x0, x1, y, h=12, col=PLANK):
    pen.part(pen.rect(x0, y + h * 0.35, x1, y + h * 0.5), col)
    pen.part(pen.rect(x0, y + h * 0.7, x1, y + h * 0.85), col)
    x = x0
    while x <= x1:
        P(pen, [(x - 1.6, y), (x + 1.6, y), (x + 1.6, y + h), (x, y + h + 2), (x - 1.6, y + h)], lite(col, 0.1))
        x += 9


def tree(pen, x, y, s=1.0):
    pen.part(pen.rect(x - 2.5 * s, y, x + 2.5 * s, y + 12 * s), hexc("7a4a2a"))
    for dx, dy, r in ((0, 22, 11), (-7, 15, 8), (7, 16, 8)):
        m = pen.circle(x + dx * s, y + dy * s, r * s)
        pen.part(m, hexc("4f9a44"))
        pen.shade(m, pen.rect(x - 30, y, x + 30, y + (dy - r * 0.3) * s), hexc("3f7a38"))


def sign(pen, x, y, col, emblem=None):
    pen.part(pen.rect(x - 1.3, y, x + 1.3, y + 12), WOOD)
    P(pen, [(x - 10, y + 10), (x + 10, y + 10), (x + 10, y + 22), (x - 10, y + 22)], col)
    if emblem:
        emblem(pen, x, y + 16)


def roof_cross(pen, x, y, r=7, col=RED, bg=WHITE):
    pen.part(pen.circle(x, y, r + 3), bg)
    t = r * 0.36
    P(pen, [(x - t, y - r), (x + t, y - r), (x + t, y - t), (x + r, y - t), (x + r, y + t), (x + t, y + t), (x + t, y + r),
            (x - t, y + r), (x - t, y + t), (x - r, y + t), (x - r, y - t), (x - t, y - t)], col, line=False)


def gear_emblem(pen, x, y, r=6, col=STEEL):
    pts = []
    for i in range(32):
        a = 2 * math.pi * i / 32
        rr = r if (i % 4) in (0, 1) else r * 0.75
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    P(pen, pts, col)
    pen.fill(pen.circle(x, y, r * 0.3), dark(col, 0.5))


def tent(pen, x0, x1, y, h, col=CANVAS, depth=20):
    dx, dy = depth * 0.55, depth * 0.4
    mid = (x0 + x1) / 2
    P(pen, [(mid, y + h), (x1, y), (x1 + dx, y + dy), (mid + dx, y + h + dy)], dark(col, 0.8))
    f = P(pen, [(x0, y), (x1, y), (mid, y + h)], col)
    P(pen, [(mid - 7, y), (mid + 7, y), (mid, y + h * 0.55)], dark(col, 0.5))


def crops(pen, x0, x1, y0, y1, col, rows=4, ripe=None):
    """A field of crop rows seen from above-front."""
    P(pen, [(x0, y0), (x1, y0), (x1 - 8, y1), (x0 + 8, y1)], hexc("8a6a42"))
    for r in range(rows):
        t = (r + 0.5) / rows
        yy = y0 + (y1 - y0) * t
        xa, xb = x0 + 8 * t + 4, x1 - 8 * t - 4
        n = int((xb - xa) / 7)
        for i in range(n + 1):
            cx = xa + i * (xb - xa) / max(1, n)
            m = pen.ellipse(cx, yy + 2.5, 3.4, 4)
            pen.part(m, col if ripe is None or (i + r) % 3 else ripe, line=False)
            pen.fill(pen.ellipse(cx - 0.8, yy + 3.5, 1.4, 1.8), lite(col, 0.35))


def rocks(pen, cx, y, w, h, col=ROCK):
    m = P(pen, [(cx - w / 2, y), (cx + w / 2, y), (cx + w * 0.4, y + h * 0.55), (cx + w * 0.15, y + h),
                (cx - w * 0.2, y + h * 0.9), (cx - w * 0.45, y + h * 0.5)], col)
    pen.shade(m, pen.poly([(cx + w * 0.05, y - 1), (cx + w, y - 1), (cx + w, y + h + 1), (cx + w * 0.15, y + h + 1)]),
              dark(col, 0.78))
    return m


def smoke_stack(pen, x, y, h, col=hexc("8a8a90")):
    block(pen, x, x + 10, y, h, 6, col)
    pen.fill(pen.rect(x, y + h - 5, x + 10, y + h - 2), RED)
    for k in range(3):
        pen.fill(pen.circle(x + 7 + k * 6, y + h + 8 + k * 8, 5 + k * 2.2), SMOKE)


# ---------------------------------------------------------------- the kinds


def hq(pen, st):
    pad(pen, 230)
    if st == 1:
        tent(pen, -50, 30, 4, 48, ARMY)
        crate(pen, 38, 4, 14); crate(pen, 52, 4, 12); crate(pen, 42, 18, 11)
        flagpole(pen, -64, 4, 62)
        pen.part(pen.ellipse(-20, 3, 8, 2.5), hexc("5a4a3a"))
        return
    if st == 2:
        f = block(pen, -50, 40, 4, 40, 30, LOGWALL)
        for y in range(8, 44, 7):
            pen.fill(pen.rect(-50, y, 40, y + 1.2), dark(LOGWALL, 0.8))
        gable(pen, -50, 40, 44, 28, 30, ROOF_RED, LOGWALL)
        door(pen, -10, 4); window(pen, -40, 20); window(pen, 18, 20)
        flagpole(pen, -70, 4, 76)
        sandbags(pen, 48, 78, 4, 2)
        return
    if st == 3:
        f = block(pen, -64, 44, 4, 70, 32, PLANK)
        pen.fill(pen.rect(-64, 38, 44, 41), dark(PLANK, 0.75))
        gable(pen, -64, 44, 74, 30, 32, ROOF_BLUE, PLANK)
        door(pen, -14, 4, 16, 24)
        for x in (-56, -36, 14, 30):
            window(pen, x, 16, 11, 13)
        for x in (-56, -36, -14, 14, 30):
            window(pen, x, 48, 11, 13)
        pen.part(pen.rect(-3, 104, -1, 130), METAL)
        pen.part(pen.circle(-2, 131, 2.4), RED)
        flagpole(pen, -84, 4, 96)
        sandbags(pen, -100, -70, 4, 2)
        sandbags(pen, 56, 96, 4, 3)
        return
    # stage 4: concrete command post with a watchtower and a dish
    block(pen, -80, 60, 4, 74, 36, CONCRETE)
    flat_roof(pen, -80, 60, 78, 36, dark(CONCRETE, 0.85))
    pen.fill(pen.rect(-80, 4, 60, 12), dark(CONCRETE, 0.8))
    door(pen, -16, 4, 22, 28, hexc("4a5a6a"))
    for x in (-70, -48, 22, 42):
        window(pen, x, 22, 13, 12, frame=hexc("d8d8d0"), lit=True)
        window(pen, x, 50, 13, 12, frame=hexc("d8d8d0"), lit=True)
    window(pen, -14, 50, 18, 12, frame=hexc("d8d8d0"), lit=True)
    # tower
    for x in (70, 96):
        pen.part(pen.rect(x, 4, x + 3, 108), METAL)
    pen.part(pen.poly([(71, 20), (74, 20), (97, 60), (94, 60)]), METAL)
    pen.part(pen.poly([(94, 20), (97, 20), (74, 60), (71, 60)]), METAL)
    block(pen, 64, 104, 100, 16, 14, ARMY)
    P(pen, [(60, 116), (108, 116), (100, 130), (68, 130)], dark(ARMY, 0.8))
    # dish
    pen.part(pen.rect(-50, 92, -47, 104), METAL)
    P(pen, [(-64, 104), (-34, 114), (-38, 124), (-60, 118)], hexc("d8d8d0"))
    pen.part(pen.circle(-49, 114, 2), RED)
    flagpole(pen, 20, 92, 44)
    sandbags(pen, -118, -86, 4, 3)
    sandbags(pen, 108, 130, 4, 2)


def farm(pen, st):
    pad(pen, 210, col=hexc("9a8a56"))
    wheat, green = hexc("e8c84a"), hexc("6ac048")
    if st == 1:
        crops(pen, -70, 30, 4, 34, green, 3)
        # scarecrow
        pen.part(pen.rect(50, 4, 53, 44), WOOD); pen.part(pen.rect(38, 30, 66, 33), WOOD)
        P(pen, [(44, 20), (60, 20), (58, 36), (46, 36)], hexc("c8423a"))
        pen.part(pen.circle(51.5, 42, 5), hexc("e8d8a0"))
        P(pen, [(42, 45), (62, 45), (51.5, 52)], hexc("d8b04a"))
        return
    if st == 2:
        crops(pen, -84, 20, 4, 40, wheat, 4, green)
        block(pen, 30, 70, 4, 30, 22, PLANK)
        gable(pen, 30, 70, 34, 16, 22, ROOF_RED, PLANK)
        door(pen, 42, 4, 14, 18)
        fence(pen, -112, -80, 4)
        return
    if st == 3:
        crops(pen, -96, 6, 4, 44, wheat, 5, green)
        block(pen, 14, 74, 4, 44, 30, hexc("b8423a"))
        gable(pen, 14, 74, 48, 24, 30, hexc("5a4a44"), hexc("b8423a"))
        P(pen, [(34, 4), (54, 4), (54, 30), (44, 36), (34, 30)], WHITE)
        P(pen, [(36, 4), (52, 4), (52, 28), (36, 28)], hexc("7a2a22"))
        # silo
        m = P(pen, [(84, 4), (104, 4), (104, 70), (84, 70)], hexc("c8ccd0"))
        pen.shade(m, pen.rect(96, 3, 105, 71), dark(hexc("c8ccd0"), 0.78))
        P(pen, [(x, y) for x, y in ellipse_pts(94, 70, 10, 9, 0, 20) if y >= 70], hexc("9aa4ae"))
        return
    crops(pen, -112, -10, 4, 48, wheat, 5, green)
    crops(pen, -100, -30, 50, 68, green, 2)
    block(pen, 0, 72, 4, 52, 34, hexc("b8423a"))
    gable(pen, 0, 72, 56, 28, 34, hexc("5a4a44"), hexc("b8423a"))
    P(pen, [(24, 4), (48, 4), (48, 34), (36, 40), (24, 34)], WHITE)
    P(pen, [(26, 4), (46, 4), (46, 32), (26, 32)], hexc("7a2a22"))
    window(pen, 30, 42, 12, 10)
    for x in (82, 106):
        m = P(pen, [(x, 4), (x + 20, 4), (x + 20, 82), (x, 82)], hexc("c8ccd0"))
        pen.shade(m, pen.rect(x + 12, 3, x + 21, 83), dark(hexc("c8ccd0"), 0.78))
        P(pen, [(x_, y) for x_, y in ellipse_pts(x + 10, 82, 10, 9, 0, 20) if y >= 82], hexc("9aa4ae"))
    # windmill
    pen.part(pen.poly([(-118, 4), (-108, 4), (-111, 86), (-115, 86)]), hexc("d8d0c0"))
    for a in (20, 110, 200, 290):
        P(pen, rot_pts([(0, -2), (30, -4), (30, 4), (0, 2)], a, -113, 88), hexc("e8e0d0"))
    pen.part(pen.circle(-113, 88, 3), RED)


def mine(pen, st):
    pad(pen, 210, col=hexc("9a8e7e"))
    w = 100 + st * 16
    h = 44 + st * 10
    m = rocks(pen, -10, 4, w, h)
    # the tunnel mouth
    P(pen, [(-30, 4), (6, 4), (6, 26), (-12, 34), (-30, 26)], hexc("2a2630"))
    if st >= 2:
        for x in (-33, 5):
            pen.part(pen.rect(x, 4, x + 4, 30), WOOD)
        pen.part(pen.rect(-35, 28, 11, 33), WOOD)
    # rails and a cart
    pen.part(pen.rect(-20, 2, 70, 4), METAL)
    cx = 34 if st > 1 else 22
    P(pen, [(cx - 12, 8), (cx + 12, 8), (cx + 15, 22), (cx - 15, 22)], hexc("6a6a78"))
    for dx in (-7, 7):
        pen.part(pen.circle(cx + dx, 6, 3), hexc("3a3a44"))
    for dx, col in ((-6, hexc("b8c2cc")), (3, hexc("e8c050")), (8, hexc("b8c2cc"))):
        pen.part(pen.circle(cx + dx, 23, 3.5), col)
    # pick axe
    pen.part(pen.capsule((56, 4), (66, 26), 1.6), WOOD)
    P(pen, [(58, 27), (72, 22), (74, 25), (62, 30)], METAL)
    if st >= 3:
        # head frame over the shaft
        col = WOOD if st == 3 else hexc("6a7480")
        bx = -80
        pen.part(pen.poly([(bx, 4), (bx + 4, 4), (bx + 16, 80), (bx + 12, 80)]), col)
        pen.part(pen.poly([(bx + 32, 4), (bx + 28, 4), (bx + 16, 80), (bx + 20, 80)]), col)
        pen.part(pen.rect(bx + 4, 40, bx + 28, 43), col)
        pen.part(pen.circle(bx + 16, 82, 8), dark(col, 0.8))
        pen.fill(pen.circle(bx + 16, 82, 3), METAL)
        pen.part(pen.rect(bx + 15, 30, bx + 17, 74), hexc("3a3a44"))
    if st >= 4:
        # conveyor and lamps
        P(pen, [(62, 10), (66, 6), (108, 40), (104, 44)], hexc("3a3a44"))
        for k in range(4):
            x, y = 72 + k * 9, 17 + k * 7.5
            pen.part(pen.rect(x, y, x + 5, y + 4), hexc("e8c050"))
        for x in (-40, 14):
            pen.part(pen.rect(x, 30, x + 2, 44), METAL)
            pen.part(pen.circle(x + 1, 46, 3), hexc("ffe49a"))
        crate(pen, 84, 4, 14); crate(pen, 100, 4, 12)


def sawmill(pen, st):
    pad(pen, 210, col=hexc("a08a5e"))

    def logs(x, y, n):
        for i in range(n):
            for j in range(n - i):
                cx = x + j * 11 + i * 5.5
                cy = y + 5 + i * 9
                pen.part(pen.rect(cx - 30, cy - 5, cx, cy + 5), WOOD)
                pen.part(pen.ellipse(cx, cy, 4, 5), hexc("e3b87a"))
                pen.fill(pen.ellipse(cx, cy, 1.6, 2), dark(WOOD, 0.8))

    def planks(x, y, n):
        for i in range(n):
            P(pen, [(x, y + i * 4), (x + 40, y + i * 4), (x + 44, y + i * 4 + 3), (x + 4, y + i * 4 + 3)], hexc("e0b070"))

    if st == 1:
        logs(-40, 4, 3)
        pen.part(pen.ellipse(36, 12, 12, 5), hexc("e3b87a"))
        pen.part(pen.rect(24, 4, 48, 12), WOOD)
        pen.part(pen.capsule((36, 14), (46, 32), 1.6), WOOD)
        P(pen, [(42, 28), (52, 34), (50, 40), (40, 32)], STEEL)
        return
    if st == 2:
        for x in (-40, 30):
            pen.part(pen.rect(x, 4, x + 4, 52), WOOD)
        P(pen, [(-48, 50), (38, 50), (50, 64), (-36, 64)], hexc("8a6a4a"))
        pen.part(pen.rect(-28, 18, 20, 24), PLANK)
        pen.part(pen.circle(-4, 26, 9), STEEL)
        pen.fill(pen.circle(-4, 26, 3), METAL)
        logs(-100, 4, 3)
        planks(48, 4, 4)
        return
    if st >= 3:
        wall = PLANK if st == 3 else hexc("8a5a3a")
        x0, x1 = (-60, 40) if st == 3 else (-76, 56)
        block(pen, x0, x1, 4, 48 if st == 3 else 60, 30, wall)
        for x in range(int(x0) + 6, int(x1), 8):
            pen.fill(pen.rect(x, 4, x + 1.2, 48 if st == 3 else 60), dark(wall, 0.8))
        top = 52 if st == 3 else 64
        gable(pen, x0, x1, top, 24, 30, ROOF_GREEN if st == 3 else ROOF_GREY, wall)
        P(pen, [(-22, 4), (10, 4), (10, 34), (-22, 34)], hexc("3a2a22"))
        pen.part(pen.circle(-6, 22, 11), STEEL)
        pen.fill(pen.poly(star_pts(-6, 22, 11, 8, 12)), dark(STEEL, 0.8))
        pen.fill(pen.circle(-6, 22, 3), METAL)
        logs(x0 - 58, 4, 3)
        planks(x1 + 10, 4, 5)
        if st == 4:
            chimney(pen, x1 - 30, top + 10, 10, 26, BRICK, 3)
            # crane arm
            pen.part(pen.rect(x1 + 34, 4, x1 + 38, 96), METAL)
            pen.part(pen.rect(x1 - 6, 92, x1 + 50, 96), METAL)
            pen.part(pen.rect(x1 + 2, 62, x1 + 3, 92), BLACK)
            pen.part(pen.rect(x1 - 8, 56, x1 + 14, 62), WOOD)


def warehouse(pen, st):
    pad(pen, 220, col=hexc("a0947a"))
    if st == 1:
        block(pen, -40, 24, 4, 34, 24, PLANK)
        gable(pen, -40, 24, 38, 16, 24, ROOF_GREY, PLANK)
        door(pen, -16, 4, 18, 22, hexc("6a4a2a"))
        crate(pen, 34, 4, 14); crate(pen, 50, 4, 14); crate(pen, 40, 18, 14); barrel(pen, -52, 4)
        return
    if st == 2:
        block(pen, -60, 40, 4, 44, 30, LOGWALL)
        gable(pen, -60, 40, 48, 22, 30, ROOF_RED, LOGWALL)
        P(pen, [(-28, 4), (8, 4), (8, 32), (-28, 32)], hexc("5a3a22"))
        pen.fill(pen.poly([(-28, 4), (-24, 4), (8, 28), (8, 32), (4, 32), (-28, 8)]), hexc("7a5232"))
        pen.fill(pen.poly([(8, 4), (4, 4), (-28, 28), (-28, 32), (-24, 32), (8, 8)]), hexc("7a5232"))
        crate(pen, 56, 4, 16); crate(pen, 74, 4, 14); barrel(pen, -70, 4); barrel(pen, -82, 4, col=hexc("9a4a3a"))
        return
    # a hangar with a curved roof, then containers outside
    x0, x1 = (-70, 50) if st == 3 else (-84, 60)
    h = 40 if st == 3 else 48
    col = hexc("8a96a4") if st == 3 else hexc("6f8aa8")
    dx, dy = 30 * 0.55, 30 * 0.4
    arc = [(x0 + (x1 - x0) * (0.5 + 0.5 * math.cos(math.pi * (1 - i / 16))),
            4 + h + 26 * math.sin(math.pi * i / 16)) for i in range(17)]
    P(pen, [(x1, 4), (x1 + dx, 4 + dy), (x1 + dx, 4 + h + dy), (x1, 4 + h)], dark(col, 0.72))
    P(pen, [(x + dx, y + dy) for x, y in arc][::-1] + arc, lite(col, 0.15))
    f = P(pen, [(x0, 4), (x1, 4)] + arc[::-1], col)
    for k in range(1, 8):
        xx = x0 + (x1 - x0) * k / 8
        pen.fill(pen.rect(xx, 4, xx + 1.2, 4 + h + 20), dark(col, 0.85))
    P(pen, [(-30, 4), (14, 4), (14, 40), (-30, 40)], hexc("3a4048"))
    for y in range(8, 40, 5):
        pen.fill(pen.rect(-30, y, 14, y + 1), hexc("4a525c"))
    if st == 3:
        crate(pen, 66, 4, 16); crate(pen, 84, 4, 14); crate(pen, 70, 20, 14); barrel(pen, -80, 4)
    else:
        for (x, y, col2) in ((-132, 4, hexc("c84a3a")), (-132, 30, hexc("3a86d8")), (80, 4, hexc("4fa04a"))):
            m = block(pen, x, x + 44, y, 24, 18, col2)
            for xx in range(int(x) + 4, int(x) + 44, 5):
                pen.fill(pen.rect(xx, y + 2, xx + 1.4, y + 22), dark(col2, 0.8))
        crate(pen, 128, 4, 14)


def hospital(pen, st):
    pad(pen, 220, col=hexc("a89a7e"))
    if st == 1:
        tent(pen, -50, 34, 4, 50, WHITEWALL)
        roof_cross(pen, -8, 32, 6)
        pen.part(pen.rect(44, 4, 72, 10), hexc("d8d8d0"))
        pen.part(pen.rect(44, 10, 50, 16), WHITEWALL)
        return
    if st == 2:
        block(pen, -50, 40, 4, 40, 28, WHITEWALL)
        gable(pen, -50, 40, 44, 22, 28, ROOF_RED, WHITEWALL)
        door(pen, -10, 4, 16, 24, hexc("6a8aa8"))
        window(pen, -40, 18); window(pen, 20, 18)
        roof_cross(pen, -5, 54, 6)
        return
    x0, x1 = (-70, 56) if st == 3 else (-92, 72)
    h = 66 if st == 3 else 78
    block(pen, x0, x1, 4, h, 34, WHITEWALL)
    flat_roof(pen, x0, x1, 4 + h, 34, hexc("c8ccd0"))
    pen.fill(pen.rect(x0, 4 + h * 0.48, x1, 4 + h * 0.52), RED)
    P(pen, [(-18, 4), (10, 4), (10, 30), (-18, 30)], hexc("9fd8f0"))
    pen.fill(pen.rect(-4.5, 4, -3.5, 30), WHITE)
    P(pen, [(-24, 30), (16, 30), (20, 36), (-28, 36)], RED)
    xs = [x for x in range(int(x0) + 8, int(x1) - 12, 20) if not -30 < x < 14]
    for x in xs:
        window(pen, x, 12 + h * 0.1, 12, 12)
        window(pen, x, 4 + h * 0.6, 12, 12)
    roof_cross(pen, (x0 + x1) / 2, 4 + h + 22, 9)
    pen.part(pen.rect((x0 + x1) / 2 - 1, 4 + h, (x0 + x1) / 2 + 1, 4 + h + 10), METAL)
    if st == 4:
        # helipad and an ambulance
        P(pen, [(x0 + 8, 4 + h + 4), (x0 + 52, 4 + h + 4), (x0 + 60, 4 + h + 16), (x0 + 16, 4 + h + 16)], hexc("5a6470"))
        pen.fill(pen.poly([(x0 + 26, 4 + h + 7), (x0 + 30, 4 + h + 7), (x0 + 34, 4 + h + 13), (x0 + 30, 4 + h + 13)]), WHITE)
        pen.fill(pen.poly([(x0 + 36, 4 + h + 7), (x0 + 40, 4 + h + 7), (x0 + 44, 4 + h + 13), (x0 + 40, 4 + h + 13)]), WHITE)
        pen.fill(pen.rect(x0 + 30, 4 + h + 9.5, x0 + 40, 4 + h + 10.5), WHITE)
        ax = x1 + 14
        m = block(pen, ax, ax + 46, 6, 26, 14, WHITE)
        pen.fill(pen.rect(ax, 16, ax + 46, 19), RED)
        window(pen, ax + 34, 20, 10, 9, frame=WHITE)
        roof_cross(pen, ax + 16, 24, 4.5, bg=WHITE)
        for dx in (8, 36):
            pen.part(pen.circle(ax + dx, 6, 4.5), hexc("2e2e36"))


def factory(pen, st):
    pad(pen, 220, col=hexc("9a928a"))
    if st == 1:
        block(pen, -40, 20, 4, 30, 24, PLANK)
        gable(pen, -40, 20, 34, 14, 24, ROOF_GREY, PLANK)
        door(pen, -20, 4, 16, 20, hexc("5a4a3a"))
        gear_emblem(pen, 8, 22, 6)
        pen.part(pen.rect(30, 14, 64, 18), WOOD)
        pen.part(pen.rect(32, 4, 35, 14), WOOD); pen.part(pen.rect(59, 4, 62, 14), WOOD)
        gear_emblem(pen, 40, 22, 4, STEEL); pen.part(pen.rect(50, 18, 58, 22), METAL)
        return
    if st == 2:
        block(pen, -56, 36, 4, 42, 30, BRICK)
        for y in range(8, 46, 6):
            pen.fill(pen.rect(-56, y, 36, y + 1), dark(BRICK, 0.8))
        flat_roof(pen, -56, 36, 46, 30, hexc("6a6a70"))
        P(pen, [(-36, 4), (0, 4), (0, 32), (-36, 32)], hexc("4a525c"))
        for y in range(8, 32, 5):
            pen.fill(pen.rect(-36, y, 0, y + 1), hexc("5a626c"))
        window(pen, 10, 20, 16, 12)
        smoke_stack(pen, 14, 58, 26)
        gear_emblem(pen, -46, 36, 6)
        return
    x0, x1 = (-76, 56) if st == 3 else (-96, 76)
    h = 46 if st == 3 else 52
    block(pen, x0, x1, 4, h, 34, BRICK)
    for y in range(8, 4 + h, 6):
        pen.fill(pen.rect(x0, y, x1, y + 1), dark(BRICK, 0.8))
    # saw-tooth roof
    n = 4 if st == 3 else 5
    wseg = (x1 - x0) / n
    for i in range(n):
        a = x0 + i * wseg
        P(pen, [(a, 4 + h), (a + wseg, 4 + h), (a + wseg, 4 + h + 18)], hexc("7a8490"))
        P(pen, [(a + wseg - 3, 4 + h + 2), (a + wseg, 4 + h + 2), (a + wseg, 4 + h + 16), (a + wseg - 3, 4 + h + 14)],
          GLASS, line=False)
    P(pen, [(-30, 4), (10, 4), (10, 36), (-30, 36)], hexc("4a525c"))
    for y in range(8, 36, 5):
        pen.fill(pen.rect(-30, y, 10, y + 1), hexc("5a626c"))
    for x in (x0 + 10, x1 - 26):
        window(pen, x, 22, 16, 12, lit=st == 4)
    gear_emblem(pen, (x0 + x1) / 2 + 30, 4 + h - 10, 7)
    for k in range(2 if st == 3 else 3):
        smoke_stack(pen, x0 + 14 + k * 26, 4 + h + 14, 34 + k * 6)
    if st == 4:
        P(pen, [(x1 + 8, 8), (x1 + 52, 8), (x1 + 52, 14), (x1 + 8, 14)], hexc("3a3a44"))
        for k in range(3):
            crate(pen, x1 + 12 + k * 13, 14, 10, hexc("c0883a"))
        pen.part(pen.rect(x1 + 10, 4, x1 + 13, 8), METAL); pen.part(pen.rect(x1 + 47, 4, x1 + 50, 8), METAL)
        pen.part(pen.rect(x0 - 4, 30, x0, 70), METAL); pen.part(pen.rect(x0 - 24, 66, x0, 70), METAL)


KINDS = {"HQ": hq, "FARM": farm, "MINE": mine, "SAWMILL": sawmill, "WAREHOUSE": warehouse, "HOSPITAL": hospital,
         "FACTORY": factory}
# the colour of the tarp and sign that tell which building is under construction
KIND_COLOR = {"HQ": hexc("c0463a"), "FARM": hexc("e8c84a"), "MINE": hexc("8c8a90"), "SAWMILL": hexc("a8692f"),
              "WAREHOUSE": hexc("3f6aa8"), "HOSPITAL": hexc("ece8de"), "FACTORY": hexc("b0573c")}
KIND_WIDTH = {"HQ": 150, "FARM": 120, "MINE": 110, "SAWMILL": 120, "WAREHOUSE": 130, "HOSPITAL": 130, "FACTORY": 130}


def construction(pen, kind, emblem):
    w = KIND_WIDTH[kind]
    pad(pen, w * 1.5, col=hexc("b09a6a"))
    x0, x1 = -w / 2, w / 2
    col = KIND_COLOR[kind]
    # the walls so far
    block(pen, x0 + 6, x1 - 6, 4, 28, 26, lite(col, 0.2) if kind != "HOSPITAL" else hexc("d8d4ca"))
    P(pen, [(x0 + 6, 32), (x0 + 30, 32), (x0 + 30, 44), (x0 + 6, 40)], lite(col, 0.2) if kind != "HOSPITAL" else hexc("d8d4ca"))
    # scaffold poles and boards
    for x in (x0, x0 + w * 0.33, x0 + w * 0.66, x1):
        pen.part(pen.rect(x - 1.6, 4, x + 1.6, 70), hexc("c8a060"))
    for y in (24, 46, 68):
        pen.part(pen.rect(x0 - 4, y, x1 + 4, y + 3.5), hexc("b08850"))
    for i in range(3):
        a = x0 + w * 0.33 * i
        pen.part(pen.poly([(a, 26), (a + 2.5, 26), (a + w * 0.33 + 1, 45), (a + w * 0.33 - 1.5, 45)]), hexc("b08850"))
    # a tarp in the building's colour
    P(pen, [(x1 - 34, 48), (x1 - 2, 48), (x1 - 4, 66), (x1 - 20, 62), (x1 - 32, 67)], col)
    # hazard barrier and the sign
    bar = pen.rect(x0 - 10, 8, x0 + 26, 14)
    pen.part(bar, YELLOW)
    for k in range(5):
        xx = x0 - 10 + k * 8
        pen.fill(pen.poly([(xx, 8), (xx + 4, 8), (xx + 8, 14), (xx + 4, 14)]), BLACK)
    pen.part(pen.rect(x0 - 8, 4, x0 - 5, 8), METAL); pen.part(pen.rect(x0 + 21, 4, x0 + 24, 8), METAL)
    sign(pen, x1 + 12, 4, col, emblem)
    crate(pen, x1 - 24, 4, 12)


def _emblem_star(pen, x, y):
    P(pen, star_pts(x, y, 5, 2.2, 5), YELLOW)


def _emblem_wheat(pen, x, y):
    pen.part(pen.rect(x - 0.6, y - 5, x + 0.6, y + 3), hexc("8a6a2a"))
    for k in range(3):
        pen.part(pen.ellipse(x - 1.6, y - 1 + k * 2.4, 1.5, 1.1, 30), hexc("e8c84a"), line=False)
        pen.part(pen.ellipse(x + 1.6, y - 1 + k * 2.4, 1.5, 1.1, -30), hexc("e8c84a"), line=False)


def _emblem_pick(pen, x, y):
    pen.part(pen.capsule((x - 4, y - 4), (x + 3, y + 3), 0.8), WOOD)
    P(pen, [(x - 1, y + 5), (x + 6, y - 1), (x + 5, y + 1), (x + 1, y + 4)], STEEL)


def _emblem_log(pen, x, y):
    pen.part(pen.rect(x - 6, y - 2.5, x + 3, y + 2.5), WOOD)
    pen.part(pen.ellipse(x + 3, y, 2, 2.5), hexc("e3b87a"))


def _emblem_crate(pen, x, y):
    P(pen, [(x - 4, y - 4), (x + 4, y - 4), (x + 4, y + 4), (x - 4, y + 4)], WOOD)
    pen.fill(pen.poly([(x - 3, y - 3), (x - 1.5, y - 3), (x + 3, y + 3), (x + 1.5, y + 3)]), dark(WOOD, 0.7))


def _emblem_cross(pen, x, y):
    P(pen, [(x - 1.6, y - 5), (x + 1.6, y - 5), (x + 1.6, y + 5), (x - 1.6, y + 5)], RED)
    P(pen, [(x - 5, y - 1.6), (x + 5, y - 1.6), (x + 5, y + 1.6), (x - 5, y + 1.6)], RED, line=False)


EMBLEMS = {"HQ": _emblem_star, "FARM": _emblem_wheat, "MINE": _emblem_pick, "SAWMILL": _emblem_log,
           "WAREHOUSE": _emblem_crate, "HOSPITAL": _emblem_cross, "FACTORY": lambda pen, x, y: gear_emblem(pen, x, y, 5)}
