// SceneMap: every change of scene the game makes, named for the way the child makes it. The scenes
// call these and nothing else to leave; each goes through SceneFlow's fade. The flags a change
// needs (which picture, which tab) are set by the caller before it asks.
#pragma once

class FillSelectScene;
class FollowSelectScene;

namespace SceneMap {

// The home screen's buttons.
void homeToGallery();
void homeToColouringList();
void homeToGuidedList();
void homeToFreeDrawing();

// The back button (and the back key) of the colouring list, the guided list, free drawing and the
// gallery.
void backToHome();

// Colouring: the list's gallery button, a picture opened from the list (a tap, or the host's
// answer to an unlocking video), and back to the list once the picture is saved.
void colouringListToGallery();
void colouringListToPicture();
FillSelectScene* colouringPictureToList();

// Guided drawing: the list's gallery button, the list made afresh after a content update, a
// character opened from the list, the character's "again" button, and its way back (to the
// gallery it came from, after deleting it, or to the list).
void guidedListToGallery();
FollowSelectScene* guidedListAfresh();
void guidedListToCharacter();
void guidedCharacterAgain();
void guidedCharacterToGallery();
void guidedCharacterToList();

// The gallery: a guided work played, a free drawing continued.
void galleryToGuidedPlay();
void galleryToFreeDrawing();

}  // namespace SceneMap
