#pragma once

#include <string>

namespace grelo {

class Fields;

struct AppHelp {
    static constexpr const char* xmlName = "AppHelp";

    int id = 0;
    int chapterId = 0;
    std::string title;
    /// HTML.
    std::string text;

    void describe(Fields& f);
};

struct AppHelpChapter {
    static constexpr const char* xmlName = "AppHelpChapter";

    int id = 0;
    std::string title;

    void describe(Fields& f);
};

/// A genre of the common board.
struct AppBBSGenre {
    static constexpr const char* xmlName = "AppBBSGenre";

    int genre = 0;
    std::string name;

    void describe(Fields& f);
};

/// A tip for waits, shown from `level` on.
struct AppTips {
    static constexpr const char* xmlName = "AppTips";

    int id = 0;
    std::string text;
    int level = 0;

    void describe(Fields& f);
};

/// A full-screen picture for waits. A negative id stands for none.
struct TransitionImageInfo {
    static constexpr const char* xmlName = "TransitionImageInfo";

    int id = 0;

    void clear() { id = -1; }
    void describe(Fields& f);
};

/// A tab of the phrase picker.
struct AppFixedPhraseCategory {
    static constexpr const char* xmlName = "AppFixedPhraseCategory";

    int id = 0;
    std::string name;

    void describe(Fields& f);
};

/// A heading within the tab `cid`.
struct AppFixedPhraseSubCategory {
    static constexpr const char* xmlName = "AppFixedPhraseSubCategory";

    int id = 0;
    int cid = 0;
    std::string name;

    void describe(Fields& f);
};

/// A phrase under the heading `scid`.
struct AppFixedPhrase {
    static constexpr const char* xmlName = "AppFixedPhrase";

    int id = 0;
    int scid = 0;
    /// 0 offers it everywhere; otherwise a bit for each picker (2 is the board's).
    int scene = 0;
    std::string text;

    void describe(Fields& f);
};

} // namespace grelo
