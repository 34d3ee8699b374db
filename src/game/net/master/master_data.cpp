/*
 * Finds the master data categories that are stale, fetches them into the cache, and loads the
 * cache into the game's lists. gMVerSum links the steps as a mask with one bit per category:
 * checkMasterDataUpdate fills it, and the fetches clear a bit as its category is dealt with, so
 * the check has to come before updateMasterData. Split categories are fetched in parts first, and
 * what is still marked afterwards comes in one reply. The constants have a version and files of
 * their own and go through updateConstData, which relies on the version number from the same
 * check.
 */
#include "game/net/master/master_data.h"

#include <algorithm>
#include <bit>

#include "engine/base/fault.h"
#include "engine/base/log.h"
#include "engine/base/scope_exit.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "game/core/file_controler.h"
#include "game/core/files.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/master_cache.h"
#include "game/data/reading.h"
#include "game/net/api_request.h"
#include "game/net/command.h"
#include "game/net/command_overlay.h"
#include "game/net/download/dl_view.h"
#include "game/net/failure_popups.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

constexpr const char* masterVersionFile = "MasterVer";
constexpr const char* constVersionFile = "ConstVer";
constexpr const char* constDataFile = "ConstData";

MasterCache cache() {
    return MasterCache(folders().data());
}

std::vector<const MasterCategory*> categoriesToLoad(bool helpOnly) {
    std::vector<const MasterCategory*> categories;
    for (const MasterCategory& category : masterCategories()) {
        const bool isHelp = category.bit == MDATA_ADD_HELP || category.bit == MDATA_ADD_HELP_CHAPTER;
        if (isHelp || !helpOnly) categories.push_back(&category);
    }
    return categories;
}

/// All at once, so that a running screen never sees half of one set and half of another.
void moveToStore(const std::vector<const MasterCategory*>& categories, MasterLists& loaded) {
    for (const MasterCategory* category : categories) {
        for (const auto& list : category->lists) list->move(loaded, AppFunc::getGameData());
    }
}

// On false, rows from before the damage may already be in `loaded`, so the caller must not move it
// to the store.
bool tryRead(const MasterCache::File& file, MasterLists& loaded) {
    try {
        file.readInto(loaded);
        return true;
    } catch (const Fault& fault) {
        log::warn("{} is damaged: {}", file.path.string(), fault.what());
        return false;
    }
}

/// A part that does not read leaves its category short, and so it is fetched whole afterwards.
void readPart(const Json& reply, const std::vector<SplitData>& splits, MasterLists& fetched) {
    try {
        for (const SplitData& split : splits) {
            const MasterCategory* category = findMasterCategory(split.id);
            if (category) category->readRows(fetched, reply[category->replyKey], false);
        }
    } catch (const Fault& fault) {
        warnUnread(fmt::format("a part of the master data does not read: {}", fault.what()));
    }
}

/// A list may end sooner than was announced.
bool isPastTheEnd(const Json& reply, const SplitData& split) {
    const MasterCategory* category = findMasterCategory(split.id);
    const Json rows = category ? reply[category->replyKey] : Json();
    // An id without a category yields an empty Json and counts as the end too, so no further parts
    // are requested for it.
    return !rows || (rows.isArray() && rows.empty());
}

/// Ends the awaiting task when `write` fails, with a message that blames the device and not the server.
Task store(std::function<void()> write) {
    try {
        write();
        co_return;
    } catch (const Fault& fault) {
        log::warn("{}", fault.what());
    }
    // A catch handler cannot contain co_await. Success therefore returns from inside the try, and
    // a failure falls through to this wait.
    co_await stopForLackOfSpace();
}

template <class Record>
Task saveRecord(const char* fileName, const Record& record) {
    // The document is built when the task is made and belongs to the closure, so later changes to
    // `record` do not reach the file.
    return store([fileName, document = toXml(record)] { writeFile(folders().data() / fileName, document); });
}

} // namespace

Task MasterData::checkMasterDataUpdate() {
    const CommandOverlay::Hold waiting;
    loadMDataEnd = false;
    state = MDataCtrlUpdateState::Check;

    const Json splits = co_await startUpCommand("data.get_split", T::_("MasterData#949")).with("id", gMVerSum);
    readSplits(splits["splits"]);

    const Json versions = co_await startUpCommand("data.get_version", T::_("MasterData#622"));
    newConstVer = versions["const_version"].asInt();
    m_resVersions = MasterVersions::fromReply(versions["versions"]);
    apiRequest().dat_ver = m_resVersions.dataVersion();
    // Comes after both replies, because it needs the part counts from the first and the current
    // versions from the second.
    gMVerSum = staleCategories();
    state = MDataCtrlUpdateState::Ready;
}

void MasterData::readSplits(const Json& rows) {
    splitDatas.clear();
    for (const Json& row : rows) {
        // An incomplete row is dropped. If its category is stale, it keeps its bit and is
        // requested by fetchRest instead.
        if (!row["id"] || !row["column_sum"] || !row["limit"]) continue;
        // The server sends the position of a bit: id 3 becomes 1 << 3 = 8, the form that gMVerSum
        // and the categories use. The & 31 keeps the shift in range, since shifting a 32-bit value
        // by 32 or more is undefined.
        const int bit = static_cast<int>(1u << (row["id"].asInt() & 31));
        splitDatas.push_back({.id = bit, .collmnSum = row["column_sum"].asInt(), .limit = row["limit"].asInt()});
    }
}

// Marks a category when its files are not in the cache or its stored version is behind the
// server's: stale bits 4 and 16 give 20. Without a stored version record there is nothing to
// compare with, so all are marked. When none is stale the result is MDATA_ADD_NONE, which callers
// test for by name.
int MasterData::staleCategories() const {
    FileControler<MasterVersions> stored;
    if (!stored.load(masterVersionFile, true)) {
        CommonFunc::deleteMasterFile();
        return MDATA_ADD_ALL;
    }
    int stale = 0;
    for (const MasterCategory& category : masterCategories()) {
        const bool cached = cache().holds(category, splitOf(MDATA_ADD_AVA).parts());
        if (!cached || stored.container.isBehind(m_resVersions, category)) stale |= category.bit;
    }
    return stale != 0 ? stale : MDATA_ADD_NONE;
}

SplitData MasterData::splitOf(int bit) const {
    const auto found = std::ranges::find(splitDatas, bit, &SplitData::id);
    return found != splitDatas.end() ? *found : SplitData{};
}

Task MasterData::updateMasterData(bool isGameStart) {
    const CommandOverlay::Hold waiting;
    loadMDataEnd = false;
    // Hides the window if the task ends early. The normal way cancels this further down, so that
    // the window fades out instead.
    ScopeExit closeWindow([window = Handle(window_)] {
        if (window) window->Hide();
    });

    if (gMVerSum != MDATA_ADD_NONE) {
        if (window_.isVisible) window_.Rise(false);
        // Parts go first, because each category they complete loses its bit and drops out of the
        // request in fetchRest.
        if ((gMVerSum & MDATA_ADD_AVA) != 0 && splitOf(MDATA_ADD_AVA).parts() > 0) co_await fetchParts();
        co_await fetchRest();
    }

    window_.changeText(T::_("MasterData#266"));
    // During the tutorial the lists come from the files that the game carries; what was just
    // fetched stays in the cache for a later load.
    if (AppFunc::getUserData().m_user.getTutorialFlg()) {
        co_await setTutorialMasterData(!isGameStart);
    } else {
        co_await loadMasterData(!isGameStart);
    }
    closeWindow.cancel();
    window_.FadeOutHide();
    state = MDataCtrlUpdateState::End;
}

Task MasterData::fetchParts() {
    const int avatarDLNum = splitOf(MDATA_ADD_AVA).parts();
    window_.changeText(T::_("MasterData#228", 1, avatarDLNum));

    MasterLists fetched;
    // A copy, because the loops below wait for many replies and readSplits clears the member.
    const std::vector<SplitData> splits = splitDatas;
    for (const SplitData& split : splits) {
        for (int part = 0; part < split.parts(); ++part) {
            if (split.id == MDATA_ADD_AVA && part > 0)
                window_.changeText(T::_("MasterData#239", part + 1, avatarDLNum));
            Command fetch = startUpCommand("data.get_data", T::_("MasterData#1017"));
            // Parts are pages: with a limit of 500, part 2 asks for offset 1000 and gets the third
            // page. The loop for this split stops early at a reply without rows for it.
            fetch.with("id", split.id).with("offset", part * split.limit).with("limit", split.limit);
            const Json reply = co_await fetch;
            readPart(reply, splits, fetched);
            if (isPastTheEnd(reply, split)) break;
        }
    }
    window_.changeText(T::_("MasterData#248"));
    // Lets a frame pass so that the new text can show before the write, which runs without a
    // pause.
    co_await nextReadingFrame();
    co_await store([&] { saveMasterSplitData(fetched); });
}

void MasterData::saveMasterSplitData(const MasterLists& fetched) {
    for (const SplitData& split : splitDatas) {
        const MasterCategory* category = findMasterCategory(split.id);
        if (!category || (gMVerSum & split.id) == 0) continue;
        // Only a complete set is saved. With 1200 rows announced and 1150 read, the bit stays set
        // and fetchRest asks for the category whole. The comparison is one that handles a signed
        // and an unsigned number correctly.
        if (std::cmp_not_equal(category->size(fetched), split.collmnSum)) continue;
        save(*category, fetched);
        gMVerSum &= ~split.id;
    }
}

Task MasterData::fetchRest() {
    window_.changeText(T::_("MasterData#260"));
    const Json reply = co_await startUpCommand("data.get_data", T::_("MasterData#1022")).with("id", gMVerSum);

    // Counted before the loop, as the mask shrinks inside it. For 22 (16 + 4 + 2) the count is 3,
    // and bit_floor picks 16, then 4, then 2. With no bits left the loop is skipped and the
    // versions are still saved.
    const int gameDataDLNum = std::popcount(static_cast<unsigned>(gMVerSum));
    for (int done = 1; done <= gameDataDLNum; ++done) {
        const int bit = static_cast<int>(std::bit_floor(static_cast<unsigned>(gMVerSum)));
        if (const MasterCategory* category = findMasterCategory(bit)) {
            MasterLists fetched;
            category->readRows(fetched, reply[category->replyKey], true);
            co_await store([&] { save(*category, fetched); });
        }
        // Cleared even when no category has this bit; otherwise bit_floor would pick it again and
        // the lower ones would never have their turn.
        gMVerSum &= ~bit;
        window_.changeText(fmt::format("{}{}/{}", T::_("MasterData#2469"), done, gameDataDLNum));
        co_await nextReadingFrame();
    }
    // Last, so that an update which breaks off is made again.
    co_await saveRecord(masterVersionFile, m_resVersions);
}

void MasterData::save(const MasterCategory& category, const MasterLists& fetched) const {
    // The max keeps a negative limit from turning into a huge number in the cast: -1 would become
    // the largest size_t.
    cache().write(category, fetched, static_cast<std::size_t>(std::max(splitOf(MDATA_ADD_AVA).limit, 0)));
}

// Reads one file a frame into separate lists and moves them to the game's lists only after the
// last, so a damaged file leaves the game's data as it was. loadMDataEnd stays false on that way
// out.
Task MasterData::loadMasterData(bool isSettingFlag) {
    const CommandOverlay::Hold waiting;
    loadMDataEnd = false;
    const std::vector<const MasterCategory*> categories = categoriesToLoad(isSettingFlag);
    MasterLists loaded;
    for (const MasterCategory* category : categories) {
        for (const MasterCache::File& file : cache().filesOf(*category)) {
            if (!tryRead(file, loaded)) {
                // With its files gone, the category no longer counts as held, so the next check
                // marks it stale and it is fetched anew.
                cache().remove(*category);
                showError(T::_("MasterData#damaged"), [] { returnToTitle(); });
                co_await stopTask();
            }
            co_await nextFrame();
        }
    }
    moveToStore(categories, loaded);
    // A load of the help alone says nothing about where the other lists came from, so the type
    // then keeps its value.
    if (!isSettingFlag) loadDataType = LoadDataType::DBData;
    loadMDataEnd = true;
}

Task MasterData::setTutorialMasterData(bool isSettingFlag) {
    const CommandOverlay::Hold waiting;
    loadDataType = LoadDataType::Tutorial;
    loadMDataEnd = false;
    // One file a frame, each in place of its list as soon as it is read. A damaged one leaves its list as it was,
    // and the others are still read: the game carries these files, so there is nothing to fetch again.
    for (const MasterList* list : tutorialLists(isSettingFlag)) {
        co_await nextFrame();
        const std::string name = "Data/" + list->file + ".xml";
        try {
            list->replaceXml(AppFunc::getGameData(), resources().tryRead(name).value_or(""));
        } catch (const Fault& fault) {
            log::warn("{} does not read: {}", name, fault.what());
        }
    }
    loadMDataEnd = true;
}

Task MasterData::updateConstData() {
    if (!checkConstDataVersion()) co_await getConstData();
    // Comes last, when the game data holds either the stored constants or the ones just fetched.
    AppFunc::getGameData().setGameConstData();
}

// Returns whether the stored constants can be used without a fetch. Either way it puts what it has
// into the game data, which is a default ConstData if the file did not load.
bool MasterData::checkConstDataVersion() const {
    // Both files are there before the fetch, so that a refused one leaves the device with a version that asks again.
    FileControler<ConstVersion> version;
    if (!version.load(constVersionFile, true)) {
        version.container = {};
        version.save(constVersionFile);
    }
    bool current = true;
    // newConstVer is set by checkMasterDataUpdate, so that check has to have run before.
    if (version.container.constVer != newConstVer) {
        CommonFunc::deleteConstFile(false);
        current = false;
    }
    FileControler<ConstData> constants;
    if (!constants.load(constDataFile, true)) {
        constants.container = {};
        constants.save(constDataFile);
        current = false;
    }
    AppGameData& game = AppFunc::getGameData();
    game.m_constVersion = version.container;
    game.m_constData = constants.container;
    return current;
}

Task MasterData::getConstData() {
    const Json reply = co_await startUpCommand("data.get_const", T::_("MasterData#2583"));
    // Tested before anything is changed, so that a reply without constants leaves those in the
    // game as they were.
    require(reply["const"].isObject(), "the reply holds no constants");
    AppGameData& game = AppFunc::getGameData();
    game.setConstData(reply["const"]);
    game.m_constVersion.constVer = reply["version"].asInt(game.m_constVersion.constVer);
    // In this order, so that a version never vouches for constants that were not stored.
    co_await saveRecord(constDataFile, game.m_constData);
    co_await saveRecord(constVersionFile, game.m_constVersion);
}

} // namespace grelo
