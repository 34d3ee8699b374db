#include "engine/text/line_breaks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_set>

#include "engine/io/strings.h"

namespace grelo {
namespace {

bool isDigit(std::string_view character) {
    return character.size() == 1 ? character[0] >= '0' && character[0] <= '9'
                                 : character >= "０" && character <= "９" && character.size() == 3;
}

bool isLatin(std::string_view character) {
    return character.size() == 1 && std::isalnum(static_cast<unsigned char>(character[0]));
}

/// A blank or a line break.
bool isBlank(std::string_view character) {
    return trim(character).empty() || character == "\u3000" || character == "\u2028" || character == "\u2029";
}

/// No line may start with `character` after `previous`: a mark stays with what it opens or closes, a number with its
/// digits, separators, percent sign and the unit after it, and a Latin word stays whole.
bool staysWith(std::string_view previous, std::string_view character) {
    if (closesPhrase(character) || opensPhrase(previous)) return true;
    if (isDigit(previous)) return character != " " && character != "\t";
    if (isDigit(character)) {
        constexpr std::array<std::string_view, 7> leads{".", ",", "+", "-", "×", "＋", "－"};
        return isLatin(previous) || std::ranges::find(leads, previous) != leads.end();
    }
    return isLatin(previous) && isLatin(character);
}

/// A word of one character that reads as the end of the word before it: 虛構的 / 角色, never 虛構 / 的角色.
bool endsWordBefore(std::string_view word) {
    return word == "的";
}

/// A number written in Chinese, as a word of its own, goes with the word after it as digits go with their unit:
/// 一分鐘, 兩指.
bool startsWordAfter(std::string_view word) {
    constexpr std::array<std::string_view, 12> numbers{"一", "二", "三", "四", "五", "六",
                                                       "七", "八", "九", "十", "兩", "幾"};
    return std::ranges::find(numbers, word) != numbers.end();
}

/// A set of words, looked up in constant time: every word of every text asks several.
class Words {
public:
    explicit Words(std::initializer_list<std::string_view> words) : words_(words) {}
    bool contains(std::string_view word) const { return words_.contains(word); }

private:
    std::unordered_set<std::string_view> words_;
};

std::string_view firstCharacter(std::string_view word) {
    std::size_t end = 0;
    if (!word.empty()) nextCharacter(word, end);
    return word.substr(0, end);
}

std::string_view lastCharacter(std::string_view word) {
    std::size_t begin = word.size();
    while (begin > 0 && (static_cast<unsigned char>(word[begin - 1]) & 0xC0U) == 0x80U) --begin;
    return word.substr(begin > 0 ? begin - 1 : 0);
}

std::size_t countOf(std::string_view word) {
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < word.size(); ++count) nextCharacter(word, offset);
    return count;
}

/// Function words that start a phrase and lead into whatever follows: adverbs, negations, modals, prepositions and
/// conjunctions.
bool leads(std::string_view word) {
    static const Words leaders{
        "真",   "超",   "已經", "正在", "一起", "一定", "馬上", "立刻", "一直", "總是", "常常", "偶爾", "好像",
        "似乎", "幾乎", "通通", "快要", "即將", "曾經", "永遠", "仍然", "還是", "只要", "只有", "而且", "所以",
        "因為", "如果", "要是", "雖然", "但",   "但是", "可是", "然後", "並且", "或是", "或者", "別",   "未",
        "無法", "能",   "會",   "可以", "可",   "要",   "想",   "該",   "應該", "必須", "需要", "願意", "在",
        "把",   "被",   "給",   "從",   "向",   "往",   "對",   "跟",   "和",   "與",   "或",   "及",   "替",
        "為",   "連",   "讓",   "使",   "由",   "比",   "除了", "是",   "而",   "並",   "將",   "請",
    };
    // Adverbs and negations of one character, which also lead the words that the dictionary makes of them with what
    // follows (就能, 都是, 還要, 不夠, 都不會); longer words are words of their own (不好意思).
    static const Words adverbs{"就", "都", "也", "還", "才", "又", "再", "更", "最",
                               "很", "太", "不", "沒", "只", "先", "已", "剛", "越"};
    // Nouns that happen to begin like one.
    static const Words nouns{"太陽", "太空", "太太", "先生", "都市", "才藝", "不倒翁", "更衣室"};
    if (leaders.contains(word)) return true;
    return !nouns.contains(word) && countOf(word) <= 3 && adverbs.contains(firstCharacter(word));
}

/// Particles, suffixes and places after a noun, which close what comes before them and never start a phrase.
bool follows(std::string_view word) {
    static const Words followers{
        "的",   "了",   "著",   "過",   "們",   "嗎",   "吧",   "喔",   "呢",   "啊",     "呀",
        "囉",   "啦",   "哦",   "嘛",   "耶",   "唷",   "喲",   "哇",   "得",   "裡",     "中",
        "時",   "後",   "前",   "上",   "下",   "內",   "外",   "間",   "之間", "之後",   "之前",
        "以後", "以上", "以下", "以內", "為止", "左右", "而已", "起來", "出來", "進來",   "下來",
        "上來", "過來", "回來", "下去", "掉",   "一樣", "一下", "一點", "一些", "一點點",
    };
    return followers.contains(word);
}

/// A number or a demonstrative with what it counts or points at, which starts a phrase of its own: 裝得下 / 三顆番茄,
/// 每天 / 都要.
bool counts(std::string_view word) {
    static const Words counters{"一", "二", "三", "四", "五", "六", "七", "八", "九", "十",
                                "兩", "幾", "半", "每", "各", "第", "這", "那", "哪", "某"};
    return counters.contains(firstCharacter(word)) && !follows(word);
}

bool isPronoun(std::string_view word) {
    static const Words pronouns{"你",   "我",   "他",   "她",   "妳",   "它",   "牠",   "我們",
                                "你們", "他們", "她們", "大家", "自己", "對方", "咱們", "人家"};
    return pronouns.contains(word);
}

/// What a word does to the phrases around it.
struct Word {
    std::string_view text;
    bool leads = false;   ///< goes with whatever follows
    bool starts = false;  ///< may start a phrase
    bool follows = false; ///< never starts one
    bool points = false;  ///< a pronoun or a count, which goes with what follows unless that starts a phrase
    bool counts = false;  ///< a number or a demonstrative
    bool oneCharacter = false;

    explicit Word(std::string_view word = {}) : text(word) {
        if (word.empty()) return;
        oneCharacter = countOf(word) == 1;
        counts = grelo::counts(word);
        const bool pronoun = isPronoun(word);
        const bool leader = grelo::leads(word);
        follows = grelo::follows(word);
        starts = leader || counts;
        points = counts || pronoun || isDigit(firstCharacter(word));
        // A verb with the complement 得 leads into what it says of the thing (變得不一樣, 裝得下), and a pronoun or
        // a count of one character into what it stands for (我願意, 每一根).
        leads = leader || (word.size() > std::string_view("得").size() && word.ends_with("得")) ||
                ((pronoun || counts) && oneCharacter);
    }

    /// Whether it ends a modifier, a clause of time or a verb's aspect, after which what follows may start a line:
    /// 白白胖胖的 / 好彩頭, 讀取時 / 發生錯誤, 悄悄藏著 / 說不出口的喜歡. A pronoun's or a count's 的 stays with
    /// what it owns: 我的農場.
    bool endsModifier(std::string_view before) const {
        static const Words times{"時", "後", "之後", "之前", "以後", "時候", "了", "著"};
        if (times.contains(text) || (text.ends_with("著") && !oneCharacter)) return true;
        if (!text.ends_with("的")) return false;
        const std::size_t stemSize = text.size() - std::string_view("的").size();
        const std::string_view stem = stemSize > 0 ? text.substr(0, stemSize) : before;
        return !stem.empty() && !isPronoun(stem) && !grelo::counts(stem);
    }
};

/// How a line may break between the word `after` and the one before it, `word`, itself after `before`.
LineBreak breakBetween(std::string_view before, const Word& word, const Word& after) {
    if (isBlank(after.text)) return LineBreak::InPhrase;
    if (isBlank(word.text)) return LineBreak::BetweenPhrases;
    if (after.follows || closesPhrase(firstCharacter(after.text))) return LineBreak::InPhrase;
    if (closesPhrase(lastCharacter(word.text)) || opensPhrase(firstCharacter(after.text)))
        return LineBreak::BetweenPhrases;
    if (word.leads) return LineBreak::InPhrase;
    if (after.starts) {
        // A verb of one character keeps the preposition after it (穿在身上, 標為已讀), and counts stay in a row
        // (一針一線).
        static const Words coverbs{"在", "給", "為", "向", "往"};
        if (word.oneCharacter && coverbs.contains(after.text)) return LineBreak::InPhrase;
        return word.counts && after.counts ? LineBreak::BetweenWords : LineBreak::BetweenPhrases;
    }
    if (word.points) return LineBreak::InPhrase;
    // A share of a thing stays with it: 上限的50%.
    if (isDigit(firstCharacter(after.text))) return LineBreak::BetweenWords;
    return word.endsModifier(before) ? LineBreak::BetweenPhrases : LineBreak::BetweenWords;
}

} // namespace

bool closesPhrase(std::string_view character) {
    constexpr std::array<std::string_view, 22> marks{"。", "，", "、", "！", "？", "：", "；", "」", "』", "）", "》",
                                                     "〉", "】", "〕", "…",  "％", ".",  ",",  "!",  "?",  ")",  "%"};
    return std::ranges::find(marks, character) != marks.end();
}

bool opensPhrase(std::string_view character) {
    constexpr std::array<std::string_view, 10> marks{"「", "『", "（", "《", "〈", "【", "〔", "(", "“", "‘"};
    return std::ranges::find(marks, character) != marks.end();
}

bool isLetter(std::string_view character) {
    return !isBlank(character) && !closesPhrase(character) && !opensPhrase(character);
}

int lettersIn(std::string_view text) {
    int count = 0;
    for (std::size_t begin = 0; const std::size_t end : characterEnds(text)) {
        count += isLetter(text.substr(begin, end - begin));
        begin = end;
    }
    return count;
}

std::vector<BreakableCharacter> lineBreakPlaces(std::string_view text) {
    const std::vector<std::size_t> ends = characterEnds(text);
    const std::vector<std::size_t> boundaries = wordBoundaries(text);
    const auto isBoundary = [&](std::size_t offset) { return std::ranges::binary_search(boundaries, offset); };
    const auto wordFrom = [&](std::size_t offset) {
        const auto next = std::ranges::upper_bound(boundaries, offset);
        return next == boundaries.end() ? std::string_view{} : text.substr(offset, *next - offset);
    };

    std::vector<BreakableCharacter> places;
    places.reserve(ends.size());
    std::string_view previous;
    // The word that ends before the character, when a word ends there, and the one before that.
    std::string_view previousWord, wordBefore;
    Word ending, starting;
    std::size_t wordBegin = 0;
    for (std::size_t begin = 0; const std::size_t end : ends) {
        const std::string_view character = text.substr(begin, end - begin);
        BreakableCharacter& place = places.emplace_back(BreakableCharacter{.begin = begin, .end = end});
        place.lineFeed =
            character.find('\n') != std::string_view::npos || character == "\u2028" || character == "\u2029";
        if (place.lineFeed) {
            place.before = LineBreak::Never;
        } else if (previous.empty()) {
            place.before = LineBreak::BetweenPhrases;
        } else if (staysWith(previous, character)) {
            place.before = LineBreak::Never;
        } else if (!isBoundary(begin) || (endsWordBefore(character) && isBoundary(end) && !isBlank(previous)) ||
                   startsWordAfter(previousWord)) {
            place.before = LineBreak::InWord;
        } else {
            starting = Word(wordFrom(begin));
            place.before = breakBetween(wordBefore, ending, starting);
        }
        if (begin == 0 || isBoundary(begin)) {
            if (!previousWord.empty()) wordBefore = previousWord;
            wordBegin = begin;
        }
        previousWord = isBoundary(end) ? text.substr(wordBegin, end - wordBegin) : std::string_view{};
        if (!previousWord.empty()) ending = starting.text == previousWord ? starting : Word(previousWord);
        previous = place.lineFeed ? std::string_view{} : character;
        begin = end;
    }
    return places;
}

} // namespace grelo
