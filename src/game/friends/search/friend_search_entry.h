#pragma once

#include <array>
#include <string>

#include "game/ui/kit/popup.h"

namespace grelo {

class GUI3DTextBase;
class KeyboardInput;

/// Sets what the user search looks for: sex and marriage, levels, stance and comment, or else an id or a name.
/// It edits copies and stores them only when a search starts.
class FriendSearchEntry final : public Popup {
public:
    struct Host {
        /// Opens the stance picker on the stored stance, which answers through `takeStance`.
        Callback<int> pickStance = {};
        /// The conditions are stored: the search starts again from its first page.
        Action searchAgain = {};
        /// The notes beside the fields, by `Field`; a lesson shows its own.
        std::array<const char*, 7> notes = {"FriendSearchEntry#498", "FriendSearchEntry#627", "FriendSearchEntry#521",
                                            "FriendSearchEntry#653", "FriendSearchEntry#584", "FriendSearchEntry#563",
                                            "FriendSearchEntry#605"};
        /// The status panel goes with the menu's buttons while it is open.
        bool hidesMenuView = false;
    };

    explicit FriendSearchEntry(Host host);

    /// The text that a field keeps of an entry, or empty when a number field refuses it. A number may have a sign and
    /// blanks around it and must fit 32 bits; it is kept as typed.
    enum class Field { FarmLevel, TotalAssets, MarriageLevel, DivorceNum, Comment, Name, Id };
    static int maxUnits(Field field);
    static bool accepts(Field field, const std::string& text);
    /// The stance picker's choice.
    void takeStance(int stance);

private:
    void InitView(const View& view) override;
    void loadWorkingValues();
    void refresh();
    void OnRadioSelect(int index);
    void OnEdit(Field field);
    void take(Field field, const std::string& text);
    void OnEditKState();
    void OnSearch();
    void OnIDSearch();
    void store();
    void restartSearch();

    Host host_;
    std::array<std::string, 7> temp_;
    std::string tempkState = "0";
    std::string m_baseState = "0";
    std::array<int, 4> saveRadioFlags{};
    std::array<Handle<GUI3DTextureBase>, 4> radioBtns;
    std::array<Handle<GUI3DTextBase>, 7> entryTexts_;
    std::array<Handle<GUI3DTextureBase>, 7> labels_;
    Handle<GUI3DTextBase> kStateObj;
    /// The widths that a stance name may take before it shrinks.
    float kStateWidth = 0;
    float kStateWidthAfterPick = 0;
    Handle<GUI3DTextureBase> kStateBtn;
    Handle<KeyboardInput> keyBoard;
    Field editing_ = Field::FarmLevel;
};

} // namespace grelo
