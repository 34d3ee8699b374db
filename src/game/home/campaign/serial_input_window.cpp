/*
 * Lets the player type a campaign's serial code and sends it. show finds the campaign by id, opens
 * the window and fills it in, and closingOf decides whether a code can be entered at all or a
 * reason is shown instead. After sending, either reply updates the scene's record where needed,
 * closes this window and opens the success or the error window with the campaign's id. The window
 * keeps the id rather than a pointer, as the list may be replaced while a request is under way.
 */
#include "game/home/campaign/serial_input_window.h"

#include "engine/io/strings.h"
#include "game/core/text.h"
#include "game/home/campaign/campaign_times.h"
#include "game/home/campaign/reward_preview.h"
#include "game/home/campaign/serial_list_window.h"
#include "game/home/campaign/serial_result_windows.h"
#include "game/home/home_screen.h"
#include "game/net/command.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"
#include "game/ui/widgets/line_breaking.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

/// The first `count` characters, never part of one.
std::string firstCharacters(const std::string& text, int count) {
    std::size_t end = 0;
    for (int taken = 0; end < text.size() && taken < count; ++taken) {
        // In UTF-8 the bytes after a character's first one have 10 as their top bits, so they are
        // taken along with it. "aé" is 3 bytes: a count of 1 ends after 1 byte, a count of 2 after
        // all 3. A count of 0 gives an empty text.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

std::string withoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

/// By result code; any other code gets the last.
constexpr std::array refusalTexts{
    "SerialInputWindow#1073", "SerialInputWindow#1076", "SerialInputWindow#1079", "SerialInputWindow#1082",
    "SerialInputWindow#1085", "SerialInputWindow#1088", "SerialInputWindow#1091", "SerialInputWindow#1095",
    "SerialInputWindow#1112", "SerialInputWindow#1115",
};

} // namespace

SerialInputWindow::SerialInputWindow(HomeScreen& home) : Popup({.size = {0.65535f, 0.87291f}}), parentBase(home) {}

void SerialInputWindow::show(int id) {
    const SerialCampaign* campaign = findCampaign(parentBase, id);
    // An id that is no longer in the list opens nothing.
    if (!campaign) return;
    campaignId = id;
    open();
    // Comes after open, because it writes to the widgets that InitView creates.
    setInfo(*campaign);
}

// The first match wins, so the order decides which reason is shown when several apply. A negative
// receiptRem does not close the entry.
SerialInputWindow::Closing SerialInputWindow::closingOf(const SerialCampaign& campaign) {
    // No reason is given here because setInfo already says it in red on the receiptNum line.
    if (campaign.receiptRem == 0) return {true, ""};
    if (hasNotBegun(campaign)) return {true, T::_("SerialInputWindow#644")};
    if (hasEnded(campaign)) return {true, T::_("SerialInputWindow#657")};
    if (campaign.status == 1) return {true, T::_("SerialInputWindow#664")};
    // Too many wrong codes: entry waits until the lock-out has passed.
    if (isLockedOut(campaign)) {
        const TimeWords t = timeWords(campaign.lockOutDttm);
        return {true, T::_("SerialInputWindow#680", t.year, t.month, t.day, t.hour, t.minute)};
    }
    return {};
}

void SerialInputWindow::InitView(const View& view) {
    // The only place where sending_ is cleared: both replies close the window, so the next entry
    // starts afresh with no code.
    sending_ = false;
    serialCodeText.clear();
    const float width = 0.9f * view.width();
    title = view.text("title", "", 48).at(0.5f, 0.95f, Anchor::UpperCenter).fitted(width).bold();
    explainText0 =
        view.text("explainText0", "", 42).at(0.5f, 0.89f, Anchor::UpperCenter).fitted(width, 0.1f * view.height());
    explainText1 = view.text("explainText1", "", 40).at(0.5f, 0.45f, Anchor::UpperCenter).fitted(width);
    editBtn = view.add<KeyboardField>("editBtn", KeyboardFieldStyle{.area = view.part({0.5f, 0.35f}, {0.58f, 0.1f}),
                                                                    .hint = T::_("SerialInputWindow#75"),
                                                                    .rules = {.keepsCancelled = true},
                                                                    .fontSize = 40});
    editBtn->onChange = bind(&SerialInputWindow::takeCode);
    errorExplain = view.text("errorExplain", "", 40).at(0.5f, 0.35f).colored(Palette::red).fitted(width);
    receiptNum = view.text("receiptNum", "", 40).at(0.5f, 0.25f).fitted(width);
    sendBtn = view.button("sendBtn", "button_197", bind(&SerialInputWindow::OnSend)).at(0.75f, 0.13f);
    endBtn = view.button("endBtn", "button_193", bind(&SerialInputWindow::OnNo)).at(0.25f, 0.13f).sound("back");
    noBtn = view.button("noBtn", "button_193", bind(&SerialInputWindow::OnNo)).at(0.5f, 0.13f).sound("back").hidden();
}

void SerialInputWindow::setInfo(const SerialCampaign& campaign) {
    codeLength = campaign.codeLength;
    title->ChangeText(campaign.name);
    // Broken for a slightly larger size than it is drawn at, so no line comes near the edge.
    explainText0->ChangeText(CommonFunc::setAutomaticCarrierReturn3D(campaign.text, 44, 0.9f * view().width()));
    view().add<RewardPreview>("reward", campaign.itemList);

    // The dates are shown only if both ends are set; with just one of them, the period gets the
    // general wording.
    const bool bounded = !campaign.acceptStDttm.empty() && !campaign.acceptEdDttm.empty();
    std::string period = T::_("SerialInputWindow#596");
    if (bounded) {
        const TimeWords s = timeWords(campaign.acceptStDttm);
        const TimeWords e = timeWords(campaign.acceptEdDttm);
        period = T::_("SerialInputWindow#594", s.year, s.month, s.day, s.hour, s.minute, e.year, e.month, e.day, e.hour,
                      e.minute);
    }
    explainText1->ChangeText(T::_("SerialInputWindow#579", period));

    // 3 left shows the number, a negative value shows the same line without one, and 0 shows the
    // red notice.
    if (campaign.receiptRem >= 1) {
        receiptNum->ChangeText(T::_("SerialInputWindow#601", T::_("SerialInputWindow#602", campaign.receiptRem)));
    } else if (campaign.receiptRem < 0) {
        receiptNum->ChangeText(T::_("SerialInputWindow#601", ""));
    } else {
        receiptNum->ChangeText(T::_("SerialInputWindow#607"));
        receiptNum->ChangeColor(Palette::red);
    }

    const Closing closing = closingOf(campaign);
    // noBtn stands alone in the middle when entry is closed; otherwise sendBtn and endBtn share
    // the row. The code field and the reason sit in the same place too, so just one of them may be
    // visible.
    noBtn->show(closing.closed);
    sendBtn->show(!closing.closed);
    endBtn->show(!closing.closed);
    editBtn->node().setActive(!closing.closed);
    errorExplain->ChangeText(closing.reason);
    errorExplain->show(closing.closed);
}

void SerialInputWindow::takeCode() {
    serialCodeText = firstCharacters(withoutLineBreaks(editBtn->text()), codeLength);
    // With a codeLength of 4, a pasted "12", line break, "345" becomes "1234" and is written back.
    // An unchanged text is not, which spares setting the field again from its own change callback.
    if (serialCodeText != editBtn->text()) editBtn->setText(serialCodeText);
}

void SerialInputWindow::OnSend() {
    // A second tap before the reply would send the code twice.
    if (sending_ || !isOpen()) return;
    if (serialCodeText.empty()) return refuse(T::_("SerialInputWindow#818"));
    playSE("tap");
    sending_ = true;
    sendBtn->setEnabled(false);
    command("serial.input", {{"id", campaignId}, {"code", serialCodeText}})
        .onRefusal(bind(&SerialInputWindow::refused))
        .send(bind(&SerialInputWindow::getRequestSerialCode));
}

void SerialInputWindow::getRequestSerialCode(const Json& reply) {
    // Looked up anew, as the list may have changed since sending. The record is updated before the
    // success window opens with this id.
    if (SerialCampaign* campaign = findCampaign(parentBase, campaignId)) {
        campaign->receiptRem = reply["receipt_rem"].asInt(0);
    }
    Hide();
    parentBase.windows.serialSuccess->show(campaignId);
}

void SerialInputWindow::refused(const Json& reply) {
    const int code = reply["res_code"].asInt();
    SerialCampaign* campaign = findCampaign(parentBase, campaignId);
    constexpr int lockedOut = 8;
    // The lock-out is written to the scene's record, so closingOf finds it when the window is
    // opened again. A reply without "status" leaves the old one, while a missing time becomes
    // empty and sets no lock-out.
    if (code == lockedOut && campaign) {
        if (const Json status = reply["status"]) campaign->status = status.asInt();
        campaign->lockOutDttm = reply["lockout_dttm"].asText("");
    }
    // Codes start at 1 and the array at 0: code 1 takes the first text and code 9 the ninth. 0,
    // negative codes and 10 or more fall to the tenth.
    const bool known = code >= 1 && code <= static_cast<int>(refusalTexts.size()) - 1;
    const std::string reason = T::_(known ? refusalTexts.at(static_cast<std::size_t>(code - 1)) : refusalTexts.back());
    Hide();
    parentBase.windows.serialError->show(campaignId, reason);
}

void SerialInputWindow::OnNo() {
    // While a code is under way the window stays open, because the reply closes it and opens the
    // next one.
    if (sending_) return;
    Hide();
    parentBase.windows.serialList->comeBack();
}

} // namespace grelo
