#pragma once

#include <array>
#include <vector>

#include "game/data/kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class HomeScreen;

/// The television of the room: the weather of today and the next two days.
class myHomeTV final : public Popup {
public:
    explicit myHomeTV(HomeScreen& home);

    /// Opens with the forecast's first three days; columns beyond the forecast keep their unknown look.
    void show(const std::vector<WeatherEnum>& days);

private:
    struct Column {
        Handle<GUI3DTextureBase> image;
        Handle<GUI3DTextBase> weather;
    };

    void InitView(const View& view) override;
    void OnNo();

    HomeScreen& parentBase;
    std::array<Column, 3> columns_;
};

} // namespace grelo
