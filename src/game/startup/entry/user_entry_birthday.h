/*
 * Declares the birthday screen, whose edits go straight into the scene's record; the handles kept
 * here belong to the widgets that are used or changed after the view is built.
 */
#pragma once

#include "game/startup/entry/user_entry_screen.h"

namespace grelo {

class KeyboardInput;

/// The birthday, typed part by part, and whether its year is public.
class UserEntryBirthday final : public UserEntryScreen {
public:
    using UserEntryScreen::UserEntryScreen;

private:
    void InitView(const View& view) override;
    void buildDatePlate(const View& plate);
    void setBirthDayView();
    void setWesternCalendar();

    void OnEdit(int DateParts::*part);
    void setPart(int DateParts::*part, const std::string& text);
    void OnWestern();

    Handle<KeyboardInput> keyBoard;
    Handle<GUI3DTextBase> yearText;
    Handle<GUI3DTextBase> monthText;
    Handle<GUI3DTextBase> dayText;
    Handle<GUI3DTextBase> constellationText;
    // Exactly one of these two is shown at a time, as the record's flag says.
    Handle<GUI3DTextureBase> westernCalendarOnBtn;
    Handle<GUI3DTextureBase> westernCalendarOffBtn;
};

} // namespace grelo
