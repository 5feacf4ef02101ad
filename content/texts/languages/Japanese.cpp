// Japanese texts ("ja"). Kana only, with spaces between words, as books for small children are written; the
// voice reads kana, not kanji.
#include "content/texts/Language.h"

namespace content {

Language japanese() {
    return {"ja",
            "ja",
            {
                {"saveok", "ほぞんしたよ！\nギャラリーで みてね"},
                // The particle は is said "wa".
                {"autosave", "ほぞんしたよ！\nつづきは こんどね", "ほぞんしたよ！ つづきわ こんどね"},
                {"fillall", "すごい！\nぜんぶ ぬれたね！"},
                {"ad_load_err", "どうがが とまったよ\nもういちど やろう！"},
                {"update_ok", "あたらしい えだよ！\nたのしんでね！"},
                {"update_err", "まだ ないみたい。\nあとで また みてね"},
                {"exit_ask", "ゲームを おわる？"},
                {"update_ask", "あたらしい え！ いま もらう？"},
                {"update_wait", "ちょっと まってね…"},
                {"savefail", "ほぞん できなかった\nもういちど やってね"},
                {"savefull", "もう いっぱいだよ\nひとつ けしてね"},
                {"delete_ask", "この えを けす？\nみどりを ながおし してね"},
                {"newpage_ask", "あたらしい かみに する？\nみどりを ながおし してね"},
                {"gate_ask", "おとなの かたへ：\nすうじを じゅんに タッチ"},
                {"exportok", "コピーを がぞう\nフォルダに いれたよ"},
                {"exportfail", "コピーが\nつくれなかった"},
            }};
}

}  // namespace content
