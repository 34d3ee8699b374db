/*
 * Carries one tapped chat message through its pop-ups: the message with its actions, the list of
 * the other users, and the question before deleting; a fourth pop-up merely explains the chat.
 * Each openFor copies its arguments into members and then opens, and InitView builds the view from
 * those copies, so they must be set first. One pop-up reaches another through LivingBase. Requests
 * carry a table of refusal codes with a way out for each, and an accepted one reloads the living
 * chat.
 */
#include "game/couple/living/chat_popups.h"

#include "engine/io/strings.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/screen_geometry.h"
#include "game/core/text.h"
#include "game/couple/living/living_base.h"
#include "game/couple/living/living_chat.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/marriage.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// Longer texts show their first units and an ellipsis.
constexpr int shownUnits = 32;

// Takes no arguments, so that its address can serve as the way out after refusal 1 in both
// requests below.
void toOwnFarm() {
    goToOwnFarm(FarmType::Single);
}

// Null means that the message still stands; callers test for it before they look up a text. Each
// caller passes its own three keys, and the status picks one: Owner gives the second.
const char* deletedKey(BBSStateKind status, const char* manager, const char* owner, const char* author) {
    switch (status) {
    case BBSStateKind::Manager: return manager;
    case BBSStateKind::Owner: return owner;
    case BBSStateKind::Author: return author;
    default: return nullptr;
    }
}

} // namespace

// Zeros pad each part to two digits, so 5 March at 9:07 reads "03/05 09:07". The year is not
// shown.
std::string messageTime(const CoupleChatLog& message) {
    const DateParts t = CommonFunc::splitDateTime(message.createDttm);
    return fmt::format("{:02}/{:02} {:02}:{:02}", t.month, t.day, t.hour, t.minute);
}

// The message's actions

LivingChatListPop::LivingChatListPop(LivingBase& base)
    : Popup({.size = {0.72535f, 0.85291f}, .depth = 5, .hidesMenu = true, .portraitSize = {0.95f, 0.45f}}),
      parentBase(base) {}

// The message, its writer and the users are held by value, because the buttons read them long
// after this call has returned.
void LivingChatListPop::openFor(const CoupleChatLog& message, const CoupleChatUserData& writer,
                                const std::vector<CoupleChatUserData>& users, int kind) {
    // All four members are set before open(), since InitView and the actions work from them.
    chatLog = message;
    userData = writer;
    userDataList = users;
    kind_ = kind;
    open();
}

// What is offered follows from kind_ and the message's state. An own standing message with 2 good
// marks gets deleting and the good list; the spouse's standing message with none gets reporting
// and marking; a visitor can only report a standing one.
void LivingChatListPop::InitView(const View& view) {
    const bool portrait = CommonFunc::isPortrait();
    auto& plate = view.frame("listBase", "parts_015_0", view.part({0.5f, 0.8f}, {0.876f, 0.234f}));
    const View row = plate.inside();
    const float textX = portrait ? 0.2383f : 0.2083f;
    row.text("listName", userData.name, 56)
        .at(textX, 0.7629f, Anchor::MiddleLeft)
        .verbatim()
        .fitted(0.5f * row.width());
    row.text("listTime", T::_("LivingChatListPop#274"), 56)
        .at(0.983f, 0.7629f, Anchor::MiddleRight)
        .ChangeText(messageTime(chatLog));
    // This pointer also steers what follows: a deleted message gets a notice in red, never
    // shortened, in place of its own words.
    const char* deleted =
        deletedKey(chatLog.status, "LivingChatListPop#460", "LivingChatListPop#464", "LivingChatListPop#468");
    std::string text = deleted ? T::_(deleted) : chatLog.text;
    // The limit itself still fits: 32 units stay whole, while 40 are cut to the first 31 and the
    // closing mark takes the place of the 32nd.
    if (!deleted && utf16Length(text) > shownUnits)
        text = utf16Left(text, shownUnits - 1) + T::_("LivingChatListPop#475");
    auto& label = row.text("listText", T::_("LivingChatListPop#285"), 46)
                      .at(textX, 0.58f, Anchor::UpperLeft)
                      .wrapped(0.75f * row.width())
                      .colored(deleted ? Palette::red : Palette::ink);
    // Only the writer's own words are taken verbatim; the notice is one of the game's texts.
    if (!deleted) label.verbatim();
    label.ChangeText(std::move(text));
    // The backing comes before the face, which takes both its size and its place from it.
    auto& faceBG = row.picture("listFaceBG", "parts_017").scaled(1.05f).at(0.0353f, 0.1157f, Anchor::LowerLeft);
    auto& face = row.picture("listFace", "null").sized(faceBG.size()).on(faceBG);
    showFace(faceBG, face, userData.userId, userData.sex, userData.avatar.hash);
    // The icon and the number appear together, from the first mark on; a count of 0 is not shown.
    const bool marked = chatLog.good >= 1;
    row.picture("goodObjList", "icon_030_1").at(0.9299f, 0.1846f).shown(marked);
    row.text("goodNumList", std::to_string(chatLog.good), 52).at(0.962f, 0.1846f, Anchor::MiddleLeft).shown(marked);

    const bool standing = chatLog.status == BBSStateKind::None;
    // The four action buttons are always created, and `shown` only decides whether they can be
    // seen. A new action needs its whole condition in that last argument.
    const auto offered = [&view](std::string name, std::string_view picture, Action action, float x, float y,
                                 bool shown) {
        view.button(std::move(name), picture, std::move(action)).at(x, y).sound("tap").shown(shown);
    };
    // Any other viewer is offered nothing but closing.
    const bool other = kind_ == Spouse || kind_ == Visitor;
    offered("reportBtn", "button_311", bind(&LivingChatListPop::OnReport), 0.3f, 0.3f, other && standing);
    offered("deleteBtn", "button_310", bind(&LivingChatListPop::OnDelete), 0.7f, 0.3f, kind_ == Own && standing);
    // Both good buttons stand at the same place. They cannot meet there, since one needs Own and
    // the other Spouse.
    offered("goodOwnBtn", "button_309", bind(&LivingChatListPop::OnGoodOwn), 0.5f, 0.5f,
            kind_ == Own && chatLog.good > 0);
    offered("goodOtherBtn", "button_308", bind(&LivingChatListPop::OnGoodOther), 0.5f, 0.5f,
            kind_ == Spouse && chatLog.good == 0);
    view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.12f).sound("back");
}

void LivingChatListPop::OnReport() {
    Hide();
    parentBase.openReport(chatLog, userData.name);
}

// The copies made by openFor are still there after Hide(), so they can be handed on to the next
// pop-up.
void LivingChatListPop::OnDelete() {
    Hide();
    parentBase.chatDelete().openFor(chatLog, userData);
}

void LivingChatListPop::OnGoodOwn() {
    // Out of the way, not closed: the good list brings it back as it was.
    node().setActive(false);
    // All users are passed, the player too; the good list leaves the player out itself.
    parentBase.chatGood().openFor(userDataList);
}

// Marks the spouse's message by its idx. Refusal 1 leads to the player's own farm, the other
// refusals enter the scene "Living" anew, and only an accepted request reaches getRequestChatGood.
void LivingChatListPop::OnGoodOther() {
    // goTo does not move yet: it returns an action, which is run after a refusal.
    const Action reload = goTo("Living");
    command("couple.chat", {{"good", chatLog.idx}})
        .refusal(1, T::_("LivingChatListPop#800"), &toOwnFarm)
        .refusal(3, T::_("LivingChatListPop#821"), reload)
        .refusal(4, T::_("LivingChatListPop#824"), reload)
        .refusal(5, T::_("LivingChatListPop#827"), reload)
        .refusal(6, T::_("LivingChatListPop#830"), reload)
        .refusal(7, T::_("LivingChatListPop#833"), reload)
        .otherwise(T::_("LivingChatListPop#836"), reload)
        .send(bind(&LivingChatListPop::getRequestChatGood));
}

// The text is put together from the gains. With kexp 10 and friendship 5 it is the thanks, a line
// break, the kexp part, the joining text, the friendship part and the ending. With friendship
// alone the kexp part and the joining text drop out, and with neither only the first text remains.
void LivingChatListPop::getRequestChatGood(const Json& reply) {
    const std::int64_t kexp = reply["kexp"].asInt64(0);
    const std::int64_t friendship = reply["friendship"].asInt64(0);
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // Cleared before reading, because a reply without "klevelup" would otherwise leave an earlier
    // level-up in the game data, and the check at the end would raise it again.
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    Hide();
    parentBase.livingChat().reload();

    std::string text = T::_("LivingChatListPop#761");
    if (kexp > 0 || friendship > 0) text += "\n";
    if (kexp > 0) {
        text += T::_("LivingChatListPop#765", AppDefine::EXP_MARRIAGE_NAME(), kexp);
        if (friendship > 0) text += T::_("LivingChatListPop#767");
    }
    if (friendship > 0) text += T::_("LivingChatListPop#769", AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp > 0 || friendship > 0) text += T::_("LivingChatListPop#771");
    // From klevel 1 up the level-up is raised instead, and the text built above goes unused.
    if (levelUp.klevel < 1) return showMessage(text);
    parentBase.showLevelUp();
}

// The good list

LivingChatGoodPop::LivingChatGoodPop(LivingBase& base)
    : Popup({.size = {0.47535f, 0.87291f}, .depth = 4, .hidesMenu = true}), parentBase(base) {}

void LivingChatGoodPop::openFor(const std::vector<CoupleChatUserData>& users) {
    userDatas = users;
    open();
}

void LivingChatGoodPop::InitView(const View& view) {
    view.text("title", T::_("LivingChatGoodPop#236"), 56).at(0.5f, 0.92f).bold();
    const View list = view.group("List");
    const int player = AppFunc::getUserData().m_user.id;
    // Counts the rows placed, not the users passed, so that leaving out the player makes no gap.
    int n = 0;
    for (const CoupleChatUserData& user : userDatas) {
        if (user.userId == player) continue;
        // Each row is as high as the step between centres, so rows touch: the first is centred at
        // 0.72, the second at 0.60.
        const Rect row = view.part({0.5f, 0.72f - 0.12f * static_cast<float>(n)}, {0.9f, 0.12f});
        list.picture("listCut", "parts_106").atPoint({row.centre().x, row.y});
        list.text("listName", user.name, 66).atPoint(row.centre()).verbatim().fitted(row.width);
        ++n;
    }
    view.button("endBtn", "button_193", bind(&LivingChatGoodPop::OnNo)).at(0.5f, 0.1f).sound("back");
}

// OnGoodOwn only switched off the node of the message's pop-up. Without comeBack() that pop-up
// would stay open but unseen.
void LivingChatGoodPop::OnNo() {
    Hide();
    parentBase.chatListPop().comeBack();
}

// Deleting

LivingChatDelete::LivingChatDelete(LivingBase& base)
    : Popup({.size = {0.47535f, 0.87291f}, .depth = 4, .hidesMenu = true, .portraitSize = {0.95f, 0.5f}}),
      parentBase(base) {}

void LivingChatDelete::openFor(const CoupleChatLog& message, const CoupleChatUserData& writer) {
    chatLog = message;
    writerName_ = writer.name;
    open();
}

// Builds both stages at once: the question with its yes and no, and the hidden closing text with
// endBtn. getRequestDeleteChat swaps one for the other through the handles kept here.
void LivingChatDelete::InitView(const View& view) {
    // `y` is counted from the middle of the pop-up: 0.45 puts a line's upper edge at 0.95, and
    // -0.16 at 0.34.
    const auto line = [&view](std::string name, std::string text, int size, float y) -> GUI3DTextBase& {
        return view.text(std::move(name), std::move(text), size).at(0.5f, 0.5f + y, Anchor::UpperCenter);
    };
    line("nameTitle", T::_("LivingChatDelete#199"), 58, 0.45f).colored(Palette::label);
    line("nameText", writerName_, 62, 0.375f).verbatim().fitted(0.9f * view.width());
    line("timeTitle", T::_("LivingChatDelete#221"), 58, 0.3f).colored(Palette::label);
    line("timeText", messageTime(chatLog), 62, 0.225f);
    line("commentTitle", T::_("LivingChatDelete#239"), 58, 0.15f).colored(Palette::label);
    const char* deleted =
        deletedKey(chatLog.status, "LivingChatDelete#338", "LivingChatDelete#339", "LivingChatDelete#340");
    auto& comment =
        line("commentText", deleted ? T::_(deleted) : chatLog.text, 58, 0.075f).wrapped(0.95f * view.width());
    if (!deleted) comment.verbatim();
    explainText = line("explainText", T::_("LivingChatDelete#258"), 48, -0.16f).wrapped(0.9f * view.width());
    // Shares its place with explainText, so one of the two has to be hidden while the other shows.
    explainText1 = line("explainText1", T::_("LivingChatDelete#266"), 56, -0.16f).hidden();
    const View::YesNo buttons = view.yesNo(0.15f, bind(&LivingChatDelete::OnYes), bind(&Popup::Hide));
    yesBtn = buttons.yesBtn;
    noBtn = buttons.noBtn;
    endBtn = view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.15f).sound("back").hidden();
}

void LivingChatDelete::OnYes() {
    // Raised before sending; getRequestDeleteChat takes it down once the deletion is accepted.
    CommonFunc::loadScreenIndicator(true);
    const Action back = bind(&LivingChatDelete::afterRefusal);
    command("couple.chat", {{"delete", chatLog.idx}})
        .refusal(1, T::_("LivingChatDelete#505"), &toOwnFarm)
        .refusal(3, T::_("LivingChatDelete#527"), back)
        .refusal(8, T::_("LivingChatDelete#530"), back)
        .refusal(9, T::_("LivingChatDelete#533"), back)
        .otherwise(T::_("LivingChatDelete#536"), back)
        .send(bind(&LivingChatDelete::getRequestDeleteChat));
}

// Closes the question before leaving. The second pair of parentheses matters, as goTo only returns
// the action and the call runs it.
void LivingChatDelete::afterRefusal() {
    Hide();
    goTo("Living")();
}

// The pop-up stays open to say that the message is gone. The reply's content is not needed, since
// arriving here already means success.
void LivingChatDelete::getRequestDeleteChat(const Json&) {
    CommonFunc::loadScreenIndicator(false);
    yesBtn->hide();
    noBtn->hide();
    explainText->hide();
    endBtn->show();
    explainText1->show();
    parentBase.livingChat().reload();
}

// The first visit

LivingChatFirstPop::LivingChatFirstPop()
    : Popup({.size = {0.72535f, 0.85291f}, .depth = 4, .hidesMenu = true, .portraitSize = {0.95f, 0.45f}}) {}

// Its one button just closes it, so unlike the other pop-ups it needs no LivingBase.
void LivingChatFirstPop::InitView(const View& view) {
    view.text("explain", T::_("LivingChatFirstPop#222"), 58).at(0.5f, 0.6f).wrapped(0.9f * view.width());
    view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.12f).sound("back");
}

} // namespace grelo
