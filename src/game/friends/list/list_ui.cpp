/*
 * Draws the cells of a user list and lays them out in a scroller. A list asks the grid for a cell
 * by its number, gets back a row that holds the cell's view, and then calls one method for each
 * part it wants. Those methods mostly pass through the two private helpers, which join the part's
 * kind to the cell's number and put it at a point worked out from fractions of the cell. The row
 * itself keeps just the view, the number, the layout and the background, so its methods are const
 * although they add widgets to the cell.
 */
#include "game/friends/list/list_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/io/strings.h"
#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/sex_colors.h"

namespace grelo {
namespace {

using Layout = ListRow::Layout;

// Both limits are handed to cutComment(). The older layout draws its comment on one line at size
// 42, the newer wraps it at size 30 and so takes more.
constexpr int olderCommentUnits = 12;
constexpr int newerCommentUnits = 50;

// Skips the first character of the table's entry and reads the rest as hexadecimal. The index is
// clamped as an unsigned number, so 12 gives entry 9, and a negative one wraps to a huge value and
// gives entry 9 too. If nothing can be parsed, rgb keeps its 0.
Color commentColour(int index) {
    const std::string_view hex = AppDefine::changeColor.at(std::clamp<std::size_t>(index, 0, 9)) + 1;
    std::uint32_t rgb = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
    return Color::fromHex(rgb);
}

} // namespace

std::string cutComment(std::string_view text, int units) {
    return utf16Left(text, units);
}

// The background stays unset here. ListGrid::add() fills it in, so base() may be used only on a
// row that came from there.
ListRow::ListRow(View cell, int number, Layout layout) : cell_(std::move(cell)), number_(number), layout_(layout) {}

std::string ListRow::named(std::string_view kind) const {
    return fmt::format("{}{}", kind, number_);
}

// The place is a finished point, as place() returns it, not a fraction of the cell.
GUI3DTextBase& ListRow::text(std::string_view kind, std::string text, int size, Vec2 at, Anchor anchor) const {
    return cell_.text(named(kind), std::move(text), size).atPoint(at, anchor);
}

GUI3DTextureBase& ListRow::picture(std::string_view kind, std::string_view path, Vec2 at, float scale) const {
    return cell_.picture(named(kind), path).atPoint(at).scaled(scale);
}

GUI3DTextBase& ListRow::name(std::string text) const {
    // One place in both layouts; a long name is drawn smaller rather than run into the levels.
    constexpr float x = 0.102f;
    // The parameter hides the method of the same name, hence the this->. The text starts at 0.102
    // of the width and may run to 0.58, so it is fitted into 0.478 of it.
    return this->text("name", std::move(text), 48, place(x, 0.825f), Anchor::MiddleLeft)
        .verbatim()
        .fitted((0.58f - x) * cell_.width());
}

// Shows the mean of the two levels in whole numbers, with the half dropped: 7 and 4 give 5.
GUI3DTextBase& ListRow::userLevel(int level, int marriageLevel) const {
    return text("userLevel", std::to_string((level + marriageLevel) / 2), 38, place(0.6134f, 0.8504f),
                Anchor::MiddleCenter);
}

GUI3DTextBase& ListRow::farmLevel(int level) const {
    const Vec2 at = layout_ == Layout::Newer ? place(0.9134f, 0.8504f) : place(0.8934f, 0.8154f);
    return text("farmLevel", std::to_string(level), 38, at, Anchor::MiddleCenter);
}

GUI3DTextBase& ListRow::marriageLevel(int level) const {
    const Vec2 at = layout_ == Layout::Newer ? place(0.77f, 0.8504f) : place(0.709f, 0.8154f);
    return text("kLevel", std::to_string(level), 38, at, Anchor::MiddleCenter);
}

// The caption is held at its left end and the number at its right, so a longer number grows
// towards the caption and not out of the cell.
void ListRow::friendship(std::int64_t points) const {
    const bool newer = layout_ == Layout::Newer;
    text("friendShip", T::_("ListUI#229"), 30, newer ? place(0.767f, 0.46f) : place(0.47f, 0.55f), Anchor::MiddleLeft);
    text("friendShipNum", std::to_string(points), 30, newer ? place(0.97f, 0.46f) : place(0.75f, 0.56f),
         Anchor::MiddleRight);
}

// Plate and text share one point; move them together.
void ListRow::divorceCountdown(std::string text) const {
    picture("requestTimeTexture", "friend_divorce_plate", place(0.4676f, 0.2296f));
    this->text("requestTimeText", std::move(text), 30, place(0.4676f, 0.2296f), Anchor::MiddleCenter)
        .fitted(0.3f * cell_.width());
}

GUI3DTextureBase& ListRow::loginLamp(std::string_view lastLoginDttm) const {
    const Vec2 at = layout_ == Layout::Newer ? place(0.06f, 0.85f) : place(0.34f, 0.51f);
    return picture("loginLamp", Lamp::getTextureName(lastLoginDttm), at);
}

// The shift applies to the older layout alone, where it moves the centre from 0.6269 to 0.5969 of
// the width. The newer layout ignores it.
GUI3DTextBase& ListRow::comment(std::string_view text, int colour, bool shifted) const {
    const bool newer = layout_ == Layout::Newer;
    std::string shown = cutComment(text, newer ? newerCommentUnits : olderCommentUnits);
    // Tested after the cut, and the greeting is put in uncut, so the unit limits do not apply to
    // it; the fitting below still does.
    if (shown.empty()) shown = AppDefine::DEFAULT_BBSALLTATION();
    if (!newer) {
        const Vec2 at = place(0.6269f - (shifted ? 0.03f : 0), 0.2192f);
        return this->text("comment", std::move(shown), 42, at, Anchor::MiddleCenter)
            .verbatim()
            .colored(commentColour(colour))
            .fitted(0.45f * cell_.width());
    }
    // Wrapped to 0.4 of the cell's width first, then fitted into that width and 0.36 of the
    // height, so many lines shrink the text as a wide one would.
    return this->text("comment", std::move(shown), 30, place(0.25069f, 0.507092f), Anchor::MiddleLeft)
        .verbatim()
        .colored(commentColour(colour))
        .wrapped(0.4f * cell_.width())
        .fitted(0.4f * cell_.width(), 0.36f * cell_.height());
}

// Creates the label with a reference text, measures it, and then puts the real name in its place.
GUI3DTextBase& ListRow::marriageStatus(MarriageStatus stance) const {
    const bool newer = layout_ == Layout::Newer;
    // Never wider than the reference text: a longer name is drawn smaller.
    auto& label = text("marriageStatus", T::_("ListUI#378"), 35, newer ? place(0.335f, 0.19f) : place(0.395f, 0.51f),
                       newer ? Anchor::MiddleCenter : Anchor::MiddleLeft);
    // Must be read before ChangeText(), or it would measure the new name and the limit would mean
    // nothing.
    const float room = label.width();
    label.ChangeText(CommonFunc::getMarriageStatsuName(static_cast<int>(stance)));
    return label.fitted(room);
}

// Stands at the point where marriageStatus() puts its label in the newer layout, so a cell takes
// one of the two.
void ListRow::marriedDays(std::string text) const {
    picture("married_dttm_frame", "friend_days_frame", place(0.335f, 0.19f));
    this->text("marriagedttm", std::move(text), 30, place(0.335f, 0.19f), Anchor::MiddleCenter)
        .fitted(0.26f * cell_.width());
}

GUI3DTextBase& ListRow::goods(int count) const {
    text("avaGood", T::_("ListUI#422"), 30, place(0.767f, 0.625f), Anchor::MiddleLeft);
    return text("avaGoodNum", std::to_string(count), 30, place(0.97f, 0.625f), Anchor::MiddleRight);
}

// Ends at 0.75 of the width, just left of the caption of goods(), which starts at 0.767 at the
// same height.
GUI3DTextBase& ListRow::goodState(bool mayGive) const {
    return text("AvaGoodDisp", T::_(mayGive ? "ListUI#682(2)" : "ListUI#682(1)"), 26, place(0.75f, 0.625f),
                Anchor::MiddleRight)
        .colored(goodStateColour(mayGive));
}

Color goodStateColour(bool mayGive) {
    return mayGive ? Palette::red : Palette::ink;
}

GUI3DTextBase& ListRow::friendNumAndMax(int count, int capacity) const {
    return text("friendNumAndMax", fmt::format("{}/{}", count, capacity), 38, place(0.75f, 0.51f),
                Anchor::MiddleCenter);
}

GUI3DTextureBase& ListRow::presentIcon(bool mayGive, Action onTap) const {
    return picture("presentIcon", mayGive ? "friend_present_1" : "friend_present_0", place(0.735f, 0.17f), 0.9f)
        .onTap(std::move(onTap));
}

// State 1 depends on the owner: the player's own fountain gets icon 2, another's icon 0. States 3
// and 4 share icon 1, and the remaining values fall to icon 2. The place comes in as fractions of
// the cell and is converted here, unlike the one picture() takes.
GUI3DTextureBase& ListRow::fountainIcon(int fstate, bool own, Action onTap, Vec2 at) const {
    const char* path = fstate == 0                  ? "fountain_status_icon_0"
                       : fstate == 1                ? (own ? "fountain_status_icon_2" : "fountain_status_icon_0")
                       : fstate == 3 || fstate == 4 ? "fountain_status_icon_1"
                                                    : "fountain_status_icon_2";
    auto& icon = picture("FountainIcon", path, place(at.x, at.y), 0.55f);
    if (onTap) icon.onTap(std::move(onTap));
    // State -1 has been given a picture above as well; the icon is still made, then hidden, so the
    // caller gets a usable reference.
    return icon.shown(fstate != -1);
}

// The plate comes first because the face is put on it and takes its size. The face starts on an
// empty picture and is handed to showFace() together with the plate.
void ListRow::face(int userId, std::string_view version, SexEnum sex) const {
    const Vec2 at = layout_ == Layout::Newer ? place(0.12f, 0.384f) : place(0.1536f, 0.365f);
    auto& plate = picture("faceBG", "parts_017", at, layout_ == Layout::Newer ? 0.75f : 0.9f);
    auto& face = cell_.picture(named("face"), "Image/null").on(plate).sized(plate.size());
    showFace(plate, face, userId, sex, version);
}

// Uses the same names and places as face(), so a cell takes one or the other. The plate is tinted
// here directly, as showFace() is not called.
void ListRow::portrait(std::string_view picture, SexEnum sex) const {
    const Vec2 at = layout_ == Layout::Newer ? place(0.12f, 0.384f) : place(0.1536f, 0.365f);
    auto& plate = this->picture("faceBG", "parts_017", at, layout_ == Layout::Newer ? 0.75f : 0.9f);
    plate.tinted(CommonFunc::getSexBGColor(sex));
    cell_.picture(named("face"), picture).on(plate).sized(plate.size());
}

GUI3DTextureBase& ListRow::marriedIcon(bool spouse) const {
    return picture("married", spouse ? "friend_married_1" : "friend_married_0", place(0.0567f, 0.6031f),
                   spouse ? 1 : 0.8f);
}

GUI3DTextureBase& ListRow::myIcon() const {
    return picture("my", "friend_my_mark", place(0.0567f, 0.85f), 0.8f);
}

GUI3DTextureBase& ListRow::newReply() const {
    return picture("newReply", "icon_014", place(0.0567f, 0.0981f), 0.8f);
}

// Month and day are padded to two digits, so 3 and 7 are passed on as "03" and "07". The keys are
// parameters so that a list can bring its own wording.
void ListRow::birthday(int month, int day, bool thisMonth, const char* wordKey, const char* dateKey) const {
    if (thisMonth) {
        picture("birth", "friend_cake", place(0.8305f, 0.1831f));
    } else {
        text("birthicon", T::_(wordKey), 30, place(0.8305f, 0.1831f), Anchor::MiddleCenter);
    }
    text("birthdttm", T::_(dateKey, fmt::format("{:02}", month), fmt::format("{:02}", day)), 30,
         place(0.9305f, 0.1831f), Anchor::MiddleCenter);
}

GUI3DTextBase& ListRow::friendDays(std::string text) const {
    picture("friend_dttm_frame", "friend_days_frame", place(0.573f, 0.19f));
    return this->text("friend_dttm", std::move(text), 30, place(0.573f, 0.19f), Anchor::MiddleCenter)
        .fitted(0.15f * cell_.width());
}

// The number is not fitted to the frame, so it is capped instead: 1200 shows as 999.
void ListRow::proposals(int count) const {
    picture("propFrame", "friend_propose_frame", place(0.1569f, 0.1521f));
    text("proposeNum", std::to_string(std::min(count, 999)), 38, place(0.1669f, 0.1581f), Anchor::MiddleCenter)
        .colored(Color::fromHex(0xF2785C))
        .bold();
}

GUI3DTextureBase& ListRow::requestResult(std::string_view path) const {
    return picture("requestResult", path, place(0.79f, 0.2302f));
}

GUI3DTextureBase& ListRow::checkBox(bool checked, Action onTap) const {
    auto& box = cell_.faces(named("checkBox"), {"friend_check_0", "friend_check_1"})
                    .atPoint(place(0.9f, 0.51f))
                    .scaled(0.8f)
                    .onTap(std::move(onTap));
    // The index follows the order of the two faces given above: 0 unchecked, 1 checked.
    box.ChangeTexture(checked ? 1 : 0);
    return box;
}

ListRow ListGrid::add(Scroller& list, int number, std::string_view background, Action onTap,
                      ListRow::Layout layout) const {
    const int line = number / columns;
    const float top = topGap + static_cast<float>(line) * rowHeight;
    const Rect& area = list.content().box();
    const float width = area.width / static_cast<float>(columns);
    // Heights grow upwards, so the box starts from the top edge and goes down. With a gap of 20
    // and rows of 100, cell 5 has a top of 220 and its lower edge 320 below the area's top.
    const Rect box{area.x + shift + width * static_cast<float>(number % columns), area.yMax() - top - rowHeight, width,
                   rowHeight};
    // The maximum lets cells be added in any order: a second cell on the same line, or one on an
    // earlier line, leaves the length as it is.
    list.setLength(std::max(list.length(), top + rowHeight));
    const View cell = list.content().group(fmt::format("cell{}", number), box);
    ListRow row(cell, number, layout);
    row.base_ = cell.button(fmt::format("base{}", number), background, std::move(onTap)).at(0.5f, 0.5f);
    return row;
}

// Rounds up to whole lines: 5 cells in 2 columns make (5 + 1) / 2 = 3. This is the length add()
// reaches with the same cells; no cells give 0, without the gap.
float ListGrid::length(int cells) const {
    const int lines = (cells + columns - 1) / columns;
    return cells > 0 ? topGap + static_cast<float>(lines) * rowHeight : 0;
}

} // namespace grelo
