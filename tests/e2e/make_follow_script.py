#!/usr/bin/env python3
"""Writes follow_playthrough.qzs: a guided drawing from the picture list to play and back.

Where each step's pieces show on screen is worked out from the picture's own files in the content
pack, the way the step engine places them:

  - the character's origin is the middle of the 1334 x 750 screen in the view's container;
  - a piece's centre is that origin plus its node's position in "spine_skin/skin_<name>.csb";
  - during step k the container is scaled by a (the scale of node "Node_step<k+1>") about its
    bottom-left corner and placed at (W/2 - a (q.x + W/2), H/2 - a (q.y + H/2)), q being that
    node's position;
  - a piece's square is max(width, height) of its rectangle in "boss/<name>_atlas.json".

Each piece's square is painted with horizontal strokes, left to right and back again, never more
than PIECE_ROW_GAP pixels of the piece apart, so that the nib's opaque middles overlap and a
scribbled piece is painted without a gap. Only where a stroke begins matters to the buttons, which
take the whole touch: a row that would begin on one is drawn the other way, or from its middle out
to both ends.

Before the rows, one stroke across the middle of the first piece and, 6 s after it began, when
the first step's demonstration has come back over it, a screenshot (follow-demo.png): the stroke
must still show.
The buttons are found by name in "follow_scene.csb". A picture with a placement file
"boss/<name>_draw.json" has its pieces' centres there instead, relative to its (cx, cy).

    tests/e2e/make_follow_script.py PACK_DIR > tests/e2e/follow_playthrough.qzs

make_every_picture_script.py draws every picture of the pack with step_strokes().
"""

import json
import sys

W, H = 1334.0, 750.0
PICTURE = 3              # the fish: free, in the middle of the list when it opens
PEN = "Image_pen4"       # green, far from the fish's own orange and white
ROW_GAP = 18.0           # screen points between strokes at most
PIECE_ROW_GAP = 15.0     # and pixels of the piece: the nib is about 31 wide, its opaque middle 17
STROKE_SECONDS = 0.3
# Where a touch would land on a widget instead of the drawing: the left column, the pen tray and
# the two step buttons (x0, y0, x1, y1).
BUSY = [(0, 0, 140, 750), (1118, 0, 1334, 750), (437, 15, 557, 135), (777, 15, 897, 135)]


def load(pack, name):
    with open(f"{pack}/{name}") as f:
        return json.load(f)


def nodes_by_name(layout):
    """Every named node of a layout with its position in the layout's space (the scenes'
    containers here are unscaled and unrotated, which is checked)."""
    found = {}

    def walk(node, origin):
        pos = node.get("position", [0, 0])
        at = (origin[0] + pos[0], origin[1] + pos[1])
        if node.get("name"):
            found[node["name"]] = (at, node)
        for child in node.get("children", []):
            if node.get("rotation") or node.get("scale", 1) != 1:
                sys.exit(f"{node.get('name')}: transformed containers are not handled")
            walk(child, at)

    walk(layout["root"], (0.0, 0.0))
    return found


def busy(x, y):
    return any(bx0 <= x <= bx1 and by0 <= y <= by1 for bx0, by0, bx1, by1 in BUSY)


def row_strokes(x0, x1, y):
    """The strokes that paint the row from x0 to x1 without beginning on a button."""
    if not busy(x0, y):
        return [(x0, x1)]
    if not busy(x1, y):
        return [(x1, x0)]
    mid = (x0 + x1) / 2
    if busy(mid, y):
        sys.exit(f"every start of the row at y {y:.0f} lies on a button")
    return [(mid, x0), (mid, x1)]


def placements(pack, name):
    """The pieces' centres of the placement file relative to its origin, or None without one."""
    try:
        doc = load(pack, f"boss/{name}_draw.json")
    except FileNotFoundError:
        return None
    return {piece: (slot[piece]["x"] - doc["cx"], slot[piece]["y"] - doc["cy"])
            for piece, slot in doc["skins"]["default"].items()}


def piece_middle(pack, picture, step=0, piece=0):
    """(x0, x1, y): the screen row through the middle of a piece of a step, across its square."""
    name = f"spine{picture}"
    steps = load(pack, f"spine_skin/skin_{name}.json")
    atlas = {p["name"]: p for p in load(pack, f"boss/{name}_atlas.json")["pics"]}
    skin = nodes_by_name(load(pack, f"spine_skin/skin_{name}.csb"))
    placed = placements(pack, name)
    (qx, qy), view = skin[f"Node_step{step + 1}"]
    a = view.get("scale", 1.0)
    cx, cy = W / 2 - a * (qx + W / 2), H / 2 - a * (qy + H / 2)
    key = steps["steps"][step][piece]
    (px, py), _ = skin[key]
    if placed is not None:
        px, py = placed[key]
    rect = atlas[key]
    mx, my = cx + a * (W / 2 + px), cy + a * (H / 2 + py)
    half = min(rect["width"], rect["height"]) * a / 4
    return mx - half, mx + half, my


def step_strokes(pack, picture, row_gap=ROW_GAP, stroke_seconds=STROKE_SECONDS):
    """Script lines painting every step of guided-drawing picture `picture`, from its first step
    shown to its last step's lift."""
    name = f"spine{picture}"
    steps = load(pack, f"spine_skin/skin_{name}.json")
    atlas = {p["name"]: p for p in load(pack, f"boss/{name}_atlas.json")["pics"]}
    skin = nodes_by_name(load(pack, f"spine_skin/skin_{name}.csb"))
    placed = placements(pack, name)
    out = []
    for k, pieces in enumerate(steps["steps"]):
        (qx, qy), view = skin[f"Node_step{k + 1}"]
        a = view.get("scale", 1.0)
        cx, cy = W / 2 - a * (qx + W / 2), H / 2 - a * (qy + H / 2)
        out.append(f"# step {k + 1}: {', '.join(pieces)} at zoom {a:g}")
        for piece in pieces:
            # A turned piece is cut upright into its square; the square itself is not turned.
            (px, py), _ = skin[piece]
            if placed is not None:
                px, py = placed[piece]
            rect = atlas[piece]
            side = max(rect["width"], rect["height"]) * a
            mx, my = cx + a * (W / 2 + px), cy + a * (H / 2 + py)
            ends = [max(mx - side / 2 + 1, 1), min(mx + side / 2 - 1, W - 1)]
            y = max(my - side / 2 + 2, 1)
            while y < min(my + side / 2 - 1, H - 1):
                for x0, x1 in row_strokes(*ends, y):
                    out.append(f"path {stroke_seconds:g} {x0:.1f} {y:.1f} {x1:.1f} {y:.1f}")
                ends.reverse()
                y += min(row_gap, PIECE_ROW_GAP * a)
        last = k + 1 == len(steps["steps"])
        if not last:
            out.append("wait 4.5                     # the check 1.5 s after the lift, then the next step opens")
    return out


def widget(pack, key):
    """The design position of a widget of "follow_scene.csb", as script words."""
    (x, y), _ = nodes_by_name(load(pack, "follow_scene.csb"))[key]
    return f"{x:g} {y:g}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pack = sys.argv[1]
    tip = "fish"
    out = [
        "# A guided drawing from start to play: open the fish from the list, draw its every step,",
        "# confirm, watch it play and go back. Generated by make_follow_script.py from the pack's",
        "# layouts and the fish's step data; regenerate it when they change.",
        "wait 2                       # the list's entry and the splash",
        "expect-event level enter_selectfd 1",
        "screenshot follow-list-before.png",
        f"tap {W / 2:g} {H / 2:g}                  # the fish, in the middle of the carousel",
        "wait 4                       # the fade, then the first step opens",
        f"expect-event level fd_{tip} 1",
        "screenshot follow-step1.png",
        f"tap {widget(pack, PEN)}                # a pen picked by hand",
    ]
    x0, x1, y = piece_middle(pack, PICTURE)
    out += [
        "# One stroke, then the demonstration comes back over it: the stroke still shows.",
        f"path 0.5 {x0:.1f} {y:.1f} {x1:.1f} {y:.1f}",
        "wait 5.5                     # 6 s after it began; the demonstration is back and bright",
        "screenshot follow-demo.png",
    ]
    out += step_strokes(pack, PICTURE)
    out += [
        "# The last check, then the view shrinks for 3 s and freezes: the confirm button and the hand.",
        "wait 5",
        "screenshot follow-finished.png",
        "wait 2                       # the page is composed and saved",
        "expect-event ad 1 0",
        f"tap {widget(pack, 'Image_confirm_over')}                  # confirm: the character comes alive",
        "wait 1",
        "# Tapped again, as a child would if the page were still being written: once play has",
        "# started the button is gone and the tap only points the character at it for a frame.",
        f"tap {widget(pack, 'Image_confirm_over')}",
        f"expect-event level fd_{tip} 2",
        "wait 2",
        f"tap {widget(pack, 'Button_2')}                 # the second action",
        "wait 1",
        "screenshot follow-play.png",
        "down 0 300 185               # the character walks towards the finger",
        "wait 1.5",
        "screenshot follow-walk.png",
        "up 0 300 185",
        f"tap {widget(pack, 'Image_back')}                   # back to the list",
        "wait 2",
        "screenshot follow-list.png",
        "quit",
    ]
    print("\n".join(out))


if __name__ == "__main__":
    main()
