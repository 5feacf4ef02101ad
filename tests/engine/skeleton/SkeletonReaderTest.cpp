// Reading skeleton JSON: what lands in SkeletonData, both skin layouts, the load scale, and the
// malformed files that must be logged and rejected.
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "engine/skeleton/SkeletonJsonReader.h"

using engine::readSkeletonJson;
using engine::SkeletonColor;
using skeltest::LogCatcher;

namespace {

// The tests hand JSON text straight to the reader, together with the fixture atlas, a scale and a
// name that is used in log messages. Problems fall into two groups. A malformed file is logged and
// gives null, while an attachment that cannot be shown, such as a mesh or an unknown name, is
// logged and left out and the rest still loads. Tests that check messages create a LogCatcher
// before reading, because its constructor is what turns capturing on.
TEST(SkeletonReaderTest, ReadsBonesSlotsSkinAndAnimations) {
    auto data =
        skeltest::fixtureSkeleton(R"({"idle": {"bones": {"b": {"rotate": [{"time": 1.5, "angle": 5}]}}}})");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bones.size(), 2u);
    const engine::BoneData& b = data->bones[1];
    EXPECT_EQ(b.name, "b");
    // Parents are indices into `bones`, with -1 for a bone that has none.
    EXPECT_EQ(b.parent, 0);
    EXPECT_EQ(data->bones[0].parent, -1);
    EXPECT_FLOAT_EQ(b.x, 10);
    EXPECT_FLOAT_EQ(b.rotation, 10);
    EXPECT_FLOAT_EQ(b.scaleX, 2);
    EXPECT_FLOAT_EQ(b.length, 5);

    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[0].bone, 1);
    ASSERT_NE(data->slots[0].attachment, nullptr);
    EXPECT_EQ(data->slots[0].attachment->name(), "a1");
    // Compared by address: the attachment refers to the atlas's own region instead of a copy, so
    // that region has to live as long as the attachment.
    EXPECT_EQ(&data->slots[0].attachment->region(), data->atlas->findRegion("a1"));
    EXPECT_NE(data->findAttachment(0, "a2"), nullptr);
    EXPECT_EQ(data->findAttachment(1, "a2"), nullptr);  // skins are per slot

    const engine::Animation* idle = data->findAnimation("idle");
    ASSERT_NE(idle, nullptr);
    // The only key is at 1.5, and its time sets the duration.
    EXPECT_FLOAT_EQ(idle->duration, 1.5f);
    EXPECT_EQ(data->findAnimation("walk"), nullptr);
}

// Both skins define "face" for the same slot, and "other" comes first, so a reader that took the
// first skin in the array would end up with region "a1" instead of "a2".
TEST(SkeletonReaderTest, ArraySkinsPathOverrideColoursAndScale) {
    const char* json = R"({
      "bones": [{"name": "root", "x": 4, "y": -2, "length": 10}],
      "slots": [{"name": "s", "bone": "root", "color": "FF800040", "attachment": "face"}],
      "skins": [
        {"name": "other", "attachments": {"s": {"face": {"path": "a1", "width": 1, "height": 1}}}},
        {"name": "default", "attachments": {"s": {
          "face": {"path": "a2", "x": 3, "width": 8, "height": 4, "color": "00ff00ff"},
          "mesh": {"type": "mesh", "uvs": [], "vertices": []}
        }}}
      ],
      "animations": {"move": {"bones": {"root": {"translate": [{"time": 0, "x": 6, "y": 8}]}}}}
    })";
    LogCatcher log;
    auto data = readSkeletonJson(json, skeltest::fixtureAtlas(), 0.5f, "scaled");
    ASSERT_NE(data, nullptr) << LogCatcher::all();
    // An unsupported attachment type is reported, but the load still succeeds; the lookup at the
    // end shows that the mesh was left out.
    EXPECT_TRUE(LogCatcher::logged("'mesh' attachment"));
    // Position and length are multiplied by the load scale: 4, -2 and 10 become 2, -1 and 5.
    EXPECT_FLOAT_EQ(data->bones[0].x, 2);
    EXPECT_FLOAT_EQ(data->bones[0].y, -1);
    EXPECT_FLOAT_EQ(data->bones[0].length, 5);
    // "FF800040" is read as two hex digits per channel in the order red, green, blue, alpha: 80 is
    // 128 and 40 is 64, each divided by 255. The attachment's colour below uses lower-case digits.
    const SkeletonColor& slotColor = data->slots[0].color;
    EXPECT_FLOAT_EQ(slotColor.r, 1.0f);
    EXPECT_FLOAT_EQ(slotColor.g, 128.0f / 255);
    EXPECT_FLOAT_EQ(slotColor.a, 64.0f / 255);

    const engine::RegionAttachment* face = data->slots[0].attachment;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(&face->region(), data->atlas->findRegion("a2"));  // the default skin's "path"
    EXPECT_FLOAT_EQ(face->placement().x, 1.5f);
    EXPECT_FLOAT_EQ(face->placement().width, 4.0f);
    EXPECT_FLOAT_EQ(face->color().g, 1.0f);
    EXPECT_FLOAT_EQ(face->color().r, 0.0f);
    EXPECT_EQ(data->findAttachment(0, "mesh"), nullptr);

    // `values` is a flat list in which a translate key stores x and then y, so (6, 8) at scale 0.5
    // gives 3 and 4.
    const engine::KeyFrames& keys = data->animations[0].boneTimelines[0].keys;
    EXPECT_FLOAT_EQ(keys.values[0], 3.0f);  // translate keys scale with the skeleton
    EXPECT_FLOAT_EQ(keys.values[1], 4.0f);
}

TEST(SkeletonReaderTest, MalformedFilesAreLoggedAndRejected) {
    const std::string good = skeltest::skeletonJson();
    struct Case {
        std::string json;
        const char* logged;
    };
    // Wraps `body` as the animation "x" of the otherwise valid fixture skeleton, so the animation
    // is the only thing that can be rejected.
    auto anim = [](const std::string& body) { return skeltest::skeletonJson("{\"x\": " + body + "}"); };
    // Some rows depend on a rule that is easy to miss. A parent must be listed before its child,
    // so "b" is unknown to "a" although it follows. 1e300 is a valid JSON number but does not fit
    // a float. The fixture has two slots, so a draw order offset of 5 would move "s" from place 0
    // to a place that does not exist. Equally, offsets must be whole numbers and key times must
    // not decrease.
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "JSON error"},
        {"[1, 2]", "not an object"},
        {R"({"bones": []})", "no bones"},
        {R"({"bones": {"name": "root"}})", "'bones' is not an array"},
        {R"({"bones": [{"name": 7}]})", "'name' is not a string"},
        {R"({"bones": [{"name": "root", "x": "10"}]})", "bone 'root': 'x' is not a number"},
        {R"({"bones": [{"name": "root", "x": 1e300}]})", "out of range"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "unknown parent 'b'"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "defined twice"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "unknown bone 'z'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "fff"}]})", "RRGGBBAA"},
        {R"({"bones": [{"name": "a"}], "skins": {"default": {"q": {}}}})", "unknown slot 'q'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"width": 1}}}}})",
         "needs a width and a height"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"width": 1, "height": 1}}}}})",
         "region 'x' is not in the atlas"},
        {R"({"bones": [{"name": "a"}], "skins": 3})", "neither an object nor an array"},
        {anim(R"({"bones": {"nobody": {"rotate": []}}})"), "unknown bone 'nobody'"},
        {anim(R"({"slots": {"nothing": {"color": []}}})"), "unknown slot 'nothing'"},
        {anim(R"({"bones": {"b": {"rotate": {"time": 0}}}})"), "not an array of keys"},
        {anim(R"({"bones": {"b": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"), "must not go back"},
        {anim(R"({"bones": {"b": {"rotate": [{"time": 0, "curve": "bouncy"}]}}})"), "unknown curve 'bouncy'"},
        {anim(R"({"bones": {"b": {"rotate": [{"time": 0, "curve": [0.1, 0.2]}]}}})"), "four numbers"},
        {anim(R"({"bones": {"b": {"scale": [{"time": 0, "x": true}]}}})"), "'x' is not a number"},
        {anim(R"({"slots": {"s": {"color": [{"time": 0}]}}})"), "'color' is missing"},
        {anim(R"({"slots": {"s": {"attachment": [{"time": 0, "name": 4}]}}})"), "'name' is not a string"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "s", "offset": 5}]}]})"), "its own place"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "zz", "offset": 1}]}]})"), "unknown slot 'zz'"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "s", "offset": 0.5}]}]})"), "whole 'offset'"},
    };
    for (const Case& c : cases) {
        LogCatcher log;
        EXPECT_EQ(readSkeletonJson(c.json, skeltest::fixtureAtlas(), 1.0f, "bad.json"), nullptr) << c.json;
        // The name given to the reader must be logged as well as the reason, so that a message can
        // be traced to its file. The two are looked up separately and may stand on different
        // lines.
        EXPECT_TRUE(LogCatcher::logged("bad.json") && LogCatcher::logged(c.logged)) << c.json << "\nlogged:\n"
                                                                                    << LogCatcher::all();
    }
}

TEST(SkeletonReaderTest, UnknownAttachmentNamesLeaveTheSlotEmpty) {
    LogCatcher log;
    // There are no skins at all, so neither name can be found, and the attachment key has no
    // "time", which the reader also accepts.
    auto data = readSkeletonJson(
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "gone"}],
                                     "animations": {"x": {"slots": {"s": {"attachment": [{"name": "lost"}]}}}}})",
        skeltest::fixtureAtlas(), 1.0f, "lenient.json");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->slots[0].attachment, nullptr);
    // The key itself is kept and holds null, the same value as the empty slot above, so the
    // timeline still has an entry for it.
    EXPECT_EQ(data->animations[0].attachmentTimelines[0].attachments[0], nullptr);
    EXPECT_TRUE(LogCatcher::logged("no region attachment 'gone'"));
    EXPECT_TRUE(LogCatcher::logged("no region attachment 'lost'"));
}

}  // namespace
