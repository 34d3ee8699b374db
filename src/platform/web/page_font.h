#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

using PangoLayout = struct _PangoLayout;

namespace grelo::platform {

class Canvas;

/// The game's typeface in one size and style. It keeps each word that it has shaped, so scrolling shapes nothing.
class PageFont {
public:
    struct Style {
        int size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeThrough = false;
    };

    explicit PageFont(Style style);

    int ascent() const;
    int descent() const;
    int widthOf(const std::string& word);
    void draw(Canvas& canvas, const std::string& word, Vec2 topLeft, Color color);

private:
    using Layout = std::unique_ptr<PangoLayout, void (*)(void*)>;

    PangoLayout* shaped(const std::string& word);

    Style style_;
    Layout blank_;
    std::map<std::string, Layout> words_;
};

/// Cuts a text wherever a line may break between words, by the rules of the game's own texts, so that no line splits a
/// word, parts a function word from the word it leans on, or begins with a full stop. Each blank is a piece of its own.
std::vector<std::string> splitAtLineBreaks(std::string_view text);

} // namespace grelo::platform
