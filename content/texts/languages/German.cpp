// German texts ("de"). Du-form, as one talks to a small child.
#include "content/texts/Language.h"

namespace content {

// As in the other languages, exit_ask, update_ask and update_wait are single lines and the rest
// carry exactly one "\n". Keep that shape when rewording, so a message has the same number of
// lines in every language.
Language german() {
    // The second line of delete_ask and newpage_ask names the button by colour and sign ("den
    // grünen Haken"), so both must follow if the button ever looks different.
    return {"de",
            "de",
            {
                {"saveok", "Gespeichert! Schau\nin die Galerie."},
                {"autosave", "Gespeichert! Mal\nspäter weiter."},
                {"fillall", "Super! Alles ist\nausgemalt!"},
                {"ad_load_err", "Das Video ist aus.\nVersuch es nochmal!"},
                {"update_ok", "Neue Bilder!\nViel Spaß!"},
                {"update_err", "Noch nichts Neues.\nVersuch es später."},
                {"exit_ask", "Spiel beenden?"},
                {"update_ask", "Neue Bilder! Jetzt holen?"},
                {"update_wait", "Einen Moment..."},
                {"savefail", "Nicht gespeichert.\nVersuch es nochmal!"},
                {"savefull", "Galerie ist voll!\nLösch erst ein Bild."},
                {"delete_ask", "Dieses Bild löschen?\nHalte den grünen Haken."},
                {"newpage_ask", "Ein neues Blatt?\nHalte den grünen Haken."},
                {"gate_ask", "Für Erwachsene: tippe die\nZahlen der Reihe nach"},
                {"exportok", "Eine Kopie liegt\nin deinen Bildern."},
                {"exportfail", "Die Kopie ging\nleider nicht."},
            }};
}

}  // namespace content
