#pragma once

#include <string>
#include <vector>

#include "game/ui/kit/view.h"

namespace grelo {

/// The one short message: a plate that drops from the top of the screen, stays a while and leaves by itself.
/// `showMessage` and `showWarning` are the short ways to use it.
class MiniMessageWindow final : public Component {
public:
    static constexpr Color whitePlate = Palette::white;
    static constexpr Color redPlate = Color::fromHex(0xFFB4A2);
    static constexpr float usualSeconds = 2;

    MiniMessageWindow();

    void ChangeExplain(std::string text, int line = 0);
    void ChangeTextColor(Color color, int line = 0);
    /// Adds a line. False when there are three already.
    bool AddExplain(std::string text);
    /// Tints the plate.
    void changeColor(Color color);

    /// Starts over, whatever it is doing.
    void Rise(float closeTime = usualSeconds);
    /// At once. Like the end of a showing, it leaves one line in the usual colour.
    void Hide();
    /// For a screen that has been turned: a message that is still being read is shown again.
    void fitToScreen();

private:
    struct Line {
        std::string text;
        Color color = Palette::ink;
    };

    void InitView();
    Task play();

    std::vector<Line> lines_{1};
    Color plateColor_ = whitePlate;
    float plateHeight_ = 0;
    float closeTime_ = usualSeconds;
    /// Seconds of holding left.
    float elapsedTime_ = 0;
    TaskHandle motion_;
};

} // namespace grelo
