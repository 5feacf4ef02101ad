// FollowScene: exporting a saved guided drawing as the character on its stage. The scene is drawn
// without its buttons into a picture of the screen's size, so the copy shows what the child made
// (the character wearing the drawing), not the atlas page it is stored as.
#include "game/core/VkHelper.h"
#include "engine/base/Ref.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Image.h"
#include "game/follow/FollowScene.h"
#include "game/gallery/WorkExport.h"

void FollowScene::exportCharacter() {
    engine::RenderTexture* stage = engine::RenderTexture::create(static_cast<int>(visibleSize.width),
                                                                 static_cast<int>(visibleSize.height));
    if (!stage) return;
    // The buttons and a tip that may be showing are not part of the picture.
    engine::Node* tip = getChildByTag(VkHelper::kTipTag);
    layoutNode->setVisible(false);
    if (tip) tip->setVisible(false);
    stage->begin();
    stage->visitNode(this);
    stage->end();
    layoutNode->setVisible(true);
    if (tip) tip->setVisible(true);
    engine::RefPtr<engine::Image> picture = stage->newImage();
    picture->release();
    WorkExport::exportImage(picture.get(), "follow");
}
