#include "game/farm/house/coop_bonus.h"

#include <ranges>

#include "engine/base/fault.h"
#include "engine/io/fields.h"
#include "engine/io/text_format.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

constexpr float rowHeight = 40;
/// Of the screen's; short of the top edge. The places in the window are fractions of this height, but the status
/// panel stays in front of its foot, so the frame ends above the panel.
constexpr float windowHeight = 0.93f;
constexpr float frameBottom = 0.1f;

// Where the columns stand, as fractions of the list's width: under the header's three bars.
constexpr float rankLeft = 0.5f - 0.49f;
constexpr float checkX = 0.5f - 0.49f / 1.0625f;
constexpr float scoreRight = 0.5f - 0.09f;
constexpr float bonusLeft = 0.5f - 0.075f;
constexpr float buttonScale = 1 / 1.25f;

// The window's pictures are measured in parts of its width and height, of which it is 4.7 by 4.58.
constexpr Vec2 windowParts{4.7f, 4.58f};

/// A bar of the list's header, with its centre and size in those parts, and where its label stands.
struct HeaderBar {
    const char* name;
    const char* label;
    Vec2 centre;
    Vec2 size;
    Color color;
    /// The label's right end, as a multiple of the bar's distance from the screen's centre; below 0, centred.
    float labelRight;
};

constexpr HeaderBar headerBars[] = {
    {"titleRank", "CoopPopUp#435", {0.273f, 0.775f}, {0.375f, 0.2f}, Color::fromHex(0xFE744A), -1},
    {"titleScore", "CoopPopUp#455", {0.3685f, 0.775f}, {1.6f, 0.2f}, Color::fromHex(0xC8E536), 0.95f},
    {"titleBonus", "CoopPopUp#475", {0.605f, 0.775f}, {2.45f, 0.2f}, Color::fromHex(0xEDC8ED), 0.225f},
};

std::string rewardText(const CoopBonusConfirmResultInfo::RankInfo& rank) {
    const std::string name = CommonFunc::getItemName(rank.reward_item_kind, rank.reward_item_id);
    if (rank.reward_item_kind == ItemKind::Gold) return T::_("CoopPopUp#618", name, rank.reward_item_num);
    const std::string amount = CommonFunc::getItemNum(rank.reward_item_kind, rank.reward_item_num, rank.reward_item_id);
    // An amount of money names its unit already; any other count follows its name directly, as this board writes it.
    return rank.reward_item_kind == ItemKind::Money ? amount : name + amount;
}

std::string twoDigits(int number) {
    return fmt::format("{:02}", number);
}

} // namespace

void FixedObject_CoopBonusSignboard::OnTapped() {
    if (parentFarm.kind() != FarmType::Single || !takeGesture()) return;
    openMenu(false);
    command("coop.coop_bonus_confirm", {{"uid", AppFunc::getUserData().m_user.id}})
        .refusal(1, T::_("FixedObject_CoopBonusSignboard#121"))
        .refusal(2, T::_("FixedObject_CoopBonusSignboard#124"))
        .otherwise(T::_("FixedObject_CoopBonusSignboard#118"))
        .afterRefusal(parentFarm.bind(&MainFarmBase::reload))
        .send(bind(
            [this](const Json& reply) { parentFarm.coopPopup->show(fromJson<CoopBonusConfirmResultInfo>(reply)); }));
}

CoopPopUp::CoopPopUp(FarmScreen& farm)
    : Popup({.size = {0.55535f, windowHeight},
             .frame = "",
             .layer = LayerName::GUI,
             .entrance = Entrance::InPlace,
             .centre = {0.5f, 0.53f}}),
      parentBase(farm) {}

void CoopPopUp::show(CoopBonusConfirmResultInfo info) {
    coopInfo = std::move(info);
    open();
    announceGains();
}

void CoopPopUp::InitView(const View& view) {
    const Rect& box = view.box();
    const float bottom = screenView().at(0, frameBottom).y;
    view.frame("parentPopBG", "window_008", Rect::between({box.x, bottom}, {box.x + box.width, box.y + box.height}))
        .blocking();
    // The friend button reaches down to the list's header, and stands in front of it.
    setGetItemList(view);
    addStanding(view);
    view.text("messageText", coopInfo.message, 35)
        .at(0.5f - 1 / 2.25f, 0.5f - 1 / 3.5f, Anchor::MiddleLeft)
        .wrapped(0.86f * view.width())
        .fitted(0.86f * view.width(), 0.08f * view.height());

    view.button("noBtn", "button_193", bind(&CoopPopUp::OnNo)).at(0.25f, 0.1f).scaled(buttonScale).sound("back");
    auto& giftBtn = view.button("giftBtn", "button_012", goToGiftBox).at(0.75f, 0.1f).scaled(buttonScale);
    if (coopInfo.after_score > coopInfo.before_score && coopInfo.after_rank > coopInfo.before_rank) {
        giftBtn.inside().picture("giftNew", "icon_014").at(0.92f, 0.92f);
    }
}

void CoopPopUp::addStanding(const View& view) const {
    // Set off from the window's centre by fractions of its size.
    const auto line = [&view](const char* name, std::string text, float x, float y) -> GUI3DTextBase& {
        return view.text(name, std::move(text), 40).at(0.5f + x, 0.5f + y, Anchor::MiddleLeft);
    };
    constexpr float left = -1 / 2.5f;
    const float width = 0.6f * view.width();
    const DateTime end = CommonFunc::setDateTime(coopInfo.ed_dttm);
    const DateParts time = end.parts();

    line("title", T::_("CoopPopUp#356", AppFunc::getUserData().m_user.name), left, 1 / 2.25f).verbatim().fitted(width);
    line("scoreText", withThousands(coopInfo.after_score), left, 1 / 2.55f);
    line("notice", T::_("CoopPopUp#377"), left, 1 / 2.85f).colored(Palette::red).fitted(width);
    line(
        "dateText",
        T::_("CoopPopUp#179", twoDigits(time.month), twoDigits(time.day), twoDigits(time.hour), twoDigits(time.minute)),
        left, 1 / 3.25f)
        .fitted(width / 1.1f);
    line("friendNumText", T::_("CoopPopUp#182", coopInfo.friend_num, coopInfo.friend_pow + coopInfo.friend_cap), 0.05f,
         1 / 3.25f);
    view.button("friendBtn", "button_262", goToFriendList).at(0.85f, 0.815f).scaled(buttonScale).sound("tap");
}

void CoopPopUp::setGetItemList(const View& view) const {
    const View screen = screenView();
    const Vec2 part = view.size() / windowParts;
    const Rect area = Rect::around(screen.at(0.5f, 0.55f), {4.25f * part.x, 2 * part.y});
    // Around the list, under the header.
    constexpr float rim = 8;
    view.frame("listFrame", "window_coop_0",
               Rect::between({area.x - rim, area.y - rim}, {area.x + area.width + rim, area.y + area.height}));

    // Each bar overlaps the next a little; the later ones lie behind, so that the three read as one band.
    for (const HeaderBar& bar : headerBars | std::views::reverse) {
        view.frame(bar.name, "parts_white", Rect::around(screen.at(bar.centre.x, bar.centre.y), bar.size * part))
            .tinted(bar.color);
    }
    const float middle = screen.box().centre().x;
    for (const HeaderBar& bar : headerBars) {
        auto& label = view.text(std::string(bar.name) + "Label", T::_(bar.label), 35).outlined();
        const Vec2 centre = screen.at(bar.centre.x, bar.centre.y);
        if (bar.labelRight < 0) {
            label.atPoint(centre);
        } else {
            label.atPoint({middle + bar.labelRight * (centre.x - middle), centre.y}, Anchor::MiddleRight);
        }
    }

    Scroller& list = view.add<Scroller>("list", ScrollerStyle{.area = area, .background = "parts_064"});
    for (int index = 0; hasIndex(coopInfo.rank_list, index); ++index) addRow(list.append("row", rowHeight), index);
}

void CoopPopUp::addRow(const View& row, int index) const {
    const auto& rank = at(coopInfo.rank_list, index);
    if (coopInfo.after_score >= rank.score) {
        // The ticks that are new since the last look are the large ones.
        row.picture("check", "parts_188").at(checkX, 0.5f).scaled(index < coopInfo.before_rank ? 0.5f : 0.8f);
    }
    row.text("rank", std::to_string(rank.rank), 40).at(rankLeft, 0.5f, Anchor::MiddleLeft);
    row.text("score", withThousands(rank.score), 40).at(scoreRight, 0.5f, Anchor::MiddleRight);
    row.text("bonus", rewardText(rank), 38).at(bonusLeft, 0.5f, Anchor::MiddleLeft).fitted(0.46f * row.width());
}

void CoopPopUp::announceGains() const {
    const std::int64_t score = coopInfo.after_score - coopInfo.before_score;
    const int ranks = coopInfo.after_rank - coopInfo.before_rank;
    if (score <= 0) return;
    showMessage(T::_("CoopPopUp#680", score) + (ranks > 0 ? "\n" + T::_("CoopPopUp#683", ranks) : ""));
}

void CoopPopUp::OnNo() {
    Hide();
    parentBase.uncover();
    parentBase.reload();
}

} // namespace grelo
