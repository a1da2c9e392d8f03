"""Effect frames (hits, blood, explosions, muzzle flashes, smoke, fire, ...), projectiles, field
pickups, props and ground tiles. Effects and projectiles are centred; props stand on their base."""
import math
import random

from .core import (BLOOD, FIRE, FIRE_CORE, FLAME, GOO, METAL, OUTLINE, STEEL, WHITE, WOOD, Canvas, Pen, alpha, dark,
                   dilate, ellipse_pts, hexc, lite, m_or, m_sub, rot_pts, soft_shadow, star_pts)
from .buildings import P, crate as box3d, tree, rocks, fence, sandbags

BLOOD_D = hexc("7a1420")
GREY = (150, 150, 156, 200)
DARKSMOKE = (70, 68, 74, 200)
HEAL = hexc("6ae07a")
BLUEGLOW = hexc("8ad8ff")


def _rng(name):
    # a fixed seed per sprite, so every run draws the same pixels
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)


def frames(n, size, draw, centre=True):
    out = []
    for i in range(n):
        cv = Canvas(*size)
        pen = Pen(cv, size[0] / 2, size[1] / 2 if centre else size[1] - 4)
        draw(pen, i, n)
        cv.outer_outline()
        out.append(cv)
    return out


def effects():
    out = {}

    def hit(pen, i, n):
        k = (i + 1) / n
        r = 10 + 14 * k
        if i < n - 1:
            P(pen, star_pts(0, 0, r, r * 0.4, 6, 15 * i), FIRE)
            pen.fill(pen.poly(star_pts(0, 0, r * 0.55, r * 0.25, 6, 15 * i)), FIRE_CORE)
        for a in range(0, 360, 60):
            x, y = rot_pts([(r + 4 + 4 * k, 0)], a + 30, 0, 0)[0]
            pen.part(pen.circle(x, y, 2.2 * (1.2 - k)), FIRE)
    out["hit"] = frames(4, (64, 64), hit)

    def blood(pen, i, n):
        rnd = _rng("blood")
        k = (i + 1) / n
        for j in range(9):
            a = rnd.uniform(-40, 220)
            d = rnd.uniform(6, 20) * (0.4 + k)
            x, y = rot_pts([(d, 0)], a, 0, 0)[0]
            y -= 14 * k * k
            r = rnd.uniform(1.8, 3.6) * (1.3 - 0.5 * k)
            pen.part(pen.circle(x, y, r), BLOOD)
        if i < 2:
            pen.part(pen.circle(0, 0, 8 - 3 * i), BLOOD)
        if i >= 3:
            pen.fill(pen.ellipse(0, -20, 6 + 5 * (i - 3), 2.5), BLOOD_D)
    out["blood"] = frames(6, (64, 64), blood)

    def explosion(pen, i, n):
        rnd = _rng("explosion")
        puffs = [(rnd.uniform(-1, 1), rnd.uniform(-0.6, 1), rnd.uniform(0.55, 1.0)) for _ in range(9)]
        fire_r = (12, 26, 34, 30, 18, 8, 0, 0)[i]
        smoke_k = (0, 0, 0.35, 0.6, 0.85, 1.0, 1.1, 1.2)[i]
        smoke_a = (0, 0, 200, 210, 210, 180, 120, 60)[i]
        if smoke_k:
            col = (70, 68, 74, smoke_a) if i < 6 else (110, 108, 114, smoke_a)
            for dx, dy, r in puffs:
                pen.fill(pen.circle(dx * 22 * smoke_k, dy * 16 * smoke_k + 10 * max(0, smoke_k - 0.6),
                                    r * 22 * smoke_k), col)
        if fire_r:
            pts = [(x * (1 + 0.14 * rnd.random()), y * (1 + 0.14 * rnd.random()))
                   for x, y in ellipse_pts(0, 0, fire_r, fire_r * 0.92, 0, 20)]
            P(pen, pts, FLAME if i > 0 else FIRE)
            pen.fill(pen.circle(-2, 2, fire_r * 0.66), FIRE)
            pen.fill(pen.circle(-3, 3, fire_r * 0.3), FIRE_CORE)
        if i == 0:
            P(pen, star_pts(0, 0, 24, 9, 8, 10), FIRE)
            pen.fill(pen.circle(0, 0, 8), FIRE_CORE)
        if 1 <= i <= 4:
            for j in range(6):
                a = j * 60 + 17 * i
                x, y = rot_pts([(fire_r + 6 + 5 * i, 0)], a, 0, 0)[0]
                pen.part(pen.poly(rot_pts([(-2.5, -1.5), (2.5, -1.5), (2.5, 1.5), (-2.5, 1.5)], a + 30 * i, x, y - 2 * i)),
                         hexc("4a3a30"))
    out["explosion"] = frames(8, (112, 112), explosion)

    def muzzle(pen, i, n):
        s = (1.0, 0.8, 0.5)[i]
        P(pen, [(-6, 0), (4, -5 * s), (22 * s, -2), (30 * s, 0), (22 * s, 2), (4, 5 * s)], FIRE)
        pen.fill(pen.poly([(-4, 0), (4, -2.5 * s), (16 * s, 0), (4, 2.5 * s)]), FIRE_CORE)
        P(pen, star_pts(-2, 0, 9 * s, 4 * s, 4, 45), FIRE)
    out["muzzle"] = frames(3, (48, 24), muzzle)

    def smoke(pen, i, n):
        k = i / (n - 1)
        col = (150, 150, 156, int(210 - 130 * k))
        for dx, dy, r in ((-8, 0, 9), (7, 3, 8), (0, 10, 10), (-3, -6, 7)):
            pen.fill(pen.circle(dx * (1 + k), dy + 14 * k, r * (0.6 + 0.7 * k)), col)
        pen.fill(pen.circle(-2, 6 + 14 * k, 6 * (0.6 + 0.6 * k)), (200, 200, 204, int(200 - 120 * k)))
    out["smoke"] = frames(6, (64, 64), smoke)

    def fire(pen, i, n):
        wob = (0, 2, -1, 1, -2, 1)[i]
        h = (30, 34, 28, 33, 31, 29)[i]
        for cx, s in ((-8, 0.7), (8, 0.75), (0, 1.0)):
            pts = [(cx - 10 * s, -20), (cx + 10 * s, -20), (cx + 8 * s, -20 + h * 0.45 * s), (cx + 2 * s + wob, -20 + h * s),
                   (cx - 3 * s, -20 + h * 0.6 * s), (cx - 6 * s - wob * 0.5, -20 + h * 0.75 * s)]
            P(pen, pts, FLAME)
            pen.fill(pen.poly([(cx - 5 * s, -20), (cx + 5 * s, -20), (cx + 3 * s, -20 + h * 0.35 * s),
                               (cx + wob * 0.5, -20 + h * 0.5 * s), (cx - 3 * s, -20 + h * 0.3 * s)]), FIRE)
    out["fire"] = frames(6, (48, 64), fire)

    def flame(pen, i, n):
        wob = (0, 2, -2, 1)[i]
        ln = (70, 78, 74, 80)[i]
        P(pen, [(-ln / 2, -2), (-ln / 4, -7 + wob), (ln / 4, -11), (ln / 2, -6 + wob), (ln / 2 + 4, 2), (ln / 4, 10 - wob),
                (-ln / 4, 7), (-ln / 2, 2)], FLAME)
        pen.fill(pen.poly([(-ln / 2 + 2, -1), (0, -5 + wob), (ln / 3, -2), (ln / 3 + 4, 2), (0, 5), (-ln / 2 + 2, 1)]), FIRE)
        pen.fill(pen.poly([(-ln / 2 + 2, -0.5), (-ln / 6, -2), (0, 0), (-ln / 6, 2), (-ln / 2 + 2, 0.5)]), FIRE_CORE)
    out["flame"] = frames(4, (96, 32), flame)

    def spit(pen, i, n):
        rnd = _rng("spit")
        k = (i + 1) / n
        if i == 0:
            P(pen, ellipse_pts(0, 0, 8, 6, 0, 16), GOO)
        for j in range(7):
            a = rnd.uniform(0, 360)
            x, y = rot_pts([(6 + 14 * k, 0)], a, 0, 0)[0]
            pen.part(pen.circle(x, y - 4 * k, 3.2 * (1.3 - k)), GOO)
        pen.fill(pen.ellipse(0, -12, 8 * k + 2, 2.2), dark(GOO, 0.7))
    out["spit"] = frames(4, (56, 48), spit)

    def heal(pen, i, n):
        k = i / (n - 1)
        for j, (x, y0) in enumerate(((-12, -14), (10, -8), (0, -20))):
            y = y0 + 28 * ((k + j * 0.3) % 1.0)
            s = 5 + 2 * math.sin((k + j) * math.pi)
            t = s * 0.38
            P(pen, [(x - t, y - s), (x + t, y - s), (x + t, y - t), (x + s, y - t), (x + s, y + t), (x + t, y + t),
                    (x + t, y + s), (x - t, y + s), (x - t, y + t), (x - s, y + t), (x - s, y - t), (x - t, y - t)], HEAL)
        pen.fill(pen.ellipse(0, -24, 20, 4), alpha(HEAL, 90))
    out["heal"] = frames(6, (64, 64), heal)

    def repair(pen, i, n):
        a = -30 + 25 * math.sin(i * math.pi / 3)
        pen.part(pen.poly(rot_pts([(-2.5, -16), (2.5, -16), (2.5, 8), (-2.5, 8)], a, 0, 0)), STEEL)
        hx, hy = rot_pts([(0, 12)], a, 0, 0)[0]
        m = m_sub(pen.circle(hx, hy, 7), pen.poly(rot_pts([(-2.5, 2), (2.5, 2), (2.5, 12), (-2.5, 12)], a, hx, hy)))
        pen.part(m, STEEL)
        for j in range(3):
            x, y = rot_pts([(16 + 4 * ((i + j) % 3), 0)], j * 120 + i * 40, 0, 0)[0]
            P(pen, star_pts(x, y, 5, 1.8, 4, 45), FIRE)
    out["repair"] = frames(6, (64, 64), repair)

    def electric(pen, i, n):
        rnd = _rng("electric%d" % i)
        pts = [(-30, 0)]
        for k in range(1, 8):
            pts.append((-30 + k * 60 / 8, rnd.uniform(-7, 7)))
        pts.append((30, 0))
        for a, b in zip(pts, pts[1:]):
            pen.part(pen.capsule(a, b, 2.0), BLUEGLOW)
        for a, b in zip(pts, pts[1:]):
            pen.fill(pen.capsule(a, b, 0.8), WHITE)
    out["electric"] = frames(4, (64, 24), electric)

    def dust(pen, i, n):
        k = i / (n - 1)
        col = (200, 184, 144, int(220 - 150 * k))
        for dx, r in ((-14, 7), (-4, 9), (8, 8), (16, 6)):
            pen.fill(pen.circle(dx * (1 + 0.8 * k), -10 + 6 * k, r * (0.6 + 0.6 * k)), col)
    out["dust"] = frames(6, (80, 48), dust)

    def touch(pen, i, n):
        k = (i + 1) / n
        r = 8 + 18 * k
        ring = m_sub(pen.circle(0, 0, r), pen.circle(0, 0, r - 3.5))
        pen.fill(ring, (255, 255, 255, int(240 - 160 * k)))
        pen.fill(pen.circle(0, 0, 5 * (1 - k) + 1), (255, 255, 255, 200))
    out["touch"] = frames(4, (64, 64), touch)

    def levelup(pen, i, n):
        # a golden burst that rises and opens into a star, with an arrow pointing up
        k = i / (n - 1)
        r = 30 + 50 * k
        ring = m_sub(pen.circle(0, 0, r), pen.circle(0, 0, r - 6 - 4 * (1 - k)))
        pen.fill(ring, alpha(FIRE, int(230 - 150 * k)))
        for a in range(0, 360, 45):
            x, y = rot_pts([(r * 0.7 + 10, 0)], a + 20 * i, 0, 0)[0]
            P(pen, star_pts(x, y, 8 * (1 - 0.5 * k) + 3, 3, 4, 45), FIRE_CORE)
        lift = -18 + 22 * k
        P(pen, [(0, lift + 44), (30, lift + 10), (12, lift + 10), (12, lift - 30), (-12, lift - 30),
                (-12, lift + 10), (-30, lift + 10)], FIRE)
        P(pen, star_pts(0, 0, 18 + 30 * k, 8 + 12 * k, 5), alpha(FIRE_CORE, int(120 + 100 * k)))
    out["levelup"] = frames(8, (192, 192), levelup)

    def box_open(pen, i, n):
        lid = (0, 10, 30, 60, 80, 80)[i]
        body = pen.rect(-18, -16, 18, 4)
        pen.part(body, WOOD)
        pen.shade(body, pen.rect(-19, -17, 19, -8), dark(WOOD, 0.8))
        for x in (-14, 10):
            pen.fill(pen.rect(x, -16, x + 4, 4), hexc("c98a1a"))
        if i >= 2:
            for a in range(0, 180, 30):
                x, y = rot_pts([(14 + 3 * i, 0)], a, 0, 6)[0]
                pen.fill(pen.capsule((0, 6), (x, y), 1.5), alpha(FIRE, 170))
        P(pen, rot_pts([(0, 0), (36, 0), (36, 7), (30, 11), (6, 11), (0, 7)], lid, -18, 4), lite(WOOD, 0.1))
    out["box_open"] = frames(6, (64, 64), box_open)

    def death(pen, i, n):
        k = i / (n - 1)
        col = (120, 160, 90, int(220 - 160 * k))
        for dx, dy, r in ((-8, 0, 8), (8, 2, 7), (0, 9, 9)):
            pen.fill(pen.circle(dx * (1 + k), dy + 10 * k - 6, r * (0.6 + 0.8 * k)), col)
        for j in range(4):
            x, y = rot_pts([(10 + 14 * k, 0)], j * 90 + 45, 0, 0)[0]
            pen.part(pen.circle(x, y, 2.2 * (1.2 - k)), hexc("8fb36a"))
    out["zombie_death"] = frames(6, (64, 64), death)
    return out


def projectiles():
    out = {}

    def one(size, draw):
        cv = Canvas(*size)
        pen = Pen(cv, size[0] / 2, size[1] / 2)
        draw(pen)
        cv.outer_outline()
        return cv

    out["bullet"] = one((20, 8), lambda pen: (P(pen, [(-8, -1.5), (4, -1.5), (7, 0), (4, 1.5), (-8, 1.5)], FIRE),
                                               pen.fill(pen.rect(-8, -0.5, 2, 0.5), FIRE_CORE)))
    out["shell"] = one((16, 16), lambda pen: (P(pen, ellipse_pts(0, 0, 5, 5, 0, 16), hexc("3c4048")),
                                               pen.fill(pen.circle(-1.5, 1.5, 1.6), hexc("8a96a4"))))

    def grenade(pen):
        P(pen, ellipse_pts(0, -1, 5, 6, 0, 16), hexc("5f7a3a"))
        pen.fill(pen.rect(-5, -2, 5, -1), dark(hexc("5f7a3a"), 0.7))
        pen.part(pen.rect(-2, 5, 2, 8), METAL)
    out["grenade"] = one((18, 20), grenade)

    def arrow(pen):
        pen.part(pen.rect(-12, -0.8, 8, 0.8), WOOD)
        P(pen, [(8, -2.5), (13, 0), (8, 2.5)], STEEL)
        P(pen, [(-13, -3), (-8, -0.5), (-12, -0.5)], hexc("d83a34"))
        P(pen, [(-13, 3), (-8, 0.5), (-12, 0.5)], hexc("d83a34"))
    out["arrow"] = one((30, 10), arrow)

    def spit(pen):
        P(pen, [(-8, 0), (-2, -4), (5, -3.5), (7, 0), (5, 3.5), (-2, 4)], GOO)
        pen.fill(pen.circle(3, 1, 1.5), lite(GOO, 0.6))
    out["spit"] = one((20, 12), spit)

    def missile(pen):
        P(pen, [(-5, 10), (5, 10), (5, -8), (0, -14), (-5, -8)], hexc("6a7a48"))
        pen.fill(pen.rect(-5, 2, 5, 4), FIRE)
        for sx in (-1, 1):
            P(pen, [(5 * sx, 6), (10 * sx, 14), (4 * sx, 14)], dark(hexc("6a7a48"), 0.8))
        pen.part(pen.rect(-3, 14, 3, 16), METAL)
    out["missile"] = one((26, 36), missile)

    def firebomb(pen):
        P(pen, [(-5, 10), (5, 10), (5, -8), (0, -14), (-5, -8)], hexc("a8402a"))
        pen.fill(pen.rect(-5, 2, 5, 4), FIRE)
        for sx in (-1, 1):
            P(pen, [(5 * sx, 6), (10 * sx, 14), (4 * sx, 14)], dark(hexc("a8402a"), 0.8))
        P(pen, star_pts(0, 0, 3, 1.2, 4), FIRE)
    out["firebomb"] = one((26, 36), firebomb)

    # --- skills: the air-drop plane seen from above (nose to +x) and a bomb's ground shadow
    def airplane(pen):
        body = hexc("5f7a3a")
        for sy in (-1, 1):
            P(pen, [(8, 5 * sy), (-6, 46 * sy), (-18, 46 * sy), (-10, 5 * sy)], dark(body, 0.85))
            P(pen, [(-34, 4 * sy), (-44, 18 * sy), (-50, 18 * sy), (-46, 4 * sy)], dark(body, 0.85))
        P(pen, [(-50, -5), (30, -7), (46, 0), (30, 7), (-50, 5)], body)
        pen.fill(pen.rect(22, -3, 34, 3), hexc("9fc4d8"))
        P(pen, star_pts(-6, 26, 5, 2, 5, 90), WHITE)
        P(pen, star_pts(-6, -26, 5, 2, 5, 90), WHITE)
    out["airplane"] = one((112, 100), airplane)

    shadow = Canvas(48, 24)
    spen = Pen(shadow, 24, 12)
    spen.fill(spen.poly(ellipse_pts(0, 0, 22, 10, 0, 24)), (0, 0, 0, 150))
    out["bomb_shadow"] = shadow
    return out


def pickups():
    """Things that lie on the field and are picked up (coins use TownResource/COIN_NN)."""
    out = {}

    def one(size, draw, shadow=True):
        cv = Canvas(*size)
        pen = Pen(cv, size[0] / 2, size[1] - 4)
        if shadow:
            soft_shadow(pen, 0, 1, size[0] * 0.35, 3)
        draw(pen)
        cv.outer_outline()
        return cv

    def bread(pen):
        m = pen.poly([(x, y + 10) for x, y in ellipse_pts(0, 0, 16, 9, 0, 24) if y > -5] + [(16, 5), (-16, 5)])
        pen.part(m, hexc("d8963a"))
        pen.shade(m, pen.rect(-20, 0, 20, 9), hexc("b8742a"))
        for x in (-7, 0, 7):
            pen.fill(pen.poly([(x - 3, 15), (x - 1, 15), (x + 3, 10), (x + 1, 10)]), hexc("f0c070"))
    out["bread"] = one((44, 28), bread)

    def supply(pen):
        box3d(pen, -12, 2, 22, hexc("6a7a48"))
        pen.fill(pen.rect(-12, 10, 10, 14), hexc("f4cc3a"))
    out["supply_box"] = one((44, 40), supply)

    def darkness(pen):
        P(pen, ellipse_pts(0, 12, 10, 10, 0, 20), hexc("3a2a5a"))
        pen.fill(pen.circle(-3, 15, 3), hexc("7a5ab8"))
        for a in range(0, 360, 72):
            x, y = rot_pts([(13, 0)], a, 0, 12)[0]
            pen.fill(pen.circle(x, y, 1.6), hexc("7a5ab8"))
    out["darkness"] = one((36, 32), darkness)

    def confuse(pen):
        for k in range(3):
            x = -9 + k * 9
            P(pen, star_pts(x, 14 + (k % 2) * 5, 5, 2, 5), hexc("ffd84a"))
        pen.part(pen.circle(0, 7, 3), hexc("8ad8ff"))
    out["confuse"] = one((40, 32), confuse)

    def focus(pen):
        ring = m_sub(pen.ellipse(0, 6, 22, 8), pen.ellipse(0, 6, 18, 5.5))
        pen.fill(ring, (110, 240, 120, 220))
        for a in (0, 90, 180, 270):
            x, y = rot_pts([(22, 0)], a, 0, 6)[0]
            pen.fill(pen.poly([(x - 3, y), (x + 3, y), (x, y + 5)]), (110, 240, 120, 230))
    out["focus"] = one((56, 26), focus, shadow=False)
    return out


def props():
    """Standing scenery and explore-mode objects, origin on the ground."""
    out = {}

    def one(size, draw, shadow=(0.4, 4)):
        cv = Canvas(*size)
        pen = Pen(cv, size[0] / 2, size[1] - 6)
        if shadow:
            soft_shadow(pen, 2, 1, size[0] * shadow[0], shadow[1])
        draw(pen)
        cv.outer_outline()
        return cv

    out["tree"] = one((64, 80), lambda pen: tree(pen, 0, 0, 1.8))

    def pine(pen):
        pen.part(pen.rect(-3, 0, 3, 10), hexc("7a4a2a"))
        for k, (w, y) in enumerate(((22, 8), (17, 22), (12, 36))):
            m = pen.poly([(-w, y), (w, y), (0, y + 24)])
            pen.part(m, hexc("3f8a4a"))
            pen.shade(m, pen.poly([(0, y - 1), (w + 1, y - 1), (0, y + 25)]), hexc("2f6a3a"))
    out["pine"] = one((56, 80), pine)

    def bush(pen):
        for dx, dy, r in ((-9, 8, 9), (9, 8, 9), (0, 13, 11)):
            m = pen.circle(dx, dy, r)
            pen.part(m, hexc("5aa048"))
            pen.shade(m, pen.rect(-30, -2, 30, dy - r * 0.2), hexc("468a3a"))
        for x, y in ((-6, 14), (5, 18), (10, 9)):
            pen.fill(pen.circle(x, y, 1.6), hexc("e85a5a"))
    out["bush"] = one((48, 40), bush)
    out["rock"] = one((56, 40), lambda pen: rocks(pen, 0, 0, 44, 26))

    def car(pen):
        body = P(pen, [(-36, 4), (36, 4), (36, 18), (20, 20), (10, 32), (-18, 32), (-26, 20), (-36, 18)], hexc("8a5a4a"))
        pen.shade(body, pen.rect(-40, 3, 40, 10), dark(hexc("8a5a4a"), 0.7))
        for x in (-14, 2):
            pen.fill(pen.poly([(x, 21), (x + 12, 21), (x + 12, 29), (x + 2, 29)]), hexc("3a4a58"))
        for x in (-22, 22):
            pen.part(pen.circle(x, 5, 7), hexc("2e2e36"))
            pen.fill(pen.circle(x, 5, 2.5), hexc("6a6a74"))
        pen.fill(pen.circle(-4, 12, 3), hexc("6a3a2a"))
        pen.fill(pen.circle(14, 14, 2), hexc("6a3a2a"))
    out["car_wreck"] = one((88, 48), car)
    out["fence"] = one((72, 28), lambda pen: fence(pen, -32, 32, 0, 14), shadow=(0.45, 2.5))
    out["sandbags"] = one((64, 28), lambda pen: sandbags(pen, -28, 28, 0, 2), shadow=(0.45, 3))

    def truck(k):
        def draw(pen):
            bob = (0, 1, 0, -1)[k]
            cargo = P(pen, [(-46, 10 + bob), (10, 10 + bob), (10, 40 + bob), (-46, 40 + bob)], hexc("6f7f48"))
            pen.shade(cargo, pen.rect(-47, 9 + bob, 11, 18 + bob), dark(hexc("6f7f48"), 0.75))
            for x in range(-42, 8, 8):
                pen.fill(pen.rect(x, 12 + bob, x + 1.4, 38 + bob), dark(hexc("6f7f48"), 0.8))
            cab = P(pen, [(12, 10 + bob), (42, 10 + bob), (44, 22 + bob), (34, 34 + bob), (12, 34 + bob)], hexc("5a6a3a"))
            pen.fill(pen.poly([(20, 24 + bob), (34, 24 + bob), (32, 31 + bob), (20, 31 + bob)]), hexc("9fd8f0"))
            pen.fill(pen.rect(40, 14 + bob, 44, 18 + bob), hexc("ffe49a"))
            for x in (-34, -16, 30):
                pen.part(pen.circle(x, 7, 7.5), hexc("2e2e36"))
                a = k * 45
                for s in (0, 90):
                    pen.fill(pen.poly(rot_pts([(-5, -0.8), (5, -0.8), (5, 0.8), (-5, 0.8)], a + s, x, 7)), hexc("6a6a74"))
            pen.fill(pen.circle(-52 - k % 2 * 2, 12, 3 + k % 2), (150, 150, 156, 170))
        return draw
    for k in range(4):
        out["truck_%02d" % k] = one((112, 56), truck(k), shadow=(0.42, 4))

    def checkpoint(done):
        def draw(pen):
            pen.fill(pen.ellipse(0, 2, 18, 5), (255, 240, 160, 120) if not done else (120, 220, 120, 120))
            pen.part(pen.rect(-1.5, 0, 1.5, 40), hexc("d8d8d0"))
            col = hexc("f4cc3a") if not done else hexc("4fb04a")
            P(pen, [(1, 40), (20, 36), (1, 30)], col)
        return draw
    out["checkpoint"] = one((48, 52), checkpoint(False), shadow=None)
    out["checkpoint_done"] = one((48, 52), checkpoint(True), shadow=None)

    def trap(pen):
        ring = m_sub(pen.ellipse(0, 4, 16, 5), pen.ellipse(0, 4, 12, 3.2))
        pen.part(ring, hexc("8a96a4"))
        for x in range(-12, 13, 4):
            P(pen, [(x - 1.5, 6), (x + 1.5, 6), (x, 11)], STEEL)
        pen.part(pen.circle(0, 4, 3), hexc("a0583a"))
    out["trap"] = one((40, 22), trap, shadow=None)

    def plane(pen):
        body = P(pen, [(-60, 26), (30, 22), (52, 28), (56, 34), (30, 40), (-44, 40), (-60, 52), (-70, 52), (-64, 34)],
                 hexc("7a8a5a"))
        pen.shade(body, pen.rect(-80, 20, 70, 29), dark(hexc("7a8a5a"), 0.75))
        P(pen, [(-10, 34), (16, 34), (-14, 4), (-26, 4)], dark(hexc("7a8a5a"), 0.85))
        for x in (30, 22, 14):
            pen.fill(pen.circle(x, 34, 2.2), hexc("9fd8f0"))
        pen.part(pen.circle(57, 31, 3), METAL)
        P(pen, [(56, 16), (60, 16), (60, 46), (56, 46)], hexc("c8c8c0"))
        pen.fill(pen.poly(star_pts(-30, 33, 5, 2, 5)), WHITE)
    out["plane"] = one((140, 64), plane, shadow=None)

    def bed(pen):
        pen.part(pen.rect(-40, 0, -36, 26), hexc("8a5a3a"))
        pen.part(pen.rect(36, 0, 40, 18), hexc("8a5a3a"))
        P(pen, [(-38, 8), (38, 8), (38, 16), (-38, 16)], hexc("8a5a3a"))
        P(pen, [(-36, 14), (36, 14), (36, 20), (-36, 20)], WHITE)
        P(pen, [(-34, 18), (-20, 18), (-20, 25), (-34, 25)], hexc("e8e4da"))
    out["bed"] = one((88, 36), bed, shadow=(0.45, 3))

    # explore maps: a barrel, a crate stack, the heap of junk the leader clears, and the box a
    # taken check point shows when it held nothing
    def barrel_prop(pen):
        m = P(pen, [(-11, 0), (11, 0), (12, 14), (11, 28), (-11, 28), (-12, 14)], hexc("4a6a8a"))
        pen.shade(m, pen.rect(2, -1, 14, 30), dark(hexc("4a6a8a"), 0.75))
        for y in (6, 22):
            pen.fill(pen.rect(-12, y, 12, y + 2), hexc("8a96a4"))
        pen.part(pen.ellipse(0, 28, 11, 3.5), hexc("5a7a9a"))
    out["barrel"] = one((40, 44), barrel_prop)

    def crates(pen):
        box3d(pen, -26, 0, 24)
        box3d(pen, 2, 0, 22, dark(WOOD, 0.9))
        box3d(pen, -14, 16, 22)
    out["crates"] = one((64, 64), crates)

    def junk(pen):
        P(pen, [(-30, 0), (30, 0), (24, 10), (-24, 12)], hexc("6a5a4a"))
        P(pen, [(-26, 8), (6, 22), (10, 18), (-22, 4)], hexc("9a6234"))
        P(pen, [(-4, 10), (26, 24), (28, 19), (-2, 6)], hexc("8a7a6a"))
        P(pen, [(-16, 12), (-8, 12), (-6, 26), (-14, 26)], hexc("a04a3a"))
        pen.part(pen.circle(14, 8, 6), hexc("2e2e36"))
        pen.fill(pen.circle(14, 8, 2.4), hexc("6a6a74"))
    out["junk"] = one((72, 40), junk)

    def box_empty(pen):
        m = P(pen, [(-16, 0), (16, 0), (16, 18), (-16, 18)], WOOD)
        pen.shade(m, pen.rect(4, -1, 18, 20), dark(WOOD, 0.75))
        pen.fill(pen.rect(-13, 14, 13, 18), hexc("3a2a1a"))
        P(pen, [(-16, 18), (-22, 30), (-18, 31), (-12, 18)], lite(WOOD, 0.2))
        P(pen, [(16, 18), (24, 27), (21, 30), (12, 18)], lite(WOOD, 0.2))
    out["box_empty"] = one((56, 40), box_empty)
    return out


def light():
    """The mask a unit carries on a dark explore map: a disc two units across at scale 1."""
    cv = Canvas(200, 200)
    cv.paint(Pen(cv, 100, 100).circle(0, 0, 99), WHITE)
    return {"light": cv}


# ---------------------------------------------------------------- ground


def _tile(name, w, h, base, specks, spots=(), seed=None):
    rnd = _rng(seed or name)
    cv = Canvas(w, h)
    pen = Pen(cv, 0, h)  # y up from the bottom-left corner
    cv.paint([cv.full] * h, base)
    for col, n, r0, r1 in specks:
        for _ in range(n):
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(r0, r1)
            # drawn three times so specks wrap at the edges and the tile repeats seamlessly
            for dx in (-w, 0, w):
                for dy in (-h, 0, h):
                    if -r <= x + dx <= w + r and -r <= y + dy <= h + r:
                        cv.paint(pen.ellipse(x + dx, y + dy, r, r * 0.7), col)
    for draw in spots:
        draw(pen, rnd)
    return cv


def ground():
    out = {}
    grass = hexc("6aa84a")
    dirt = hexc("a88a5e")
    field = hexc("8f7a58")
    road = hexc("6a6a70")

    def tufts(n, col):
        def draw(pen, rnd):
            for _ in range(n):
                x, y = rnd.uniform(6, 122), rnd.uniform(6, 122)
                for dx in (-3, 0, 3):
                    pen.fill(pen.poly([(x + dx - 1, y), (x + dx + 1, y), (x + dx * 1.6, y + 5)]), col)
        return draw

    def flowers(pen, rnd):
        for _ in range(10):
            x, y = rnd.uniform(6, 122), rnd.uniform(6, 122)
            col = rnd.choice([hexc("f4e04a"), WHITE, hexc("e87aa8")])
            pen.fill(pen.circle(x, y, 1.8), col)

    out["grass"] = _tile("grass", 128, 128, grass, [(dark(grass, 0.9), 30, 3, 8), (lite(grass, 0.15), 16, 2, 5)],
                         [tufts(12, dark(grass, 0.75))])
    out["grass_flowers"] = _tile("grass_flowers", 128, 128, grass,
                                 [(dark(grass, 0.9), 30, 3, 8), (lite(grass, 0.15), 16, 2, 5)],
                                 [tufts(8, dark(grass, 0.75)), flowers])
    out["dirt"] = _tile("dirt", 128, 128, dirt, [(dark(dirt, 0.88), 36, 2, 6), (lite(dirt, 0.2), 20, 1.5, 3.5)])

    def cracks(pen, rnd):
        for _ in range(5):
            x, y = rnd.uniform(10, 118), rnd.uniform(10, 118)
            pts = [(x, y)]
            for _k in range(4):
                x, y = x + rnd.uniform(-10, 10), y + rnd.uniform(-8, 8)
                pts.append((x, y))
            for a, b in zip(pts, pts[1:]):
                pen.fill(pen.capsule(a, b, 0.7), dark(field, 0.7))
        for _ in range(6):
            x, y = rnd.uniform(8, 120), rnd.uniform(8, 120)
            pen.fill(pen.ellipse(x, y, 3, 2), hexc("7a7a80"))
    out["field"] = _tile("field", 128, 128, field, [(dark(field, 0.88), 40, 2, 6), (lite(field, 0.15), 20, 1.5, 3)],
                         [cracks])

    def road_tile(kind):
        cv = Canvas(128, 128)
        pen = Pen(cv, 0, 128)
        cv.paint([cv.full] * 128, grass)
        base = _tile("road_" + kind, 128, 128, road, [(dark(road, 0.9), 30, 2, 5), (lite(road, 0.15), 12, 1, 2.5)])
        mask = [0] * 128
        if kind in ("h", "cross"):
            mask = m_or(mask, pen.rect(-1, 30, 129, 98))
        if kind in ("v", "cross"):
            mask = m_or(mask, pen.rect(30, -1, 98, 129))
        if kind == "corner":
            mask = m_or(mask, pen.rect(30, 30, 129, 98))
            mask = m_or(mask, pen.rect(30, -1, 98, 98))
        for y in range(128):
            bits = mask[y]
            for x in range(128):
                if bits >> x & 1:
                    cv.px[y][x] = cv.cid(base.pal[base.px[y][x]])
        edge = m_sub(dilate(dilate(mask, cv.full), cv.full), mask)
        cv.paint(edge, hexc("b8b0a0"))
        if kind in ("h", "cross"):
            for x in range(4, 128, 32):
                if kind == "h" or not 26 < x + 8 < 102:
                    cv.paint(pen.rect(x, 63, x + 16, 65), hexc("e8e0c0"))
        if kind == "v":
            for y in range(4, 128, 32):
                cv.paint(pen.rect(63, y, 65, y + 16), hexc("e8e0c0"))
        return cv
    for kind in ("h", "v", "cross", "corner"):
        out["road_" + kind] = road_tile(kind)

    # the town's barricade line: a tile that repeats upwards
    def barricade_line(state):
        cv = Canvas(64, 128)
        pen = Pen(cv, 32, 128)
        wood = hexc("9a6234") if state != "broken" else hexc("6a4a34")
        for k in range(4):
            y = k * 32 + 2
            if state == "broken" and k in (1, 2):
                P(pen, [(-10, y), (-2, y), (-6, y + 12)], dark(wood, 0.8))
                continue
            P(pen, [(-14, y), (14, y), (14, y + 26), (-14, y + 26)], hexc("c8b07a"))
            pen.fill(pen.rect(-14, y + 12, 14, y + 14), hexc("a8905a"))
            spike = [(-4, y + 6), (4, y + 6), (26, y + 20), (22, y + 24)]
            if state == "damaged" and k == 2:
                spike = [(-4, y + 6), (4, y + 6), (12, y + 12), (8, y + 16)]
            P(pen, spike, wood)
            P(pen, [(x, yy) for x, yy in [(-4, y + 6), (4, y + 6), (-22, y + 20), (-26, y + 16)]], dark(wood, 0.85))
        cv.outer_outline()
        return cv
    out["barricade_line"] = barricade_line("intact")
    out["barricade_line_damaged"] = barricade_line("damaged")
    out["barricade_line_broken"] = barricade_line("broken")

    # deploy grid cells
    def cell(kind):
        cv = Canvas(80, 64)
        pen = Pen(cv, 40, 32)
        outer = pen.rrect(-38, -30, 38, 30, 8)
        inner = pen.rrect(-34, -26, 34, 26, 6)
        if kind == "normal":
            cv.paint(outer, (255, 255, 255, 150))
            cv.paint(inner, (255, 255, 255, 60))
        elif kind == "unfocus":
            cv.paint(outer, (40, 40, 48, 130))
            cv.paint(inner, (40, 40, 48, 70))
        elif kind == "focus":
            cv.paint(outer, (120, 240, 110, 230))
            cv.paint(inner, (120, 240, 110, 90))
        else:  # locked
            cv.paint(outer, (30, 30, 36, 170))
            cv.paint(inner, (30, 30, 36, 110))
            lk = Pen(cv, 40, 32, 0.55)
            sh = m_sub(lk.rrect(-13, -2, 13, 26, 12), lk.rrect(-7, -2, 7, 20, 7))
            sh = m_sub(sh, lk.rect(-20, -4, 20, 6))
            lk.part(sh, hexc("b8c2cc"))
            lk.part(lk.rrect(-18, -24, 18, 6, 4), hexc("f2c230"))
            lk.part(lk.circle(0, -8, 4), hexc("5a3a1a"))
            cv.outer_outline()
        return cv
    for kind in ("normal", "unfocus", "focus", "locked"):
        out["deploy_cell" + ("" if kind == "normal" else "_" + kind)] = cell(kind)

    # the line zombies must not reach
    cv = Canvas(16, 128)
    for y in range(0, 128, 16):
        cv.paint(Pen(cv, 0, 128).rect(4, y, 12, y + 10), (230, 60, 50, 200))
    out["danger_line"] = cv

    # explore maps at night: dark earth with leaves, and cracked paving
    earth = hexc("3e4a34")

    def leaves(pen, rnd):
        for _ in range(14):
            x, y = rnd.uniform(6, 122), rnd.uniform(6, 122)
            a = rnd.uniform(0, 180)
            pen.fill(pen.ellipse(x, y, 3, 1.4, a), rnd.choice([hexc("6a5a2a"), hexc("5a4a2a"), hexc("4a5a2a")]))
    out["explore_earth"] = _tile("explore_earth", 128, 128, earth,
                                 [(dark(earth, 0.85), 34, 3, 8), (lite(earth, 0.12), 18, 2, 5)],
                                 [tufts(10, dark(earth, 0.7)), leaves])
    paving = hexc("50545a")

    def slabs(pen, rnd):
        for k in (0, 64):
            pen.fill(pen.rect(-1, k, 129, k + 1.2), dark(paving, 0.7))
            pen.fill(pen.rect(k + 31, -1, k + 32.2, 129), dark(paving, 0.7))
        cracks(pen, rnd)
    out["explore_paving"] = _tile("explore_paving", 128, 128, paving,
                                  [(dark(paving, 0.9), 28, 2, 6), (lite(paving, 0.12), 14, 1.5, 3)], [slabs])
    return out


def walls():
    """Wall tiles of the explore maps, standing on their bottom edge and repeating sideways."""
    out = {}

    def brick():
        cv = Canvas(64, 96)
        pen = Pen(cv, 0, 96)
        face, mortar = hexc("8a4a3a"), hexc("5a3a32")
        cv.paint(pen.rect(0, 0, 64, 80), mortar)
        for row in range(8):
            y = row * 10
            shift = 0 if row % 2 else -16
            for x in range(shift, 64, 32):
                col = face if (x // 32 + row) % 3 else dark(face, 0.88)
                cv.paint(pen.rect(max(x + 1, 0), y + 1, min(x + 31, 64), y + 9), col)
        cv.paint(pen.rect(0, 78, 64, 96), hexc("9a9aa0"))
        cv.paint(pen.rect(0, 92, 64, 96), lite(hexc("9a9aa0"), 0.2))
        cv.paint(pen.rect(0, 78, 64, 80), dark(hexc("9a9aa0"), 0.7))
        return cv

    def planks():
        cv = Canvas(64, 96)
        pen = Pen(cv, 0, 96)
        wood = hexc("7a5a3a")
        for k in range(4):
            x = k * 16
            col = wood if k % 2 else dark(wood, 0.9)
            cv.paint(pen.rect(x, 0, x + 15, 88 - (k % 2) * 6), col)
            cv.paint(pen.rect(x + 15, 0, x + 16, 88), dark(wood, 0.6))
            cv.paint(pen.poly([(x, 88 - (k % 2) * 6), (x + 15, 88 - (k % 2) * 6), (x + 7.5, 94 - (k % 2) * 6)]), col)
        for y in (16, 60):
            cv.paint(pen.rect(0, y, 64, y + 6), dark(wood, 0.75))
        return cv
    out["wall_brick"] = brick()
    out["wall_planks"] = planks()
    return out


def gauges():
    """A unit's health bar: a dark frame and a white fill that the game tints and scales."""
    out = {}
    cv = Canvas(40, 8)
    pen = Pen(cv, 0, 8)
    cv.paint(pen.rrect(0, 0, 40, 8, 2), OUTLINE)
    cv.paint(pen.rrect(1, 1, 39, 7, 1.5), hexc("3a3440"))
    out["gauge_frame"] = cv
    cv = Canvas(36, 4)
    cv.paint([cv.full] * 4, WHITE)
    out["gauge_fill"] = cv
    return out


def sticks():
    """The explore mode's on-screen stick: a ring to drag in and the disc that follows the finger.
    Light tones with a dark edge, so the template's tint and alpha decide how strong they show."""
    out = {}
    cv = Canvas(128, 128)
    pen = Pen(cv, 64, 64)
    edge = m_sub(pen.circle(0, 0, 62), pen.circle(0, 0, 50))
    cv.paint(m_sub(pen.circle(0, 0, 63.5), pen.circle(0, 0, 48.5)), alpha(OUTLINE, 200))
    cv.paint(edge, WHITE)
    cv.paint(m_sub(pen.circle(0, 0, 58), pen.circle(0, 0, 54)), dark(WHITE, 0.82))
    cv.paint(pen.circle(0, 0, 48.5), alpha(WHITE, 60))
    out["joystick_pad"] = cv
    cv = Canvas(64, 64)
    pen = Pen(cv, 32, 32)
    disc = pen.circle(0, 0, 29)
    cv.paint(pen.circle(0, 0, 31), OUTLINE)
    cv.paint(disc, WHITE)
    cv.paint(m_sub(disc, pen.circle(0, 2.5, 27)), dark(WHITE, 0.8))
    cv.paint(pen.circle(-8, 9, 7), lite(WHITE, 0.6))
    out["joystick_knob"] = cv
    return out
