#pragma once

#include <string>
#include <string_view>

#include "game/data/kinds.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;
namespace Lamp {
enum class State;
}

/// One cell of a user list of the friend scene, and the parts that a list may put on it. Each part stands at its own
/// place in the cell; which parts a cell gets, and with what, is the list's choice. Parts are named by their kind and
/// the cell's number ("name3"), and only the background, the present and fountain icons and the check box take taps.
class ListRow {
public:
    /// The friend list's is the newer; the search, request and proposal lists keep the older.
    enum class Layout { Older, Newer };

    ListRow(View cell, int number, Layout layout);

    const View& cell() const { return cell_; }
    GUI3DTextureBase& base() const { return *base_; }

    GUI3DTextBase& name(std::string text) const;
    GUI3DTextBase& userLevel(int level, int marriageLevel) const;
    GUI3DTextBase& farmLevel(int level) const;
    GUI3DTextBase& marriageLevel(int level) const;
    /// The caption and the number.
    void friendship(std::int64_t points) const;
    /// The time left until a divorce takes effect, on its plate.
    void divorceCountdown(std::string text) const;
    GUI3DTextureBase& loginLamp(std::string_view lastLoginDttm) const;
    /// An empty one shows the default greeting. It is cut to what the layout has room for, never inside a character.
    GUI3DTextBase& comment(std::string_view text, int colour, bool shifted = false) const;
    GUI3DTextBase& marriageStatus(MarriageStatus stance) const;
    /// The married days on their frame, in place of the stance.
    void marriedDays(std::string text) const;
    /// The caption and the count, which it returns.
    GUI3DTextBase& goods(int count) const;
    /// Whether a good may be given today.
    GUI3DTextBase& goodState(bool mayGive) const;
    GUI3DTextBase& friendNumAndMax(int count, int capacity) const;
    GUI3DTextureBase& presentIcon(bool mayGive, Action onTap) const;
    /// Hidden for a user without a fountain.
    /// At the place each list gives it in the row.
    GUI3DTextureBase& fountainIcon(int fstate, bool own, Action onTap, Vec2 at) const;
    /// The plate in the colour of the sex, with the face on it.
    void face(int userId, std::string_view version, SexEnum sex) const;
    /// The same plate with a built-in picture, for a user who has no picture of their own.
    void portrait(std::string_view picture, SexEnum sex) const;
    /// The couple mark: the spouse's larger one, or another couple's.
    GUI3DTextureBase& marriedIcon(bool spouse) const;
    GUI3DTextureBase& myIcon() const;
    GUI3DTextureBase& newReply() const;
    /// A cake in the birthday's month, else the word; then the date.
    void birthday(int month, int day, bool thisMonth, const char* wordKey = "FriendList#1301",
                  const char* dateKey = "FriendList#1308") const;
    GUI3DTextBase& friendDays(std::string text) const;
    void proposals(int count) const;
    GUI3DTextureBase& requestResult(std::string_view picture) const;
    GUI3DTextureBase& checkBox(bool checked, Action onTap) const;

private:
    std::string named(std::string_view kind) const;
    Vec2 place(float x, float y) const { return cell_.at(x, y); }
    GUI3DTextBase& text(std::string_view kind, std::string text, int size, Vec2 at, Anchor anchor) const;
    GUI3DTextureBase& picture(std::string_view kind, std::string_view path, Vec2 at, float scale = 1) const;

    View cell_;
    int number_;
    Layout layout_;
    Handle<GUI3DTextureBase> base_;

    friend struct ListGrid;
};

/// Lays a page of user cells into a scroller, `columns` across and line below line.
struct ListGrid {
    float rowHeight = 0;
    int columns = 2;
    /// Room above the first line, for the couple frame.
    float topGap = 0;
    /// The whole grid's sideways nudge from the list's left edge.
    float shift = 0;

    /// Adds cell `number` of the page, with its background, and the line that holds it when it is the first.
    ListRow add(Scroller& list, int number, std::string_view background, Action onTap,
                ListRow::Layout layout = ListRow::Layout::Older) const;
    /// The lines that `cells` take, gap included.
    float length(int cells) const;
};

/// Red while a good may be given today, else the ordinary ink.
Color goodStateColour(bool mayGive);

/// Cuts a text that a player wrote to `units` UTF-16 units, without splitting a character.
std::string cutComment(std::string_view text, int units);

} // namespace grelo
