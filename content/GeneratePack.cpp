// Runs every part of the generator into one pack, then writes the unlock list the parts gathered.
#include <cstdio>

#include "Generators.h"
#include "content/common/JsonText.h"
#include "content/common/Pack.h"

namespace content {

void generatePack(Pack& pack) {
    struct Step {
        const char* name;
        void (*run)(Pack&);
    };
    const Step steps[] = {
        {"sounds", generateSounds},
        {"texts", generateTexts},
        {"home art", generateHome},
        {"colouring pictures", generateColouring},
        {"guided-drawing pictures", generateFollowPictures},
        {"layouts", generateLayouts},
    };
    for (const Step& step : steps) {
        std::size_t before = pack.files().size();
        step.run(pack);
        std::printf("qzcontent: %s: %zu files\n", step.name, pack.files().size() - before);
    }
    JsonObject unlock;
    for (const auto& [key, value] : pack.unlockFlags()) unlock.set(key, value);
    pack.writeScrambledJson(kUnlockListName, unlock.text());
}

}  // namespace content
