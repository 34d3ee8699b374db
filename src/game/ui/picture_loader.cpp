/*
 * Gives a widget its picture from a bundled copy, a cached file or the server. The public setters
 * only build a path or address; loadCached, loadFile, loadImage and startPictureDownload do the
 * work, and finished loads end in complete(). The claim is the state they share: the widget holds
 * the one strong reference and a running task a weak one, so a newer request or the widget's end
 * makes the older task's result void. Cached files may complete within the call, downloads only in
 * a later frame.
 */
#include "game/ui/picture_loader.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/gfx/decode_later.h"
#include "engine/gfx/picture_index.h"
#include "engine/gfx/pictures.h"
#include "engine/gfx/renderer.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/strings.h"
#include "engine/net/http_client.h"
#include "game/core/app_settings.h"
#include "game/core/cached_files.h"
#include "game/core/define_app.h"
#include "game/core/task_runner.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

using TaskDefine::Key;

// 16 << 20 is 16,777,216 bytes, the limit given to each transfer.
constexpr std::size_t largestPictureBytes = 16 << 20;

/// The built-in figures that stand in for a user's picture.
struct StandIns {
    const char* smallMan;
    const char* largeMan;
    const char* smallWoman;
    const char* largeWoman;

    std::string of(SexEnum sex, TextureSizeKind size) const {
        if (sex == SexEnum::None) return {};
        if (size == TextureSizeKind::S) return sex == SexEnum::Man ? smallMan : smallWoman;
        return sex == SexEnum::Man ? largeMan : largeWoman;
    }
};

constexpr StandIns plainFigures{"Image/avatar/ava/tuto_S_0", "Image/avatar/ava/tuto_L_0", "Image/avatar/ava/tuto_S_1",
                                "Image/avatar/ava/tuto_L_1"};
constexpr StandIns dressedFigures{"Image/avatar/ava/pamelo_S", "Image/avatar/ava/pamelo_L",
                                  "Image/avatar/ava/sirelda_S", "Image/avatar/ava/sirelda_L"};

/// The query that keeps caches on the way from answering with an older picture.
std::string imageQuery(int img_ver) {
    // A version of 3 gives "?iv=3". Below 1 there is no version, so the start time takes its place
    // and the address stays the same until that time changes.
    if (img_ver >= 1) return fmt::format("?iv={}", img_ver);
    const DateParts t = AppFunc::getGameData().m_StartTime.parts();
    return fmt::format("?tm={}{}{}{}{}{}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::string avatarAddress(int userId, std::string_view hash, TextureSizeKind size) {
    // The hash is escaped because it stands in the query. Only size M reads from "l"; any other
    // reads from "s".
    return fmt::format("avatar/{}/{}.png?h={}", size == TextureSizeKind::M ? "l" : "s", userId, urlEncode(hash));
}

// Id 7 gives "0007", and with period 12 "0007_12". A period of 0 or less is left out.
std::string gachaName(int id, int periodId) {
    return periodId > 0 ? fmt::format("{:04}_{}", id, periodId) : fmt::format("{:04}", id);
}

// Step -1 means none. Id 7, period 12 and step 2 give "0007_12_2", while step 0 is still written.
std::string gachaName(int id, int periodId, int step) {
    return step == -1 ? gachaName(id, periodId) : fmt::format("{}_{}", gachaName(id, periodId), step);
}

/// Whether a path from the server stays below the image folder, also once its escapes are undone.
bool staysInImageFolder(std::string_view path) {
    // Lower case comes first so that "%2E" is undone like "%2e"; "%2e%2e%2fa" is then judged as
    // "../a". Both the part before a query or fragment and the whole path must pass.
    const std::string plain = replaceAll(replaceAll(asciiLower(path), "%2e", "."), "%2f", "/");
    return isSafeRelativePath(plain.substr(0, plain.find_first_of("?#"))) && isSafeRelativePath(plain);
}

} // namespace

void PictureLoader::setCropTexture(int id, TextureSizeKind size, CropRankEnum rank) {
    loadCached(CommonFunc::getCropTexturePath(id, size, rank, false));
}

void PictureLoader::setObjectTexture(int id, TextureSizeKind size) {
    loadCached(CommonFunc::getObjectTexturePath(id, size, false));
}

void PictureLoader::setItemTexture(int id, TextureSizeKind size) {
    loadCached(CommonFunc::getItemTexturePath(id, size, false));
}

void PictureLoader::setInteriorTexture(int id, TextureSizeKind size) {
    loadCached(CommonFunc::getInteriorTexturePath(id, size, false));
}

void PictureLoader::setAvatarTexture(int id, TextureSizeKind size, int subId) {
    loadCached(CommonFunc::getAvatarTexturePath(id, size, subId, false));
}

void PictureLoader::setItemOtherTexture(int id, ItemKind kind, TextureSizeKind size) {
    loadCached(CommonFunc::getItemOtherTexturePath(id, kind, size, false));
}

// An address takes precedence. Kind, id, size and subId count only when it is empty, and the
// picture then comes from the local files.
void PictureLoader::setItemImageTexture(std::string_view url, ItemKind itemKind, int itemId, TextureSizeKind size,
                                        int subId) {
    if (url.empty()) return loadItem(itemKind, itemId, size, subId);
    loadImage(Key::ITEM_TEXTURE, url);
}

void PictureLoader::setShopTexture(std::string_view url, ItemKind itemKind, int itemId, TextureSizeKind size, int subId,
                                   int img_ver) {
    if (url.empty()) return loadItem(itemKind, itemId, size, subId);
    loadImage(Key::SHOP_TEXTURE, url, img_ver);
}

void PictureLoader::setUserAvatarTexture(int userId, std::string_view hash, TextureSizeKind size, SexEnum sex) {
    startPictureDownload(Key::AVATAR_TEXTURE, {avatarAddress(userId, hash, size), plainFigures.of(sex, size)});
}

void PictureLoader::setUserAvatarTexture(int userId, std::string_view hash, TextureSizeKind size, SexEnum sex,
                                         Action DLfinish) {
    startPictureDownload(Key::AVATAR_TEXTURE,
                         {avatarAddress(userId, hash, size), dressedFigures.of(sex, size), std::move(DLfinish)});
}

void PictureLoader::setOutfitTexture(int id) {
    startPictureDownload(Key::AVATAR_TEXTURE, {fmt::format("image/gacha/outfit_{}.png", id)});
}

void PictureLoader::setDlBannerTexture(std::string_view path, int img_ver) {
    loadImage(Key::BANNER_TEXTURE, path, img_ver);
}

void PictureLoader::setDlNoticeIconTexture(int id) {
    loadImage(Key::NOTICE_ICON_TEXTURE, fmt::format("notice/notice_icon_{:03}.png", id));
}

void PictureLoader::setDlGachaDetailTopTexture(int id, int step, int periodId, int img_ver) {
    loadImage(Key::GACHA_TOP, fmt::format("gacha/gacha_top_{}.png", gachaName(id, periodId, step)), img_ver);
}

void PictureLoader::setDlGachaDetailTopFontTexture(int id, int step, int periodId, bool fontFlag, int img_ver) {
    if (fontFlag) {
        loadImage(Key::GACHA_TOP_FONT, fmt::format("gacha/gacha_top_font_{}.png", gachaName(id, periodId, step)),
                  img_ver);
    } else {
        // Voids a load still under way, which would otherwise put its picture over the blank one
        // later.
        claim_.reset();
        changeSprite(pictures().get("Image/null"));
    }
}

void PictureLoader::setDlGachaTabTexture(int id, int subId, int periodId, int img_ver) {
    loadImage(Key::GACHA_TAB, fmt::format("gacha/button_gacha_{}_{}.png", gachaName(id, periodId), subId), img_ver);
}

void PictureLoader::setDlAlgtAvatarTexture(int id) {
    loadImage(Key::GACHA_TICKET, fmt::format("gacha/avt_buy_{:03}.png", id));
}

void PictureLoader::setDlGachaTicketBGTexture(int id, int img_ver) {
    loadImage(Key::GACHA_TICKET_BG, fmt::format("gacha/gacha_ticket_{:04}.png", id), img_ver);
}

void PictureLoader::setDlNaviDetailTexture(int id) {
    loadImage(Key::NAVI, fmt::format("navi/navi_{:03}.png", id));
}

void PictureLoader::setDlTexture(int id, BuildItemKind item, TextureSizeKind size, CropRankEnum rank) {
    loadFile(CommonFunc::getDlTexturePath(id, item, size, rank));
}

void PictureLoader::setDlDateTexture(int id) {
    loadFile(folders().cache() / fmt::format("CACHE/DATESPOT/date_spot_{:05}_0.png", id));
}

void PictureLoader::setDlChatMenuTexture(int id) {
    loadFile(folders().cache() / fmt::format("CACHE/CHATMENU/chat_menu_{:05}_0.png", id));
}

void PictureLoader::redisplayEndDL() {
    // Call this before the setter: a cached file can complete within the setter's own call, and
    // the sprite would then wait hidden for a completion that has already passed.
    redisplay_ = true;
    sprite().visible = false;
}

void PictureLoader::loadItem(ItemKind kind, int id, TextureSizeKind size, int subId) {
    using enum ItemKind;
    // The crop kinds differ only in the rank they ask for. A kind not listed changes nothing, and
    // a load already under way goes on.
    switch (kind) {
    case Crop: return setCropTexture(id, size, CropRankEnum::Seed);
    case CropB: return setCropTexture(id, size, CropRankEnum::B);
    case CropA: return setCropTexture(id, size, CropRankEnum::A);
    case CropS: return setCropTexture(id, size, CropRankEnum::S);
    case Object: return setObjectTexture(id, size);
    case Avatar: return setAvatarTexture(id, size, subId);
    case Item: return setItemTexture(id, size);
    case Interior: return setInteriorTexture(id, size);
    case Money:
    case Gold:
    case PaidDiamond:
    case GachaTicket:
    case GratuitousAlgt:
    case OnerousAlgt:
    case ItemSet:
    case Gold_Chip:
    case ResortFarm: return setItemOtherTexture(id, kind, size);
    default: return;
    }
}

void PictureLoader::loadCached(const std::string& relativePath) {
    // With the tutorial flag unset, the picture comes from the cache folder under the data folder,
    // with ".png" added to the path. With it set, only the bundled copies are looked at.
    if (!AppFunc::getUserData().m_user.getTutorialFlg()) {
        return loadFile(folders().data() / "CACHE" / (relativePath + ".png"));
    }
    // An older load must not replace the lesson's picture when it finishes.
    claim_.reset();
    // The lesson's own copies are there at once: nobody waits for them, so nobody is told.
    if (Picture copy = pictures().find("Image/Tutorial/" + relativePath)) changeSprite(std::move(copy));
}

void PictureLoader::loadFile(const std::filesystem::path& file) {
    // Voids the older load first, whichever way this one goes on.
    claim_.reset();
    // A picture found here is shown before this call returns, without a task.
    Picture picture = findCachedPicture(file, kLoosePictureDensity);
    if (!picture && renderer().drawsLive()) {
        // A list of items decoded in the frame that laid it out took half of that frame: the worker decodes them,
        // and they are shown a frame later. Captures read at once, so that they show what they always showed.
        claim_ = std::make_shared<PictureLoader*>(this);
        taskRunner().start(TaskDefine::CKey::GUI2DSPRITE_BASE, Key::ITEM_TEXTURE, CachedFileLoad(claim_, file));
        return;
    }
    // Reached without a picture only when the renderer does not draw live; the file is then read
    // on the spot.
    if (!picture) picture = loadCachedPicture(file, kLoosePictureDensity);
    if (picture) {
        complete(std::move(picture), true);
    } else {
        // A missing file leaves the old picture, and neither complete() nor dlFinish is called.
        log::debug("no picture in {}", file.string());
    }
}

// The widget may be destroyed or given another picture while the file is decoded, so the task
// holds only a weak claim and looks at it after the wait. The pointer inside is good for as long
// as the claim is, since the widget owns it. Do not wait again after lock(): the strong reference
// would keep a replaced claim alive.
Task PictureLoader::CachedFileLoad(std::weak_ptr<PictureLoader*> claim, std::filesystem::path file) {
    const TaskRunner::CountedLoad counted;
    Picture picture = co_await loadCachedPictureLater(file, kLoosePictureDensity);
    const auto widget = claim.lock();
    if (!widget) co_return;
    if (picture) {
        (*widget)->complete(std::move(picture), true);
    } else {
        log::debug("no picture in {}", file.string());
    }
}

// The path "notice/notice_icon_007.png" with version 3 becomes
// "image/notice/notice_icon_007.png?iv=3".
void PictureLoader::loadImage(Key key, std::string_view path, int img_ver) {
    if (staysInImageFolder(path)) {
        startPictureDownload(key, {fmt::format("image/{}{}", path, imageQuery(img_ver))});
    } else {
        // A refused path still cancels the older load. The picture stays as it is, and no
        // completion is reported.
        claim_.reset();
        log::warn("refused a picture path that is empty or leaves the image folder");
    }
}

void PictureLoader::startPictureDownload(Key key, Download download) {
    // Assigning a new claim expires the previous one, so of several requests in a row only the
    // newest can set the picture.
    claim_ = std::make_shared<PictureLoader*>(this);
    taskRunner().start(TaskDefine::CKey::GUI2DSPRITE_BASE, key, CacheTextureLoad(claim_, std::move(download)));
}

Task PictureLoader::CacheTextureLoad(std::weak_ptr<PictureLoader*> claim, Download download) {
    const TaskRunner::CountedLoad counted;
    const HttpTransfer transfer =
        http().send({.url = appSettings().serverRoot() + download.address, .maxBytes = largestPictureBytes});
    // The deadline is in world time and covers the transfer alone, not the decoding after it.
    const double deadline = world().time() + AppDefine::SERVER_TIMEOUT_TIME;
    // Waits at least one frame, so complete() never runs inside the setter that began the
    // download. An expired claim ends the wait early, since nobody needs the picture any more.
    do {
        co_await nextFrame();
    } while (!transfer.done() && !claim.expired() && world().time() < deadline);
    Picture picture;
    // Decoding is skipped when the widget no longer wants the result.
    if (transfer.succeeded() && !claim.expired()) {
        picture = co_await decodeLater(transfer.body(), kLoosePictureDensity);
        // Each is uploaded when first drawn, so a list of faces still takes turns.
        co_await taskRunner().decodingTurn();
    }

    // Looked at again, because the claim can expire during the decoding and the wait for a turn.
    if (const auto widget = claim.lock()) {
        if (transfer.succeeded()) {
            // An answer that holds no picture still ends the load; only a failed one calls for the stand-in.
            if (!picture) log::debug("no picture at {}", download.address);
            (*widget)->complete(std::move(picture), true);
        } else if (!download.fallback.empty()) {
            (*widget)->complete(pictures().get(download.fallback), false);
        }
    }
    // Outside the claim's check, so it runs for a replaced or destroyed widget too.
    download.finish();
}

// The picture is set before the sprite is shown again, so the old one does not flash up, and
// dlFinish comes last, when both are settled. Clearing redisplay_ makes one redisplayEndDL count
// for one completion.
void PictureLoader::complete(Picture picture, bool isComplete) {
    if (picture) changeSprite(std::move(picture));
    if (std::exchange(redisplay_, false)) sprite().visible = true;
    dlFinish(isComplete);
}

} // namespace grelo
