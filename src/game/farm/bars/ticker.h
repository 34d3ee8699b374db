#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

class Telop;

/// The strip along which the news texts run, one after another. It hides when there are none.
class Ticker final : public Component {
public:
    /// Starts with the first text that may be shown.
    Ticker(const View& view, Telop& source);

private:
    void onStep() override;
    void startPass(const std::string& text);

    Handle<Telop> source_;
    Handle<GUI3DTextBase> textObj;
    Rect screen_;
    /// In seconds.
    double passStart_ = 0;
    double passLength_ = 0;
    float basePosX = 0;
    float endPosX = 0;
};

} // namespace grelo
