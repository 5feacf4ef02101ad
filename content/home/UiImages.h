// The names (and pixel sizes) of every shared interface picture the home generator writes, for the
// layouts and for any generator that wants to show one of them. A layout that names a picture
// through these constants cannot drift from what is in the pack. Sizes are in pixels, which are
// design points at the game's 1334 x 750 canvas.
#pragma once

#include <string>
#include <vector>

namespace content::ui {

struct Picture {
    const char* name;
    int width, height;
};

// ---- home screen ----
constexpr Picture kTitle{"ui/title.png", 600, 170};                  // "Image_title", bubble letters
constexpr Picture kButtonGallery{"ui/btn_gallery.png", 150, 140};    // "Button_gallery": a picture album
constexpr Picture kIconSound{"ui/icon_sound.png", 100, 100};          // sound switch, on
constexpr Picture kIconSoundClose{"ui/icon_sound_close.png", 100, 100};  // sound switch, off
constexpr Picture kBackgroundHome{"ui/bg_home.png", 1334, 750};      // sky, sun, hills
constexpr Picture kBackgroundList{"ui/bg_list.png", 1334, 750};      // soft dotted paper for the lists
// The guided-drawing scene's stage: a pale sky over a meadow whose grass begins just above where the
// character's feet are (y = 185 from the bottom), light enough that every drawing stands out.
constexpr Picture kBackgroundStage{"ui/bg_stage.png", 1334, 750};

// ---- navigation and actions (round buttons) ----
constexpr Picture kIconHome{"ui/icon_home.png", 100, 100};            // back to the home screen
constexpr Picture kIconList{"ui/icon_list.png", 100, 100};            // back to a picture list
constexpr Picture kIconBackArrow{"ui/icon_back_arrow.png", 100, 100};  // back to the gallery
constexpr Picture kButtonReset{"ui/btn_reset.png", 100, 100};          // start the picture again
constexpr Picture kIconDelete{"ui/icon_delete.png", 100, 100};         // a rubbish bin
constexpr Picture kIconExport{"ui/icon_export.png", 100, 100};         // an arrow out of a tray: export a copy
constexpr Picture kButtonSave{"ui/btn_save.png", 110, 110};            // a camera: keep the picture
constexpr Picture kButtonBigger{"ui/btn_bigger.png", 100, 100};        // magnifier with +
constexpr Picture kButtonSmaller{"ui/btn_smaller.png", 100, 100};      // magnifier with -
constexpr Picture kButtonLast{"ui/btn_last.png", 110, 110};            // arrow to the left: step back
constexpr Picture kButtonNext{"ui/btn_next.png", 110, 110};            // arrow to the right: next step
constexpr Picture kButtonConfirm{"ui/btn_confirm.png", 130, 130};      // green tick (yes, OK)
constexpr Picture kButtonCancel{"ui/btn_cancel.png", 130, 130};        // red cross (no, close)
constexpr Picture kButtonDone{"ui/btn_done.png", 200, 200};            // big star with a tick: "finished!"
// The three play-mode actions, shown as one, two and three dots (a child counts them).
constexpr Picture kButtonAct[3] = {{"ui/btn_act1.png", 110, 110},
                                   {"ui/btn_act2.png", 110, 110},
                                   {"ui/btn_act3.png", 110, 110}};

// ---- dialogs, the update window, tips ----
constexpr Picture kDialogBackground{"ui/dlg_bg.png", 620, 420};
constexpr Picture kIconExit{"ui/icon_exit.png", 180, 160};            // an open door: leave the game?
constexpr Picture kIconTipAsk{"ui/icon_tipask.png", 200, 160};        // cloud with a download arrow: new pictures?
constexpr Picture kIconTipWait{"ui/icon_tipwait.png", 160, 160};      // hourglass: please wait
constexpr Picture kLoadingBar{"ui/loadingbar.png", 420, 36};          // the bar's fill
constexpr Picture kLoadingBarBackground{"ui/loadingbar_bg.png", 440, 52};  // its track
// The floating tip label's nine-slice background: corners of 20 px, stretched to 350 x 100.
constexpr Picture kTipBackground{"ui/commontip_bg.png", 80, 80};

// ---- pens, swatches, eraser, stamps ----
// A pen is two pictures of the same size laid over each other: the body (wrapper, wood, outline)
// and, as its child "Image_color" at the same centre, the parts that take the pen's colour, drawn
// white so the child's colour tints them. The tip points left (a chosen pen slides left).
constexpr Picture kPen{"ui/spr_pen.png", 160, 56};
constexpr Picture kPenColour{"ui/spr_pen_color.png", 160, 56};
// A colouring swatch, built the same way: a paint pot and, as "Image_color", its paint.
constexpr Picture kSwatch{"ui/spr_swatch.png", 96, 96};
constexpr Picture kSwatchColour{"ui/spr_swatch_color.png", 96, 96};
constexpr Picture kIconErase{"ui/icon_erase.png", 160, 56};           // a pink eraser, pointing left like the pens
// Soft round stamps, white, alpha falling off at the rim: strokes are stamped with the nib (tinted)
// and erased with the eraser stamp.
constexpr Picture kNib{"ui/spr_nib.png", 64, 64};
constexpr Picture kEraserStamp{"spine_skin/a1.png", 64, 64};

// ---- list items ----
constexpr Picture kFrame{"ui/spr_spine_frame.png", 460, 360};         // colouring and gallery cards
constexpr Picture kLock{"ui/icon_lock_draw.png", 84, 100};            // a golden padlock
constexpr int kFrameTypeWidth = 430, kFrameTypeHeight = 355;           // "ui/spr_spine_frame" + type + ".png"
constexpr int kSortIconSize = 120;                                      // "ui/icon_sort" + k + "_" + state + ".png"

// Picture groups 1 ... 5 of the guided-drawing list; the frame and the sort button of a group share
// its colour so that a child matches a tab to its cards.
//   1 pets (a paw, orange), 2 water (a fish, blue), 3 garden (a flower, pink), 4 forest (a tree, green),
//   5 vehicles (a car, purple)
constexpr int kGroupCount = 5;
inline std::string groupFrame(int type) { return "ui/spr_spine_frame" + std::to_string(type) + ".png"; }
inline std::string sortIcon(int k, bool highlighted) {
    return "ui/icon_sort" + std::to_string(k) + (highlighted ? "_2.png" : "_1.png");
}

// ---- skeletons and effects (the files "anim/" + name + ".json", ".atlas", ".png") ----
// Home mode characters, animations "anim1" (idle), "anim2" (chosen), "anim3" (flourish). The
// skeleton's origin is the middle of the figure, which spans about x -130 ... 130, y -150 ... 150;
// the flourish jumps up to y 230 (leave room above).
constexpr const char* kModeCharacters[3] = {"pt", "yt", "bt"};  // guided drawing, free drawing, colouring
constexpr int kModeCharacterHalfWidth = 130, kModeCharacterHalfHeight = 150, kModeCharacterJumpTop = 230;
// Decorative animals peeking in from a screen edge, animation "animation". The origin is where the
// body meets the edge: the figure stands up from it (about x -120 ... 120, y -20 ... 220), so a
// rotation of 90 degrees makes it look in from the left edge and -90 from the right edge.
constexpr const char* kPeekingAnimals[3] = {"xiong", "shizi", "zhu"};  // bear, lion, pig
// The pointing hand "anim/hand" (animation "anim_hand"): its fingertip taps the origin from below,
// so it sits just under what it points at.
constexpr const char* kHandSkeleton = "anim/hand";
constexpr const char* kHandFrames = "anim/hand_anim.plist";  // frames "hand_anim_1.png" ... "hand_anim_4.png"
constexpr int kHandFrameCount = 4;
constexpr const char* kParticles = "anim/particle_texture.plist";  // the "finished!" burst of stars

// Every fixed-name picture above (not the numbered frames and sort icons), for the pack's integrity
// test and for writers that want to list them.
inline std::vector<Picture> fixedPictures() {
    return {kTitle,          kButtonGallery, kIconSound,        kIconSoundClose, kBackgroundHome,
            kBackgroundList, kIconHome,      kIconList,         kIconBackArrow,  kButtonReset,
            kIconDelete,     kButtonSave,    kButtonBigger,     kButtonSmaller,  kButtonLast,
            kButtonNext,     kButtonConfirm, kButtonCancel,     kButtonDone,     kButtonAct[0],
            kButtonAct[1],   kButtonAct[2],  kDialogBackground, kIconExit,       kIconTipAsk,
            kIconTipWait,    kLoadingBar,    kLoadingBarBackground, kTipBackground, kPen,
            kPenColour,      kSwatch,        kSwatchColour,     kIconErase,      kNib,
            kEraserStamp,    kFrame,         kLock,             kBackgroundStage};
}

}  // namespace content::ui
