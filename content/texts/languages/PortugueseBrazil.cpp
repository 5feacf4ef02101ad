// Portuguese (Brazil) texts ("pt-BR"). Brazilian Portuguese, você-form.
#include "content/texts/Language.h"

namespace content {

// Every message is written out whole, with no shared parts: "Tente de novo!" stands in both
// ad_load_err and savefail, so a change to that phrase has to be made twice to stay consistent.
Language portugueseBrazil() {
    // Tag and voice differ in case: "pt-BR" goes into the path, as in "voice/pt-BR/saveok.mp3",
    // and "pt-br" is the name given to espeak-ng. Do not make them match.
    return {"pt-BR",
            "pt-br",
            {
                {"saveok", "Salvo! Está\nna galeria."},
                {"autosave", "Salvo! Termine\noutra hora."},
                {"fillall", "Que lindo! Tudo\nestá colorido!"},
                {"ad_load_err", "O vídeo parou.\nTente de novo!"},
                {"update_ok", "Desenhos novos!\nDivirta-se!"},
                {"update_err", "Nada novo ainda.\nTente mais tarde."},
                {"exit_ask", "Sair do jogo?"},
                {"update_ask", "Desenhos novos! Vamos baixar?"},
                {"update_wait", "Espere um pouquinho..."},
                {"savefail", "Não foi salvo.\nTente de novo!"},
                {"savefull", "Galeria cheia!\nApague um antes."},
                {"delete_ask", "Apagar este desenho?\nSegure o sinal verde."},
                {"newpage_ask", "Uma folha nova?\nSegure o sinal verde."},
                {"gate_ask", "Para adultos: toque os\nnúmeros em ordem"},
                {"exportok", "Uma cópia está\nnas suas imagens."},
                {"exportfail", "Não deu para\nfazer a cópia."},
            }};
}

}  // namespace content
