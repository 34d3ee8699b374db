/*
 * Takes one package through download, write and unpacking, and repeats the whole round until it
 * succeeds or the player gives up. downLoadItem reduces a round to an Outcome; fetchPackage
 * returns on Unpacked and otherwise hands the outcome to offerRetry, which returns for another
 * round or ends the task.
 */
#include "game/net/download/package_fetch.h"

#include "engine/base/fault.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "game/core/packages.h"
#include "game/core/text.h"
#include "game/net/command_overlay.h"
#include "game/net/download/dl_view.h"
#include "game/net/failure_popups.h"
#include "game/net/http_request.h"

namespace grelo {
namespace {

enum class Outcome { Unpacked, Stalled, Failed };

// Turns a Fault from the write into false, so that a failed write leads to the retry offer like a
// failed transfer.
bool store(const std::string& file, const std::string& bytes) {
    try {
        writeFile(file, bytes, Flush::Later);
        return true;
    } catch (const Fault& fault) {
        log::warn("{}", fault.what());
        return false;
    }
}

TaskOf<Outcome> downLoadItem(DlTargetInfo package, Handle<DLView> view) {
    Callback<int> showDownload;
    Callback<int> showUnpacking;
    if (view) {
        showDownload = bindTo(*view, &DLView::changeDlProgressNum);
        showUnpacking = bindTo(*view, &DLView::changeopenZipProgressNum);
    }

    const std::string address = getKindDirectoryName(package.kind) + package.path;
    const HttpRequest::Download download = co_await HttpRequest::Request(address, package.ver, showDownload);
    if (!download.bytes) co_return download.timeoutFlag ? Outcome::Stalled : Outcome::Failed;

    const std::string folder = getLocalResoucePath(FileCategory::None, package.kind);
    if (!store(folder + package.path, *download.bytes)) co_return Outcome::Failed;
    const bool unpacked = co_await CommonFunc::openZipFile(folder + package.path, folder, showUnpacking);
    co_return unpacked ? Outcome::Unpacked : Outcome::Failed;
}

/// Ends the task unless the player wants to try again.
Task offerRetry(Outcome failure, Handle<DLView> view) {
    const std::string reason =
        failure == Outcome::Stalled ? T::_("DownloadController#261") : T::_("DownloadController#263");
    const Object asker;
    // The answers write to this local by reference. It lives in the coroutine's frame, which stays
    // in place while the task waits below.
    std::optional<bool> retry;
    askToRetry(reason + "\n" + T::_("DownloadController#267"), bindTo(asker, [&retry] { retry = true; }),
               bindTo(asker, [&retry] { retry = false; }));

    if (view) view->node().setActive(false);
    co_await until([&retry] { return retry.has_value(); });
    if (!*retry) co_await stopTask();
    // The handle is tested again because the wait may have been long, and the view comes back only
    // if it still counts as open.
    if (view) view->node().setActive(view->isOpen());
    commandOverlay().resume();
}

} // namespace

Task fetchPackage(DlTargetInfo package, Handle<DLView> view) {
    while (true) {
        const Outcome outcome = co_await downLoadItem(package, view);
        if (outcome == Outcome::Unpacked) co_return;
        co_await offerRetry(outcome, view);
    }
}

} // namespace grelo
