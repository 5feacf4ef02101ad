// The "animations" part of the skeleton reader: turns one animation's JSON into timelines over
// the bones, slots and skin already read.
#pragma once

#include <string>

#include "engine/skeleton/JsonFields.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton_json {

// Fills `out` (name, timelines, duration); false, with the problem in `fields`, on bad input.
bool readAnimation(const Value& json, const std::string& name, const SkeletonData& data, float scale,
                   JsonFields& fields, Animation& out);

}  // namespace engine::skeleton_json
