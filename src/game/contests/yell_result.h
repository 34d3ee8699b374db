#pragma once

#include <string>
#include <vector>

#include "game/data/records/items.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// What came of one yell.
struct YellOutcome {
    struct User {
        int userId = 0;
        std::string name;
        SexEnum sex = SexEnum::Man;
        std::string pictureVersion;
    };

    /// Whom it was for: one user, or the two of a couple from left to right.
    std::vector<User> users{};
    int point = 0;
    std::vector<ItemInfo> items{};
    /// Their words of thanks.
    std::string serifText{};
    int ticketNum = 0;
};

/// Shows the outcome of a yell. The opener says what follows through `afterClose`.
class YellResult final : public Popup {
public:
    enum class Kind { Farm, FarmCouple, Ranking, RankingCouple };

    explicit YellResult(Kind kind);

    void setInfo(const YellOutcome& outcome);

private:
    struct Face {
        Handle<GUI3DTextureBase> plate, picture;
    };

    void InitView(const View& view) override;

    Kind kind_;
    std::vector<Face> faces_;
    Handle<GUI3DTextBase> explain2, explain3, explain4, serif;
};

} // namespace grelo
