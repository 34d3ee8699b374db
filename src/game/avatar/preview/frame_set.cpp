/*
 * Assembles one avatar from a tinted frame, a figure and two animation holders, and loads a sitter
 * into them. The source fixed at construction decides whether avatar_ or avatarImg_ exists, and
 * the other handle stays empty. A fill only registers and starts the loads; it is a later call of
 * show, with finished set, that reveals the animations.
 */
#include "game/avatar/preview/frame_set.h"

#include "engine/gfx/pictures.h"
#include "game/avatar/avatar_dl_finish.h"
#include "game/core/define_app.h"
#include "game/ui/item_animations.h"
#include "game/ui/sex_colors.h"

namespace grelo::AvatarPreview {
namespace {

constexpr float kFigureScale = AppDefine::AVATAR_ANIM_SCALE * AppDefine::AVATAR_VIEW_SCALE;

AnimControl& addHolder(Node& parent, std::string name) {
    auto& holder = parent.spawn<AnimControl>(std::move(name));
    holder.node().scale = Vec2(kFigureScale);
    holder.autoStop = true;
    return holder;
}

} // namespace

Vec2 FrameSet::size() {
    return AvatarEdit::kCanvas * kFigureScale;
}

FrameSet::FrameSet(FigureSource source) : source_(source) {
    const View view(node(), Rect::around({0, 0}, size()));
    avaBase_ = view.frame("avaBase", "ava_white");
    avaBG_ = addHolder(node(), "avaBG");
    if (source == FigureSource::Composer) {
        avatar_ = AvatarEdit::Instantiate(node(), "avatar", kFigureScale);
        avatar_->animControl->Pause();
        view.adopt(avatar_->node(), 0.5f, 0);
    } else {
        avatarImg_ = view.frame("avatarImg", "ava_white");
    }
    avaFT_ = addHolder(node(), "avaFT");
    show(false, false);
}

void FrameSet::fill(const Sitter& sitter, AvatarDLFinish& watcher) {
    avaBase_->tinted(CommonFunc::getSexBGColor(sitter.sex));
    // A download that fails must not leave the previous sitter in the frame.
    if (avatarImg_) avatarImg_->changeSprite(pictures().get("Image/null"));
    switch (source_) {
    case FigureSource::Composer: avatar_->setAnimationTexture(sitter.outfit); break;
    case FigureSource::GachaPicture: avatarImg_->setOutfitTexture(sitter.pictureId); break;
    case FigureSource::UserPicture:
        // Of the three sources, this is the one whose figure the watcher waits for.
        watcher.AddDLImg(avatarImg_->node());
        avatarImg_->setUserAvatarTexture(sitter.pictureId, sitter.outfit.hash, TextureSizeKind::M, sitter.sex,
                                         watcher.report());
        break;
    }

    // Without this a refill would leave four entries in place of two.
    holders_.clear();
    for (const auto& [holder, category] :
         {std::pair(avaBG_, AvatarCategoryEnum::Back), std::pair(avaFT_, AvatarCategoryEnum::Front)}) {
        // Registering and loading can alternate because nothing reports before the next frame,
        // when the watcher's list is complete.
        watcher.AddDLObj(holder, sitter.outfit, category);
        CommonFunc::setAvatarObject(holder, sitter.outfit.itemIds, category, true, watcher.report());
        holders_.emplace_back(holder, CommonFunc::getWearAvatarData(sitter.outfit, category).id);
    }
}

void FrameSet::dress(const UserWearAvatar& outfit) {
    // Frames that show a ready-made picture have no composed figure, so the call does nothing
    // there.
    if (avatar_) avatar_->setAnimationTexture(outfit);
}

void FrameSet::bare() {
    avaBase_->sprite().visible = false;
}

void FrameSet::show(bool shown, bool finished) {
    node().setActive(shown);
    // Before the fill has finished, an open preview shows its frame and a composed or gacha
    // figure, but no user picture. Leaving shown out is enough here, since the inactive node hides
    // its children anyway.
    if (source_ == FigureSource::UserPicture) avatarImg_->show(finished);
    avaBG_->Show(shown && finished);
    avaFT_->Show(shown && finished);
}

} // namespace grelo::AvatarPreview
