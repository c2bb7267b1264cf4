#!/usr/bin/env python3
"""Writes the city layouts assets/Cities/<Name>.json from the plans below.

The files are the cities' data: this script only saves typing them. Run it from the repository
root after changing a plan (python3 tools/city_layouts/make_cities.py) and commit the files it
writes; nothing in the build runs it. Every spawn position, patrol point and escape point lies
on walkable ground clear of the props, and every player position's zoom is chosen so that a
person at the farthest spawn point of the city still shows at least 140 pixels per metre of a
1920-pixel-high frame.
"""
import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

PROP_HEIGHT = {"bench": 0.9, "tree": 4.6, "lamp": 4.4, "drum": 0.9, "parked_car": 1.5,
               "crate": 1.2, "kiosk": 2.8, "fountain": 1.7, "stall": 2.4, "barrier": 1.0,
               "planter": 1.2, "bollard": 0.9}
PROP_HALF = {  # must match PropHalfExtents in game/world/city_layout.cpp
    "bench": (0.9, 0.3), "tree": (0.3, 0.3), "lamp": (0.15, 0.15), "drum": (0.3, 0.3),
    "parked_car": (0.95, 2.1), "crate": (0.6, 0.6), "kiosk": (1.3, 1.0), "fountain": (2.2, 2.2),
    "stall": (1.4, 0.9), "barrier": (1.0, 0.2), "planter": (0.6, 0.6), "bollard": (0.12, 0.12),
}


def r1(v):
    return round(v, 2)


class City:
    def __init__(self, name, seed):
        self.name = name
        self.rng = random.Random(seed)
        self.data = {"name": name, "walkable": [], "crossings": [], "roads": [], "water": [],
                     "buildings": [], "props": [], "landmarks": [], "cars": [], "obstacles": [],
                     "playerPositions": [], "spawns": []}
        self.blocked = []  # (x, z, radius) kept clear of persons
        self.solids = []  # (x, z, radius, height) that block a view

    def rect(self, key, x0, z0, x1, z1):
        self.data[key].append([r1(x0), r1(z0), r1(x1), r1(z1)])

    def building(self, x0, z0, x1, z1, height, color, style="windows"):
        self.data["buildings"].append({"box": [r1(x0), r1(z0), r1(x1), r1(z1)],
                                       "height": r1(height), "color": color, "style": style})

    def prop(self, kind, x, z, yaw=0, color=None, into=None):
        p = {"kind": kind, "at": [r1(x), r1(z)]}
        if yaw:
            p["yaw"] = yaw
        if color is not None:
            p["color"] = color
        (into if into is not None else self.data["props"]).append(p)
        hx, hz = PROP_HALF[kind]
        self.blocked.append((x, z, math.hypot(hx, hz) + 0.9))
        self.solids.append((x, z, math.hypot(hx, hz) + 0.25, PROP_HEIGHT[kind] + 0.3))

    def in_view(self, x, z):
        """Seen at 1 m and 1.6 m from every player position, past props and buildings."""
        for p in self.data["playerPositions"]:
            cx, cy, cz = p["camera"]
            for h in (1.0, 1.6):
                for k in range(1, 200):
                    t = k / 200
                    px, py, pz = cx + (x - cx) * t, cy + (h - cy) * t, cz + (z - cz) * t
                    for sx, sz, sr, sh in self.solids:
                        if py < sh and math.hypot(px - sx, pz - sz) < sr:
                            return False
                    for b in self.data["buildings"]:
                        x0, z0, x1, z1 = b["box"]
                        if py < b["height"] + 0.6 and x0 - 0.2 <= px <= x1 + 0.2 and z0 - 0.2 <= pz <= z1 + 0.2:
                            return False
        return True

    def obstacle(self, url, props):
        entry = {"url": url, "props": []}
        for kind, x, z, yaw in props:
            self.prop(kind, x, z, yaw, into=entry["props"])
        self.data["obstacles"].append(entry)

    def clear(self, x, z):
        return all(math.hypot(x - bx, z - bz) > br for bx, bz, br in self.blocked)

    def on_walkable(self, x, z, margin=1.0):
        for x0, z0, x1, z1 in self.data["walkable"] + self.data["crossings"]:
            if x0 + margin <= x <= x1 - margin and z0 + margin <= z <= z1 - margin:
                return True
        return False

    def point_near(self, x, z, spread, zone):
        for _ in range(200):
            a = self.rng.uniform(0, 2 * math.pi)
            d = self.rng.uniform(spread * 0.5, spread)
            px, pz = x + d * math.cos(a), z + d * math.sin(a)
            if (zone[0] <= px <= zone[2] and zone[1] <= pz <= zone[3] and self.clear(px, pz)
                    and self.on_walkable(px, pz, 1.0)):
                return [r1(px), r1(pz)]
        raise RuntimeError(f"{self.name}: no free point near {x}, {z}")

    def spawns(self, zone, cols, rows, escapes, kinds):
        """A grid of spawn positions over a zone (x0, z0, x1, z1) of open ground."""
        x0, z0, x1, z1 = zone
        made = 0
        for j in range(rows):
            for i in range(cols):
                x = x0 + (i + 0.5) * (x1 - x0) / cols + self.rng.uniform(-0.8, 0.8)
                z = z0 + (j + 0.5) * (z1 - z0) / rows + self.rng.uniform(-0.8, 0.8)
                if not self.clear(x, z) or not self.on_walkable(x, z, 1.0) or not self.in_view(x, z):
                    continue
                kind = kinds[(len(self.data["spawns"])) % len(kinds)]
                esc = [self.point_near(ex, ez, 1.5, (ex - 3, ez - 3, ex + 3, ez + 3))
                       for ex, ez in self.rng.sample(escapes, 2)]
                s = {"escape": esc}
                if kind == "stand":
                    s["start"] = "Stand"
                    s["at"] = [r1(x), r1(z)]
                    s["yaw"] = self.rng.choice([0, 45, 90, 135, 180, 225, 270, 315])
                elif kind == "jog":
                    s["start"] = "RunAway"
                    s["at"] = [r1(x), r1(z)]
                    s["escape"] = [self.point_near(x, z, 7, zone) for _ in range(3)]
                else:
                    n = 3 if kind == "patrol3" else 2
                    pts = [[r1(x), r1(z)]]
                    for _ in range(n - 1):
                        pts.append(self.point_near(pts[-1][0], pts[-1][1], 5, zone))
                    s["patrol"] = pts
                self.data["spawns"].append(s)
                made += 1
        return made

    def player(self, camera, look):
        self.data["playerPositions"].append({"camera": [r1(v) for v in camera],
                                             "look": [r1(v) for v in look]})

    def finish(self):
        # Zoom per player position: at least 170 px per metre at the farthest spawn point.
        for p in self.data["playerPositions"]:
            cx, cy, cz = p["camera"]
            far = 0
            for s in self.data["spawns"]:
                for x, z in [s.get("at", s.get("patrol", [[0, 0]])[0])] + s.get("patrol", []):
                    far = max(far, math.sqrt((x - cx) ** 2 + cy ** 2 + (z - cz) ** 2))
            end = 2 * math.degrees(math.atan(1920 / (2 * 140 * far)))
            p.update({"posSpeed": 10, "startView": 75, "endView": round(min(20.0, end), 1),
                      "viewSpeed": 600})
        for s in self.data["spawns"]:
            for x, z in s.get("patrol", []) + s.get("escape", []) + ([s["at"]] if "at" in s else []):
                if not self.on_walkable(x, z, 0.9):
                    raise RuntimeError(f"{self.name}: {x}, {z} is off the walkable ground")
        path = os.path.join(ROOT, "assets", "Cities", self.name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(dumps(self.data) + "\n")
        print(path, len(self.data["spawns"]), "spawn positions")


def dumps(data):
    """JSON with one list entry per line at the top level (readable diffs)."""
    out = ["{"]
    items = list(data.items())
    for k, (key, value) in enumerate(items):
        comma = "," if k + 1 < len(items) else ""
        if isinstance(value, list) and value:
            out.append(f'  "{key}": [')
            for i, v in enumerate(value):
                out.append("    " + json.dumps(v) + ("," if i + 1 < len(value) else ""))
            out.append("  ]" + comma)
        else:
            out.append(f'  "{key}": {json.dumps(value)}{comma}')
    out.append("}")
    return "\n".join(out)


def harbour():
    c = City("Harbour", 11)
    c.data["look"] = {
        "sky": "#A9DCEB", "fog": "#C4E6EE", "fogStart": 55, "fogEnd": 170,
        "ambient": "#6E7B84", "sun": "#FFF2D9", "sunEuler": [48, 25, 0], "sunIntensity": 0.72,
        "ground": "#B59E78", "pavement": "#C7B99E", "plaza": "#C7B99E", "road": "#545B63",
        "roadLine": "#F1EFE8", "water": "#2E8C8F", "window": "#2F4C5C", "roof": "#6B6F72",
        "accent": "#E0533D",
        "buildings": ["#B0522F", "#2A8C88", "#E7D8B5", "#F2F0EA", "#8C3B2A", "#3E6E8C"]}
    c.data["bounds"] = [-60, -60, 60, 60]
    c.rect("water", -80, 14, 80, 90)
    c.rect("walkable", -26, -19, 26, 14)      # the quay
    c.rect("walkable", -4, 14, 4, 40)         # the pier
    c.rect("walkable", -60, -31, 60, -26)     # pavement before the warehouses
    c.rect("roads", -60, -26, 60, -19)
    c.rect("crossings", -14, -26, -10, -19)
    c.rect("crossings", 10, -26, 14, -19)
    # Warehouses and offices along the south, blocks to the west and east of the quay.
    x = -60
    for w, h, col, style in [(14, 9, 0, "warehouse"), (12, 12, 2, "windows"), (16, 8, 1, "warehouse"),
                             (12, 10, 4, "shops"), (14, 9, 0, "warehouse"), (12, 13, 3, "windows"),
                             (14, 8, 1, "warehouse"), (16, 11, 5, "shops")]:
        c.building(x, -46, x + w - 0.5, -31, h, col, style)
        x += w
    c.building(-44, -17, -28, 10, 10, 3, "windows")
    c.building(28, -17, 44, 10, 11, 2, "shops")
    c.data["landmarks"].append({"kind": "lighthouse", "at": [0, 44]})
    for x in (-20, -10, 10, 20):
        c.prop("bench", x, 12.6, 180)
    for x in (-24, -12, 0, 12, 24):
        c.prop("lamp", x, 13.4)
    for x in (-25, 25):
        c.prop("lamp", x, -18.2)
    c.prop("drum", -22, -28.5)
    c.prop("drum", -21.2, -28.8)
    c.prop("drum", 33, -28.6)
    c.prop("parked_car", -23.5, -10, 0, 1)
    c.prop("parked_car", -23.5, -4.5, 0, 0)
    c.prop("crate", 23.8, -16.5)
    c.prop("planter", 2.6, 15.5)
    c.prop("planter", -2.6, 15.5)
    c.obstacle("Prefabs/Obstacle/Harbour_Crates",
               [("crate", 22, 5, 0), ("crate", 23.3, 5, 0), ("crate", 22.6, 6.3, 15), ("drum", 20.8, 6.5, 0)])
    c.data["cars"] = [
        {"route": [[-62, -21], [62, -21], [62, -24], [-62, -24]], "color": "#F2C14E", "speed": 7, "start": 0},
        {"route": [[-62, -21], [62, -21], [62, -24], [-62, -24]], "color": "#2F5D9E", "speed": 7, "start": 0.45},
    ]
    c.player((0, 11, -30.5), (0, 0, 0))
    c.player((-27.5, 13, -8), (-3, 0, -1))
    c.player((27.5, 14, -6), (3, 0, 0))
    exits = [(-18, -17), (18, -17), (0, 30), (-24, 0), (24, -2), (-12, -24), (12, -24)]
    kinds = ["patrol", "patrol3", "stand", "patrol", "patrol3", "patrol", "jog", "patrol"]
    c.spawns((-21, -16, 21, 10), 8, 4, exits, kinds)
    c.spawns((-2, 18, 2, 36), 1, 3, exits, ["patrol", "stand", "patrol"])
    c.finish()


def oldtown():
    c = City("OldTown", 23)
    c.data["look"] = {
        "sky": "#B4D7F0", "fog": "#E6D9C2", "fogStart": 50, "fogEnd": 150,
        "ambient": "#7A7068", "sun": "#FFE8C4", "sunEuler": [42, 20, 0], "sunIntensity": 0.75,
        "ground": "#A38E6C", "pavement": "#B8A27C", "plaza": "#BFAE8A", "road": "#7A6A5C",
        "roadLine": "#EFE7D6", "water": "#4A90A4", "window": "#3E4A36", "roof": "#A9512F",
        "accent": "#6B7A3A",
        "buildings": ["#D9A441", "#C1603A", "#EDE0C4", "#E3B27A", "#B8683E", "#F1D9A6"]}
    c.data["bounds"] = [-50, -50, 50, 50]
    c.rect("walkable", -20, -18, 20, 18)            # the cobbled square
    for r in [(-31, -29, 31, -25), (-31, 25, 31, 29), (-31, -25, -27, 25), (27, -25, 31, 25)]:
        c.rect("walkable", *r)
    for r in [(-27, -25, 27, -18), (-27, 18, 27, 25), (-27, -18, -20, 18), (20, -18, 27, 18)]:
        c.rect("roads", *r)
    for r in [(-2, -25, 2, -18), (-2, 18, 2, 25), (-27, -2, -20, 2), (20, -2, 27, 2)]:
        c.rect("crossings", *r)
    # Rows of town houses round the square; the clock tower in the north row.
    def row(x0, x1, z0, z1, along_x, seed_cols):
        pos = x0 if along_x else z0
        end = x1 if along_x else z1
        k = 0
        while pos < end - 4:
            w = min(end - pos, [7, 8, 9, 7.5, 8.5][k % 5])
            h = [10, 12, 11, 13, 9.5][(k + seed_cols) % 5]
            style = "shops" if k % 2 == 0 else "windows"
            col = (k + seed_cols) % 6
            if along_x:
                if not (-5 < pos + w / 2 < 5 and z0 > 0):
                    c.building(pos, z0, pos + w - 0.3, z1, h, col, style)
            else:
                c.building(x0, pos, x1, pos + w - 0.3, h, col, style)
            pos += w
            k += 1
    row(-45, 45, -44, -29, True, 0)
    row(-45, 45, 29, 44, True, 2)
    row(-45, -31, -29, 29, False, 4)
    row(31, 45, -29, 29, False, 1)
    c.data["landmarks"].append({"kind": "clock_tower", "at": [0, 35]})
    c.prop("fountain", 0, 0)
    for x, z in [(-17, -15), (17, -15), (-17, 15), (17, 15)]:
        c.prop("tree", x, z, 0)
    for x, z, yaw in [(-10, -16.8, 0), (10, -16.8, 0), (-18.8, 8, 90), (18.8, -8, 270)]:
        c.prop("bench", x, z, yaw, 0 if x < 0 else None)
    for x, z in [(-19.4, -17.4), (19.4, -17.4), (-19.4, 17.4), (19.4, 17.4)]:
        c.prop("lamp", x, z)
    c.prop("planter", -5, 16.8)
    c.prop("planter", 5, 16.8)
    c.obstacle("Prefabs/Obstacle/OldTown_Market",
               [("stall", 9, 15.5, 0), ("stall", 13, 15.5, 0), ("stall", -11, 15.5, 0)])
    ring = [[-23.5, -21.5], [23.5, -21.5], [23.5, 21.5], [-23.5, 21.5]]
    c.data["cars"] = [
        {"route": ring, "color": "#6B7A3A", "speed": 5.5, "start": 0.0},
        {"route": ring, "color": "#EDE0C4", "speed": 5.5, "start": 0.36},
        {"route": ring, "color": "#7B3FA0", "speed": 5.5, "start": 0.7},
    ]
    c.player((0, 14, -28.5), (0, 0, 2))
    c.player((-30.5, 15, -28.5), (0, 0, 0))
    c.player((30.5, 15, 3), (0, 0, 0))
    exits = [(0, -27), (0, 27), (-29, 0), (29, 0), (-15, 0), (15, 0)]
    kinds = ["patrol", "patrol3", "patrol", "stand", "patrol3", "jog", "patrol", "patrol"]
    c.spawns((-17, -15, 17, 13), 7, 6, exits, kinds)
    c.finish()


def downtown():
    c = City("Downtown", 37)
    c.data["look"] = {
        "sky": "#9EC3E0", "fog": "#B9CCDB", "fogStart": 60, "fogEnd": 190,
        "ambient": "#6F7884", "sun": "#F4F7FF", "sunEuler": [52, 35, 0], "sunIntensity": 0.75,
        "ground": "#7C838A", "pavement": "#A3AAB1", "plaza": "#ADB3B9", "road": "#3C4148",
        "roadLine": "#F5D547", "water": "#3A6E8C", "window": "#6FB8D6", "roof": "#50585F",
        "accent": "#F5C542",
        "buildings": ["#5C7A99", "#9AA5AE", "#7FC4DB", "#C7CDD2", "#44607A", "#E6E9EC"]}
    c.data["bounds"] = [-55, -55, 55, 55]
    for r in [(-55, -4, 55, 4), (-4, -55, 4, -4), (-4, 4, 4, 55)]:
        c.rect("roads", *r)
    for r in [(-22, -22, -4, -4), (4, -22, 22, -4), (-22, 4, -4, 22), (4, 4, 22, 22)]:
        c.rect("walkable", *r)
    for r in [(-7, -4, -4, 4), (4, -4, 7, 4), (-4, -7, 4, -4), (-4, 4, 4, 7)]:
        c.rect("crossings", *r)
    # Towers and blocks round the crossing; the glass tower with the billboard at the north-east.
    towers = [(-46, -46, -24, -24, 15, 4, "windows"), (-46, -22, -24, -4, 30, 0, "glass"),
            (-46, 4, -24, 22, 22, 1, "shops"), (-46, 24, -24, 46, 36, 2, "glass"),
            (-22, -46, -4, -24, 26, 3, "glass"), (4, -46, 24, -24, 13, 1, "shops"),
            (24, -46, 46, -24, 40, 2, "glass"), (24, -22, 46, -4, 13, 5, "windows"),
            (24, 4, 46, 22, 28, 0, "glass"), (-22, 24, -4, 46, 20, 3, "windows"),
            (4, 24, 22, 46, 32, 4, "glass")]
    for x0, z0, x1, z1, h, col, style in towers:
        c.building(x0, z0, x1, z1, h, col, style)
    c.data["landmarks"].append({"kind": "glass_tower", "at": [35, 35], "yaw": 45})
    for x, z in [(-20, -20), (20, -20), (-20, 20), (20, 20)]:
        c.prop("tree", x, z)
    for x, z in [(-4.6, -4.6), (4.6, -4.6), (-4.6, 4.6), (4.6, 4.6)]:
        c.prop("lamp", x, z)
    for x, z in [(-5.5, -8.5), (-8.5, -5.5), (5.5, 8.5), (8.5, 5.5)]:
        c.prop("bollard", x, z)
    c.prop("kiosk", -19.5, 13, 90, 0)
    c.prop("kiosk", 13, 19.6, 180, 2)
    c.prop("planter", -13, -20.8)
    c.prop("planter", 13, -20.8)
    c.prop("bench", -20.8, -12, 90)
    c.prop("bench", 20.8, 12, 270)
    c.obstacle("Prefabs/Obstacle/Downtown_Roadworks",
               [("barrier", 15, -19, 0), ("barrier", 17.2, -19, 0), ("barrier", 19.4, -17.8, 90)])
    c.data["cars"] = [
        {"route": [[-58, -2], [58, -2], [58, 2], [-58, 2]], "color": "#F5C542", "speed": 8, "start": 0.1},
        {"route": [[-58, -2], [58, -2], [58, 2], [-58, 2]], "color": "#E0533D", "speed": 8, "start": 0.6},
        {"route": [[2, -58], [2, 58], [-2, 58], [-2, -58]], "color": "#1D5FD1", "speed": 8, "start": 0.3},
        {"route": [[2, -58], [2, 58], [-2, 58], [-2, -58]], "color": "#F2F2F2", "speed": 8, "start": 0.8},
    ]
    c.player((-23.5, 17, -23.5), (0, 0, 0))
    c.player((8, 15, -23.5), (0, 0, 2))
    c.player((23.5, 16, -8), (0, 0, 0))
    exits = [(-5.5, 0), (5.5, 0), (0, -5.5), (0, 5.5), (-18, -9), (18, 9), (-9, 18), (9, -18)]
    kinds = ["patrol", "patrol3", "stand", "patrol", "jog", "patrol3", "patrol", "patrol"]
    for zone in [(-20, -20, -6, -6), (6, -20, 20, -6), (-20, 6, -6, 20), (6, 6, 20, 20)]:
        c.spawns(zone, 4, 3, exits, kinds)
    c.finish()


if __name__ == "__main__":
    harbour()
    oldtown()
    downtown()
