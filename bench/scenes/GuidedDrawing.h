// GuidedDrawing: bringing the guided-drawing scene (FollowScene) to a step, the way a child does:
// each step's pieces are painted row by row with finger strokes through the event dispatcher until
// the step counts as covered and the scene moves on by itself. Also the saved drawings that the
// picture list and the gallery show, made as the game leaves them (working files and key).
#pragma once

#include <string>

#include "GameWorld.h"

class FollowScene;

namespace scenebench {

// The guided-drawing picture with the most pieces.
int largestGuidedPicture();

// Opens picture `n` for drawing (through the scene flow's fade) and waits until its first step is
// open; nullptr when it did not open.
FollowScene* openForDrawing(GameWorld& world, int n);

// Paints every piece of the current step once, row by row, each row one finger stroke.
void paintPieces(GameWorld& world, FollowScene* scene);

// Paints the current step's pieces until the scene leaves the step; false when it did not (after
// a few rounds of painting). The last step's leaving starts the finale.
bool paintStep(GameWorld& world, FollowScene* scene);

// Paints step after step until the last one is open for drawing.
bool reachLastStep(GameWorld& world, FollowScene* scene, std::string& why);

// Every guided picture of the pack saved as a finished drawing (its shipped page as the child's),
// as the gallery and the picture list find them. Returns how many.
int saveEveryGuidedDrawing(GameWorld& world);

// Free drawings 1 … count as the game saves them: the whole screen, transparent but for a stroke.
void saveFreeDrawings(GameWorld& world, int count);

}  // namespace scenebench
