#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "game/core/file_controler.h"
#include "game/core/settings_records.h"
#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"

namespace grelo {

class GUI3DTextureBase;
class KeyboardInput;
class Scroller;
class TabStrip;
class View;

/// The tools over a held-item grid that the player's warehouse and a friend's share: the sort, the two crop filters,
/// the avatar filter's button, the picture book and the keyword, the column of categories with the one chosen for
/// each kind, and the list settings kept on the device. The screen owns one, makes the column and the keyboard
/// (`categoryColumn`, `keyboard`) where its view wants them, and decides when its list is laid out again.
class GridTools {
public:
    /// The settings file, and the version of the screen that drops entries of an older one (none: never dropped).
    GridTools(std::string fileName, std::optional<int> version);

    struct Actions {
        Action sort;
        /// 0 for the seed button, 1 for the produce button.
        Callback<int> cropFilter;
        Action avatarFilter;
        Action pictureBook;
        Action keyword;
    };
    /// Makes the buttons in a row at `slots` (fractions of the width) at height `y`, hidden. In the tutorial the
    /// sort, the keyword and the avatar filter take no taps.
    void build(const View& view, const std::array<float, 4>& slots, float y, Actions actions);
    /// Shows the buttons that a kind has, each with its state's face. The avatar filter's is lit when `avatarLit`.
    /// The picture book's button is left to `showPictureBook`.
    void showFor(WarehouseKind kind, bool avatarLit);
    void showPictureBook(bool shown);

    /// Reads the file once.
    bool loadOnce();
    void save() { file_.save(fileName_); }
    bool loaded() const { return loaded_; }
    /// Makes that kind's settings the current ones, adding them (written to the file at once) when it has none yet:
    /// the newest first, all categories, `avatarFilter` as the avatar items' first filter.
    void settle(WarehouseKind kind, int avatarFilter);
    ListConfig& conf();

    /// The category chosen in the column of that kind; -1 for all, and for a kind without categories.
    int& category(WarehouseKind kind);
    /// Every column back at its first category.
    void resetCategories();
    /// Fills the column with that kind's categories; `onTap` gets the row.
    void fillCategories(WarehouseKind kind, Callback<int> onTap);
    /// Takes a tapped row of the column, sounding it unless it was a drag; false when it was a drag or the category
    /// already chosen.
    bool pickCategory(WarehouseKind kind, int row);

    /// The next sort of the current kind; false when the cycle stays where it is.
    bool cycleSort(ItemKind kind);
    /// The seed button leaves out the produce, and the produce button the seeds.
    void toggleCropFilter(int button);
    /// Opens the keyboard on the keyword; `typed` gets what the player enters.
    void askKeyword(Callback<const std::string&> typed);
    /// Takes a typed keyword; false when it is the one already in use.
    bool takeKeyword(const std::string& text);
    /// Drops the keyword, telling the player so when `showMessage`; false when there was none.
    bool clearKeyword(bool showMessage);
    /// Into or out of the picture book, whose sorts have no order by time, count or lock.
    void togglePictureBook();

    std::string keyword;
    bool pictureBookCheck = false;

    Handle<GUI3DTextureBase> sortBtn, filAvatarBtn, filSeedBtn, filProduceBtn, pictureBookBtn, keywordBtn;
    Handle<Scroller> categoryColumn;
    Handle<KeyboardInput> keyboard;

private:
    std::string fileName_;
    std::optional<int> version_;
    FileControler<ListConfigContainer> file_;
    bool loaded_ = false;
    int confIndex_ = -1;
    std::array<float, 4> slots_{};
    float y_ = 0;
    int cropKind_ = -1, objectKind_ = -1, avatarKind_ = -1, interiorKind_ = 0;
    int noCategory_ = -1;
    Handle<TabStrip> categoryTabs_;
};

} // namespace grelo
