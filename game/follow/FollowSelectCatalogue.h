// What the guided-drawing picture list reads from the catalogue "data/follow.json": the order of
// the picture types ("sort"), one record per picture ("anims"), the promotion items for other apps
// ("newgames") and the card the list starts on ("middle").
//
// The catalogue may come from a content update, so a record that does not fit the list is left
// out with a log line instead of reaching an index: a "sort" index or a picture "type" outside
// 1 ... 5, a promotion "intype" outside 1 ... 5. A picture of type 0 is a number the content keeps
// for a picture a later update brings (picture n is always at place n): left out without a word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class JsonConfig;

// Item numbers above this are promotion items: 500 + their 1-based place in "newgames".
constexpr int AD_ITEM_BASE = 500;
constexpr int kFollowTypeCount = 5;

// One card of a type bucket: a picture, or a promotion item (id above AD_ITEM_BASE).
struct S_ANIM {
    std::int16_t fee = 0;
    std::int16_t type = 0;
    int order = 0;
    int id = 0;
};

struct FollowCatalogue {
    // "sort" indexes minus 1 (bucket indexes), in catalogue order.
    std::vector<int> sortOrder;
    // The pictures with a usable type, in catalogue order; id = place in "anims" + 1.
    std::vector<S_ANIM> pictures;
    // The "tip" of every picture, at id - 1 ("" when it has none).
    std::vector<std::string> tips;
    int middle = 1;
};

struct PromotionItem {
    int intype = 0;  // 0 when outside 1 ... 5: the item is never listed
    std::string img;
    std::string url;
};

FollowCatalogue readFollowCatalogue(const JsonConfig& catalogue);
// Every element of "newgames", at its index.
std::vector<PromotionItem> readPromotionItems(const JsonConfig& catalogue);
// An item is listed when its type is usable and its picture exists in the writable directory or
// through the file search. A picture name that is absolute or climbs out with ".." is not looked
// up at all: the writable directory is the only place outside the assets the list reads from.
bool isPromotionListed(const PromotionItem& item);
