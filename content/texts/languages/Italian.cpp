// Italian texts ("it"). Tu-form, as one talks to a small child.
#include "content/texts/Language.h"

namespace content {

// Both saveok and autosave begin with "Salvato!", but the first sends the child to the gallery and
// the second says the picture can be finished another time. They are not interchangeable, so keep
// the second half matched to its key.
Language italian() {
    // The button in delete_ask and newpage_ask is just "il verde", which leaves the colour as the
    // only hint for finding it.
    return {"it",
            "it",
            {
                {"saveok", "Salvato! Lo trovi\nnella galleria."},
                {"autosave", "Salvato! Lo finisci\nun'altra volta."},
                {"fillall", "Bravissimo! Hai\ncolorato tutto!"},
                {"ad_load_err", "Video interrotto.\nRiproviamo!"},
                {"update_ok", "Disegni nuovi!\nDivertiti!"},
                {"update_err", "Ancora niente.\nRiprova più tardi."},
                {"exit_ask", "Vuoi uscire dal gioco?"},
                {"update_ask", "Disegni nuovi! Li scarichiamo?"},
                {"update_wait", "Aspetta un attimo..."},
                {"savefail", "Non salvato.\nRiprova!"},
                {"savefull", "Galleria piena!\nCancellane uno."},
                {"delete_ask", "Cancellare il disegno?\nTieni premuto il verde."},
                {"newpage_ask", "Un foglio nuovo?\nTieni premuto il verde."},
                {"gate_ask", "Per gli adulti: tocca i\nnumeri in ordine"},
                {"exportok", "Una copia è\nnelle tue immagini."},
                {"exportfail", "Impossibile\nfare la copia."},
            }};
}

}  // namespace content
