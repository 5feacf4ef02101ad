// English texts ("en"). The language the game falls back to; every other language holds exactly these keys.
#include "content/texts/Language.h"

namespace content {

// A key added, renamed or dropped here has to change in every other language's table too. The key
// also names the recording: "saveok" becomes "voice/en/saveok.mp3", so a rename moves one file per
// language.
Language english() {
    // The gate_ask text says only "them", so it makes sense only beside the numbers it refers to;
    // the other languages name the numbers in the sentence itself.
    return {"en",
            "en",
            {
                {"saveok", "Saved! Find it\nin the gallery."},
                {"autosave", "Saved! Finish it\nnext time."},
                {"fillall", "Wonderful! Every\npart is coloured!"},
                {"ad_load_err", "The video stopped.\nLet's try again!"},
                {"update_ok", "New pictures!\nHave fun!"},
                {"update_err", "Nothing new yet.\nTry again later."},
                {"exit_ask", "Leave the game?"},
                {"update_ask", "New pictures! Get them now?"},
                {"update_wait", "Please wait..."},
                {"savefail", "Could not save.\nPlease try again."},
                {"savefull", "The gallery is full.\nDelete one first."},
                {"delete_ask", "Delete this picture?\nHold the green tick."},
                {"newpage_ask", "A fresh page?\nHold the green tick."},
                {"gate_ask", "For grown-ups:\ntouch them in order"},
                {"exportok", "A copy is in your\npictures folder."},
                {"exportfail", "Could not make\na copy."},
            }};
}

}  // namespace content
