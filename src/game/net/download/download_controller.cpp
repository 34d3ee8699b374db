/*
 * Runs two kinds of download that share one turn, held in downloading_. The revision update reads
 * a list with setupDLList, then versionUpdate fetches its packages in order and stores the
 * revision reached as it goes. The on-demand path collects missing items in m_check_resource_data,
 * and fetchNoted asks for just those, leaving the stored revisions alone. Both read their lists
 * through requestList.
 */
#include "game/net/download/download_controller.h"

#include "engine/base/fault.h"
#include "engine/base/scope_exit.h"
#include "engine/scene/world.h"
#include "game/core/file_controler.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/api_request.h"
#include "game/net/command.h"
#include "game/net/command_overlay.h"
#include "game/net/download/dl_view.h"
#include "game/net/download/package_fetch.h"
#include "game/net/failure_popups.h"

namespace grelo {
namespace {

constexpr const char* dataRevisionFileName = "data_revision";
/// Reply entries read in one frame.
constexpr int ListExecLimit = 250;

/// Nothing when the reply carries no list, which leaves the list read before as it stands.
TaskOf<std::optional<DlInfo>> requestList(Command request, std::string refusalText) {
    // The overlay stays up through the reply and the reading of its entries, which may span
    // several frames.
    const CommandOverlay::Hold waiting;
    request.otherwise(std::move(refusalText), [] { returnToTitle(); });
    const Json reply = co_await request;
    const Json targets = reply["target"];
    if (!targets) co_return std::nullopt;

    DlInfo list;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // A long list is spread over frames: 600 entries pause before the ones at index 250 and
        // 500.
        if (i > 0 && i % ListExecLimit == 0) co_await nextReadingFrame();
        // Entries that fromReply rejects are left out of the total size as well as the list.
        if (const std::optional<DlTargetInfo> target = DlTargetInfo::fromReply(targets.at(i))) {
            list.ttl_size += target->size;
            list.download_list.push_back(*target);
        }
    }
    co_return list;
}

DlRevisionInfoContainer loadLocalRevision() {
    FileControler<DlRevisionInfoContainer> file;
    file.load(dataRevisionFileName);
    return file.container;
}

} // namespace

Task DownloadController::setupDLList(bool force_revision_reset, Handle<DLView> dl_view) {
    listRead_ = false;
    dlState = DownloadState::Init;
    // A reset starts from -1 on both tracks, as if nothing had been downloaded. The stored file is
    // not touched until recordRevision writes it.
    revisions_ = force_revision_reset ? DlRevisionInfoContainer() : loadLocalRevision();
    // Other requests read the revision from here, so it has to match revisions_ whenever that
    // changes.
    apiRequest().dat_rev = revisions_.req_revision;
    if (dl_view) dl_view->announce(T::_("DownloadController#130"));

    const Command request = command("data.get_dl_list", {{"all", AppFunc::getGameData().m_allDlModeSetting.flag},
                                                         {"req_revision", revisions_.req_revision},
                                                         {"sum_revision", revisions_.sum_revision}});
    if (std::optional<DlInfo> list = co_await requestList(request, T::_("DownloadController#754"))) {
        dlInfo_ = std::move(*list);
    }
    listRead_ = true;
    now_prosess = 0;
    ttl_prosess = static_cast<int>(dlInfo_.download_list.size());
    // With nothing to fetch the state is already End, before any call to versionUpdate.
    if (ttl_prosess == 0) dlState = DownloadState::End;
}

Task DownloadController::versionUpdate(Handle<DLView> dl_view, bool force_revision_reset) {
    co_await waitForTurn();
    // Created only after the turn is won; a task ended while still waiting must not release a turn
    // that belongs to another.
    const ScopeExit endTurn([this] {
        downloading_ = false;
        world().targetFrameRate = AppDefine::FRAME_PAR_SECOND;
    });
    // Runs if the task ends early, for instance after a refusal. Clearing listRead_ makes the next
    // versionUpdate ask for a fresh list instead of reusing a half-finished one.
    ScopeExit breakOff([this, dl_view] {
        listRead_ = false;
        if (dl_view) dl_view->Hide();
    });

    if (!listRead_) co_await setupDLList(force_revision_reset, dl_view);
    if (dl_view) dl_view->announce(T::_("DownloadController#806"));
    // The tutorial is played while its download runs, and must keep its pace.
    if (!AppFunc::getGameData().m_tutorialFlag) world().targetFrameRate = AppDefine::FRAME_PAR_SECOND_DL;

    // The loop keeps references into this vector across awaits, so it works on a copy that stays
    // put if dlInfo_ is replaced meanwhile.
    const std::vector<DlTargetInfo> packages = dlInfo_.download_list;
    ttl_prosess = static_cast<int>(packages.size());
    if (dl_view && !packages.empty()) dl_view->announce(T::_("DownloadController#812"));
    for (now_prosess = 0; now_prosess < ttl_prosess; ++now_prosess) {
        const DlTargetInfo& package = at(packages, now_prosess);
        if (dl_view) dl_view->changeDlNum(dlInfo_, now_prosess, ttl_prosess, false);
        co_await fetchPackage(package, dl_view);
        if (dl_view) dl_view->changeDlNum(dlInfo_, now_prosess + 1, ttl_prosess, true);
        // Recorded only after the package has been fetched, so an interrupted update still asks
        // for whatever it had not completed. The next package shows whether this one closes its
        // revision.
        recordRevision(package, now_prosess + 1 < ttl_prosess ? &at(packages, now_prosess + 1) : nullptr);
    }

    // From here on the update counts as complete, and listRead_ stays true with an emptied list.
    breakOff.cancel();
    if (dl_view) dl_view->changeCountText(T::_("DownloadController#909"));
    if (dl_view && packages.empty()) dl_view->Hide();
    dlInfo_.download_list.clear();
    dlState = DownloadState::End;
}

void DownloadController::recordRevision(const DlTargetInfo& done, const DlTargetInfo* next) {
    const DlRevisionInfoContainer before = revisions_;
    revisions_.advance(done, next);
    // Most useful writes come when a revision is completed; packages in the middle of one change
    // nothing and skip the file. After the last package it is written regardless.
    if (revisions_ == before && next) return;
    apiRequest().dat_rev = revisions_.req_revision;
    FileControler<DlRevisionInfoContainer>{revisions_}.save(dataRevisionFileName);
}

void DownloadController::setCheckResouceData(ItemKind item_kind, int id, FileCategory cate, TextureSizeKind size,
                                             int growth, int targetFlag) {
    m_check_resource_data.check(getItemKindToDataKind(item_kind), id, cate, size, growth, targetFlag);
}

void DownloadController::setCheckAvatarItems(const std::vector<int>& itemIds) {
    for (const int id : itemIds) {
        // Front and Back items are checked for an animation file, other categories for a
        // middle-sized picture.
        const AvatarCategoryEnum category = AppFunc::getGameData().getAvatarData(id).category;
        const bool animated = category == AvatarCategoryEnum::Front || category == AvatarCategoryEnum::Back;
        setCheckResouceData(ItemKind::Avatar, id, animated ? FileCategory::Animation : FileCategory::Middle);
    }
}

Task DownloadController::getDLData() {
    if (!AppFunc::getUserData().m_user.getTutorialFlg()) co_await fetchNoted();
}

Task DownloadController::fetchNoted() {
    if (m_check_resource_data.empty()) co_return;
    // The noted items are put into the request before the wait for a turn, so clearing or adding
    // to them during that wait does not alter it.
    const Command request = command("data.get_data_list", {{"item", m_check_resource_data.toJson()}});

    const CommandOverlay::Hold waiting;
    co_await waitForTurn();
    const ScopeExit endTurn([this] { downloading_ = false; });

    // A reply without a list counts as nothing to fetch.
    const DlInfo list = (co_await requestList(request, T::_("DownloadController#856"))).value_or(DlInfo{});
    for (const DlTargetInfo& package : list.download_list) co_await fetchPackage(package, nullptr);
}

Task DownloadController::waitForTurn() {
    co_await until([this] { return !downloading_; });
    // Taken straight after the wait, with no suspension between, so that two waiting tasks cannot
    // both get the turn.
    downloading_ = true;
}

DownloadController& downloads() {
    return world().service<DownloadController>();
}

} // namespace grelo
