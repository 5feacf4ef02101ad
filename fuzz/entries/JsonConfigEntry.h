// JSON documents through JsonConfig (game/core), in the plain and the scrambled form: a load
// either takes the whole document or keeps the one before, and a document that loaded saves to a
// file that loads back to the same document: the same members in the same order, the same strings
// and integers, and each double within a few units in the last place (JsonConfig reads numbers
// with RapidJSON's default conversion, which may miss the written double by one).
#pragma once

#include <cmath>
#include <string>

#include "game/core/JsonConfig.h"
#include "fuzz/FuzzEnvironment.h"

namespace qzfuzz {

inline bool nearlySameDouble(double a, double b) {
    double step = a;
    for (int ulps = 0; ulps < 4 && step != b; ++ulps) step = std::nextafter(step, b);
    return step == b;
}

// Member by member in order: RapidJSON's own == finds a document with a repeated member name
// unequal even to itself.
inline bool sameValue(const rapidjson::Value& a, const rapidjson::Value& b) {
    if (a.GetType() != b.GetType()) return false;
    if (a.IsObject()) {
        if (a.MemberCount() != b.MemberCount()) return false;
        for (auto x = a.MemberBegin(), y = b.MemberBegin(); x != a.MemberEnd(); ++x, ++y) {
            if (!sameValue(x->name, y->name) || !sameValue(x->value, y->value)) return false;
        }
        return true;
    }
    if (a.IsArray()) {
        if (a.Size() != b.Size()) return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i) {
            if (!sameValue(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.IsString()) {
        return std::string(a.GetString(), a.GetStringLength()) == std::string(b.GetString(), b.GetStringLength());
    }
    if (a.IsDouble() || b.IsDouble()) return a.IsDouble() && b.IsDouble() && nearlySameDouble(a.GetDouble(), b.GetDouble());
    return a == b;
}

inline std::string loadAndSaveBack(const std::string& path, bool scrambled) {
    JsonConfig config;
    config.setKey("before", 1);
    rapidjson::Document before;
    before.CopyFrom(config.document(), before.GetAllocator());
    config.loadFile(path, scrambled);
    if (sameValue(config.document(), before)) return {};  // refused (or the file held this very document)

    const std::string saved = FuzzEnvironment::instance().scratch() + "saved.json";
    if (!config.saveFile(saved, scrambled)) return "a loaded document could not be saved";
    JsonConfig reloaded;
    reloaded.loadFile(saved, scrambled);
    if (!sameValue(reloaded.document(), config.document())) return "the saved document loads back different";
    return {};
}

inline std::string feedJsonConfig(const std::string& bytes) {
    const std::string path = FuzzEnvironment::instance().scratchFile("config.json", bytes);
    std::string broken = loadAndSaveBack(path, false);
    if (broken.empty()) broken = loadAndSaveBack(path, true);
    return broken;
}

}  // namespace qzfuzz
