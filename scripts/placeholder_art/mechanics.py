"""Mechanics on the battle deck: wooden and iron barricades and gun and cannon turrets, five
levels each, seen from the front (forward), from behind (back) and from the side (right; left is
mirrored), plus a wreck per mechanic. Origin at the middle of the ground line."""
from .core import (BLACK, IRON, METAL, PLANK, STEEL, WOOD, YELLOW, alpha, dark, hexc, lite, m_sub, rot_pts,
                   soft_shadow, star_pts)
from .buildings import P, sandbags

GUN = hexc("3c4048")
RUST = hexc("a0583a")
OLIVE = hexc("6f7f48")
SMOKE = (70, 70, 76, 170)

FACINGS = ("forward", "back", "side")
LEVELS = range(1, 6)


def _shadow(pen, w):
    soft_shadow(pen, 0, 1, w * 0.55, 4.5)


# ---------------------------------------------------------------- barricades


def _spikes(pen, x0, x1, y, n, col=STEEL, h=7):
    for i in range(n):
        x = x0 + (x1 - x0) * (i + 0.5) / n
        P(pen, [(x - 2.5, y), (x + 2.5, y), (x, y + h)], col)


def _wire(pen, x0, x1, y):
    x = x0
    while x < x1:
        m = pen.ellipse(x + 3, y, 3.2, 3.2)
        pen.part(m_sub(m, pen.ellipse(x + 3, y, 2, 2)), hexc("9aa0a8"), line=False)
        x += 5


def barricade_wood(pen, lv, facing):
    if facing == "side":
        # seen end-on: posts one behind the other running up the screen
        _shadow(pen, 26)
        for k in range(3):
            y = 18 - k * 8
            pen.part(pen.rect(-3, y - 18 + 18, 3, y + 22), dark(WOOD, 0.85 + 0.05 * k))
        P(pen, [(-5, 6), (5, 6), (5, 36), (-5, 36)], PLANK)
        for y in (12, 22, 32)[:2 + (lv >= 2)]:
            pen.fill(pen.rect(-5, y, 5, y + 1.4), dark(PLANK, 0.7))
        if lv >= 3:
            P(pen, [(-7, 2), (-4, 2), (6, 30), (3, 30)], WOOD)
        if lv >= 4:
            P(pen, [(-5.5, 14), (5.5, 14), (5.5, 24), (-5.5, 24)], IRON)
        if lv >= 5:
            _spikes(pen, -5, 5, 36, 1, STEEL, 8)
        return
    w = 30
    _shadow(pen, w * 2)
    planks = 2 + min(lv, 3)
    for x in (-w + 4, w - 4):
        pen.part(pen.rect(x - 3, 0, x + 3, 10 + planks * 7), WOOD)
    for i in range(planks):
        y = 4 + i * 7
        tilt = (1.5, -1.0, 0.8, -1.4, 1.0)[i]
        P(pen, [(-w, y - tilt), (w, y + tilt), (w, y + 6 + tilt), (-w, y + 6 - tilt)], PLANK if i % 2 == 0 else lite(PLANK, 0.1))
        pen.fill(pen.rect(-w + 6, y + 2.5, -w + 7.2, y + 3.7), dark(PLANK, 0.6))
        pen.fill(pen.rect(w - 7, y + 2.5, w - 5.8, y + 3.7), dark(PLANK, 0.6))
    top = 4 + planks * 7
    if lv >= 3:
        P(pen, [(-w + 2, 2), (-w + 7, 2), (w - 2, top - 2), (w - 7, top - 2)], WOOD)
    if lv >= 4:
        for x in (-16, 8):
            P(pen, [(x, 8), (x + 10, 8), (x + 10, 18), (x, 18)], IRON)
            pen.fill(pen.circle(x + 2, 16, 0.9), METAL); pen.fill(pen.circle(x + 8, 10, 0.9), METAL)
    if lv >= 5:
        _spikes(pen, -w, w, top, 6, STEEL)
    if facing == "back":
        for x in (-w + 12, w - 12):
            P(pen, [(x - 2, 0), (x + 2, 0), (x + 10 * (1 if x < 0 else -1), top - 4), (x + 6 * (1 if x < 0 else -1), top - 4)],
              dark(WOOD, 0.85))


def barricade_iron(pen, lv, facing):
    if facing == "side":
        _shadow(pen, 28)
        if lv >= 3:
            sandbags(pen, -10, 10, 0, 1)
        P(pen, [(-4, 4), (4, 4), (4, 38), (-4, 38)], IRON)
        pen.fill(pen.rect(1, 4, 4, 38), dark(IRON, 0.75))
        if lv >= 4:
            P(pen, [(-6, 0), (6, 0), (6, 8), (-6, 8)], hexc("b8b2a4"))
        if lv >= 5:
            _wire(pen, -4, 4, 40)
        return
    w = 32
    _shadow(pen, w * 2)
    h = 26 + lv * 2
    base = 0
    if lv >= 4:
        P(pen, [(-w - 2, 0), (w + 2, 0), (w + 2, 8), (-w - 2, 8)], hexc("b8b2a4"))
        base = 8
    m = P(pen, [(-w, base), (w, base), (w, base + h), (-w, base + h)], IRON)
    if lv >= 2:
        for x in range(-w + 4, w, 6):
            pen.fill(pen.rect(x, base + 1, x + 2, base + h - 1), dark(IRON, 0.8))
    for x in (-w, w - 4):
        pen.part(pen.rect(x, base - 1, x + 4, base + h + 3), METAL)
    pen.fill(pen.rect(-w, base + h * 0.45, w, base + h * 0.45 + 2), RUST)
    if lv >= 3:
        sandbags(pen, -w - 4, w + 4, 0, 1)
    if lv >= 5:
        _wire(pen, -w, w, base + h + 4)
    if facing == "back":
        for x in (-w + 10, w - 10):
            P(pen, [(x - 2, 0), (x + 2, 0), (x + 2, base + h - 4), (x - 2, base + h - 4)], dark(METAL, 0.9))
        pen.fill(pen.rect(-w, base + h * 0.7, w, base + h * 0.7 + 2), dark(METAL, 0.9))


# ---------------------------------------------------------------- turrets


def _base(pen, lv, kind):
    if kind == "gun":
        if lv >= 4:
            sandbags(pen, -26, 26, 0, 2)
        else:
            for a in (-1, 1):
                pen.part(pen.capsule((0, 16), (18 * a, 1), 1.8), METAL)
            pen.part(pen.capsule((0, 16), (0, 1), 1.8), dark(METAL, 0.8))
    else:
        if lv <= 2:
            col = WOOD if lv == 1 else METAL
            P(pen, [(-18, 6), (18, 6), (14, 16), (-14, 16)], col)
            for x in (-12, 12):
                pen.part(pen.circle(x, 7, 7), dark(WOOD, 0.9) if lv == 1 else GUN)
                pen.fill(pen.circle(x, 7, 2), STEEL)
        else:
            P(pen, [(-22, 0), (22, 0), (18, 14), (-18, 14)], hexc("8a8a80") if lv < 5 else OLIVE)
            if lv >= 4:
                sandbags(pen, -30, 30, 0, 1)


def turret(pen, lv, facing, kind, flash=0):
    """A gun or a cannon on its mount; `facing` says where the barrel points; `flash` draws a
    muzzle flash (1 big, 2 small) on the side view."""
    _shadow(pen, 52)
    _base(pen, lv, kind)
    body_col = {1: METAL, 2: hexc("55663c"), 3: hexc("4a5a70"), 4: hexc("5a5a48"), 5: hexc("3a3e48")}[lv]
    barrels = 1 if lv < 3 else (2 if lv < 5 else 3)
    if kind == "cannon":
        barrels = 1 if lv < 5 else 2
    cy = 22 if kind == "gun" else 20
    blen = (20 + lv * 2) if kind == "gun" else (16 + lv * 2)
    br = 2.2 if kind == "gun" else 4.2 + lv * 0.3
    if facing == "side":
        if kind == "gun":
            for b in range(barrels):
                y = cy + 2 - b * 3.4 + (barrels - 1) * 1.7
                pen.part(pen.rect(6, y - br / 2, 6 + blen, y + br / 2), GUN)
                pen.part(pen.rect(4 + blen, y - br / 2 - 0.6, 8 + blen, y + br / 2 + 0.6), dark(GUN, 0.8))
            body = pen.rrect(-12, cy - 6, 10, cy + 8, 3)
            pen.part(body, body_col)
            pen.shade(body, pen.rect(-13, cy - 7, 11, cy - 1), dark(body_col, 0.78))
            P(pen, [(-4, cy - 6), (4, cy - 6), (2, cy - 14), (-2, cy - 14)], dark(METAL, 0.8))
            P(pen, [(-20, cy - 2), (-12, cy - 2), (-12, cy + 3), (-20, cy + 3)], GUN)
            if lv >= 2:
                P(pen, [(6, cy - 10), (10, cy - 10), (10, cy + 14), (6, cy + 14)], lite(body_col, 0.15))
            if lv >= 4:
                P(pen, [(-10, cy - 12), (2, cy - 12), (2, cy - 6), (-10, cy - 6)], hexc("56703a"))
        else:
            for b in range(barrels):
                y = cy + 4 - b * 7 + (barrels - 1) * 3.5
                pen.part(pen.capsule((-4, y), (blen + 4, y + 1.5), br), GUN)
                pen.part(pen.rect(blen + 1, y - br - 0.8, blen + 6, y + br + 2.2), dark(GUN, 0.75))
            body = pen.circle(-4, cy, 8 + lv)
            pen.part(body, body_col)
            pen.shade(body, pen.rect(-20, cy - 14, 12, cy - 3), dark(body_col, 0.78))
            if lv >= 3:
                P(pen, [(4, cy - 10 - lv), (9, cy - 10 - lv), (9, cy + 10 + lv), (4, cy + 10 + lv)], lite(IRON, 0.1))
    elif facing == "forward":
        body = pen.rrect(-13, cy - 7, 13, cy + 10, 4) if kind == "gun" else pen.circle(0, cy + 2, 10 + lv)
        pen.part(body, body_col)
        pen.shade(body, pen.rect(-20, cy - 14, 20, cy - 1), dark(body_col, 0.78))
        offs = [(b - (barrels - 1) / 2) * (6 if kind == "gun" else 12) for b in range(barrels)]
        for dx in offs:
            pen.part(pen.circle(dx, cy + 1, br + 2.2), dark(GUN, 0.85))
            pen.fill(pen.circle(dx, cy + 1, br * 0.7), BLACK)
        if lv >= 2 and kind == "gun":
            P(pen, [(-18, cy - 12), (18, cy - 12), (16, cy + 14), (-16, cy + 14)], lite(body_col, 0.15))
            for dx in offs:
                pen.part(pen.circle(dx, cy + 1, br + 2.2), dark(GUN, 0.85))
                pen.fill(pen.circle(dx, cy + 1, br * 0.7), BLACK)
    else:  # back: the gunner's side, barrels hidden behind the body
        for dx in [(b - (barrels - 1) / 2) * 6 for b in range(barrels)]:
            pen.part(pen.rect(dx - br / 2, cy + 8, dx + br / 2, cy + 14 + lv), GUN)
        body = pen.rrect(-13, cy - 7, 13, cy + 9, 4) if kind == "gun" else pen.circle(0, cy + 2, 10 + lv)
        pen.part(body, dark(body_col, 0.9))
        pen.part(pen.rect(-6, cy - 4, 6, cy + 2), GUN)
        pen.part(pen.capsule((-9, cy - 1), (-14, cy - 8), 1.5), METAL)
        pen.part(pen.capsule((9, cy - 1), (14, cy - 8), 1.5), METAL)
    if lv == 5:
        pen.fill(pen.poly(star_pts(0 if facing != "side" else -3, cy + 4, 3.5, 1.5, 5)), YELLOW)
    if flash and facing == "side":
        mx, my = (10 + blen, cy + 2) if kind == "gun" else (blen + 8, cy + 5)
        k = 1.0 if flash == 1 else 0.6
        P(pen, star_pts(mx + 5 * k, my, 8 * k, 3.5 * k, 5, 0), hexc("ffd84a"))
        pen.fill(pen.poly(star_pts(mx + 4 * k, my, 4 * k, 1.8 * k, 5, 0)), hexc("fff6c0"))


def turret_gun(pen, lv, facing, flash=0):
    turret(pen, lv, facing, "gun", flash)


def turret_cannon(pen, lv, facing, flash=0):
    turret(pen, lv, facing, "cannon", flash)


def wreck(pen, path):
    """What is left of a destroyed mechanic: scorched pieces and a wisp of smoke."""
    _shadow(pen, 56)
    pen.fill(pen.ellipse(0, 2, 28, 6), (40, 36, 34, 140))
    if path.startswith("barricade"):
        col = PLANK if "wood" in path else IRON
        for x, y, a, ln in ((-18, 3, 10, 22), (4, 5, -15, 20), (-6, 10, 35, 16), (14, 3, 80, 12)):
            P(pen, rot_pts([(0, -2.5), (ln, -2.5), (ln, 2.5), (0, 2.5)], a, x, y), dark(col, 0.7))
        pen.part(pen.rect(-26, 0, -21, 12), dark(WOOD if "wood" in path else METAL, 0.6))
        pen.part(pen.rect(20, 0, 25, 8), dark(WOOD if "wood" in path else METAL, 0.6))
    else:
        P(pen, [(-16, 2), (12, 2), (14, 12), (4, 16), (-14, 12)], dark(METAL, 0.55))
        P(pen, rot_pts([(0, -2), (20, -2), (20, 2), (0, 2)], -25, 6, 12), dark(GUN, 0.7))
        for x in (-20, 18):
            pen.part(pen.circle(x, 3, 3), dark(METAL, 0.5))
    pen.fill(pen.circle(2, 26, 7), SMOKE)
    pen.fill(pen.circle(8, 36, 5), alpha(SMOKE, 110))


KINDS = {"barricade_wood": barricade_wood, "barricade_iron": barricade_iron, "turret_gun": turret_gun,
         "turret_cannon": turret_cannon}
