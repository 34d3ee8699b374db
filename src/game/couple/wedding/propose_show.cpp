#include "game/couple/wedding/propose_show.h"

#include "engine/base/fault.h"
#include "engine/scene/random.h"
#include "game/avatar/avatar_edit.h"
#include "game/core/anim_control.h"
#include "game/core/animation_staging.h"
#include "game/core/define_names.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_summary.h"
#include "game/data/master/item_texts.h"
#include "game/menu/short_menu_func.h"
#include "game/menu/sns_pop.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr const char* kBack = "Animation/wedding/PrefabAnimation/wedding_back00_wedding";
constexpr const char* kMiddle = "Animation/wedding/PrefabAnimation/wedding_back01_wedding";
constexpr const char* kFront = "Animation/wedding/PrefabAnimation/wedding_front_wedding";
constexpr const char* kFigures = "Animation/wedding/PrefabAnimation/wedding_chara_wedding";
constexpr const char* kSkipButton = "button_227";
/// The skip button is drawn enlarged, as the gacha show draws the same picture.
constexpr float kSkipScale = 1.5f;

/// How far each layer of the ceremony and each figure's picture stands in front of the back animation.
constexpr float kMiddleDepth = 0.0005f;
constexpr float kFrontDepth = 0.0009f;
constexpr float kFiguresDepth = 0.0011f;
constexpr float kGuestDepth = 0.0001f;
constexpr float kHusbandDepth = 0.0006f;
constexpr float kWifeDepth = 0.0007f;

/// Each picture is as large as half the screen, far more than a figure standing in the ceremony, so the whole figure
/// is drawn small in it: this high a share of it, standing this high above its lower edge.
constexpr float kFigureHeight = 0.45f;
constexpr float kFeetAbove = 0.08f;

void backToFriendList() {
    AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
    CommonFunc::changeScene("Friend");
}

} // namespace

ProposeResult::ProposeResult() : Popup({.size = {0.47535f, 0.87291f}, .depth = -1, .hidesMenu = true}) {}

void ProposeResult::open(std::string partnerName) {
    userName = std::move(partnerName);
    Popup::open();
}

std::string ProposeResult::giftLine(const std::vector<ItemInfo>& gifts) {
    if (gifts.empty()) return "";
    const ItemInfo& first = gifts.front();
    // Money and gold carry their name in the amount.
    const std::string amount = CommonFunc::getItemNum(first.kind, first.num, first.id);
    std::string text = summarizeItem(first.kind, first.id)
                           ? CommonFunc::getItemNameWithRankUnit(first.kind, first.id) + " " + amount
                           : amount;
    if (gifts.size() > 1) text = T::_("ProposeResult#287", text);
    return T::_("ProposeResult#288", text);
}

void ProposeResult::InitView(const View& view) {
    const float width = 0.88f * view.width();
    view.text("title", T::_("ProposeResult#175"), 56).at(0.5f, 0.85f);
    view.text("nameObj", T::_("ProposeResult#190"), 52)
        .at(0.5f, 0.7f)
        .fitted(width)
        .ChangeText(giftLine(AppFunc::getGameData().m_proposeItems));
    view.text("friendryObj", T::_("ProposeResult#203"), 52).at(0.5f, 0.5f).wrapped(width);
    view.button("marriageBtn", "button_295",
                bind([this] { share(T::_("ProposeResult#340", userName), &backToFriendList); }))
        .at(0.25f, 0.15f)
        .sound("tap");
    view.button("farmBtn", "button_137", bind([this] {
                    share(T::_("ProposeResult#308", userName), [] {
                        goToOwnFarm(FarmType::Couple);
                        AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
                    });
                }))
        .at(0.75f, 0.15f)
        .sound("tap");
}

/// Either way leads through the sharing pop-up, whose close goes on.
void ProposeResult::share(std::string explanation, Action then) {
    Hide();
    appManager().snsPop->openFor({.text = std::move(explanation), .sendMessage = appManager().snsInfo.postText},
                                 std::move(then));
}

ProposeShow::ProposeShow(Handle<ProposeResult> result) : result_(result) {}

void ProposeShow::readAhead() {
    readAnimationsAhead({kBack, kMiddle, kFigures, kFront});
    readPicturesAhead({kSkipButton, "button_295", "button_137"});
}

void ProposeShow::setAvatar(const UserWearAvatar& avatar, PartEnum part, const UserStatus& user) {
    (part == PartEnum::Husband ? husband_ : wife_) = {avatar, user};
}

void ProposeShow::start() {
    if (std::exchange(started_, true)) return;
    ShortMenuFunc::setShortMenuActive(false);
    Component::start(run());
}

std::vector<FriendUser> ProposeShow::chooseGuests(std::vector<FriendUser> friends, int playerId, int partnerId,
                                                  std::string& partnerName) {
    for (const FriendUser& user : friends) {
        if (user.user_id == partnerId) partnerName = user.name;
    }
    std::erase_if(friends,
                  [&](const FriendUser& user) { return user.user_id == playerId || user.user_id == partnerId; });
    std::vector<FriendUser> guests;
    while (guests.size() < 2 && !friends.empty()) {
        const auto drawn = friends.begin() + dice().range(0, static_cast<int>(friends.size()));
        guests.push_back(*drawn);
        friends.erase(drawn);
    }
    return guests;
}

Handle<AnimControl> ProposeShow::addAnimation(const char* path, float nearer) {
    // Below the pop-ups, so that the result comes in over the paused ceremony.
    AnimeObjBuilder builder = AnimeObjBuilder::aboveScreens(node(), path);
    builder.LayerNum = LayerName::GUI;
    builder.Position.z -= nearer;
    Node& holder = builder.buildHolder();
    holder.setActive(true);
    return holder.get<AnimControl>();
}

/// Half the screen wide and as high as it, centred on `at` in the show, with the figure standing small in its lower
/// middle. `depth` is in the world, so that a spouse's picture follows its figure without taking the figure's depth.
GUI3DTextureBase& ProposeShow::loadPicture(std::string name, int userId, std::string_view hash, SexEnum sex, Vec2 at,
                                           float depth) {
    const Vec2 screen = screenGeometry().m_screenRect.size();
    const Vec2 size{screen.x / 2, screen.y};
    auto& picture = View(node(), Rect::around(at, size)).picture(std::move(name), "Image/null");
    picture.sized(size).at(0.5f, 0.5f);
    // The server draws the whole figure on the canvas of a live avatar; it keeps those proportions here.
    const float width = kFigureHeight * size.y * AvatarEdit::kCanvas.x / AvatarEdit::kCanvas.y / size.x;
    picture.sprite().pictureArea = {(1 - width) / 2, kFeetAbove, width, kFigureHeight};
    picture.node().setWorldPosition(Vec3(Vec2(picture.node().worldPosition()), depth));
    picture.setUserAvatarTexture(userId, hash, TextureSizeKind::M, sex, bind([this] { ++DLCount; }));
    return picture;
}

Task ProposeShow::run() {
    UserStatus& player = AppFunc::getUserData().m_user;
    const Json reply = co_await command("friend.list")
                           .refusal(1, T::_("ProposeShow#671"))
                           .otherwise(T::_("ProposeShow#693"))
                           .afterRefusal(&backToFriendList);
    std::vector<FriendUser> friends;
    setFriendUsers(friends, reply["friends"]);
    const std::vector<FriendUser> guests = chooseGuests(friends, player.id, player.partnerUserId, partnerName);
    if (!partnerName.empty()) player.partnerName = partnerName;

    // Built from the back: the guests stand between the back and the middle of the ceremony.
    const Handle<AnimControl> back = addAnimation(kBack, 0);
    const float backDepth = back->node().worldPosition().z;
    // Everyone's picture stands a little above the middle: the guests a quarter of the width to either side.
    const Vec2 screen = screenGeometry().m_screenRect.size();
    for (std::size_t i = 0; i < guests.size(); ++i) {
        const Vec2 at{(i == 0 ? -1.0f : 1.0f) * screen.x / 4, screen.y / 11};
        loadPicture("avatarFri" + std::to_string(i), guests[i].user_id, guests[i].avatar.hash, guests[i].sex, at,
                    backDepth - kGuestDepth)
            .layer(back->node().layer);
    }
    const Handle<AnimControl> middle = addAnimation(kMiddle, kMiddleDepth);
    const Handle<AnimControl> figures = addAnimation(kFigures, kFiguresDepth);
    front_ = addAnimation(kFront, kFrontDepth);
    for (const auto& [figure, spouse, name, depth] :
         {std::tuple{"boy", &husband_, "avatar0", kHusbandDepth}, std::tuple{"girl", &wife_, "avatar1", kWifeDepth}}) {
        Node* carrier = figures->node().FindDeep(figure, Node::IncludeInactive);
        if (!carrier) throw Fault(fmt::format("the wedding has no figure {}", figure));
        // From where the figure stands before the ceremony, the picture goes wherever the figure goes.
        GUI3DTextureBase& picture = loadPicture(name, spouse->status.id, spouse->avatar.hash, spouse->status.sex,
                                                {0, screen.y / 11}, backDepth - depth);
        picture.node().setParent(*carrier);
        picture.layer(carrier->layer);
    }
    skipBtn = View(node())
                  .button("skipBtn", kSkipButton, bind(&ProposeShow::OnSkip))
                  .scaled(kSkipScale)
                  .at(1, 1, Anchor::UpperRight);
    skipBtn->depth(front_->node().position.z - 1).layer(LayerName::GUI).sound("tap");

    stopBGM();
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    const int pictures = 2 + static_cast<int>(guests.size());
    while (DLCount < pictures) co_await nextFrame();

    appManager().loadMaskActive(false);
    for (const Handle<AnimControl>& animation : {back, middle, figures, front_}) animation->Play(0, 0, 0, 1);
    playBGM("wedding", SoundPlayer::kQuickFade, false);
    while (front_->isPlaying()) co_await nextFrame();

    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
    for (const Handle<AnimControl>& animation : {back, middle, figures}) animation->Pause();
    skipBtn->hide();
    playBGM("marriage");
    result_->open(partnerName);
}

void ProposeShow::OnSkip() {
    if (front_ && front_->isPlaying()) front_->Stop();
}

} // namespace grelo
