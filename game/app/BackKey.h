// The back key (Escape or Backspace on a desktop, the phone's back key) does what the child would
// do on screen to go back: the dialog on top closes as its cancel button would, and with no dialog
// open the running scene takes its back (or home) button. On the home screen that opens the exit
// dialog; a second press closes it again.
//
// A scene or a dialog joins by giving its node a back action. The actions of the nodes on screen
// are asked front-most first, in the order touches are served (a dialog added over a scene, or a
// panel drawn above the rest of the scene, before the scene itself); the first that answers true
// takes the key. An action whose node, or a parent of it, is hidden is passed over. An action lives
// as long as its node is on screen, so a dialog that is removed, or a scene that is replaced, takes
// its action with it. While a scene change fades, the key does nothing. See docs/back-key.md.
#pragma once

#include <functional>

namespace engine {
class Node;
}
class SpriteButton;

namespace BackKey {

// `action` answers whether it took the key; false passes it on to the node behind.
void onBack(engine::Node* owner, std::function<bool()> action);
// The back key presses `button` as a tap would (its click sound, its half-second lock-out). While
// the button is hidden the key passes on; while it is shown but locked the key is taken and does
// nothing.
void pressButtonOnBack(engine::Node* owner, SpriteButton* button);

// The key was pressed: asks the actions on screen, front-most first. True when one took it.
bool press();
// Presses `button` as a tap would when it and its parents are shown; false when it is hidden.
bool pressIfShown(SpriteButton* button);

}  // namespace BackKey
