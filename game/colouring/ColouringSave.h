// ColouringSave: a colouring picture's picture image and colour file, written as one unit.
//
// The picture ("savefill<n>.png") is what the list and the gallery show, the colour file
// ("savecolor<n>") what the scene reopens; they must come from the same save, even when the game is
// killed or the disk fills half-way. A save writes the picture aside ("savefill<n>.next.png") with
// its generation number in a PNG text chunk, then the colour file with the same number under
// "gen" (the commit), then renames the picture into place. settle() finishes a save that was cut
// short after its commit and throws away one cut short before it, so every reader sees the last
// consistent pair. Files of earlier versions carry no number and count as a pair.
#pragma once

#include <functional>
#include <memory>
#include <string>

class JsonConfig;

namespace engine {
class RenderTexture;
}

class ColouringSave {
public:
    static constexpr const char* kGenerationKey = "gen";

    static std::string picturePath(int n);
    static std::string stagedPicturePath(int n);
    static std::string colourPath(int n);

    // Brings picture n's files to their last consistent pair; every reader calls it first.
    static void settle(int n);

    // Writes generation `generation` of picture n: `picture`'s pixels and `colours` (which gets
    // the generation). `done` runs on the engine thread with true once both are committed, false
    // when the earlier pair was kept instead.
    static void write(int n, int generation, engine::RenderTexture* picture, std::shared_ptr<JsonConfig> colours,
                      std::function<void(bool saved)> done);
};
