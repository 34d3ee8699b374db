#include "game/shop/store/ticket_buy_confirm.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store/shop_ticket.h"
#include "game/shop/store/store_purchase.h"
#include "game/shop/store/store_session.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

using AppDefine::ALL_DAILY_PACK_NAME;
using AppDefine::All_GACHA_TICKET_NAME;
using AppDefine::GOLD_NAME;

constexpr int kGainFont = 44;

std::string refusal(int code) {
    switch (code) {
    case 1: return T::_("ShopTicketBuyConfirm#862");
    case 2: return T::_("ShopTicketBuyConfirm#866");
    case 3: return T::_("ShopTicketBuyConfirm#870");
    case 4: return T::_("ShopTicketBuyConfirm#874");
    case 5: return T::_("ShopTicketBuyConfirm#878");
    case 6: return T::_("ShopTicketBuyConfirm#882");
    case 10: return T::_("ShopTicketBuyConfirm#886");
    case 11: return T::_("ShopTicketBuyConfirm#890");
    case 12: return T::_("ShopTicketBuyConfirm#894");
    default: return "";
    }
}

void addLine(std::string& text, const std::string& line, const char* separator) {
    if (!text.empty()) text += separator;
    text += line;
}

} // namespace

ShopTicketBuyConfirm::ShopTicketBuyConfirm(ShopScreen& shop)
    : Popup({.size = {0.549029f, 0.740201f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), shop_(shop) {}

std::string ShopTicketBuyConfirm::gainText(const Info& info, std::int64_t gold) {
    std::string text;
    if (info.addTicket >= 1) {
        addLine(
            text,
            T::_("ShopTicketBuyConfirm#372", All_GACHA_TICKET_NAME(), info.ticketNum, info.ticketNum + info.addTicket),
            "\n");
    }
    const bool daily = info.dpGold >= 1 && info.dpNum >= 1;
    if (info.addGold >= 1 || daily) {
        std::string line = T::_("ShopTicketBuyConfirm#377", GOLD_NAME(), gold, gold + info.addGold);
        if (daily) line += T::_("ShopTicketBuyConfirm#380", info.dpGold, info.dpNum);
        addLine(text, line, "\n");
    }
    return text;
}

std::string ShopTicketBuyConfirm::resultText(const Info& info, std::int64_t gold) {
    std::string text;
    if (info.addTicket >= 1) {
        addLine(text, T::_("ShopTicketBuyConfirm#834", All_GACHA_TICKET_NAME(), info.ticketNum + info.addTicket), "\n");
    }
    if (info.addGold >= 1) addLine(text, T::_("ShopTicketBuyConfirm#839", GOLD_NAME(), gold + info.addGold), "\n");
    if (info.dpGold >= 1 && info.dpNum >= 1) {
        addLine(text, T::_("ShopTicketBuyConfirm#844", ALL_DAILY_PACK_NAME(), info.dpNum, info.dpGold, GOLD_NAME()),
                "\n\n");
    }
    return text;
}

void ShopTicketBuyConfirm::onStart() {
    purchase_ = node().add<StorePurchase>(StorePurchase::Host{
        .buy = bind([this](const std::string& productId) { shop_.shopTicket->session().buy(productId); }),
        .succeeded = bind(&ShopTicketBuyConfirm::showSuccess),
        .refusalText = refusal,
        .otherText = [] { return T::_("ShopTicketBuyConfirm#898", All_GACHA_TICKET_NAME()); },
        .arrivedText = [] { return T::_("ShopTicketBuyConfirm#388"); },
    });
}

void ShopTicketBuyConfirm::setInfo(Info info) {
    info_ = std::move(info);
    m_GoldNum = AppFunc::player().gold;
    open();
}

void ShopTicketBuyConfirm::InitView(const View& view) {
    before_ = view.group("GUIBf");
    before_.text("nameText", info_.name, 48).bold().fitted(0.9f * view.width()).at(0.5f, 0.85f, Anchor::UpperCenter);
    before_.text("priceText", info_.price, 52).bold().colored(Palette::green).at(0.5f, 0.70f, Anchor::UpperCenter);
    before_.text("ticketText", gainText(info_, m_GoldNum), kGainFont)
        .fitted(0.9f * view.width(), 0.25f * view.height())
        .at(0.5f, 0.55f, Anchor::UpperCenter);
    before_.text("explainText", T::_("ShopTicketBuyConfirm#269"), 48).at(0.5f, 0.3f, Anchor::UpperCenter);
    before_.button("noBtn", "button_023", bind(&ShopTicketBuyConfirm::OnNo)).at(0.25f, 0.12f).sound("back");
    before_.button("yesBtn", "button_022", bind([this] { purchase_->buy(info_.id, info_.productId); }))
        .at(0.75f, 0.12f)
        .sound("ok");

    after_ = view.group("GUIAf");
    after_.text("explainText1", T::_("ShopTicketBuyConfirm#388"), 48).bold().at(0.5f, 0.85f, Anchor::UpperCenter);
    explainText2 =
        after_.text("explainText2", "", 44).fitted(0.9f * view.width(), 0.45f * view.height()).at(0.5f, 0.5f);
    after_.button("endBtn", "button_118", bind(&ShopTicketBuyConfirm::OnNo)).at(0.5f, 0.12f).sound("tap");
    after_.show(false);
}

void ShopTicketBuyConfirm::onClosed() {
    purchase_->forgetPending();
}

void ShopTicketBuyConfirm::OnNo() {
    CommonFunc::loadScreenIndicator(true);
    Hide();
    if (ShopTicket* page = shop_.shopTicket.get(); page && page->isOpen()) page->fetch();
}

void ShopTicketBuyConfirm::setTicketBuyAndroid(std::string receipt) {
    purchase_->consumed(std::move(receipt));
}

void ShopTicketBuyConfirm::showSuccess() {
    if (!isOpen()) return;
    before_.show(false);
    after_.show(true);
    explainText2->ChangeText(resultText(info_, m_GoldNum));
}

} // namespace grelo
