// Turkish texts ("tr"). Sen-form, as one talks to a small child.
#include "content/texts/Language.h"

namespace content {

// Turkish has two separate letters, dotted "İ/i" and dotless "I/ı", as in "İyi" and "boyandı".
// Changing case with rules that do not know Turkish would turn one into the other and misspell the
// word.
Language turkish() {
    // In exportok the apostrophe of "Resimler'de" sets the case ending off from a name, so
    // "Resimler" is meant as the folder's name and not as the plain word for pictures.
    return {"tr",
            "tr",
            {
                {"saveok", "Kaydedildi!\nGaleriye bak."},
                {"autosave", "Kaydedildi!\nSonra bitirirsin."},
                {"fillall", "Harika! Her yer\nboyandı!"},
                {"ad_load_err", "Video durdu.\nHaydi, tekrar dene!"},
                {"update_ok", "Yeni resimler!\nİyi eğlenceler!"},
                {"update_err", "Henüz yenisi yok.\nSonra yine dene."},
                {"exit_ask", "Oyundan çıkalım mı?"},
                {"update_ask", "Yeni resimler! İndirelim mi?"},
                {"update_wait", "Biraz bekle..."},
                {"savefail", "Kaydedilemedi.\nTekrar dene!"},
                {"savefull", "Galeri dolu!\nÖnce birini sil."},
                {"delete_ask", "Bu resim silinsin mi?\nYeşil işarete basılı tut."},
                {"newpage_ask", "Yeni bir sayfa mı?\nYeşil işarete basılı tut."},
                {"gate_ask", "Yetişkinler için: sayılara\nsırayla dokun"},
                {"exportok", "Bir kopyası\nResimler'de."},
                {"exportfail", "Kopya\nyapılamadı."},
            }};
}

}  // namespace content
