// DrawScene: the numbered saves, the stroke log written beside each, and a saved drawing picked up
// again from the gallery.
#include <optional>
#include <string>

#include "game/core/QzGlobal.h"
#include "game/core/QzSaves.h"
#include "game/core/Thumbnails.h"
#include "game/core/VkHelper.h"
#include "engine/base/Log.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "game/freedraw/DrawScene.h"

// The write goes to a temporary file renamed into place, off the engine thread; a failed write
// leaves any earlier file as it was. Only the strokes are saved: the white page is not on the
// canvas, so what was never painted stays transparent.
void DrawScene::saveFile() {
    const std::string& prefix = QzGlobal::getInstance()->drawPrefix;
    if (saveIndex == -1) saveIndex = VkHelper::getNewIndex(prefix);
    // Every number is taken: no other work is overwritten, and the child hears why.
    if (saveIndex == -1) {
        engine::logError("save draw refused: every number up to %d is taken", QzGlobal::kLastDrawNumber);
        QzSaves::tellNotSaved("savefull");
        return;
    }
    // The log as it is now goes with this picture, even when the scene is left before it is written.
    std::optional<StrokeLog> log;
    if (logComplete) log = strokeLog;
    // "Saved!" is only said once the file is really there: a child (and a parent) must be able to
    // trust it; a failure is said too. The canvas outlives the save; a scene already left gets no tip.
    canvas->saveToFile(prefix + std::to_string(saveIndex) + ".png",
                       [log = std::move(log)](engine::RenderTexture* texture, const std::string& path, bool saved) {
                           if (saved) {
                               Thumbnails::refresh(path);
                               StrokeLog::writeBeside(log, path);
                           } else {
                               engine::logError("save draw failed: %s", path.c_str());
                           }
                           if (!texture->isRunning()) return;
                           if (!saved) {
                               QzSaves::tellNotSaved();
                               return;
                           }
                           VkHelper::addTextTip("saveok", nullptr);
                           VkHelper::playEffect("music/save.mp3", false);
                       });
}

bool DrawScene::loadSaved(int number) {
    const std::string path = engine::FileUtils::instance().writablePath() + QzGlobal::getInstance()->drawPrefix +
                             std::to_string(number) + ".png";
    // Premultiplied, as the canvas is: a standard save gives back the canvas's very bytes, and an
    // older save without the straight-alpha marker holds them as they are.
    engine::Image* image = new engine::Image();
    const bool read = image->initWithImageFile(path, engine::UnmarkedPng::premultiplied);
    const bool fits = read && image->width() == canvas->width() && image->height() == canvas->height();
    if (fits) {
        // Image rows are top first; the canvas keeps its bottom row first.
        const std::size_t rowBytes = static_cast<std::size_t>(image->width()) * 4;
        engine::Texture2D* texels = canvas->target().colorTexture();
        for (int row = 0; row < image->height(); ++row) {
            texels->updateWithData(image->data() + rowBytes * row, 0, image->height() - 1 - row, image->width(), 1);
        }
        saveIndex = number;
        logComplete = StrokeLog::loadFor(path, strokeLog);
    } else {
        engine::logWarning("save draw %d cannot be opened again", number);
    }
    image->release();
    return fits;
}
