/*
 * Shows what a draw costs and what the player holds, then sends it as "gacha.exec" and hands the
 * reply to `gachaShow`. `setInfo` stores the options and, while the window is open, runs `fill`,
 * which settles the texts, the counts and the buttons. `OnYes` keeps the pressed button in
 * `m_guiId`, and `execFields` turns that into the request. When the window was opened from the
 * result screen, the draw on show is committed before anything else is sent. The drawn items and
 * their highest rarity are stored on the shared `parentBase` before the show plays them.
 */
#include "game/shop/gacha/gacha_confirm.h"

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/shop/gacha/gacha_lesson.h"
#include "game/shop/gacha/gacha_main.h"
#include "game/shop/gacha/gacha_result.h"
#include "game/shop/gacha/gacha_rules.h"
#include "game/shop/gacha/gacha_show.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/sound_player.h"
#include "game/ui/widgets/number_font_texture.h"

namespace grelo {
namespace {

// A rarity outside 0 to 4 gives an empty text instead of failing. `guarantee` counts on this, as
// it also asks for the rarity one above the confirmed one: for a confirmed 4 it asks for 5 and
// gets "".
std::string rarityName(int rarity) {
    switch (rarity) {
    case 0: return T::_("GachaConfirm#1277");
    case 1: return T::_("GachaConfirm#1278");
    case 2: return T::_("GachaConfirm#1279");
    case 3: return T::_("GachaConfirm#1280");
    case 4: return T::_("GachaConfirm#1281");
    default: return "";
    }
}

// Payment type 0 is money and every other value counts as gold, the same split that `fill` makes.
std::string unitOf(int paymentType) {
    return paymentType == 0 ? AppDefine::MONEY_UNIT() : AppDefine::GOLD_UNIT();
}

/// Money with digit grouping, gold as plain digits.
std::string amountOf(int paymentType, std::int64_t amount) {
    return paymentType == 0 ? withThousands(amount) : std::to_string(amount);
}

// Read afresh at each `fill`, so the amounts shown and the check for a shortage come from the same
// moment.
GachaRules::Means means() {
    const AppUserData& user = AppFunc::getUserData();
    return {.money = user.m_user.money, .gold = user.m_user.gold, .allGachaTickets = user.m_algt};
}

// Codes 1 to 14 have a text of their own. Any other code, such as the -1 that `getServerGachaExec`
// passes for its fallback, gets the general one.
std::string execRefusal(int code) {
    switch (code) {
    case 1: return T::_("GachaConfirm#1410");
    case 2: return T::_("GachaConfirm#1414");
    case 3: return T::_("GachaConfirm#1418", AppDefine::MONEY_NAME());
    case 4: return T::_("GachaConfirm#1422", AppDefine::GOLD_NAME());
    case 5: return T::_("GachaConfirm#1426");
    case 6: return T::_("GachaConfirm#1430");
    case 7: return T::_("GachaConfirm#1434");
    case 8: return T::_("GachaConfirm#1437");
    case 9: return T::_("GachaConfirm#1440", AppDefine::All_GACHA_TICKET_NAME());
    case 10: return T::_("GachaConfirm#1443", AppDefine::All_GACHA_TICKET_NAME());
    case 11: return T::_("GachaConfirm#1446");
    case 12: return T::_("GachaConfirm#1449");
    case 13: return T::_("GachaConfirm#1452");
    case 14: return T::_("GachaConfirm#1455");
    default: return T::_("GachaConfirm#1458");
    }
}

} // namespace

// The base is kept by reference and must outlive this window. The other screens are reached
// through it only when they are needed, so they may be made after this one.
GachaConfirm::GachaConfirm(GachaScreen& base)
    : Popup({.size = {0.62535f, 0.82291f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), parentBase(base) {}

// Builds every button hidden and the texts with stand-by content; what the player sees is decided
// by `fill` alone.
void GachaConfirm::InitView(const View& view) {
    GachaShow::readAhead();
    GachaResult::readAhead();
    gachaName = view.text("gachaName", T::_("GachaConfirm#278"), 54).bold().at(0.5f, 0.8f);
    useCategory = view.text("useCategory", "", 54).at(0.5f, 0.7f);
    possCategory = view.text("possCategory", "", 54).at(0.5f, 0.6f);
    // Placeholders until `fill` names the option and explains it.
    productName = view.text("productName", T::_("GachaConfirm#317"), 54).at(0.5f, 0.45f);
    explainObj = view.text("explainObj", T::_("GachaConfirm#330"), 54).at(0.5f, 0.3f);
    // Two places are shared: `yesBtn_1` and `endBtn` both lie at 0.5, `yesBtn_0` and `shopBtn`
    // both at 0.75. `fill` shows `endBtn` or `shopBtn` only after it has hidden both yes buttons.
    noBtn = view.button("noBtn", "button_close", bind(&GachaConfirm::OnNo)).at(0.25f, 0.15f).sound("back").hidden();
    // The yes buttons and the shop button are silent because their handlers play the sound
    // themselves; the two close buttons carry theirs, since `OnNo` plays none.
    yesBtn_1 = view.button("yesBtn_1", "button_turn", bind(&GachaConfirm::OnYes, 1)).at(0.5f, 0.15f).silent().hidden();
    endBtn = view.button("endBtn", "button_close", bind(&GachaConfirm::OnNo)).at(0.5f, 0.15f).sound("back").hidden();
    yesBtn_0 = view.button("yesBtn_0", "button_turn", bind(&GachaConfirm::OnYes, 0)).at(0.75f, 0.15f).silent().hidden();
    shopBtn = view.button("shopBtn", "button_b001", bind(&GachaConfirm::OnGoldShop)).at(0.75f, 0.15f).silent().hidden();
    tutoCursor = GachaLesson::arrow(view, 0.75f, 0, view.box().at({0.6f, 0.025f}));
    // This would overwrite an origin given earlier, so a caller opens the window first and calls
    // `setInfo` after it, as `GachaMain::OnGacha` does.
    sceneGachaKind = SceneGachaKind::Main;
}

// `GachaMain::OnGacha` hid the lesson's arrow when it opened this window. Closing lets the list
// decide again whether the arrow is due; over the result screen there is nothing to bring back.
void GachaConfirm::onClosed() {
    if (sceneGachaKind == SceneGachaKind::Main && parentBase.gachaMain) parentBase.gachaMain->showTutorialArrow();
}

void GachaConfirm::setInfo(const GachaInfo& gacha, std::vector<GachaProductInfo> products,
                           std::vector<GachaStepData> steps, bool ticket, bool algt, SceneGachaKind from) {
    // `first` and `execFields` take the front of these lists without a check, so neither list may
    // ever be empty.
    if (products.empty()) products.emplace_back();
    if (steps.empty()) steps.emplace_back();
    m_gachaInfo = gacha;
    m_productInfos = std::move(products);
    m_stepDatas = std::move(steps);
    m_ticketFlag = ticket;
    m_algtFlag = algt;
    sceneGachaKind = from;
    m_prizeCount0 = 1;
    // -1 stands for no second offer until `fill` finds one, so `prizeCount(1)` means nothing
    // before that.
    m_prizeCount1 = -1;
    // `fill` writes to widgets, so a closed window only stores the data. `execFields` needs no
    // widgets and works from what is stored here.
    if (isOpen()) fill();
}

// A gacha of any type but `productType` draws from its steps. The reference points into the stored
// list and lasts until the next `setInfo`.
const GachaDrawOption& GachaConfirm::first() const {
    if (m_gachaInfo.type != GachaInfo::productType) return m_stepDatas.front();
    return m_productInfos.front();
}

// Null when the list holds a single option. The gacha list passes exactly one, so from there a
// paid draw has no second button and only ticket draws can offer one.
const GachaDrawOption* GachaConfirm::second() const {
    if (m_gachaInfo.type != GachaInfo::productType) return m_stepDatas.size() >= 2 ? &m_stepDatas[1] : nullptr;
    return m_productInfos.size() >= 2 ? &m_productInfos[1] : nullptr;
}

// Later steps override earlier ones: the general explanation gives way to a guarantee, and both
// give way to the reason why the draw cannot be paid. Keep that order when adding a step.
void GachaConfirm::fill() {
    const GachaInfo& gacha = m_gachaInfo;
    const bool step = gacha.type != GachaInfo::productType;
    const GachaDrawOption& one = first();
    const GachaDrawOption* two = second();
    const GachaRules::Means held = means();
    gachaName->ChangeText(gacha.name);

    // What it is paid with, and what the player holds of it.
    std::string means;
    std::string holding;
    // The order settles which means wins: all-gacha tickets, then the gacha's own tickets, then
    // gold, then money. The ticket flag counts for a product gacha only; with steps it falls
    // through to the option's payment.
    if (m_algtFlag) {
        means = AppDefine::All_GACHA_TICKET_NAME();
        holding = T::_(step ? "GachaConfirm#723" : "GachaConfirm#717", held.allGachaTickets);
    } else if (m_ticketFlag && !step) {
        means = T::_("CommonFunc#836", AppFunc::getGameData().getGachaData(gacha.ticketId).name);
        holding = T::_("GachaConfirm#716", gacha.ticketNum);
    } else if (one.paymentType != 0) {
        means = AppDefine::GOLD_UNIT();
        holding = T::_(step ? "GachaConfirm#725" : "GachaConfirm#719", held.gold, AppDefine::GOLD_UNIT());
    } else {
        means = AppDefine::MONEY_UNIT();
        holding =
            T::_(step ? "GachaConfirm#724" : "GachaConfirm#718", withThousands(held.money), AppDefine::MONEY_UNIT());
    }
    useCategory->ChangeText(T::_("GachaConfirm#696", means));
    possCategory->ChangeText(T::_("GachaConfirm#713", holding));

    // The option, and a second offer of several draws.
    std::string line;
    // In the tutorial the single draw gets no line of its own. The second button draws up to ten
    // tickets: 25 held give 10, 7 give 7, and with 1 the count stays -1 and no second button
    // appears.
    if (m_ticketFlag && !step) {
        line = AppFunc::getUserData().m_user.getTutorialFlg() ? "" : T::_("GachaConfirm#737");
        if (gacha.ticketNum > 1) {
            m_prizeCount1 = std::min(10, gacha.ticketNum);
            line += "\n" + T::_("GachaConfirm#747", m_prizeCount1, m_prizeCount1);
        }
    } else if (m_algtFlag) {
        const auto* product = step ? nullptr : &m_productInfos.front();
        // Only a product can bring a purchase limit into the second offer; a step passes false and
        // 0.
        const bool limited = product && product->limitType > 0;
        line = step ? T::_("GachaConfirm#811", one.name, T::_("GachaConfirm#814", one.algt))
                    : T::_("GachaConfirm#753", one.algt);
        m_prizeCount1 = GachaRules::secondOffer(one, nullptr, true, limited, product ? product->buyAble : 0, held);
        // A count of 1 would only repeat the first button, so the offer is worded from 2 upwards.
        if (m_prizeCount1 > 1)
            line += "\n" + T::_(step ? "GachaConfirm#822" : "GachaConfirm#769", m_prizeCount1, m_prizeCount1);
    } else {
        line = T::_(step ? "GachaConfirm#811" : "GachaConfirm#775", one.name,
                    withThousands(one.price) + unitOf(one.paymentType));
        m_prizeCount1 = GachaRules::secondOffer(one, two, false, false, 0, held);
        if (two && m_prizeCount1 > 0) {
            // Text, amount and unit all follow the second option's own payment, which may differ
            // from the first one's.
            const char* key = two->paymentType != 0 ? (step ? "GachaConfirm#854" : "GachaConfirm#801")
                                                    : (step ? "GachaConfirm#838" : "GachaConfirm#786");
            line += "\n" + T::_(key, m_prizeCount1, amountOf(two->paymentType, two->price), unitOf(two->paymentType));
        }
    }
    productName->ChangeText(line);

    // The window may be filled again while open, so the colour goes back to ink here; an earlier
    // guarantee or shortage may have left it red.
    explainObj->ChangeText(T::_(step ? "GachaConfirm#1040" : "GachaConfirm#871"));
    explainObj->ChangeColor(Palette::ink);
    yesBtn_0->show();
    noBtn->show();
    // A second option of the player's own means is offered at whatever count its name gives.
    const bool offer = !m_ticketFlag && !m_algtFlag ? two && m_prizeCount1 > 0 : m_prizeCount1 > 1;
    yesBtn_1->shown(offer);
    yesBtn_0->setEnabled(true);
    tutoCursor->setActive(false);
    // The lesson spends all of its tickets in one draw: the single draw stays inert beside it.
    if (m_ticketFlag && !step && AppFunc::getUserData().m_user.getTutorialFlg()) {
        if (offer) yesBtn_0->setEnabled(false);
        // Beside the draw of all tickets, or the single draw when there is only one.
        tutoCursor->moveTo(view().box().at({offer ? 0.6f : 0.85f, 0.025f}));
        // The tutorial flag alone settles which button can be pressed; the arrow also needs the
        // quest to stand at the gacha's step.
        tutoCursor->setActive(GachaLesson::running());
    }
    // Guarantees are told for paid draws only, and for one option only: the second when it is
    // offered, otherwise the first.
    if (!m_ticketFlag && !m_algtFlag) {
        if (two && m_prizeCount1 > 0)
            guarantee(*two, true);
        else
            guarantee(one, false);
    }

    // The first option must be payable before anything is sent; a draw on the gacha's own tickets has them.
    const GachaRules::Shortage shortage =
        m_ticketFlag && !step ? GachaRules::Shortage::None : GachaRules::checkFirst(one, m_algtFlag, held);
    // With both yes buttons hidden no request can be sent, and the early return keeps the count
    // pictures off them.
    if (shortage != GachaRules::Shortage::None) {
        explainObj->ChangeColor(Palette::red);
        yesBtn_0->hide();
        yesBtn_1->hide();
        // Without money a single close button stands in the middle; without tickets the left one
        // stays alone; without gold the shop button joins it.
        switch (shortage) {
        case GachaRules::Shortage::Money:
            explainObj->ChangeText(T::_(step ? "GachaConfirm#1136" : "GachaConfirm#996", AppDefine::MONEY_NAME()));
            noBtn->hide();
            endBtn->show();
            break;
        case GachaRules::Shortage::AllGachaTickets:
            explainObj->ChangeText(
                T::_(step ? "GachaConfirm#1154" : "GachaConfirm#1013", AppDefine::All_GACHA_TICKET_NAME()));
            break;
        default:
            explainObj->ChangeText(T::_(step ? "GachaConfirm#1165" : "GachaConfirm#1024", AppDefine::GOLD_NAME()));
            shopBtn->show();
            break;
        }
        return;
    }
    // The counts are anchored by their right edge, so a 10 grows to the left from where a 1 ends.
    // The first button's count is 1 in every case.
    view()
        .number("prizeNumObj0", "button_turn_num_")
        .setInfo(m_prizeCount0)
        .on(*yesBtn_0, 0.696f, 0.5f, Anchor::MiddleRight);
    if (offer) {
        view()
            .number("prizeNumObj1", "button_turn_num_")
            .setInfo(m_prizeCount1)
            .on(*yesBtn_1, 0.696f, 0.5f, Anchor::MiddleRight);
    }
}

void GachaConfirm::guarantee(const GachaDrawOption& option, bool secondOption) {
    // Without a confirmed rarity of at least 1 and at least one such item there is no guarantee,
    // and the general explanation stays.
    if (option.confirmedRarity < 1 || option.confirmedItemNum < 1) return;
    const bool step = m_gachaInfo.type != GachaInfo::productType;
    const bool rising = option.isIncreaseConfirm;
    const int n = option.prizeNum, next = option.multiGachaNextExeCnt, count = option.confirmedItemNum;
    const std::string r = rarityName(option.confirmedRarity), r1 = rarityName(option.confirmedRarity + 1);
    // Which option it is and whether legend prizes exist decide the wording and what it names.
    std::string text;
    // With `URPrize` the text names the confirmed rarity and the one above it, so a confirmed 3
    // names 3 and 4; otherwise it names the confirmed one alone.
    if (m_gachaInfo.URPrize) {
        if (rising) {
            const char* key = step ? (secondOption ? "GachaConfirm#1079" : "GachaConfirm#1111")
                                   : (secondOption ? "GachaConfirm#940" : "GachaConfirm#972");
            // The text for a second step takes `n` twice, so its list is one argument longer. Keep
            // the arguments in step with the text.
            text = step && secondOption ? T::_(key, n, next, n, r, r1, count) : T::_(key, n, next, r, r1, count);
        } else if (secondOption) {
            text = T::_(step ? "GachaConfirm#1084" : "GachaConfirm#945", n, r, r1, count);
        } else {
            text = T::_(step ? "GachaConfirm#1116" : "GachaConfirm#977", r, r1, count);
        }
    } else if (rising) {
        const char* key = step ? (secondOption ? "GachaConfirm#1067" : "GachaConfirm#1099")
                               : (secondOption ? "GachaConfirm#928" : "GachaConfirm#960");
        text = step && secondOption ? T::_(key, n, next, n, count, r) : T::_(key, n, next, count, r);
    } else if (secondOption || step) {
        // A product gets here only as the second option, so it needs one key. A first product
        // takes the shorter text below, which leaves out the number of draws.
        const char* key = step ? (secondOption ? "GachaConfirm#1072" : "GachaConfirm#1104") : "GachaConfirm#933";
        text = T::_(key, n, count, r);
    } else {
        text = T::_("GachaConfirm#965", count, r);
    }
    explainObj->ChangeText(text);
    explainObj->ChangeColor(Palette::red);
}

// Three shapes of request leave here: a step by `id` and `ssub`, the gacha's own tickets by `id`
// and `ticket`, and a product by `pid` and `sub`. The second button with 7 tickets held sends `id`
// and `ticket` 7.
std::vector<CommandField> GachaConfirm::execFields(int guiId) const {
    const bool step = m_gachaInfo.type != GachaInfo::productType;
    const int count = guiId == 1 ? m_prizeCount1 : 1;
    // With one option in the list both buttons draw that option, and only the count tells them
    // apart.
    const auto chosen = [&](const auto& list) { return guiId == 1 && list.size() >= 2 ? list[1] : list.front(); };
    std::vector<CommandField> fields;
    if (m_ticketFlag || step) fields.push_back({"id", m_gachaInfo.id});
    if (step) {
        const GachaStepData option = chosen(m_stepDatas);
        fields.push_back({"ssub", option.subId});
        if (m_algtFlag) {
            fields.push_back({"algt", 1});
            // An option that draws several at once settles the number itself, so a quantity goes
            // along only with a single draw.
            if (option.prizeNum == 1) fields.push_back({"qty", count});
        }
        return fields;
    }
    if (m_ticketFlag) {
        fields.push_back({"ticket", count});
        return fields;
    }
    const GachaProductInfo option = chosen(m_productInfos);
    fields.push_back({"pid", option.id});
    fields.push_back({"sub", option.subId});
    if (m_algtFlag) {
        fields.push_back({"algt", 1});
        if (option.prizeNum == 1) fields.push_back({"qty", count});
    } else if (option.paymentType == 0 && option.limitNum == 0 && option.prizeNum == 1) {
        fields.push_back({"qty", 1});
    }
    return fields;
}

void GachaConfirm::OnYes(int guiId) {
    playSE("ok");
    // Stored before anything else, because the request may be built later, from the callback of
    // `commitThen`.
    m_guiId = guiId;
    if (sceneGachaKind == SceneGachaKind::Main) return getServerGachaExec();
    // The draw on show is committed before the next one is made.
    parentBase.gachaResult->commitThen(bind(&GachaConfirm::getServerGachaExec));
}

void GachaConfirm::OnNo() {
    Hide();
}

void GachaConfirm::OnGoldShop() {
    playSE("tap");
    if (sceneGachaKind == SceneGachaKind::Main) return goToGoldShop();
    // Leaving for the shop would also leave the draw on show behind, so it is committed here as
    // well.
    parentBase.gachaResult->commitThen([] { goToGoldShop(); });
}

void GachaConfirm::getServerGachaExec() {
    Command exec = command("gacha.exec", execFields(m_guiId));
    // The range has to match the cases of `execRefusal`; a code added there needs a higher bound
    // here, or it gets the general text.
    for (int code = 1; code <= 14; ++code) exec.refusal(code, execRefusal(code));
    exec.otherwise(execRefusal(-1))
        .afterRefusal(bind(&GachaConfirm::afterExecRefusal))
        .send(bind(&GachaConfirm::getRequestGachaExec));
}

// After a refusal the figures on the screen may no longer hold, so the gachas are loaded again.
// `reload` also opens the list when the draw came from the result screen.
void GachaConfirm::afterExecRefusal() {
    Hide();
    if (sceneGachaKind == SceneGachaKind::Result) parentBase.gachaResult->setActive(false);
    parentBase.gachaMain->reload();
}

void GachaConfirm::getRequestGachaExec(const Json& reply) {
    Hide();
    if (sceneGachaKind == SceneGachaKind::Main)
        parentBase.gachaMain->setActive(false);
    else
        parentBase.gachaResult->setActive(false);
    // List and highest rarity start from nothing, so an earlier draw leaves no trace; a reply
    // without items gives rarity 0.
    parentBase.b_resultInfoList.clear();
    setGachaResultInfo(parentBase.b_resultInfoList, reply["items"]);
    parentBase.b_resultRare = 0;
    for (const GachaResultInfo& item : parentBase.b_resultInfoList) {
        parentBase.b_resultRare = std::max(parentBase.b_resultRare, static_cast<int>(item.rarity));
    }
    playReturnWin(reply);
    // The show gets the shared list itself, so it has to be complete by now.
    parentBase.gachaShow->play(parentBase.b_resultInfoList, reply["direction"].asInt(0),
                               reply["lowest_rarity"].asInt(0), reply["rate_id"].asInt(0));
}

} // namespace grelo
