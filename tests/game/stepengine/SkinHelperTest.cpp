// SkinHelper: the stacking order and look-ups in a skin layout, the placement file's offsets
// (present, missing, unparsable), a missing layout, and the real pack's pictures read as the step
// engine reads them.
#include "StepFixture.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "game/stepengine/SkinHelper.h"

namespace {

using stepengine::StepEngineTest;

// Puts the given children inside the smallest layout these tests need: a root node holding one
// child, Panel_root. The text goes in verbatim, so the caller supplies the commas between nodes
// and leaves none after the last.
std::string layoutWith(const std::string& panelChildren) {
    return R"({"version":1,"root":{"type":"Node","name":"Skin","children":[)"
           R"({"type":"Node","name":"Panel_root","children":[)" +
           panelChildren + "]}]}}";
}

using SkinHelperTest = StepEngineTest;

TEST_F(SkinHelperTest, RecordsThePiecesStackingAndFindsDirectChildrenByName) {
    // Indexes count every child of the panel from 0, pieces or not: Node_bg is 0, the first pic_a
    // 1, Pic_upper 2, pic_fourth 3, add2_1 4, mypicture 5 and the second pic_a 6.
    putAsset("spine_skin/skin_spine3.csb",
             layoutWith(
                 R"({"type":"Node","name":"Node_bg"},)"
                 R"({"type":"Node","name":"pic_a","position":[5,6]},)"
                 R"({"type":"Node","name":"Pic_upper"},)"
                 R"({"type":"Node","name":"pic_fourth","rotation":-35},)"
                 R"({"type":"Node","name":"add2_1"},)"
                 R"({"type":"Node","name":"mypicture"},)"
                 R"({"type":"Node","name":"pic_a","position":[7,8]},)"
                 R"({"type":"Node","name":"Node_step12","scale":1.5},)"
                 R"({"type":"Node","name":"Node_step2","scale":1.2},)"
                 R"({"type":"Node","name":"Node_group","children":[{"type":"Node","name":"pic_nested"}]})"));
    SkinHelper skin;
    skin.init("spine3");

    // Case-sensitive substring test; a repeated name keeps its later index; nested nodes are not
    // the panel's children.
    const std::map<std::string, int> expected = {{"pic_a", 6}, {"pic_fourth", 3}, {"mypicture", 5}};
    EXPECT_EQ(skin.zOrderByName, expected);
    EXPECT_FALSE(skin.hasPlacement);

    // The look-up and the stacking map settle a repeated name differently: the node returned is
    // the first pic_a, at x 5, while the index kept is that of the second.
    ASSERT_NE(skin.getNodeByKey("pic_a"), nullptr);
    EXPECT_FLOAT_EQ(skin.getNodeByKey("pic_a")->position().x, 5.0f) << "the first child of the name";
    EXPECT_FLOAT_EQ(skin.getNodeByKey("pic_fourth")->rotation(), -35.0f);
    EXPECT_EQ(skin.getNodeByKey("pic_nested"), nullptr);
    EXPECT_EQ(skin.getNodeByKey("pic_missing"), nullptr);

    // Node_step12 stands before Node_step2 and there is no Node_step1, so matching on the start of
    // a name would answer step 1 with Node_step12 instead of null.
    ASSERT_NE(skin.getStepNode(2), nullptr);
    EXPECT_EQ(skin.getStepNode(2)->name(), "Node_step2");
    EXPECT_FLOAT_EQ(skin.getStepNode(2)->scale(), 1.2f);
    ASSERT_NE(skin.getStepNode(12), nullptr);
    EXPECT_FLOAT_EQ(skin.getStepNode(12)->scale(), 1.5f);
    EXPECT_EQ(skin.getStepNode(1), nullptr);
}

TEST_F(SkinHelperTest, KeepsTheLayoutAliveWithoutShowingIt) {
    putAsset("spine_skin/skin_spine3.csb", layoutWith(R"({"type":"Node","name":"pic_a"})"));
    SkinHelper skin;
    skin.init("spine3");
    director.runFrames(2);  // drains the autorelease pool the loader handed the layout to
    ASSERT_TRUE(skin.layoutRoot);
    // A count of one means that only the helper's own reference is left. Without it the layout
    // would go with the pool, and the panel and nodes the look-ups return would go with it.
    EXPECT_EQ(skin.layoutRoot->referenceCount(), 1u);
    EXPECT_EQ(skin.layoutRoot->parent(), nullptr);
    EXPECT_EQ(skin.panelRoot->parent(), skin.layoutRoot.get());
    EXPECT_EQ(skin.getNodeByKey("pic_a")->name(), "pic_a");
}

// No layout is written to the fresh assets folder, so init finds none; both look-ups must then
// answer null instead of reaching through the null panel.
TEST_F(SkinHelperTest, AMissingLayoutFindsNothing) {
    SkinHelper skin;
    skin.init("spine3");
    EXPECT_EQ(skin.panelRoot, nullptr);
    EXPECT_TRUE(skin.zOrderByName.empty());
    EXPECT_EQ(skin.getNodeByKey("pic_a"), nullptr);
    EXPECT_EQ(skin.getStepNode(1), nullptr);
}

TEST_F(SkinHelperTest, PlacementOffsetsAreTakenFromTheFileOrigin) {
    // Each entry of offsets is a slot to ask for and the offset expected back; listed is the
    // number of slots the helper should have stored.
    struct Case {
        const char* label;
        const char* file;  // nullptr: no placement file
        bool hasPlacement;
        std::map<std::string, engine::Vec2> offsets;
        std::size_t listed;
    };
    // An offset is the slot's position minus the origin (cx, cy): A gives 130 - 100 = 30 and 20 -
    // 50 = -30. A slot that was not stored counts as (0, 0), so it yields the negated origin, here
    // (-100, -50). A file that does not parse still counts as a placement, but its origin stays 0.
    const Case cases[] = {
        {"no file", nullptr, false, {{"A", {0, 0}}}, 0},
        {"origin and slots",
         R"({"cx":100,"cy":50,"skins":{"default":{"A":{"A":{"x":130,"y":20,"width":8}},)"
         R"("B":{"B":{"x":1.5,"y":-2.25}}}}})",
         true,
         {{"A", {30, -30}}, {"B", {-98.5f, -52.25f}}, {"unlisted", {-100, -50}}},
         2},
        {"a later slot overwrites",
         R"({"cx":0,"cy":0,"skins":{"default":{"A":{"A":{"x":1,"y":1}},"A":{"A":{"x":4,"y":5}}}}})",
         true,
         {{"A", {4, 5}}},
         1},
        {"attachment named otherwise",
         R"({"cx":10,"cy":10,"skins":{"default":{"A":{"other":{"x":1,"y":1}}}}})",
         true,
         {{"A", {-10, -10}}},
         0},
        {"does not parse", R"({"cx":100,"cy":50,"skins":)", true, {{"A", {0, 0}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clearing the file first keeps a case without one independent of its place in the table.
        // Removing a path that does not exist is no error.
        std::filesystem::remove(tmp.file("assets/boss/spine4_draw.json"));
        if (c.file) putAsset("boss/spine4_draw.json", c.file);
        SkinHelper skin;
        skin.init("spine4");
        EXPECT_EQ(skin.hasPlacement, c.hasPlacement);
        EXPECT_EQ(skin.placements.size(), c.listed);
        for (const auto& [slot, offset] : c.offsets) {
            const engine::Vec2 got = skin.getNodeJsonPos(slot);
            EXPECT_FLOAT_EQ(got.x, offset.x) << slot;
            EXPECT_FLOAT_EQ(got.y, offset.y) << slot;
        }
    }
}

// Picture 7 ships a placement file whose centres agree with its layout; picture 1 has none, a
// slanted tail and a zoomed-out last step.
TEST_F(SkinHelperTest, ReadsThePacksSkinsAsShipped) {
    // This swaps the assets root for the pack and sets followId, which the fixture's TearDown puts
    // back.
    usePackPicture(7);
    SkinHelper seven;
    seven.init("spine7");
    ASSERT_TRUE(seven.hasPlacement);
    ASSERT_NE(seven.panelRoot, nullptr);
    const JsonConfig atlas("boss/spine7_atlas.json");
    const int count = atlas.getKey("picCount", 0);
    // With a count of 0 the loop below would check nothing and still pass.
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        const std::string name = atlas.get("pics", i)["name"].GetString();
        SCOPED_TRACE(name);
        engine::Node* node = seven.getNodeByKey(name);
        ASSERT_NE(node, nullptr);
        // A node's position is relative to its parent, so it goes through the parent to world
        // space before it can be compared with the placement offset.
        const engine::Vec2 layout = node->parent()->convertToWorldSpace(node->position());
        EXPECT_NEAR(seven.getNodeJsonPos(name).x, layout.x, 0.01);
        EXPECT_NEAR(seven.getNodeJsonPos(name).y, layout.y, 0.01);
        EXPECT_EQ(seven.zOrderByName.count(name), 1u);
    }
    EXPECT_EQ(seven.zOrderByName.size(), static_cast<std::size_t>(count)) << "step nodes are not stacked";

    usePackPicture(1);
    SkinHelper one;
    one.init("spine1");
    EXPECT_FALSE(one.hasPlacement);
    EXPECT_TRUE(one.placements.empty());
    engine::Node* tail = one.getNodeByKey("pic_tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_FLOAT_EQ(tail->rotation(), -35.0f);
    const engine::Vec2 tailAt = tail->parent()->convertToWorldSpace(tail->position());
    // These figures, like the indexes and the step scale below, are the pack's own data; a change
    // to picture 1's layout has to be followed here.
    EXPECT_NEAR(tailAt.x, -201.47, 0.01);
    EXPECT_NEAR(tailAt.y, 340.27, 0.01);
    EXPECT_EQ(one.zOrderByName.at("pic_tail"), 0);
    EXPECT_EQ(one.zOrderByName.at("pic_eyes"), 7);
    ASSERT_NE(one.getStepNode(4), nullptr);
    EXPECT_FLOAT_EQ(one.getStepNode(4)->scale(), 1.39f);
    EXPECT_EQ(one.getStepNode(5), nullptr) << "four steps";
}

}  // namespace
