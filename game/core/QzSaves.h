// QzSaves: what every scene does the same way with the child's saved works. Loading a saved
// picture for display (free drawings and coloured pictures are standard PNGs; those of earlier
// versions hold premultiplied colours and carry no marker, so unmarked saves are read as such), and
// telling the child, in writing and with a sound, that a save did not happen.
#pragma once

#include <string>

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

class QzSaves {
public:
    // The cached texture of a saved picture (cached under `path`, so removing that key forgets it);
    // null when the file cannot be read.
    static engine::Texture2D* pictureTexture(const std::string& path);

    // The tip of text key `key` with the "not saved" sound, on `parent` (null: the running scene).
    static void tellNotSaved(const char* key = "savefail", engine::Node* parent = nullptr);
    static constexpr const char* kNotSavedSound = "music/save_fail.mp3";
};
