// ColouringSave: staged picture, committing colour file, rename; and the recovery of a cut save.
#include "game/colouring/ColouringSave.h"

#include <charconv>
#include <system_error>

#include "game/core/JsonConfig.h"
#include "game/core/QzGlobal.h"
#include "game/core/Thumbnails.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kGenerationText = "generation";

std::string writable(const std::string& name) { return engine::FileUtils::instance().writablePath() + name; }

// The number a staged picture was written as; -1 when it cannot be read.
int stagedGeneration(const std::string& path) {
    engine::RefPtr<engine::Image> image = new engine::Image();
    image->release();
    if (!image->initWithImageFile(path)) return -1;
    const auto text = image->texts().find(kGenerationText);
    if (text == image->texts().end()) return -1;
    // Without exceptions: the browser build cannot catch one.
    int generation = -1;
    const std::string& digits = text->second;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), generation);
    return parsed.ec == std::errc() ? generation : -1;
}

}  // namespace

std::string ColouringSave::picturePath(int n) { return QzGlobal::getInstance()->getSaveName(n, 2); }

std::string ColouringSave::stagedPicturePath(int n) {
    return writable(QzGlobal::getInstance()->fillPrefix + std::to_string(n) + ".next.png");
}

std::string ColouringSave::colourPath(int n) {
    return writable(QzGlobal::getInstance()->colorPrefix + std::to_string(n));
}

void ColouringSave::settle(int n) {
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string staged = stagedPicturePath(n);
    if (!files.isFileExist(staged)) return;
    // No colour file, or one without a number: nothing the staged picture could belong to.
    JsonConfig colours;
    if (files.isFileExist(colourPath(n))) colours.loadFile(colourPath(n), false);
    const int committed = colours.getKey(kGenerationKey, -2);
    if (stagedGeneration(staged) == committed && files.renameFile(staged, picturePath(n))) {
        engine::logWarning("FILL: finished the save of picture %d cut short after its colours", n);
        engine::TextureCache::instance().removeTextureForKey(picturePath(n));
        return;
    }
    engine::logWarning("FILL: dropped the save of picture %d cut short before its colours", n);
    files.removeFile(staged);
}

void ColouringSave::write(int n, int generation, engine::RenderTexture* picture, std::shared_ptr<JsonConfig> colours,
                          std::function<void(bool saved)> done) {
    colours->setKey(kGenerationKey, generation);
    auto fail = [n, done](const char* what) {
        engine::logError("save fill failed: %s of picture %d", what, n);
        engine::FileUtils::instance().removeFile(stagedPicturePath(n));
        if (done) done(false);
    };
    auto commit = [n, done, fail](bool saved) {
        if (!saved) return fail("the colours");
        // The colours are committed; should the rename fail, the next settle() finishes it.
        if (!engine::FileUtils::instance().renameFile(stagedPicturePath(n), picturePath(n)))
            engine::logWarning("FILL: picture %d left staged, to be finished when next read", n);
        // The list and the gallery must load the new image, not a cached older one.
        engine::TextureCache::instance().removeTextureForKey(picturePath(n));
        Thumbnails::refresh(picturePath(n));
        if (done) done(true);
    };
    engine::RenderTexture::SaveOptions options;
    options.texts[kGenerationText] = std::to_string(generation);
    const bool asked =
        picture && picture->saveToFile(stagedPicturePath(n),
                                       [n, colours, commit, fail](engine::RenderTexture*, const std::string&, bool saved) {
                                           if (!saved) return fail("the picture");
                                           colours->saveFileInBackground(colourPath(n), false, commit);
                                       },
                                       options);
    if (!asked) fail("the picture");
}
