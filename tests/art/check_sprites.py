#!/usr/bin/env python3
"""Fails when a sprite that the game's data names has no file, listing every missing one.

Sprites are named in two ways: as "Graphics/..." texts in templates and scenes (any JSON under
resources/ but the graphics themselves and the text table), and through the rules that turn design
rows into paths (a unit's model path, a mechanic chain and level, a resource, item or skill kind).
A name resolves like the engine resolves it: letter case folded, "NAME.png", or "NAME.json" with a
placeholder, or a frame series whose first frame "NAME_00" resolves.

Usage: check_sprites.py RESOURCES_DIR
"""
import json
import os
import sys

# Enumerations the rules insert by name (their values are the numbers the data stores).
RESOURCE_TYPES = ["NONE", "FOOD", "WOOD", "IRON", "MECHANIC", "HP_PACK", "HP_KIT", "MECHANIC_KIT", "REPAIR_KIT",
                  "PRODUCT", "BOOSTER", "BUILDING_BOOSTER", "WORKER", "AUTO_TICKET", "WORKER_EXTEND"]
ANIMATED_RESOURCES = ["REPAIR_KIT", "WORKER", "WORKER_EXTEND"]
PACKAGES = ["PACKAGE_CHARACTER_ITEM", "PACKAGE_RESOURCE", "PACKAGE_REPAIR"]
BUILDING_TYPES = ["NONE", "HQ", "FARM", "MINE", "SAWMILL", "WAREHOUSE", "HOSPITAL", "FACTORY"]
ITEM_TYPES = ["none", "atk", "hp", "cri"]
SKILL_TYPES = ["NONE", "AIR_DROP", "PIG", "GROUND_FLAME"]
SHOP_CHARACTER_ITEM, SHOP_SKILL, SHOP_REPAIR, SHOP_RESOURCE, SHOP_BOOST, SHOP_BUILDING_BOOSTER = 1, 2, 4, 5, 6, 7
DROP_CHARACTER_ITEM, DROP_COIN, DROP_RESOURCE = 2, 3, 5

UNIT_ANIMS = ["idle", "walk", "attack", "hit", "death"]
MECHANIC_FACINGS = ["forward", "back", "side"]
LEVELS_PER_STAGE = 4  # a building's picture changes every four levels


def index(root):
    files = {}
    for dirpath, _, names in os.walk(root):
        for n in names:
            rel = os.path.relpath(os.path.join(dirpath, n), root).replace(os.sep, "/")
            files[rel.lower()] = os.path.join(dirpath, n)
    return files


def resolves(files, path):
    key = path.lower()
    if key + ".png" in files:
        return True
    meta = files.get(key + ".json")
    if meta:
        try:
            with open(meta, encoding="utf-8") as f:
                return "placeholder" in json.load(f)
        except (OSError, ValueError):
            return False
    return False


def named_in_json(root):
    """(path, where) for every "Graphics/..." text in templates, scenes and data."""
    out = []
    for dirpath, dirs, names in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if rel_dir.split("/")[0].lower() == "graphics":
            dirs[:] = []
            continue
        for n in sorted(names):
            rel = (rel_dir + "/" + n).lstrip("./")
            if not n.endswith(".json") or rel.lower() == "data/text.json":
                continue
            try:
                with open(os.path.join(dirpath, n), encoding="utf-8") as f:
                    doc = json.load(f)
            except (OSError, ValueError) as e:
                out.append((None, "%s: unreadable (%s)" % (rel, e)))
                continue
            stack = [doc]
            while stack:
                v = stack.pop()
                if isinstance(v, dict):
                    stack.extend(v.values())
                elif isinstance(v, list):
                    stack.extend(v)
                elif isinstance(v, str) and v.lower().startswith("graphics/"):
                    out.append((v, rel))
    return out


def rows(data, key):
    v = data.get(key)
    return v if isinstance(v, list) else []


def named_by_rules(data):
    """(path, why, is_series) for the sprites the rules derive from the design rows."""
    out = []

    def add(path, why, series=False):
        out.append((path, why, series))

    for t in RESOURCE_TYPES[1:]:
        add("Graphics/TownResource/" + t, "resource kind " + t)
    for t in ANIMATED_RESOURCES:
        add("Graphics/TownResource/" + t, "animated resource " + t, True)
    for t in PACKAGES:
        add("Graphics/TownResource/" + t, "package picture")
    for k in ITEM_TYPES[1:]:
        add("Graphics/CharacterStat/" + k, "stat icon")

    for table in ("characterDatas", "zombieDatas"):
        for r in rows(data, table):
            for anim in UNIT_ANIMS:
                add("Graphics/Unit/%s/%s" % (r.get("path"), anim), "%s %s" % (table, r.get("id")), True)
            add("Graphics/Unit/%s/face" % r.get("path"), "%s %s" % (table, r.get("id")))
    chains = set()
    for r in rows(data, "obstacleDatas"):
        path, lv = r.get("path"), r.get("level")
        chains.add(path)
        for facing in MECHANIC_FACINGS:
            add("Graphics/Mechanic/%s_%s_%s" % (path, lv, facing), "obstacleDatas %s" % r.get("id"))
    for path in sorted(chains, key=str):
        add("Graphics/Mechanic/%s_wreck" % path, "mechanic chain " + str(path))
        add("Graphics/Mechanic/" + str(path), "mechanic chain " + str(path), True)
    for r in rows(data, "skillDatas"):
        add("Graphics/skill/" + str(r.get("name")), "skillDatas %s" % r.get("id"))
    for r in rows(data, "buildingDatas"):
        t = r.get("type")
        name = BUILDING_TYPES[t] if isinstance(t, int) and 0 < t < len(BUILDING_TYPES) else None
        if name is None:
            add("Graphics/Building/type_%s" % t, "buildingDatas %s has an unknown type" % r.get("id"))
            continue
        levels = [x.get("level", 0) for x in rows(data, "levelData" + name)] or [1]
        for stage in sorted({max(0, lv - 1) // LEVELS_PER_STAGE + 1 for lv in levels}):
            add("Graphics/Building/%s_%d" % (name, stage), "levelData%s" % name)
        add("Graphics/Building/%s_construction" % name, "buildingDatas %s" % r.get("id"))

    def resource(t, level, why):
        if not isinstance(t, int) or not 0 < t < len(RESOURCE_TYPES):
            add("Graphics/TownResource/type_%s" % t, why + " names an unknown resource kind")
        elif RESOURCE_TYPES[t] == "BOOSTER":
            add("Graphics/TownResource/BOOSTER_%s" % level, why)
        else:
            add("Graphics/TownResource/" + RESOURCE_TYPES[t], why)

    def item(kind, level, why):
        name = ITEM_TYPES[kind] if isinstance(kind, int) and 0 < kind < len(ITEM_TYPES) else "kind%s" % kind
        add("Graphics/CharacterItem/%s_%s" % (name, level), why)

    for table in ("shopItemDatas", "shopResourceItemDatas", "shopRepairItemDatas"):
        for i, r in enumerate(rows(data, table)):
            why = "%s row %d" % (table, i)
            t = r.get("type")
            if t == SHOP_CHARACTER_ITEM:
                item(r.get("itemType"), r.get("itemLevel"), why)
            elif t == SHOP_SKILL:
                s = r.get("skillType")
                add("Graphics/skill/" + (SKILL_TYPES[s] if isinstance(s, int) and 0 < s < len(SKILL_TYPES) else str(s)), why)
            elif t in (SHOP_REPAIR, SHOP_RESOURCE):
                resource(r.get("resourceType"), r.get("itemLevel"), why)
            elif t == SHOP_BOOST:
                add("Graphics/TownResource/BOOSTER_%s" % r.get("itemLevel"), why)
            elif t == SHOP_BUILDING_BOOSTER:
                add("Graphics/TownResource/BUILDING_BOOSTER", why)
    for i, r in enumerate(rows(data, "exploreDrop")):
        why = "exploreDrop row %d" % i
        t, ident = r.get("type"), str(r.get("itemId", ""))
        if t == DROP_CHARACTER_ITEM:
            kind, _, level = ident.partition("_")
            item(int(kind) if kind.isdigit() else kind, level, why)
        elif t == DROP_RESOURCE:
            resource(int(ident) if ident.isdigit() else ident, 0, why)
        elif t == DROP_COIN:
            add("Graphics/TownResource/COIN", why, True)
    for table in ("quest", "daily_quest", "arenaRankData"):
        for r in rows(data, table):
            kinds, ids, levels = r.get("rewardType"), r.get("rewardId"), r.get("rewardLevel")
            if not isinstance(kinds, list):
                kinds, ids, levels = [kinds], [ids], [levels]
            for k, kind in enumerate(kinds):
                why = "%s %s reward %d" % (table, r.get("id", r.get("level")), k)
                ident = ids[k] if isinstance(ids, list) and k < len(ids) else None
                level = levels[k] if isinstance(levels, list) and k < len(levels) else None
                if kind == "RESOURCE":
                    resource(ident, level, why)
                elif kind == "CHARACTER_ITEM":
                    item(ident, level, why)
                elif kind == "SKILL":
                    add("Graphics/skill/" + (SKILL_TYPES[ident] if isinstance(ident, int) and 0 < ident < len(SKILL_TYPES)
                                             else str(ident)), why)
                elif kind in ("COIN", "BUILDING_BOOSTER"):
                    add("Graphics/TownResource/" + kind, why)
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    files = index(root)
    missing = {}
    for path, where in named_in_json(root):
        if path is None:
            missing.setdefault(where, set())
            continue
        if not resolves(files, path) and not resolves(files, path + "_00"):
            missing.setdefault(path, set()).add(where)
    try:
        with open(os.path.join(root, "Data", "Data.json"), encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        print("cannot read Data/Data.json: %s" % e)
        return 1
    checked = 0
    for path, why, series in named_by_rules(data):
        checked += 1
        ok = resolves(files, path + "_00") if series else resolves(files, path)
        if not ok:
            missing.setdefault(path + ("_00" if series else ""), set()).add(why)
    if missing:
        print("%d sprite(s) named in resources/ have no file:" % len(missing))
        for path in sorted(missing):
            print("  %s  (%s)" % (path, ", ".join(sorted(missing[path])[:3])))
        return 1
    print("every named sprite exists (%d names from the rules, the rest from templates and scenes)" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
