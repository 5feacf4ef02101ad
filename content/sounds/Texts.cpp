// Writes the text table "data/strings.json": the short messages the game shows in a tip label.
// A grown-up usually reads them out, so they are short, warm and plain; each fits the tip box
// (350 x 100 at 32 points: two lines at most).
#include "Generators.h"
#include "common/JsonText.h"
#include "common/Pack.h"

namespace content {

void generateTexts(Pack& pack) {
    JsonObject texts;
    texts.set("saveok", "Saved! Find it\nin the gallery.");
    texts.set("autosave", "Saved! Finish it\nnext time.");
    texts.set("fillall", "Wonderful! Every\npart is coloured!");
    texts.set("ad_load_err", "The video stopped.\nLet's try again!");
    texts.set("update_ok", "New pictures!\nHave fun!");
    texts.set("update_err", "Nothing new yet.\nTry again later.");
    texts.set("savefail", "Could not save.\nPlease try again.");
    texts.set("savefull", "The gallery is full.\nDelete a picture first.");
    texts.set("delete_ask", "Delete this picture?\nHold the tick.");
    texts.set("gate_ask", "For grown-ups:\ntouch them in order");
    texts.set("exportok", "A copy is in\nyour pictures folder.");
    texts.set("exportfail", "Could not make\na copy.");
    pack.writeScrambledJson("data/strings.json", texts.text());
}

}  // namespace content
