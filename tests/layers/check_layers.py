#!/usr/bin/env python3
"""Fails when a folder includes a folder above it, so the layers stay one-way.

Usage: check_layers.py SOURCE_ROOT
"""
import os
import re
import sys

# Lowest first. A folder may include its own rank and any rank below it; folders that share a
# rank call one another (the game's managers do, by design). The units rank below the scene
# managers and the game: they reach their scene through one interface of their own
# (units/UnitScene.h), which the scene managers provide, and the game's switches through another
# (units/UnitRules.h), which the game manager provides.
RANKS = [
    ["platform/core"],
    ["platform/device"],
    ["platform/net"],
    ["platform/audio"],
    ["platform/render"],
    ["platform/input"],
    ["platform/physics"],
    ["platform/motion"],
    ["platform/ui"],
    ["platform/present"],
    ["platform/sdl"],
    ["foundation"],
    ["units"],
    ["game", "ui", "battle", "town", "modes", "services"],
    ["app"],
    ["server"],
    ["bench"],
    ["tests"],
]
# Nothing may include these, whatever its rank (tests may include their own helpers).
NEVER_INCLUDED = {"app": set(), "tests": {"tests"}, "server": {"server", "tests", "bench"}}

RANK = {folder: i for i, folders in enumerate(RANKS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The ranked folder a source-root-relative path lies in, or None."""
    parts = path.split("/")
    for n in (2, 1):
        key = "/".join(parts[:n])
        if key in RANK and len(parts) > n:
            return key
    return None


def main(root):
    problems = []
    for top in sorted({f.split("/")[0] for f in RANK}):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                src = folder_of(path)
                if src is None:
                    problems.append(f"{path}: not in any ranked folder")
                    continue
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    for line_no, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = folder_of(m.group(1))
                        if target is None:
                            continue  # a sibling include or a test-local header
                        top_target = target.split("/")[0]
                        allowed = NEVER_INCLUDED.get(top_target)
                        if allowed is not None and src.split("/")[0] not in allowed:
                            problems.append(f"{path}:{line_no}: includes {m.group(1)} ({top_target}/ is never included)")
                        elif RANK[target] > RANK[src]:
                            problems.append(f"{path}:{line_no}: {src} includes {m.group(1)} from {target}, a layer above it")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} upward include(s); the allowed order is in RANKS of {__file__}")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
