// Every text of the pack's table, in every language, laid out and drawn the way the game shows it:
// each character found in some font (no missing-glyph boxes), and the whole inside its box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"
#include "engine/render/FontFace.h"
#include "engine/render/FontLayout.h"
#include "engine/render/FontLookup.h"
#include "engine/render/FontUtf8.h"
#include "game/core/JsonConfig.h"
#include "game/core/QzTextTable.h"
#include "tests/support/NoSystemFonts.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kPack = std::string(QZ_PACK_DIR) + "/";

struct TextBox {
    float fontSize;
    engine::Size box;
};

// The tip: 32 points in the 350 x 100 panel, clear of its 20-point rounded edges at the sides. A
// dialog question: 34 points, one line between the dialog's picture and its buttons.
const TextBox kTip{32, {310, 96}};
const TextBox kDialog{34, {540, 80}};
// The question of a hold-to-confirm dialog (two lines of 34 points) and of the parent gate (two
// lines of 30 points above its numbers), across the board.
const TextBox kQuestion{34, {540, 100}};
const TextBox kGate{30, {540, 90}};

// Where the game shows each text. A new key needs its place here.
const std::map<std::string, TextBox> kBoxes = {
    {"saveok", kTip},      {"autosave", kTip},      {"fillall", kTip},
    {"ad_load_err", kTip}, {"update_ok", kTip},     {"update_err", kTip},
    {"exit_ask", kDialog}, {"update_ask", kDialog}, {"update_wait", kDialog},
    {"savefail", kTip},    {"savefull", kTip},      {"exportok", kTip},
    {"exportfail", kTip},  {"delete_ask", kQuestion}, {"gate_ask", kGate},
    {"newpage_ask", kQuestion},
};

TEST(TextFitPack, EveryTextFitsItsBoxInEveryLanguage) {
    JsonConfig table;
    table.loadFile(kPack + "data/strings.json", true);
    ASSERT_TRUE(table.document().IsObject());
    engine::FontFace* font = engine::findFont("");
    ASSERT_NE(font, nullptr);
    for (const auto& key : table.get("en").GetObject()) {
        EXPECT_EQ(kBoxes.count(key.name.GetString()), 1u) << "no box known for " << key.name.GetString();
    }
    for (const std::string& tag : QzTextTable::languages(table.document())) {
        engine::setTextLanguage(tag);
        for (const auto& [key, place] : kBoxes) {
            const char* text = QzTextTable::text(table.document(), tag, key);
            ASSERT_NE(text, nullptr) << tag << " " << key;
            SCOPED_TRACE(tag + " " + key + ": " + text);
            const engine::TextLayout layout = engine::layoutText(
                *font, engine::decodeUtf8(text), {place.fontSize, {}, engine::TextHAlign::Center}, tag);
            ASSERT_FALSE(layout.glyphs.empty());
            for (const engine::PlacedGlyph& glyph : layout.glyphs)
                EXPECT_NE(glyph.glyph, 0u) << "a missing glyph";

            engine::Label* label =
                engine::Label::createWithSystemFont(text, "", place.fontSize, {}, engine::TextHAlign::Center);
            EXPECT_LE(label->contentSize().width, place.box.width);
            EXPECT_LE(label->contentSize().height, place.box.height);
            EXPECT_NE(label->texture(), nullptr);
        }
        engine::AutoreleasePool::instance().drain();
    }
    engine::setTextLanguage("");
}

// Where the system has no fonts at all (a phone), the fonts the pack ships draw every text of every
// language: a process whose fontconfig knows no font, with only the pack's fonts added.
TEST(TextFitPack, ThePacksOwnFontsDrawEveryTextWithoutTheSystemsFonts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qztest::TempDir dir;
            qztest::hideSystemFonts(dir);
            engine::setLogToStderr(false);
            std::istringstream list(qztest::readRaw(kPack + "fonts/list.txt"));
            int fonts = 0;
            for (std::string name; std::getline(list, name);)
                fonts += engine::addPackFont(kPack + "fonts/" + name);
            JsonConfig table;
            table.loadFile(kPack + "data/strings.json", true);
            engine::FontFace* font = engine::findFont("");
            bool ok = fonts >= 4 && font && font->path().rfind(kPack, 0) == 0;
            for (const std::string& tag : QzTextTable::languages(table.document())) {
                for (const auto& text : table.get(tag.c_str()).GetObject()) {
                    const engine::TextLayout layout =
                        engine::layoutText(*font, engine::decodeUtf8(text.value.GetString()),
                                           {32, {}, engine::TextHAlign::Center}, tag);
                    ok = ok && !layout.glyphs.empty();
                    for (const engine::PlacedGlyph& glyph : layout.glyphs) {
                        ok = ok && glyph.glyph != 0 && glyph.face->path().rfind(kPack, 0) == 0;
                    }
                }
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
