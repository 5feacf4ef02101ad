// The pack's scene and dialog layouts, loaded with the game's layout loader: each loads without a
// complaint; every widget a scene looks up is there, of the kind the scene uses it as and where the
// scene expects it; every picture a layout names is in the pack; pens and paint pots carry distinct
// colours; and everything a child touches is on the screen, large enough and not under another button.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "tests/support/EngineSandbox.h"

namespace {

const std::string kPack = std::string(QZ_PACK_DIR) + "/";
constexpr float kCanvasWidth = 1334.0f;
constexpr float kCanvasHeight = 750.0f;

// What a scene does with a widget decides what it must be.
enum class Kind {
    Widget,      // positions, clicks, showing and hiding
    Panel,       // a container
    Image,       // the scene replaces its picture
    LoadingBar,  // the scene drives its percent
    Sprite,      // the scene gives it a picture file (not a widget: found as a plain child)
};

struct Name {
    std::string name;
    Kind kind;
    // Where the scene finds it: "" anywhere under "Panel_root", otherwise the name of its parent.
    std::string parent;
    // The scene compares touches or places things in scene coordinates with the widget's position,
    // so its parent must sit at the scene origin, unscaled and unturned.
    bool sceneSpace = false;
    // A tap target: the least width and height a child's finger needs (0: not a target).
    float minWidth = 0, minHeight = 0;
};

// 9 mm on a 6-inch phone is about 88 design points; the main buttons get a little more.
constexpr float kTarget = 90;
// Ten pens and the eraser share one column of the 750-point screen, so they are wide, not tall.
constexpr float kPenWidth = 150, kPenHeight = 60;

Name widget(const std::string& name) { return {name, Kind::Widget, ""}; }
Name button(const std::string& name) { return {name, Kind::Widget, "", false, kTarget, kTarget}; }
Name imageButton(const std::string& name) { return {name, Kind::Image, "", false, kTarget, kTarget}; }
Name panel(const std::string& name, const std::string& parent = "") { return {name, Kind::Panel, parent}; }

// The undo and redo buttons of the three drawing scenes.
void addUndoButtons(std::vector<Name>& names) {
    names.push_back(panel("Panel_history"));
    names.push_back(button("Button_undo"));
    names.push_back(button("Button_redo"));
}

void addPens(std::vector<Name>& names, int count, float minWidth, float minHeight) {
    for (int k = 1; k <= count; ++k) {
        names.push_back({"Image_pen" + std::to_string(k), Kind::Widget, "", true, minWidth, minHeight});
    }
}

std::vector<Name> penPanelNames() {
    std::vector<Name> names = {panel("Panel_pen")};
    addPens(names, 10, kPenWidth, kPenHeight);
    names.push_back({"Image_erase", Kind::Widget, "", false, kPenWidth, kPenHeight});
    return names;
}

struct LayoutNames {
    std::string layout;
    std::vector<Name> names;
};

// Every name each scene looks up in its layout.
std::vector<LayoutNames> sceneNames() {
    std::vector<LayoutNames> table;

    std::vector<Name> home = {panel("Panel_root", "Scene"), widget("Image_title"), imageButton("Image_sound"),
                              {"Button_gallery", Kind::Widget, "Panel_root", false, kTarget, kTarget}};
    for (const char* slot : {"Image_follow", "Image_draw", "Image_fill"}) {
        home.push_back({slot, Kind::Widget, "", true, kTarget, kTarget});
    }
    for (int k = 1; k <= 3; ++k) home.push_back({"Image_makeup" + std::to_string(k), Kind::Widget, "", true});
    table.push_back({"select_scene.csb", home});

    table.push_back({"close_dlg.csb", {panel("Panel_root", "Scene"), button("Image_ok"), button("Image_cancel")}});

    std::vector<Name> list = {panel("Panel_root", "Scene"), button("Image_back"), button("Button_gallery"),
                              panel("Panel_code")};
    for (int k = 1; k <= 5; ++k) list.push_back(imageButton("Image_sort" + std::to_string(k)));
    table.push_back({"follow_select_scene.csb", list});

    std::vector<Name> follow = {panel("Panel_root", "Scene"), button("Button_reset"), imageButton("Image_back"),
                                button("Image_delete"), widget("Panel_acts"), widget("Panel_step_ctl"),
                                button("Button_last"), button("Button_next"), button("Image_confirm_over")};
    for (int k = 1; k <= 3; ++k) follow.push_back(button("Button_" + std::to_string(k)));
    for (const Name& name : penPanelNames()) follow.push_back(name);
    addUndoButtons(follow);
    table.push_back({"follow_scene.csb", follow});

    table.push_back({"fill_select_scene.csb",
                     {panel("Panel_root", "Scene"), panel("Panel_code"), button("Image_back"),
                      button("Button_gallery")}});

    std::vector<Name> colouring = {panel("Panel_root", "Scene"), panel("Panel_code", "Panel_root"),
                                   button("Image_back"), button("Image_save"), button("Image_bigger"),
                                   button("Image_smaller")};
    addPens(colouring, 12, kTarget, kTarget);
    addUndoButtons(colouring);
    table.push_back({"fillcolor_scene.csb", colouring});

    std::vector<Name> draw = {panel("Panel_root", "Scene"), button("Image_back"), button("Button_save")};
    for (const Name& name : penPanelNames()) draw.push_back(name);
    addUndoButtons(draw);
    draw.push_back(button("Button_newpage"));
    table.push_back({"draw_scene.csb", draw});

    std::vector<Name> gallery = {panel("Panel_root", "Scene"), panel("Panel_code"), button("Image_back"),
                                 panel("Panel_detail"),
                                 {"Image_view_back", Kind::Widget, "Panel_detail", false, kTarget, kTarget},
                                 {"Image_delete", Kind::Widget, "Panel_detail", false, kTarget, kTarget},
                                 {"Sprite_view", Kind::Sprite, "Panel_detail"},
                                 // Shown by the scene when they apply.
                                 {"Button_play", Kind::Widget, "Panel_detail", false, kTarget, kTarget},
                                 {"Button_continue", Kind::Widget, "Panel_detail", false, kTarget, kTarget}};
    // The tabs are the mode characters at half size: smaller, but still a good handful.
    for (const char* slot : {"Image_follow", "Image_draw", "Image_fill"}) {
        gallery.push_back({slot, Kind::Widget, "", true, 100, 100});
    }
    table.push_back({"gallery_scene.csb", gallery});

    table.push_back({"update_window.csb",
                     {panel("Panel_root", "Scene"),
                      {"LoadingBar_1", Kind::LoadingBar, ""},
                      button("Image_confirm"), button("Image_cancel"), widget("Image_tipask"),
                      widget("Image_tipwait"), widget("Image_loadbg")}});
    return table;
}

bool isKind(const engine::Node* node, Kind kind) {
    switch (kind) {
        case Kind::Widget: return dynamic_cast<const engine::Widget*>(node) != nullptr;
        case Kind::Panel: return dynamic_cast<const engine::Panel*>(node) != nullptr;
        case Kind::Image: return dynamic_cast<const engine::ImageView*>(node) != nullptr;
        case Kind::LoadingBar: return dynamic_cast<const engine::LoadingBar*>(node) != nullptr;
        case Kind::Sprite: return dynamic_cast<const engine::Sprite*>(node) != nullptr;
    }
    return false;
}

// The node's content rectangle on the screen.
engine::Rect screenRect(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->nodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

bool shownWithItsAncestors(const engine::Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void collectNodes(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
    for (engine::Node* child : node->children()) collectNodes(child, out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every picture or sheet file an entry names, with the entry's name, through the whole tree.
void collectPictures(const rapidjson::Value& entry, std::vector<std::pair<std::string, std::string>>& out) {
    const std::string name = entry.HasMember("name") && entry["name"].IsString() ? entry["name"].GetString() : "";
    for (const char* key : {"texture", "pressedTexture", "disabledTexture", "plist"}) {
        if (entry.HasMember(key) && entry[key].IsString()) out.emplace_back(name, entry[key].GetString());
    }
    if (entry.HasMember("children") && entry["children"].IsArray()) {
        for (const rapidjson::Value& child : entry["children"].GetArray()) collectPictures(child, out);
    }
}

class LayoutPackTest : public ::testing::Test {
protected:
    qztest::EngineSandbox sandbox_;  // first in, last out: a fresh engine for each test

    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        engine::FileUtils::instance().setAssetsRoot(kPack);
    }
    void TearDown() override {
        engine::setLogCapture(false);
        engine::setLogToStderr(true);
    }

    // The layout, or a failure naming it.
    static engine::Node* load(const std::string& layout) {
        engine::Node* root = engine::LayoutLoader::load(layout);
        EXPECT_NE(root, nullptr) << layout << " does not load";
        return root;
    }
    static engine::Node* find(engine::Node* root, const Name& name) {
        return name.kind == Kind::Sprite || name.name == "Panel_root" ? root->findDescendantByName(name.name)
                                                                      : engine::findWidgetByName(root, name.name);
    }
};

TEST_F(LayoutPackTest, EveryLayoutLoadsWithoutAComplaint) {
    for (const LayoutNames& entry : sceneNames()) {
        engine::clearCapturedLog();
        ASSERT_NE(load(entry.layout), nullptr);
        // A bad key, an unknown type or a missing picture each log a line.
        for (const std::string& line : engine::capturedLogLines()) {
            ADD_FAILURE() << entry.layout << ": " << line;
        }
    }
}

TEST_F(LayoutPackTest, EveryNameTheScenesLookUpIsThereAsWhatTheSceneUsesItFor) {
    for (const LayoutNames& entry : sceneNames()) {
        engine::Node* root = load(entry.layout);
        ASSERT_NE(root, nullptr);
        for (const Name& name : entry.names) {
            SCOPED_TRACE(entry.layout + ": " + name.name);
            engine::Node* node = find(root, name);
            ASSERT_NE(node, nullptr) << "missing";
            EXPECT_TRUE(isKind(node, name.kind)) << "of the wrong kind";
            if (!name.parent.empty()) {
                const std::string parent = node->parent() == root ? "Scene" : node->parent()->name();
                EXPECT_EQ(parent, name.parent);
            }
            if (name.sceneSpace) {
                const engine::AffineTransform toScreen = node->parent()->nodeToWorldTransform();
                EXPECT_TRUE(toScreen == engine::AffineTransform::identity()) << "its parent is moved or scaled";
            }
        }
    }
}

TEST_F(LayoutPackTest, TheDeleteButtonOfAGuidedDrawingIsHiddenUntilTheGalleryShowsIt) {
    // The scene only ever makes it visible (when opened from the gallery), never hides it.
    engine::Node* root = load("follow_scene.csb");
    ASSERT_NE(root, nullptr);
    engine::Widget* remove = engine::findWidgetByName(root, "Image_delete");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isVisible());
}

TEST_F(LayoutPackTest, PensAndPaintPotsCarryDistinctColoursAndThePensShareOneColumn) {
    struct Set {
        const char* layout;
        int count;
        bool sharedColumn;  // the pen panel puts every pen back at the last pen's x
    };
    for (const Set& set : {Set{"draw_scene.csb", 10, true}, Set{"follow_scene.csb", 10, true},
                           Set{"fillcolor_scene.csb", 12, false}}) {
        SCOPED_TRACE(set.layout);
        engine::Node* root = load(set.layout);
        ASSERT_NE(root, nullptr);
        std::vector<engine::Color3B> colours;
        std::set<float> columns;
        for (int k = 1; k <= set.count; ++k) {
            engine::Widget* pen = engine::findWidgetByName(root, "Image_pen" + std::to_string(k));
            ASSERT_NE(pen, nullptr) << k;
            engine::Node* paint = pen->getChildByName("Image_color");
            ASSERT_NE(paint, nullptr) << "Image_pen" << k << " has no Image_color";
            colours.push_back(paint->color());
            columns.insert(pen->position().x);
        }
        if (set.sharedColumn) {
            EXPECT_EQ(columns.size(), 1u) << "the pens are not in one column";
        }
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // White paints a region without counting as filled, and vanishes on the white page.
            EXPECT_FALSE(colours[i] == engine::Color3B::white()) << "Image_pen" << i + 1 << " is white";
            for (std::size_t j = i + 1; j < colours.size(); ++j) {
                const int apart = std::abs(colours[i].r - colours[j].r) + std::abs(colours[i].g - colours[j].g) +
                                  std::abs(colours[i].b - colours[j].b);
                EXPECT_GE(apart, 90) << "Image_pen" << i + 1 << " and Image_pen" << j + 1 << " look alike";
            }
        }
    }
}

TEST_F(LayoutPackTest, EveryPictureALayoutNamesIsInThePack) {
    for (const LayoutNames& entry : sceneNames()) {
        rapidjson::Document document;
        document.Parse(readFile(kPack + entry.layout).c_str());
        ASSERT_TRUE(document.IsObject() && document.HasMember("root")) << entry.layout;
        std::vector<std::pair<std::string, std::string>> pictures;
        collectPictures(document["root"], pictures);
        EXPECT_FALSE(pictures.empty()) << entry.layout;
        for (const auto& [name, file] : pictures) {
            EXPECT_TRUE(std::filesystem::is_regular_file(kPack + file))
                << entry.layout << ": " << name << " names " << file << ", which is not in the pack";
        }
    }
}

TEST_F(LayoutPackTest, EverythingLiesOnTheScreenAndEveryButtonIsAGoodTargetOfItsOwn) {
    const engine::Rect screen(0, 0, kCanvasWidth, kCanvasHeight);
    for (const LayoutNames& entry : sceneNames()) {
        engine::Node* root = load(entry.layout);
        ASSERT_NE(root, nullptr);

        std::vector<engine::Node*> nodes;
        collectNodes(root, nodes);
        for (const engine::Node* node : nodes) {
            const engine::Rect rect = screenRect(node);
            // Half a point of slack for rounding at the edges.
            EXPECT_TRUE(rect.minX() >= -0.5f && rect.minY() >= -0.5f && rect.maxX() <= kCanvasWidth + 0.5f &&
                        rect.maxY() <= kCanvasHeight + 0.5f)
                << entry.layout << ": " << node->name() << " reaches off the screen";
        }

        std::vector<std::pair<std::string, engine::Rect>> shownTargets;
        for (const Name& name : entry.names) {
            if (name.minWidth <= 0) continue;
            engine::Node* node = find(root, name);
            ASSERT_NE(node, nullptr) << entry.layout << ": " << name.name;
            const engine::Rect rect = screenRect(node);
            EXPECT_TRUE(rect.size.width >= name.minWidth && rect.size.height >= name.minHeight)
                << entry.layout << ": " << name.name << " is only " << rect.size.width << " x "
                << rect.size.height;
            EXPECT_TRUE(screen.containsPoint({rect.midX(), rect.midY()})) << entry.layout << ": " << name.name;
            if (shownWithItsAncestors(node)) shownTargets.emplace_back(name.name, rect);
        }
        // Two buttons shown at once must not overlap, or a tap on one may land on the other.
        for (std::size_t i = 0; i < shownTargets.size(); ++i) {
            for (std::size_t j = i + 1; j < shownTargets.size(); ++j) {
                const engine::Rect& a = shownTargets[i].second;
                const engine::Rect& b = shownTargets[j].second;
                const bool overlap =
                    a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
                EXPECT_FALSE(overlap) << entry.layout << ": " << shownTargets[i].first << " overlaps "
                                      << shownTargets[j].first;
            }
        }
    }
}

}  // namespace
