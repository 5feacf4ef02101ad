// The content versions the generator writes. The build's pack is the shipped version; a content
// update is a later version, built by qzcontent --update and served to devices that have an older
// one. A version here is what the update manifests carry (dotted whole numbers).
#pragma once

namespace content {

constexpr const char* kShippedContentVersion = "1.0";
// Each content update, oldest first, with what it brings.
constexpr const char* kBusUpdateVersion = "1.1";  // guided-drawing picture 11, the bus
// The version the update builder writes: the newest update.
constexpr const char* kUpdateContentVersion = kBusUpdateVersion;

}  // namespace content
