#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;

/// Where a settings row's title starts and its control stands, as fractions of its width.
struct SettingColumns {
    float title = 0.075f;
    float control = 0.75f;
};

/// Appends the rows of the settings list to a scroller, one below the other.
class SettingRows {
public:
    explicit SettingRows(Scroller& list, SettingColumns columns = {}) : list_(list), columns_(columns) {}

    /// A row with only its title, for the caller to add to.
    View title(std::string name, std::string text);
    /// A title on a row two thirds as high, over a row of its own controls.
    void heading(std::string name, std::string text);
    /// An empty row, for the caller to add to.
    View row(std::string name);
    void toggle(std::string name, std::string text, bool on, Callback<bool> onChange);
    /// Its button is called `name` + "Btn".
    void button(const std::string& name, std::string text, Action action);
    /// Small print under the row before it.
    void explanation(std::string text);

    /// A button centred at `x`, a fraction of the row's width.
    static GUI3DTextureBase& addButton(const View& row, std::string name, std::string_view picture, Action action,
                                       float x = controlX);

    static constexpr float controlX = 0.75f;

private:
    View titled(std::string name, std::string text, float height);

    Scroller& list_;
    SettingColumns columns_;
};

} // namespace grelo
