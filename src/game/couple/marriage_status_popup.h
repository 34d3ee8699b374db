#pragma once

#include <vector>

#include "game/ui/kit/popup.h"

namespace grelo {

/// Picks one match-making stance from all of them in two columns. It sends nothing: its end button hands the choice to
/// the opener. The friend search offers "no condition" as well.
class MarriageStatusPopup final : public Popup {
public:
    enum class Mode { Own, Condition };

    /// The order in which the stances are shown; the first, None, only as a condition.
    static const std::vector<int>& displayOrder();

    MarriageStatusPopup();

    /// `onEnd` gets the stance chosen, or `selectId` unchanged.
    void open(int selectId, Mode mode, Callback<int> onEnd);
    int selectId() const { return selectId_; }

private:
    void InitView(const View& view) override;
    void setList();
    void OnListTap(int stance);

    int selectId_ = 0;
    Mode mode_ = Mode::Own;
    Callback<int> onEnd_;
    View list_;
};

} // namespace grelo
