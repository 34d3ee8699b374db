#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// The window of fifteen buttons behind the menu button. All but one of them lead to another scene.
class MenuGrid final : public Popup {
public:
    struct Actions {
        Action close;
        Action settings;
        Action banners;
        /// Runs just before a scene change.
        Action leave;
    };

    explicit MenuGrid(Actions actions);

private:
    struct Entry;

    void InitView(const View& view) override;
    void addEntry(const View& view, const Entry& entry, Vec2 place);
    void OnMenuAs(const Entry* entry);
    void OnRoom();

    Actions actions_;
};

} // namespace grelo
