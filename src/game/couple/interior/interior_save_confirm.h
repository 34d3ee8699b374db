#pragma once

#include "game/couple/interior/room_edit.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class InteriorManager;

/// Asks whether the edited room is to be saved; yes sends the difference as one command.
class InteriorSaveConfirm final : public Popup {
public:
    explicit InteriorSaveConfirm(InteriorManager& room);

    void open(RoomChange change);

private:
    void InitView(const View& view) override;
    void OnYes();
    void OnNo();
    void getRequestInteriorChange(const Json& reply);
    /// The refusal's error pop-up takes this one's place at once.
    void endForError();
    /// Shows the saved layout at once, and reloads the room.
    void changeBeforeFunc();

    InteriorManager& room_;
    RoomChange change_;
};

} // namespace grelo
