#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "game/ui/kit/view.h"

namespace grelo {

class WordAnimation;

/// The yells that the player's own entry has had since the last visit, as words that pop up around its card a few at
/// a time, then a short message with the new and the total count.
class YellWords final : public Component {
public:
    static constexpr int YELL_WORD_UPPER_LIMIT_SINGLE = 5;
    static constexpr int YELL_WORD_UPPER_LIMIT_COUPLE = 8;
    static constexpr int kWordPictures = 48;

    /// A run of min(`differenceYale`, 15 or 20) words on the places around `card`, which is in `layer`'s units. A
    /// difference of 0 or less shows nothing. `ended` runs when the run ends by itself or is skipped.
    void arm(const View& layer, Rect card, int differenceYale, int totalYale, bool couple, Action ended = {});
    /// Ends the run at once, with its own message.
    void OnWordSkip();
    /// Throws the words away without a message, as a rebuild of the cards does.
    void reset();

    bool running() const { return !wordDisplayEnd; }
    int differenceYale = 0;
    int totalYale = 0;
    /// How many words this run shows in all.
    int wordsToShow() const;
    int liveWords() const;

private:
    struct Word {
        Handle<GUI3DTextureBase> picture;
        Handle<WordAnimation> pop;
        int place = 0;
    };

    void onStep() override;
    void productionYale();
    void end(const char* messageKey);

    View layer_;
    Rect card_;
    bool couple_ = false;
    int displayUpperLimit = 15;
    /// The places still free.
    std::vector<int> Randam;
    std::vector<Word> wordObj;
    int wordCount = 0;
    int wordAnimationCount = 0;
    int wordWaittime = 1;
    bool wordDisplayEnd = true;
    Action ended_;
};

} // namespace grelo
