/*
 * Shows a user's greeting and, when the user is the player, lets the text and colour be changed
 * and saved. setInfo has to come before the view is built, since InitView reads the id, text and
 * colour it stores. Edits gather in tempComment and commentColor and are previewed through
 * setComment. OnChange sends them, and only the server's reply carries them into the player's
 * record and to the host.
 */
#include "game/board/shared/bbs_greeting_edit.h"

#include <fmt/format.h>

#include "engine/io/strings.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/data/user_status.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/greeting_colors.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr int colourCount = 10;

} // namespace

BBSGreetingEdit::BBSGreetingEdit(Host host)
    : Popup({.size = {0.95535f, 0.65291f}, .hidesMenu = true}), host_(std::move(host)) {}

void BBSGreetingEdit::setInfo(int user, std::string commentText, int scene, int colour) {
    ouid = user;
    sceneView = scene;
    commentColor = colour;
    commentDefault = std::move(commentText);
}

void BBSGreetingEdit::InitView(const View& view) {
    // A working copy: text typed but not saved is dropped when the view is next built from
    // commentDefault.
    tempComment = commentDefault;
    const bool own = ouid == AppFunc::player().id;
    commentBG = view.picture("commentBG", "parts_133").at(0.5f, 0.62f);
    commentBG->sized(commentBG->size() * 1.3f);
    comment = view.text("comment", "", 48).on(*commentBG).verbatim().aligned(TextAlignment::Left);
    setComment(tempComment, commentColor);
    keyBoard = view.add<KeyboardInput>("keyBoard", KeyboardRules{.maxLength = commentMax, .keepsCancelled = true});
    // Another user's greeting ends here with a close button alone; the box gets no tap handler, so
    // OnEdit can't be reached.
    if (!own) {
        view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.14f).sound("back");
        return;
    }
    commentBG->onTap(bind(&BBSGreetingEdit::OnEdit));
    view.text("explainText", T::_("BBSGreetingEdit#262"), 56).at(0.5f, 0.9f).wrapped(0.9f * view.width());
    auto& colorText =
        view.text("colorText", T::_("BBSGreetingEdit#342"), 72).aligned(TextAlignment::Left).at(0.1f, 0.35f);
    if (const auto grey = greetingColor(1)) colorText.colored(*grey);
    // The chips run from about 0.214 to 0.889 of the width in steps of 0.075. Each handler
    // captures its own copy of i, which is the colour number it will set.
    for (int i = 0; i < colourCount; ++i) {
        auto& chip = view.button(fmt::format("changeColor{}", i), "button_427", bind([this, i] { OnChangeColor(i); }))
                         .at(0.5f - 1 / 3.5f + 0.075f * static_cast<float>(i), 0.35f)
                         .tagged(i)
                         .sound("tap");
        if (const auto colour = greetingColor(i)) chip.tinted(*colour);
    }
    view.button("editBtn", "button_039", bind(&BBSGreetingEdit::OnChange)).at(0.8f, 0.14f);
    view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.2f, 0.14f).sound("back");
}

void BBSGreetingEdit::setComment(const std::string& text, int colour) {
    comment->ChangeText(text);
    // The wrapping width is cut to a whole number: a box 510 wide gives 494.7, so 494.
    comment->wrapped(static_cast<float>(static_cast<int>(0.97f * commentBG->width())));
    // A number without a colour keeps the one shown.
    if (const auto shown = greetingColor(colour)) comment->colored(*shown);
}

void BBSGreetingEdit::OnEdit() {
    if (keyBoard->isOpen()) return;
    // Line breaks are dropped, not replaced by spaces, so words on two lines run together in the
    // field.
    keyBoard->open(replaceAll(tempComment, "\n", ""), bind(&BBSGreetingEdit::takeComment));
}

void BBSGreetingEdit::takeComment(const std::string& text) {
    // The limit is applied here in UTF-16 units, whatever the keyboard field let through.
    tempComment = utf16Left(text, commentMax);
    setComment(tempComment, commentColor);
}

void BBSGreetingEdit::OnChangeColor(int colour) {
    // Changes only the preview; the number is sent with the text in OnChange.
    commentColor = colour;
    setComment(tempComment, commentColor);
}

void BBSGreetingEdit::OnChange() {
    const std::string text = replaceAll(tempComment, "\n", "");
    // Tested after the line breaks are gone, so an entry made only of them is refused too. Nothing
    // is sent in that case.
    if (looksBlank(text)) {
        playSE("error");
        return showWarning(T::_("BBSGreetingEdit#512"));
    }
    playSE("ok");
    command("user.set_comment", {{"comment", text}, {"color", commentColor}})
        .refusal(1, T::_("BBSGreetingEdit#778"))
        .refusal(2, T::_("BBSGreetingEdit#781"))
        .refusal(3, T::_("BBSGreetingEdit#784"))
        .otherwise(T::_("BBSGreetingEdit#787"))
        .send(bind(&BBSGreetingEdit::getRequestGreetingEdit));
}

void BBSGreetingEdit::getRequestGreetingEdit(const Json& reply) {
    // The server's version of the text and colour wins; a field missing from the reply keeps the
    // local value.
    tempComment = reply["comment"].asText(replaceAll(tempComment, "\n", ""));
    commentColor = reply["color"].asInt(commentColor);
    commentDefault = tempComment;
    UserStatus& player = AppFunc::getUserData().m_user;
    player.comment = commentDefault;
    player.commentColor = commentColor;
    // Only the redraw depends on the pop-up still being open. The player's record and the host are
    // brought up to date even if it was closed while the request ran.
    if (isOpen()) setComment(tempComment, commentColor);
    if (host_.updated) host_.updated(commentDefault, commentColor);
    Hide();
    StagingPlayer& staging = appManager().StagingPlayerObj;
    // Comes after Hide, and only when the staging list has entries and no stage is being played.
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
}

} // namespace grelo
