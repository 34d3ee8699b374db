/*
 * Shows a headline and a count line for a running download. The owner passes in the package counts
 * through changeDlNum, which stores them for the percentage updates that follow. isVisible states
 * what is wanted and the base Window what is on screen; onStep and changeDlNum bring the two
 * together.
 */
#include "game/net/download/dl_view.h"

#include <algorithm>

#include "game/core/text.h"
#include "game/net/download/download_list.h"

namespace grelo {
namespace {

constexpr float topLine = 0.9f;
constexpr float secondLine = 0.75f;

bool isUnderWay(int percent) {
    // At 0 and 100 the text without a percentage is used.
    return percent > 0 && percent < 100;
}

} // namespace

DLView::DLView() : Window({0.65375f, 0.75875f}) {
    headline.clear();
}

void DLView::InitView(const View& view) {
    explain0 = addLine(view, "explain0", headline, 56, topLine);
    downloadNum = addLine(view, "downloadNum", "", 56, secondLine);
    addLine(view, "explain1", T::_("DLView#129"), 50, 0.5f);
}

void DLView::Rise(bool showCount) {
    isVisible = true;
    Window::Rise();
    // Without the count line the headline moves down into its place.
    explain0->at(0.5f, showCount ? topLine : secondLine, Anchor::UpperCenter);
    downloadNum->show(showCount);
}

void DLView::Hide() {
    isVisible = false;
    Window::Hide();
}

void DLView::FadeOutHide() {
    if (!isVisible) return;
    Window::FadeOutHide();
    // While the window is still fading the flag must stay set, or onStep would hide it at once.
    // onClosed clears it at the end.
    isVisible = isOpen();
}

void DLView::announce(std::string text) {
    changeText(std::move(text));
    if (isVisible) Rise(true);
}

void DLView::changeDlNum(const DlInfo& list, int now, int all, bool zipFlag) {
    sizeText_ = list.getDataSize(DataUnit::MB);
    nowDlNum = now;
    allDlNum = all;
    // A download that began unseen, during the tutorial, may be brought into view at any time.
    if (isVisible && !isOpen()) Rise(true);
    // Before a package the text names the one about to start: with 0 of 5 done it says 1, and
    // never more than 5. After one it gives the finished count.
    changeCountText(zipFlag ? T::_("DLView#187", now, all, sizeText_)
                            : T::_("DLView#183", std::min(now + 1, all), all, sizeText_));
}

void DLView::changeDlProgressNum(int percent) {
    // The first packages may have brought the pictures that the slideshow lacked.
    refillPictures();
    // Something is still downloading here, so the finished count stays below the total: at most 4
    // of 5.
    const int done = std::min(nowDlNum, allDlNum - 1);
    changeCountText(isUnderWay(percent) ? T::_("DLView#206", done, allDlNum, sizeText_, percent)
                                        : T::_("DLView#207", done, allDlNum, sizeText_));
}

void DLView::changeopenZipProgressNum(int percent) {
    const int done = std::min(nowDlNum, allDlNum);
    changeCountText(isUnderWay(percent) ? T::_("DLView#223", done, allDlNum, sizeText_, percent)
                                        : T::_("DLView#224", done, allDlNum, sizeText_));
}

void DLView::changeCountText(std::string text) {
    // Counts may arrive while the window has not been built and has no line yet.
    if (downloadNum) downloadNum->ChangeText(std::move(text));
}

void DLView::onClosed() {
    isVisible = false;
    Window::onClosed();
}

void DLView::onStep() {
    if (isVisible) {
        Window::onStep();
    } else {
        // This is how clearing isVisible from outside closes the window.
        Hide();
    }
}

} // namespace grelo
