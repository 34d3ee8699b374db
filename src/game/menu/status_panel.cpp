#include "game/menu/status_panel.h"

#include "engine/io/text_format.h"
#include "game/core/anim_control.h"
#include "game/core/anim_obj_manager.h"
#include "game/core/animation_paths.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

constexpr int fontSize = 50;
/// The middle of the fields, as a fraction of the plate's height.
constexpr float fieldY = 0.45f;
/// The "+" buttons stand at two thirds of their picture's size.
constexpr float plusScale = 1 / 1.5f;
/// The diamonds' "+" begins here, and their figure stays this far clear of it.
constexpr float goldPlusLeft = 0.951f;
constexpr float plusGap = 3;

} // namespace

StatusPanel::StatusPanel(const View& screen, Action onAp, Action onMoneyShop) {
    const View plate = screen.picture("statusBG", "parts_041").at(0, 0, Anchor::LowerLeft).blocking().inside();
    apGauge_ = plate.picture("apGauge", "status_ap_gauge").at(0.412f, fieldY, Anchor::MiddleLeft);
    plate.picture("apIcon", "status_ap_icon").at(0.41f, fieldY);

    const auto field = [&](const char* name, float x, float room) -> GUI3DTextBase& {
        return plate.text(name, "", fontSize).bold().fitted(room).at(x, fieldY);
    };
    lvText_ = field("lvText", 0.1098f, 56);
    marriageLvText_ = field("marriageLvText", 0.2339f, 56);
    farmLvText_ = field("farmLvText", 0.3537f, 56);
    apText_ = field("apText", 0.5164f, 96);
    // The amounts stand between an icon and the end of their well, or their "+", and shrink as far as they must:
    // any amount a player holds shows whole.
    const auto amount = [&](const char* name, float x, float room) -> GUI3DTextBase& {
        return plate.text(name, "", fontSize).bold().fittedWhole(room).at(x, fieldY);
    };
    moneyNoChargeText_ = amount("moneyNoChargeText", 0.7305f, 110);
    constexpr float goldX = 0.9215f;
    moneyChargeText_ = amount("moneyChargeText", goldX, 2 * ((goldPlusLeft - goldX) * plate.width() - plusGap));

    buttons_ = plate.group("buttons");
    // On the end of the AP field, as the diamonds' is on theirs, so that the figures have the field to the icon.
    addButton("apBtn", "apRecoveryBtn", 0.385f, 0.595f, 0.581f, onAp);
    addButton("moneyChargeBtn", "moneyShopBtn", 0.8231f, 0.9785f, goldPlusLeft, onMoneyShop);

    Node& coins = plate.adopt(AnimControl::InstantiateAnimation(PathDefine::ANIM_COIN, plate.node()).node(), 0.6333f);
    coins.name = "coinEffectControl";
    coins.scale = Vec2(0.75f);
    coinEffect_ = coins.add<AnimObjManager>();
    coins.setActive(false);
    refresh();
}

void StatusPanel::addButton(const char* areaName, const char* buttonName, float left, float right, float plusLeft,
                            const Action& action) {
    auto& area = buttons_.touchArea(areaName, Rect::between(buttons_.at(left, 0), buttons_.at(right, 1)));
    auto& plus =
        buttons_.button(buttonName, "button_402", action).scaled(plusScale).at(plusLeft, fieldY, Anchor::MiddleLeft);
    area.onMouse.onDown = bindTo(plus, [&plus] { plus.ChangeTexture(1); });
    area.onMouse.onUp = area.onMouse.onExit = bindTo(plus, [&plus] { plus.ChangeTexture(0); });
    // The action hides the field, which then hears of no release.
    area.setAction(bindTo(plus, [&plus] {
        plus.ChangeTexture(0);
        plus.OnMouseUpAsButton();
    }));
}

void StatusPanel::playCoinEffect() {
    coinEffect_->PlayOnce();
}

void StatusPanel::refresh() {
    const UserStatus& user = AppFunc::getUserData().m_user;
    lvText_->ChangeText(std::to_string((user.marriyLevel + user.level) / 2));
    marriageLvText_->ChangeText(std::to_string(user.marriyLevel));
    farmLvText_->ChangeText(std::to_string(user.level));
    apText_->ChangeText(fmt::format("{}/{}", user.ap, user.apMax));
    moneyNoChargeText_->ChangeText(withThousands(user.money));
    moneyChargeText_->ChangeText(std::to_string(user.gold));

    // The gauge is never shorter than its two round ends.
    const Vec2 full = apGauge_->sprite().picture.size();
    const float share = std::clamp(static_cast<float>(user.ap) / static_cast<float>(std::max(user.apMax, 1)), 0.f, 1.f);
    apGauge_->sized(glm::mix(full.y, full.x, share), full.y).shown(user.ap > 0);
}

} // namespace grelo
