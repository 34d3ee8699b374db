/*
 * Asks for confirmation, deletes local files after a Yes and goes on to the title. ResetConfirm
 * holds the common course: OnYes starts resetSoon, which waits, calls the subclass's reset and
 * then changes the scene. The subclasses put their own reaction in front of it in OnYes, and must
 * then call the base method, since nothing else starts the deletion. A No hides the question and
 * hands control back to the settings list.
 */
#include "game/net/reset_confirms.h"

#include "game/core/files.h"
#include "game/core/text.h"
#include "game/net/download/dl_alert_hide_controller.h"
#include "game/net/external_resouce_manager.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// Time for the player to see that the answer was taken.
constexpr int framesBeforeReset = 31;

void deleteDownloadedResources() {
    // The revision records go together with the folders they belong to; a record that stayed would
    // speak for files that are no longer there.
    for (const char* record : {"appRevision", "data_revision"}) CommonFunc::fileDelete(record);
    for (const char* folder : {"data", "AssetBundle", "Texture", "CACHE"}) CommonFunc::FolderDelete(folder);
    dlAlertHideCtrl().hideElement.reDownloadImage = true;
    dlAlertHideCtrl().save();
}

} // namespace

ResetConfirm::ResetConfirm(Action backToSettings, std::string explanation, std::string note)
    // The screen behind stays in view, though it takes no touches.
    : ConfirmPopup({.size = {0.67535f, 0.72291f}, .layer = LayerName::ShortMenu, .depth = 7, .curtain = Curtain::Clear},
                   {{"explain0", std::move(explanation), 58, 0.8f, Anchor::UpperCenter},
                    {"explain1", std::move(note), 58, 0.4f, Anchor::UpperCenter, Palette::red}}),
      backToSettings_(std::move(backToSettings)) {}

void ResetConfirm::OnYes() {
    start(resetSoon());
}

void ResetConfirm::OnNo() {
    Hide();
    backToSettings_();
}

// Nothing is deleted during the wait. The deletion comes before the scene change, so that the
// title starts without the old files.
Task ResetConfirm::resetSoon() {
    co_await frames(framesBeforeReset);
    reset();
    CommonFunc::changeScene("Title");
}

DataReDownloadConfirm::DataReDownloadConfirm(Host host, Action backToSettings)
    : ResetConfirm(std::move(backToSettings), T::_("DataReDownloadConfirm#235"), T::_("DataReDownloadConfirm#248")),
      host_(host) {}

void DataReDownloadConfirm::setInfo(Kind kind) {
    // Remembered for reset, which runs later and decides by it whether the pictures are deleted
    // too.
    kind_ = kind;
    const bool inGame = host_ == Host::ShortMenu;
    if (kind == Kind::Data) {
        setText({T::_(inGame ? "DataReDownloadConfirm#308" : "DataReDownloadConfirm#309"),
                 T::_("DataReDownloadConfirm#310")});
    } else {
        setText({T::_(inGame ? "DataReDownloadConfirm#316" : "DataReDownloadConfirm#317"),
                 T::_("DataReDownloadConfirm#319")});
    }
}

void DataReDownloadConfirm::OnYes() {
    appManager().loadAndServerObjActive(true);
    ResetConfirm::OnYes();
}

void DataReDownloadConfirm::reset() {
    // Without a cached version each category counts as behind in MasterVersions::isBehind, so
    // removing the version file is enough to have the master data fetched again.
    CommonFunc::fileDelete("MasterVer");
    CommonFunc::fileDelete("ConstVer");
    // The game data is the master data and the constants, whose versions are gone now. A purchase that the server has
    // not settled is no game data: its receipt stays, as the confirmation says that nothing is lost.
    if (kind_ == Kind::Images) deleteDownloadedResources();
    appManager().extResManager->downloadView.isVisible = true;
    playSE("ok");
    showMessage(kind_ == Kind::Images ? T::_("DataReDownloadConfirm#452") : T::_("DataReDownloadConfirm#446"));
}

CacheClearConfirm::CacheClearConfirm(Action backToSettings)
    : ResetConfirm(std::move(backToSettings), T::_("CacheClearConfirm#228"), T::_("CacheClearConfirm#241")) {}

void CacheClearConfirm::setInfo() {
    setText({T::_("CacheClearConfirm#296"), T::_("CacheClearConfirm#299")});
}

void CacheClearConfirm::OnYes() {
    // The text changes and both buttons go at once, so that the question cannot be answered a
    // second time during the wait, which would start another reset.
    setText({T::_("CacheClearConfirm#316"), ""});
    buttons.yesBtn->hide();
    buttons.noBtn->hide();
    ResetConfirm::OnYes();
}

void CacheClearConfirm::reset() {
    // The result only chooses the message: resetSoon goes to the title after an incomplete
    // deletion as well.
    if (CommonFunc::deleteCacheFile()) {
        showMessage(T::_("CacheClearConfirm#436"));
    } else {
        showWarning(T::_("CacheClearConfirm#incomplete"));
    }
}

} // namespace grelo
