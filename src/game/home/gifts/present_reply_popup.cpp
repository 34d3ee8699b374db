/*
 * Lets the player edit a thank-you text and post it to the sender's board. The text lives in
 * tempComment_, and apply() keeps it and the label in step, whether it comes from the default or
 * the keyboard. A post leaves the pop-up open with its buttons gone. Closing it then offers a
 * return gift if the sender is known, and otherwise ends in a message and a reload of the
 * presents.
 */
#include "game/home/gifts/present_reply_popup.h"

#include "engine/gfx/pictures.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/home/gifts/gift_popups.h"
#include "game/home/gifts/receive_epilogue.h"
#include "game/net/command.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

/// In UTF-16 units; a longer entry is cut before the character that would not fit.
constexpr int longestComment = 32;

} // namespace

PresentReplyPopup::PresentReplyPopup(WarehouseLink& warehouse, GiftPopups& popups)
    : Popup({.size = {0.5375f, 0.80291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}),
      warehouse_(warehouse),
      popups_(popups) {}

void PresentReplyPopup::setInfo(const UserGift& userGift, std::optional<FriendUser> friendUser) {
    userGift_ = userGift;
    ouid_ = userGift.sendUId;
    friendUser_ = std::move(friendUser);
    open();
}

void PresentReplyPopup::InitView(const View& view) {
    // Building the view goes back to the default text, so an edit for an earlier sender is not
    // carried over.
    tempComment_ = AppDefine::DEFAULT_USER_PRESENT_COMMENT();
    view.text("title", T::_("myHomeWarehousePresentReply#234"), 52).bold().at(0.5f, 0.92f, Anchor::UpperCenter);
    const Rect frame = Rect::around(view.at(0.5f, 0.65f), pictures().get("parts_067").size() * 1.3f);
    view.frame("commentBG", "parts_067", frame);
    commentObj_ = view.within(frame).text("commentObj", "", 50).verbatim().at(0.5f, 0.5f);
    commentObj_->wrapped(0.95f * frame.width);
    // Has to follow the making of commentObj_, which apply() writes to.
    apply(tempComment_);

    // Edit and write share a group so that a successful post can hide both at once. The end button
    // stays outside it, as it is the way on to the return gift.
    actions_ = view.group("actions");
    actions_.button("commentBtn", "button_028", bind(&PresentReplyPopup::OnEdit)).at(0.3f, 0.4f).silent();
    actions_.button("writeBtn", "button_056", bind(&PresentReplyPopup::OnWrite)).at(0.75f, 0.4f).sound("tap");
    // Empty until a post succeeds, when getRequestBBWrite fills it in.
    explainObj_ = view.text("explainObj", "", 46).fitted(0.9f * view.width()).at(0.5f, 0.3f, Anchor::UpperCenter);
    view.button("endBtn", "button_193", bind(&PresentReplyPopup::OnNo)).at(0.5f, 0.12f).sound("back");
    keyBoard_ = view.add<KeyboardInput>("keyBoard", KeyboardRules{.maxLength = longestComment, .keepsCancelled = true});
}

void PresentReplyPopup::OnEdit() {
    // The keyboard starts from the current text, so a second edit builds on the first.
    keyBoard_->open(tempComment_, bind(&PresentReplyPopup::apply));
}

void PresentReplyPopup::apply(const std::string& text) {
    tempComment_ = text;
    commentObj_->ChangeText(text);
}

void PresentReplyPopup::OnWrite() {
    CommonFunc::loadScreenIndicator(true);
    // Refusals 1 to 4 have fixed texts, 5 carries a finer code in the reply that showCommentError
    // reads, and other refusals share the last text.
    command("board.post_topic", {{"ouid", ouid_}, {"text", tempComment_}})
        .refusal(1, T::_("myHomeWarehousePresentReply#637"))
        .refusal(2, T::_("myHomeWarehousePresentReply#655"))
        .refusal(3, T::_("myHomeWarehousePresentReply#673"))
        .refusal(4, T::_("myHomeWarehousePresentReply#691"))
        .onRefusal(5, bind(&PresentReplyPopup::showCommentError))
        .otherwise(T::_("myHomeWarehousePresentReply#727"))
        .afterRefusal(bind(&Popup::Hide))
        .send(bind(&PresentReplyPopup::getRequestBBWrite));
}

void PresentReplyPopup::showCommentError(const Json& reply) {
    const char* keys[] = {"myHomeWarehousePresentReply#716", "myHomeWarehousePresentReply#719",
                          "myHomeWarehousePresentReply#722"};
    const int error = reply["comment_error"].asInt(0);
    // The codes start at 1 and the array at 0, so code 2 takes keys[1]. A missing or unknown code
    // gives an empty text, and the pop-up is still hidden afterwards.
    showError(error >= 1 && error <= 3 ? T::_(keys[error - 1]) : "", bind(&Popup::Hide));
}

void PresentReplyPopup::getRequestBBWrite(const Json&) {
    explainObj_->ChangeText(T::_("myHomeWarehousePresentReply#615"));
    // One opening posts once.
    actions_.show(false);
    startQueuedStaging();
    showMessage(T::_("myHomeWarehousePresentReply#627"));
}

void PresentReplyPopup::OnNo() {
    Hide();
    // friendUser_ is the record handed over by the receive pop-up. This way does not reload the
    // presents.
    if (friendUser_) return popups_.myWareReturnGift->setInfo(userGift_, *friendUser_);
    showError(T::_("myHomeWarehousePresentReply#399"), bind(&PresentReplyPopup::reloadGifts));
}

void PresentReplyPopup::reloadGifts() {
    warehouse_.reloadPresents(0);
}

} // namespace grelo
