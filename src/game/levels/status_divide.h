#pragma once

#include "engine/io/json.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Splits the player's unassigned status points between strength and intelligence. Nothing changes until Yes.
class StatusDivide final : public Popup {
public:
    /// `afterRefusal` makes the host fetch its data again.
    explicit StatusDivide(Action afterRefusal);

private:
    /// One ability's line.
    struct Row {
        int base = 0;
        int max = 0;
        int given = 0;
        Handle<GUI3DTextBase> ptObj, endObj;
        Handle<Widget> lBtn, rBtn;
    };

    void InitView(const View& view) override;
    void onClosed() override;
    /// `key` starts the names of its widgets; `y` is the row's middle, in fractions of the window.
    void addRow(const View& view, Row& row, const std::string& key, std::string name, std::string baseText, float y);
    Widget& addArrow(const View& view, std::string name, Row& row, int direction, Vec2 place);

    int remaining() const;
    bool canStep(const Row& row, int direction) const;
    void changeStatus(Row& row, int direction);
    void setStatusView();

    void OnArrow(Row* row, int direction);
    void OnArrowDrag(Row* row, int direction, int heldFrames);
    void OnReset();
    void OnYes();
    void getRequestStatusDivide(const Json& reply);

    Action afterRefusal_;
    Row str_, int_;
    Handle<GUI3DTextBase> pointObj;
    /// Frames of the present press on an arrow.
    int dragCount = 0;
};

} // namespace grelo
