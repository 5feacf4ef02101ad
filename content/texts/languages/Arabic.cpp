// Arabic texts ("ar"). Modern Standard Arabic, fully vowelled as in children's books (which also lets the
// voice read it right).
#include "content/texts/Language.h"

namespace content {

// Each message is stored in reading order, first character first, though an editor that lays
// Arabic out from right to left may show the parts around "\n" swapped. When moving a break, go by
// the order of the characters, not by the look of the line.
Language arabic() {
    // The vowel marks are characters of their own that follow their letter, so a text holds many
    // more bytes than visible letters, and changing a single mark changes what the voice is given
    // to read.
    return {"ar",
            "ar",
            {
                {"saveok", "تَمَّ الحِفْظُ!\nتَجِدُهَا فِي المَعْرِضِ."},
                {"autosave", "تَمَّ الحِفْظُ!\nأَكْمِلْهَا لَاحِقًا."},
                {"fillall", "رَائِعٌ! كُلُّ الأَجْزَاءِ\nمُلَوَّنَةٌ!"},
                {"ad_load_err", "تَوَقَّفَ الفِيدْيُو.\nلِنُحَاوِلْ مَرَّةً أُخْرَى!"},
                {"update_ok", "رُسُومٌ جَدِيدَةٌ!\nاسْتَمْتِعْ!"},
                {"update_err", "لَا جَدِيدَ الآنَ.\nحَاوِلْ لَاحِقًا."},
                {"exit_ask", "هَلْ تُرِيدُ الخُرُوجَ؟"},
                {"update_ask", "رُسُومٌ جَدِيدَةٌ! هَلْ نُنَزِّلُهَا؟"},
                {"update_wait", "انْتَظِرْ قَلِيلًا..."},
                {"savefail", "لَمْ يُحْفَظْ.\nحَاوِلْ مَرَّةً أُخْرَى!"},
                {"savefull", "المَعْرِضُ مُمْتَلِئٌ!\nاحْذِفْ رَسْمَةً أَوَّلًا."},
                {"delete_ask", "نَحْذِفُ الرَّسْمَةَ؟\nاضْغَطْ طَوِيلًا."},
                {"newpage_ask", "صَفْحَةٌ جَدِيدَةٌ؟\nاضْغَطْ طَوِيلًا."},
                {"gate_ask", "لِلْكِبَارِ: المِسِ\nالأَرْقَامَ بِالتَّرْتِيبِ"},
                {"exportok", "تُوجَدُ نُسْخَةٌ\nفِي مَجَلَّدِ الصُّوَرِ."},
                {"exportfail", "تَعَذَّرَ عَمَلُ\nنُسْخَةٍ."},
            }};
}

}  // namespace content
