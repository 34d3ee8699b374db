/*
 * Shows a post's author, time and text, takes a reason and sends the two together as a report.
 * setInfo goes before opening, because InitView draws the strings it stored. The keyboard hands
 * its text to takeReason, which keeps it in tempComment for OnYes to send. A successful reply sets
 * sent_, swaps the yes and no buttons for a close button and so ends editing until the view is
 * built again.
 */
#include "game/board/shared/bbs_report.h"

#include "engine/io/strings.h"
#include "game/board/post_texts.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

BBSReport::BBSReport(Host host)
    : Popup({.size = {0.58f, 0.87291f}, .hidesMenu = true, .portraitSize = {0.95f, 0.5f}}), host_(std::move(host)) {}

std::string BBSReport::shownText(const std::string& text, BBSStateKind state) {
    // The state decides first: a post in any state but None shows the wording for that state, and
    // its own text is ignored.
    if (state != BBSStateKind::None) return deletedText(state, {"BBSReport#397", "BBSReport#398", "BBSReport#399"});
    if (utf16Length(text) <= textMax) return text;
    // 48 units are shown whole; 49 become the first 48 with the closing mark added.
    return utf16Left(text, textMax) + T::_("BBSReport#407");
}

void BBSReport::setInfo(int id, std::string uname, std::string utime, std::string ucomment, BBSStateKind ustate,
                        BBSScene scene, BBSScene prev) {
    sceneId = scene;
    idx = id;
    prevScene = prev;
    tempComment.clear();
    name_ = std::move(uname);
    time_ = std::move(utime);
    // Settled once here; the full comment is not kept, so a later change of state needs another
    // setInfo.
    text_ = shownText(ucomment, ustate);
}

void BBSReport::InitView(const View& view) {
    // Together with the cleared reason this returns a reused pop-up to its unsent state, in step
    // with the buttons and the prompt created below.
    sent_ = false;
    tempComment.clear();
    view.text("nameTitle", T::_("BBSReport#217"), 58).at(0.3f, 0.95f, Anchor::UpperCenter).colored(Palette::label);
    view.text("nameText", name_, 58).at(0.3f, 0.875f, Anchor::UpperCenter).verbatim().fitted(0.55f * view.width());
    view.text("timeTitle", T::_("BBSReport#239"), 58).at(0.7f, 0.95f, Anchor::UpperCenter).colored(Palette::label);
    view.text("timeText", time_, 58).at(0.7f, 0.875f, Anchor::UpperCenter);
    view.text("commentTitle", T::_("BBSReport#257"), 58).at(0.5f, 0.81f, Anchor::UpperCenter).colored(Palette::label);
    view.text("commentText", text_, 58)
        .at(0.5f, 0.735f, Anchor::UpperCenter)
        .verbatim()
        .wrapped(static_cast<float>(static_cast<int>(0.92f * view.width())));
    reasonBG = view.picture("reasonBG", "parts_067")
                   .sized(view.part({0.5f, 0.41f}, {0.9f, 0.22f}).size())
                   .at(0.5f, 0.41f)
                   .onTap(bind(&BBSReport::OnEdit));
    reasonText = view.text("reasonText", T::_("BBSReport#62"), 58).on(*reasonBG).verbatim();
    explainText = view.text("explainText", T::_("BBSReport#276"), 48)
                      .at(0.5f, 0.3f, Anchor::UpperCenter)
                      .wrapped(0.9f * view.width());
    // Shares its place with explainText, so only one of the two may be visible;
    // getRequestBBSReposrt swaps them.
    explainText1 = view.text("explainText1", T::_("BBSReport#284"), 52)
                       .at(0.5f, 0.3f, Anchor::UpperCenter)
                       .wrapped(0.9f * view.width())
                       .hidden();
    yesBtn = view.button("yesBtn", "button_022", bind(&BBSReport::OnYes)).at(0.75f, 0.1f);
    noBtn = view.button("noBtn", "button_023", bind(&Popup::Hide)).at(0.25f, 0.1f).sound("back");
    endBtn = view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.1f).sound("back").hidden();
    keyBoard = view.add<KeyboardInput>("keyBoard", KeyboardRules{.keepsCancelled = true});
}

void BBSReport::onClosed() {
    if (host_.closed) host_.closed();
}

void BBSReport::OnEdit() {
    // After a sent report the box no longer reacts, and a second tap can't open the keyboard
    // twice.
    if (sent_ || keyBoard->isOpen()) return;
    keyBoard->open(tempComment, bind(&BBSReport::takeReason));
}

void BBSReport::takeReason(const std::string& text) {
    // An emptied entry also wipes the earlier reason, so OnYes can't send text that is no longer
    // shown.
    if (text.empty()) {
        tempComment.clear();
        setComment("");
        return showError(T::_("BBSReport#457"));
    }
    tempComment = text;
    // 32 units pass unchanged; 33 are cut to 32 and the user is told. The field keeps cancelled
    // text, so the message depends on whether the entry was confirmed or cancelled.
    if (utf16Length(tempComment) > reasonMax) {
        tempComment = utf16Left(tempComment, reasonMax);
        playSE("ok");
        showMessage(T::_(keyBoard->tookCancelled() ? "BBSReport#627" : "BBSReport#605"));
    }
    setComment(tempComment);
}

void BBSReport::setComment(const std::string& text) {
    // The prompt is only displayed and never stored in tempComment, which is why OnYes can take an
    // empty tempComment to mean that no reason was given.
    reasonText->ChangeText(text.empty() ? T::_("BBSReport#62") : text);
    reasonText->wrapped(static_cast<float>(static_cast<int>(0.82f * reasonBG->width())));
}

void BBSReport::OnYes() {
    if (tempComment.empty()) {
        setComment("");
        return showError(T::_("BBSReport#457"));
    }
    playSE("ok");
    // Only the scene, the index and the reason are sent; name, time and text serve the display.
    command("help.report", {{"scene", sceneId}, {"idx", idx}, {"reason_text", tempComment}})
        .refusal(1, T::_("BBSReport#718"))
        .refusal(2, T::_("BBSReport#721"))
        .refusal(3, T::_("BBSReport#724"))
        .otherwise(T::_("BBSReport#727"))
        .afterRefusal(bind(&Popup::Hide))
        .send(bind([this](const Json&) { getRequestBBSReposrt(); }));
}

void BBSReport::getRequestBBSReposrt() {
    // A reply that arrives after closing changes nothing; InitView sets the buttons afresh at the
    // next opening.
    if (!isOpen()) return;
    sent_ = true;
    yesBtn->hide();
    noBtn->hide();
    explainText->hide();
    endBtn->show();
    explainText1->show();
}

} // namespace grelo
