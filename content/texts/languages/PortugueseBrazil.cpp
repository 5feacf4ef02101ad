// Portuguese (Brazil) texts ("pt-BR"). Brazilian Portuguese, você-form.
#include "texts/Language.h"

namespace content {

Language portugueseBrazil() {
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
            }};
}

}  // namespace content
