// The game's short sound effects, each made from scratch with the synth: soft clicks, chimes and
// little fanfares, bright but never shrill.
#pragma once

#include "content/common/Synth.h"

namespace content {

Synth buttonClick();   // "music/button.mp3": every button
Synth bookOpen();      // "music/book.mp3": the gallery button
Synth pictureSaved();  // "music/save.mp3": a drawing or colouring has been saved
Synth welcome();       // "music/enter_select.mp3": the home screen appears
Synth drawingDone();   // "music/confirm_over.mp3": the guided drawing is finished and framed
Synth playStarts();    // "music/finish_allstep.mp3": the finished picture comes to life
Synth notSaved();      // "music/save_fail.mp3": a save did not reach the disk (also "no room")
// "music/toogood" + n + ".mp3", n = 1 … 2: the last step of a guided drawing is done.
Synth tooGood(int n);
// "music/celebrate" + n + ".mp3", n = 1 … 5: encouragement after a step.
Synth celebrate(int n);

}  // namespace content
