// The layout loader: a file written here comes back as the tree it describes; bad files and bad
// values are logged and never crash; missing pictures still load; the preview draws a layout.
#include "UiFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPreview.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace qztest {
namespace {

using engine::Color3B;
using engine::LayoutLoader;
using engine::Node;
using engine::Size;
using engine::Vec2;

// A sheet with a single 8 x 6 frame. It names its picture without a folder, although the picture
// is written to ui/sheet.png beside the plist, and that picture is 16 x 16, so the frame's size
// cannot be mistaken for the whole picture's.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>dot.png</key><dict>
      <key>frame</key><string>{{0,0},{8,6}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{8,6}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

// The usual path through these tests is to write a file, load it, look nodes up by name and then
// call takeLayoutLines() for what the loader logged. Tests that loop over cases rely on that call
// to empty the log, since each case counts only its own lines.
class LayoutLoaderTest : public UiTest {
protected:
    // Loads `json` as the file "ui/test.csb".
    Node* loadText(const std::string& json) {
        // The same path is overwritten for each load, so tests that loop over several texts also
        // depend on the loader reading the file again each time.
        writeFile("ui/test.csb", json);
        return LayoutLoader::load("ui/test.csb");
    }
    // A layout whose root holds one entry with the given keys.
    Node* loadEntry(const std::string& keys) {
        // The keys are pasted in after the entry's name, so they must be a non-empty list of JSON
        // members without outer braces or a trailing comma. The root has no name here.
        return loadText(R"({"version": 1, "root": {"type": "Node", "children": [{"name": "it", )" + keys +
                        "}]}}");
    }
    template <typename T>
    static T* get(Node* root, const std::string& name) {
        // The result is null when the tree is null, when no node has the name and when the node
        // has another type, so a single ASSERT_NE after the call covers all three.
        Node* node = root ? root->findDescendantByName(name) : nullptr;
        return dynamic_cast<T*>(node);
    }
};

TEST_F(LayoutLoaderTest, AFileComesBackAsTheTreeItDescribes) {
    // The pictures and the sheet have to exist before the load. Their sizes differ, which lets the
    // size checks below tell which one a node took.
    writeSolidPng("ui/red.png", 30, 20, kRed);
    writeSolidPng("ui/white.png", 12, 12, kWhite);
    writeSolidPng("ui/sheet.png", 16, 16, kBlue);
    writeFile("ui/sheet.plist", kSheet);
    Node* root = loadText(R"({
      "version": 1,
      "comment": "unknown keys are ignored",
      "root": {"type": "Node", "name": "Scene", "size": [1334, 750], "children": [
        {"type": "Panel", "name": "Panel_root", "size": [1334, 750], "bgColor": "#102030", "bgOpacity": 128,
         "clipping": true, "children": [
          {"type": "ImageView", "name": "Image_pen1", "texture": "ui/red.png", "position": [100, 200],
           "anchor": [0.25, 1], "scale": 0.5, "rotation": 30, "touchEnabled": true, "z": 2, "children": [
            {"type": "ImageView", "name": "Image_color", "texture": "ui/white.png", "color": [12, 34, 56],
             "size": [40, 10], "capInsets": [2, 2, 8, 8]}
          ]},
          {"type": "Button", "name": "Button_next", "texture": "ui/red.png", "pressedTexture": "ui/white.png",
           "text": "Go", "fontSize": 30, "textColor": "#FF8000", "tag": 7, "z": -1, "enabled": false,
           "bright": false, "pressedZoom": 0.1},
          {"type": "Text", "name": "Text_title", "text": "Hello", "fontSize": 20, "align": "center",
           "valign": "bottom", "size": [200, 40], "textColor": [1, 2, 3], "opacity": 100, "visible": false},
          {"type": "LoadingBar", "name": "LoadingBar_1", "texture": "ui/red.png", "percent": 40,
           "direction": "rightToLeft", "scale": [2, 3]},
          {"type": "Sprite", "name": "Sprite_view", "frame": "dot.png", "plist": "ui/sheet.plist",
           "position": [5, 6]},
          {"type": "Node", "name": "Node_step1", "position": [-10, 5.5], "scale": [2, 3]}
        ]}
      ]}
    })");
    ASSERT_NE(root, nullptr);
    // Besides showing that every value was accepted, this checks that an unknown key such as
    // "comment" is skipped without a log line.
    EXPECT_TRUE(takeLayoutLines().empty());
    EXPECT_EQ(root->name(), "Scene");
    EXPECT_EQ(root->contentSize(), Size(1334, 750));

    auto* panel = get<engine::Panel>(root, "Panel_root");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), root);
    // The entry gives no anchor: a panel defaults to its bottom-left corner, while the image and
    // sprite checked below default to their centre.
    EXPECT_EQ(panel->anchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(panel->hasBackgroundColor());
    EXPECT_EQ(panel->backgroundColor(), Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(panel->backgroundOpacity(), 128);
    EXPECT_TRUE(panel->isClippingEnabled());
    // The children are the file's entries, in the file's order (the z-orders only decide drawing).
    std::vector<std::string> names;
    for (Node* child : panel->children()) names.push_back(child->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Image_pen1", "Button_next", "Text_title", "LoadingBar_1",
                                               "Sprite_view", "Node_step1"}));

    auto* pen = get<engine::ImageView>(root, "Image_pen1");
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->position(), Vec2(100, 200));
    EXPECT_EQ(pen->anchorPoint(), Vec2(0.25f, 1));
    EXPECT_EQ(pen->contentSize(), Size(30, 20)) << "no size given: the picture's";
    // A single number scales both axes; the two-number form, used for the loading bar and the last
    // node, sets them separately.
    EXPECT_EQ(pen->scaleX(), 0.5f);
    EXPECT_EQ(pen->scaleY(), 0.5f);
    EXPECT_EQ(pen->rotation(), 30.0f);
    EXPECT_EQ(pen->localZOrder(), 2);
    EXPECT_TRUE(pen->isTouchEnabled());
    EXPECT_EQ(pen->imageName(), "ui/red.png");
    // Searched from the image instead of the root, so the lookup succeeds only if the nested entry
    // ended up below its parent.
    auto* swatch = get<engine::ImageView>(pen, "Image_color");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->parent(), pen);
    EXPECT_EQ(swatch->color(), Color3B(12, 34, 56));
    // The picture is 12 x 12. Had the texture been applied after the size and resized the widget,
    // this would be 12 x 12 too.
    EXPECT_EQ(swatch->contentSize(), Size(40, 10)) << "a given size is kept";
    // In a 12-texel picture, insets that start at 2 and span 8 leave 2 texels of border on either
    // side.
    EXPECT_EQ(swatch->capInsets(), engine::Rect(2, 2, 8, 8));
    EXPECT_EQ(swatch->anchorPoint(), Vec2(0.5f, 0.5f));
    // Without the "touchEnabled" key an image ignores touches, whereas the button below, which has
    // no such key either, accepts them.
    EXPECT_FALSE(swatch->isTouchEnabled());

    auto* button = get<engine::Button>(root, "Button_next");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->tag(), 7);
    EXPECT_EQ(button->localZOrder(), -1);
    EXPECT_TRUE(button->isTouchEnabled());
    // "enabled" and "bright" are independent of the touch switch, which stays on even though both
    // of them are false.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isBright());
    EXPECT_EQ(button->normalImageName(), "ui/red.png");
    EXPECT_EQ(button->pressedImageName(), "ui/white.png");
    EXPECT_EQ(button->disabledImageName(), "");
    // 0.1 has no exact binary form, so it is compared with a tolerance; values such as 0.5, 0.25
    // and 5.5 are exact and can use EXPECT_EQ.
    EXPECT_FLOAT_EQ(button->pressedZoom(), 0.1f);
    EXPECT_EQ(button->titleText(), "Go");
    ASSERT_NE(button->titleLabel(), nullptr);
    EXPECT_EQ(button->titleLabel()->systemFontSize(), 30.0f);
    // Six hex digits are three channels: FF, 80 and 00 become 255, 128 and 0, and alpha is filled
    // in as 255. The text entry below gives its colour as an array instead; both forms are
    // accepted.
    EXPECT_EQ(button->titleLabel()->textColor(), engine::Color4B(255, 128, 0, 255));

    auto* text = get<engine::Text>(root, "Text_title");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(text->fontSize(), 20.0f);
    EXPECT_EQ(text->textColor(), Color3B(1, 2, 3));
    EXPECT_EQ(text->horizontalAlignment(), engine::TextHAlign::Center);
    EXPECT_EQ(text->verticalAlignment(), engine::TextVAlign::Bottom);
    EXPECT_EQ(text->contentSize(), Size(200, 40));
    EXPECT_EQ(text->label()->dimensions(), Size(200, 40)) << "the text is laid out in the given area";
    EXPECT_EQ(text->opacity(), 100);
    EXPECT_FALSE(text->isVisible());

    auto* bar = get<engine::LoadingBar>(root, "LoadingBar_1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->percent(), 40.0f);
    EXPECT_EQ(bar->direction(), engine::LoadingBar::Direction::RightToLeft);
    EXPECT_EQ(bar->scaleX(), 2.0f);
    EXPECT_EQ(bar->scaleY(), 3.0f);

    auto* sprite = get<engine::Sprite>(root, "Sprite_view");
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->texture(), nullptr) << "the frame comes from the sheet the entry names";
    // The size is that of the frame, not of the 16 x 16 sheet it is cut from.
    EXPECT_EQ(sprite->contentSize(), Size(8, 6));
    EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));

    Node* step = root->findDescendantByName("Node_step1");
    ASSERT_NE(step, nullptr);
    // An entry of type "Node" becomes a plain node, so the cast to Widget has to give null.
    EXPECT_EQ(dynamic_cast<engine::Widget*>(step), nullptr);
    EXPECT_EQ(step->position(), Vec2(-10, 5.5f));
    EXPECT_EQ(step->scaleX(), 2.0f);
    EXPECT_EQ(step->scaleY(), 3.0f);
}

TEST_F(LayoutLoaderTest, AMissingPictureStillLoadsAndKeepsNameAndSize) {
    Node* root =
        loadEntry(R"("type": "ImageView", "texture": "ui/gone.png", "size": [40, 30], "position": [20, 15])");
    ASSERT_NE(root, nullptr);
    auto* image = get<engine::ImageView>(root, "it");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->contentSize(), Size(40, 30));
    EXPECT_EQ(image->imageFrame(), nullptr);
    EXPECT_TRUE(takeLayoutLines().empty()) << "the picture's own loader reports it";

    draw(root, 60, 40);
    // Every fifth pixel is enough to catch a placeholder, since the image would cover x 0 to 40
    // and y 0 to 30. ASSERT stops at the first wrong pixel instead of reporting each one.
    for (int y = 0; y < 40; y += 5) {
        for (int x = 0; x < 60; x += 5) ASSERT_EQ(pixel(x, y), kClear);
    }
    // It still takes touches where it would be.
    scene_->addChild(root);
    // Images do not take touches by default. The point touched below, (20, 15), is the image's
    // centre, and a click needs both the Began and the Ended phase.
    image->setTouchEnabled(true);
    int clicks = 0;
    image->setClickCallback([&](engine::Widget*) { ++clicks; });
    touch(engine::TouchPhase::Began, {20, 15});
    touch(engine::TouchPhase::Ended, {20, 15});
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutLoaderTest, ABadFileLoadsAsNullWithOneLine) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file at all
        const char* logged;
    };
    // The cases fail at successive stages: finding the file, parsing it, the type of the top
    // value, the version and then the root. The version cases contain an acceptable root and the
    // root cases a valid version, so only one thing is wrong in each.
    const Case cases[] = {
        {"missing file", nullptr, "cannot find"},
        {"empty file", "", "not valid JSON"},
        {"truncated JSON", R"({"version": 1, "root": {"type": "Node")", "not valid JSON"},
        {"not an object", "[1, 2]", "must hold an object"},
        {"no version", R"({"root": {}})", "\"version\""},
        {"a later version", R"({"version": 2, "root": {}})", "\"version\""},
        {"a version that is not a number", R"({"version": "1", "root": {}})", "\"version\""},
        {"no root", R"({"version": 1})", "\"root\""},
        {"a root that is not an entry", R"({"version": 1, "root": [{}]})", "\"root\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null text stands for a file that does not exist, so the load uses a path this test
        // never writes.
        Node* root = c.text ? loadText(c.text) : LayoutLoader::load("ui/nothing.csb");
        EXPECT_EQ(root, nullptr);
        const std::vector<std::string> lines = takeLayoutLines();
        // One problem gives one line, with no follow-up messages from later stages. ASSERT is
        // needed because the next check reads lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

TEST_F(LayoutLoaderTest, BadValuesAreLoggedAndPassedOver) {
    struct Case {
        const char* keys;
        const char* logged;
        std::function<void(Node*)> check;  // the entry "it" keeps its defaults
    };
    // A bad value is dropped as a whole, not repaired: 256 is not clamped to 255, a tag of 1.5 is
    // not cut to 1, 0 does not count as false, and "#12345" fails for having five digits. Each
    // entry has exactly one fault, which is what allows the loop to expect exactly one line.
    const Case cases[] = {
        {R"("type": "ImageView", "position": "left")", "\"position\"",
         [](Node* it) { EXPECT_EQ(it->position(), Vec2(0, 0)); }},
        {R"("type": "ImageView", "size": [10, -1])", "\"size\"",
         [](Node* it) { EXPECT_EQ(it->contentSize(), Size(0, 0)); }},
        {R"("type": "ImageView", "anchor": [1, 2, 3])", "\"anchor\"",
         [](Node* it) { EXPECT_EQ(it->anchorPoint(), Vec2(0.5f, 0.5f)); }},
        {R"("type": "ImageView", "color": "#12345")", "\"color\"",
         [](Node* it) { EXPECT_EQ(it->color(), Color3B::white()); }},
        {R"("type": "ImageView", "color": [255, 256, 0])", "\"color\"",
         [](Node* it) { EXPECT_EQ(it->color(), Color3B::white()); }},
        {R"("type": "ImageView", "opacity": 300)", "\"opacity\"",
         [](Node* it) { EXPECT_EQ(it->opacity(), 255); }},
        {R"("type": "ImageView", "tag": 1.5)", "\"tag\"",
         [](Node* it) { EXPECT_EQ(it->tag(), Node::kInvalidTag); }},
        {R"("type": "ImageView", "visible": 0)", "\"visible\"",
         [](Node* it) { EXPECT_TRUE(it->isVisible()); }},
        {R"("type": "ImageView", "texture": 5)", "\"texture\"",
         [](Node* it) { EXPECT_EQ(dynamic_cast<engine::ImageView*>(it)->imageName(), ""); }},
        {R"("type": "Text", "fontSize": 0)", "\"fontSize\"",
         [](Node* it) {
             EXPECT_EQ(dynamic_cast<engine::Text*>(it)->fontSize(), engine::Widget::kDefaultFontSize);
         }},
        {R"("type": "LoadingBar", "direction": "upwards")", "\"direction\"",
         [](Node* it) {
             EXPECT_EQ(dynamic_cast<engine::LoadingBar*>(it)->direction(),
                       engine::LoadingBar::Direction::LeftToRight);
         }},
        {R"("type": "Slider", "position": [3, 4])", "unknown type \"Slider\"",
         [](Node* it) {
             // An unknown type still yields a node, only not a widget, so its position and
             // children are not lost.
             EXPECT_EQ(dynamic_cast<engine::Widget*>(it), nullptr);
             EXPECT_EQ(it->position(), Vec2(3, 4)) << "the shared keys still apply";
         }},
        {R"("type": "Node", "children": {"name": "x"})", "\"children\"",
         [](Node* it) { EXPECT_TRUE(it->children().empty()); }},
        {R"("type": "Node", "children": [7, {"name": "kept"}])", "must be an object",
         [](Node* it) {
             // The number 7 is passed over and its sibling is still loaded. A failed ASSERT leaves
             // only this lambda, but that is enough to protect the access to children()[0].
             ASSERT_EQ(it->childrenCount(), 1u);
             EXPECT_EQ(it->children()[0]->name(), "kept");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Node* root = loadEntry(c.keys);
        ASSERT_NE(root, nullptr);
        Node* it = root->getChildByName("it");
        ASSERT_NE(it, nullptr);
        c.check(it);
        const std::vector<std::string> lines = takeLayoutLines();
        ASSERT_EQ(lines.size(), 1u);
        // The line names the file and the path of the entry, with "root" for the unnamed root. The
        // search is for a part of the line, so a longer path below "it" matches too.
        EXPECT_NE(lines[0].find("ui/test.csb: root/it"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

TEST_F(LayoutLoaderTest, AbsurdlyDeepNestingIsCutOff) {
    std::string json = R"({"version": 1, "root": )";
    const int depth = 5000;
    // Each round opens an object and its children array, and the second loop closes them in
    // reverse. The text is therefore well-formed JSON, and only its depth is unusual.
    for (int i = 0; i < depth; ++i) json += R"({"type": "Node", "children": [)";
    json += "{}";
    for (int i = 0; i < depth; ++i) json += "]}";
    json += "}";
    Node* root = loadText(json);
    ASSERT_NE(root, nullptr);
    int levels = 0;
    // Follows the first child down and counts the steps, not the nodes: a root with one childless
    // child gives 1. With kMaxDepth steps there are kMaxDepth levels below the root.
    for (Node* node = root; !node->children().empty(); node = node->children()[0]) ++levels;
    EXPECT_EQ(levels, LayoutLoader::kMaxDepth);
    // The loader reports the cut once, not once for each of the thousands of entries it leaves
    // out.
    EXPECT_EQ(takeLayoutLines().size(), 1u);
}

TEST_F(LayoutLoaderTest, ThePreviewDrawsTheLayoutAsTheSceneWouldShowIt) {
    writeSolidPng("ui/red.png", 30, 20, kRed);
    writeFile("ui/preview.csb", R"({"version": 1, "root": {"type": "Node", "children": [
        {"type": "ImageView", "texture": "ui/red.png", "anchor": [0, 0], "position": [10, 5]}]}})");

    // The caller owns the returned image and has to release it, as happens after the pixel checks.
    engine::Image* image = engine::renderLayoutPreview("ui/preview.csb", {50, 40}, kClear);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 50);
    EXPECT_EQ(image->height(), 40);
    // Rows top first: the picture covers x 10 … 40 and, from the bottom, y 5 … 25.
    EXPECT_EQ(image->pixelAt(10, 40 - 6), kRed);
    // Height y from the bottom is row 39 - y. The picture's lowest row, y = 5, is row 34 = 40 - 6,
    // and its highest, y = 24, is row 15 = 40 - 25. One pixel to the left, or row 35 just below,
    // is already clear.
    EXPECT_EQ(image->pixelAt(39, 40 - 25), kRed);
    EXPECT_EQ(image->pixelAt(9, 40 - 6), kClear);
    EXPECT_EQ(image->pixelAt(10, 40 - 5), kClear);
    image->release();

    const std::string png = tmp_.file("preview.png");
    // No size is passed here, so the preview takes its default of 1334 x 750, which the checks
    // below read back from the saved file.
    ASSERT_TRUE(engine::saveLayoutPreview("ui/preview.csb", png));
    auto* saved = new engine::Image();
    ASSERT_TRUE(saved->initWithImageFile(png));
    EXPECT_EQ(saved->width(), 1334);
    EXPECT_EQ(saved->height(), 750);
    // Row 740 from the top is y = 9 from the bottom, and x = 20 lies between 10 and 39, so the
    // point is inside the picture. This also shows that saving and loading keep the rows in order.
    EXPECT_EQ(saved->pixelAt(20, 750 - 10), kRed);
    saved->release();

    // A layout that cannot be loaded gives null, not an image filled with the background.
    EXPECT_EQ(engine::renderLayoutPreview("ui/none.csb", {50, 40}), nullptr);
}

}  // namespace
}  // namespace qztest
