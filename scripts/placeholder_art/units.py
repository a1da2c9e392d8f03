"""Survivors, zombies, town workers and animals.

Every figure is one side-view rig facing right (left is the same frames mirrored). A look says
what the figure wears and carries; a pose says where its limbs are; an animation is a list of poses.
Rig units are pixels of a 72-pixel figure, scaled by the look's height.
"""
import math

from .core import (BLACK, BLOOD, FIRE_CORE, GOO, METAL, ORANGE, RED, STEEL, WHITE, WOOD, YELLOW, Pen, alpha, dark,
                   ellipse_pts, hexc, lite, rot_pts, soft_shadow, star_pts)

SKIN = {
    "light": hexc("f1c7a0"), "tan": hexc("d9a077"), "brown": hexc("a8704a"), "dark": hexc("7a4c30"),
    "z_green": hexc("8fb36a"), "z_pale": hexc("a9c79a"), "z_yellow": hexc("b9c46a"), "z_mud": hexc("8f8a58"),
    "z_grey": hexc("b8b8a6"), "z_dark": hexc("6f8f55"), "z_purple": hexc("a394b8"), "z_red": hexc("a8473f"),
    "z_teal": hexc("7fae96"), "z_lime": hexc("a6cc4a"),
}
HAIR = {"brown": hexc("5a3a26"), "black": hexc("2e2a2c"), "blond": hexc("d9b04c"), "red": hexc("a4482a"),
        "grey": hexc("9a9a9a"), "pink": hexc("e86fb0"), "white": hexc("e6e3da")}
GLOW_Y = hexc("ffe45c")
GLOW_R = hexc("ff4d3a")
TONGUE = hexc("e46a8a")


def look(**kw):
    d = dict(H=72, skin=SKIN["light"], hair=HAIR["brown"], hair_style="short", shirt=hexc("4a7bd0"),
             pants=hexc("3b4a6b"), shoes=hexc("3a2e2a"), hat=None, hat_col=None, weapon=None, sleeves="short",
             torso_w=18.0, torso_h=23.0, belly=0.0, arm_r=3.2, leg_r=3.6, head_r=9.8, thigh=12.5, shin=12.0,
             upper=10.5, fore=10.0, zombie=False, eye=BLACK, torn=False, extras=(), vest=None, lean=0.0,
             head_fwd=0.0, attack="gun", kind="human", death_rot=90.0, mouth=False)
    d.update(kw)
    return d


# ---------------------------------------------------------------- poses


def pose(*bases, **kw):
    d = dict(bob=0.0, lean=0.0, thF=0.0, knF=0.0, thB=0.0, knB=0.0, shF=20.0, elF=20.0, shB=15.0, elB=20.0,
             wang=None, head=0.0, mouth=0.0, rot=0.0, tx=0.0, ty=0.0, flash=False, fx=None, fxk=0.0,
             grip=True, swell=0.0, tongue=0.0, hip=None, blood=0.0, dropped=False)
    for b in bases:
        d.update(b)
    d.update(kw)
    return d


def _walk_legs(i, n, amp=26.0, knee=22.0):
    t = 2 * math.pi * i / n
    return dict(thF=amp * math.sin(t), knF=6 + knee * max(0.0, math.cos(t)),
                thB=-amp * math.sin(t), knB=6 + knee * max(0.0, -math.cos(t)),
                bob=-1.2 * abs(math.sin(t)) + 0.6)


def _death(lk, i, n, base):
    """Falling backwards: the figure turns about its feet and slides so the body lies centred."""
    k = [0.15, 0.4, 0.68, 0.9, 1.0, 1.0][min(i, 5)] if n == 6 else (i + 1) / n
    rot = lk["death_rot"] * k
    p = dict(base)
    p.update(rot=rot, tx=lk["thigh"] * 1.1 * k if lk["death_rot"] > 0 else 0.0,
             shF=base["shF"] * (1 - k) + 150 * k, elF=base["elF"] * (1 - k) + 15 * k,
             shB=base["shB"] * (1 - k) + 170 * k, elB=15, thF=10 * k, knF=5, thB=-8 * k,
             knB=5, head=-15 * k, mouth=1.0 if lk["zombie"] else 0.0, blood=max(0.0, (i - 2) / 3.0),
             grip=k < 0.5, dropped=k >= 0.5)
    return pose(p)


def survivor_anims(lk):
    w = lk["weapon"]
    melee = w in ("bat", "axe", "hammer", "pitchfork")
    heavy = w in ("machinegun", "flame")
    if melee:
        ready = dict(shF=25, elF=105, shB=25, elB=60, wang=115)
    elif w == "grenade":
        ready = dict(shF=20, elF=40, shB=15, elB=35, wang=0)
    elif w == "pistol":
        ready = dict(shF=18, elF=38, shB=12, elB=30, wang=-35)
    elif heavy:
        ready = dict(shF=28, elF=58, shB=30, elB=66, wang=-6)
    else:
        ready = dict(shF=34, elF=52, shB=30, elB=62, wang=-22)
    out = {}
    out["idle"] = [pose(ready, bob=b, head=h) for b, h in ((0, 0), (-0.5, -1), (-1, -2), (-0.5, -1))]
    out["walk"] = []
    for i in range(6):
        legs = _walk_legs(i, 6)
        p = dict(ready)
        p["shB"] = ready["shB"] + 4 * math.sin(2 * math.pi * i / 6)
        out["walk"].append(pose(p, **legs))
    if melee:
        out["attack"] = [pose(shF=165, elF=25, shB=130, elB=30, wang=140, lean=-6, thF=10, thB=-12),
                         pose(shF=115, elF=0, shB=90, elB=10, wang=75, lean=4, thF=16, thB=-16),
                         pose(shF=78, elF=0, shB=60, elB=10, wang=-5, lean=12, thF=20, thB=-20, fx="swoosh"),
                         pose(shF=42, elF=12, shB=35, elB=20, wang=-50, lean=8, thF=14, thB=-16)]
    elif w == "grenade":
        out["attack"] = [pose(shF=205, elF=-25, shB=40, elB=30, wang=0, lean=-8, thF=14, thB=-14),
                         pose(shF=165, elF=15, shB=50, elB=30, wang=0, lean=0, thF=16, thB=-16),
                         pose(shF=100, elF=0, shB=40, elB=20, wang=0, lean=10, thF=20, thB=-20, grip=False),
                         pose(shF=55, elF=10, shB=25, elB=25, wang=0, lean=6, thF=10, thB=-12, grip=False)]
    else:
        if heavy:
            aim = dict(shF=30, elF=60, shB=32, elB=64, wang=0)
        elif w == "pistol":
            aim = dict(shF=75, elF=15, shB=65, elB=25, wang=0)
        else:
            aim = dict(shF=62, elF=28, shB=55, elB=38, wang=0)
        kick = {"shotgun": 14, "sniper": 10, "rifle": 7, "pistol": 9, "machinegun": 3, "flame": 0,
                "crossbow": 4, "electric": 3}.get(w, 6)
        fx = {"flame": "flame", "electric": "bolt", "crossbow": None}.get(w, "muzzle")
        frames = []
        for i, (k, f) in enumerate(((0, None), (1.0, fx), (0.5, fx if heavy or w == "electric" else None), (0.15, None))):
            p = dict(aim)
            p["wang"] = aim["wang"] + kick * k
            frames.append(pose(p, lean=-3 * k, fx=f, fxk=i))
        if w == "flame":
            frames[3] = pose(aim, fx="flame", fxk=3)
        out["attack"] = frames
    out["hit"] = [pose(ready, lean=-14, head=-12, flash=True, thF=8, thB=-6),
                  pose(ready, lean=-7, head=-6, thF=4, thB=-3)]
    out["death"] = [_death(lk, i, 6, pose(ready)) for i in range(6)]
    return out


def worker_anims(lk):
    """Town figures: idle, walk and work (hammering or digging), no fighting."""
    ready = dict(shF=22, elF=60, shB=18, elB=30, wang=70)
    out = {"idle": [pose(ready, bob=b) for b in (0, -0.5, -1, -0.5)],
           "walk": [pose(ready, **_walk_legs(i, 6)) for i in range(6)],
           "work": [pose(shF=160, elF=30, shB=40, elB=40, wang=150, lean=-4),
                    pose(shF=120, elF=10, shB=50, elB=40, wang=100, lean=4),
                    pose(shF=70, elF=10, shB=60, elB=30, wang=10, lean=18, fx="dust", fxk=0),
                    pose(shF=60, elF=20, shB=55, elB=30, wang=0, lean=16, fx="dust", fxk=1)]}
    return out


def zombie_anims(lk):
    L = lk["lean"]
    kind = lk["attack"]
    if kind == "crawl":
        return crawler_anims(lk)
    arms = dict(shF=82, elF=8, shB=72, elB=14)
    out = {}
    out["idle"] = [pose(arms, lean=L + d, bob=b, head=h, shF=82 + a, shB=72 - a)
                   for d, b, h, a in ((0, 0, 0, 0), (1, -0.4, 3, 3), (2, -0.8, 5, 5), (1, -0.4, 3, 2))]
    out["walk"] = []
    for i in range(6):
        legs = _walk_legs(i, 6, amp=18, knee=16)
        t = 2 * math.pi * i / 6
        out["walk"].append(pose(lean=L + 3 * math.sin(t), head=4 * math.sin(t + 1), shF=80 + 6 * math.sin(t),
                                elF=8, shB=70 - 6 * math.sin(t), elB=14, **legs))
    if kind == "explode":
        out["attack"] = [pose(arms, lean=L - 4, swell=0.35 * (i + 1), flash=(i == 3), mouth=1.0) for i in range(4)]
    elif kind == "spit":
        out["attack"] = [pose(arms, lean=L - 10, head=-18),
                         pose(arms, lean=L - 14, head=-24, mouth=0.6),
                         pose(arms, lean=L + 14, head=14, mouth=1.0, fx="spit", fxk=0),
                         pose(arms, lean=L + 8, head=8, mouth=0.6, fx="spit", fxk=1)]
    elif kind == "tongue":
        out["attack"] = [pose(arms, lean=L + 4 * k, mouth=1.0, tongue=t) for k, t in ((0, 6), (2, 22), (3, 38), (1, 14))]
    elif kind == "punch":
        out["attack"] = [pose(shF=55, elF=80, shB=70, elB=30, lean=L - 6, thF=8, thB=-10),
                         pose(shF=92, elF=0, shB=60, elB=30, lean=L + 10, thF=18, thB=-16, fx="impact"),
                         pose(shF=90, elF=4, shB=62, elB=30, lean=L + 8, thF=16, thB=-14),
                         pose(shF=62, elF=50, shB=70, elB=30, lean=L, thF=8, thB=-8)]
    elif kind == "jump":
        out["attack"] = [pose(arms, lean=L + 10, knF=70, knB=70, thF=40, thB=30, bob=-8),
                         pose(shF=130, elF=10, shB=120, elB=10, lean=L - 10, bob=12, thF=30, knF=50, thB=10, knB=60),
                         pose(shF=100, elF=0, shB=95, elB=0, lean=L + 10, bob=16, thF=50, knF=40, thB=20, knB=50, mouth=1.0),
                         pose(arms, lean=L + 15, bob=2, thF=20, knF=30, thB=-10, knB=30, mouth=1.0)]
    elif kind == "slam":
        out["attack"] = [pose(shF=150, elF=20, shB=140, elB=20, lean=L - 10, mouth=1.0),
                         pose(shF=175, elF=10, shB=165, elB=10, lean=L - 14, mouth=1.0),
                         pose(shF=70, elF=0, shB=62, elB=0, lean=L + 22, mouth=1.0, fx="impact"),
                         pose(shF=50, elF=10, shB=45, elB=10, lean=L + 18, mouth=0.5)]
    else:
        out["attack"] = [pose(shF=135, elF=25, shB=122, elB=20, lean=L - 6, mouth=1.0, head=-8),
                         pose(shF=80, elF=0, shB=88, elB=0, lean=L + 12, mouth=1.0, head=6, thF=12, thB=-10),
                         pose(shF=45, elF=12, shB=58, elB=10, lean=L + 16, mouth=0.6, head=8, thF=14, thB=-12,
                              fx="claw"),
                         pose(arms, lean=L + 4)]
    out["hit"] = [pose(arms, lean=L - 14, head=-14, flash=True, thF=8, thB=-6),
                  pose(arms, lean=L - 6, head=-6, thF=4, thB=-3)]
    out["death"] = [_death(lk, i, 6, pose(arms, lean=L)) for i in range(6)]
    return out


def crawler_anims(lk):
    base = dict(lean=74, hip=5.5, thF=-105, knF=0, thB=-95, knB=0, head=-30)
    out = {}
    out["idle"] = [pose(base, shF=40 + a, elF=-10, shB=30 - a, elB=-10, bob=b)
                   for a, b in ((0, 0), (4, -0.3), (8, -0.6), (4, -0.3))]
    out["walk"] = [pose(base, shF=40 + 35 * math.sin(2 * math.pi * i / 6), elF=-15,
                        shB=40 - 35 * math.sin(2 * math.pi * i / 6), elB=-15, bob=-0.8 * abs(math.sin(2 * math.pi * i / 6)))
                   for i in range(6)]
    out["attack"] = [pose(**dict(base, head=-40), shF=100, elF=10, shB=80, elB=10, mouth=1.0),
                     pose(**dict(base, head=-15), shF=60, elF=-5, shB=50, elB=0, mouth=1.0, fx="claw"),
                     pose(**dict(base, head=-20), shF=35, elF=-10, shB=30, elB=-5, mouth=0.6),
                     pose(base, shF=40, elF=-10, shB=30, elB=-10)]
    out["hit"] = [pose(**dict(base, lean=68), shF=60, elF=0, shB=40, elB=0, flash=True),
                  pose(**dict(base, lean=71), shF=50, elF=-5, shB=35, elB=-5)]
    out["death"] = [pose(**dict(base, lean=74 + 4 * k, head=-30 - 14 * k), shF=40 + 40 * k, elF=0, shB=30 + 40 * k,
                         elB=0, mouth=1.0, blood=max(0.0, (i - 2) / 3.0), bob=-1.5 * k)
                    for i, k in enumerate((0.2, 0.45, 0.7, 0.9, 1.0, 1.0))]
    return out


# ---------------------------------------------------------------- weapons (grip at the origin, barrel along +x)

def _wp(kind):
    """Parts of a weapon as (points, colour) in hand coordinates, and its muzzle point."""
    W, M, S, D = WOOD, METAL, STEEL, hexc("3c4048")
    r = lambda x0, y0, x1, y1: [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    if kind == "pistol":
        return [(r(-2, -6, 2.2, 0.5), D), (r(-2.5, 0, 10, 4), M), (r(9, 1.2, 12, 3.2), D)], (12, 2.2)
    if kind == "rifle":
        return [(r(-13, -2, -3, 3), W), (r(-3, -0.5, 13, 4), M), (r(1, -6, 4.5, 0), D), (r(13, 1.2, 25, 3), D),
                (r(5, 4, 8, 5.5), D)], (25, 2.1)
    if kind == "shotgun":
        return [(r(-12, -2.5, -2, 3), W), (r(-2, 0, 8, 4.5), M), (r(8, 1.5, 21, 4.5), D), (r(10, -1, 17, 1.5), W)], (21, 3)
    if kind == "sniper":
        return [(r(-13, -2.5, -3, 3), hexc("5a6b3a")), (r(-3, 0, 12, 3.6), M), (r(12, 1.2, 31, 2.6), D),
                (r(1, 3.6, 11, 7), D), (r(10, 3.8, 12, 6.8), hexc("7fd0ff"))], (31, 1.9)
    if kind == "machinegun":
        return [(r(-8, -2, 13, 6), D), (r(-5, -9, 5, -2), hexc("56703a")), (r(13, 1.5, 26, 4.5), M),
                (r(15, 0.5, 22, 5.5), D), (r(-12, 0, -8, 4), M)], (26, 3)
    if kind == "flame":
        return [(r(-5, -1, 13, 4.5), hexc("8a2f26")), (r(-1, -6, 3, -1), D), (r(13, 0.5, 19, 4), S),
                (r(18, 0, 20, 4.5), D)], (20, 2.2)
    if kind == "crossbow":
        limb = [(12, -10), (14.5, -9), (13.5, 2), (14.5, 13), (12, 12), (11.5, 2)]
        return [(r(-7, -1, 15, 2.5), W), (limb, D), (r(-1, 2.5, 14, 3.6), hexc("d9d0b0"))], (16, 1.5)
    if kind == "electric":
        return [(r(-4, -1, 10, 5), hexc("4b3a6b")), (r(-1, -6, 3, -1), D), (r(10, 0, 12, 5), hexc("d98a3a")),
                (r(13, 0, 15, 5), hexc("d98a3a")), (r(16, 0, 18, 5), hexc("d98a3a")),
                (ellipse_pts(20, 2.5, 2.6, 2.6, 0, 12), GLOW_Y)], (22, 2.5)
    if kind == "grenade":
        return [(ellipse_pts(0, 2.5, 3.6, 4.2, 0, 14), hexc("5f7a3a")), (r(-1.2, 6, 1.2, 8), D)], (0, 2)
    if kind == "bat":
        return [([(-4, -1.3), (8, -1.8), (23, -3), (24.5, 0), (23, 3), (8, 1.8), (-4, 1.3)], hexc("c99a5a")),
                (r(-4, -1.6, 2, 1.6), hexc("3a3a44"))], (24, 0)
    if kind == "axe":
        blade = [(16, 1), (22, 4), (25, 9), (24, -8), (21, -4), (16, -1)]
        return [(r(-4, -1.4, 24, 1.4), WOOD), (blade, S)], (24, 0)
    if kind == "hammer":
        return [(r(-3, -1.2, 14, 1.2), WOOD), (r(12, -5, 18, 5.5), METAL)], (18, 0)
    if kind == "pitchfork":
        parts = [(r(-10, -1, 22, 1), WOOD), (r(21, -4, 23, 4), STEEL)]
        for y in (-4, 0, 4):
            parts.append((r(22, y - 0.8, 29, y + 0.8), STEEL))
        return parts, (29, 0)
    return [], (0, 0)


# ---------------------------------------------------------------- humanoid


def _v(a_deg):
    """Unit vector of a limb angle: 0 points straight down, positive turns forward (+x)."""
    a = math.radians(a_deg)
    return (math.sin(a), -math.cos(a))


def _add(p, v, k=1.0):
    return (p[0] + v[0] * k, p[1] + v[1] * k)


def draw_humanoid(cv, ox, oy, lk, p):
    s = lk["H"] / 72.0
    pen = Pen(cv, ox, oy, s, rot=p["rot"], tx=p["tx"], ty=p["ty"], flash=p["flash"])
    z = lk["zombie"]
    skin = lk["skin"]
    hip_y = p["hip"] if p["hip"] is not None else lk["thigh"] + lk["shin"] + 2.6
    hip = (0.0, hip_y + p["bob"])
    L = math.radians(p["lean"])
    u = (math.sin(L), math.cos(L))   # up the torso
    n = (math.cos(L), -math.sin(L))  # towards the front
    Th, tw = lk["torso_h"], lk["torso_w"]

    def T(a, t):
        return (hip[0] + a * n[0] + t * u[0], hip[1] + a * n[1] + t * u[1])

    shoulder = T(0.5, Th - 2.5)
    # ground shadow and blood stay on the ground whatever the figure does
    gpen = Pen(cv, ox, oy, s)
    if p.get("noshadow"):
        pass
    elif p["rot"] > 30:
        soft_shadow(gpen, p["tx"] * 0.9, 0.5, 15 + lk["torso_w"] * 0.4 + p["rot"] / 90 * 10, 3.4)
    else:
        soft_shadow(gpen, 0, 0.5, 9 + tw * 0.45 + lk["belly"] * 7, 3.2)
    if p["blood"] > 0 and z:
        gpen.fill(gpen.ellipse(p["tx"] - lk["torso_h"] * 0.9, 1.0, 6 + 9 * p["blood"], 2.0 + 1.6 * p["blood"]), BLOOD)
    if p["dropped"] and lk["weapon"]:
        draw_weapon(gpen, lk["weapon"], (p["tx"] - 70, 2.5), 8.0, pose())

    def arm(sh, el, side, hand_item=None, wang=0.0):
        front = side == "F"
        base = _add(shoulder, n, 1.2 if front else -1.2)
        elbow = _add(base, _v(sh), lk["upper"])
        hand = _add(elbow, _v(sh + el), lk["fore"])
        sleeve = lk["shirt"] if front else dark(lk["shirt"])
        sk = skin if front else dark(skin)
        ar = lk["arm_r"] * (1.0 if front else 0.92)
        if "fists" in lk["extras"] and front:
            ar *= 1.3
        pen.part(pen.capsule(base, elbow, ar), sleeve)
        fore_col = sleeve if lk["sleeves"] == "long" else sk
        pen.part(pen.capsule(elbow, hand, ar * 0.9), fore_col)
        if hand_item is not None:
            draw_weapon(pen, hand_item, hand, wang, p)
        if "fists" in lk["extras"]:
            pen.part(pen.circle(hand[0], hand[1], ar * 1.45), RED if front else dark(RED))
        else:
            pen.part(pen.circle(hand[0], hand[1], ar * 0.95), sk)
        return hand

    def leg(th, kn, side):
        front = side == "F"
        pc = lk["pants"] if front else dark(lk["pants"])
        sc = lk["shoes"] if front else dark(lk["shoes"])
        start = _add(hip, n, 1.5 if front else -1.5)
        knee = _add(start, _v(th), lk["thigh"])
        ankle = _add(knee, _v(th - kn), lk["shin"])
        lr = lk["leg_r"]
        if lk["shin"] <= 0:  # a torn stump
            pen.part(pen.capsule(start, knee, lr), pc)
            pen.fill(pen.circle(knee[0], knee[1], lr * 0.7), dark(skin))
            return
        pen.part(pen.capsule(start, knee, lr), pc)
        pen.part(pen.capsule(knee, ankle, lr * 0.92), pc)
        a = math.radians(th - kn)
        fwd = (math.cos(a), math.sin(a))
        pen.part(pen.capsule(_add(ankle, fwd, -1.2), _add(ankle, fwd, 4.0), 2.5), sc)

    w = lk["weapon"]
    two_handed = w in ("rifle", "shotgun", "sniper", "machinegun", "flame", "crossbow", "electric")

    # far side
    arm(p["shB"], p["elB"], "B")
    leg(p["thB"], p["knB"], "B")
    leg(p["thF"], p["knF"], "F")

    # things on the back
    ex = lk["extras"]
    if "tank" in ex:
        pen.part(pen.poly([T(-tw * 0.5 - 6, 4), T(-tw * 0.5 + 1, 4), T(-tw * 0.5 + 1, Th - 2),
                           T(-tw * 0.5 - 6, Th - 2)]), RED)
        pen.fill(pen.poly([T(-tw * 0.5 - 6, Th - 6), T(-tw * 0.5 + 1, Th - 6), T(-tw * 0.5 + 1, Th - 4),
                           T(-tw * 0.5 - 6, Th - 4)]), YELLOW)
    if "pack" in ex or "parachute" in ex:
        col = hexc("6b5a3a") if "pack" in ex else hexc("55663c")
        pen.part(pen.poly([T(-tw * 0.5 - 5, 6), T(-tw * 0.5 + 2, 5), T(-tw * 0.5 + 2, Th - 1),
                           T(-tw * 0.5 - 4, Th - 2)]), col)
        if "parachute" in ex:
            pen.part(pen.poly([T(-tw * 0.5 - 4, Th - 1), T(-tw * 0.5 - 16, Th + 14), T(-tw * 0.5 - 9, Th + 18),
                               T(-tw * 0.5 - 1, Th + 1)]), hexc("d8d2b8"))
    if "spikes" in ex:
        for k in range(4):
            t0 = 5 + k * (Th - 4) / 4
            pen.part(pen.poly([T(-tw * 0.5 + 1, t0), T(-tw * 0.5 - 8 - k, t0 + 5), T(-tw * 0.5 + 1, t0 + 6)]),
                     hexc("ece3c8"))

    # torso
    w0, w1 = tw * 0.45, tw * 0.5
    bottom = -6.0 if "coat" in ex else -1.0
    if lk["torn"]:
        hem = [T(w0, bottom)]
        k = 0
        for a in [w0 - i * (2 * w0) / 6 for i in range(1, 6)]:
            hem.append(T(a, bottom + (2.5 if k % 2 == 0 else -1.5)))
            k += 1
        hem.append(T(-w0, bottom))
    else:
        hem = [T(w0, bottom), T(-w0, bottom)]
    torso_pts = hem + [T(-w1, Th * 0.7), T(-w1 * 0.8, Th), T(w1 * 0.8, Th), T(w1, Th * 0.7)]
    tm = pen.poly(torso_pts)
    belly = lk["belly"] + p["swell"]
    if belly > 0:
        tm = [a | b for a, b in zip(tm, pen.poly([
            T(x, y) for x, y in ellipse_pts(belly * 4, Th * 0.38, w1 + belly * 7, Th * 0.42 + belly * 2, 0, 28)]))]
    pen.part(tm, lk["shirt"])
    pen.shade(tm, pen.poly([T(-40, -20), T(-w1 * 0.25, -20), T(-w1 * 0.25, Th + 5), T(-40, Th + 5)]), dark(lk["shirt"]))
    if lk["vest"]:
        vm = pen.poly([T(-w1 * 0.2, 1), T(w1 + 0.5, 1), T(w1 + 0.5, Th - 2), T(-w1 * 0.2, Th - 2)])
        pen.shade(tm, vm, lk["vest"])
    if "cross" in ex:
        c = T(w1 * 0.25, Th * 0.6)
        pen.fill(pen.poly([T(w1 * 0.25 - 1.3, Th * 0.6 - 4), T(w1 * 0.25 + 1.3, Th * 0.6 - 4),
                           T(w1 * 0.25 + 1.3, Th * 0.6 + 4), T(w1 * 0.25 - 1.3, Th * 0.6 + 4)]), RED)
        pen.fill(pen.poly([T(w1 * 0.25 - 4, Th * 0.6 - 1.3), T(w1 * 0.25 + 4, Th * 0.6 - 1.3),
                           T(w1 * 0.25 + 4, Th * 0.6 + 1.3), T(w1 * 0.25 - 4, Th * 0.6 + 1.3)]), RED)
    if "bolt" in ex:
        pen.fill(pen.poly([T(w1 * 0.5, Th * 0.85), T(-w1 * 0.1, Th * 0.5), T(w1 * 0.3, Th * 0.5),
                           T(-w1 * 0.2, Th * 0.15), T(w1 * 0.6, Th * 0.55), T(w1 * 0.2, Th * 0.55)]), YELLOW)
    if "bandolier" in ex:
        band = pen.poly([T(-w1, Th * 0.9), T(-w1, Th * 0.72), T(w1, Th * 0.12), T(w1, Th * 0.3)])
        pen.shade(tm, band, hexc("6b4a2a"))
        for k in range(4):
            a = -w1 * 0.6 + k * w1 * 0.45
            t = Th * 0.78 - k * Th * 0.17
            pen.shade(tm, pen.circle(*T(a, t), 1.1), YELLOW)
    if "tie" in ex:
        pen.fill(pen.poly([T(w1 * 0.75, Th - 1), T(w1 * 0.95, Th * 0.35), T(w1 * 0.6, Th * 0.2),
                           T(w1 * 0.45, Th * 0.35)]), RED)
    if "badge" in ex:
        pen.fill(pen.poly([T(x, y) for x, y in star_pts(w1 * 0.45, Th * 0.7, 2.6, 1.1, 5)]), YELLOW)
    if "overalls" in ex:
        ov = pen.poly([T(-w0, bottom), T(w0, bottom), T(w0, Th * 0.55), T(-w0, Th * 0.55)])
        pen.shade(tm, ov, hexc("3b5f9a"))
        pen.shade(tm, pen.poly([T(w1 * 0.2, Th * 0.5), T(w1 * 0.5, Th * 0.5), T(w1 * 0.5, Th), T(w1 * 0.2, Th)]),
                  hexc("3b5f9a"))
    if "stripes" in ex:
        for k in range(3):
            t = Th * (0.2 + 0.28 * k)
            pen.shade(tm, pen.poly([T(-30, t), T(30, t), T(30, t + 2.6), T(-30, t + 2.6)]), lite(lk["shirt"], 0.5))
    if "camo" in ex:
        for a, t, r in ((-3, 5, 2.5), (3, 12, 3), (-4, 17, 2.2), (4, 4, 2)):
            pen.shade(tm, pen.circle(*T(a, t), r), dark(lk["shirt"], 0.6))
    if "ribs" in ex:
        for k in range(3):
            t = Th * (0.45 + 0.15 * k)
            pen.shade(tm, pen.poly([T(-2, t), T(w1, t), T(w1, t + 1.2), T(-2, t + 1.2)]), dark(lk["shirt"], 0.55))
    if "boils" in ex:
        k = 1 + p["swell"]
        for a, t, r in ((w1 * 0.5, Th * 0.3, 2.6), (w1 * 0.1, Th * 0.62, 2.2), (w1 * 0.7, Th * 0.75, 1.8),
                        (-w1 * 0.3, Th * 0.4, 2.0)):
            pen.part(pen.circle(*T(a + belly * 3, t), r * k), ORANGE if not p["flash"] else GLOW_Y)
            pen.fill(pen.circle(*T(a + belly * 3 + 0.6, t + 0.6), r * k * 0.45), GLOW_Y)
    if "bandage" in ex:
        for k in range(3):
            t = Th * (0.15 + 0.3 * k)
            pen.shade(tm, pen.poly([T(-30, t), T(30, t + 3), T(30, t + 5), T(-30, t + 2)]), hexc("e8e2cc"))
    if "blood" in ex:
        pen.shade(tm, pen.circle(*T(w1 * 0.4, Th * 0.45), 2.6), BLOOD)
        pen.shade(tm, pen.circle(*T(-w1 * 0.1, Th * 0.2), 1.8), BLOOD)

    # head
    hr = lk["head_r"]
    hv = _v(180 + p["head"] * 0.4)  # mostly up, tilted by the pose
    hc = _add(shoulder, (u[0] * 0.8 + hv[0] * 0.2, u[1] * 0.8 + hv[1] * 0.2), hr * 0.95)
    hc = _add(hc, n, lk["head_fwd"])
    cv.head = pen.tf(hc)
    draw_head(pen, lk, p, hc, hr)

    # near arm with the weapon
    item = w if (w and p["grip"]) else None
    if w:
        hand = arm(p["shF"], p["elF"], "F", item, p["wang"] if p["wang"] is not None else 0.0)
    else:
        hand = arm(p["shF"], p["elF"], "F")
    fx = p["fx"]
    if z and fx == "spit":
        mx, my = rot_pts([(hr * 0.62, -hr * 0.45)], p["head"], hc[0], hc[1])[0]
        d = 6 + 10 * p["fxk"]
        pen.part(pen.ellipse(mx + d, my - 1 - 2 * p["fxk"], 3.6 + p["fxk"], 2.8), GOO)
        pen.fill(pen.circle(mx + d + 1, my - 0.2 - 2 * p["fxk"], 1.1), lite(GOO, 0.5))
        for k in range(2):
            pen.part(pen.circle(mx + d - 5 - 3 * k, my - 2 - k, 1.2), GOO)
    elif fx == "claw":
        for k in range(3):
            y0 = hand[1] + 5 - k * 4
            pen.fill(pen.capsule((hand[0] + 5, y0 + 3), (hand[0] + 11, y0 - 3), 0.8), alpha(WHITE, 200))
    elif fx == "impact":
        pen.part(pen.poly(star_pts(hand[0] + 6, hand[1], 7, 3, 6, 0)), YELLOW)
        pen.fill(pen.poly(star_pts(hand[0] + 6, hand[1], 3.5, 1.6, 6, 0)), FIRE_CORE)
    cv.outer_outline()


def draw_head(pen, lk, p, hc, hr):
    z = lk["zombie"]
    skin = lk["skin"]
    cx, cy = hc
    tilt = p["head"]
    hm = pen.circle(cx, cy, hr)
    pen.part(hm, skin)
    pen.shade(hm, pen.poly(rot_pts([(-hr * 2, -hr * 2), (-hr * 0.35, -hr * 2), (-hr * 0.35, hr * 2), (-hr * 2, hr * 2)],
                                   tilt, cx, cy)), dark(skin, 0.8))
    # ear
    ex, ey = rot_pts([(-hr * 0.15, -hr * 0.05)], tilt, cx, cy)[0]
    pen.fill(pen.ellipse(ex, ey, hr * 0.2, hr * 0.28), dark(skin))
    # hair
    hair = lk["hair"]
    hs = lk["hair_style"]
    if hair and lk["hat"] not in ("helmet", "hood", "hardhat", "beanie"):
        if hs == "short":
            pts = [(-hr * 1.05, hr * 0.05), (-hr * 0.9, hr * 0.65), (-hr * 0.3, hr * 1.08), (hr * 0.45, hr * 1.05),
                   (hr * 0.95, hr * 0.5), (hr * 0.55, hr * 0.55), (0, hr * 0.45), (-hr * 0.45, hr * 0.2), (-hr * 0.6, -hr * 0.35)]
        elif hs == "long":
            pts = [(-hr * 1.05, -hr * 1.35), (-hr * 1.1, hr * 0.6), (-hr * 0.3, hr * 1.1), (hr * 0.5, hr * 1.05),
                   (hr * 1.0, hr * 0.45), (hr * 0.4, hr * 0.55), (-hr * 0.45, hr * 0.1), (-hr * 0.5, -hr * 1.35)]
        elif hs == "mohawk":
            pts = [(-hr * 0.8, hr * 0.4), (-hr * 0.5, hr * 1.45), (hr * 0.1, hr * 1.5), (hr * 0.6, hr * 1.2),
                   (hr * 0.5, hr * 0.85), (-hr * 0.2, hr * 0.7)]
        elif hs == "tufts":
            pts = [(-hr * 1.0, hr * 0.2), (-hr * 0.95, hr * 0.75), (-hr * 0.55, hr * 0.6), (-hr * 0.35, hr * 1.05),
                   (-hr * 0.1, hr * 0.7), (hr * 0.3, hr * 1.05), (hr * 0.35, hr * 0.6), (-hr * 0.45, hr * 0.25)]
        else:
            pts = None
        if pts:
            pen.part(pen.poly(rot_pts(pts, tilt, cx, cy)), hair)
    if "beard" in lk["extras"]:
        pen.part(pen.poly(rot_pts([(-hr * 0.3, -hr * 0.1), (hr * 1.0, -hr * 0.15), (hr * 0.8, -hr * 0.85),
                                   (hr * 0.1, -hr * 1.15), (-hr * 0.35, -hr * 0.6)], tilt, cx, cy)), hair or HAIR["brown"])
    # eye and mouth
    eyx, eyy = rot_pts([(hr * 0.5, hr * 0.12)], tilt, cx, cy)[0]
    if z:
        pen.fill(pen.circle(eyx, eyy, hr * 0.26), dark(skin, 0.45))
        pen.fill(pen.circle(eyx + 0.3, eyy, hr * 0.16), lk["eye"])
    else:
        pen.fill(pen.ellipse(eyx, eyy, hr * 0.12, hr * 0.2), BLACK)
    if z or p["mouth"] > 0:
        mo = p["mouth"]
        mx, my = rot_pts([(hr * 0.62, -hr * 0.45)], tilt, cx, cy)[0]
        if mo > 0:
            pen.fill(pen.ellipse(mx, my, hr * 0.28, hr * (0.12 + 0.22 * mo), tilt), hexc("3a1a1e"))
            pen.fill(pen.ellipse(mx - hr * 0.05, my + hr * 0.1 * mo, hr * 0.2, hr * 0.06, tilt), WHITE)
        else:
            pen.fill(pen.ellipse(mx, my, hr * 0.26, hr * 0.08, tilt), dark(skin, 0.45))
        t = p["tongue"] or (hr * 0.9 if "tongue_out" in lk["extras"] else 0.0)
        if t > 0:
            tx, ty = rot_pts([(hr * 0.6 + t, -hr * 0.5 - (0 if p["tongue"] else hr * 0.4))], tilt, cx, cy)[0]
            pen.part(pen.capsule((mx, my), (tx, ty), hr * 0.2), TONGUE)
    if "throat" in lk["extras"]:
        gx, gy = rot_pts([(hr * 0.35, -hr * 0.95)], tilt, cx, cy)[0]
        pen.part(pen.circle(gx, gy, hr * 0.55 * (1 + 0.3 * (p["mouth"] > 0.5))), hexc("d8e84a"))
        pen.fill(pen.circle(gx + hr * 0.15, gy + hr * 0.1, hr * 0.2), lite(GOO, 0.5))
    if "bandage" in lk["extras"]:
        pen.shade(hm, pen.poly(rot_pts([(-hr * 2, hr * 0.3), (hr * 2, hr * 0.55), (hr * 2, hr * 0.85),
                                        (-hr * 2, hr * 0.6)], tilt, cx, cy)), hexc("e8e2cc"))
    draw_hat(pen, lk, hc, hr, tilt)


def draw_hat(pen, lk, hc, hr, tilt):
    hat = lk["hat"]
    if not hat:
        return
    cx, cy = hc
    col = lk["hat_col"] or hexc("5a6b3a")
    P = lambda pts: pen.poly(rot_pts(pts, tilt, cx, cy))
    if hat in ("helmet", "hardhat"):
        dome = [(x, y) for x, y in ellipse_pts(0, hr * 0.2, hr * 1.18, hr * 1.05, 0, 24) if y >= hr * 0.15]
        pen.part(P(dome + [(-hr * 1.3, hr * 0.15), (hr * 1.35, hr * 0.15)][::-1]), col)
        pen.part(P([(-hr * 1.35, hr * 0.05), (hr * 1.5, hr * 0.05), (hr * 1.5, hr * 0.35), (-hr * 1.35, hr * 0.35)]), dark(col))
    elif hat in ("cap", "cap_back", "police"):
        dome = [(x, y) for x, y in ellipse_pts(0, hr * 0.3, hr * 1.04, hr * 0.85, 0, 24) if y >= hr * 0.25]
        pen.part(P(dome), col)
        if hat == "cap_back":
            pen.part(P([(-hr * 0.6, hr * 0.2), (-hr * 1.7, hr * 0.1), (-hr * 1.6, hr * 0.45), (-hr * 0.6, hr * 0.5)]), dark(col))
        else:
            pen.part(P([(hr * 0.4, hr * 0.22), (hr * 1.7, hr * 0.12), (hr * 1.6, hr * 0.45), (hr * 0.4, hr * 0.55)]), dark(col))
        if hat == "police":
            pen.fill(P(star_pts(hr * 0.35, hr * 0.65, hr * 0.28, hr * 0.12, 5)), YELLOW)
    elif hat == "cowboy":
        pen.part(P([(-hr * 1.8, hr * 0.35), (hr * 1.9, hr * 0.35), (hr * 1.9, hr * 0.65), (-hr * 1.8, hr * 0.65)]), col)
        pen.part(P([(-hr * 0.9, hr * 0.6), (hr * 0.95, hr * 0.6), (hr * 0.75, hr * 1.55), (0, hr * 1.35),
                    (-hr * 0.75, hr * 1.55)]), col)
        pen.fill(P([(-hr * 0.88, hr * 0.62), (hr * 0.92, hr * 0.62), (hr * 0.86, hr * 0.85), (-hr * 0.84, hr * 0.85)]), dark(col, 0.55))
    elif hat == "beret":
        pen.part(P(ellipse_pts(-hr * 0.1, hr * 0.85, hr * 1.15, hr * 0.45, -10, 20)), col)
    elif hat == "bandana":
        pen.part(P([(-hr * 1.05, hr * 0.2), (hr * 1.0, hr * 0.35), (hr * 0.95, hr * 0.75), (-hr * 0.95, hr * 0.65)]), col)
        pen.part(P([(-hr * 0.9, hr * 0.35), (-hr * 1.8, -hr * 0.2), (-hr * 1.5, hr * 0.5)]), col)
    elif hat == "beanie":
        dome = [(x, y) for x, y in ellipse_pts(0, hr * 0.15, hr * 1.1, hr * 1.05, 0, 24) if y >= hr * 0.1]
        pen.part(P(dome), col)
        pen.part(P([(-hr * 1.12, hr * 0.05), (hr * 1.12, hr * 0.05), (hr * 1.12, hr * 0.45), (-hr * 1.12, hr * 0.45)]), dark(col))
    elif hat == "hood":
        outer = ellipse_pts(-hr * 0.15, hr * 0.1, hr * 1.3, hr * 1.3, 0, 28)
        pen.part(P(outer), col)
        face = ellipse_pts(hr * 0.35, -hr * 0.05, hr * 0.8, hr * 0.85, 0, 20)
        pen.fill(P(face), lk["skin"])
        ex, ey = rot_pts([(hr * 0.5, hr * 0.12)], tilt, cx, cy)[0]
        pen.fill(pen.ellipse(ex, ey, hr * 0.12, hr * 0.2), BLACK)
    elif hat == "nurse":
        pen.part(P([(-hr * 0.7, hr * 0.75), (hr * 0.6, hr * 0.8), (hr * 0.5, hr * 1.35), (-hr * 0.6, hr * 1.3)]), WHITE)
        pen.fill(P([(-hr * 0.15, hr * 0.85), (hr * 0.1, hr * 0.85), (hr * 0.1, hr * 1.25), (-hr * 0.15, hr * 1.25)]), RED)
        pen.fill(P([(-hr * 0.3, hr * 0.95), (hr * 0.25, hr * 0.95), (hr * 0.25, hr * 1.15), (-hr * 0.3, hr * 1.15)]), RED)
    elif hat == "straw":
        pen.part(P([(-hr * 1.9, hr * 0.4), (hr * 2.0, hr * 0.4), (hr * 1.8, hr * 0.75), (-hr * 1.7, hr * 0.75)]), col)
        pen.part(P([(-hr * 0.85, hr * 0.7), (hr * 0.85, hr * 0.7), (hr * 0.6, hr * 1.4), (-hr * 0.6, hr * 1.4)]), col)
        pen.fill(P([(-hr * 0.84, hr * 0.72), (hr * 0.84, hr * 0.72), (hr * 0.8, hr * 0.9), (-hr * 0.8, hr * 0.9)]), RED)
    elif hat == "gasmask":
        pen.part(P([(hr * 0.1, hr * 0.45), (hr * 1.05, hr * 0.35), (hr * 1.1, -hr * 0.6), (hr * 0.4, -hr * 0.95),
                    (-hr * 0.2, -hr * 0.4)]), col)
        pen.part(P(ellipse_pts(hr * 1.05, -hr * 0.55, hr * 0.42, hr * 0.42, 0, 14)), dark(col))
        pen.fill(P(ellipse_pts(hr * 0.6, hr * 0.12, hr * 0.3, hr * 0.26, 0, 12)), hexc("7fd0ff"))
        pen.part(P([(-hr * 1.05, hr * 0.2), (hr * 0.2, hr * 0.3), (hr * 0.2, hr * 0.05), (-hr * 1.05, -hr * 0.05)]), BLACK)
    elif hat == "goggles":
        pen.part(P([(-hr * 1.05, hr * 0.18), (hr * 0.5, hr * 0.3), (hr * 0.5, hr * 0.0), (-hr * 1.05, -hr * 0.05)]), BLACK)
        pen.part(P(ellipse_pts(hr * 0.62, hr * 0.14, hr * 0.4, hr * 0.32, 0, 14)), col)
        pen.fill(P(ellipse_pts(hr * 0.72, hr * 0.2, hr * 0.15, hr * 0.12, 0, 10)), WHITE)


def draw_weapon(pen, kind, hand, wang, p):
    parts, muzzle = _wp(kind)
    for pts, col in parts:
        pen.part(pen.poly(rot_pts(pts, wang, hand[0], hand[1])), col)
    fx = p["fx"]
    mx, my = rot_pts([muzzle], wang, hand[0], hand[1])[0]
    if fx == "muzzle":
        big = 1.0 if p["fxk"] == 1 else 0.7
        pen.part(pen.poly(rot_pts(star_pts(5 * big, 0, 7 * big, 3 * big, 5, 0), wang, mx, my)), YELLOW)
        pen.fill(pen.poly(rot_pts(star_pts(4 * big, 0, 3.5 * big, 1.5 * big, 5, 0), wang, mx, my)), FIRE_CORE)
    elif fx == "flame":
        k = p["fxk"]
        ln = (14, 26, 30, 28)[k]
        wob = (0, 2, -2, 1)[k]
        outer = [(0, -1.5), (ln * 0.5, -4 + wob), (ln, -5), (ln + 6, 0 + wob), (ln, 5), (ln * 0.5, 4.5 - wob), (0, 1.5)]
        pen.part(pen.poly(rot_pts(outer, wang, mx, my)), ORANGE)
        inner = [(1, -0.8), (ln * 0.5, -2), (ln * 0.8, 0 + wob * 0.5), (ln * 0.5, 2), (1, 0.8)]
        pen.fill(pen.poly(rot_pts(inner, wang, mx, my)), YELLOW)
    elif fx == "bolt":
        k = p["fxk"]
        pts = [(0, 0), (6, 3 if k == 1 else -3), (11, -2 if k == 1 else 2), (17, 3), (22, -1)]
        for a, b in zip(pts, pts[1:]):
            pen.part(pen.capsule(rot_pts([a], wang, mx, my)[0], rot_pts([b], wang, mx, my)[0], 1.2), GLOW_Y)
    elif fx == "swoosh":
        arc = [(math.cos(math.radians(a)) * 22, math.sin(math.radians(a)) * 22) for a in range(40, -45, -15)]
        arc2 = [(math.cos(math.radians(a)) * 17, math.sin(math.radians(a)) * 17) for a in range(-45, 41, 15)]
        pen.fill(pen.poly(rot_pts(arc + arc2, 0, hand[0] - 6, hand[1])), alpha(WHITE, 150))
    elif fx == "dust":
        for dx, r in ((mx - 3, 2.5 + p["fxk"]), (mx + 3, 2 + p["fxk"])):
            pen.fill(pen.circle(dx, max(1.5, my - 2), r), alpha(hexc("c8b890"), 170))


# ---------------------------------------------------------------- quadrupeds


def quad_look(**kw):
    d = dict(H=40, body=hexc("8a9a7a"), belly_col=None, body_rx=15, body_ry=6.5, body_y=15, head_r=5.6,
             leg_len=10, leg_r=2.2, snout=5.5, ear="point", tail="thin", eye=GLOW_R, zombie=True, spots=False,
             kind="quad", ribs=False)
    d.update(kw)
    return d


def quad_anims(lk):
    def qp(**kw):
        d = dict(bob=0.0, legs=(0, 0, 0, 0), head=0.0, mouth=0.0, rot=0.0, flash=False, lunge=0.0, blood=0.0)
        d.update(kw)
        return d
    out = {"idle": [qp(bob=b, head=h) for b, h in ((0, 0), (-0.3, 2), (-0.6, 4), (-0.3, 2))]}
    out["walk"] = []
    for i in range(6):
        t = 2 * math.pi * i / 6
        a = 24 * math.sin(t)
        out["walk"].append(qp(legs=(a, -a, -a, a), bob=-1.0 * abs(math.cos(t)), head=3 * math.sin(t)))
    if lk["zombie"]:
        out["attack"] = [qp(legs=(-10, 15, -15, 10), head=-10, bob=-1, lunge=-2),
                         qp(legs=(30, 30, -25, -25), head=-18, mouth=1.0, lunge=6, bob=2),
                         qp(legs=(25, 20, -20, -15), head=-5, mouth=1.0, lunge=8, bob=1),
                         qp(legs=(5, 0, 0, -5), head=0, mouth=0.4, lunge=2)]
    else:  # the decoy pig squeals and hops
        out["attack"] = [qp(bob=0, head=-10, mouth=1.0), qp(bob=4, head=-14, mouth=1.0, legs=(15, 15, -15, -15)),
                         qp(bob=2, head=-8, mouth=1.0), qp(bob=0, head=0)]
    out["hit"] = [qp(head=18, flash=True, lunge=-2), qp(head=8, lunge=-1)]
    out["death"] = [qp(rot=r, legs=(10 * k, -10 * k, 10 * k, -10 * k), mouth=1.0, blood=max(0.0, (i - 2) / 3.0))
                    for i, (r, k) in enumerate(((25, 0.3), (70, 0.6), (120, 1), (160, 1), (180, 1), (180, 1)))]
    return out


def draw_quad(cv, ox, oy, lk, p):
    s = lk["H"] / 40.0
    by = lk["body_y"] + p["bob"]
    rx, ry = lk["body_rx"], lk["body_ry"]
    rot = p["rot"]
    # turning over about the body's centre while it sinks onto its back
    k = rot / 180.0
    th = math.radians(rot)
    cy = by * (1 - k) + (ry + 1.5) * k
    pen = Pen(cv, ox, oy, s, rot=rot, tx=by * math.sin(th), ty=cy - by * math.cos(th), flash=p["flash"])
    gpen = Pen(cv, ox, oy, s)
    soft_shadow(gpen, 0, 0.5, rx + 3, 3.0)
    if p["blood"] > 0 and lk["zombie"]:
        gpen.fill(gpen.ellipse(-3, 0.6, 8 + 9 * p["blood"], 2.0 + 1.2 * p["blood"]), BLOOD)
    x0 = p["lunge"]
    body = lk["body"]
    hips = [(x0 - rx * 0.65, by - ry * 0.4), (x0 + rx * 0.6, by - ry * 0.4)]

    def leg(base, a, front):
        col = body if front else dark(body)
        top = (base[0] + (1 if front else -1), base[1])
        knee = _add(top, _v(a), lk["leg_len"] * 0.55 + (by - 15) * 0.5)
        foot = _add(knee, _v(a * 0.4), lk["leg_len"] * 0.5)
        pen.part(pen.capsule(top, knee, lk["leg_r"]), col)
        pen.part(pen.capsule(knee, foot, lk["leg_r"] * 0.9), col)
        pen.part(pen.capsule(foot, (foot[0] + 1.8, foot[1]), lk["leg_r"] * 0.85), dark(col, 0.6))

    la = p["legs"]
    leg(hips[0], la[1], False)
    leg(hips[1], la[3], False)
    if lk["tail"] == "thin":
        pen.part(pen.capsule((x0 - rx * 0.9, by + 1), (x0 - rx - 6, by + 5), 1.4), dark(body))
    elif lk["tail"] == "curl":
        pen.part(pen.capsule((x0 - rx * 0.95, by + 1), (x0 - rx - 3, by + 3), 1.1), dark(body))
        pen.part(pen.capsule((x0 - rx - 3, by + 3), (x0 - rx - 2, by + 5.5), 1.1), dark(body))
    bm = pen.ellipse(x0, by, rx, ry)
    pen.part(bm, body)
    pen.shade(bm, pen.rect(x0 - rx - 2, by - ry - 2, x0 + rx + 2, by - ry * 0.3), dark(body, 0.8))
    if lk["ribs"]:
        for k in range(3):
            xx = x0 + 1 + k * 3.2
            pen.shade(bm, pen.rect(xx, by - ry * 0.6, xx + 1.2, by + ry * 0.5), dark(body, 0.55))
    if lk["spots"]:
        pen.shade(bm, pen.circle(x0 - 4, by + 2, 2.6), lite(body, 0.4))
        pen.shade(bm, pen.circle(x0 + 5, by + 3, 1.8), lite(body, 0.4))
    if lk["zombie"]:
        pen.shade(bm, pen.circle(x0 + rx * 0.3, by + 1, 2.2), BLOOD)
    leg(hips[0], la[0], True)
    leg(hips[1], la[2], True)
    # head
    hr = lk["head_r"]
    hcx, hcy = x0 + rx * 0.95, by + ry * 0.6 + 2
    tilt = p["head"]
    P = lambda pts: pen.poly(rot_pts(pts, tilt, hcx, hcy))
    if lk["ear"] == "point":
        pen.part(P([(-hr * 0.6, hr * 0.5), (-hr * 0.5, hr * 1.75), (hr * 0.2, hr * 0.8)]), dark(body))
    else:
        pen.part(P([(-hr * 0.5, hr * 0.6), (-hr * 0.1, hr * 1.5), (hr * 0.5, hr * 0.7)]), dark(body))
    hm = pen.circle(hcx, hcy, hr)
    pen.part(hm, body)
    cv.head = pen.tf((hcx + hr * 0.3, hcy))
    sn = lk["snout"]
    mouth = p["mouth"]
    if lk["ear"] == "point":  # a dog's muzzle with a jaw that opens
        pen.part(P([(hr * 0.3, hr * 0.4), (hr + sn, hr * 0.1), (hr + sn, -hr * 0.35), (hr * 0.3, -hr * 0.4)]), body)
        jaw = [(hr * 0.2, -hr * 0.3), (hr + sn - 1, -hr * 0.45 - mouth * 2.5), (hr + sn - 1.5, -hr * 0.8 - mouth * 3),
               (hr * 0.2, -hr * 0.8)]
        pen.part(P(jaw), dark(body))
        if mouth:
            for k in range(3):
                tx = hr + sn - 2 - k * 2
                pen.fill(P([(tx, -hr * 0.35), (tx - 0.8, -hr * 0.35), (tx - 0.4, -hr * 0.35 - 1.6)]), WHITE)
        pen.fill(P(ellipse_pts(hr + sn - 0.2, hr * 0.05, 1.2, 1.0, 0, 8)), BLACK)
    else:  # a pig's snout
        pen.part(P(ellipse_pts(hr * 1.05, -hr * 0.1, hr * 0.42, hr * 0.52, 0, 14)), lite(body, 0.25))
        pen.fill(P(ellipse_pts(hr * 1.15, hr * 0.05, 0.5, 0.8, 0, 6)), dark(body, 0.5))
        pen.fill(P(ellipse_pts(hr * 1.15, -hr * 0.3, 0.5, 0.8, 0, 6)), dark(body, 0.5))
        if mouth:
            pen.fill(P(ellipse_pts(hr * 0.6, -hr * 0.7, hr * 0.25, hr * 0.18 * (1 + mouth), 0, 10)), hexc("5a2030"))
    ex, ey = rot_pts([(hr * 0.35, hr * 0.3)], tilt, hcx, hcy)[0]
    if lk["zombie"]:
        pen.fill(pen.circle(ex, ey, hr * 0.28), dark(body, 0.45))
        pen.fill(pen.circle(ex + 0.2, ey, hr * 0.17), lk["eye"])
    elif p["rot"] > 90:
        pen.fill(P([(hr * 0.2, hr * 0.15), (hr * 0.55, hr * 0.5), (hr * 0.6, hr * 0.4), (hr * 0.25, hr * 0.05)]), BLACK)
        pen.fill(P([(hr * 0.2, hr * 0.45), (hr * 0.55, hr * 0.05), (hr * 0.6, hr * 0.15), (hr * 0.25, hr * 0.55)]), BLACK)
    else:
        pen.fill(pen.ellipse(ex, ey, hr * 0.14, hr * 0.2), BLACK)
    cv.outer_outline()


# ---------------------------------------------------------------- the cast

def _z(**kw):
    d = dict(zombie=True, torn=True, lean=20.0, head_fwd=3.0, eye=GLOW_Y, hair=HAIR["black"], hair_style="tufts",
             shoes=hexc("4a3a30"), attack="claw", extras=("blood",))
    d.update(kw)
    return look(**d)


SURVIVORS = {
    "survivor_pistol": look(weapon="pistol", shirt=hexc("3f7ad6"), pants=hexc("33415e"), hair=HAIR["brown"]),
    "survivor_rifle": look(weapon="rifle", shirt=hexc("6d8a3a"), pants=hexc("8a7a52"), hat="helmet",
                           hat_col=hexc("56703a"), skin=SKIN["tan"]),
    "survivor_shotgun": look(weapon="shotgun", shirt=hexc("d27a2a"), pants=hexc("4a3a30"), hat="cowboy",
                             hat_col=hexc("8a5a32"), vest=hexc("8a4a22"), skin=SKIN["light"]),
    "survivor_bat": look(weapon="bat", shirt=hexc("d23a3a"), pants=hexc("5a5a66"), hat="cap_back",
                         hat_col=hexc("2a4a9a"), skin=SKIN["brown"], attack="melee", extras=("stripes",)),
    "survivor_medic": look(weapon="pistol", shirt=hexc("eef2f2"), pants=hexc("3a9a9a"), hat="nurse",
                           hair=HAIR["blond"], hair_style="long", extras=("cross", "coat"), sleeves="long"),
    "survivor_sniper": look(weapon="sniper", shirt=hexc("3f5a34"), pants=hexc("4a5a3a"), hat="beret",
                            hat_col=hexc("2f3a2a"), sleeves="long", skin=SKIN["tan"], extras=("camo",)),
    "survivor_flame": look(weapon="flame", shirt=hexc("e6b02a"), pants=hexc("b8861e"), hat="gasmask",
                           hat_col=hexc("6a7078"), sleeves="long", extras=("tank",), hair=None),
    "survivor_grenade": look(weapon="grenade", shirt=hexc("a89060"), pants=hexc("6a5a3a"), hat="helmet",
                             hat_col=hexc("8a7a4a"), extras=("bandolier",), skin=SKIN["dark"]),
    "survivor_machinegun": look(weapon="machinegun", shirt=hexc("4d535e"), pants=hexc("3a3f48"), hat="bandana",
                                hat_col=hexc("c8342e"), torso_w=21, arm_r=3.6, H=76, skin=SKIN["tan"],
                                extras=("bandolier",), hair=HAIR["black"]),
    "survivor_axe": look(weapon="axe", shirt=hexc("9a2f3e"), pants=hexc("3b4a6b"), hat="beanie",
                         hat_col=hexc("2e3a4a"), extras=("beard",), hair=HAIR["red"], attack="melee", torso_w=19,
                         sleeves="long"),
    "survivor_crossbow": look(weapon="crossbow", shirt=hexc("2f8f86"), pants=hexc("3a4a3a"), hat="hood",
                              hat_col=hexc("1f6a64"), sleeves="long", skin=SKIN["light"]),
    "survivor_electric": look(weapon="electric", shirt=hexc("7a4ab8"), pants=hexc("3a2f5a"), hat="goggles",
                              hat_col=hexc("ffb02e"), extras=("bolt",), hair=HAIR["white"], hair_style="mohawk",
                              sleeves="long", skin=SKIN["brown"]),
}

TOWNSFOLK = {
    "worker": look(weapon="hammer", shirt=hexc("f08a2a"), vest=hexc("f4cc3a"), pants=hexc("3b4a6b"),
                   hat="hardhat", hat_col=hexc("f4cc3a"), skin=SKIN["tan"]),
    "farmer": look(weapon="pitchfork", shirt=hexc("d8c8a0"), pants=hexc("3b5f9a"), hat="straw",
                   hat_col=hexc("e6c86a"), extras=("overalls",), skin=SKIN["light"], hair=HAIR["blond"]),
}

ZOMBIES = {
    "zombie_normal": _z(skin=SKIN["z_green"], shirt=hexc("6a7a9a"), pants=hexc("4a4a5a")),
    "zombie_fat": _z(skin=SKIN["z_yellow"], shirt=hexc("8a5aa8"), pants=hexc("4a3a4a"), belly=1.1, torso_w=24,
                     H=80, lean=6, hair=None, arm_r=3.6, leg_r=4.4),
    "zombie_run": _z(skin=SKIN["z_pale"], shirt=hexc("c84a3a"), pants=hexc("3a3a48"), torso_w=14, arm_r=2.5,
                     leg_r=3.0, lean=28, H=70, hair=HAIR["red"], head_r=7.8),
    "zombie_land": _z(skin=SKIN["z_mud"], shirt=hexc("7a6a48"), pants=hexc("5a4a32"), extras=("blood", "camo"),
                      hair=None),
    "zombie_explode": _z(skin=SKIN["z_yellow"], shirt=hexc("b84a2a"), pants=hexc("5a3a2a"), belly=0.7, torso_w=20,
                         extras=("boils",), attack="explode", eye=GLOW_R, hair=None),
    "zombie_F": _z(skin=SKIN["z_green"], shirt=hexc("3aa8b8"), pants=hexc("3a4a5a"), hair=HAIR["blond"]),
    "zombie_G": _z(skin=SKIN["z_green"], shirt=hexc("f08a2a"), pants=hexc("3b4a6b"), hat="hardhat",
                   hat_col=hexc("f4cc3a"), vest=hexc("f4cc3a")),
    "zombie_H": _z(skin=SKIN["z_teal"], shirt=hexc("2f3f6a"), pants=hexc("2a2f48"), hat="police",
                   hat_col=hexc("22305a"), extras=("badge", "blood"), sleeves="long"),
    "zombie_I": _z(skin=SKIN["z_pale"], shirt=hexc("e8ecea"), pants=hexc("a8c8c8"), hair=HAIR["brown"],
                   hair_style="long", extras=("cross", "blood"), sleeves="long"),
    "zombie_J": _z(skin=SKIN["z_green"], shirt=hexc("2e2e36"), pants=hexc("2a2a30"), vest=hexc("e8e6e0"),
                   extras=("tie", "blood"), sleeves="long", hair=HAIR["grey"], hair_style="short", torso_w=18),
    "zombie_revival": _z(skin=SKIN["z_grey"], shirt=hexc("c8c2a8"), pants=hexc("a8a28a"), hair=None,
                         extras=("bandage",), eye=hexc("8affd8")),
    "zombie_revival_a": _z(skin=SKIN["z_dark"], shirt=hexc("8a8268"), pants=hexc("6a6450"), hair=None,
                           extras=("bandage", "blood"), eye=GLOW_R, lean=20),
    "zombie_cap": _z(skin=SKIN["z_green"], shirt=hexc("e8d84a"), pants=hexc("3a5a8a"), hat="cap",
                     hat_col=hexc("d83a34"), extras=("stripes", "blood"), H=64, head_r=8.8),
    "zombie_fall": _z(skin=SKIN["z_green"], shirt=hexc("55663c"), pants=hexc("4a5a3a"), hat="goggles",
                      hat_col=hexc("c89a3a"), extras=("parachute", "blood"), hair=HAIR["black"]),
    "zombie_jump": _z(skin=SKIN["z_lime"], shirt=hexc("3a8a4a"), pants=hexc("2e3a2e"), thigh=15, shin=15,
                      torso_w=14, H=78, attack="jump", lean=18, hair=None),
    "zombie_merong": _z(skin=SKIN["z_purple"], shirt=hexc("e86fb0"), pants=hexc("4a3a5a"), hair=HAIR["pink"],
                        hair_style="mohawk", extras=("tongue_out", "blood")),
    "zombie_army": _z(skin=SKIN["z_dark"], shirt=hexc("5c6b3a"), pants=hexc("4a5432"), hat="helmet",
                      hat_col=hexc("4a5a30"), extras=("camo", "bandolier"), torso_w=21, H=80, arm_r=3.5,
                      leg_r=4.0, sleeves="long", lean=10),
    "zombie_punch": _z(skin=SKIN["z_green"], shirt=hexc("2f2f3a"), pants=hexc("d83a34"), extras=("fists", "blood"),
                       torso_w=21, arm_r=3.8, attack="punch", lean=8, hair=None, H=76),
    "zombie_tongue": _z(skin=SKIN["z_teal"], shirt=hexc("5a4a6a"), pants=hexc("3a3040"), attack="tongue",
                        head_r=9.5, hair=None),
    "zombie_dog": quad_look(body=hexc("7a8a6a"), ribs=True, H=40),
    "zombie_crawler": _z(skin=SKIN["z_grey"], shirt=hexc("6a5a4a"), pants=hexc("4a4038"), attack="crawl",
                         thigh=5, shin=0, lean=74, hair=HAIR["black"], hair_style="long"),
    "zombie_giant": _z(skin=SKIN["z_dark"], shirt=hexc("3b5f9a"), pants=hexc("3b5f9a"), extras=("overalls", "blood"),
                       torso_w=24, H=124, arm_r=3.6, leg_r=4.2, attack="slam", lean=10, hair=None),
    "zombie_boss": _z(skin=SKIN["z_red"], shirt=hexc("3a2a2e"), pants=hexc("2a2024"), extras=("spikes", "ribs", "blood"),
                      torso_w=25, H=150, arm_r=3.8, leg_r=4.4, attack="slam", lean=12, hair=None, eye=GLOW_Y,
                      belly=0.3),
    "zombie_spitter": _z(skin=SKIN["z_lime"], shirt=hexc("6a8a3a"), pants=hexc("3a4a2a"), extras=("throat", "blood"),
                         attack="spit", lean=20, hair=None),
}

ANIMALS = {"pig": quad_look(body=hexc("f0a0a8"), zombie=False, H=36, body_rx=13, body_ry=8, body_y=13, head_r=6.5,
                            leg_len=7, ear="flop", tail="curl", eye=BLACK, spots=True, snout=3)}


def anims_of(name, lk):
    if lk.get("kind") == "quad":
        return quad_anims(lk)
    if name in TOWNSFOLK:
        return worker_anims(lk)
    if lk["zombie"]:
        return zombie_anims(lk)
    return survivor_anims(lk)


def draw_frame(cv, ox, oy, lk, p):
    if lk.get("kind") == "quad":
        draw_quad(cv, ox, oy, lk, p)
    else:
        draw_humanoid(cv, ox, oy, lk, p)
