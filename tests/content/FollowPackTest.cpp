// The guided-drawing pictures in the generated pack, loaded the way the picture list, the guided-
// drawing scene and the step engine load them: the catalogue and unlock list unscramble; every file
// the game opens for picture n is there; skeleton and preview load with every animation the game
// plays; the atlas description, the skeleton's atlas, the skeleton's setup pose and the skin layout
// place every piece in the same rectangle at the same spot and turn; a step's introduction ends
// exactly where the step engine then shows the step's pieces; the pages hold outlined, coloured
// artwork with white areas; and the optional parts of the format are each used by some picture.
// Every check runs on the shipped pack and on the content update's files, whose picture checks
// cover the pictures the update adds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/sdl/SdlAudio.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "engine/ui/LayoutLoader.h"
#include "game/core/JsonConfig.h"
#include "tests/support/EngineSandbox.h"
#include "tests/support/TempDir.h"

namespace {

using engine::RegionAttachment;
using engine::Vec2;

// The trailing slash matters: paths are built by plain concatenation, as in kShippedPack +
// "data/follow.json". pictures() also compares the pack in use with this exact string to tell the
// shipped pack from the update.
const std::string kShippedPack = std::string(QZ_PACK_DIR) + "/";
const std::string kUpdateFiles = std::string(QZ_UPDATE_DIR) + "/files/";

// The parameter of one test run. The root is a pointer to one of the two path constants above, so
// those must stay at namespace scope and outlive every test. The name becomes the suffix of the
// test's name.
struct PackUnderTest {
    const char* name;
    const std::string* root;
};

std::string pictureName(int n) { return "spine" + std::to_string(n); }

// Forgiving on purpose: a key that is absent or not an array gives an empty list, and entries that
// are not strings are left out. The result can therefore be shorter than the array, so tests that
// need the array itself check IsArray() separately.
std::vector<std::string> strings(const rapidjson::Value& array) {
    std::vector<std::string> out;
    if (!array.IsArray()) return out;
    for (const auto& v : array.GetArray()) {
        if (v.IsString()) out.push_back(v.GetString());
    }
    return out;
}

// Images are reference counted, so the owner gives back its one reference with release() instead
// of deleting the object. This fits images that arrive holding a reference for the caller, such as
// those made with new in page().
struct ImageRelease {
    void operator()(engine::Image* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<engine::Image, ImageRelease>;

// A piece's companion region and slot: its name with "pic" turned into "line" (its line art),
// "fill" (its white shape) or "hint" (the demonstration's glow).
std::string companion(const std::string& piece, const std::string& word) {
    // Only the first "pic" is replaced and the rest of the name is kept: "pic_arm" with "fill"
    // gives "fill_arm". The name must contain "pic"; the atlas agreement test expects that of
    // every entry in the description.
    const std::size_t at = piece.find("pic");
    return piece.substr(0, at) + word + piece.substr(at + 3);
}
// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
// A name with "hint" further in does not count.
bool isHint(const std::string& slot) { return slot.rfind("hint", 0) == 0; }

// A catalogue entry that keeps a picture number free for a later update.
bool isReserved(const rapidjson::Value& entry) { return entry["type"].GetInt() == 0; }

// One entry of the atlas description.
struct Pic {
    // The name is shared by the atlas region, the skeleton slot and the layout node, and is how
    // the tests match them. The rectangle is in page pixels as stored, so for a turned piece the
    // width and height are those after turning.
    std::string name;
    int x, y, width, height;
    bool turned;
};

// Where a slot's attachment lies in one pose: its quad, the quad's centre, counter-clockwise turn and size.
struct Placed {
    // The corners are kept beside the values derived from them because distance() compares
    // corners, while the layout checks need the centre and the turn.
    RegionAttachment::Quad quad;
    Vec2 centre;
    double degrees;
    double width, height;
};

// Everything is measured from the final corners, so the bone's and the attachment's own offset,
// turn and scale are all included. The bottom edge gives the turn: an edge running from (0, 0) to
// (0, 50) points straight up and reads as 90 degrees. The bone's world transform must be up to
// date before the call.
Placed placed(const RegionAttachment& attachment, const engine::Bone& bone) {
    const RegionAttachment::Quad q = attachment.worldVertices(bone.world);
    const Vec2 bottom = q[RegionAttachment::kBottomRight] - q[RegionAttachment::kBottomLeft];
    const Vec2 side = q[RegionAttachment::kTopLeft] - q[RegionAttachment::kBottomLeft];
    return {q, (q[0] + q[1] + q[2] + q[3]) * 0.25f, std::atan2(bottom.y, bottom.x) * 180.0 / M_PI,
            bottom.length(), side.length()};
}

// The shown slots of a skeleton posed by `animation` at `time` (setup pose when null), by name.
std::map<std::string, Placed> pose(engine::Skeleton& s, const engine::Animation* animation, float time) {
    // The order is fixed. The reset clears what an earlier pose left behind, since an animation
    // changes only what it has keys for; the animation then sets local values, and the world
    // transforms are computed from them last. Reading the quads earlier would give the previous
    // pose.
    s.setToSetupPose();
    if (animation) animation->apply(s, time);
    s.updateWorldTransforms();
    std::map<std::string, Placed> out;
    for (const engine::Slot& slot : s.slots()) {
        // A slot without an attachment is hidden and gets no entry, so the size of the map is the
        // number of slots shown and a missing name means a hidden slot.
        if (slot.attachment) {
            out.emplace(slot.data->name,
                        placed(*slot.attachment, s.bones()[static_cast<std::size_t>(slot.data->bone)]));
        }
    }
    return out;
}

// How far the farthest corner of a quad has moved (a turning wheel moves though its centre stays).
double distance(const Placed& a, const Placed& b) {
    // A square of side 100 turned a quarter about its centre gives 100, although the centre has
    // not moved: each corner lands where its neighbour was. Corners are compared by index, so both
    // quads must list them in the same order.
    double most = 0;
    for (std::size_t i = 0; i < a.quad.size(); ++i)
        most = std::max(most, double((a.quad[i] - b.quad[i]).length()));
    return most;
}

// Difference of two angles in degrees, brought into -180 ... 180.
double angleGap(double a, double b) { return std::remainder(a - b, 360.0); }

// Each test runs once per pack. SetUp points the file search at the pack under test, so relative
// names such as "boss/..." resolve inside it, while pack() gives the full path for loaders that
// are called with one.
class FollowPackTest : public ::testing::TestWithParam<PackUnderTest> {
protected:
    static const std::string& pack() { return *GetParam().root; }

    void SetUp() override {
        // The log is captured and emptied before the test body, which lets a test end by comparing
        // the captured lines with an empty list. Without the clearing, lines from an earlier test
        // could fail a later one.
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setAssetsRoot(pack());
        files.setWritablePath(dir_.path());
    }
    void TearDown() override {
        // The log switches are not part of the fixture's members, so they are put back here for
        // tests that run afterwards in the same process.
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    static int pictureCount(const std::string& catalogueName = "data/follow.json") {
        return static_cast<int>(listed(catalogueName).size());
    }

    // The numbers of the pictures a catalogue lists, leaving out the reserved entries (type 0) of
    // numbers kept for a picture a later update brings.
    static std::set<int> listed(const std::string& catalogueName) {
        // The second argument of loadFile asks for the scrambled form, used for the catalogue and
        // the unlock list; the per-picture files are read with false.
        JsonConfig catalogue;
        catalogue.loadFile(catalogueName, true);
        const rapidjson::Value& anims = catalogue.get("anims");
        std::set<int> out;
        if (!anims.IsArray()) return out;
        for (rapidjson::SizeType k = 0; k < anims.Size(); ++k) {
            // A picture's number is its position in the array counted from 1, and a reserved entry
            // still uses up its position. Types 2, 0, 4 give the numbers 1 and 3, not 1 and 2, so
            // entries may not be removed or reordered without renaming picture files.
            if (!isReserved(anims[k])) out.insert(static_cast<int>(k) + 1);
        }
        return out;
    }

    // The pictures whose files are checked: every one the shipped pack holds, and those an update
    // adds (the others are the shipped files again).
    static std::vector<int> pictures() {
        // The full path is used here because the plain name in the loop below is looked up in the
        // pack under test, which may be the update.
        const std::set<int> shipped = listed(kShippedPack + "data/follow.json");
        std::vector<int> out;
        for (int n : listed("data/follow.json")) {
            // If the shipped catalogue lists 1 to 8 and the update lists 1 to 9, the shipped run
            // checks 1 to 8 and the update run checks only 9.
            if (pack() == kShippedPack || !shipped.count(n)) out.push_back(n);
        }
        return out;
    }

    static std::vector<Pic> pics(int n) {
        JsonConfig description;
        description.loadFile("boss/" + pictureName(n) + "_atlas.json", false);
        std::vector<Pic> out;
        const rapidjson::Value& list = description.get("pics");
        // EXPECT is used with a separate early return because a fatal ASSERT cannot be used in a
        // function that returns a value. Callers thus get an empty list along with a recorded
        // failure.
        EXPECT_TRUE(list.IsArray()) << pictureName(n);
        if (!list.IsArray()) return out;
        // The default of -1 can never equal an array size, so a description without its count
        // fails here too.
        EXPECT_EQ(description.getKey("picCount", -1), static_cast<int>(list.Size())) << pictureName(n);
        for (const auto& p : list.GetArray()) {
            out.push_back({p["name"].GetString(), p["x"].GetInt(), p["y"].GetInt(), p["width"].GetInt(),
                           p["height"].GetInt(), p["rotate"].GetInt() == 1});
        }
        return out;
    }

    // The pieces of each step, from the skin step file.
    static std::vector<std::vector<std::string>> stepsOf(int n) {
        JsonConfig skin;
        skin.loadFile("spine_skin/skin_" + pictureName(n) + ".json", false);
        std::vector<std::vector<std::string>> out;
        const rapidjson::Value& steps = skin.get("steps");
        // Steps keep their order and index 0 is step 1. A file without a steps array gives an
        // empty result, so callers that need a first step depend on the file having one.
        if (steps.IsArray()) {
            for (const auto& step : steps.GetArray()) out.push_back(strings(step));
        }
        return out;
    }

    static std::shared_ptr<const engine::SkeletonData> skeleton(int n, const std::string& suffix) {
        // An empty suffix names the full-size files and "_small" the preview. The atlas is loaded
        // first because the skeleton reader takes it as an argument; a failed atlas gives null,
        // which the tests catch with ASSERT_NE.
        const std::string base = pack() + "boss/" + pictureName(n) + suffix;
        std::shared_ptr<const engine::Atlas> atlas = engine::Atlas::load(base + ".atlas");
        if (!atlas) return nullptr;
        return engine::readSkeletonFile(base + ".json", atlas, 1.0f);
    }

    // The page decoded with straight alpha, as the step engine decodes it.
    static ImagePtr page(int n, const std::string& suffix = "") {
        // The setting is shared by all image loading, so it is switched off only for this decode
        // and then back on for the textures the scenes' classes load. Straight alpha keeps the
        // true colour of soft pixels: white at alpha 128 still reads 255, where premultiplied it
        // would read about 128 and fail the white checks.
        engine::Image::setPNGPremultipliedAlphaEnabled(false);
        ImagePtr image(new engine::Image());
        image->initWithImageFile("boss/" + pictureName(n) + suffix + ".png");
        engine::Image::setPNGPremultipliedAlphaEnabled(true);
        return image;
    }

    qztest::TempDir dir_;
    qztest::EngineSandbox sandbox_;  // a fresh engine for each test, gone before its writable folder
};

TEST_P(FollowPackTest, CatalogueUnscramblesWithEveryGroupFreePicturesAndAShippedPromotion) {
    JsonConfig catalogue;
    catalogue.loadFile("data/follow.json", true);
    ASSERT_TRUE(catalogue.document().IsObject()) << "the catalogue unscrambles into an object";

    std::set<int> sorted;
    // The indices go into a set, so the groups may be listed in any order, but each of 1 to 5 must
    // occur and nothing else may.
    for (const auto& entry : catalogue.get("sort").GetArray()) sorted.insert(entry["index"].GetInt());
    EXPECT_EQ(sorted, (std::set<int>{1, 2, 3, 4, 5}));

    const int count = pictureCount();
    ASSERT_GE(count, 8);
    std::set<int> groups;
    std::set<std::string> tips;
    for (const auto& entry : catalogue.get("anims").GetArray()) {
        // Reserved entries must have these fields in the right types as well, since the check
        // comes before they are skipped. It is fatal because the lines below read the values
        // without looking at their types.
        ASSERT_TRUE(entry["fee"].IsInt() && entry["order"].IsInt() && entry["tip"].IsString());
        if (isReserved(entry)) continue;
        groups.insert(entry["type"].GetInt());
        // insert() reports false in its second member when the text is already in the set, so two
        // pictures with the same tip fail here.
        EXPECT_TRUE(tips.insert(entry["tip"].GetString()).second) << "tips name the host's events";
    }
    EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4, 5})) << "no group button leads nowhere";

    const rapidjson::Value& newgames = catalogue.get("newgames");
    ASSERT_TRUE(newgames.IsArray());
    ASSERT_GE(newgames.Size(), 1u);
    for (const auto& entry : newgames.GetArray()) {
        // The image name is relative to the pack root, so an update must carry the promotion's
        // image among its own files.
        EXPECT_TRUE(engine::FileUtils::instance().isFileExist(entry["img"].GetString()))
            << entry["img"].GetString();
        EXPECT_TRUE(entry["intype"].GetInt() >= 1 && entry["intype"].GetInt() <= 5);
        EXPECT_GT(entry["url"].GetStringLength(), 0u);
    }
    const int middle = catalogue.getKey("middle", 0);
    // The position counts from 1 over pictures and promotions together: with 8 pictures and 1
    // promotion, 1 to 9 are allowed. A catalogue without the key reads as 0 and fails.
    EXPECT_TRUE(middle >= 1 && middle <= count + static_cast<int>(newgames.Size())) << middle;

    // An update brings no unlock list (it is the child's own file), so the shipped one applies.
    JsonConfig unlock;
    unlock.loadFile(kShippedPack + "data/follow_check.json", true);
    int free = 0;
    // Each picture has a key such as "sp3", and any value but 0 means it is free. A picture
    // missing from the list reads as 0, so one that only the update adds counts as locked. The two
    // checks below need the total strictly between 0 and the number of pictures.
    for (int n : listed("data/follow.json")) free += unlock.getKey(("sp" + std::to_string(n)).c_str(), 0) != 0;
    EXPECT_GT(free, 0) << "a child can start without a video";
    EXPECT_LT(free, count) << "some pictures wait to be unlocked";
}

TEST_P(FollowPackTest, EveryPictureShipsEveryFileTheGameOpensForItAndItsJingleDecodes) {
    // SDL reads this variable when it opens audio, so it must be set before open(). The dummy
    // driver lets the test run on a machine without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<engine::SdlAudio> audio = engine::SdlAudio::open();
    ASSERT_NE(audio, nullptr);
    // With no pictures the loop below would check nothing and the test would pass, so an empty
    // list is made a failure.
    ASSERT_FALSE(pictures().empty());
    for (int n : pictures()) {
        const std::string name = pictureName(n);
        for (const std::string& file :
             {"boss/" + name + ".png", "boss/" + name + ".json", "boss/" + name + ".atlas",
              "boss/" + name + "_atlas.json", "boss/" + name + "_small.png", "boss/" + name + "_small.json",
              "boss/" + name + "_small.atlas", "spine_skin/skin_" + name + ".json",
              "spine_skin/skin_" + name + ".csb", "music/" + name + ".mp3"}) {
            EXPECT_TRUE(engine::FileUtils::instance().isFileExist(file)) << file;
        }
        // Looking for the file only proves that it exists; starting it as an effect makes the
        // engine decode it. Each effect is stopped before the next one so that they do not pile
        // up.
        const engine::Audio::EffectId id = audio->playEffect("music/" + name + ".mp3", false);
        EXPECT_GT(id, 0) << name;
        audio->stopEffect(id);
    }
    // Audio is closed before the log is read, so messages from playing and from shutting down are
    // both included. Comparing with an empty list, rather than testing for emptiness, makes a
    // failure print the lines themselves.
    audio.reset();
    EXPECT_EQ(engine::capturedLogLines(), std::vector<std::string>{})
        << "no file missing, no decoding trouble";
}

TEST_P(FollowPackTest, SkeletonAndPreviewLoadWithEveryAnimationTheGamePlays) {
    for (int n : pictures()) {
        SCOPED_TRACE(pictureName(n));
        JsonConfig skin;
        skin.loadFile("spine_skin/skin_" + pictureName(n) + ".json", false);
        std::vector<std::string> names = strings(skin.get("acts"));
        ASSERT_TRUE(skin.get("steps").IsArray());
        // More introductions than steps are accepted, fewer are not. The raw array size is used
        // for the steps because strings() would drop odd entries and hide a mismatch.
        EXPECT_GE(names.size(), skin.get("steps").Size()) << "one introduction per step";
        // These five are wanted in every picture, whatever its skin file says. They join the
        // picture's own introductions, and the whole list is looked up in both the full-size
        // skeleton and the preview.
        for (const char* fixed : {"stop", "anim1", "anim2", "anim3", "act0"}) names.push_back(fixed);
        for (const std::string& suffix : {std::string(), std::string("_small")}) {
            std::shared_ptr<const engine::SkeletonData> data = skeleton(n, suffix);
            ASSERT_NE(data, nullptr) << suffix;
            for (const std::string& animation : names)
                EXPECT_NE(data->findAnimation(animation), nullptr) << animation;
            // Created as the scenes create them: through the file search, with the page's texture.
            const std::string base = "boss/" + pictureName(n) + suffix;
            EXPECT_NE(engine::SkeletonAnimation::create(base + ".json", base + ".atlas", 1.0f), nullptr);
        }
    }
    EXPECT_EQ(engine::capturedLogLines(), std::vector<std::string>{});
}

TEST_P(FollowPackTest, ActionsMoveTheCharacterIdleEndsAtRestAndTheBlinkShowsOnlyTheBlinkingPiece) {
    for (int n : pictures()) {
        SCOPED_TRACE(pictureName(n));
        std::shared_ptr<const engine::SkeletonData> data = skeleton(n, "");
        ASSERT_NE(data, nullptr);
        engine::Skeleton s(data);
        const auto setup = pose(s, nullptr, 0);
        std::size_t hints = 0;
        // Each test result adds 0 or 1, which gives the number of hint slots. Equal sizes below
        // then mean that every other slot is shown at rest, which the lookups in farthest depend
        // on.
        for (const auto& slot : data->slots) hints += isHint(slot.name);
        ASSERT_EQ(setup.size(), data->slots.size() - hints)
            << "every slot but the hints shows in the setup pose";
        // Gives the largest corner movement of any shown slot away from the setup pose. Every
        // shown name is looked up with at(), which throws when the setup pose lacks it, so an
        // action that shows a hint slot fails the test instead of being ignored.
        auto farthest = [&](const engine::Animation* a, float time) {
            double most = 0;
            for (const auto& [name, where] : pose(s, a, time))
                most = std::max(most, distance(where, setup.at(name)));
            return most;
        };
        for (const char* action : {"anim1", "anim2", "anim3"}) {
            const engine::Animation* a = data->findAnimation(action);
            ASSERT_NE(a, nullptr);
            double most = 0;
            // The pose is sampled every 0.05 s, about 21 poses for an action of one second.
            // Repeated float steps may miss the exact end, so the last frame is measured on its
            // own below.
            for (float t = 0; t <= a->duration; t += 0.05f) most = std::max(most, farthest(a, t));
            EXPECT_GT(most, 20.0) << action << " must visibly move the character";
            EXPECT_LT(farthest(a, a->duration), 1.0) << action << " loops without a jump";
        }
        const engine::Animation* idle = data->findAnimation("stop");
        ASSERT_NE(idle, nullptr);
        EXPECT_LT(farthest(idle, idle->duration), 0.5) << "the picture list holds the idle's last frame";

        const engine::Animation* blink = data->findAnimation("act0");
        ASSERT_NE(blink, nullptr);
        const auto open = pose(s, blink, blink->duration);
        // Exactly one slot must show, because the names and heights below are taken from the first
        // entry of the map. The same is asserted for every sample in the loop.
        ASSERT_EQ(open.size(), 1u) << "the eye skeleton shows nothing but the eyes";
        const auto& [eyes, opened] = *open.begin();
        double narrowest = opened.height;
        // The steps are finer than for the actions because the eyes may be closed only briefly,
        // and a coarse step could jump over it. Eyes 40 units high when open must drop below 20 in
        // at least one sample.
        for (float t = 0; t <= blink->duration; t += 0.02f) {
            const auto shown = pose(s, blink, t);
            ASSERT_EQ(shown.size(), 1u);
            narrowest = std::min(narrowest, shown.begin()->second.height);
        }
        EXPECT_LT(narrowest, 0.5 * opened.height) << "the eyes close";
        EXPECT_LT(distance(opened, setup.at(eyes)), 0.5) << "and open where they sit";
    }
}

TEST_P(FollowPackTest, StepIntroductionsShowTheirPiecesAndEndWhereTheStepEngineDrawsThem) {
    for (int n : pictures()) {
        SCOPED_TRACE(pictureName(n));
        std::shared_ptr<const engine::SkeletonData> data = skeleton(n, "");
        ASSERT_NE(data, nullptr);
        engine::Skeleton s(data);
        const auto setup = pose(s, nullptr, 0);
        ASSERT_NE(data->findAnimation("act0"), nullptr);
        // The blinking piece is not named in any file read here; it is found as the one slot the
        // blink shows at its start.
        const auto blinking = pose(s, data->findAnimation("act0"), 0);
        ASSERT_EQ(blinking.size(), 1u);
        const std::string blinker = blinking.begin()->first;
        JsonConfig skin;
        skin.loadFile("spine_skin/skin_" + pictureName(n) + ".json", false);
        const std::vector<std::string> acts = strings(skin.get("acts"));
        const rapidjson::Value& steps = skin.get("steps");
        ASSERT_TRUE(steps.IsArray());
        // Each animation and the slots it shows: an introduction its step's pieces (and the blinking
        // piece), a line art or white shape animation the lines or shapes of the pieces shown so
        // far, the demonstration the hints of the first step's pieces.
        struct Shows {
            std::string animation;
            std::vector<std::string> slots;
            bool withBlinker;
        };
        std::vector<Shows> shows;
        std::vector<std::string> lines, shapes;
        // The loop stops at the shorter of the two lists so that neither is read past its end.
        // That there are enough introductions is checked by the test that loads the skeletons.
        for (rapidjson::SizeType k = 0; k < steps.Size() && k < acts.size(); ++k) {
            shows.push_back({acts[k], strings(steps[k]), true});
            for (const std::string& piece : strings(steps[k])) {
                // The two lists grow from step to step and are copied into each entry as they
                // stand. If step 1 draws pic_a and step 2 draws pic_b, "line1" must show line_a
                // alone, while "line2" must show line_a and line_b.
                lines.push_back(companion(piece, "line"));
                shapes.push_back(companion(piece, "fill"));
            }
            shows.push_back({"line" + std::to_string(k + 1), lines, false});
            shows.push_back({"fill" + std::to_string(k + 1), shapes, false});
        }
        std::map<std::string, std::string> pieceOfHint;
        // The demonstration is optional, so its animation decides whether hints are expected at
        // all. The map leads from a hint back to its piece, because a hint is hidden in the setup
        // pose and has no resting place of its own to compare with.
        if (data->findAnimation("add1_1")) {
            std::vector<std::string> hints;
            for (const std::string& piece : strings(steps[0])) {
                hints.push_back(companion(piece, "hint"));
                pieceOfHint[hints.back()] = piece;
            }
            shows.push_back({"add1_1", hints, false});
        }
        for (const Shows& expected : shows) {
            SCOPED_TRACE(expected.animation);
            const engine::Animation* a = data->findAnimation(expected.animation);
            ASSERT_NE(a, nullptr);
            // The step engine lays the skeleton under the step 0.8 s after the introduction starts.
            const float end = std::max(a->duration, 0.8f);
            std::set<std::string> shown;
            for (const auto& [name, where] : pose(s, a, end)) {
                shown.insert(name);
                // Hints show only here; they sit where their pieces do.
                const Placed& rest = setup.at(isHint(name) ? pieceOfHint.at(name) : name);
                EXPECT_LT(distance(where, rest), 0.5) << name << " rests where it is drawn";
                // The turn has a tighter limit than the corners give. On a piece whose corners lie
                // 20 units from its centre, half a unit of movement still allows about 1.4
                // degrees, which would show as a jump when the drawn piece replaces the animated
                // one.
                EXPECT_LT(std::fabs(angleGap(where.degrees, rest.degrees)), 0.1) << name;
            }
            // First every expected slot must show, then the loop below rejects anything extra. The
            // blinking piece is allowed in an introduction but not demanded, and it is not allowed
            // in the line, shape or demonstration animations.
            for (const std::string& slot : expected.slots) EXPECT_EQ(shown.count(slot), 1u) << slot;
            for (const std::string& name : shown) {
                const bool expectedSlot =
                    std::find(expected.slots.begin(), expected.slots.end(), name) != expected.slots.end();
                EXPECT_TRUE(expectedSlot || (expected.withBlinker && name == blinker))
                    << name << " shows too";
            }
        }
    }
}

TEST_P(FollowPackTest, AtlasDescriptionSkeletonAtlasSetupPoseAndSkinLayoutAgreePieceForPiece) {
    for (int n : pictures()) {
        SCOPED_TRACE(pictureName(n));
        const std::vector<Pic> list = pics(n);
        ASSERT_FALSE(list.empty());
        std::shared_ptr<const engine::Atlas> atlas =
            engine::Atlas::load(pack() + "boss/" + pictureName(n) + ".atlas");
        std::shared_ptr<const engine::Atlas> small =
            engine::Atlas::load(pack() + "boss/" + pictureName(n) + "_small.atlas");
        std::shared_ptr<const engine::SkeletonData> data = skeleton(n, "");
        ASSERT_TRUE(atlas && small && data);
        ImagePtr full = page(n);
        ImagePtr half = page(n, "_small");
        ASSERT_EQ(atlas->pages().size(), 1u);
        EXPECT_EQ(full->width(), atlas->pages()[0].width);
        EXPECT_EQ(full->height(), atlas->pages()[0].height);
        EXPECT_EQ(half->width(), full->width() / 2);
        EXPECT_EQ(half->height(), full->height() / 2);
        // Every piece a step draws has its line art and white shape; the first step's pieces also a
        // hint when the picture has a demonstration.
        std::set<std::string> drawnPieces;
        for (const auto& step : stepsOf(n)) drawnPieces.insert(step.begin(), step.end());
        const bool demonstrates = data->findAnimation("add1_1") != nullptr;
        // Example of the count: 8 pieces, 6 of them drawn in steps, and a first step of 2 pieces
        // with a demonstration make 8 + 2 * 6 + 2 = 22 regions. A region left over from an older
        // picture therefore fails, and so does a region without a slot of its own.
        const std::size_t hinted = demonstrates ? stepsOf(n).front().size() : 0;
        EXPECT_EQ(atlas->regions().size(), list.size() + 2 * drawnPieces.size() + hinted);
        EXPECT_EQ(data->slots.size(), atlas->regions().size());

        engine::Node* layout = engine::LayoutLoader::load("spine_skin/skin_" + pictureName(n) + ".csb");
        ASSERT_NE(layout, nullptr);
        engine::Node* panel = layout->getChildByName("Panel_root");
        ASSERT_NE(panel, nullptr);

        JsonConfig placement;
        const bool hasPlacement =
            engine::FileUtils::instance().isFileExist("boss/" + pictureName(n) + "_draw.json");
        if (hasPlacement) placement.loadFile("boss/" + pictureName(n) + "_draw.json", false);

        engine::Skeleton s(data);
        // This skeleton is never animated, so no reset is needed, but the world transforms must be
        // computed once before placed() reads the bones.
        s.updateWorldTransforms();
        for (const Pic& pic : list) {
            SCOPED_TRACE(pic.name);
            EXPECT_NE(pic.name.find("pic"), std::string::npos) << "the step engine stacks only \"pic\" names";
            const engine::AtlasRegion* region = atlas->findRegion(pic.name);
            const engine::AtlasRegion* preview = small->findRegion(pic.name);
            ASSERT_TRUE(region && preview);
            EXPECT_EQ(region->x, pic.x);
            EXPECT_EQ(region->y, pic.y);
            // The packed size is the rectangle on the page. A piece of 100 by 60 stored turned
            // reads 60 by 100 here, while region->width below is still 100, the size at which the
            // skeleton draws it.
            EXPECT_EQ(region->packedWidth(), pic.width);
            EXPECT_EQ(region->packedHeight(), pic.height);
            EXPECT_EQ(region->rotated, pic.turned);
            EXPECT_EQ(region->originalWidth, region->width) << "pieces are stored whole";
            // The preview's values are doubled instead of halving the full ones, so an odd number
            // on the full page fails: no whole number doubled gives 101.
            EXPECT_TRUE(preview->x * 2 == pic.x && preview->y * 2 == pic.y &&
                        preview->packedWidth() * 2 == pic.width &&
                        preview->packedHeight() * 2 == pic.height && preview->rotated == pic.turned);
            EXPECT_TRUE(pic.x >= 0 && pic.y >= 0 && pic.x + pic.width <= full->width() &&
                        pic.y + pic.height <= full->height());

            const int slot = data->findSlot(pic.name);
            ASSERT_GE(slot, 0);
            const RegionAttachment* attachment = data->slots[static_cast<std::size_t>(slot)].attachment;
            ASSERT_NE(attachment, nullptr);
            EXPECT_EQ(attachment->region().name, pic.name);
            const Placed drawn =
                placed(*attachment,
                       s.bones()[static_cast<std::size_t>(data->slots[static_cast<std::size_t>(slot)].bone)]);
            EXPECT_NEAR(drawn.width, region->width, 0.01) << "a page pixel is a skeleton unit";
            EXPECT_NEAR(drawn.height, region->height, 0.01);

            // The companions: the piece's rectangle and place, the fill just under the piece, the line
            // art just over it; ink only in the line art, white only in the fill.
            const bool drawnPiece = drawnPieces.count(pic.name) > 0;
            for (const char* word : {"line", "fill", "hint"}) {
                SCOPED_TRACE(word);
                const std::string name = companion(pic.name, word);
                // Line art and white shape are expected for each piece a step draws, a hint only
                // for pieces of the first step of a picture with a demonstration. The word is
                // compared as a std::string because == on two plain char pointers would compare
                // addresses, not text.
                const bool expected =
                    drawnPiece && (word != std::string("hint") || (demonstrates && [&] {
                                       const std::vector<std::string> first = stepsOf(n).front();
                                       return std::find(first.begin(), first.end(), pic.name) != first.end();
                                   }()));
                const engine::AtlasRegion* own = atlas->findRegion(name);
                const int ownSlot = data->findSlot(name);
                // Both directions count: a missing companion fails, and so does one that exists
                // for a piece no step draws.
                ASSERT_EQ(own != nullptr, expected);
                ASSERT_EQ(ownSlot >= 0, expected);
                if (!expected) continue;
                EXPECT_TRUE(own->packedWidth() == pic.width && own->packedHeight() == pic.height &&
                            own->rotated == pic.turned);
                const int offset = word == std::string("fill") ? -1 : 1;
                // Slots are drawn in index order, so a piece in slot 7 needs its fill in slot 6,
                // its line art in 8 and its hint in 9. Inserting any other slot into such a group
                // breaks the match.
                EXPECT_EQ(ownSlot, slot + (word == std::string("hint") ? 2 : offset));
                const auto& slotData = data->slots[static_cast<std::size_t>(ownSlot)];
                const RegionAttachment* shown = slotData.attachment;
                if (word == std::string("hint")) {
                    EXPECT_EQ(shown, nullptr) << "hints show only in the demonstration";
                    continue;
                }
                ASSERT_NE(shown, nullptr);
                const Placed at = placed(*shown, s.bones()[static_cast<std::size_t>(slotData.bone)]);
                EXPECT_LT(distance(at, drawn), 0.01);
                int opaque = 0, wrong = 0;
                for (int y = own->y; y < own->y + own->packedHeight(); ++y) {
                    for (int x = own->x; x < own->x + own->packedWidth(); ++x) {
                        const engine::Color4B c = full->pixelAt(x, y);
                        // Pixels below half alpha are the soft rim of the shape and are left out.
                        // Of the rest, a single one in the wrong colour fails, and the minimum of
                        // 200 keeps an empty region from passing.
                        if (c.a < 128) continue;
                        ++opaque;
                        const bool dark = c.r < 100 && c.g < 100 && c.b < 100;
                        const bool white = c.r == 255 && c.g == 255 && c.b == 255;
                        wrong += word == std::string("line") ? !dark : !white;
                    }
                }
                EXPECT_GT(opaque, 200);
                EXPECT_EQ(wrong, 0);
            }

            engine::Node* node = panel->getChildByName(pic.name);
            ASSERT_NE(node, nullptr);
            // The node's position is relative to the panel, so it is converted before it is
            // compared with the skeleton, whose root stands at the origin.
            const Vec2 centre = panel->convertToWorldSpace(node->position());
            EXPECT_NEAR(centre.x, drawn.centre.x, 0.05);
            EXPECT_NEAR(centre.y, drawn.centre.y, 0.05);
            // The layout turns the page's pixels clockwise; a region stored turned needs a quarter
            // turn back to show as the skeleton shows it.
            EXPECT_LT(std::fabs(angleGap(-node->rotation() - (pic.turned ? 90 : 0), drawn.degrees)), 0.05);
            if (hasPlacement) {
                // The piece's name is used twice, once for the slot and once for the attachment in
                // it. The stored point is offset by cx and cy: an x of 500 with a cx of 450 must
                // match a centre at 50.
                const rapidjson::Value& at =
                    placement.get("skins")["default"][pic.name.c_str()][pic.name.c_str()];
                EXPECT_NEAR(at["x"].GetDouble() - placement.get("cx").GetDouble(), centre.x, 0.05);
                EXPECT_NEAR(at["y"].GetDouble() - placement.get("cy").GetDouble(), centre.y, 0.05);
            }
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Touching is allowed: one from 0 with width 10 and one starting at
                // 10 share no pixel.
                const bool apart =
                    list[i].x + list[i].width <= list[j].x || list[j].x + list[j].width <= list[i].x ||
                    list[i].y + list[i].height <= list[j].y || list[j].y + list[j].height <= list[i].y;
                EXPECT_TRUE(apart) << list[i].name << " and " << list[j].name << " share page pixels";
            }
        }

        // The layout stacks the pieces in the skeleton's draw order, so the drawing looks the same.
        std::vector<std::string> stacked, drawOrder;
        for (engine::Node* child : panel->children()) {
            // The filter leaves out the panel's step views. Companion slots have had "pic"
            // replaced in their names, so the same filter on the slots leaves only the pieces, and
            // comparing the lists checks the order as well as the names.
            if (child->name().find("pic") != std::string::npos) stacked.push_back(child->name());
        }
        for (const auto& slot : data->slots) {
            if (slot.name.find("pic") != std::string::npos) drawOrder.push_back(slot.name);
        }
        EXPECT_EQ(stacked, drawOrder);

        JsonConfig skin;
        skin.loadFile("spine_skin/skin_" + pictureName(n) + ".json", false);
        const rapidjson::Value& steps = skin.get("steps");
        ASSERT_TRUE(steps.IsArray());
        EXPECT_TRUE(steps.Size() >= 3 && steps.Size() <= 6);
        EXPECT_TRUE(list.size() >= 5 && list.size() <= 14);
        EXPECT_GE(skin.get("percent").Size(), steps.Size());
        EXPECT_GE(skin.get("acts").Size(), steps.Size());
        std::set<std::string> names, drawnByStep;
        for (const Pic& pic : list) names.insert(pic.name);
        for (rapidjson::SizeType k = 0; k < steps.Size(); ++k) {
            EXPECT_GT(skin.get("percent")[k].GetInt(), 0);
            EXPECT_LE(skin.get("percent")[k].GetInt(), 100);
            for (const std::string& piece : strings(steps[k])) {
                EXPECT_EQ(names.count(piece), 1u) << piece;
                drawnByStep.insert(piece);
            }
            engine::Node* view = panel->getChildByName("Node_step" + std::to_string(k + 1));
            ASSERT_NE(view, nullptr) << "step " << k + 1;
            EXPECT_GE(view->scale(), 0.5f);
            // Placed as the step engine places the view, the step's pieces lie right of the scene's
            // buttons, left of the pen panel and above the step buttons.
            const float a = view->scale(), w = 1334, h = 750;
            const Vec2 q = panel->convertToWorldSpace(view->position());
            // The container is moved so that the view's point lands in the middle of the screen.
            // With a scale of 0.5 and q.x = 100, container.x is 667 - 0.5 * 767 = 283.5, and a
            // piece centred at 100 comes out at 283.5 + 0.5 * 767 = 667.
            const Vec2 container(w / 2 - a * (q.x + w / 2), h / 2 - a * (q.y + h / 2));
            for (const std::string& piece : strings(steps[k])) {
                const auto pic =
                    std::find_if(list.begin(), list.end(), [&](const Pic& p) { return p.name == piece; });
                ASSERT_NE(pic, list.end());
                engine::Node* node = panel->getChildByName(piece);
                ASSERT_NE(node, nullptr);
                const Vec2 centre = panel->convertToWorldSpace(node->position());
                const double turn = node->rotation() * M_PI / 180;
                // Half the width of the upright box around the turned rectangle; halfH is the same
                // for the height. A piece of 100 by 40 turned by 90 degrees gives 20 and 50. The
                // stored size is right here because the node's rotation applies to the pixels as
                // they lie on the page.
                const double halfW =
                    std::fabs(std::cos(turn)) * pic->width / 2 + std::fabs(std::sin(turn)) * pic->height / 2;
                const double halfH =
                    std::fabs(std::sin(turn)) * pic->width / 2 + std::fabs(std::cos(turn)) * pic->height / 2;
                const double x = container.x + a * (w / 2 + centre.x),
                             y = container.y + a * (h / 2 + centre.y);
                EXPECT_GE(x - a * halfW, 140) << piece << " under the scene's buttons in step " << k + 1;
                EXPECT_LE(x + a * halfW, 1118) << piece << " under the pen panel in step " << k + 1;
                EXPECT_GE(y - a * halfH, 130) << piece << " under the step buttons in step " << k + 1;
                EXPECT_LE(y + a * halfH, h) << piece << " off the top in step " << k + 1;
            }
        }
        // Together with the loop below, this sorts each piece into exactly one kind: drawn by a
        // step or kept by "noclear". A piece that is both fails here, one that is neither fails
        // below.
        for (const std::string& piece : strings(skin.get("noclear"))) {
            EXPECT_EQ(names.count(piece), 1u) << piece;
            EXPECT_EQ(drawnByStep.count(piece), 0u)
                << piece << " would lose its artwork when its step is left";
        }
        for (const std::string& piece : names) {
            const auto kept = strings(skin.get("noclear"));
            const bool isKept = std::find(kept.begin(), kept.end(), piece) != kept.end();
            EXPECT_TRUE(drawnByStep.count(piece) || isKept)
                << piece << " would vanish from the finished drawing";
        }
    }
}

TEST_P(FollowPackTest, PiecesPlacedAsTheStepEngineShowsThemMakeTheCharacterTheSkeletonDraws) {
    // Each piece as the step engine puts it on stage: the page's pixels of its rectangle, as they are
    // stored, centred on its layout node and turned by the node's rotation, stacked in layout order,
    // under the line art.
    // The character drawn by the skeleton must be the same picture, pixel for pixel but for the
    // smoothing along slanted edges. Both are written to $QZ_TEST_TMP/follow/ for a look.
    const char* tmp = std::getenv("QZ_TEST_TMP");
    // Without the variable the folder name stays empty, and the empty name is what later turns off
    // the writing of images.
    const std::string lookDir = tmp ? std::string(tmp) + "/follow/" : "";
    if (!lookDir.empty()) std::filesystem::create_directories(lookDir);
    // Both renderings are shifted by the same amount so that parts left of or below the skeleton's
    // root also fall inside the 1400 by 800 target.
    const Vec2 origin{700, 150};
    auto render = [](engine::Node* node, engine::RenderTarget& target) {
        // Clearing to full transparency lets the comparison recognise pixels nobody drew by their
        // alpha of 0. Each call uses its own renderer, so no commands from the first picture end
        // up in the second.
        target.clear({0, 0, 0, 0});
        engine::Renderer renderer;
        node->visit(renderer, engine::AffineTransform::identity());
        engine::CpuBackend::shared().execute(renderer.commands(), target);
    };
    for (int n : pictures()) {
        SCOPED_TRACE(pictureName(n));
        engine::Node* layout = engine::LayoutLoader::load("spine_skin/skin_" + pictureName(n) + ".csb");
        ASSERT_NE(layout, nullptr);
        engine::Node* panel = layout->getChildByName("Panel_root");
        ASSERT_NE(panel, nullptr);
        engine::RefPtr<engine::Node> stage(engine::Node::create());
        for (const Pic& pic : pics(n)) {
            engine::Node* node = panel->getChildByName(pic.name);
            ASSERT_NE(node, nullptr);
            // The sprite gets only the bare rectangle and is not told whether the region is stored
            // turned. The node's rotation already includes that quarter turn.
            engine::Sprite* piece = engine::Sprite::create(
                "boss/" + pictureName(n) + ".png",
                engine::Rect({float(pic.x), float(pic.y)}, {float(pic.width), float(pic.height)}));
            ASSERT_NE(piece, nullptr);
            piece->setPosition(origin + panel->convertToWorldSpace(node->position()));
            piece->setRotation(node->rotation());
            stage->addChild(piece);
        }
        // Over them, as the step engine lays it once every step is shown, the line art of them all.
        engine::SkeletonAnimation* lines = engine::SkeletonAnimation::create(
            "boss/" + pictureName(n) + ".json", "boss/" + pictureName(n) + ".atlas");
        ASSERT_NE(lines, nullptr);
        // The line animation of the last step shows the lines of every step so far, so a picture
        // with 4 steps needs "line4".
        lines->setAnimation(0, "line" + std::to_string(stepsOf(n).size()), false);
        lines->setPosition(origin);
        stage->addChild(lines);
        engine::SkeletonAnimation* character = engine::SkeletonAnimation::create(
            "boss/" + pictureName(n) + ".json", "boss/" + pictureName(n) + ".atlas");
        ASSERT_NE(character, nullptr);
        // The character is given no parent, so this reference is what holds it; the pieces and the
        // lines are held by the stage.
        engine::RefPtr<engine::Node> held(character);
        character->setPosition(origin);

        engine::RenderTarget pieces(1400, 800, false), skeleton(1400, 800, false);
        render(stage.get(), pieces);
        render(character, skeleton);
        int shown = 0, differ = 0;
        for (int y = 0; y < 800; ++y) {
            for (int x = 0; x < 1400; ++x) {
                const engine::Color4B a = pieces.pixelAt(x, y), b = skeleton.pixelAt(x, y);
                // Pixels empty in both renderings are not counted. Otherwise the large background
                // would hide differences in the figure, because the limit below is a share of the
                // pixels shown.
                if (a.a == 0 && b.a == 0) continue;
                ++shown;
                differ += std::abs(a.a - b.a) > 48 || std::abs(a.r - b.r) > 48 || std::abs(a.g - b.g) > 48 ||
                          std::abs(a.b - b.b) > 48;
            }
        }
        EXPECT_GT(shown, 50000);
        // Fewer than one pixel in 200 may differ: of 60000 shown, at most 299. A pixel counts as
        // different when any one channel is off by more than 48.
        EXPECT_LT(differ, shown / 200) << differ << " of " << shown << " pixels differ";
        if (!lookDir.empty()) {
            ImagePtr a(pieces.newImage()), b(skeleton.newImage());
            a->saveToFile(lookDir + pictureName(n) + "_pieces.png");
            b->saveToFile(lookDir + pictureName(n) + "_skeleton.png");
        }
    }
}

TEST_P(FollowPackTest, PagesHoldOutlinedColouredPiecesWithWhiteAreasOnTransparency) {
    for (int n : pictures()) {
        SCOPED_TRACE(pictureName(n));
        ImagePtr image = page(n);
        ASSERT_FALSE(image->isEmpty());
        int white = 0;
        for (const Pic& pic : pics(n)) {
            SCOPED_TRACE(pic.name);
            int counted = 0, ink = 0, edge = 0;
            for (int y = pic.y; y < pic.y + pic.height; ++y) {
                for (int x = pic.x; x < pic.x + pic.width; ++x) {
                    const engine::Color4B c = image->pixelAt(x, y);
                    const bool border =
                        x == pic.x || y == pic.y || x == pic.x + pic.width - 1 || y == pic.y + pic.height - 1;
                    // The outermost row and column of each rectangle must be fully transparent,
                    // and even a faint pixel counts. The margin shows that the artwork ended
                    // inside its rectangle.
                    if (border) edge += c.a != 0;
                    if (c.a == 0) continue;
                    const bool isWhite = c.r == 255 && c.g == 255 && c.b == 255;
                    white += isWhite && c.a == 255;
                    // The pixels the coverage check counts: opaque, not pure white.
                    counted += !isWhite;
                    // Ink is fully opaque with its brightest channel below 100, so (99, 20, 30)
                    // counts and (100, 20, 30) does not. Soft edge pixels are left out.
                    ink += c.a == 255 && std::max({c.r, c.g, c.b}) < 100;
                }
            }
            EXPECT_EQ(edge, 0) << "artwork touching its rectangle's edge was cut off";
            EXPECT_GT(counted, 200) << "coverage needs coloured pixels to count";
            EXPECT_GT(ink, 100) << "every piece has its dark outline";
        }
        // White is added up over the whole picture, so a single piece may have none, while colour
        // and ink are demanded of each piece above.
        EXPECT_GT(white, 1000) << "white areas stay under the strokes";
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{0, 0},
                                              {image->width() - 1, 0},
                                              {0, image->height() - 1},
                                              {image->width() - 1, image->height() - 1}}) {
            EXPECT_EQ(image->pixelAt(x, y).a, 0) << "the page is transparent between pieces";
        }
    }
}

TEST_P(FollowPackTest, TheOptionalPartsOfThePictureFilesAreEachUsedBySomePicture) {
    int placement = 0, headLeft = 0, noEyes = 0, kept = 0, slanted = 0, turned = 0, demonstration = 0;
    // This goes through the whole catalogue and not pictures(), since an option may be used by any
    // listed picture, not just by one the update adds. Every listed picture's files must therefore
    // be in the pack under test.
    for (int n : listed("data/follow.json")) {
        JsonConfig skin;
        skin.loadFile("spine_skin/skin_" + pictureName(n) + ".json", false);
        placement += engine::FileUtils::instance().isFileExist("boss/" + pictureName(n) + "_draw.json");
        headLeft += skin.has("headleft");
        // The key must be present and 0; a picture without it does not count as having no eyes.
        noEyes += skin.has("haseye") && skin.getKey("haseye", 1) == 0;
        kept += !strings(skin.get("noclear")).empty();
        // Turned regions and slanted nodes are counted per piece, the other options once per
        // picture.
        for (const Pic& pic : pics(n)) turned += pic.turned;
        engine::Node* layout = engine::LayoutLoader::load("spine_skin/skin_" + pictureName(n) + ".csb");
        ASSERT_NE(layout, nullptr);
        for (engine::Node* child : layout->getChildByName("Panel_root")->children()) {
            // A quarter turn in either direction leaves no remainder, so it is not a slant; 30 and
            // -30 both are.
            slanted += std::fmod(child->rotation(), 90.0f) != 0.0f;
        }
        std::shared_ptr<const engine::SkeletonData> data = skeleton(n, "");
        ASSERT_NE(data, nullptr);
        demonstration += data->findAnimation("add1_1") != nullptr;
    }
    EXPECT_GT(placement, 0) << "a placement file";
    EXPECT_GT(headLeft, 0) << "a character facing left";
    EXPECT_GT(noEyes, 0) << "a picture without the eye skeleton";
    EXPECT_GT(kept, 0) << "pieces whose artwork stays";
    EXPECT_GT(slanted, 0) << "a piece drawn at a slant";
    EXPECT_GT(turned, 0) << "a region stored turned";
    EXPECT_GE(slanted + turned, 4) << "a few pieces turned in the layout or on the page";
    EXPECT_GT(demonstration, 0) << "a first step with its demonstration";
}

// The generated names end in "/Shipped" and "/Update". GoogleTest needs these to be unique and
// made of letters, digits or underscores, so a further pack needs a name of that kind. The
// parameters store only the addresses of the path constants, which pack() reads when a test runs.
INSTANTIATE_TEST_SUITE_P(, FollowPackTest,
                         ::testing::Values(PackUnderTest{"Shipped", &kShippedPack},
                                           PackUnderTest{"Update", &kUpdateFiles}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
