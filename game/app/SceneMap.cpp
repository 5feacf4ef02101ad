/*
 * Ties each way of leaving a scene to the type of scene it leads to; goTo then brings the language
 * up to date, creates that scene and starts the fade, in that order.
 */
#include "game/app/SceneMap.h"

#include "game/app/SceneFlow.h"
#include "game/colouring/FillColorScene.h"
#include "game/colouring/FillSelectScene.h"
#include "game/follow/FollowScene.h"
#include "game/follow/FollowSelectScene.h"
#include "game/freedraw/DrawScene.h"
#include "game/gallery/GalleryScene.h"
#include "game/home/SelectScene.h"

namespace SceneMap {

void homeToGallery() { SceneFlow::goTo<GalleryScene>(); }
void homeToColouringList() { SceneFlow::goTo<FillSelectScene>(); }
void homeToGuidedList() { SceneFlow::goTo<FollowSelectScene>(); }
void homeToFreeDrawing() { SceneFlow::goTo<DrawScene>(); }

void backToHome() { SceneFlow::goTo<SelectScene>(); }

void colouringListToGallery() { SceneFlow::goTo<GalleryScene>(); }
// No picture is passed along: create runs inside this call, so a choice set afterwards comes too
// late for it.
void colouringListToPicture() { SceneFlow::goTo<FillColorScene>(); }
FillSelectScene* colouringPictureToList() { return SceneFlow::goTo<FillSelectScene>(); }

void guidedListToGallery() { SceneFlow::goTo<GalleryScene>(); }
// Null when the new list could not be created; the running scene then stays, so check before using
// the result.
FollowSelectScene* guidedListAfresh() { return SceneFlow::goTo<FollowSelectScene>(); }
void guidedListToCharacter() { SceneFlow::goTo<FollowScene>(); }
void guidedCharacterAgain() { SceneFlow::goTo<FollowScene>(); }
void guidedCharacterToGallery() { SceneFlow::goTo<GalleryScene>(); }
void guidedCharacterToList() { SceneFlow::goTo<FollowSelectScene>(); }

void galleryToGuidedPlay() { SceneFlow::goTo<FollowScene>(); }
void galleryToFreeDrawing() { SceneFlow::goTo<DrawScene>(); }

}  // namespace SceneMap
