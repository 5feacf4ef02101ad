// VkHelper: the scene toolkit every scene uses. Sound and music behind the one settings switch
// "sound"; callbacks delayed on a node's action clock; the floating tip label; copying a file into
// the writable directory and finding a free save number; and the raw pixel copies between images
// and render textures that the drawing modes build on. All static; its only state is which voice
// is speaking, so that a new one can cut it off.
//
// Pixel coordinates: x from the left edge, y from the bottom edge. Images are RGBA rows top first,
// so pixel (x, y) of an image h rows high lives in row h - 1 - y. A render texture's pixels are the
// texture of its display sprite, whose memory row 0 is the bottom row; the copies write that
// texture row by row in place, so nothing is redrawn and no sprite is made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Image;
class Node;
class RenderTexture;
class Widget;
}  // namespace engine

class VkHelper {
public:
    // --- sound ------------------------------------------------------------------------------
    // The audio engine's effect id, or 0 when "sound" is off.
    static int playEffect(const char* file, bool loop);
    // An id below 1 stops every effect.
    static void stopEffect(int id);
    // Looping background music; nothing when "sound" is off.
    static void playMusic(const char* file);
    // Stores "sound" = on; turning it off stops the music at once.
    static void switchMusic(bool on);

    // --- timing -----------------------------------------------------------------------------
    // Runs `callback` after `delay` seconds on the owner's clock, through a carrier child node, so
    // the call dies with its owner. A tag other than -1 replaces the owner's pending call with it.
    static void delayCall(engine::Node* owner, float delay, std::function<void()> callback, int tag = -1);
    static void cancelDelayCall(engine::Node* owner, int tag);

    // --- interface --------------------------------------------------------------------------
    // Tag of the tip label; a parent has at most one.
    static constexpr int kTipTag = 8989;
    // A tip that bounces in near the bottom of the screen, then fades out over `fadeTime` seconds
    // (2 when not above 0) and removes itself. Null parent: the running scene. Empty text: nothing.
    static void addTipLabel(const std::string& text, engine::Node* parent, float fadeTime = 0);
    // The tip of text key `key` in the language in force, spoken as it appears (speakText).
    static void addTextTip(const std::string& key, engine::Node* parent, float fadeTime = 0);
    // Speaks the text of `key` in the language in force, through the sound switch like every
    // effect; a text still being spoken is cut off, so two never talk over each other.
    static void speakText(const std::string& key);
    // A dialog's question or message: the text of `key` in the language in force, put in the
    // layout's text widget `text` and spoken. A missing widget is a content error: only the voice then.
    static void showDialogText(engine::Widget* text, const std::string& key);
    // `point` in the node's parent's space; edges count as inside.
    // Unlocking a locked picture, as AD_VERSION says: asks the host for the advertisement and runs
    // `unlock` when its answer allows it (a rewarded video not watched shows the "ad_load_err" tip
    // on `scene` 0.1 s later instead); without advertisements `unlock` runs at once. The request
    // is held in JavaApi::adCallback, which the scene empties when it exits.
    static void requestUnlock(engine::Node* scene, std::function<void()> unlock);

    static bool nodeContainsPoint(engine::Node* node, engine::Vec2 point);

    // --- files ------------------------------------------------------------------------------
    // Copies `source` (found through the file search) to writable path + `destination`. False when
    // the source cannot be read (the destination is then untouched), when `destination` would lead
    // out of the writable directory, or when the write fails ("save file error.").
    static bool copyFile(const std::string& destination, const std::string& source);
    // The first n in 1 … QzGlobal::kLastDrawNumber with nothing at writable path + prefix + n +
    // ".png" (a directory or any other non-file in the way is skipped, not written into); -1 when
    // every number is taken, so that no work is ever overwritten by another.
    static int getNewIndex(const std::string& prefix);

    // --- pixels -----------------------------------------------------------------------------
    // Images must be RGBA with 4 bytes a pixel. x and y are clamped into the image, so a point
    // outside addresses the nearest edge pixel.
    static std::uint8_t* getMemPointer(engine::Image* image, int x, int y);
    // The alpha byte of pixel (x, y); non-zero means not fully transparent.
    static std::uint8_t isPixelOpacity(engine::Image* image, int x, int y);
    // Image rows y … y + count - 1, `width` pixels from column x, into texture rows 0 … count - 1
    // at column 0.
    static void subImageToRender(engine::Image* image, int x, int y, engine::RenderTexture* render, int width,
                                 int count);
    // Image rows 0 … count - 1, `width` pixels from column 0, into texture rows y … y + count - 1
    // at column x.
    static void imageToSubRender(engine::Image* image, int width, int count, engine::RenderTexture* render,
                                 int x, int y);
    // Keeps the pixels that are exactly opaque white and makes every other one transparent. The
    // source is `image` (the same size as the texture) or, when null, the texture's own content.
    static void leftWhiteTex(engine::RenderTexture* render, engine::Image* image);
    static void clearTexture(engine::RenderTexture* render);
};
