// Builds a content update as its server keeps it (see UpdateServer.h): the whole content of the
// update's version under files/, its manifest and its version file. The build writes one for the
// server it is made for; without a server the manifest names no addresses, and the update is
// written only for the content checks.
#pragma once

#include <string>

namespace content {

class UpdateServer;

// Writes the update of content version kUpdateContentVersion into `directory`, replacing what an
// earlier run wrote there (files/, project.manifest, version.json) and nothing else.
void writeUpdate(const std::string& directory, const UpdateServer* server);

}  // namespace content
