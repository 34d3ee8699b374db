/*
 * Runs a short burst of word pictures around a card, then posts a message and calls the owner's
 * callback. arm sets up a run, and from then on each step goes through productionYale, which
 * retires finished words, may add one new word and notices when the run is over. During a run a
 * place number is either in Randam, free, or held by a word still on show, so two live words never
 * share a spot. A normal finish and a skip both go through end, while reset drops the words
 * silently.
 */
#include "game/contests/voting/yell_words.h"

#include <algorithm>

#include "engine/scene/random.h"
#include "game/core/layers.h"
#include "game/core/text.h"
#include "game/core/word_animation.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

/// Offsets of a word's centre from the card's centre, in card widths and heights.
constexpr Vec2 kSinglePlaces[] = {{-0.35f, 0.4f}, {0.4f, -0.3f}, {-0.6f, 0}, {0.6f, 0.2f}, {-0.4f, -0.375f}};
// Place numbers index this table directly, so it needs as many entries as
// YELL_WORD_UPPER_LIMIT_COUPLE, 8, and the single table as many as its own limit, 5.
constexpr Vec2 kCouplePlaces[] = {{-0.4f, 0.4f}, {-0.5f, -0.125f}, {-0.355f, -0.445f}, {0.025f, 0.3f},
                                  {0, -0.3f},    {0.4f, 0.4f},     {0.5f, -0.1f},      {0.4f, -0.445f}};
constexpr int kSingleShownMost = 15;
constexpr int kCoupleShownMost = 20;
constexpr int kFramesBetweenWords = 5;

} // namespace

void YellWords::arm(const View& layer, Rect card, int difference, int total, bool couple, Action ended) {
    // Must come first: it empties Randam and zeroes the counters that the lines below build on.
    reset();
    layer_ = layer;
    card_ = card;
    couple_ = couple;
    differenceYale = difference;
    totalYale = total;
    displayUpperLimit = couple ? kCoupleShownMost : kSingleShownMost;
    const int places = couple ? YELL_WORD_UPPER_LIMIT_COUPLE : YELL_WORD_UPPER_LIMIT_SINGLE;
    Randam.clear();
    for (int i = 0; i < places; ++i) Randam.push_back(i);
    ended_ = std::move(ended);
    // With nothing to show the run starts out finished, so onStep does nothing and neither the
    // message nor ended_ follows.
    wordDisplayEnd = wordsToShow() <= 0;
}

int YellWords::wordsToShow() const {
    // A single card with a difference of 30 gives 15, one with 4 gives 4, and a negative
    // difference gives 0.
    return std::max(std::min(differenceYale, displayUpperLimit), 0);
}

int YellWords::liveWords() const {
    // Finished words keep their entry in wordObj with an empty picture, so the vector's size would
    // count them too.
    return static_cast<int>(std::ranges::count_if(wordObj, [](const Word& word) { return bool(word.picture); }));
}

void YellWords::reset() {
    for (Word& word : wordObj) {
        if (word.picture) word.picture->node().destroy();
    }
    wordObj.clear();
    Randam.clear();
    wordCount = 0;
    wordAnimationCount = 0;
    wordWaittime = 1;
    wordDisplayEnd = true;
}

void YellWords::onStep() {
    if (!wordDisplayEnd && layer_) productionYale();
}

void YellWords::productionYale() {
    // The upper bound is exclusive, as the index into Randam below relies on, so pictures run from
    // 1 to 48.
    const int picture = dice().range(1, kWordPictures + 1);
    const auto kind = static_cast<WordAnimation::Kind>(dice().range(0, 4));

    int live = 0;
    for (Word& word : wordObj) {
        if (!word.picture) continue;
        if (word.pop->finish()) {
            // The place is free again within this same step, and the word no longer counts as
            // live.
            Randam.push_back(word.place);
            word.picture->node().destroy();
            word.picture = {};
            if (++wordAnimationCount >= wordsToShow()) wordDisplayEnd = true;
        } else {
            word.pop->updateScale();
            ++live;
        }
    }
    // From 1, the first word comes on the second step. After a word sets it to 5, the next can
    // come six steps later, when it reaches -1.
    --wordWaittime;
    // Ending waits until the loop is done because end clears wordObj, which the loop walks over.
    if (wordDisplayEnd) return end("RankingVote#4856");
    if (wordWaittime >= 0) return;

    const int places = couple_ ? YELL_WORD_UPPER_LIMIT_COUPLE : YELL_WORD_UPPER_LIMIT_SINGLE;
    // One place is kept free: a single card, with 5 places, takes a new word at 3 live ones but
    // not at 4.
    if (wordCount >= wordsToShow() || live >= places - 1 || Randam.empty()) return;
    // A free place at random.
    const std::size_t taken = static_cast<std::size_t>(dice().range(0, static_cast<int>(Randam.size())));
    const int place = Randam[taken];
    Randam.erase(Randam.begin() + static_cast<std::ptrdiff_t>(taken));

    // For a card 200 wide and 100 high, the offset (-0.35, 0.4) moves the word by (-70, 40) from
    // the centre.
    const Vec2 offset = couple_ ? kCouplePlaces[place] : kSinglePlaces[place];
    auto& shown = layer_.picture(fmt::format("word{}", wordCount), fmt::format("parts_yell_{}", picture));
    shown.atPoint(card_.centre() + offset * card_.size()).layer(LayerName::GUI);
    WordAnimation& pop = shown.node().add<WordAnimation>();
    pop.setSaveY(100, 100, kind);
    pop.startScale();
    wordObj.push_back({shown, pop, place});
    wordWaittime = kFramesBetweenWords;
    ++wordCount;
}

void YellWords::end(const char* messageKey) {
    wordDisplayEnd = true;
    for (Word& word : wordObj) {
        if (word.picture) word.picture->node().destroy();
    }
    wordObj.clear();
    Randam.clear();
    wordCount = 0;
    wordWaittime = 1;
    // The message gives the full difference, not the capped number of words: 30 new yells read as
    // 30 though 15 words were shown.
    showMessage(T::_(messageKey, differenceYale, totalYale));
    // ended_ is emptied before the call, so it runs once, and a callback that arms a new run does
    // not lose the new action.
    if (Action ended = std::exchange(ended_, {})) ended();
}

void YellWords::OnWordSkip() {
    if (wordDisplayEnd) return;
    wordDisplayEnd = true;
    end("RankingVote#4878");
}

} // namespace grelo
