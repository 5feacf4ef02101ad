// WorkExport: a copy of a saved work for the world outside the game. The copy is a standard PNG
// of the work as the child saw it (on its white page; a guided drawing as the character on its
// stage), written under a new name into the export folder: on a desktop the user's pictures folder
// + "qzdraw/" ($XDG_PICTURES_DIR, else the "PICTURES" entry of ~/.config/user-dirs.dirs, else
// ~/Pictures); without a home folder (a phone) the writable directory + "exports/". The host then
// hears ("share", path, kind) so a phone can offer its share sheet, and the child sees how it went.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Image;
class Node;
}  // namespace engine

class WorkExport {
public:
    // "PICTURES" resolved as the desktop does; "" when neither variable gives a folder. `home` and
    // `xdgPictures` may be null; `userDirs` is the text of user-dirs.dirs ("" when there is none).
    static std::string picturesFolder(const char* xdgPictures, const char* home, const std::string& userDirs);
    // The folder copies go to, ending in "/".
    static std::string exportFolder();
    // The first "<stem>-<n>.png" (n = 1, 2, ...) with nothing at that name in `folder`.
    static std::string uniqueName(const std::string& folder, const std::string& stem);

    // Writes the making of a work to the path it is given; false when it could not.
    using MakingWriter = std::function<bool(const std::string& path)>;

    // Exports the saved picture at `path` (kind "draw" or "fill"), read as the gallery reads it.
    // With `making`, its making goes beside the copy under the same name ending in ".webp".
    static void exportSavedPicture(const std::string& path, const std::string& kind, MakingWriter making = nullptr);
    // Exports `picture` (premultiplied pixels, rows top first; the caller keeps its reference) as
    // kind `kind`.
    static void exportImage(engine::Image* picture, const std::string& kind, MakingWriter making = nullptr);
};
