// Spanish texts ("es"). Neutral Spanish a young child hears at home.
#include "content/texts/Language.h"

namespace content {

// The opening "¡" or "¿" stands where its own sentence starts, not at the start of the message:
// update_ask is "¡Dibujos nuevos! ¿Los traemos?", an exclamation and then a question.
Language spanish() {
    return {"es",
            "es",
            {
                {"saveok", "¡Guardado! Está\nen la galería."},
                {"autosave", "¡Guardado! Sigue\notro día."},
                {"fillall", "¡Genial! ¡Todo\nestá coloreado!"},
                {"ad_load_err", "El vídeo se paró.\n¡Probemos otra vez!"},
                {"update_ok", "¡Dibujos nuevos!\n¡A divertirse!"},
                {"update_err", "Aún no hay nada.\nPrueba más tarde."},
                {"exit_ask", "¿Salir del juego?"},
                {"update_ask", "¡Dibujos nuevos! ¿Los traemos?"},
                {"update_wait", "Espera un poquito..."},
                {"savefail", "No se guardó.\n¡Prueba otra vez!"},
                {"savefull", "¡Galería llena!\nBorra un dibujo."},
                {"delete_ask", "¿Borrar este dibujo?\nMantén pulsado el verde."},
                {"newpage_ask", "¿Una hoja nueva?\nMantén pulsado el verde."},
                {"gate_ask", "Para adultos: toca\nlos números en orden"},
                {"exportok", "Hay una copia\nen tus imágenes."},
                {"exportfail", "No se pudo\nhacer la copia."},
            }};
}

}  // namespace content
