// Writes the text table "data/strings.json": the short messages the game shows in a tip label.
// A grown-up usually reads them out, so they are short, warm and plain.
#include "Generators.h"
#include "common/JsonText.h"
#include "common/Pack.h"

namespace content {

void generateTexts(Pack& pack) {
    JsonObject texts;
    texts.set("saveok", "Saved! You can find your picture in the gallery.");
    texts.set("autosave", "Your picture is saved, so you can finish it next time.");
    texts.set("fillall", "Wonderful! You coloured every part!");
    texts.set("ad_load_err", "The video did not finish, so this picture is still locked. Let's try again!");
    texts.set("update_ok", "New pictures are here. Have fun!");
    texts.set("update_err", "We could not get the new pictures just now. Let's try again later.");
    pack.writeScrambledJson("data/strings.json", texts.text());
}

}  // namespace content
