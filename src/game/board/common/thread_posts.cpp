#include "game/board/common/thread_posts.h"

#include <fmt/format.h>

#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/records/users.h"
#include "game/data/user_status.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

constexpr int fontSize = 52;
constexpr float topLine = 0.6666f;

} // namespace

bool isDeleted(BBSStateKind state) {
    return state == BBSStateKind::Manager || state == BBSStateKind::Owner || state == BBSStateKind::Author;
}

std::string shownText(BBSStateKind state, const std::string& text, const DeletedKeys& keys) {
    if (!isDeleted(state)) return text;
    return T::_(keys[static_cast<int>(state) - 1]);
}

PostActions postActions(int kind, BBSStateKind state, int good) {
    const bool standing = !isDeleted(state);
    if (kind == 0) return {.remove = standing};
    if (kind != 1) return {};
    return {.profile = true, .good = standing && good == 0, .report = standing};
}

ThreadPlate::ThreadPlate(View plate, std::string suffix, Action onFace)
    : plate_(std::move(plate)), suffix_(std::move(suffix)) {
    name_ = label("name", 0.1783f, topLine, Anchor::MiddleLeft, 0.2f);
    time_ = label("time", 0.4496f, topLine, Anchor::MiddleCenter, 0.17f);
    text_ = label("comment", 0.1503f, 0.3333f, Anchor::MiddleLeft, 0.84f);

    const float side = 0.78125f * plate_.height();
    auto& frame = plate_.picture(named("faceBG"), "parts_017")
                      .sized(side * 1.001f, side * 1.001f)
                      .atPoint(plate_.at(0.0039f, 0.0937f) + Vec2(side, side) / 2.0f);
    if (onFace) frame.onTap(std::move(onFace)).sound("tap");
    faceBG_ = frame;
    marks_ = plate_.group(named("marks"));

    goodObj_ = plate_.picture(named("goodObj"), "icon_030_1").at(0.916f, topLine).scaled(0.75f).hidden();
    goodNum_ = label("goodNum", 0.9394f, topLine, Anchor::MiddleLeft, 0.055f).hidden();
}

std::string ThreadPlate::named(std::string_view kind) const {
    return fmt::format("{}{}", kind, suffix_);
}

GUI3DTextBase& ThreadPlate::label(std::string_view kind, float x, float y, Anchor anchor, float room) const {
    return plate_.text(named(kind), "", fontSize).verbatim().fitted(room * plate_.width()).at(x, y, anchor);
}

void ThreadPlate::addGenre() {
    auto& genrePlate = plate_.picture(named("genreBG"), "parts_cmn_003").at(0.64f, topLine);
    genrePlate.scaled(0.86f, 1);
    genre_ = plate_.text(named("genre"), "", fontSize).verbatim().fitted(0.9f * genrePlate.width()).on(genrePlate);
    replyObj_ = plate_.picture(named("replyObj"), "icon_029_1").at(0.8232f, topLine).hidden();
    replyNum_ = label("replyNum", 0.8466f, topLine, Anchor::MiddleLeft, 0.055f).hidden();
}

void ThreadPlate::setGenre(std::string genre) {
    if (genre_) genre_->ChangeText(std::move(genre));
}

void ThreadPlate::setPost(const std::string& name, const std::string& time, const std::string& text, bool deleted) {
    name_->ChangeText(name);
    time_->ChangeText(time);
    text_->ChangeText(text);
    text_->ChangeColor(deleted ? Palette::red : Palette::ink);
}

void ThreadPlate::setGoods(int goodNum) {
    goodNum_->ChangeText(std::to_string(goodNum));
    goodObj_->show(goodNum >= 1);
    goodNum_->show(goodNum >= 1);
}

void ThreadPlate::setReplies(int replyNum) {
    if (!replyNum_) return;
    replyNum_->ChangeText(std::to_string(replyNum));
    replyObj_->show(replyNum >= 1);
    replyNum_->show(replyNum >= 1);
}

void ThreadPlate::showCounts(int replyNum, int goodNum) {
    if (replyObj_) {
        replyObj_->show(replyNum >= 1);
        replyNum_->show(replyNum >= 1);
    }
    goodObj_->show(goodNum >= 1);
    goodNum_->show(goodNum >= 1);
}

void ThreadPlate::setWriter(const OtherUserData* writer, Action onBlacklist) {
    marks_.clear();
    if (!writer) return;
    GUI3DTextureBase& frame = *faceBG_;
    auto& face = marks_.picture(named("face"), "parts_017").on(frame).sized(frame.size());
    showFace(frame, face, writer->userId, writer->sex, writer->avatar.hash);
    auto& lamp = marks_.picture(named("loginLamp"), Lamp::getTextureName(writer->lastLoginDttm));
    lamp.atPoint(plate_.at(0.1783f, topLine) - Vec2(0.6f * lamp.width(), 0));
    if (writer->coupleIdx >= 0) {
        const bool ours = writer->coupleIdx == AppFunc::player().coupleIdx;
        marks_.picture(named("marriageIcon"), ours ? "icon_010" : "icon_011").on(frame, 0.15f, 0.85f).scaled(0.8f);
    }
    if (writer->isRegisteredBlacklist) {
        marks_.button(named("BlacklistIcon"), "button_blacklist_icon", std::move(onBlacklist))
            .on(frame, 0.8f, 0.1f)
            .scaled(0.6f)
            .silent();
    }
}

} // namespace grelo
