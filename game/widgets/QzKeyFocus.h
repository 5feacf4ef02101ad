// QzKeyFocus: keyboard and switch access. Tab and Shift+Tab move a focus ring through everything a
// finger can press in the running scene, in reading order (rows from the top, each from the left,
// or from the right when the language is written so); the arrows move it to the nearest one in their
// direction; Space or Enter presses what it rings, as a finger would: a touch that begins and ends at its
// centre, so every button, pen, paint pot and carousel entry behaves exactly as when tapped.
//
// What can be pressed: every SpriteButton's widget, and what the owners of their own touch handling
// mark with addTarget (the pens and paint pots of the colour panels, the carousels' entries, the
// home screen's characters). A target counts while it is in the running scene, shown (it and every
// parent) and on the screen. A dialog (a touch-taking widget that covers the whole screen) hides
// everything drawn before it, so the ring stays in the dialog. The ring appears with the first
// focus key, follows its target as it moves, and goes with its scene. Engine thread only.
#pragma once

#include <vector>

#include "engine/events/KeyboardListener.h"

namespace engine {
class Node;
}

class QzKeyFocus {
public:
    // Marks a node that the focus can reach besides the SpriteButtons. Kept while the node lives.
    static void addTarget(engine::Node* node);

    // Tab, BackTab and the arrows move the focus, Space and Enter press; false for other keys.
    static bool onKey(engine::KeyCode code);

    // What the focus can reach now, in reading order.
    static std::vector<engine::Node*> targets();
    // The node the ring is on, or null.
    static engine::Node* focused();

    // Listens to the keyboard from now on (the application calls it at launch).
    static void install();
    // Lets go of the ring and the marks (the application's end).
    static void reset();

    // Touch id of the presses the focus makes; hosts use small ids for fingers.
    static constexpr int kTouchId = 1000;
};
