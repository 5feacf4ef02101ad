// Russian texts ("ru"). Ты-form, as one talks to a small child.
#include "content/texts/Language.h"

namespace content {

// The letter "ё" is written out, as in "Всё", "ещё" and "зелёную", although everyday Russian often
// prints "е". Without the dots "Всё" (everything) becomes "Все" (everyone), which reads and sounds
// different.
Language russian() {
    // Offers made together with the child use the we-form ("Скачаем?"), while instructions such as
    // "Держи зелёную галочку" address the child alone.
    return {"ru",
            "ru",
            {
                {"saveok", "Сохранено!\nСмотри в галерее."},
                {"autosave", "Сохранено!\nДорисуешь потом."},
                {"fillall", "Чудесно! Всё\nраскрашено!"},
                {"ad_load_err", "Видео прервалось.\nДавай ещё раз!"},
                {"update_ok", "Новые картинки!\nВеселись!"},
                {"update_err", "Нового пока нет.\nЗагляни позже."},
                {"exit_ask", "Выйти из игры?"},
                {"update_ask", "Новые картинки! Скачаем?"},
                {"update_wait", "Подожди немножко..."},
                {"savefail", "Не сохранилось.\nПопробуй ещё раз!"},
                {"savefull", "Галерея полна!\nУдали рисунок."},
                {"delete_ask", "Удалить рисунок?\nДержи зелёную галочку."},
                {"newpage_ask", "Новый лист?\nДержи зелёную галочку."},
                {"gate_ask", "Для взрослых: нажми\nцифры по порядку"},
                {"exportok", "Копия лежит\nв картинках."},
                {"exportfail", "Не удалось\nсделать копию."},
            }};
}

}  // namespace content
