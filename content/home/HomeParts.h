// The pieces of the home generator, one file each; Home.cpp runs them in order.
#pragma once

#include <cairo.h>

#include <functional>

#include "content/home/UiImages.h"

namespace content {
class Pack;
}

namespace content::home {

// Paints `picture` on a transparent canvas of its size and writes it as PNG under its name.
void writePicture(Pack& pack, const ui::Picture& picture, const std::function<void(cairo_t*)>& paint);

void writeButtons(Pack& pack);          // UiButtons.cpp: round navigation and action buttons
void writeCards(Pack& pack);            // UiCards.cpp: list frames, locks, sort icons
void writePanels(Pack& pack);           // UiPanels.cpp: title, backgrounds, dialogs, tips, loading bar
void writePensAndStamps(Pack& pack);    // UiPens.cpp: pens, swatches, eraser, the nib and eraser stamps
void writeModeCharacters(Pack& pack);   // ModeCharacters.cpp: "anim/pt", "anim/yt", "anim/bt"
void writePeekingAnimals(Pack& pack);   // PeekingAnimals.cpp: "anim/xiong", "anim/shizi", "anim/zhu"
void writeHand(Pack& pack);             // Hand.cpp: "anim/hand" and the frames of "anim/hand_anim.plist"
void writeParticles(Pack& pack);        // Particles.cpp: "anim/particle_texture.plist" and its star

}  // namespace content::home
