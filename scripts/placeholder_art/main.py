"""Draws the whole placeholder art set, writes it under resources/Graphics/ with its README, and
the contact sheet; or checks that the files on disk are what the generator draws."""
import argparse
import json
import os
import re
import struct
import sys
import zlib

from . import buildings, cutscenes, effects, icons, mechanics, units
from .core import Canvas, Pen, dark, hexc, png_palette, png_rgb, soft_shadow, text_mask, text_width, union_box

PPU = 100
# Folders the generator owns whole: files in them that it no longer draws are removed.
OWNED = ("Unit", "Building", "Mechanic", "TownResource", "CharacterStat", "CharacterItem", "skill", "Icon", "Effect",
         "Projectile", "Item", "Prop", "Ground", "CutScene")
# Single files it owns in shared folders.
OWNED_FILES = ("UI/gauge_frame", "UI/gauge_fill", "UI/joystick_pad", "UI/joystick_knob")


class Output:
    def __init__(self):
        self.sprites = {}  # resource path under Graphics/ (no extension) -> (canvas, pivot or None)
        self.order = []

    def add(self, rel, cv, pivot=None):
        if rel in self.sprites:
            raise ValueError("drawn twice: " + rel)
        self.sprites[rel] = (cv, pivot)
        self.order.append(rel)

    def files(self):
        out = {}
        for rel in self.order:
            cv, pivot = self.sprites[rel]
            out[rel + ".png"] = png_palette(cv)
            if pivot is not None:
                out[rel + ".json"] = (json.dumps({"pivot": [round(pivot[0], 4), round(pivot[1], 4)],
                                                  "pixelsPerUnit": PPU}) + "\n").encode()
        return out


def cropped(cvs, origin):
    """Crops frames to the box all of them fit in; returns the frames and the origin as a pivot."""
    box = union_box([c.bbox() for c in cvs])
    x0, y0, x1, y1 = box[0] - 1, box[1] - 1, box[2] + 1, box[3] + 1
    w, h = x1 - x0, y1 - y0
    ox, oy = origin
    pivot = ((ox - x0) / w, (y1 - oy) / h)
    return [c.crop((x0, y0, x1, y1)) for c in cvs], pivot


# ---------------------------------------------------------------- units


def unit_set(out, name, lk):
    anims = units.anims_of(name, lk)
    H = lk["H"]
    W, Hc = int(H * 3.4), int(H * 2.2)
    ox, oy = W // 2, Hc - int(H * 0.4)
    order, cvs = [], []
    for anim, poses in anims.items():
        for i, p in enumerate(poses):
            cv = Canvas(W, Hc)
            units.draw_frame(cv, ox, oy, lk, p)
            order.append("%s_%02d" % (anim, i))
            cvs.append(cv)
    frames, pivot = cropped(cvs, (ox, oy))
    for key, cv in zip(order, frames):
        out.add("Unit/%s/%s" % (name, key), cv, pivot)

    # a head-and-shoulders picture for lists
    face_lk = dict(lk)
    hr = lk.get("head_r", 6.0)
    face_lk["H"] = (17.0 / hr * 72.0) if lk.get("kind") != "quad" else lk["H"] * 2.6
    big = Canvas(int(face_lk["H"] * 3.4), int(face_lk["H"] * 2.4))
    p = anims["idle"][0]
    if lk.get("kind") != "quad":
        # arms down and no weapon, so nothing crosses the face
        face_lk["weapon"] = None
        p = units.pose(p, shF=-4, elF=6, shB=-8, elB=6, fx=None)
    units.draw_frame(big, big.w // 2, big.h - int(face_lk["H"] * 0.4), face_lk, p)
    hx, hy = big.head
    hx, hy = int(round(hx)), int(round(hy))
    out.add("Unit/%s/face" % name, big.crop((hx - 32, hy - 34, hx + 32, hy + 30)))

    if name in units.SURVIVORS:
        out.add("Unit/%s/bed" % name, bed_picture(lk))


def bed_picture(lk):
    cv = Canvas(112, 60)
    pen = Pen(cv, 56, 52)
    soft_shadow(pen, 0, 1, 48, 4)
    frame, sheet_col, blanket = hexc("8a5a3a"), hexc("f4f1e8"), hexc("6a9ad0")
    pen.part(pen.rect(-50, 0, -46, 30), frame)
    pen.part(pen.rect(46, 0, 50, 20), frame)
    pen.part(pen.rect(-48, 8, 48, 15), frame)
    pen.part(pen.rect(-46, 14, 46, 20), sheet_col)
    pen.part(pen.rrect(-45, 18, -26, 27, 3), hexc("e8e4da"))
    body = dict(lk, weapon=None)
    p = units.pose(rot=90, tx=0, noshadow=True, shF=5, elF=5, shB=5, elB=5)
    units.draw_humanoid(cv, 56 + 27, 52 - 20 - lk["torso_w"] * 0.5 - 1, body, p)
    b = pen.poly([(-22, 16), (46, 16), (46, 36), (-20, 38)])
    pen.part(b, blanket)
    pen.shade(b, pen.rect(-30, 14, 50, 21), dark(blanket, 0.8))
    pen.fill(pen.rect(-21, 34, 46, 37), hexc("f4f1e8"))
    cv.outer_outline()
    return cv


# ---------------------------------------------------------------- the rest


def building_set(out):
    for kind, draw in buildings.KINDS.items():
        cvs = []
        for st in range(1, buildings.STAGES + 1):
            cv = Canvas(420, 320)
            draw(Pen(cv, 210, 300), st)
            cv.outer_outline()
            cvs.append(cv)
        cv = Canvas(420, 320)
        emblem = buildings.EMBLEMS.get(kind)
        buildings.construction(Pen(cv, 210, 300), kind, emblem)
        cv.outer_outline()
        cvs.append(cv)
        frames, pivot = cropped(cvs, (210, 300))
        for st in range(1, buildings.STAGES + 1):
            out.add("Building/%s_%d" % (kind, st), frames[st - 1], pivot)
        out.add("Building/%s_construction" % kind, frames[-1], pivot)


def mechanic_set(out):
    for path, draw in mechanics.KINDS.items():
        names, cvs = [], []
        for lv in mechanics.LEVELS:
            for facing in mechanics.FACINGS:
                cv = Canvas(160, 140)
                draw(Pen(cv, 80, 120), lv, facing)
                cv.outer_outline()
                names.append("%s_%d_%s" % (path, lv, facing))
                cvs.append(cv)
        cv = Canvas(160, 140)
        mechanics.wreck(Pen(cv, 80, 120), path)
        cv.outer_outline()
        names.append(path + "_wreck")
        cvs.append(cv)
        # the animated picture lists show for the mechanic: its first level, firing for turrets
        flashes = (0, 1, 2, 0) if path.startswith("turret") else (0,)
        for k, fl in enumerate(flashes):
            cv = Canvas(160, 140)
            if fl:
                draw(Pen(cv, 80, 120), 1, "side", fl)
            else:
                draw(Pen(cv, 80, 120), 1, "side")
            cv.outer_outline()
            names.append("%s_%02d" % (path, k))
            cvs.append(cv)
        frames, pivot = cropped(cvs, (80, 120))
        for n, cv in zip(names, frames):
            out.add("Mechanic/" + n, cv, pivot)


def flat_set(out, folder, pictures, pivot=None):
    for name, cv in pictures.items():
        if isinstance(cv, list):
            for i, f in enumerate(cv):
                out.add("%s/%s_%02d" % (folder, name, i), f, pivot)
        else:
            out.add("%s/%s" % (folder, name), cv, pivot)


def standing_set(out, folder, pictures):
    """Pictures drawn standing on their canvas's ground line (4-6 px above the bottom)."""
    for name, cv in pictures.items():
        out.add("%s/%s" % (folder, name), cv, (0.5, 6.0 / cv.h if folder == "Prop" else 4.0 / cv.h))


def draw_all():
    out = Output()
    for name, lk in list(units.SURVIVORS.items()) + list(units.ZOMBIES.items()) + list(units.TOWNSFOLK.items()) + \
            list(units.ANIMALS.items()):
        unit_set(out, name, lk)
    building_set(out)
    mechanic_set(out)
    flat_set(out, "TownResource", icons.town_resources())
    flat_set(out, "CharacterStat", icons.stats())
    flat_set(out, "CharacterItem", icons.items())
    flat_set(out, "skill", icons.skills())
    flat_set(out, "Icon", icons.ui_icons())
    flat_set(out, "Effect", effects.effects())
    flat_set(out, "Projectile", effects.projectiles())
    standing_set(out, "Item", effects.pickups())
    standing_set(out, "Prop", effects.props())
    flat_set(out, "Ground", effects.ground())
    flat_set(out, "Ground", effects.walls(), pivot=(0.5, 0.0))
    flat_set(out, "Effect", effects.light())
    for name, cv in effects.gauges().items():
        out.add("UI/" + name, cv, (0.0, 0.5))
    for name, cv in effects.sticks().items():
        out.add("UI/" + name, cv)
    flat_set(out, "CutScene", cutscenes.strips())
    for name, cv in cutscenes.portraits().items():
        out.add("Portrait/" + name, cv, (0.5, 0.0))
    return out


# ---------------------------------------------------------------- README

README_HEAD = """# Graphics

Written by `scripts/make-placeholder-art` (`make art`); do not edit by hand, change the generator.
Every sprite is a PNG named by its resource path (`Graphics/Unit/zombie_fat/walk_03` is
`Unit/zombie_fat/walk_03.png` here). A JSON beside a PNG gives its pivot and pixels per unit; without
one the pivot is the centre and 100 pixels make a world unit. `UI/button` and `UI/panel` are
hand-written placeholder descriptions and not the generator's.

## Paths the game's rules name

- `TownResource/{TYPE}`: a picture per `Resource.Type` name (FOOD, WOOD, IRON, MECHANIC, HP_PACK,
  HP_KIT, MECHANIC_KIT, REPAIR_KIT, PRODUCT, BOOSTER, BUILDING_BOOSTER, WORKER, AUTO_TICKET,
  WORKER_EXTEND) and per `RewardItem.Type` name (COIN, CHARACTER, CHARACTER_ITEM, MECHANIC, SKILL,
  RESOURCE, BOX, BUILDING_BOOSTER, PACKAGE_CHARACTER_ITEM, PACKAGE_RESOURCE, PACKAGE_REPAIR).
  `BOOSTER_{rate}` for the boost rates the data offers. Frame series `{TYPE}_00`.. for REPAIR_KIT,
  WORKER and WORKER_EXTEND, and `COIN_00`.. for the spinning coin (`coinFrames`, pickups).
- `CharacterStat/{atk|hp|cri}`; `CharacterItem/{atk|hp|cri}_{level}` for levels 1-5 (the frame
  colour and the stars tell the level); `skill/{AIR_DROP|PIG|GROUND_FLAME}`.

## Our own scheme (templates use these)

- `Unit/{path}/{anim}_{NN}`: survivors, zombies, town figures and the decoy pig, `{path}` being the
  model's `path` in `Data/Data` (`survivor_rifle`, `zombie_fat`, ...). Animations and frames:
  `idle` 4, `walk` 6, `attack` 4, `hit` 2, `death` 6 (the town's `worker` and `farmer` have `idle`,
  `walk` and `work` 4). Every frame faces right; the left facing is the same frames with `flipX`, and
  the front and back facings use the side frames. All frames of one unit share one size and one
  pivot: the point between the feet, so a unit's position is where it stands. `Unit/{path}/face` is a
  64 x 64 head for lists; `Unit/{path}/bed` (survivors) lies in a hospital bed.
  `zombie_spitter` has no row in the data yet: it is drawn for the unit templates to add one.
- `Building/{TYPE}_{stage}` for the seven `Building.Type` names, stage = (level - 1) / 4 + 1, so
  levels 1-4 show stage 1 and 13-16 stage 4; `Building/{TYPE}_construction` is the scaffold shown
  while not built or building. Pivot: the middle of the ground line.
- `Mechanic/{path}_{level}_{forward|back|side}` for each mechanic chain of the data
  (`barricade_wood`, `barricade_iron`, `turret_gun`, `turret_cannon`) and its levels; `side` faces
  right, left is mirrored. `Mechanic/{path}_wreck` is the destroyed mechanic; `Mechanic/{path}_{NN}`
  is the animation that lists show for the chain (`ObstacleManager.spriteDatas`). Pivot: ground line.
- `Effect/{name}_{NN}`: centred frame animations (`hit`, `blood`, `explosion`, `muzzle` pointing
  right, `smoke`, `fire`, `flame` pointing right, `spit`, `heal`, `repair`, `electric` (tiles
  sideways), `dust`, `touch`, `box_open`, `zombie_death`, `levelup` (a rising golden burst for the level-up popup)).
- `Projectile/{name}`: centred, pointing right (`missile` and `firebomb` fall downwards).
- `Item/{name}`: pickups lying on the field; `Prop/{name}`: scenery and explore objects
  (`truck_NN` drives right); both stand on their ground line.
- `Icon/{name}`: UI symbols, 64 x 64.
- `Ground/{name}`: 128 x 128 tiles that repeat seamlessly (`grass`, `grass_flowers`, `dirt`,
  `field`, roads `road_h`, `road_v`, `road_cross`, `road_corner`), the town's barricade line
  (`barricade_line`, `_damaged`, `_broken`, 64 x 128, repeats upwards), the deploy grid cells
  (`deploy_cell`, `_unfocus`, `_focus`, `_locked`, 80 x 64) and the `danger_line`.
- `UI/gauge_frame`, `UI/gauge_fill`: a health bar, pivot at its left end; the fill is white, to be
  tinted and scaled.
- `UI/joystick_pad`, `UI/joystick_knob`: the explore mode's on-screen stick, a ring and the disc
  that moves in it; light, to be tinted.
- `CutScene/strip_{index}`: the cut scenes' tall pictures, 640 wide, panels read from top to
  bottom: 0 opens a new game (the town overrun, the survivors gathering, the leader holding the
  barricade), 1 comes before the first battle (the wave on the road, the line behind the
  barricade), 2 before the first explore run (the bare store, the truck heading out).

## Style

One outline colour, one shadow and one table of materials (wood, metal, steel, fire, blood, ...)
for the whole set, every other tone derived by the same shade and light rules; flat shapes with a
dark outline (two pixels round the silhouette, one between parts), two or three tones per object
and a soft two-tone ground shadow under everything that stands. Survivors stand upright with their weapon
in hand, each class in its own colour; zombies are green-grey skinned, hunched, arms forward, with
torn clothes and glowing eyes, and their size tells their weight.

## Every file
"""


def readme(out):
    lines = [README_HEAD]
    groups = {}
    for rel in out.order:
        folder = rel.rsplit("/", 1)[0]
        groups.setdefault(folder, []).append(rel.rsplit("/", 1)[1])
    total = 0
    for folder, names in groups.items():
        total += len(names)
        lines.append("- `%s/`: %s" % (folder, ", ".join(compact(names))))
    lines.append("")
    lines.append("%d sprites." % total)
    return ("\n".join(lines) + "\n").encode()


def compact(names):
    """Frame series as one entry: walk_00.._05."""
    out, series = [], {}
    for n in names:
        m = re.match(r"^(.*)_(\d\d)$", n)
        if m:
            base = m.group(1)
            if base not in series:
                series[base] = []
                out.append(("s", base))
            series[base].append(m.group(2))
        else:
            out.append(("n", n))
    text = []
    for kind, v in out:
        if kind == "n":
            text.append(v)
        else:
            nums = series[v]
            text.append("%s_%s" % (v, nums[0]) if len(nums) == 1 else "%s_%s..%s" % (v, nums[0], nums[-1]))
    return text


# ---------------------------------------------------------------- contact sheet

SHEET_W = 2400
BG = (72, 82, 74)
PANEL = (98, 110, 98)
INK = (240, 236, 220)
HEAD_INK = (255, 214, 90)


def sheet(out):
    """Every sprite on one picture with its path under it; frame series side by side."""
    cells = []  # (section, label, [(canvas, small label)])
    section = None
    series = {}
    for rel in out.order:
        folder, name = rel.rsplit("/", 1)
        top = folder.split("/")[0]
        m = re.match(r"^(.*)_(\d\d)$", name)
        if m:
            key = (folder, m.group(1))
            if key not in series:
                series[key] = (top, [])
                cells.append(("series", key))
            series[key][1].append((out.sprites[rel][0], m.group(2)))
        else:
            cells.append(("one", (top, "Graphics/" + rel, out.sprites[rel][0])))
    items = []
    for kind, v in cells:
        if kind == "series":
            top, frames = series[v]
            folder, base = v
            label = "Graphics/%s/%s_%s..%s" % (folder, base, frames[0][1], frames[-1][1])
            items.append((top, label, frames))
        else:
            top, label, cv = v
            items.append((top, label, [(cv, None)]))

    # shelf packing, a heading per top folder
    pad, gap = 6, 8
    placed = []  # (x, y, item) or ("head", x, y, text)
    x = y = gap
    shelf = 0
    current = None
    for top, label, frames in items:
        if top != current:
            if x > gap:
                y += shelf + gap
            x, shelf = gap, 0
            placed.append(("head", gap, y, "Graphics/" + top + "/"))
            y += 22
            current = top
        fw = sum(cv.w for cv, _ in frames) + pad * (len(frames) + 1)
        lines = wrap(label, max(fw, 150) - 2 * pad)
        w = max(fw, max(text_width(t) for t in lines) + 2 * pad)
        fh = max(cv.h for cv, _ in frames)
        h = pad + fh + (12 if frames[0][1] is not None else 0) + 4 + 10 * len(lines) + pad
        if x + w > SHEET_W - gap and x > gap:
            x, y, shelf = gap, y + shelf + gap, 0
        placed.append(("cell", x, y, w, h, fh, frames, lines))
        x += w + gap
        shelf = max(shelf, h)
    H = y + shelf + gap
    rows = [bytearray(bytes(BG) * SHEET_W) for _ in range(H)]

    def rect(x0, y0, x1, y1, col):
        for yy in range(max(0, y0), min(H, y1)):
            rows[yy][x0 * 3:x1 * 3] = bytes(col) * (x1 - x0)

    def text(t, x0, y0, col, scale=1):
        m = text_mask(t, x0, y0, SHEET_W, H, scale)
        for yy in range(max(0, y0), min(H, y0 + 9 * scale)):
            bits = m[yy]
            xx = 0
            while bits:
                if bits & 1:
                    rows[yy][xx * 3:xx * 3 + 3] = bytes(col)
                bits >>= 1
                xx += 1

    for p in placed:
        if p[0] == "head":
            text(p[3], p[1], p[2] + 2, HEAD_INK, 2)
            continue
        _, x0, y0, w, h, fh, frames, lines = p
        rect(x0, y0, x0 + w, y0 + h, PANEL)
        fx = x0 + pad
        for cv, small in frames:
            lut = []
            for r, g, b, a in cv.pal:
                k = a / 255.0
                lut.append(bytes((int(PANEL[0] * (1 - k) + r * k), int(PANEL[1] * (1 - k) + g * k),
                                  int(PANEL[2] * (1 - k) + b * k))))
            top = y0 + pad + fh - cv.h
            for yy in range(cv.h):
                row = rows[top + yy]
                row[fx * 3:(fx + cv.w) * 3] = b"".join(lut[v] for v in cv.px[yy])
            if small is not None:
                text(small, fx + cv.w // 2 - 5, y0 + pad + fh + 3, INK)
            fx += cv.w + pad
        ty = y0 + pad + fh + (12 if frames[0][1] is not None else 0) + 4
        for t in lines:
            text(t, x0 + pad, ty, INK)
            ty += 10
    return png_rgb(SHEET_W, H, rows)


def wrap(label, width):
    """Breaks a path after its slashes so it fits `width` pixels."""
    parts = re.split(r"(?<=/)", label)
    lines, cur = [], ""
    for part in parts:
        if cur and text_width(cur + part) > width:
            lines.append(cur)
            cur = part
        else:
            cur += part
    if cur:
        lines.append(cur)
    return lines


# ---------------------------------------------------------------- files


def png_content(data):
    """What a PNG shows, whatever zlib compressed it: header, palette, transparency and the rows."""
    pos, parts, idat = 8, [], b""
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IDAT":
            idat += body
        elif kind != b"IEND":
            parts.append((kind, body))
        pos += 12 + n
    return parts, zlib.decompress(idat)


def same(path, data):
    try:
        with open(path, "rb") as f:
            disk = f.read()
    except OSError:
        return False
    if disk == data:
        return True
    if path.endswith(".png"):
        try:
            return png_content(disk) == png_content(data)
        except Exception:
            return False
    return False


def owned_on_disk(root):
    found = set()
    for folder in OWNED:
        base = os.path.join(root, folder)
        for dirpath, _, names in os.walk(base):
            for n in names:
                if n.endswith((".png", ".json")):
                    found.add(os.path.relpath(os.path.join(dirpath, n), root).replace(os.sep, "/"))
    for rel in OWNED_FILES:
        for ext in (".png", ".json"):
            if os.path.exists(os.path.join(root, rel + ext)):
                found.add(rel + ext)
    return found


def main(argv=None):
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    repo = os.path.dirname(here)
    ap = argparse.ArgumentParser(description="Draws the placeholder art set.")
    ap.add_argument("--out", default=os.path.join(repo, "resources", "Graphics"), help="the Graphics folder")
    ap.add_argument("--sheet", default=os.path.join(repo, "build", "art-sheet.png"), help="contact sheet to write")
    ap.add_argument("--no-sheet", action="store_true", help="skip the contact sheet")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; fail when the files on disk differ from what would be drawn")
    args = ap.parse_args(argv)

    out = draw_all()
    files = out.files()
    files["README.md"] = readme(out)
    root = args.out

    if args.check:
        wrong = sorted(rel for rel, data in files.items() if not same(os.path.join(root, rel), data))
        extra = sorted(owned_on_disk(root) - set(files))
        for rel in wrong:
            print("differs from the generator or is missing: Graphics/" + rel)
        for rel in extra:
            print("not drawn by the generator: Graphics/" + rel)
        if wrong or extra:
            print("%d file(s) out of date; run `make art`." % (len(wrong) + len(extra)))
            return 1
        print("%d files match the generator." % len(files))
        return 0

    written = 0
    for rel, data in files.items():
        path = os.path.join(root, rel)
        if same(path, data):
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        written += 1
    removed = 0
    for rel in sorted(owned_on_disk(root) - set(files)):
        os.remove(os.path.join(root, rel))
        removed += 1
    size = sum(len(d) for d in files.values())
    print("%d sprites, %d files, %d bytes; %d written, %d removed." % (len(out.order), len(files), size, written, removed))
    if not args.no_sheet:
        os.makedirs(os.path.dirname(os.path.abspath(args.sheet)), exist_ok=True)
        with open(args.sheet, "wb") as f:
            f.write(sheet(out))
        print("contact sheet: " + args.sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
