// Builds the guided-drawing catalogue from the pictures' descriptions.
#include "content/follow/Catalogue.h"

#include <map>
#include <stdexcept>

#include "content/common/JsonText.h"
#include "content/common/Pack.h"

namespace content::follow {

const char* const kPromotionImage = "ui/ad_game1.png";

std::string catalogueJson(const std::vector<PictureDesc>& pictures) {
    JsonArray sort;
    for (int group = 1; group <= 5; ++group) sort.add(JsonObject().set("index", group));
    std::map<int, const PictureDesc*> byNumber;
    for (const PictureDesc& p : pictures) {
        if (!byNumber.emplace(p.id, &p).second)
            throw std::runtime_error("guided-drawing picture number " + std::to_string(p.id) + " twice");
    }
    JsonArray anims;
    int firstGroupSize = 0;
    const int last = byNumber.empty() ? 0 : byNumber.rbegin()->first;
    for (int n = 1; n <= last; ++n) {
        const auto found = byNumber.find(n);
        if (found == byNumber.end()) {
            anims.add(JsonObject().set("fee", 0).set("type", 0).set("order", 0).set("tip", ""));
            continue;
        }
        const PictureDesc& p = *found->second;
        anims.add(JsonObject().set("fee", p.fee).set("type", p.type).set("order", p.order).set("tip", p.tip));
        firstGroupSize += p.type == 1;
    }
    JsonArray newgames;
    newgames.add(JsonObject()
                     .set("img", kPromotionImage)
                     .set("intype", 5)
                     .set("url", "https://www.example.com/qzdraw/puzzle"));
    // The picture list starts with its second group's button lit, so it starts on that group's first
    // entry: with the groups in ascending order, the one after the whole first group.
    JsonObject root;
    root.set("sort", sort).set("anims", anims).set("newgames", newgames).set("middle", firstGroupSize + 1);
    return root.text();
}

void writeCatalogue(Pack& pack, const std::vector<PictureDesc>& pictures) {
    pack.writeScrambledJson("data/follow.json", catalogueJson(pictures));
}

}  // namespace content::follow
