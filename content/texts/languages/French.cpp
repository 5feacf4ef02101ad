// French texts ("fr"). A no-break space keeps "!" and "?" on the line of their word, as French typesetting
// does.
#include "content/texts/Language.h"

namespace content {

Language french() {
    // Both delete_ask and newpage_ask say to keep pressing "le vert", so the child finds the
    // button by its colour alone. If that colour changes, both texts and their recordings have to
    // change with it.
    return {"fr",
            "fr",
            {
                {"saveok", "C'est enregistré\u00a0!\nVa voir la galerie."},
                {"autosave", "C'est enregistré\u00a0!\nFinis-le plus tard."},
                {"fillall", "Bravo\u00a0! Tout est\ncolorié\u00a0!"},
                {"ad_load_err", "La vidéo a coupé.\nOn réessaie\u00a0?"},
                {"update_ok", "Nouveaux dessins\u00a0!\nAmuse-toi bien\u00a0!"},
                {"update_err", "Rien de nouveau.\nRéessaie plus tard."},
                {"exit_ask", "Quitter le jeu\u00a0?"},
                {"update_ask", "Nouveaux dessins\u00a0! On y va\u00a0?"},
                {"update_wait", "Patiente un peu..."},
                {"savefail", "Pas enregistré.\nEssaie encore !"},
                {"savefull", "Galerie pleine !\nEfface un dessin."},
                {"delete_ask", "Effacer ce dessin ?\nReste appuyé sur le vert."},
                {"newpage_ask", "Une nouvelle page ?\nReste appuyé sur le vert."},
                {"gate_ask", "Pour les adultes : touche\nles chiffres dans l'ordre"},
                {"exportok", "Une copie est\ndans tes images."},
                {"exportfail", "Impossible de\nfaire une copie."},
            }};
}

}  // namespace content
