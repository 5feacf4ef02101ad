// qzcontent: writes the whole asset pack into the folder given on the command line.
//   qzcontent OUTPUT_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Generators.h"
#include "common/JsonText.h"
#include "common/Pack.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qzcontent OUTPUT_DIR\n");
        return 2;
    }
    try {
        // A fresh folder each time, so nothing of an older generator survives in the pack.
        std::filesystem::remove_all(argv[1]);
        content::Pack pack(argv[1]);
        struct Step {
            const char* name;
            void (*run)(content::Pack&);
        };
        const Step steps[] = {
            {"sounds", content::generateSounds},
            {"texts", content::generateTexts},
            {"home art", content::generateHome},
            {"colouring pictures", content::generateColouring},
            {"guided-drawing pictures", content::generateFollowPictures},
            {"layouts", content::generateLayouts},
        };
        for (const Step& step : steps) {
            std::size_t before = pack.files().size();
            step.run(pack);
            std::printf("qzcontent: %s: %zu files\n", step.name, pack.files().size() - before);
        }
        content::JsonObject unlock;
        for (const auto& [key, value] : pack.unlockFlags()) unlock.set(key, value);
        pack.writeScrambledJson("data/follow_check.json", unlock.text());

        std::string list;
        for (const std::string& name : pack.files()) list += name + "\n";
        pack.writeFile("pack.list", list);
        std::printf("qzcontent: %zu files in %s\n", pack.files().size(), pack.root().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qzcontent: %s\n", e.what());
        return 1;
    }
    return 0;
}
