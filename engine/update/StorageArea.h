// The storage path of the update manager and what lives in it: installed assets under their
// relative names, and the manager's own ".update/" folder with the installed manifest and the
// staging folder for files not yet verified. Names are mapped to paths only after checking that
// they stay inside the storage path, symbolic links included.
#pragma once

#include <string>
#include <vector>

namespace engine {

class StorageArea {
public:
    // `ownFiles`: names the application itself writes under the root (the child's unlock list);
    // no update may write them.
    explicit StorageArea(const std::string& root, std::vector<std::string> ownFiles = {});

    const std::string& root() const { return root_; }  // ends in "/"
    std::string installedManifestPath() const { return root_ + ".update/project.manifest"; }
    std::string stagingDirectory() const { return root_ + ".update/staging/"; }

    // The path an asset named `name` is installed at. False, with the reason, when the name is not
    // a safe relative name, is one of the application's own files (or a temporary file of one),
    // or its folder resolves outside the storage path.
    bool pathFor(const std::string& name, std::string& path, std::string& error) const;
    // Like pathFor, and also creates the asset's folders (checked again once they exist).
    bool preparePathFor(const std::string& name, std::string& path, std::string& error) const;
    bool isOwnFile(const std::string& name) const;
    // Creates the staging folder and empties it of files an interrupted run left behind. A
    // symbolic link in place of ".update" or the staging folder is removed, never followed.
    bool resetStaging() const;

private:
    bool folderIsInside(const std::string& folder) const;
    std::string root_;
    std::vector<std::string> ownFiles_;
};

}  // namespace engine
