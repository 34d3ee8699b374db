#pragma once

#include <string>

#include "engine/io/json.h"
#include "game/board/bbs_screen.h"

namespace grelo {

class GenreGrid;
class KeyboardField;

/// Writes a new topic of the common board: one genre from the grid and a title from the keyboard, posted with
/// "board.post_topic". A post opens the new topic's thread, or reloads the list underneath when no topic comes back.
class BBSAllCreate final : public Popup {
public:
    /// In UTF-16 units, without line breaks.
    static constexpr int titleMax = 32;

    explicit BBSAllCreate(BBSScreen& base);

    int selectId() const { return selectId_; }
    const std::string& tempTitle() const;

private:
    void InitView(const View& view) override;
    void onClosed() override;

    void OnListTap(int genre);
    void formMended();
    void OnYes();
    void OnNo();
    void getServerBBWrite(int genre, std::string text);
    void getRequestBBWrite(const Json& reply);
    /// The list under the pop-up fetches its rows again.
    void reloadList() const;

    BBSScreen& parentBase;
    int selectId_ = -1;
    /// The short message says what the form lacks.
    bool refused_ = false;
    Handle<GenreGrid> grid_;
    Handle<KeyboardField> title_;
    Handle<GUI3DTextureBase> yesBtn, endBtn;
};

} // namespace grelo
