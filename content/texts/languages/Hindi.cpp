// Hindi texts ("hi"). Everyday Hindi with the English loan words children use (सेव, गैलरी, वीडियो).
#include "content/texts/Language.h"

namespace content {

// Statements end with the danda "।", the Hindi full stop, while questions and cheers use "?" and
// "!". Keep one of these marks at the end of each sentence, since the voice has only the text to
// tell it where to pause.
Language hindi() {
    // The gate_ask text uses the polite "छुएँ" because it speaks to adults; the lines for the
    // child use the familiar form, as in "देखो" and "करो".
    return {"hi",
            "hi",
            {
                {"saveok", "सेव हो गया!\nगैलरी में देखो।"},
                {"autosave", "सेव हो गया!\nबाद में पूरा करना।"},
                {"fillall", "वाह! हर हिस्से में\nरंग भर गया!"},
                {"ad_load_err", "वीडियो रुक गया।\nचलो, फिर से करें!"},
                {"update_ok", "नई तस्वीरें आईं!\nमज़े करो!"},
                {"update_err", "अभी कुछ नया नहीं।\nबाद में देखना।"},
                {"exit_ask", "खेल बंद करें?"},
                {"update_ask", "नई तस्वीरें! अभी लें?"},
                {"update_wait", "थोड़ा रुको..."},
                {"savefail", "सेव नहीं हुआ।\nफिर से करो!"},
                {"savefull", "गैलरी भर गई!\nपहले एक मिटाओ।"},
                {"delete_ask", "यह चित्र मिटाएँ?\nहरे निशान को दबाए रखो।"},
                {"newpage_ask", "नया पन्ना?\nहरे निशान को दबाए रखो।"},
                {"gate_ask", "बड़ों के लिए: अंकों को\nक्रम से छुएँ"},
                {"exportok", "एक कॉपी चित्र\nफ़ोल्डर में है।"},
                {"exportfail", "कॉपी नहीं\nबन सकी।"},
            }};
}

}  // namespace content
