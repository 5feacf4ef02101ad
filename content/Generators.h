// The parts of the asset pack, one generator each. generatePack runs them in this order; each writes
// its files through the Pack and owns its folder of content/.
#pragma once

namespace content {

class Pack;

void generateSounds(Pack& pack);          // sounds/: every shared "music/" effect and tune
void generateTexts(Pack& pack);           // texts/: the text table "data/strings.json" and its voices
void generateHome(Pack& pack);            // home/: home skeletons, "ui/" images, particles, hand frames
void generateColouring(Pack& pack);       // colouring/: colouring pictures and "data/frame.json"
void generateFollowPictures(Pack& pack);  // follow/: guided-drawing pictures and "data/follow.json"
void generateLayouts(Pack& pack);         // layouts/: every scene and dialog layout

// The shipped unlock list, gathered from the parts' flags and written last.
constexpr const char* kUnlockListName = "data/follow_check.json";

// Every part above, then the unlock list: the whole content of the pack's content version.
void generatePack(Pack& pack);

}  // namespace content
