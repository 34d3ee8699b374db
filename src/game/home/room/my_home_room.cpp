#include "game/home/room/my_home_room.h"

#include "game/home/home_screen.h"

namespace grelo {

myHomeRoom::myHomeRoom(HomeScreen& home) : home_(home) {}

void myHomeRoom::open() {
    close();
    view_ = View(node()).group("Room");
    view_.frame("background", "window_024");
}

void myHomeRoom::close() {
    if (view_) view_.node().destroy();
    view_ = {};
}

} // namespace grelo
