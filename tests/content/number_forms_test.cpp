// Holds the catalogues to the forms of numbers and the words that docs/glossary.md settles.

#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <set>

#include "support/folders.h"

namespace grelo {
namespace {

namespace fs = std::filesystem;

// A rule is kept as the pattern of its breach: a text follows the rule when `wrong` is found
// nowhere in it. A new rule therefore needs a pattern for the variants, not for the settled form.
struct Form {
    // Printed in the failure messages, and also the key by which TheDrawnCaptionsUseTheSameWords
    // picks its rules, so a change of wording here has to be made in that set too.
    const char* says;
    std::regex wrong;
};

// A number is a digit or a placeholder; a unit is one of the words the catalogues count with.
const std::vector<Form>& forms() {
    // One character is enough where only the end of the number touches what follows: the 0 of "60
    // 分鐘" and the closing brace of "{2} 分鐘" both match. It also lets "{0}連轉" be told from
    // "{0}次連轉", where 次 comes between.
    static const std::string number = R"((?:\d|\}))";
    // The whole number or placeholder, with any format inside the braces, as in {0:#,0}. It is
    // needed where a pattern goes on from the words before the number: in "小時{1}分" the match has
    // to cross {1} to reach 分.
    static const std::string amount = R"((?:\d+|\{[^}]*\}))";
    // The full-width space is three bytes in UTF-8, so it stands in an alternation. Inside square
    // brackets the regex would take its bytes one by one, and a repetition would no longer count
    // whole spaces.
    static const std::string blank = "(?: |\u3000)";
    // A Chinese character, as its UTF-8 bytes: the regex sees bytes.
    static const std::string han = "[\xE4-\xE9][\x80-\xBF][\x80-\xBF]";
    // Built once, on the first call, since compiling this many patterns for each line would be
    // slow. Lookaheads spare the settled form: "{3}鑽" breaks the diamond rule, while "{3}鑽石" is
    // let through by (?!石). The lead bytes E4 to E9 in `han` leave out Chinese punctuation and
    // full-width signs, which begin with E3 or EF. A quote, ^ or $ in a pattern marks the edge of
    // a whole text, so that 單價 alone is a breach but "單價：" is not. The order of the rules decides
    // the order of the reports and nothing else.
    static const std::vector<Form> all = {
        {"a unit stands against its number",
         std::regex(number + blank +
                    "+(?:分鐘|小時|天|次|個|件|名|位|顆|枚|格|級|鑽|金幣|分|秒|張|人|字|倍|點|週|對|%)")},
        {"a number in a sentence stands against the words around it",
         std::regex(number + " +" + han + "|" + han + " +" + amount + " *(?:以上|之後|以後|為止|截止|倍|%|級|次)")},
        {"diamonds after their amount are 鑽石", std::regex(number + "鑽(?!石)|" + number + R"(顆(?:\{|鑽))")},
        {"diamonds follow their amount", std::regex("鑽" + blank + R"(*(?:\d|\{))")},
        {"an amount of four digits is grouped", std::regex(R"((?:^|[^\d,])\d{4,}(?:金幣|鑽石))")},
        {"a name and its count are parted by a half-width space", std::regex("\\}\u3000\\{")},
        {"a multiplication has a space on each side of ×", std::regex(R"([^\s"]×|×[^\s{])")},
        {"a count of a total has no spaces around its slash",
         std::regex(number + blank + "+/|/" + blank + R"(+(?:\d|\{))")},
        {"minutes are 分鐘", std::regex("小時" + amount + "分(?!鐘)|(?:^|\")" + amount + "分(?:\"|$)")},
        {"a date range has no spaces around ～", std::regex(" ～|～ ")},
        {"the game's name and Wi-Fi stand apart from Chinese", std::regex(han + "(?:Grelo|Wi-Fi)|Wi-Fi" + han)},
        {"a name's count or rank is not bracketed", std::regex(R"(\}（\{[^}]*\}）|（\d+(?:個|張|件)）)")},
        {"not enough is 不夠", std::regex("不足")},
        {"try again later is 請稍後再試", std::regex("請稍候再試|請稍後再試一次")},
        {"after a condition is 之後", std::regex("以後")},
        {"what is left is 剩下", std::regex("剩餘|還剩")},
        {"a deadline is 到 and the time and 為止", std::regex(number + "截止|至(?:\\d|\\{)")},
        {"a day is month/day", std::regex(R"re(日～|"\{\d\}(?:月|日)")re")},
        {"the welcome ends in ！", std::regex("歡迎來到 Grelo(?!！)")},
        {"the shop is offered in the sentence of the lack", std::regex(R"(不夠。(?:\\n)?要去商店)")},
        {"things chosen are counted in 個", std::regex("已選" + amount + "件")},
        {"each term has one word",
         std::regex("置頂|話題|追蹤|投稿者|持有數|已選擇|天花板飾品|牆面飾品|地板家具|房間外框|要前往商店|"
                    "(?:到|去)商店購買|可以在商店購買|出售|沒辦法|收下|每塊|婚活|前段班|比賽前段")},
        {"ten spins are 次連轉", std::regex(number + "連轉")},
        {"a record is 紀錄", std::regex("記錄")},
        // A sweepstakes is entered with 參加; a contest's entry button is button_214.
        {"a contest's entry is 報名", std::regex(R"((?:^|\s|")(?:已|未)參加(?:\s|"|$)|button_214\s+參加)")},
        {"the profile is 個人檔案", std::regex(R"((?:^|\s|")檔案(?:\s|"|$))")},
        {"a purchase is the player's, not a receipt", std::regex("這張收據|收據確認|確認收據|收據上的")},
        {"a refused purchase says what follows", std::regex(R"(不正確，無法送出。(?:"|$))")},
        {"a refused answer says what happened", std::regex("這個好友申請已經不在了")},
        {"a proposal's deadline is 回覆期限：", std::regex("需在.*前回覆|分鐘可以回覆")},
        {"a sale tells its gain with ！", std::regex("賣出了！獲得[^\"]*。")},
        {"a shortage is one sentence that says what it stops", std::regex("不夠。")},
        {"could not is 無法", std::regex(R"(讀不到|沒能|讀取(?:(?!，)[^"])*失敗|儲存失敗)")},
        {"a lock toast ends in 。", std::regex(R"(鎖定「[^」]*」(?:"|$)|的鎖定(?:"|$))")},
        {"held is labelled 持有：", std::regex(R"(持有(?:\d|\{)|目前持有)")},
        {"a present sent is 已把", std::regex("已經把")},
        {"a gift received before is 領取過", std::regex("領過|已經領取了")},
        {"what went to the gift box is 已送到禮物盒", std::regex("已經送到|請到禮物盒查看")},
        {"what went to the warehouse is 已放進倉庫", std::regex("已經放進倉庫|送進倉庫")},
        {"a sentence that ends in 吧 or 喔 closes with ！", std::regex("(?:吧|喔)。")},
        {"a kept purchase is 上次的購買, its account told by its 帳號編號", std::regex("之前的一筆購買|帳號「")},
        // A button's caption names its action: 送禮物, 夫妻農場 (逛夫妻農場 for some couple's), 好友申請 for the
        // request lists.
        {"a button names its action", std::regex(R"re(\sbutton\s+"(?:禮物|(?:逛)?夫妻|申請名單)")re")},
        {"a request withdrawn is 收回", std::regex("撤回|取消(?:好友申請|申請|求婚|離婚)|取消(?:這個|送出的)")},
        {"a day of a range has no zero", std::regex(R"((?:^|[^\d/])0\d/\d{1,2}～|～0\d/)")},
        {"a failed download is 下載失敗", std::regex("下載失敗了")},
        // Preceded by the start, a byte of ASCII or any character but 颱.
        {"the typhoon charm is 防颱護身符", std::regex("(?:^|[^\x80-\xFF]|(?!颱)[\xE0-\xEF][\x80-\xBF]{2})護身符")},
        {"a count of draws or entries meets its price without ：", std::regex("次：(?:\\d|\\{)")},
        {"an ellipsis is one …", std::regex("……")},
        {"a price or a total is labelled with ：",
         std::regex(R"((?:合計|單價)(?: |\d|\{)|(?:^|")(?:單價|合計|賣出金額|賣出價格)(?:"|$))")},
        {"the friend limit is 好友上限, counted in 位", std::regex("好友人數上限|好友上限增加了" + amount + "人")},
        {"no line starts with 的", std::regex(R"(\\n的)")},
        {"presents are counted in 個", std::regex(number + "份")},
        {"what grows with the field level is the 農地", std::regex("農場變得更寬廣")},
        {"a hint of the present's cost closes each sentence",
         std::regex(R"(才能免費送(?!，)|要花(?:\{\d\}點)?體力(?:\\n|"|$))")},
        {"a deleted post is 這則 and its sentence ends in 。",
         std::regex(R"(此(?:主題|回覆|留言)|已被(?:管理員|版主|留言板主人|作者)刪除(?:"|$))")},
    };
    return all;
}

// Returns the names of the broken rules in the order of forms(), or nothing for a settled text. A
// rule is named once however often the text breaks it, but one text can break several:
// "{0}不夠。\n到商店購買{1}吧。" is caught for 到商店購買, for 不夠。 and for 吧。
std::vector<std::string> breaches(const std::string& text) {
    std::vector<std::string> found;
    for (const Form& form : forms())
        if (std::regex_search(text, form.wrong)) found.emplace_back(form.says);
    return found;
}

// Tests the rules themselves, apart from the game's files, so that a pattern that has become too
// wide or too narrow shows here with a short example. A new rule wants a pair of cases: a variant
// it must catch and the nearest settled text it must let through.
TEST(NumberForms, TellTheSettledFormsFromTheirVariants) {
    // The flag is true for a settled text, one that no rule objects to. A false case says that
    // some rule objects, not which one, so a case meant for one rule should break no other. Where
    // a case has \\n, the text holds a backslash and an n, as the files on disk do, and rules such
    // as the one against a line starting with 的 look for those two characters. A plain \n is a
    // real line break, which those rules do not match.
    const std::pair<const char*, bool> cases[] = {
        {"還要再等60分鐘喔！", true},
        {"再過 60 分鐘", false},
        {"還要再等{2} 分鐘", false},
        {"稻草人 1個", true},
        {"稻草人　{1}", true},
        {"{0}　{1}", false},
        {"10鑽石", true},
        {"{3}鑽", false},
        {"{3} 鑽石", false},
        {"恢復體力：鑽 5", false},
        {"{0}顆{1}", false},
        {"鑽石不夠，無法購買。", true},
        {"{0}不足，休息一下再來吧！", false},
        {"戀愛經驗值 +5、親密度 +2！", true},
        {"農地等級 {0}/{1}", true},
        {"{0}　{1} / {2}", false},
        {"第{0}名", true},
        {"{0}向你送了禮物", true},
        {"{0} 向你送了禮物", false},
        {"你婉拒了 {0} 的求婚。", false},
        {"{0}達到 {1} 之後就能加油喔！", false},
        {"（{1} {2} 以上就能種）", false},
        {"（{1}{2}以上就能種）", true},
        {"增加 {0}%", false},
        {"到{0}/{1:00}/{2:00} {3:00}:{4:00}為止", true},
        {"{0} ～ {1}", false},
        {"需要{0:#,0}{1}", true},
        {"每天領1000鑽石", false},
        {"每天領1,000鑽石", true},
        {"{0}{1} × {2}", true},
        {"{0}{1}×{2}", false},
        {"活力牛奶 ×2", false},
        {"剩下{0}小時{1}分鐘", true},
        {"剩下{0}小時{1}分", false},
        {"還剩{0}小時", false},
        {"{0}分", false},
        {"送出{2}分的全力加油嗎？", true},
        {"歡迎來到 Grelo！", true},
        {"歡迎來到Grelo！", false},
        {"請稍後再試。", true},
        {"請稍後再試一次。", false},
        {"還沒有置頂的任務", false},
        {"婚活等級", false},
        {"戀愛等級", true},
        {"※建議在 Wi-Fi 環境下載。", true},
        {"※建議在Wi-Fi環境下載。", false},
        {"使用了{1}{0}！", true},
        {"使用了{0}（{1}）！", false},
        {"{0}（{1}）", false},
        {"鮮榨果汁（2個）", false},
        {"無法取得加油名單（{0}）。", true},
        {"{0}不夠，\n要去商店看看嗎？", true},
        {"{0}不夠。\n到商店購買{1}吧。", false},
        {"要去商店購買{0}嗎？", false},
        {"可以在商店購買{0}。", false},
        {"{0}次連轉保證{1}個{2}以上！", true},
        {"{0}連轉保證{1}個{2}以上！", false},
        {"無法完成教學的記錄。", false},
        {"msgstr \"已參加\"", false},
        {"  button_214  參加    🙋  leaf", false},
        {"已參加{0}次", true},
        {"這位玩家沒有參加比賽。", true},
        {"button_417  190x64  button  \"參加\"", true},
        {"button_091  140x64  button  \"檔案\"", false},
        {"這次要下載的檔案比較多", true},
        {"伺服器忙碌中，還沒確認這張收據。", false},
        {"收據確認完成！現在的{0}：{1}", false},
        {"這筆購買的資料不正確，無法送出。", false},
        {"這筆購買的資料不正確，無法送出，鑽石沒有送達。\n請到「設定」裡的「客服」詢問。", true},
        {"對方需在{0}/{1:00}/{2:00} {3:00}:{4:00}前回覆", false},
        {"回覆期限：{0}/{1:00}/{2:00} {3:00}:{4:00}", true},
        {"賣出了！獲得{0:#,0}{1}。", false},
        {"賣出了！獲得{0:#,0}{1}！", true},
        {"到{0:00}/{1:00} {2:00}:{3:00}為止", true},
        {"至{0:00}/{1:00} {2:00}:{3:00}截止", false},
        {"{0:00}/{1:00} {2:00}:{3:00}截止", false},
        {"已截止，結果統計中", true},
        {"{0}{1}～{0}{2}", true},
        {"5月14日～17日", false},
        {"msgstr \"{0}月\"", false},
        {"歡迎來到 Grelo", false},
        {"{0}不夠。\\n要去商店看看嗎？", false},
        {"已選{0}個要領取", true},
        {"已選{0}件要收下", false},
        {"收到的申請：{0}件", true},
        {"鎖定中的物品不能出售。", false},
        {"{0}不夠，沒辦法轉蛋。", false},
        {"　每塊{0}消耗{2}點{1}", false},
        {"{0}不夠。", false},
        {"{0}不夠，無法購買投票券。", true},
        {"讀不到倉庫的資料，請稍後再試。", false},
        {"{0}的擺設沒能儲存。", false},
        {"讀取排行榜失敗了，請稍後再試。", false},
        {"無法讀取排行榜，請稍後再試。", true},
        {"已鎖定「{0}」", false},
        {"已鎖定「{0}」。", true},
        {"已解除「{0}」的鎖定", false},
        {"{0}（持有{1}個）", false},
        {"{0}（持有：{1}個）", true},
        {"目前持有：{0}{1}", false},
        {"已經把{1}送給{0}了！", false},
        {"這次的獎品已經領過了。", false},
        {"要撤回離婚申請嗎？", false},
        {"button_294   170x64  button  \"取消求婚\"", false},
        {"要取消送出的好友申請嗎？", false},
        {"已收回好友申請。", true},
        {"已取消{0}。", true},
        {"合作獎勵（05/08～05/21）", false},
        {"合作獎勵（5/8～5/21）", true},
        {"2025/05/01 12:00～2025/05/31 23:59", true},
        {"剩下{0}小時{1}分鐘可以回覆", false},
        {"回覆期限：剩下{0}小時{1}分鐘", true},
        {"{0}不夠。\\n請等{0}恢復後再試一次。", false},
        {"{0}不夠，休息一下再來吧！", true},
        {"下載失敗了。", false},
        {"遊戲設定下載失敗。", true},
        {"msgstr \"用掉的護身符\"", false},
        {"msgstr \"護身符不夠用\"", false},
        {"先準備好護身符吧！", false},
        {"多虧了防颱護身符，", true},
        {"\"name\": \"防颱護身符\"", true},
        {"合計 {0:#,0}{1}", false},
        {"合計{0}", false},
        {"合計：{0:#,0}{1}", true},
        {"msgstr \"單價\"", false},
        {"msgstr \"單價：\"", true},
        {"單價：{0}", true},
        {"msgstr \"賣出金額\"", false},
        {"msgstr \"賣出價格\"", false},
        {"msgstr \"賣出價格：\"", true},
        {"好友人數上限增加了{0}人！", false},
        {"好友上限增加了{0}人！", false},
        {"好友上限增加了{0}位！", true},
        {"要增加{0}位好友上限嗎？", true},
        {"你的好友人數已達上限。", true},
        {"兩人收到的加油合計就是分數。", true},
        {"{0}、{1}、{2}、{3}\\n的倉庫空間各增加{4}格", false},
        {"{0}、{1}、{2}、{3}的倉庫空間各增加{4}格", true},
        {"領取了{1}份{0}！", false},
        {"領取了{1}個{0}！", true},
        {"這位好友每{1}只能收到一份{0}，", true},
        {"農場變得更寬廣，", false},
        {"農地變得更寬廣了！", true},
        {"此回覆已被作者刪除", false},
        {"這則回覆已被作者刪除", false},
        {"這則主題已被版主刪除", false},
        {"這則主題已被版主刪除。", true},
        {"這則回覆已被作者刪除。", true},
        {"（已被作者刪除）", true},
        {"  3  比賽前段  🏆     gold", false},
        {"msgstr \"人氣前段班\"", false},
        {"msgstr \"排行前段\"", true},
        {"今年的紀念禮物已經領取了。", false},
        {"今年的紀念禮物已經領取過了。", true},
        {"獎品已經送到了！", false},
        {"獎品已送到禮物盒！", true},
        {"button_chat_05       104x56  button  \"禮物\"    icon=🎁", false},
        {"Button/button_137  140x64  button  \"夫妻\" icon=💑", false},
        {"button_profile_reply_list   140x64  button  \"申請名單\"", false},
        {"button_chat_05       104x56  button  \"送禮物\"  icon=🎁", true},
        {"Tab/tab_061_0  136x96  tile  \"夫妻\"  icon=💑", true},
        {"button_outing_couple  150x64  button  \"逛夫妻\"  icon=💞", false},
        {"button_outing_couple  150x64  button  \"逛夫妻農場\"  icon=💑", true},
        {"領取了週年紀念禮物！\n請到禮物盒查看。", false},
        {"週年紀念禮物已送到禮物盒！\n記得去領取喔！", true},
        {"購買完成！已經放進倉庫了。", false},
        {"獎勵已經送進倉庫。", false},
        {"購買完成！已放進倉庫。", true},
        {"不能替自己加油喔。", false},
        {"你收到了新的{0}！\n快到禮物盒看看吧。", false},
        {"快到禮物盒看看吧！", true},
        {"上次的購買已送到\n購買時的帳號「{0}」（ID {1}）。", false},
        {"之前的一筆購買已送到購買時的帳號：{0}（帳號編號 {1}）。", false},
        {"上次的購買已送到購買時的帳號：{0}（帳號編號 {1}）。", true},
        {"參加1次：{0:#,0}{1}", false},
        {"參加{0}次：{1:#,0}{2}", false},
        {"參加{0}次{1:#,0}{2}", true},
        {"已參加{0}次：", true},
        {"轉蛋中……", false},
        {"被小鳥吃掉了…", true},
        {"還要再等{0}分鐘才能免費送\\n現在送要花{1}點體力", false},
        {"還要再等{0}分鐘才能免費送，\\n每個{1}都要花{2}點體力", false},
        {"還要再等{0}分鐘才能免費送，\\n每個{1}都要花{2}點體力。", true},
        {"第一個{0}免費，\\n其餘每個都要花體力", false},
        {"第一個{0}免費，\\n其餘每個都要花體力。", true},
        {"間隔時間內送出要花{1}點{0}", true},
    };
    // "農地等級 {0}/{1}" shows how narrow a rule can be: a space between a Chinese character and a
    // number is a breach only if a word such as 以上 or 為止 follows the number. EXPECT lets the loop
    // go on, so one run lists all the cases that a changed pattern upsets.
    for (const auto& [text, settled] : cases) EXPECT_EQ(breaches(text).empty(), settled) << text;
}

/// Each breach in the lines of a file that `counts` picks, as "name:line: rule: text".
template <class Counts>
void collectBreaches(const fs::path& file, Counts counts, std::vector<std::string>& problems) {
    // Read as raw lines, without parsing the format, so the rules see the quotes, keys and escapes
    // just as they are written in the file.
    std::ifstream in(file);
    int number = 0;
    // getline takes off the newline, so ^ and $ in the patterns stand for the ends of this line. A
    // phrase that is split over two lines is not seen as one.
    for (std::string line; std::getline(in, line);) {
        // Counted before the filter, so that the number reported is the line's place in the file,
        // starting at 1, and not its place among the lines picked.
        ++number;
        if (!counts(line)) continue;
        // A line that breaks two rules gives two entries, each with the name of its rule.
        for (const std::string& says : breaches(line))
            problems.push_back(fmt::format("{}:{}: {}: {}", file.filename().string(), number, says, line));
    }
}

// The problems of all the catalogues are gathered before anything is expected, so a failure shows
// the whole list at once and not just the first file's.
TEST(NumberForms, EveryCatalogueFollowsThem) {
    std::vector<std::string> problems;
    // Looks at the folder itself and not at folders inside it. If the folder is missing, the
    // iterator throws and the test fails rather than passing with nothing read.
    for (const auto& entry : fs::directory_iterator(projectFolder() / "assets/texts")) {
        if (entry.path().extension() != ".po") continue;
        // Picks the lines that carry a translation. The msgid lines and the comments of a
        // catalogue are not held to the rules, so a key may keep a word that a translation may not
        // use.
        collectBreaches(
            entry.path(), [](const std::string& line) { return line.starts_with("msgstr "); }, problems);
    }
    EXPECT_THAT(problems, testing::IsEmpty()) << fmt::format("{}", fmt::join(problems, "\n"));
}

// What the server sends (notices, quests, help, master records, its pages) is read in the same voice.
TEST(NumberForms, TheServersTextsFollowThemToo) {
    // Shared by both folders, so that one expectation at the end covers them together.
    std::vector<std::string> problems;
    for (const char* folder : {"assets/server", "assets/master"}) {
        // Goes down into subfolders, unlike the search through the catalogues.
        for (const auto& entry : fs::recursive_directory_iterator(projectFolder() / folder)) {
            const fs::path extension = entry.path().extension();
            // Files of other kinds in these folders are passed over.
            if (extension != ".json" && extension != ".html") continue;
            // Every line counts here, because a text can stand anywhere in JSON or HTML. The rules
            // therefore also see the markup around it: a line such as "name": "防颱護身符" has to pass
            // whole, and the closing quote serves as the end of the text.
            collectBreaches(
                entry.path(), [](const std::string&) { return true; }, problems);
        }
    }
    EXPECT_THAT(problems, testing::IsEmpty()) << fmt::format("{}", fmt::join(problems, "\n"));
}

// The captions drawn into pictures, and into the animations' own, use the same words; their manifests lay numbers
// out as columns, so only the words are held to.
TEST(NumberForms, TheDrawnCaptionsUseTheSameWords) {
    // The names have to equal `says` to the letter. They are compared by their text, and a name
    // that matches no rule raises no error: that rule is simply not applied to the manifests. The
    // other rules cannot be used here, since a line such as "3  比賽前段" has a number, spaces and a
    // Chinese character by its layout alone, which the rule on numbers in a sentence would report.
    const std::set<std::string_view> wordRules = {"each term has one word",
                                                  "the welcome ends in ！",
                                                  "ten spins are 次連轉",
                                                  "a record is 紀錄",
                                                  "a contest's entry is 報名",
                                                  "the profile is 個人檔案",
                                                  "the typhoon charm is 防颱護身符",
                                                  "a button names its action",
                                                  "an ellipsis is one …"};
    // Collected first, so that both folders go through the same reading loop below.
    std::vector<fs::path> manifests;
    for (const char* folder : {"assets/pictures", "assets/animations"}) {
        for (const auto& entry : fs::directory_iterator(projectFolder() / folder)) {
            // Either extension is accepted in either folder.
            if (entry.path().extension() == ".pictures" || entry.path().extension() == ".anim")
                manifests.push_back(entry.path());
        }
    }
    std::vector<std::string> problems;
    for (const fs::path& manifest : manifests) {
        std::ifstream in(manifest);
        // Starts again for each manifest, so that the number goes with the file name in the
        // message.
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            // Goes through forms() directly instead of calling breaches(), which would try the
            // rules on spacing and number layout as well.
            for (const Form& form : forms()) {
                // The name is checked first, so the costlier search runs for the chosen rules
                // alone. For the rule on buttons, the column before the caption matters: "夫妻" is a
                // breach after button but not after tile, and "送禮物" passes because the pattern
                // wants the opening quote right before 禮物.
                if (wordRules.contains(form.says) && std::regex_search(line, form.wrong))
                    problems.push_back(fmt::format("{}:{}: {}", manifest.filename().string(), number, line));
            }
        }
    }
    // The message gives file, line and text but not the rule, so a line that breaks two of the
    // rules appears twice in the same words.
    EXPECT_THAT(problems, testing::IsEmpty()) << fmt::format("{}", fmt::join(problems, "\n"));
}

} // namespace
} // namespace grelo
