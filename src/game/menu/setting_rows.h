#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;

/// Appends the rows of the settings list to a scroller, one below the other.
class SettingRows {
public:
    explicit SettingRows(Scroller& list) : list_(list) {}

    /// A row with only its title, for the caller to add to.
    View title(std::string name, std::string text);
    void toggle(std::string name, std::string text, bool on, Callback<bool> onChange);
    /// Its button is called `name` + "Btn".
    void button(const std::string& name, std::string text, Action action);
    /// Small print under the row before it.
    void explanation(std::string text);

    /// A button at the right end of a row.
    static GUI3DTextureBase& addButton(const View& row, std::string name, std::string_view picture, Action action);

private:
    Scroller& list_;
};

} // namespace grelo
