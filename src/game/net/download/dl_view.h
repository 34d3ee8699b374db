#pragma once

#include <string>

#include "game/ui/windows/window.h"

namespace grelo {

struct DlInfo;

/// The window that shows how far the master data and the resource packages have come.
class DLView final : public Window {
public:
    DLView();

    /// Shows it, with or without the line that counts the packages.
    void Rise(bool showCount);
    void Hide();
    /// Does nothing unless it is meant to be seen.
    void FadeOutHide();
    /// Sets the headline, and brings the window up with its count line if it is meant to be seen.
    void announce(std::string text);

    /// `now` packages of the list are done. `zipFlag` is set just after one, and clear just before the next.
    void changeDlNum(const DlInfo& list, int now, int all, bool zipFlag);
    void changeDlProgressNum(int percent);
    void changeopenZipProgressNum(int percent);
    void changeCountText(std::string text);

    /// Whether an update is to show the window. Set it before the update starts; clearing it closes the window.
    bool isVisible = false;

private:
    void InitView(const View& view) override;
    void onClosed() override;
    void onStep() override;

    Handle<GUI3DTextBase> downloadNum;
    std::string sizeText_;
    int nowDlNum = 0;
    int allDlNum = 0;
};

} // namespace grelo
