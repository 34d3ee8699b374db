#pragma once

#include <string>

#include "game/ui/kit/popup.h"

namespace grelo {

class KeyboardField;

/// Looks for an entrant of the contest on show by name or by player code. The voting screen sends the search and
/// closes this on success, so a refused one leaves the input for another try.
class RankingVoteSearchUser final : public Popup {
public:
    /// `search` gets the name and the code, either of which may be empty.
    explicit RankingVoteSearchUser(Callback<const std::string&, const std::string&> search);

    static constexpr int kNameUnits = 8;
    static constexpr int kCodeUnits = 12;

private:
    void InitView(const View& view) override;
    void OnCodeTyped();
    void OnYes();

    Callback<const std::string&, const std::string&> search_;
    Handle<KeyboardField> nameObj, idObj;
};

/// A player code: a whole number that fits 32 bits, in decimal.
bool isPlayerCode(const std::string& text);

} // namespace grelo
