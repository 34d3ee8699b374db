#pragma once

#include <string>

#include "engine/io/json.h"
#include "game/ui/kit/confirm_popup.h"

namespace grelo {

/// Asks whether to enter the avatar contest on show, with what it takes to enter, and enters it.
///
///     entry = RankingVoteEntry::spawn(root, {.entered = bind(&Screen::afterEntry)});
///     entry->setActive(true);
///     entry->setInfo({.contestId = id, .title = name, ...});
///     entry->Rise();
class RankingVoteEntry final : public ConfirmPopup {
public:
    struct Host {
        /// The server has taken the entry.
        Action entered = {};
        /// The error pop-up's button; empty starts the scene "Ranking" again on its list.
        Action afterRefusal = {};
    };

    struct Info {
        int contestId = 0;
        std::string title;
        int neededSense = 0;
        int ownSense = 0;
        /// The avatar item that it takes, or empty.
        std::string itemName;
        /// The series of the player's outfit that gives the most sense, or empty.
        std::string setName;
    };

    explicit RankingVoteEntry(Host host);

    /// Under `root`, as "RankingVoteEntry".
    static Handle<RankingVoteEntry> spawn(Node& root, Host host);

    void setInfo(const Info& info);

private:
    void InitView(const View& view) override;
    void OnYes() override;
    void getRequestEntry(const Json& reply);
    void refused();

    Host host_;
    int zazazoId = 0;
    std::string titleText;
};

} // namespace grelo
