// The picture list's order: type buckets in the catalogue's "sort" order, sorted by "order" inside
// a type (equal orders in catalogue order), promotion items after their type's pictures, the
// rotation to "middle"; catalogues that do not fit; and the sort row that centres a type's first card.
#include <string>
#include <vector>

#include "FollowListFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/ImageView.h"

namespace followlist {
namespace {

std::string anim(int type, int order) {
    return R"({"fee":0,"type":)" + std::to_string(type) + R"(,"order":)" + std::to_string(order) +
           R"(,"tip":"t"})";
}

// Eleven pictures of type 1 in catalogue order; the pack has previews for the first ten only.
std::string elevenPictures() {
    std::string anims;
    for (int k = 1; k <= 11; ++k) anims += (k > 1 ? "," : "") + anim(1, k);
    return R"({"sort":[{"index":1}],"anims":[)" + anims + R"(],"middle":1})";
}

struct OrderCase {
    const char* name;
    std::string catalogue;
    std::vector<int> displayList;
    std::vector<int> cards;
};

const std::string kTwoTypes =
    "[" + anim(1, 2) + "," + anim(2, 3) + "," + anim(1, 1) + "," + anim(2, 1) + "," + anim(2, 1) + "]";

TEST_F(FollowListTest, ListsTypesInSortOrderSortedInsideAndRotatedToMiddle) {
    const std::vector<OrderCase> cases = {
        {"type 2 listed first, equal orders in catalogue order",
         R"({"sort":[{"index":2},{"index":1}],"anims":)" + kTwoTypes + R"(,"middle":1})",
         {4, 5, 2, 3, 1},
         {4, 5, 2, 3, 1}},
        {"middle 3 starts at the third card",
         R"({"sort":[{"index":2},{"index":1}],"anims":)" + kTwoTypes + R"(,"middle":3})",
         {2, 3, 1, 4, 5},
         {2, 3, 1, 4, 5}},
        {"promotion after its type's pictures, numbered by its place even when one before is unlisted",
         R"({"sort":[{"index":1},{"index":2}],"anims":[)" + anim(1, 1) + "," + anim(2, 1) + "," + anim(1, 2) +
             R"(],"newgames":[{"img":"ui/no_such_game.png","intype":1,"url":"u1"},)"
             R"({"img":"ui/ad_game1.png","intype":1,"url":"u2"}],"middle":1})",
         {1, 3, 502, 2},
         {1, 3, 502, 2}},
        {"a picture without preview keeps its place but gets no card",
         elevenPictures(),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"no sort array: an empty carousel", R"({"anims":[)" + anim(1, 1) + "]}", {}, {}},
        {"groups, types and promotion images that fit nowhere are left out",
         R"({"sort":[{"index":7},{"index":1}],"anims":[)" + anim(9, 1) + "," + anim(1, 1) +
             R"(],"newgames":[{"img":"ui/ad_game1.png","intype":0,"url":"u"},)"
             R"({"img":"../outside.png","intype":1,"url":"u"}],"middle":1})",
         {2},
         {2}},
        {"a middle beyond the list starts at the first card",
         R"({"sort":[{"index":2},{"index":1}],"anims":)" + kTwoTypes + R"(,"middle":99})",
         {4, 5, 2, 3, 1},
         {4, 5, 2, 3, 1}},
    };
    // Beside the writable directory: found there only by climbing out of it.
    qztest::writeRaw(tmp.file("outside.png"), "");
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        putCatalogue(c.catalogue);
        FollowSelectScene* list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->displayList, c.displayList);
        EXPECT_EQ(cardTags(list), c.cards);
        if (!c.cards.empty()) {
            EXPECT_EQ(list->carousel->centerNode->tag(), c.cards.front());
        }
    }
}

TEST_F(FollowListTest, AReservedNumberIsLeftOutQuietlyWhileABadTypeIsReported) {
    // Picture 2's number is kept for a later update (type 0); picture 4 has a type that fits
    // nowhere, picture 5 none at all.
    putCatalogue(R"({"sort":[{"index":1}],"anims":[)" + anim(1, 2) + "," + anim(0, 0) + "," + anim(1, 1) +
                 "," + anim(9, 1) + R"(,{"fee":0,"order":1,"tip":"t"}],"middle":1})");
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->displayList, (std::vector<int>{3, 1})) << "the others keep their numbers";
    EXPECT_EQ(engine::capturedLogLines(),
              (std::vector<std::string>{"follow list: picture 4 has type 9, left out",
                                        "follow list: picture 5 has type 0, left out"}));
}

TEST_F(FollowListTest, CardsAreLaidOutWithFramePreviewAndLockOfTheirPicture) {
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    // The pack: middle 3, so the list starts on the first fish picture; 2 and 4 are not free.
    EXPECT_EQ(list->carousel->position(), engine::Vec2(100, 105));
    EXPECT_EQ(list->carousel->contentSize(), engine::Size(1134, 600));
    for (int number : {3, 4}) {
        SCOPED_TRACE(number);
        engine::Node* item = card(list, number);
        EXPECT_EQ(item->contentSize(), engine::Size(450, 375));
        auto* frame = dynamic_cast<engine::Sprite*>(item->children().at(0));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->texture(), engine::TextureCache::instance().addImage("ui/spr_spine_frame2.png"));
        EXPECT_EQ(frame->position(), engine::Vec2(225, 187.5f));
        engine::Node* preview = item->children().at(1);
        EXPECT_EQ(list->previews.at(std::to_string(number - 1)), preview);
        EXPECT_EQ(preview->position(), engine::Vec2(225, 67.5f));
        EXPECT_FLOAT_EQ(preview->scale(), 0.45f);
        EXPECT_EQ(static_cast<engine::SkeletonAnimation*>(preview)->currentEntry()->animation->name, "stop");
    }
    EXPECT_FALSE(hasLock(card(list, 3)));
    EXPECT_TRUE(hasLock(card(list, 4)));
    EXPECT_EQ(card(list, 4)->children().at(2)->position(), engine::Vec2(390, 60));
    EXPECT_EQ(card(list, 501)->children().size(), 2u) << "a promotion card: its frame and the app's picture";
}

TEST_F(FollowListTest, SortRowCentresTheFirstCardOfItsType) {
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<engine::ImageView*>(list->sortButtons.buttons[1]->widget)->imageName(),
              "ui/icon_sort2_2.png");
    EXPECT_EQ(list->carousel->centerNode->tag(), 3) << "no centring at start";

    // The pack's list, from "middle" 3: 3 4 5 6 7 8 10 9 501 1 2.
    const std::vector<std::pair<int, int>> firstOfType = {{3, 5}, {5, 9}, {1, 1}, {4, 7}, {2, 3}};
    for (const auto& [type, first] : firstOfType) {
        SCOPED_TRACE(type);
        tap(list->sortButtons.buttons[type - 1]->widget);
        director.runFor(3);
        EXPECT_EQ(list->carousel->centerNode->tag(), first);
        EXPECT_TRUE(qztest::wasLogged("on click " + std::to_string(type)));
    }
    // The card that came to rest in the middle plays its greeting.
    auto* preview = static_cast<engine::SkeletonAnimation*>(list->previews.at("2"));
    EXPECT_EQ(preview->currentEntry()->animation->name, "anim1");
}

TEST_F(FollowListTest, SortRowOnAnEmptyListDoesNothing) {
    putCatalogue(R"({"anims":[)" + anim(1, 1) + "]}");
    FollowSelectScene* list = openList();
    ASSERT_NE(list, nullptr);
    tap(list->sortButtons.buttons[2]->widget);
    director.runFor(1);
    EXPECT_TRUE(list->carousel->items.empty());
    EXPECT_TRUE(qztest::wasLogged("on click 3"));
}

}  // namespace
}  // namespace followlist
