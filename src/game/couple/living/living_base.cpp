/*
 * Sets up the couple's room and hands control from one of its screens to another. onStart spawns
 * the room, the chat, the history and the pop-ups, and the first onStep opens the chat or the
 * history as the game data asks. A screen that takes the chat's place hides it, and its way back
 * restores it: after the presents through openChat, after the phrases or the room's editor by
 * switching the chat's node on again. The room's visibility and its buttons are set along with
 * these moves, so a new screen has to settle both.
 */
#include "game/couple/living/living_base.h"

#include <fmt/format.h>

#include "engine/scene/world.h"
#include "game/avatar/preview/popups.h"
#include "game/board/shared/bbs_define_text.h"
#include "game/board/shared/bbs_report.h"
#include "game/core/dates.h"
#include "game/core/layers.h"
#include "game/core/text.h"
#include "game/couple/interior/interior_manager.h"
#include "game/couple/living/chat_popups.h"
#include "game/couple/living/couple_log.h"
#include "game/couple/living/living_chat.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/user_status.h"
#include "game/friends/presents/friend_present.h"
#include "game/home/gifts/present_interval_send.h"
#include "game/menu/short_menu_func.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

// Callers must be ready for null even in the scene "Living", as long as it has no child "Base".
LivingBase* LivingBase::current() {
    if (world().sceneName() != "Living") return nullptr;
    const Node* root = world().scene().child("Base");
    return root ? root->get<LivingBase>() : nullptr;
}

// Everything that onStep may open is made here, and the chat and several pop-ups get this object,
// through whose handles they find each other.
void LivingBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("greloCouple");
    node().layer = LayerName::GUI;
    Node& gui = node().addChild("GUI");
    gui.layer = LayerName::GUI;

    // The room lies behind everything else of the scene.
    interiorManager_ = InteriorManager::Instantiate(gui, InteriorScene::LivingChat);
    livingChat_ = gui.spawn<LivingChat>("LivingChat", *this);
    coupleLog_ = gui.spawn<CoupleLog>("CoupleLog");
    // A failed load of the chooser goes back to the chat as its way back does.
    const Action backToChat = bind([this] {
        // Undoes openPresent, which hid the room as well as the chat. The room returns without its
        // editing buttons.
        interiorManager_->setActive(true);
        interiorManager_->setBtn(false);
        livingChat_->openChat();
    });
    // The levelUp callback looks at marriageLevelUpPop_ only when it runs, which is why that
    // pop-up can be spawned further down.
    livingPresent_ = gui.spawn<FriendPresent>(
        "FriendPresent",
        FriendPresent::Host{.wayBack = FriendPresent::always({"chatBtn", "button_153"}),
                            .back = backToChat,
                            .failed = backToChat,
                            .levelUp = bind([this](Action then) { marriageLevelUpPop_->show(std::move(then)); }),
                            .staysAfterRefusal = true});
    chatListPop_ = gui.spawn<LivingChatListPop>("LivingChatListPop", *this);
    chatDelete_ = gui.spawn<LivingChatDelete>("LivingChatDelete", *this);
    chatFirstPop_ = gui.spawn<LivingChatFirstPop>("LivingChatFirstPop");
    chatGood_ = gui.spawn<LivingChatGoodPop>("LivingChatGoodPop", *this);
    marriageLevelUpPop_ = gui.spawn<MarriageLevelUpPop>("MarriageLevelUpPop");
    // The boards' report and phrase picker; a copied phrase is pasted into the chat by the player.
    report_ = node().spawn<BBSReport>("BBSReport");
    // Going back and copying a phrase both end in chatAgain; the scene handed to the callbacks is
    // not needed.
    phrases_ = gui.spawn<BBSDefineText>("BBSDefineText",
                                        BBSDefineText::Host{.back = bind([this](BBSScene) { chatAgain(); }),
                                                            .copied = bind([this](BBSScene) { chatAgain(); })});
    presentIntervalSend_ =
        gui.spawn<PresentIntervalSend>(PresentIntervalSend::OBJECT_NAME, PresentIntervalSend::Host{});
    ShortMenuMain::Instantiate().setActive(true);
    CommonFunc::destroyLoadingView();
}

void LivingBase::onStep() {
    if (scene != Scene::Update) return;
    // Changed before anything opens, so that later steps return at once and the screen is opened a
    // single time.
    scene = Scene::Wait;
    // A kind other than Log or Chat opens nothing.
    switch (AppFunc::getGameData().m_livingKind) {
    case LivingKind::Log: coupleLog_->openLog(); break;
    case LivingKind::Chat:
        interiorManager_->setActive(true);
        interiorManager_->setBtn(false);
        livingChat_->openChat();
        break;
    default: break;
    }
}

void LivingBase::showLevelUp() {
    marriageLevelUpPop_->show();
}

// The spouse is handed over before the chooser opens. The way back is the backToChat action given
// to it in onStart.
void LivingBase::openPresent(const UserStatus& spouse) {
    livingChat_->setActive(false);
    interiorManager_->setActive(false);
    livingPresent_->SetInfo(spouse);
    livingPresent_->open();
}

// Neither the chat nor the room is hidden, unlike for the presents and the phrases. The time has
// the same form as in the chat's pop-ups, such as "03/05 09:07".
void LivingBase::openReport(const CoupleChatLog& message, const std::string& writerName) {
    const DateParts t = CommonFunc::splitDateTime(message.createDttm);
    report_->setInfo(message.idx, writerName, fmt::format("{:02}/{:02} {:02}:{:02}", t.month, t.day, t.hour, t.minute),
                     message.text, message.status, BBSScene::Living, BBSScene::Living);
    report_->open();
}

// Only the chat's node is switched off, so that chatAgain can show the chat as it was without
// opening it anew.
void LivingBase::openFixedPhrase() {
    livingChat_->node().setActive(false);
    interiorManager_->setActive(false);
    phrases_->setInfo(BBSScene::Living, -1, -1);
    phrases_->open();
}

/// The chat as it was, with the room behind it, after the phrase picker.
void LivingBase::chatAgain() {
    interiorManager_->setActive(true);
    interiorManager_->setBtn(false);
    livingChat_->node().setActive(true);
}

void LivingBase::openCouplePreview(const std::vector<CoupleChatUserData>& users) {
    CommonFunc::loadScreenIndicator(false);
    const auto husband = std::ranges::find(users, PartEnum::Husband, &CoupleChatUserData::part);
    // Anyone who is not the husband counts as the wife here, including a user without a part. The
    // order of the two in `users` does not matter.
    const auto wife = std::ranges::find_if(users, [](const auto& user) { return user.part != PartEnum::Husband; });
    // With one of the two missing no preview opens, but the loading indicator is already down.
    if (husband == users.end() || wife == users.end()) return;
    // Made at the first use and kept for later ones.
    if (!coupleAvaPreview_) coupleAvaPreview_ = node().spawn<AvatarPreview::PopupContestCouple>("AvaPopGUI");
    // Fills in id, name and sex only; the avatar is passed beside the status.
    const auto status = [](const CoupleChatUserData& user) {
        UserStatus made;
        made.id = user.userId;
        made.name = user.name;
        made.sex = user.sex;
        return made;
    };
    coupleAvaPreview_->setInfo(status(*husband), husband->avatar, status(*wife), wife->avatar);
    coupleAvaPreview_->setActiveState(true);
}

// Lets the room set up its figures first, then puts them on their sides. Without both figures the
// places are left alone.
void LivingBase::showCouple(const CoupleInRoom& couple) {
    InteriorManager& room = *interiorManager_;
    room.setInfo(couple.first, couple.firstSex, couple.firstPresent, couple.second, couple.secondSex,
                 couple.secondPresent, false);
    const Handle<GUI3DTextureBase>& first = room.userObjs[1];
    const Handle<GUI3DTextureBase>& second = room.userObjs[2];
    if (!first || !second) return;
    // The places are noted once, before the first move. Noted again after a swap, they would be
    // the wrong way round and the sides would change with every call.
    if (!setInitPos) {
        rightAvatarPos = first->node().position;
        leftAvatarPos = second->node().position;
        setInitPos = true;
    }
    // Each place is set outright from the noted ones rather than exchanged, so repeating the call
    // with the same `swapped` changes nothing.
    first->node().position = couple.swapped ? leftAvatarPos : rightAvatarPos;
    second->node().position = couple.swapped ? rightAvatarPos : leftAvatarPos;
}

void LivingBase::reloadRoom() {
    interiorManager_->setInteriorUpdate();
}

// The factor upright is 1.775 on both axes, and otherwise 1. It is set, not multiplied in, so
// repeated calls do not add up.
void LivingBase::fitRoom(bool portrait) {
    // Upright, the room keeps its proportions and fills the taller screen; its sides go beyond the edges.
    const float scale = portrait ? 1136.0f / 640.0f : 1.0f;
    interiorManager_->node().scale = {scale, scale};
}

// With false it only takes the room's buttons away; the chat and the short menu come back through
// endRoomEditing.
void LivingBase::setRoomEditing(bool editing) {
    if (!editing) return interiorManager_->setBtn(false);
    CommonFunc::loadScreenIndicator(false);
    livingChat_->node().setActive(false);
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    // The way out is handed over before the buttons appear, so that none can be tapped without it.
    interiorManager_->setGUILivingFunc(bind(&LivingBase::endRoomEditing));
    interiorManager_->setBtn(true);
}

// Reverses setRoomEditing(true): the buttons go, then the short menu and the chat's node return.
void LivingBase::endRoomEditing() {
    playSE("back");
    interiorManager_->setEndBtn();
    interiorManager_->setBtn(false);
    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
    livingChat_->node().setActive(true);
}

} // namespace grelo
