#include "game/friends/requests/friend_apply_request.h"

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/data/user_status.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"

namespace grelo {

Command withReplyRefusals(Command command) {
    command.refusal(1, T::_("FriendApplyRequest#689"))
        .refusal(2, T::_("FriendApplyRequest#692"))
        .refusal(3, T::_("FriendApplyRequest#695"))
        .refusal(4, T::_("FriendApplyRequest#698"))
        .refusal(10, T::_("FriendApplyRequest#701"))
        .refusal(11, T::_("FriendApplyRequest#704"))
        .refusal(12, T::_("FriendApplyRequest#707"))
        .refusal(15, T::_("FriendApplyRequest#710"))
        .otherwise(T::_("FriendApplyRequest#713"));
    return command;
}

FriendApplyRequest::FriendApplyRequest(Host host)
    : Popup({.size = {0.48535f, 0.87291f}, .depth = 5, .hidesMenu = true}), host_(std::move(host)) {}

void FriendApplyRequest::SetInfo(const UserStatus& user) {
    userId_ = user.id;
    name_ = user.name;
    isMultipleApproval = false;
}

void FriendApplyRequest::SetInfo(std::vector<int> userIds) {
    userId_ = 0;
    name_.clear();
    approvalList = std::move(userIds);
    isMultipleApproval = true;
}

void FriendApplyRequest::openFromCard(const Offer& offer) {
    SetInfo(offer.status);
    open();
}

void FriendApplyRequest::InitView(const View& view) {
    const float width = 0.88f * view.width();
    const Host::Words& words = host_.words;
    view.text("title", T::_(words.title), 60).at(0.5f, 0.92f).bold();
    // A lesson's sample user has the id 0 but is still one user.
    const std::string question = isMultipleApproval ? T::_("FriendApplyRequest#284") : T::_(words.who, name_);
    const std::string end = words.linesEndWithBreak ? "\n" : "";
    view.text("explain2", question + end, 54).at(0.5f, 0.82f, Anchor::UpperCenter).verbatim().fitted(width);
    view.text("explain3", T::_(words.about, AppDefine::PRESENT_NAME()) + end, 54)
        .at(0.5f, 0.46f, Anchor::UpperCenter)
        .wrapped(width);
    view.button("yesBtn", "button_022", bind(&FriendApplyRequest::OnYes, 1)).at(0.8f, 0.15f).sound("ok");
    auto& no = view.button("noBtn", "button_030", bind(&Popup::Hide)).at(0.5f, 0.15f).sound("back");
    auto& refuseBtn =
        view.button("cancelBtn", "button_031", bind(&FriendApplyRequest::OnYes, 0)).at(0.2f, 0.15f).sound("cancel");
    if (isMultipleApproval) {
        no.at(0.2f, 0.15f);
        refuseBtn.hide();
    }
}

void FriendApplyRequest::OnYes(int answer) {
    selectId = answer;
    if (isMultipleApproval && approvalList.empty()) return;
    Command reply = isMultipleApproval
                        ? command("friend.reply_request_multiple", {{"approvalList", approvalList}, {"reply", 1}})
                        : command("friend.reply_request", {{"tuid", userId_}, {"reply", answer}});
    withReplyRefusals(std::move(reply))
        .afterRefusal(bind([this] {
            Hide();
            host_.afterRefusal();
        }))
        .send(bind(&FriendApplyRequest::getRequestReplyRequest));
}

void FriendApplyRequest::getRequestReplyRequest(const Json& reply) {
    Hide();
    const int count = reply["num"].asInt(0);
    if (reply["status"]) setFriendStatus(AppFunc::getUserData().m_friendStatus, reply["status"]);
    showMessage(selectId == 0 ? T::_("FriendApplyRequest#566")
                : count < 1   ? T::_("FriendApplyRequest#576")
                              : T::_("FriendApplyRequest#572", count));
    host_.afterReply();
    if (!appManager().StagingPlayerObj.IsEmptyStagingList()) appManager().StagingAction();
}

FriendApplyConfirm::FriendApplyConfirm(Host host)
    : Popup({.size = {0.48535f, 0.87291f}, .depth = 5, .hidesMenu = true}), host_(std::move(host)) {}

void FriendApplyConfirm::SetInfo(const UserStatus& user) {
    userId_ = user.id;
}

void FriendApplyConfirm::openFromCard(const Offer& offer) {
    SetInfo(offer.status);
    open();
}

void FriendApplyConfirm::InitView(const View& view) {
    const float width = 0.88f * view.width();
    view.text("title", T::_("FriendApplyConfirm#255"), 60).at(0.5f, 0.92f).bold();
    view.text("explain2", "\n" + T::_("FriendApplyConfirm#271"), 54)
        .at(0.5f, 0.84f, Anchor::UpperCenter)
        .wrapped(width);
    view.text("explain3", T::_("FriendApplyConfirm#288", AppDefine::PRESENT_NAME()), 54)
        .at(0.5f, 0.48f, Anchor::UpperCenter)
        .wrapped(width);
    auto buttons = view.yesNo(0.15f, bind(&FriendApplyConfirm::OnYes), bind(&Popup::Hide));
    buttons.yesBtn->sound("cancel");
}

void FriendApplyConfirm::OnYes() {
    command("friend.cancel_request", {{"tuid", userId_}})
        .refusal(1, T::_("FriendApplyConfirm#533"))
        .refusal(2, T::_("FriendApplyConfirm#536"))
        .otherwise(T::_("FriendApplyConfirm#539"))
        .afterRefusal(bind([this] {
            Hide();
            host_.afterRefusal();
        }))
        .send(bind(&FriendApplyConfirm::getRequestFriendCancel));
}

void FriendApplyConfirm::getRequestFriendCancel(const Json& /*reply*/) {
    Hide();
    showMessage(T::_("FriendApplyConfirm#484"));
    host_.afterCancel();
}

} // namespace grelo
