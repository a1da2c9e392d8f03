"""Icons: resources and rewards (TownResource), survivor stats and items, skills, and the UI's
symbols. Each is drawn on a 64 x 64 canvas with its origin at the centre, y up."""
import math

from .core import (BLACK, GOLD, GOLD_D, GREEN, IRON, METAL, ORANGE, OUTLINE, RED, STEEL, WHITE, WOOD, WOOD_END,
                   Canvas, Pen, dark, dilate, ellipse_pts, hexc, lite, m_sub, mix, rot_pts, star_pts, text_mask,
                   text_width)

SIZE = 64

BLUE = hexc("3a86d8")
PURPLE = hexc("8a52c8")
PAPER = hexc("efe4c8")
TEAL = hexc("2fa8a0")
PINK = hexc("f0a0a8")
SKIN = hexc("e8b890")
GREY = hexc("9aa0a8")


def new(w=SIZE, h=SIZE):
    cv = Canvas(w, h)
    return cv, Pen(cv, w / 2, h / 2)


def done(cv):
    cv.outer_outline()
    return cv


def P(pen, pts, col, line=True):
    pen.part(pen.poly(pts), col, line)


def disc(pen, r, col, cx=0.0, cy=0.0):
    m = pen.circle(cx, cy, r)
    pen.part(m, col)
    pen.shade(m, pen.rect(-40, -40, 40, cy - r * 0.35), dark(col, 0.82))
    return m


def rbox(pen, x0, y0, x1, y1, r, col, shade=True):
    m = pen.rrect(x0, y0, x1, y1, r)
    pen.part(m, col)
    if shade:
        pen.shade(m, pen.rect(x0 - 1, y0 - 1, x1 + 1, y0 + (y1 - y0) * 0.3), dark(col, 0.8))
    return m


def label(cv, text, scale=2, col=WHITE, corner="br"):
    """A short label (x2, +) in the corner, with a dark rim so it reads on any colour."""
    w = text_width(text, scale)
    h = 7 * scale
    x = cv.w - w - 3 if corner == "br" else 3
    y = cv.h - h - 3
    m = text_mask(text, x, y, cv.w, cv.h, scale)
    cv.paint(dilate(dilate(m, cv.full), cv.full), OUTLINE)
    cv.paint(m, col)


# ---------------------------------------------------------------- shapes reused by several icons


def apple(pen, cx=0, cy=-2, r=17):
    body = pen.poly([(cx + x, cy + y) for x, y in ellipse_pts(0, 0, r * 1.05, r, 0, 32)])
    notch = pen.circle(cx, cy + r * 1.05, r * 0.32)
    m = m_sub(body, notch)
    pen.part(m, RED)
    pen.shade(m, pen.poly([(cx - 40, cy - 40), (cx + 40, cy - 40), (cx + 40, cy - r * 0.3), (cx - 40, cy - r * 0.5)]),
              dark(RED, 0.78))
    pen.fill(pen.ellipse(cx - r * 0.45, cy + r * 0.35, r * 0.22, r * 0.32, 25), lite(RED, 0.55))
    pen.part(pen.capsule((cx, cy + r * 0.7), (cx + 2, cy + r * 1.35), 1.6), hexc("6b4a2a"))
    P(pen, [(cx + 2, cy + r * 1.0), (cx + 12, cy + r * 1.3), (cx + 8, cy + r * 0.8)], GREEN)


def log(pen, x0, x1, cy, r):
    m = pen.poly([(x0, cy - r), (x1, cy - r), (x1, cy + r), (x0, cy + r)])
    pen.part(m, WOOD)
    pen.shade(m, pen.rect(x0 - 1, cy - r - 1, x1 + 1, cy - r * 0.3), dark(WOOD, 0.78))
    pen.fill(pen.rect(x0 + 3, cy + r * 0.25, x1 - 6, cy + r * 0.4), dark(WOOD, 0.85))
    e = pen.ellipse(x1, cy, r * 0.55, r)
    pen.part(e, WOOD_END)
    pen.fill(pen.ellipse(x1, cy, r * 0.3, r * 0.55), dark(WOOD_END, 0.85))
    pen.fill(pen.ellipse(x1, cy, r * 0.1, r * 0.2), dark(WOOD, 0.8))


def ingot(pen, cx, cy, w, h, col=IRON):
    top = [(cx - w * 0.5 + 4, cy + h * 0.5), (cx + w * 0.5 - 4, cy + h * 0.5), (cx + w * 0.5, cy - h * 0.5),
           (cx - w * 0.5, cy - h * 0.5)]
    m = pen.poly(top)
    pen.part(m, col)
    pen.shade(m, pen.rect(cx - w, cy - h, cx + w, cy - h * 0.1), dark(col, 0.75))
    pen.fill(pen.rect(cx - w * 0.5 + 6, cy + h * 0.15, cx + w * 0.5 - 8, cy + h * 0.3), lite(col, 0.5))


def gear(pen, cx, cy, r, col=STEEL, teeth=8, hole=True):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.78
        pts.append((cx + rr * math.cos(a + 0.2), cy + rr * math.sin(a + 0.2)))
    m = pen.poly(pts)
    pen.part(m, col)
    pen.shade(m, pen.rect(cx - r - 1, cy - r - 1, cx + r + 1, cy - r * 0.25), dark(col, 0.78))
    if hole:
        pen.part(pen.circle(cx, cy, r * 0.32), dark(col, 0.5))


def cross_mark(pen, cx, cy, r, col):
    t = r * 0.36
    P(pen, [(cx - t, cy - r), (cx + t, cy - r), (cx + t, cy - t), (cx + r, cy - t), (cx + r, cy + t), (cx + t, cy + t),
            (cx + t, cy + r), (cx - t, cy + r), (cx - t, cy + t), (cx - r, cy + t), (cx - r, cy - t), (cx - t, cy - t)], col)


def wrench(pen, x0, y0, x1, y1, r=3.0, col=STEEL):
    pen.part(pen.capsule((x0, y0), (x1, y1), r), col)
    a = math.atan2(y1 - y0, x1 - x0)
    hx, hy = x1 + math.cos(a) * 2, y1 + math.sin(a) * 2
    m = pen.circle(hx, hy, r * 2.1)
    jaw = pen.poly(rot_pts([(0, -r * 0.9), (r * 4, -r * 0.9), (r * 4, r * 0.9), (0, r * 0.9)], math.degrees(a), hx, hy))
    pen.part(m_sub(m, jaw), col)


def hammer(pen, x0, y0, x1, y1):
    pen.part(pen.capsule((x0, y0), (x1, y1), 2.6), WOOD)
    a = math.degrees(math.atan2(y1 - y0, x1 - x0))
    P(pen, rot_pts([(-3, -9), (5, -9), (5, 8), (-3, 8)], a, x1, y1), METAL)


def heart(pen, cx, cy, r, col=RED):
    pts = []
    for i in range(40):
        t = 2 * math.pi * i / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * r / 16, cy + y * r / 16))
    m = pen.poly(pts)
    pen.part(m, col)
    pen.shade(m, pen.rect(cx - r * 2, cy - r * 2, cx + r * 2, cy - r * 0.3), dark(col, 0.8))
    pen.fill(pen.ellipse(cx - r * 0.45, cy + r * 0.35, r * 0.18, r * 0.28, 30), lite(col, 0.6))


def coin(pen, cx, cy, r, squash=1.0):
    # A spinning coin never turns fully edge-on: its thinnest frame still reads as a coin where
    # a reward row happens to show it.
    rx = max(r * 0.4, r * abs(squash))
    m = pen.ellipse(cx, cy, rx, r)
    pen.part(m, GOLD_D)
    if abs(squash) > 0.25:
        inner = pen.ellipse(cx + (1 if squash > 0 else -1) * 0.0, cy, rx * 0.82, r * 0.82)
        pen.fill(inner, GOLD)
        pen.shade(inner, pen.rect(cx - r - 1, cy - r - 1, cx + r + 1, cy - r * 0.2), hexc("e0a824"))
        pen.fill(pen.poly([(cx + x * squash, cy + y) for x, y in star_pts(0, 0, r * 0.5, r * 0.22, 5)]), GOLD_D)
        pen.fill(pen.ellipse(cx - rx * 0.45, cy + r * 0.4, rx * 0.12, r * 0.22, 20), lite(GOLD, 0.7))
    else:
        pen.fill(pen.ellipse(cx, cy, rx * 0.6, r * 0.85), GOLD)


def crate(pen, x0, y0, x1, y1, col=WOOD):
    m = pen.rect(x0, y0, x1, y1)
    pen.part(m, col)
    pen.shade(m, pen.rect(x0 - 1, y0 - 1, x1 + 1, y0 + (y1 - y0) * 0.25), dark(col, 0.8))
    t = 3
    pen.fill(pen.rect(x0 + t, y1 - t - 1, x1 - t, y1 - t), dark(col, 0.7))
    pen.fill(pen.rect(x0 + t, y0 + t, x1 - t, y0 + t + 1), dark(col, 0.7))
    pen.part(pen.poly([(x0 + t, y0 + t + 2), (x0 + t + 3, y0 + t), (x1 - t, y1 - t - 2), (x1 - t - 3, y1 - t)]), lite(col, 0.2))


def gift(pen, col, ribbon):
    m = pen.rect(-20, -22, 20, 6)
    pen.part(m, col)
    pen.shade(m, pen.rect(-21, -23, 21, -14), dark(col, 0.8))
    pen.part(pen.rect(-23, 4, 23, 14), lite(col, 0.15))
    pen.fill(pen.rect(-4, -22, 4, 14), ribbon)
    P(pen, [(0, 14), (-14, 24), (-16, 16)], ribbon)
    P(pen, [(0, 14), (14, 24), (16, 16)], ribbon)
    pen.part(pen.circle(0, 14, 3.5), dark(ribbon, 0.85))


def bust(pen, shirt, hat_col, skin=SKIN, hat="hardhat", bob=0.0):
    body = pen.poly([(-20, -30), (20, -30), (18, -10 + bob), (9, -4 + bob), (-9, -4 + bob), (-18, -10 + bob)])
    pen.part(body, shirt)
    pen.shade(body, pen.rect(-30, -31, 30, -20), dark(shirt, 0.8))
    h = pen.circle(0, 8 + bob, 13)
    pen.part(h, skin)
    pen.shade(h, pen.rect(-15, -6 + bob, 15, 3 + bob), dark(skin, 0.85))
    pen.fill(pen.ellipse(-5, 9 + bob, 1.6, 2.4), BLACK)
    pen.fill(pen.ellipse(5, 9 + bob, 1.6, 2.4), BLACK)
    pen.fill(pen.rect(-4, 1.5 + bob, 4, 2.8 + bob), dark(skin, 0.55))
    if hat == "hardhat":
        dome = [(x, y) for x, y in ellipse_pts(0, 12 + bob, 15, 13, 0, 28) if y >= 12 + bob]
        P(pen, dome, hat_col)
        P(pen, [(-18, 11 + bob), (18, 11 + bob), (18, 14.5 + bob), (-18, 14.5 + bob)], dark(hat_col, 0.8))
    else:
        P(pen, [(x, y) for x, y in ellipse_pts(0, 11 + bob, 14, 12, 0, 28) if y >= 12 + bob] , hat_col)


def lightning(pen, cx, cy, k, col=hexc("fff07a")):
    P(pen, [(cx + 4 * k, cy + 16 * k), (cx - 8 * k, cy - 2 * k), (cx - 1 * k, cy - 2 * k), (cx - 5 * k, cy - 16 * k),
            (cx + 9 * k, cy + 3 * k), (cx + 2 * k, cy + 3 * k)], col)


# ---------------------------------------------------------------- TownResource


def town_resources():
    """Pictures by resource and reward kind name, plus the frame series some of them animate."""
    out = {}

    cv, pen = new(); apple(pen); out["FOOD"] = done(cv)

    cv, pen = new()
    log(pen, -24, 16, -12, 8); log(pen, -20, 20, 4, 8); log(pen, -16, 12, 19, 7)
    out["WOOD"] = done(cv)

    cv, pen = new()
    ingot(pen, -11, -14, 24, 12); ingot(pen, 12, -14, 24, 12); ingot(pen, 0, 0, 24, 12); ingot(pen, 0, 14, 20, 10, lite(IRON, 0.1))
    out["IRON"] = done(cv)

    cv, pen = new(); gear(pen, -2, 2, 22, STEEL, 9); wrench(pen, -14, -20, 16, 12, 3.2, hexc("e0a040")); out["MECHANIC"] = done(cv)

    cv, pen = new()
    P(pen, [(-12, 10), (-8, 19), (8, 19), (12, 10), (8, 10), (5, 15), (-5, 15), (-8, 10)], dark(RED, 0.6))
    m = pen.rrect(-25, -22, 25, 12, 8); pen.part(m, RED); pen.shade(m, pen.rect(-30, -30, 30, -12), dark(RED, 0.78))
    cross_mark(pen, 0, -5, 10, WHITE)
    out["HP_PACK"] = done(cv)

    cv, pen = new()
    pen.part(pen.capsule((-8, 16), (8, 16), 3), GREY)
    rbox(pen, -24, -20, 24, 14, 5, WHITE)
    pen.fill(pen.rect(-24, -4, 24, -1), hexc("d0d4d8"))
    cross_mark(pen, 0, -3, 9, RED)
    out["HP_KIT"] = done(cv)

    cv, pen = new()
    P(pen, [(-10, 10), (-8, 18), (8, 18), (10, 10), (6, 10), (5, 14), (-5, 14), (-6, 10)], METAL)
    rbox(pen, -26, -20, 26, 11, 4, ORANGE)
    pen.fill(pen.rect(-26, -2, 26, 1), dark(ORANGE, 0.7))
    pen.part(pen.rect(-5, -4, 5, 3), STEEL)
    wrench(pen, -18, -14, 10, -14, 2.2, STEEL)
    out["MECHANIC_KIT"] = done(cv)

    def repair(k):
        cv, pen = new()
        rbox(pen, -24, -22, 24, 6, 5, BLUE)
        pen.fill(pen.rect(-24, -9, 24, -6), dark(BLUE, 0.7))
        wrench(pen, -16, 0, 14, 22, 2.8, STEEL)
        hammer(pen, 16, 0, -8, 18)
        if k % 3 == 1:
            P(pen, star_pts(18, 22, 7, 2.5, 4, 45), hexc("fff07a"))
        elif k % 3 == 2:
            P(pen, star_pts(-20, 20, 6, 2.2, 4, 45), hexc("fff07a"))
        return done(cv)
    out["REPAIR_KIT"] = repair(0)
    for k in range(6):
        out["REPAIR_KIT_%02d" % k] = repair(k)

    cv, pen = new(); crate(pen, -22, -22, 22, 18); gear(pen, 0, -2, 10, STEEL, 8); out["PRODUCT"] = done(cv)

    def booster(text):
        cv, pen = new()
        disc(pen, 26, GREEN)
        pen.part(pen.circle(0, 0, 20), dark(GREEN, 0.75))
        lightning(pen, 0, 0, 1.15)
        if text:
            label(cv, text, 2)
        return done(cv)
    out["BOOSTER"] = booster("")
    for rate in (2, 3):
        out["BOOSTER_%d" % rate] = booster("x%d" % rate)

    cv, pen = new()
    P(pen, [(-16, 24), (16, 24), (16, 19), (-16, 19)], WOOD)
    P(pen, [(-16, -24), (16, -24), (16, -19), (-16, -19)], WOOD)
    glass = pen.poly([(-12, 19), (12, 19), (2, 0), (12, -19), (-12, -19), (-2, 0)])
    pen.part(glass, hexc("bfe6f2"))
    pen.fill(pen.poly([(-7, -17), (7, -17), (0, -6)]), GOLD)
    pen.fill(pen.poly([(-6, 14), (6, 14), (0, 4)]), GOLD)
    P(pen, [(14, -4), (26, 4), (14, 12)], hexc("fff07a"))
    P(pen, [(8, -4), (20, 4), (8, 12)], hexc("fff07a"))
    out["BUILDING_BOOSTER"] = done(cv)

    def worker(k, extend):
        cv, pen = new()
        bob = (0, 1, 2, 1)[k % 4]
        bust(pen, ORANGE, GOLD, bob=bob)
        if extend:
            pen.part(pen.circle(17, -16, 10), GREEN)
            cross_mark(pen, 17, -16, 6.5, WHITE)
        else:
            hammer(pen, 12, -24, 22 - bob * 2, -2 + bob)
        return done(cv)
    out["WORKER"] = worker(0, False)
    out["WORKER_EXTEND"] = worker(0, True)
    for k in range(4):
        out["WORKER_%02d" % k] = worker(k, False)
        out["WORKER_EXTEND_%02d" % k] = worker(k, True)

    cv, pen = new()
    t = pen.poly([(-27, -14), (27, -14), (27, -5), (23, 0), (27, 5), (27, 14), (-27, 14), (-27, 5), (-23, 0), (-27, -5)])
    pen.part(t, ORANGE); pen.shade(t, pen.rect(-30, -16, 30, -6), dark(ORANGE, 0.8))
    for y in (-10, -5, 0, 5, 10):
        pen.fill(pen.rect(11, y - 1, 13, y + 1), dark(ORANGE, 0.6))
    P(pen, star_pts(-5, 0, 9, 4, 5), GOLD)
    out["AUTO_TICKET"] = done(cv)

    cv, pen = new(); coin(pen, 0, 0, 24); out["COIN"] = done(cv)
    for k in range(6):
        cv, pen = new(); coin(pen, 0, 0, 24, math.cos(math.pi * k / 6)); out["COIN_%02d" % k] = done(cv)

    cv, pen = new(); bust(pen, hexc("3f7ad6"), hexc("5a3a26"), hat="hair"); out["CHARACTER"] = done(cv)

    cv, pen = new()
    m = pen.rrect(-20, -24, 20, 14, 8); pen.part(m, PURPLE); pen.shade(m, pen.rect(-30, -30, 30, -14), dark(PURPLE, 0.8))
    pen.part(pen.rrect(-14, -18, 14, -2, 4), dark(PURPLE, 0.75))
    pen.part(pen.capsule((-8, 14), (-6, 22), 2.5), dark(PURPLE, 0.6)); pen.part(pen.capsule((8, 14), (6, 22), 2.5), dark(PURPLE, 0.6))
    pen.part(pen.capsule((-6, 22), (6, 22), 2.5), dark(PURPLE, 0.6))
    P(pen, star_pts(0, 4, 8, 3.5, 5), GOLD)
    out["CHARACTER_ITEM"] = done(cv)

    cv, pen = new(); disc(pen, 25, BLUE); P(pen, star_pts(0, 0, 17, 7, 5), hexc("fff07a")); out["SKILL"] = done(cv)

    cv, pen = new()
    log(pen, -26, 2, -16, 7); ingot(pen, 14, -18, 22, 10); apple(pen, -4, 8, 11); ingot(pen, 15, -6, 18, 9, lite(IRON, 0.1))
    out["RESOURCE"] = done(cv)

    cv, pen = new()
    body = pen.rect(-24, -20, 24, 4); pen.part(body, WOOD); pen.shade(body, pen.rect(-25, -21, 25, -12), dark(WOOD, 0.8))
    lid = pen.poly([(-24, 4), (24, 4), (24, 12), (16, 18), (-16, 18), (-24, 12)]); pen.part(lid, lite(WOOD, 0.1))
    for x in (-18, 14):
        pen.fill(pen.rect(x, -20, x + 4, 18), GOLD_D)
    pen.part(pen.rrect(-4, -4, 4, 8, 1.5), GOLD)
    out["BOX"] = done(cv)

    # The check-in chest opening: the lid rises and the gold shows (BOX_00 closed .. BOX_03 open).
    for k in range(4):
        cv, pen = new()
        lift = 6 * k
        if k:
            pen.fill(pen.rrect(-18, 2, 18, 6 + 2 * k, 2), GOLD)
        body = pen.rect(-24, -20, 24, 4); pen.part(body, WOOD); pen.shade(body, pen.rect(-25, -21, 25, -12), dark(WOOD, 0.8))
        lid = pen.poly([(-24, 4 + lift), (24, 4 + lift), (24, 12 + lift), (16, 18 + lift), (-16, 18 + lift), (-24, 12 + lift)])
        pen.part(lid, lite(WOOD, 0.1))
        for x in (-18, 14):
            pen.fill(pen.rect(x, -20, x + 4, 4), GOLD_D)
        if k == 3:
            P(pen, star_pts(0, 16, 9, 4, 5), hexc("fff07a"))
        out["BOX_%02d" % k] = done(cv)

    for name, col, rib, emblem in (("PACKAGE_CHARACTER_ITEM", PURPLE, GOLD, "star"), ("PACKAGE_RESOURCE", GREEN, GOLD, "log"),
                                   ("PACKAGE_REPAIR", BLUE, ORANGE, "wrench")):
        cv, pen = new()
        gift(pen, col, rib)
        if emblem == "star":
            P(pen, star_pts(-13, -8, 7, 3, 5), GOLD)
        elif emblem == "log":
            log(pen, -19, -8, -10, 4)
        else:
            wrench(pen, -18, -16, -8, -4, 1.8, STEEL)
        out[name] = done(cv)
    return out


# ---------------------------------------------------------------- stats, items, skills

TIER = {1: hexc("9aa0a8"), 2: hexc("58b04a"), 3: hexc("3a86d8"), 4: hexc("9a5ad0"), 5: hexc("f0b02a")}


def _sword(pen, k=1.0, col=STEEL):
    P(pen, [(-2.5 * k, -6 * k), (2.5 * k, -6 * k), (2.5 * k, 16 * k), (0, 21 * k), (-2.5 * k, 16 * k)], col)
    pen.fill(pen.rect(-0.6 * k, -4 * k, 0.6 * k, 15 * k), lite(col, 0.5))
    P(pen, [(-9 * k, -9 * k), (9 * k, -9 * k), (9 * k, -5.5 * k), (-9 * k, -5.5 * k)], GOLD_D)
    pen.part(pen.rect(-2 * k, -18 * k, 2 * k, -9 * k), hexc("6b4a2a"))
    pen.part(pen.circle(0, -19 * k, 3 * k), GOLD_D)


def _crosshair(pen, k=1.0, col=WHITE):
    ring = m_sub(pen.circle(0, 0, 15 * k), pen.circle(0, 0, 11 * k))
    pen.part(ring, col)
    for a in range(0, 360, 90):
        P(pen, rot_pts([(8 * k, -2 * k), (20 * k, -2 * k), (20 * k, 2 * k), (8 * k, 2 * k)], a, 0, 0), col)
    pen.part(pen.circle(0, 0, 3 * k), RED)


def stats():
    out = {}
    cv, pen = new(); disc(pen, 26, hexc("c8423a")); _sword(pen, 1.05); out["atk"] = done(cv)
    cv, pen = new(); disc(pen, 26, hexc("3f9a4a")); heart(pen, 0, -1, 17); out["hp"] = done(cv)
    cv, pen = new(); disc(pen, 26, hexc("e08a1a")); _crosshair(pen, 1.05); out["cri"] = done(cv)
    return out


def items(levels=range(1, 6)):
    """Survivor items by kind and level: ammunition (atk), armour (hp), a scope (cri); the frame
    colour and the pips tell the level."""
    out = {}
    for lv in levels:
        tier = TIER.get(lv, TIER[5])
        for kind in ("atk", "hp", "cri"):
            cv, pen = new()
            m = pen.rrect(-28, -28, 28, 28, 9)
            pen.part(m, tier)
            pen.part(pen.rrect(-23, -19, 23, 24, 6), dark(tier, 0.62))
            if kind == "atk":
                for i, x in enumerate((-10, 0, 10)):
                    P(pen, [(x - 3.5, -12), (x + 3.5, -12), (x + 3.5, 6), (x - 3.5, 6)], GOLD_D)
                    P(pen, [(x - 3.5, 6), (x + 3.5, 6), (x + 3.5, 10), (x, 17), (x - 3.5, 10)], hexc("c87a3a"))
                    pen.fill(pen.rect(x - 3.5, -12, x + 3.5, -9), dark(GOLD_D, 0.75))
            elif kind == "hp":
                col = mix(hexc("5a6b48"), tier, 0.25)
                v = pen.poly([(-15, 16), (-7, 19), (-4, 12), (4, 12), (7, 19), (15, 16), (15, -14), (-15, -14)])
                pen.part(v, col)
                pen.shade(v, pen.rect(-16, -15, 16, -6), dark(col, 0.78))
                pen.fill(pen.rect(-1, -14, 1, 12), dark(col, 0.6))
                for y in (-8, 0, 8):
                    pen.fill(pen.rect(-12, y, -4, y + 3), dark(col, 0.7))
                    pen.fill(pen.rect(4, y, 12, y + 3), dark(col, 0.7))
            else:
                body = pen.rrect(-17, -3, 13, 7, 3)
                pen.part(body, METAL)
                pen.part(pen.rect(13, -5, 19, 9), hexc("3c4048"))
                pen.part(pen.rect(-21, -4, -17, 8), hexc("3c4048"))
                pen.fill(pen.ellipse(19, 2, 1.5, 5), hexc("7fd0ff"))
                pen.part(pen.rect(-6, -10, -2, -3), hexc("3c4048"))
                pen.part(pen.rect(3, -10, 7, -3), hexc("3c4048"))
                pen.fill(pen.rect(-14, 4, 10, 5.5), lite(METAL, 0.5))
            # level pips along the bottom
            n = lv
            for i in range(n):
                x = (i - (n - 1) / 2) * 8
                P(pen, star_pts(x, -23.5, 4.2, 1.8, 5), GOLD if lv < 5 else WHITE)
            out["%s_%d" % (kind, lv)] = done(cv)
    return out


def skills():
    out = {}
    # AIR_DROP: a supply crate under a parachute
    cv, pen = new(); disc(pen, 29, hexc("3a6aa8"))
    canopy = [(x, y) for x, y in ellipse_pts(0, 6, 22, 16, 0, 32) if y >= 6]
    P(pen, canopy + [(-22, 6)], hexc("f0f0e8"))
    for x in (-14, -5, 5, 14):
        pen.fill(pen.rect(x - 0.8, 6, x + 0.8, 20), hexc("d83a34"))
    for x in (-20, 0, 20):
        pen.part(pen.capsule((x, 6), (x * 0.35, -8), 0.6), hexc("3a3a44"), line=False)
    crate(pen, -10, -26, 10, -8)
    out["AIR_DROP"] = done(cv)
    # PIG: the decoy pig's head
    cv, pen = new(); disc(pen, 29, hexc("5aa84a"))
    P(pen, [(-18, 6), (-20, 22), (-6, 14)], dark(PINK, 0.85)); P(pen, [(18, 6), (20, 22), (6, 14)], dark(PINK, 0.85))
    h = pen.circle(0, 0, 19); pen.part(h, PINK); pen.shade(h, pen.rect(-20, -20, 20, -8), dark(PINK, 0.85))
    pen.part(pen.ellipse(0, -6, 9, 7), lite(PINK, 0.3))
    pen.fill(pen.ellipse(-3.5, -6, 1.6, 2.8), dark(PINK, 0.45)); pen.fill(pen.ellipse(3.5, -6, 1.6, 2.8), dark(PINK, 0.45))
    pen.fill(pen.circle(-8, 6, 2.2), BLACK); pen.fill(pen.circle(8, 6, 2.2), BLACK)
    out["PIG"] = done(cv)
    # GROUND_FLAME: fire along the ground
    cv, pen = new(); disc(pen, 29, hexc("6a3a2a"))
    pen.part(pen.rect(-24, -18, 24, -12), hexc("4a3a30"))
    for cx, h in ((-12, 20), (2, 28), (14, 18)):
        P(pen, [(cx - 8, -13), (cx + 8, -13), (cx + 6, -13 + h * 0.5), (cx + 1, -13 + h), (cx - 2, -13 + h * 0.6),
                (cx - 6, -13 + h * 0.75)], ORANGE)
        pen.fill(pen.poly([(cx - 4, -13), (cx + 4, -13), (cx + 2, -13 + h * 0.4), (cx, -13 + h * 0.55),
                           (cx - 3, -13 + h * 0.35)]), hexc("ffe45c"))
    out["GROUND_FLAME"] = done(cv)
    return out


# ---------------------------------------------------------------- UI symbols


def ui_icons():
    out = {}
    Y = hexc("fff07a")

    cv, pen = new(); P(pen, star_pts(0, -1, 27, 12, 5), GOLD); pen.fill(pen.poly(star_pts(-3, 2, 10, 4.5, 5)), lite(GOLD, 0.5))
    out["star"] = done(cv)
    cv, pen = new(); P(pen, star_pts(0, -1, 27, 12, 5), hexc("5a5a66")); pen.fill(pen.poly(star_pts(0, -1, 19, 8.5, 5)), hexc("3a3a44"))
    out["star_empty"] = done(cv)

    def lock(open_):
        cv, pen = new()
        cx = 8 if open_ else 0
        shackle = m_sub(pen.rrect(cx - 14, -2, cx + 14, 28, 13), pen.rrect(cx - 8, -2, cx + 8, 22, 8))
        shackle = m_sub(shackle, pen.rect(cx - 20, -4, cx + 20, 6))
        if open_:
            shackle = m_sub(shackle, pen.rect(cx - 20, -4, cx - 6, 14))
        pen.part(shackle, STEEL)
        rbox(pen, -19, -26, 19, 6, 5, GOLD)
        pen.part(pen.circle(0, -8, 4), hexc("5a3a1a"))
        pen.part(pen.rect(-1.5, -18, 1.5, -9), hexc("5a3a1a"))
        return done(cv)
    out["lock"] = lock(False)
    out["unlock"] = lock(True)

    cv, pen = new(); disc(pen, 26, GREEN)
    P(pen, [(-16, 2), (-6, -9), (16, 13), (11, 18), (-6, 1), (-11, 7)], WHITE); out["check"] = done(cv)
    cv, pen = new(); disc(pen, 26, RED)
    P(pen, rot_pts([(-4, -17), (4, -17), (4, 17), (-4, 17)], 45, 0, 0), WHITE)
    P(pen, rot_pts([(-4, -17), (4, -17), (4, 17), (-4, 17)], -45, 0, 0), WHITE); out["close"] = done(cv)

    cv, pen = new(); gear(pen, 0, 0, 26, hexc("c0c8d0"), 8); out["option"] = done(cv)

    cv, pen = new()
    P(pen, [(-26, 18), (-18, 18), (-12, -8), (18, -8), (24, 12), (-14, 12)], hexc("c0c8d0"))
    P(pen, [(-11, 8), (20, 8), (17, -4), (-9, -4)], ORANGE)
    pen.part(pen.circle(-8, -15, 4), METAL); pen.part(pen.circle(14, -15, 4), METAL)
    out["shop"] = done(cv)

    cv, pen = new()
    m = pen.rect(-16, -22, 16, 20); pen.part(m, PAPER)
    pen.part(pen.capsule((-20, 22), (20, 22), 4), hexc("c8a870")); pen.part(pen.capsule((-20, -22), (20, -22), 4), hexc("c8a870"))
    for y in (10, 2, -6, -14):
        pen.fill(pen.rect(-10, y, 10 if y != -14 else 2, y + 2.5), hexc("8a7a5a"))
    P(pen, [(12, -6), (24, 6), (20, 10), (8, -2)], RED)
    out["quest"] = done(cv)

    cv, pen = new()
    for a in (45, -45):
        g = rot_pts([(-3, -8), (3, -8), (3, 26), (0, 30), (-3, 26)], a, 0, 0)
        P(pen, g, STEEL)
        P(pen, rot_pts([(-9, -10), (9, -10), (9, -6), (-9, -6)], a, 0, 0), GOLD_D)
        P(pen, rot_pts([(-2.5, -22), (2.5, -22), (2.5, -10), (-2.5, -10)], a, 0, 0), hexc("6b4a2a"))
    out["battle"] = done(cv)

    cv, pen = new()
    w = pen.rect(-18, -22, 18, 6); pen.part(w, hexc("e8dcc0")); pen.shade(w, pen.rect(-19, -23, 19, -14), hexc("c8b898"))
    P(pen, [(-25, 4), (0, 26), (25, 4)], RED)
    pen.part(pen.rect(-5, -22, 5, -6), hexc("7a4a2a")); pen.part(pen.rect(8, -12, 15, -4), hexc("9fd8f0"))
    out["town"] = done(cv)

    cv, pen = new()
    for r in range(3):
        for c in range(3):
            x, y = -21 + c * 15, -21 + r * 15
            pen.part(pen.rrect(x, y, x + 12, y + 12, 2.5), hexc("88c070") if (r, c) != (1, 1) else GOLD)
    out["deploy"] = done(cv)

    cv, pen = new()
    for dx in (-14, 4):
        P(pen, [(dx - 6, -18), (dx + 14, 0), (dx - 6, 18)], hexc("fff07a"))
    out["speed"] = done(cv)
    cv, pen = new(); pen.part(pen.rrect(-16, -20, -4, 20, 2), WHITE); pen.part(pen.rrect(4, -20, 16, 20, 2), WHITE); out["pause"] = done(cv)
    cv, pen = new(); P(pen, [(-12, -20), (20, 0), (-12, 20)], WHITE); out["play"] = done(cv)

    cv, pen = new()
    pen.part(pen.rect(-20, -28, -16, 26), hexc("8a6a4a"))
    flag = [(-16, 24), (-2, 27), (10, 21), (22, 24), (22, 4), (10, 1), (-2, 7), (-16, 4)]
    P(pen, flag, WHITE)
    out["retreat"] = done(cv)

    cv, pen = new()
    cup = pen.poly([(-17, 24), (17, 24), (15, 8), (6, -2), (-6, -2), (-15, 8)])
    pen.part(cup, GOLD); pen.shade(cup, pen.rect(-20, -4, 20, 6), GOLD_D)
    for sx in (-1, 1):
        pen.part(m_sub(pen.circle(17 * sx, 14, 8), pen.circle(17 * sx, 14, 4.5)), GOLD_D)
    pen.part(pen.rect(-3, -14, 3, -2), GOLD_D); pen.part(pen.rrect(-13, -24, 13, -14, 2), hexc("6b4a2a"))
    P(pen, star_pts(0, 12, 7, 3, 5), lite(GOLD, 0.6))
    out["arena"] = done(cv)

    # Game services: a medal on a ribbon, and a podium of three bars.
    cv, pen = new()
    for sx in (-1, 1):
        P(pen, [(4 * sx, 28), (16 * sx, 28), (6 * sx, -2), (-4 * sx, -2)], RED if sx < 0 else hexc("3e6e9a"))
    disc(pen, 15, GOLD, 0, -12)
    disc(pen, 10, GOLD_D, 0, -12)
    P(pen, star_pts(0, -12, 8, 3.5, 5), lite(GOLD, 0.6))
    out["achievements"] = done(cv)

    cv, pen = new()
    for x0, x1, top, col in ((-26, -10, 0, hexc("b0b8c0")), (-9, 9, 14, GOLD), (10, 26, -8, hexc("c08050"))):
        bar = pen.rect(x0, -26, x1, top)
        pen.part(bar, col)
        pen.shade(bar, pen.rect(x0, top - 5, x1, top), lite(col, 0.4))
    P(pen, star_pts(0, 24, 7, 3, 5), lite(GOLD, 0.6))
    out["leaderboards"] = done(cv)

    cv, pen = new()
    mp = pen.poly([(-26, -18), (-9, -22), (9, -18), (26, -22), (26, 18), (9, 22), (-9, 18), (-26, 22)])
    pen.part(mp, PAPER)
    pen.shade(mp, pen.poly([(-9, -22), (9, -18), (9, 22), (-9, 18)]), hexc("d8c8a0"))
    for a, b in (((-20, -10), (-10, 2)), ((-6, 6), (6, 0)), ((10, -4), (16, 8))):
        pen.fill(pen.capsule(a, b, 1.2), RED)
    P(pen, rot_pts([(-5, -1.5), (5, -1.5), (5, 1.5), (-5, 1.5)], 45, 18, 12), RED)
    P(pen, rot_pts([(-5, -1.5), (5, -1.5), (5, 1.5), (-5, 1.5)], -45, 18, 12), RED)
    out["explore"] = done(cv)

    cv, pen = new()
    for x, col, s in ((-14, hexc("2f8f86"), 0.8), (14, hexc("d27a2a"), 0.8), (0, hexc("3f7ad6"), 1.0)):
        b = pen.poly([(x - 13 * s, -26), (x + 13 * s, -26), (x + 11 * s, -8 * s), (x - 11 * s, -8 * s)])
        pen.part(b, col)
        pen.part(pen.circle(x, 4 * s - (0 if s == 1 else 3), 10 * s), SKIN)
    out["heroes"] = done(cv)

    cv, pen = new()
    disc(pen, 25, WHITE)
    pen.part(pen.capsule((0, 0), (0, 16), 2.2), BLACK, line=False)
    pen.part(pen.capsule((0, 0), (11, -4), 2.2), BLACK, line=False)
    for a in range(0, 360, 30):
        x, y = rot_pts([(0, 20)], a, 0, 0)[0]
        pen.fill(pen.circle(x, y, 1.4), METAL)
    out["clock"] = done(cv)

    cv, pen = new(); disc(pen, 26, GREEN); P(pen, [(0, 19), (16, 2), (7, 2), (7, -17), (-7, -17), (-7, 2), (-16, 2)], WHITE)
    out["upgrade"] = done(cv)
    cv, pen = new(); hp = Pen(cv, 32, 32, 1.5); hammer(hp, -12, -14, 8, 8); out["build"] = done(cv)

    cv, pen = new()
    rbox(pen, -26, -18, 26, 18, 6, hexc("3a4a6a"))
    pen.part(pen.rrect(-20, -12, 20, 12, 3), hexc("1f2a40"))
    P(pen, [(-6, -8), (10, 0), (-6, 8)], WHITE)
    out["advert"] = done(cv)

    cv, pen = new(); disc(pen, 24, GREEN); cross_mark(pen, 0, 0, 15, WHITE); out["plus"] = done(cv)
    cv, pen = new(); disc(pen, 26, BLUE); pen.part(pen.rect(-3.5, -16, 3.5, 5), WHITE); pen.part(pen.circle(0, 12, 4), WHITE)
    out["info"] = done(cv)
    cv, pen = new()
    t = pen.poly([(0, 27), (28, -22), (-28, -22)]); pen.part(t, GOLD); pen.shade(t, pen.rect(-30, -24, 30, -14), GOLD_D)
    pen.part(pen.poly([(-3.5, 14), (3.5, 14), (2.2, -6), (-2.2, -6)]), BLACK); pen.part(pen.circle(0, -13, 3.2), BLACK)
    out["warning"] = done(cv)
    for name, sx in (("arrow_right", 1), ("arrow_left", -1)):
        cv, pen = new()
        P(pen, [(-20 * sx, -7), (2 * sx, -7), (2 * sx, -18), (24 * sx, 0), (2 * sx, 18), (2 * sx, 7), (-20 * sx, 7)][::sx], GOLD)
        out[name] = done(cv)
    # the cut scene's scroll arrow: the same arrow pointing down
    cv, pen = new()
    P(pen, [(-7, 20), (-7, -2), (-18, -2), (0, -24), (18, -2), (7, -2), (7, 20)], GOLD)
    out["arrow_down"] = done(cv)
    cv, pen = new(); disc(pen, 26, hexc("e8f0ec")); cross_mark(pen, 0, 0, 17, RED); out["heal"] = done(cv)
    # The tutorial's touch marker: rings around the spot to tap.
    cv, pen = new(); disc(pen, 28, GOLD); disc(pen, 22, hexc("3a2a10")); disc(pen, 15, GOLD); disc(pen, 8, WHITE)
    out["touch"] = done(cv)

    cv, pen = new(); coin(pen, -8, -6, 18)
    P(pen, [(14, 24), (27, 11), (20, 11), (20, -4), (8, -4), (8, 11), (1, 11)], GREEN); out["sell"] = done(cv)

    cv, pen = new()
    fl = pen.poly([(-5, 24), (5, 24), (5, 8), (20, -18), (16, -24), (-16, -24), (-20, -18), (-5, 8)])
    pen.part(fl, hexc("d8eef4"))
    pen.shade(fl, pen.poly([(-13, -4), (13, -4), (20, -18), (16, -24), (-16, -24), (-20, -18)]), hexc("5ad07a"))
    pen.part(pen.rect(-8, 22, 8, 27), hexc("8a9aa8"))
    pen.fill(pen.circle(-4, -14, 2.5), lite(hexc("5ad07a"), 0.5)); pen.fill(pen.circle(5, -10, 1.8), lite(hexc("5ad07a"), 0.5))
    out["research"] = done(cv)

    cv, pen = new()
    rbox(pen, -24, -24, 24, 18, 5, WHITE, shade=False)
    pen.part(pen.rect(-24, 8, 24, 20), RED)
    for x in (-12, 12):
        pen.part(pen.rrect(x - 2.5, 14, x + 2.5, 26, 2), METAL)
    pen.fill(pen.poly([(-10, -4), (-4, -12), (12, 4), (8, 8), (-4, -4), (-7, -1)]), GREEN)
    out["daily"] = done(cv)

    cv, pen = new()
    P(pen, [(-22, -20), (22, -20), (22, 12), (0, 26), (-22, 12)], hexc("5a6478"))
    for x in (-11, 0, 11):
        pen.fill(pen.rect(x - 3, -16, x + 3, 6), hexc("b8c2cc"))
    out["defence"] = done(cv)
    return out
