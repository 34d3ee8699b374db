/*
 * Lets the player change the birthday one part at a time and choose whether its year is public. A
 * tap on a part opens the number pad, whose text comes back to setPart; that makes a whole new
 * date from the old one, stores it in the scene's record and redraws the labels from there. Every
 * change is stored at once, so leaving by either corner button keeps it.
 */
#include "game/startup/entry/user_entry_birthday.h"

#include "engine/io/parse.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/ui/kit/keyboard_field.h"

namespace grelo {

void UserEntryBirthday::InitView(const View& view) {
    const View window = addWindow({0.5f, 0.5f}, {0.70535f, 0.75291f});
    window.text("comment", T::_("UserEntryBirthday#236"), 60).bold().at(0.5f, 0.88f);
    buildDatePlate(window.picture("commentBG", "parts_146").at(0.5f, 0.6f).inside());

    window.text("westernCalendarText", T::_("UserEntryBirthday#396"), 54)
        .at(0.1f, 0.3f, Anchor::MiddleLeft)
        .colored(Palette::red);
    window.text("westernCalendarExplain", T::_("UserEntryBirthday#407"), 52).at(0.5f, 0.16f).colored(Palette::red);
    const Action toggle = bind(&UserEntryBirthday::OnWestern);
    // Both buttons stand at the same spot and run the same action. Only the one that matches the
    // flag is shown, so together they act as a single switch.
    westernCalendarOnBtn = window.button("westernCalendarOnBtn", "button_326", toggle).at(0.85f, 0.3f).sound("tap");
    westernCalendarOffBtn = window.button("westernCalendarOffBtn", "button_327", toggle).at(0.85f, 0.3f).sound("tap");

    addBackButton("button_163", handOverTo(parentBase.userEntrySexSelect));
    addNextButton("button_334", handOverTo(parentBase.userEntryConfirm)).sound("ok");
    keyBoard = view.add<KeyboardInput>("keyBoard", KeyboardRules{platform::KeyboardLayout::NumberPad});
    // The date labels are created empty, and nothing so far has chosen between the two switch
    // buttons, so both are brought in line with the record here.
    setBirthDayView();
    setWesternCalendar();
}

/// The wells and their units are part of the plate's picture.
void UserEntryBirthday::buildDatePlate(const View& plate) {
    // The pointer to member travels from the tap through OnEdit to setPart, so one pair of
    // handlers serves the year, the month and the day.
    const auto field = [&](const std::string& name, int DateParts::*part, float x, float width) -> GUI3DTextBase& {
        auto& area = plate.touchArea(name + "BG", plate.part({x, 0.6739f}, {width, 0.25f}));
        area.onTap(bind(&UserEntryBirthday::OnEdit, part));
        return plate.text(name + "Text", "", 56).bold().colored(Palette::red).on(area);
    };
    plate.text("comment1", T::_("UserEntryBirthday#263", "1900", "2100"), 46).at(0.5f, 0.913f).colored(Palette::red);
    yearText = field("year", &DateParts::year, 0.1803f, 0.27f);
    monthText = field("month", &DateParts::month, 0.5137f, 0.215f);
    dayText = field("day", &DateParts::day, 0.8117f, 0.211f);
    constellationText = plate.text("constellationText", "", 56).bold().colored(Palette::red).at(0.3843f, 0.2898f);
}

void UserEntryBirthday::setBirthDayView() {
    const DateTime date = parentBase.birthDay;
    yearText->ChangeText(std::to_string(date.year()));
    monthText->ChangeText(std::to_string(date.month()));
    dayText->ChangeText(std::to_string(date.day()));
    constellationText->ChangeText(CommonFunc::getgetConstellationName(CommonFunc::getConstellationKind(date)));
}

void UserEntryBirthday::setWesternCalendar() {
    westernCalendarOnBtn->show(parentBase.westernCalendarFlag);
    westernCalendarOffBtn->show(!parentBase.westernCalendarFlag);
}

void UserEntryBirthday::OnEdit(int DateParts::*part) {
    keyBoard->open("", bind(&UserEntryBirthday::setPart, part));
}

// Empty input leaves the date alone, and text that does not parse as a number counts as 1. The
// three parts go to setDateOfBirth together because a part that is fine alone may not fit the
// others: typing month 2 over 31 January asks for 31 February. The labels then show the stored
// date, not the typed text.
void UserEntryBirthday::setPart(int DateParts::*part, const std::string& text) {
    if (text.empty()) return;
    DateParts date = parentBase.birthDay.parts();
    date.*part = parseInt(text).value_or(1);
    parentBase.birthDay = CommonFunc::setDateOfBirth(date.year, date.month, date.day);
    setBirthDayView();
}

void UserEntryBirthday::OnWestern() {
    parentBase.westernCalendarFlag = !parentBase.westernCalendarFlag;
    setWesternCalendar();
}

} // namespace grelo
