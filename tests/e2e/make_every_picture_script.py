#!/usr/bin/env python3
"""Writes the play-throughs that make every work the pack allows, from the pack's own files.

    for part in 1 2 3; do
        tests/e2e/make_every_picture_script.py follow PACK_DIR $part > tests/e2e/every_follow_$part.qzs
        tests/e2e/make_every_picture_script.py works PACK_DIR $part > tests/e2e/every_work_$part.qzs
    done

follow: the guided-drawing pictures of "data/follow.json" in three parts, one script each, so the
three runs go side by side: part k takes the k-th third of the pictures by number (the reserved
entries of numbers kept for a later update, type 0, are not pictures). Each is brought to the middle
of the picture list with its group's sort button and the taps that step the carousel on, opened
(a locked one through the rewarded video the host grants), every step painted green with the
strokes of make_follow_script.py in the first pen of PENS whose colour the picture's artwork
hardly has, confirmed, played and walked towards a held finger, then back to the list. At the end the gallery's guided-drawing view, stepped through one item at a time.

works: the colouring pictures of "data/frame.json" in three parts, one script each, so the three
runs go side by side: part k takes the k-th third of the list. Each picture is brought to the
middle of the list the shorter way round the ring, every region filled (one tap where the region
shows widest, away from its edges and the outline's ink) and saved on the way back to the list.
The first run also makes ten free drawings from the home screen, each saved. Every part ends with the
gallery's views of what it made, stepped through the same way.

The catalogues are read through the game's scramble (the key is taken from JsonConfig.h).
"""

import json
import os
import re
import struct
import sys
import zlib

import make_follow_script as follow

MIDDLE = f"{follow.W / 2:g} {follow.H / 2:g}"
# The carousels' entry right of the middle one (the colouring list's entries are wider).
RIGHT_CARD = {"follow": "1115 375", "fill": "1157 375", "gallery": "1115 375"}
# And the one left of it, to step the colouring list the other way round.
LEFT_FILL_CARD = "177 375"
WORK_PARTS = 3
FOLLOW_PARTS = 3
# Where the colouring scene puts the picture's bottom centre at zoom 1.
FILL_ORIGIN = (607, 35)
FREE_DRAWINGS = 10
# Leaner strokes than the fish's own play-through, so that ten pictures stay quick to play: rows up
# to 24 points apart where the zoom allows, drawn faster. They are straight, so the smoothed curve
# runs through every sample and reaches both ends of its row.
ROW_GAP, STROKE_SECONDS = 24.0, 0.2


# The pens a guided drawing is painted with, each with the test of a pixel in its colour (as
# EveryPictureTest.cpp tests them): the first whose colour is rare in every drawn piece's artwork,
# so that the test can tell the strokes from the artwork.
PENS = [
    ("green", "Image_pen4", lambda r, g, b: g > r + 60 and g > b + 60),
    ("blue", "Image_pen6", lambda r, g, b: b > r + 60 and b > g + 60),
    ("red", "Image_pen1", lambda r, g, b: r > g + 60 and r > b + 60),
    ("purple", "Image_pen7", lambda r, g, b: r > g + 40 and b > g + 40),
]


# --- Pack files --------------------------------------------------------------------------------

def scramble_key():
    header = os.path.join(os.path.dirname(__file__), "../../game/core/JsonConfig.h")
    with open(header) as f:
        found = re.search(r"key\[\d+\]\s*=\s*\{([^}]*)\}", f.read())
    if not found:
        sys.exit("JsonConfig.h: no scramble key")
    return [int(b, 0) for b in found.group(1).split(",")]


def load_scrambled(pack, name):
    key = scramble_key()
    with open(f"{pack}/{name}", "rb") as f:
        data = f.read()
    return json.loads(bytes(b ^ key[i % len(key)] for i, b in enumerate(data)))


def decode_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                sys.exit(f"{path}: only 8-bit RGBA without interlacing is read")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up, corner = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        prev = row
    return width, height, rows


def sheet_frames(path):
    """name -> (x, y, width, height, turned) of a format-2 sprite sheet; width and height upright."""
    with open(path) as f:
        text = f.read()
    frames = {}
    for name, x, y, w, h, turned in re.findall(
            r"<key>([^<]+)\.png</key>\s*<dict>\s*<key>frame</key><string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}"
            r"</string>.*?<key>rotated</key><(true|false)/>", text, re.S):
        frames[name] = (int(x), int(y), int(w), int(h), turned == "true")
    return frames


def pen_for(pack, n):
    """(name, widget) of the pen guided-drawing picture n is painted with."""
    name = f"spine{n}"
    steps = follow.load(pack, f"spine_skin/skin_{name}.json")["steps"]
    drawn = {piece for step in steps for piece in step}
    width, _, rows = decode_png(f"{pack}/boss/{name}.png")
    pieces = [p for p in follow.load(pack, f"boss/{name}_atlas.json")["pics"] if p["name"] in drawn]
    for pen, node, shows in PENS:
        def rare(p):
            artwork = looks = 0
            for y in range(p["y"], p["y"] + p["height"]):
                row = rows[y]
                for x in range(p["x"], min(p["x"] + p["width"], width)):
                    r, g, b, a = row[4 * x:4 * x + 4]
                    if a == 255:
                        artwork += 1
                        looks += shows(r, g, b)
            return looks * 10 < artwork
        if all(rare(p) for p in pieces):
            return pen, node
    sys.exit(f"{name}: no pen differs from its artwork")


def widget(pack, layout, name):
    """The design position of a widget of a layout, as script words."""
    (x, y), _ = follow.nodes_by_name(follow.load(pack, layout))[name]
    return f"{x:g} {y:g}"


# --- Guided drawing ------------------------------------------------------------------------------

def follow_script(pack, part):
    catalogue = load_scrambled(pack, "data/follow.json")
    unlocked = load_scrambled(pack, "data/follow_check.json")
    pictures = [(n + 1, p) for n, p in enumerate(catalogue["anims"]) if p["type"] != 0]
    share = -(-len(pictures) // FOLLOW_PARTS)
    drawn = pictures[(part - 1) * share:part * share]
    out = [
        f"# Run {part} of {FOLLOW_PARTS}: guided-drawing pictures {drawn[0][0]} to {drawn[-1][0]} drawn,"
        " then the gallery's guided drawings.",
        "# Generated by make_every_picture_script.py from the pack; regenerate it when it changes.",
        "wait 2                       # the list's entry and the splash",
        "expect-event level enter_selectfd 1",
    ]
    for n, p in drawn:
        group = sorted((q["order"], m) for m, q in pictures if q["type"] == p["type"])
        place = group.index((p["order"], n))
        locked = not unlocked.get(f"sp{n}")
        pen, pen_node = pen_for(pack, n)
        out += [
            "",
            f"# spine{n}, {p['tip']}: card {place + 1} of group {p['type']}"
            + (", locked: the host grants the video" if locked else "") + f", pen {pen}",
            f"tap {widget(pack, 'follow_select_scene.csb', 'Image_sort' + str(p['type']))}",
            "wait 1.5",
        ]
        out += [f"tap {RIGHT_CARD['follow']}\nwait 1.5"] * place
        out += [
            f"tap {MIDDLE}",
            f"wait {6 if locked else 4}",
            f"expect-event level fd_{p['tip']} 1",
            f"tap {follow.widget(pack, pen_node)}",
        ]
        out += follow.step_strokes(pack, n, ROW_GAP, STROKE_SECONDS)
        out += [
            "wait 7                       # the last check, the view shrinking, the page saved",
            f"tap {follow.widget(pack, 'Image_confirm_over')}",
            "wait 1",
            f"tap {follow.widget(pack, 'Image_confirm_over')}          # once more, should the save have been late",
            f"expect-event level fd_{p['tip']} 2",
            "wait 2",
            f"tap {follow.widget(pack, 'Button_2')}",
            "wait 1",
            f"screenshot every-follow-{n}-play.png",
            "down 0 300 185               # the character walks towards the finger",
            "wait 1.5",
            f"screenshot every-follow-{n}-walk.png",
            "up 0 300 185",
            f"tap {follow.widget(pack, 'Image_back')}",
            "wait 2",
        ]
    out += ["", "# The gallery from the list: the guided drawings' view."]
    out += [f"tap {widget(pack, 'follow_select_scene.csb', 'Button_gallery')}", "wait 1.5",
            "expect-event level gallery 1"]
    out += gallery_steps("follow", len(drawn))
    out.append("quit")
    return out


def gallery_steps(view, count):
    """A screenshot after each step to the right, once round and one more, so that the last one
    shows the first item stepped to as the first was."""
    out = []
    for i in range(1, count + 2):
        out += [f"tap {RIGHT_CARD['gallery']}", "wait 1.2", f"screenshot every-gallery-{view}-{i}.png"]
    return out


# --- Colouring and free drawing ------------------------------------------------------------------

def region_labels(pack, n):
    """The regions of colouring picture n on its canvas as the colouring scene stacks them: for
    each pixel the index of the topmost region showing there, -1 for none or the outline's ink.
    Returns (region names bottom first, width, height, labels row by row)."""
    with open(f"{pack}/gaming/frame{n}.json") as f:
        config = json.load(f)
    skin = config["skins"]["default"]
    names = [s["name"] for s in config["slots"] if s["name"] != f"frame{n}"]
    frames = sheet_frames(f"{pack}/gaming/frame{n}_list.plist")
    _, _, sheet = decode_png(f"{pack}/gaming/frame{n}_list.png")
    ow, oh, outline = decode_png(f"{pack}/gaming/frame{n}.png")
    label = [-1] * (ow * oh)
    for i, name in enumerate(names):
        a = skin[name][name]
        fx, fy, w, h, turned = frames[name]
        left, top = round(ow / 2 + a["x"] - w / 2), round(oh - a["y"] - h / 2)
        for v in range(h):
            for u in range(w):
                sx, sy = (fx + h - 1 - v, fy + u) if turned else (fx + u, fy + v)
                if sheet[sy][sx * 4 + 3] >= 128 and 0 <= left + u < ow and 0 <= top + v < oh:
                    label[(top + v) * ow + left + u] = i
    for y in range(oh):
        for x in range(ow):
            if outline[y][x * 4 + 3] > 0:
                label[y * ow + x] = -1
    return names, ow, oh, label


def distance_to_other_labels(label, ow, oh):
    """City-block distance of each pixel to the nearest pixel of another label or the canvas
    edge, in two passes."""
    dist = [0] * (ow * oh)
    for y in range(oh):
        for x in range(ow):
            k = y * ow + x
            edge = x in (0, ow - 1) or y in (0, oh - 1)
            if not (edge or label[k] < 0 or label[k - 1] != label[k] or label[k - ow] != label[k]):
                dist[k] = min(dist[k - 1], dist[k - ow]) + 1
    for y in range(oh - 1, -1, -1):
        for x in range(ow - 1, -1, -1):
            k = y * ow + x
            if x + 1 < ow:
                dist[k] = min(dist[k], dist[k + 1] + 1 if label[k + 1] == label[k] else 0)
            if y + 1 < oh:
                dist[k] = min(dist[k], dist[k + ow] + 1 if label[k + ow] == label[k] else 0)
    return dist


def region_taps(pack, n):
    """One design point per region of colouring picture n, bottom of the stack first: where the
    region shows (not covered by a later one, off the outline's ink) farthest from its edges."""
    names, ow, oh, label = region_labels(pack, n)
    dist = distance_to_other_labels(label, ow, oh)
    best = {}
    for k, i in enumerate(label):
        if i >= 0 and dist[k] > best.get(i, (0, 0))[0]:
            best[i] = (dist[k], k)
    taps = []
    for i, name in enumerate(names):
        if best.get(i, (0, 0))[0] < 3:
            sys.exit(f"frame{n}: region {name} shows nowhere a finger can tap")
        k = best[i][1]
        taps.append((FILL_ORIGIN[0] - ow / 2 + k % ow + 0.5, FILL_ORIGIN[1] + oh - k // ow - 0.5))
    return taps


def works_script(pack, part):
    catalogue = load_scrambled(pack, "data/frame.json")
    unlocked = load_scrambled(pack, "data/follow_check.json")
    pictures = [(n + 1, p) for n, p in enumerate(catalogue["anims"])]
    listed = [n for _, n in sorted((p["order"], n) for n, p in pictures)]
    share = -(-len(listed) // WORK_PARTS)
    places = range((part - 1) * share, min(part * share, len(listed)))
    drawings = FREE_DRAWINGS if part == 1 else 0
    out = [
        f"# Run {part} of {WORK_PARTS}: colouring pictures {places.start + 1} to {places.stop} of the list filled"
        + (f" completely, {drawings} free drawings," if drawings else " completely,") + " and all in the gallery.",
        "# Generated by make_every_picture_script.py from the pack; regenerate it when it changes.",
        "wait 2",
        f"tap {widget(pack, 'follow_select_scene.csb', 'Image_back')}              # home",
        "wait 1.5",
        f"tap {widget(pack, 'select_scene.csb', 'Image_fill')}             # the colouring character",
        "wait 1.5",
        "expect-event level color_fill 1",
    ]
    for place in places:
        n = listed[place]
        tip = pictures[n - 1][1]["tip"]
        locked = not unlocked.get(f"fr{n}")
        out += ["", f"# frame{n}, {tip}: entry {place + 1} of the list"
                + (", locked: the host grants the video" if locked else "")]
        back = len(listed) - place
        out += ([f"tap {RIGHT_CARD['fill']}\nwait 1.2"] * place if place <= back
                else [f"tap {LEFT_FILL_CARD}\nwait 1.2"] * back)
        out += [f"tap {MIDDLE}", f"wait {3.5 if locked else 2}", f"expect-event level cf_{tip} 1"]
        out += [f"tap {x:g} {y:g}" for x, y in region_taps(pack, n)]
        out += [f"expect-event level cf_{tip} 2", "wait 0.5", f"screenshot every-fill-{n}.png",
                f"tap {widget(pack, 'fillcolor_scene.csb', 'Image_back')}              # saved, then back to the list",
                "wait 3"]
    out += ["", f"tap {widget(pack, 'fill_select_scene.csb', 'Image_back')}              # home", "wait 1.5"]
    for i in range(1, drawings + 1):
        # i teeth across the same width, so that no two drawings look alike
        zigzag = " ".join(f"{300 + 600 * k / (2 * i):g} {250 if k % 2 == 0 else 500}" for k in range(2 * i + 1))
        out += [
            "",
            f"# Free drawing {i}: a zigzag of {i} teeth, saved, then home.",
            f"tap {widget(pack, 'select_scene.csb', 'Image_draw')}",
            "wait 1.5",
            f"path 0.8 {zigzag}",
            f"tap {widget(pack, 'draw_scene.csb', 'Button_save')}",
            "wait 1.5",
            f"tap {widget(pack, 'draw_scene.csb', 'Image_back')}              # home",
            "wait 1.5",
        ]
    out += ["", "# The gallery from home: the free drawings' view, then the coloured pictures'."]
    out += [f"tap {widget(pack, 'select_scene.csb', 'Button_gallery')}", "wait 1.5"]
    if drawings:
        out += [f"tap {widget(pack, 'gallery_scene.csb', 'Image_draw')}", "wait 1"]
        out += gallery_steps("draw", drawings)
    out += [f"tap {widget(pack, 'gallery_scene.csb', 'Image_fill')}", "wait 1"]
    out += gallery_steps("fill", len(places))
    out.append("quit")
    return out


def main():
    if sys.argv[1:2] == ["follow"] and len(sys.argv) == 4 and sys.argv[3] in map(str, range(1, FOLLOW_PARTS + 1)):
        print("\n".join(follow_script(sys.argv[2], int(sys.argv[3]))))
    elif sys.argv[1:2] == ["works"] and len(sys.argv) == 4 and sys.argv[3] in map(str, range(1, WORK_PARTS + 1)):
        print("\n".join(works_script(sys.argv[2], int(sys.argv[3]))))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
