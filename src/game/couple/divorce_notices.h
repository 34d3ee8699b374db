#pragma once

#include <cstdint>

#include "game/ui/kit/popup.h"

namespace grelo {

/// Tells that a divorce has taken effect. Either button closes it; the opener confirms the divorce to the server and
/// goes where the player chose. It leaves the global menu hidden.
class DivorceEnacted final : public Popup {
public:
    enum class Choice { FriendSearch, CommonBoard };

    DivorceEnacted();

    void show(std::int64_t compensation);
    /// The button that closed it.
    Choice choice() const { return choice_; }

private:
    void InitView(const View& view) override;
    void choose(Choice choice);

    std::int64_t money = 0;
    Choice choice_ = Choice::FriendSearch;
};

/// Tells that the spouse has long been away. It leaves the global menu hidden.
class DivorceNeglect final : public Popup {
public:
    DivorceNeglect();

    /// Names the spouse in the view that is built.
    void setinfo(const std::string& name);

private:
    void InitView(const View& view) override;

    Handle<GUI3DTextBase> explain0;
};

} // namespace grelo
