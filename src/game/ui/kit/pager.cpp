/*
 * Divides a number of things into pages and lets two arrows step through them. Each change of page
 * passes through setPage, which clamps it and refreshes the text and arrows. Only a turn by an
 * arrow calls onPage_, so code that calls setCount or setPage must redraw its own list afterwards.
 */
#include "game/ui/kit/pager.h"

#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// A held arrow turns at once, waits, and then turns steadily.
constexpr int repeatDelay = 9;
constexpr int repeatInterval = 3;

} // namespace

Pager::Pager(const View& view, PagerStyle style, Action onPage) : style_(style), onPage_(std::move(onPage)) {
    pageText_ = view.text("pageText", "", style.fontSize).at(style.place.x, style.place.y).bold();
    prevBtn_ = addArrow(view, "prevBtn", "button_141", -1);
    nextBtn_ = addArrow(view, "nextBtn", "button_142", 1);
    setPage(0);
}

Widget& Pager::addArrow(const View& view, const char* name, const char* picture, int direction) {
    auto& arrow = view.button(name, picture);
    arrow.at(style_.place.x + style_.spread * static_cast<float>(direction), style_.place.y + style_.arrowRise);
    return style_.repeats ? arrow.whileHeld(bind(&Pager::hold, direction)) : arrow.onTap(bind(&Pager::turn, direction));
}

void Pager::setCount(std::size_t count) {
    count_ = count;
    setPage(pageNow_);
}

void Pager::setPage(int page) {
    // With no pages the inner max keeps the upper bound at 0, since std::clamp needs bounds in
    // order.
    pageNow_ = std::clamp(page, 0, std::max(pageMax() - 1, 0));
    pageText_->ChangeText(fmt::format("{}/{}", pageNow_ + 1, pageMax()));
    pageText_->show(pageMax() > 0);
    prevBtn_->show(pageNow_ > 0);
    nextBtn_->show(pageNow_ < pageMax() - 1);
}

int Pager::pageMax() const {
    // Rounds up, so 13 things at 12 a page give (13 + 11) / 12 = 2 pages, and none give 0. perPage
    // must be above 0.
    return (static_cast<int>(count_) + style_.perPage - 1) / style_.perPage;
}

std::size_t Pager::first() const {
    return static_cast<std::size_t>(pageNow_) * style_.perPage;
}

std::size_t Pager::last() const {
    return std::min(count_, first() + static_cast<std::size_t>(style_.perPage));
}

void Pager::hold(int direction, int heldFrames) {
    // Turns at frames 0, 9, 12, 15 and so on.
    if (heldFrames == 0 || (heldFrames >= repeatDelay && heldFrames % repeatInterval == 0)) turn(direction);
}

void Pager::turn(int direction) {
    playSE("tap");
    setPage(pageNow_ + direction);
    onPage_();
}

} // namespace grelo
