/*
 * Shows a chat log as rows of bubbles in a scroller that is anchored at its end, with the newest
 * message, index 0, at the bottom. build() fills the list or puts older messages above it, and
 * addRow() measures each text before laying out its row. The index ties a row to its text in
 * texts_, which holding a bubble copies from. Holding and tapping share the copied_ flag, so a
 * press that copied does not count as a tap as well.
 */
#include "game/couple/living/chat_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/io/strings.h"
#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/couple/living/chat_popups.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/device_messages.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr int textSize = 46;
constexpr int timeSize = 34;
/// Frames of holding still that copy a text.
constexpr int copyFrames = 15;
constexpr float faceScale = 0.7f;

// A null result means that the message was not deleted, and its own text is shown.
const char* deletedKey(BBSStateKind status) {
    switch (status) {
    case BBSStateKind::Manager: return "LivingChat#1439";
    case BBSStateKind::Owner: return "LivingChat#1440";
    case BBSStateKind::Author: return "LivingChat#1441";
    default: return nullptr;
    }
}

// The pointer goes into the caller's list and holds just as long as that list is unchanged; it is
// null for a user who is not in it.
const CoupleChatUserData* authorOf(const std::vector<CoupleChatUserData>& users, int userId) {
    const auto found = std::ranges::find(users, userId, &CoupleChatUserData::userId);
    return found == users.end() ? nullptr : &*found;
}

} // namespace

ChatList::ChatList(const View& view, ChatListStyle style) : view_(view), style_(style) {
    scroller_ = view.add<Scroller>(
        "List",
        ScrollerStyle{
            .area = style.area, .markSlack = 0.1f * style.area.height, .anchorEnd = true, .barOnCorners = true});
    // The scroller's start is its top, where the oldest row stands, so reaching it is the moment
    // to ask for older messages.
    scroller_->onReachStart = bind([this] { onReachOldest(); });
    explainListText = view.text("explainListText", "", 56).atPoint(style.area.centre()).hidden();
}

bool ChatList::isOwnView() {
    return AppFunc::getGameData().m_selectUserId == AppFunc::getUserData().m_user.id;
}

void ChatList::stop() {
    scroller_->scrollTo(scroller_->offset());
}

// `from` is the first log entry without a row yet, and 0 builds everything anew. With 50 entries
// and `from` at 30, entries 30 to 49 are added above the rows already there. Those keep their
// indexes and texts, so older messages must be appended to the end of the log.
void ChatList::build(const std::vector<CoupleChatLog>& log, std::size_t from,
                     const std::vector<CoupleChatUserData>& users, bool positionSwap) {
    const bool older = from > 0;
    if (!older) {
        scroller_->clear();
        texts_.clear();
        // Oldest first, so that each new row goes below the one before it.
        for (std::size_t i = log.size(); i-- > 0;) addRow(static_cast<int>(i), log[i], users, positionSwap, false);
    } else {
        // Each row is put above the previous one, so counting upwards leaves the oldest entry at
        // the top.
        for (std::size_t i = from; i < log.size(); ++i) addRow(static_cast<int>(i), log[i], users, positionSwap, true);
    }
    explainListText->ChangeText(log.empty() ? T::_("LivingChat#1780") + "\n\n\n\n\n\n\n" : "");
    explainListText->show(log.empty());
}

View ChatList::row(std::string name, float extent, bool older) {
    return older ? scroller_->prepend(std::move(name), extent) : scroller_->append(std::move(name), extent);
}

void ChatList::addRow(int index, const CoupleChatLog& message, const std::vector<CoupleChatUserData>& users, bool swap,
                      bool older) {
    const int player = AppFunc::getUserData().m_user.id;
    const CoupleChatUserData* author = authorOf(users, message.userId);
    const SexEnum sex = author ? author->sex : SexEnum::None;
    const bool own = isOwnView();
    // In the player's own view the message must also have an author in the user list; a message
    // without one is laid out as the other person's.
    const bool mine = own && author && author->userId == player;
    // In someone else's view the sides follow the part: the husband and unknown authors are on the
    // left, the other part on the right.
    float side = own ? (mine ? 1.f : -1.f) : (author && author->part != PartEnum::Husband ? 1.f : -1.f);
    if (swap) side = -side;
    const bool man = sex == SexEnum::Man;
    std::string bubble = mine ? (man ? "wnd_chat_010" : "wnd_chat_011") : (man ? "wnd_chat_008" : "wnd_chat_009");
    // A swap changes the bubble picture together with the side.
    if (swap) bubble = mine ? (man ? "wnd_chat_008" : "wnd_chat_009") : (man ? "wnd_chat_010" : "wnd_chat_011");

    const char* deleted = deletedKey(message.status);
    const std::string text = deleted ? T::_(deleted) : message.text;
    const float rowW = style_.area.width;
    // Whole units, as the wrap measures them.
    const float wrap = std::floor((style_.portrait ? 0.65f : 0.855f) * std::floor(rowW));

    // The bubble's size follows its text, so the text is measured before the row is made.
    const View scratch = view_.group("measure");
    Vec2 textSize2{};
    {
        // Verbatim first, so that the text is broken into lines once.
        GUI3DTextBase& probe = scratch.text("probe", text, textSize);
        // Only a user's message is taken verbatim; the deletion notice is the game's own text.
        if (!deleted) probe.verbatim();
        textSize2 = probe.wrapped(wrap).size();
    }
    // The group was needed just for measuring and must not stay behind in the view.
    scratch.node().destroy();

    const Borders borders = GUI3DTextureBase::facesOf(bubble).front().borders();
    const Vec2 plate = GUI3DTextureBase::facesOf(man ? "wnd_chat_012" : "wnd_chat_013").front().size();
    const float W = textSize2.x + borders.left + borders.right;
    const float H = textSize2.y + borders.bottom + borders.top;
    const View line = row(fmt::format("base{}", index), H, older);
    const Rect box = line.box();
    const float fw = style_.portrait ? faceScale * GUI3DTextureBase::facesOf("parts_017").front().width() : 0;
    // Pushes the bubble's outer edge against the row's edge. In a row 600 wide, a bubble of 200 on
    // the right has its centre at +200 and its edge at +300. With portraits it moves inwards by
    // most of a face's width.
    const float bx = box.centre().x + side * (rowW / 2 - W / 2 - (style_.portrait ? 0.85f * fw : 0));
    const float yc = box.y + H / 2;

    auto& bubbleNode = line.frame("bubble", bubble, Rect::around({bx, yc}, {W, H})).tagged(index);
    bubbleNode.onTap(bind([this, index] { OnBubble(index); }))
        .whileHeld(bind([this, index](int frames) { OnHeld(index, frames); }))
        .silent();
    // Text, size, wrap and the verbatim setting must match the probe's, or the lines could break
    // differently from those the bubble was sized for.
    GUI3DTextBase& label = line.text("commentText", text, textSize);
    if (!deleted) label.verbatim();
    label.wrapped(wrap).aligned(TextAlignment::Left).colored(deleted ? Palette::red : Palette::ink);
    label.atPoint({bx - W / 2 + borders.left, yc - H / 2 + borders.bottom + textSize2.y}, Anchor::UpperLeft);

    // The time plate's centre lies 0.7 of its width in from the bubble's outer edge, which leaves
    // a fifth of its width free there: a plate of 100 at an edge of 300 covers 180 to 280.
    const float px = bx + side * (W / 2 - 0.7f * plate.x);
    const float py = yc - H / 2 + plate.y / 2;
    auto& plateNode = line.picture("listOther", man ? "wnd_chat_012" : "wnd_chat_013").atPoint({px, py});
    line.text("timeText", messageTime(message), timeSize).on(plateNode, 0.46428f, 0.64285f);
    auto& good = line.picture("goodObj", "icon_030_1");
    // The icon goes on the plate's inner side: left of it for a bubble on the right, and the other
    // way round, slightly overlapping, on the left.
    const float gx = side > 0 ? px - plate.x / 2 - good.width() / 2 : px + 0.42f * plate.x + good.width() / 2;
    good.atPoint({gx, py + plate.y / 2 - good.height() / 2}).shown(message.good > 0);

    if (style_.portrait) {
        const float fx = box.centre().x + side * (rowW / 2 - fw / 2);
        auto& frame = line.picture("listFaceBG", "parts_017").scaled(faceScale).atPoint({fx, yc});
        auto& face = line.picture("listFace", "null").sized(frame.size()).atPoint({fx, yc});
        // Without a known author the frame keeps its blank picture, and the lamp is chosen from an
        // empty time.
        if (author) showFace(frame, face, author->userId, author->sex, author->avatar.hash);
        const char* lamp = Lamp::getTextureName(author ? author->updateDttm : std::string());
        line.picture("listLoginLamp", lamp).scaled(0.8f).atPoint({fx - side * fw / 2, yc + frame.height() / 2});
    }
    // A fresh build starts with the highest index, so the first row already makes room for all;
    // older rows extend the list later.
    if (static_cast<std::size_t>(index) >= texts_.size()) texts_.resize(index + 1);
    // A deleted message leaves an empty entry, which OnHeld refuses to copy.
    texts_[index] = deleted ? std::string() : message.text;
}

// Called with the number of frames held so far. The first frame clears the flag of an earlier
// press, and the copy happens at exactly the fifteenth, so a longer hold does not repeat it. A
// press that drags the list copies nothing.
void ChatList::OnHeld(int index, int frames) {
    if (frames == 1) copied_ = false;
    if (frames != copyFrames || scroller_->isDraged() || copied_) return;
    if (static_cast<std::size_t>(index) >= texts_.size() || texts_[index].empty()) return;
    copied_ = true;
    // Line breaks are removed without a space in their place, so "ab" and "cd" on two lines are
    // copied as "abcd".
    CommonFunc::setClipBoard(replaceAll(texts_[index], "\n", ""), true);
}

void ChatList::OnBubble(int index) {
    // Letting go after a copy also arrives here as a tap; it is swallowed once, and the exchange
    // resets the flag for the next tap.
    if (std::exchange(copied_, false)) return;
    playSE("tap");
    stop();
    onTap(index);
}

} // namespace grelo
