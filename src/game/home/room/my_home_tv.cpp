/*
 * Builds the room's television pop-up, fills its weather board from the forecast handed to `show`,
 * and gives touch back to the room when the player closes it.
 */
#include "game/home/room/my_home_tv.h"

#include "game/home/home_screen.h"
#include "game/home/room/my_home_room.h"

namespace grelo {
namespace {

constexpr WeatherWords words{
    .days = {"myHomeTV#249", "myHomeTV#293", "myHomeTV#334"},
    .unknown = {"myHomeTV#277", "myHomeTV#318", "myHomeTV#359"},
    .weathers = {"myHomeTV#422", "myHomeTV#426", "myHomeTV#430", "myHomeTV#434", "myHomeTV#438", "myHomeTV#442",
                 "myHomeTV#446"},
};

} // namespace

myHomeTV::myHomeTV(HomeScreen& home) : Popup({.size = {0.47535f, 0.87291f}, .hidesMenu = true}), parentBase(home) {}

void myHomeTV::InitView(const View& view) {
    board_ = WeatherBoard(view, words);
    view.picture("title", "parts_108").at(0.5f, 0.8f);
    // Our bird is drawn larger than the one the window's design scales to 0.7.
    view.picture("tutor", "parts_086").fitted({130, 150}).at(0.2f, 0.3f);
    view.button("endBtn", "button_193", bind(&myHomeTV::OnNo)).at(0.5f, 0.15f).sound("back");
}

void myHomeTV::show(const std::vector<WeatherEnum>& days) {
    open();
    // `InitView` assigns a fresh `board_`, so days set before that build would be lost with the
    // old board.
    board_.setInfo(days);
}

void myHomeTV::OnNo() {
    Hide();
    // The room's window need not exist; without it, closing only hides the television.
    if (parentBase.windows.room) parentBase.windows.room->setTouch(true);
}

} // namespace grelo
