#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/callback.h"
#include "game/board/bbs_screen.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Scroller;
class TabStrip;
struct AppFixedPhrase;

/// The fixed phrases of the master data, a tab for each category and a heading for each subcategory. A tap on a
/// phrase copies it to the clipboard and brings back the screen that opened the picker.
///
///     picker->setInfo(BBSScene::BBS, ownerId, -1);
///     picker->open();
class BBSDefineText final : public Popup {
public:
    struct Host {
        /// Back without a phrase: the calling screen, as it was.
        Callback<BBSScene> back;
        /// A phrase has been copied: the calling screen again, fetching anew where it does.
        Callback<BBSScene> copied;
    };

    explicit BBSDefineText(Host host);

    /// The calling screen, and the board owner and topic it shows (-1 for none).
    void setInfo(BBSScene sceneView, int ouid, int topic);

    /// Whether the picker offers the phrase: those of every place, and those of the boards' place.
    static bool isOffered(const AppFixedPhrase& phrase);

private:
    void InitView(const View& view) override;
    void setList();
    void OnTabTap(int index);
    void OnListTap(int id);
    void OnListWriteTap(int id);
    void OnBBS();

    Host host_;
    BBSScene sceneView = BBSScene::BBS;
    int ouid = -1;
    int topic = -1;
    int selectId = -1;
    std::string tempText;

    Handle<TabStrip> tabs_;
    Handle<Scroller> list_;
    /// Each phrase row's plate with its phrase's id, in the order shown.
    std::vector<std::pair<int, Handle<GUI3DTextureBase>>> rowBases_;
};

} // namespace grelo
