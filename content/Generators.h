// The parts of the asset pack, one generator each. main.cpp runs them in this order; each writes
// its files through the Pack and owns its folder of content/.
#pragma once

namespace content {

class Pack;

void generateSounds(Pack& pack);          // sounds/: every shared "music/" effect and tune
void generateTexts(Pack& pack);           // sounds/Texts.cpp: the text table "data/strings.json"
void generateHome(Pack& pack);            // home/: home skeletons, "ui/" images, particles, hand frames
void generateColouring(Pack& pack);       // colouring/: colouring pictures and "data/frame.json"
void generateFollowPictures(Pack& pack);  // follow/: guided-drawing pictures and "data/follow.json"
void generateLayouts(Pack& pack);         // layouts/: every scene and dialog layout

}  // namespace content
