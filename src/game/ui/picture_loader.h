#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/callback.h"
#include "engine/gfx/sprite.h"
#include "game/data/kinds.h"
#include "game/data/master/item_paths.h"

namespace grelo {

namespace TaskDefine {
enum class Key;
}

/// Puts the picture of an item, a user or a banner on a widget, at the widget's present size. A picture that cannot be
/// had leaves the widget as it was, and a later load on the same widget overrules an earlier one.
class PictureLoader {
public:
    // From the download cache, at once; during the tutorial from the built-in copies. They fetch nothing: register
    // the items with the download controller first. While live frames are drawn, a file not shown lately is decoded
    // on the worker and shown a frame later, counting in `m_asynCount` meanwhile.

    void setCropTexture(int id, TextureSizeKind size, CropRankEnum rank = CropRankEnum::Seed);
    void setObjectTexture(int id, TextureSizeKind size);
    void setItemTexture(int id, TextureSizeKind size);
    void setInteriorTexture(int id, TextureSizeKind size);
    void setAvatarTexture(int id, TextureSizeKind size, int subId = 0);
    /// Money, gold, tickets and sets.
    void setItemOtherTexture(int id, ItemKind kind, TextureSizeKind size);

    // The server's picture `url`, or when that is empty the item's own picture.

    void setItemImageTexture(std::string_view url, ItemKind itemKind, int itemId, TextureSizeKind size, int subId = 0);
    void setShopTexture(std::string_view url, ItemKind itemKind, int itemId, TextureSizeKind size, int subId,
                        int img_ver);

    // From the server, on a later frame. They count in `m_asynCount`, and run in the task group GUI2DSPRITE_BASE.

    /// If the download fails, a plain figure of that sex stands in, unless the sex is None.
    void setUserAvatarTexture(int userId, std::string_view hash, TextureSizeKind size, SexEnum sex);
    /// The same with a dressed stand-in. `DLfinish` runs however the download ends.
    void setUserAvatarTexture(int userId, std::string_view hash, TextureSizeKind size, SexEnum sex, Action DLfinish);
    void setOutfitTexture(int id);
    void setDlBannerTexture(std::string_view path, int img_ver);
    void setDlNoticeIconTexture(int id);
    /// A `step` of -1 and a `periodId` of 0 mean none.
    void setDlGachaDetailTopTexture(int id, int step, int periodId, int img_ver);
    /// Without `fontFlag` the widget becomes clear.
    void setDlGachaDetailTopFontTexture(int id, int step, int periodId, bool fontFlag, int img_ver);
    void setDlGachaTabTexture(int id, int subId, int periodId, int img_ver);
    void setDlAlgtAvatarTexture(int id);
    void setDlGachaTicketBGTexture(int id, int img_ver);
    void setDlNaviDetailTexture(int id);

    /// From the download cache, as above, also during the tutorial, by the download's own names.
    void setDlTexture(int id, BuildItemKind item, TextureSizeKind size, CropRankEnum rank);

    // From the scratch folder, as above.

    void setDlDateTexture(int id);
    void setDlChatMenuTexture(int id);

    /// Hides the picture until the next load has put one in place.
    void redisplayEndDL();
    /// Called when a load has ended with a picture in place: with true for a file or an answer (also one that held no
    /// picture, which leaves the widget as it was), with false for a stand-in.
    Callback<bool> dlFinish;

    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

protected:
    PictureLoader() = default;
    ~PictureLoader() = default;

    virtual Sprite& sprite() const = 0;
    virtual void changeSprite(Picture picture) = 0;

private:
    struct Download {
        /// Below the server's base address.
        std::string address;
        /// The built-in picture that stands in; empty for none.
        std::string fallback;
        Action finish;
    };

    static Task CacheTextureLoad(std::weak_ptr<PictureLoader*> claim, Download download);
    static Task CachedFileLoad(std::weak_ptr<PictureLoader*> claim, std::filesystem::path file);

    void loadItem(ItemKind kind, int id, TextureSizeKind size, int subId);
    void loadCached(const std::string& relativePath);
    void loadFile(const std::filesystem::path& file);
    void loadImage(TaskDefine::Key key, std::string_view path, int img_ver = 0);
    void startPictureDownload(TaskDefine::Key key, Download download);
    void complete(Picture picture, bool isComplete);

    /// Only the download that holds this claim may touch the widget.
    std::shared_ptr<PictureLoader*> claim_;
    bool redisplay_ = false;
};

} // namespace grelo
