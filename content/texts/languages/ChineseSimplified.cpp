// Simplified Chinese texts ("zh-CN"). Simplified characters; the voice reads the characters through its
// pinyin dictionary.
#include "content/texts/Language.h"

namespace content {

// Chinese puts no spaces between words, so nothing but the "\n" shows where a line may end without
// splitting a word, as in "没能\n做出副本。". Keep it between words when rewording.
Language chineseSimplified() {
    // Tag and voice differ here: "zh-CN" names the folder, as in "voice/zh-CN/saveok.mp3", while
    // "cmn-latn-pinyin" is the voice espeak-ng has to know.
    return {"zh-CN",
            "cmn-latn-pinyin",
            {
                {"saveok", "保存好了！\n去画廊看看吧。"},
                {"autosave", "保存好了！\n下次接着画吧。"},
                {"fillall", "太棒了！\n每个地方都涂好了！"},
                {"ad_load_err", "视频停了。\n我们再试一次！"},
                {"update_ok", "有新图画啦！\n玩得开心！"},
                {"update_err", "还没有新图画。\n等会儿再试吧。"},
                {"exit_ask", "要离开游戏吗？"},
                {"update_ask", "有新图画！现在下载吗？"},
                {"update_wait", "请稍等……"},
                {"savefail", "没能保存。\n请再试一次！"},
                {"savefull", "画廊满了！\n先删掉一张吧。"},
                {"delete_ask", "删除这幅画吗？\n请按住绿色的勾。"},
                {"newpage_ask", "换一张新纸吗？\n请按住绿色的勾。"},
                {"gate_ask", "家长请按顺序\n点击这些数字"},
                {"exportok", "副本已存到\n图片文件夹。"},
                {"exportfail", "没能\n做出副本。"},
            }};
}

}  // namespace content
