#pragma once

#include <string>

#include "game/board/bbs_screen.h"

namespace grelo {

class GenreGrid;
class KeyboardField;
class OnOffSwitch;

/// Sets the common board's search: a title text, a topic code, one genre or none, and whether only the player's own
/// topics are wanted. It edits the pending search of the scene's root; its OK makes the topic list send it, and the
/// list closes the pop-up once the search has succeeded.
class BBSAllSearch final : public Popup {
public:
    /// In UTF-16 units.
    static constexpr int textMax = 12;

    explicit BBSAllSearch(BBSScreen& base);

    /// Starts from the last search that succeeded, and shows it.
    void setInfo();

    enum class BtnEnum { Title, Code };
    /// Takes a finished entry into that field: the title as it is, a code only when it is a whole number.
    void setSearchText(BtnEnum field, const std::string& text);

private:
    void InitView(const View& view) override;

    void OnListTap(int genre);
    void OnOwn(bool own);
    void setOwnBtn();
    void OnYes();
    void OnNo();

    BBSScreen& parentBase;
    Handle<GenreGrid> grid_;
    Handle<KeyboardField> titleField_, codeField_;
    Handle<GUI3DTextureBase> codeCover;
    Handle<OnOffSwitch> ownBtn;
};

/// A topic code: a whole number in the signed 32-bit range, blanks around it and one sign allowed.
bool isTopicCode(std::string_view text);

} // namespace grelo
