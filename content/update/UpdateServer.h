// The content update server a build is made for, given by one base address (the build option
// QZ_UPDATE_SERVER). Under it the server keeps the newest content version:
//   version.json        the version file ({"version": ...}), fetched by every check
//   project.manifest    the manifest of that version, fetched by an update
//   files/<name>        each asset of that version under its relative name
#pragma once

#include <string>

namespace content {

class UpdateServer {
public:
    // Throws std::invalid_argument unless `baseUrl` is an http:// or https:// address with a host
    // and without blanks, control characters, a query or a fragment. A missing final "/" is added.
    explicit UpdateServer(std::string baseUrl);

    const std::string& baseUrl() const { return base_; }
    std::string versionUrl() const { return base_ + "version.json"; }
    std::string manifestUrl() const { return base_ + "project.manifest"; }
    std::string packageUrl() const { return base_ + "files/"; }

private:
    std::string base_;
};

}  // namespace content
