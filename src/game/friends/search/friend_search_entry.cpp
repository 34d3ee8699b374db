/*
 * Edits the conditions of the user search on working copies and hands them to `SelectionState`
 * when one of the two search buttons is pressed. `loadWorkingValues` fills the copies, the tap,
 * keyboard and stance handlers change them, and `refresh` shows the result. Searching by
 * conditions and searching directly by id or name exclude each other: `take` clears the other
 * group, and `OnSearch` and `OnIDSearch` set the flag that `FriendSearch::searchFields` reads.
 * Everything is stored before `searchAgain` is called, since the new search reads only the store.
 */
#include "game/friends/search/friend_search_entry.h"

#include <charconv>

#include "engine/io/strings.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using Field = FriendSearchEntry::Field;

/// The store's slot of each number field, and of the comment.
int slotOf(Field field) {
    // These are positions in the key table of `FriendSearch::searchFields`. The stance uses slot 6
    // directly. `Name` and `Id` have no slot, and their -1 must not be used as an index.
    switch (field) {
    case Field::FarmLevel: return 0;
    case Field::TotalAssets: return 1;
    case Field::MarriageLevel: return 2;
    case Field::DivorceNum: return 3;
    case Field::Comment: return 5;
    default: return -1;
    }
}

bool isNumber(Field field) {
    // Relies on the order of `Field`: the number fields come first and `DivorceNum` is the last of
    // them.
    return field <= Field::DivorceNum;
}

// The value that the keyboard offers when a number condition is empty. The default branch answers
// for `DivorceNum`, so call this with number fields only.
std::string playerValue(Field field) {
    const UserStatus& me = AppFunc::getUserData().m_user;
    switch (field) {
    case Field::FarmLevel: return std::to_string(me.level);
    case Field::TotalAssets: return std::to_string(me.totalAsset);
    case Field::MarriageLevel: return std::to_string(me.marriyLevel);
    default: return std::to_string(me.divorceNum);
    }
}

} // namespace

// Limits in UTF-16 units, applied by `take` before the text is checked. Nine digits reach at most
// 999999999, which still fits a 32-bit integer.
int FriendSearchEntry::maxUnits(Field field) {
    switch (field) {
    case Field::TotalAssets:
    case Field::Id: return 9;
    case Field::Comment:
    case Field::Name: return 8;
    default: return 3;
    }
}

// Only the four number fields are tested; comment, name and id pass as they are. " +12 " is
// accepted, since blanks and plus are skipped, while "1a" and a lone "+" are refused.
bool FriendSearchEntry::accepts(Field field, const std::string& text) {
    if (!isNumber(field)) return true;
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    // `std::from_chars` does not take a leading plus, though it does take a minus.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The end must be reached as well, because `std::from_chars` succeeds on "1a" by stopping
    // after the 1.
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

// The base is initialised before the members, so `host.hidesMenuView` is read before `host` is
// moved from.
FriendSearchEntry::FriendSearchEntry(Host host)
    : Popup({.size = {0.9f, 0.955f}, .hidesMenu = true, .hidesMenuView = host.hidesMenuView}), host_(std::move(host)) {}

void FriendSearchEntry::loadWorkingValues() {
    SelectionState& game = AppFunc::getGameData();
    // A store that is still short reads as empty conditions.
    const auto slot = [&](int i) {
        return i < std::ssize(game.m_friendSearchCateBKind) ? game.m_friendSearchCateBKind[i] : "";
    };
    for (const Field field : {Field::FarmLevel, Field::TotalAssets, Field::MarriageLevel, Field::DivorceNum}) {
        // `temp_` is indexed by `Field` and the store by slot. The two differ, so the slot must
        // come from `slotOf`.
        temp_[int(field)] = slot(slotOf(field));
    }
    tempkState = slot(6).empty() ? "0" : slot(6);
    temp_[int(Field::Id)] = game.m_friendSearchCateCKindID;
    temp_[int(Field::Name)] = game.m_friendSearchCateCKindName;
    temp_[int(Field::Comment)] = game.m_friendSearchCateCKindComment;

    std::array<bool, 4> flags{};
    for (std::size_t i = 0; i < 4 && i < game.m_friendSearchCateAKind.size(); ++i)
        flags[i] = game.m_friendSearchCateAKind[i];
    // Presets for a player who has not searched yet: a man gets flag 1, a woman flag 0, any other
    // value neither, and flag 2 is set for all. The first-time flag stays set until a search
    // button is pressed, so cancelling and opening again applies the presets once more.
    if (game.m_friendSearchPopupFirstFlag) {
        const SexEnum sex = AppFunc::getUserData().m_user.sex;
        if (sex == SexEnum::Man) flags[1] = true;
        if (sex == SexEnum::Woman) flags[0] = true;
        flags[2] = true;
        temp_[int(Field::FarmLevel)].clear();
        temp_[int(Field::MarriageLevel)].clear();
        // `OnEdit` starts from the stored level and not from `temp_`, so the stored one is cleared
        // too; the keyboard then offers the player's own level.
        if (!game.m_friendSearchCateBKind.empty()) game.m_friendSearchCateBKind[0].clear();
        tempkState = "0";
    }
    // The stance to return to when an id or a name replaces the conditions.
    m_baseState = tempkState;
    for (int i = 0; i < 4; ++i) saveRadioFlags[i] = flags[i] ? 1 : 0;
}

void FriendSearchEntry::InitView(const View& view) {
    // The copies are loaded first, and the `refresh` at the end puts them into the finished
    // widgets.
    loadWorkingValues();
    keyBoard = view.add<KeyboardInput>("keyBoard", KeyboardRules{.keepsCancelled = true});
    view.picture("conditionTitle", "parts_160").at(0.0483f, 0.9269f, Anchor::MiddleLeft);
    static const char* const radios[] = {"button_272", "button_273", "button_274", "button_275"};
    static const float radioX[] = {0.0525f, 0.2544f, 0.52f, 0.7219f};
    // The index is also that of `saveRadioFlags`, whose value 0 or 1 picks the face. Buttons 0 and
    // 1 form one pair, 2 and 3 the other, and `OnRadioSelect` depends on this order.
    for (int i = 0; i < 4; ++i) {
        radioBtns[i] =
            view.faces(fmt::format("radio{}", i), {std::string(radios[i]) + "_0", std::string(radios[i]) + "_1"})
                .at(radioX[i], 0.7486f, Anchor::LowerLeft)
                .onTap(bind(&FriendSearchEntry::OnRadioSelect, i))
                .sound("tap");
    }
    struct Line {
        Field field;
        const char* label;
        const char* name;
        float x, y;
    };
    const Line lines[] = {
        {Field::MarriageLevel, "button_277", "MarriageLevel", 0.0504f, 0.6167f},
        {Field::FarmLevel, "button_276", "farmLevel", 0.52f, 0.6167f},
        {Field::Comment, "btn_search_001", "comment", 0.52f, 0.5044f},
        {Field::Name, "button_280", "name", 0.0504f, 0.1693f},
        {Field::Id, "button_281", "id", 0.52f, 0.1693f},
    };
    for (const Line& line : lines) {
        auto& label =
            view.faces(std::string(line.name) + "Btn", {std::string(line.label) + "_0", std::string(line.label) + "_1"})
                .at(line.x, line.y, Anchor::LowerLeft);
        // Stored by `Field`, so the order of `lines` affects only the building.
        labels_[int(line.field)] = label;
        auto& field = view.picture(std::string(line.name) + "BG", "parts_138").rightOf(label, 8).scaled(0.7f, 1);
        field.onTap(bind(&FriendSearchEntry::OnEdit, line.field)).sound("tap");
        entryTexts_[int(line.field)] = view.text(std::string(line.name) + "Obj", "", 50)
                                           .on(field, 0.58f, 0.5f)
                                           .verbatim()
                                           .fitted(0.8f * field.width());
        auto& note =
            view.text(std::string(line.name) + "Text", T::_(host_.notes[int(line.field)]), 50).rightOf(field, 0);
        if (line.field == Field::Id) note.colored(Palette::red);
    }
    kStateBtn = view.faces("kStateBtn", {"button_konkatuSituation_2", "button_konkatuSituation_3"})
                    .at(0.0504f, 0.5044f, Anchor::LowerLeft);
    auto& stanceField = view.picture("kStateBG", "parts_138").rightOf(*kStateBtn, 8).scaled(0.7f, 1);
    stanceField.onTap(bind(&FriendSearchEntry::OnEditKState)).sound("tap");
    kStateObj = view.text("kStateObj", "", 50).on(stanceField, 0.58f, 0.5f);
    // Takes the smaller of 0.8 of the field and the width of a hidden reference text. Longer
    // stance names shrink to fit it.
    kStateWidth = std::min(0.8f * stanceField.width(),
                           view.text("kStateRef", T::_("FriendSearchEntry#1505"), 50).hidden().width());
    kStateWidthAfterPick = std::min(0.8f * stanceField.width(),
                                    view.text("kStateRefPicked", T::_("FriendSearchEntry#1001"), 50).hidden().width());
    kStateObj->fitted(kStateWidth);
    // Built for completeness of the conditions, and kept out of sight: their values pass through unchanged.
    const Line hiddenLines[] = {
        {Field::TotalAssets, "button_278", "totalAssets", 0.09f, 0.5945f},
        {Field::DivorceNum, "button_279", "divorceNum", 0.5225f, 0.5945f},
    };
    // These two lines put nothing into `entryTexts_` or `labels_`, which is why `refresh` tests
    // the handle.
    for (const Line& line : hiddenLines) {
        const View hidden = view.group(std::string(line.name) + "Group");
        auto& label =
            hidden
                .faces(std::string(line.name) + "Btn", {std::string(line.label) + "_0", std::string(line.label) + "_1"})
                .at(line.x, line.y, Anchor::LowerLeft);
        hidden.text(std::string(line.name) + "Text", T::_(host_.notes[int(line.field)]), 50).rightOf(label, 8);
        hidden.show(false);
    }
    view.button("searchBtn", "button_448", bind(&FriendSearchEntry::OnSearch))
        .at(0.7108f, 0.435f, Anchor::MiddleLeft)
        .sound("tap");
    view.picture("lineLeft", "parts_106").at(0.4479f, 0.3585f, Anchor::MiddleRight);
    view.picture("lineMark", "parts_162").at(0.5f, 0.3585f);
    view.picture("lineRight", "parts_106").at(0.5521f, 0.3585f, Anchor::MiddleLeft);
    view.picture("directTitle", "parts_161").at(0.0483f, 0.305f, Anchor::MiddleLeft);
    view.button("canselBtn", "button_193", bind(&Popup::Hide)).at(0.103f, 0.0427f, Anchor::LowerLeft).sound("back");
    view.button("searchIdBtn", "button_287", bind(&FriendSearchEntry::OnIDSearch))
        .at(0.7108f, 0.0427f, Anchor::LowerLeft);
    refresh();
}

void FriendSearchEntry::refresh() {
    for (int i = 0; i < 4; ++i) radioBtns[i]->ChangeTexture(saveRadioFlags[i]);
    for (std::size_t i = 0; i < temp_.size(); ++i) {
        if (!entryTexts_[i]) continue;
        entryTexts_[i]->ChangeText(temp_[i]);
        // The second face marks a field that holds a value.
        labels_[i]->ChangeTexture(temp_[i].empty() ? 0 : 1);
    }
    kStateObj->ChangeText(CommonFunc::getMarriageStatsuName(std::atoi(tempkState.c_str())));
    // Always the filled face, as a stance has a value even when it is "0".
    kStateBtn->ChangeTexture(1);
}

void FriendSearchEntry::OnRadioSelect(int index) {
    saveRadioFlags[index] ^= 1;
    // `index ^ 1` is the other button of the pair: 0 with 1, 2 with 3. Tapping 3 while 2 is on
    // turns 3 on and 2 off; tapping 3 again leaves both off, and the search then has no "married"
    // field.
    saveRadioFlags[index ^ 1] = 0;
    refresh();
}

void FriendSearchEntry::OnEdit(Field field) {
    // A tap while the keyboard is open must not start a second entry.
    if (keyBoard->isOpen()) return;
    editing_ = field;
    std::string start = temp_[int(field)];
    // A number field offers the stored condition, or the player's own value if there is none. The
    // text fields offer the working copy.
    if (isNumber(field)) {
        const auto& slots = AppFunc::getGameData().m_friendSearchCateBKind;
        const int slot = slotOf(field);
        start = slot < std::ssize(slots) ? slots[slot] : "";
        if (start.empty()) start = playerValue(field);
    }
    keyBoard->open(start, bind(&FriendSearchEntry::take, field));
}

void FriendSearchEntry::take(Field field, const std::string& entered) {
    // Cut by UTF-16 units, never inside a character.
    const std::string text = utf16Left(entered, maxUnits(field));
    // An emptied field clears only itself; the other group of fields stays.
    if (text.empty()) {
        temp_[int(field)].clear();
        return refresh();
    }
    if (!accepts(field, text)) {
        // Cleared before the message, so the value from before the refused entry does not remain.
        temp_[int(field)].clear();
        refresh();
        return refuse(T::_("FriendSearchEntry#1731"));
    }
    temp_[int(field)] = text;
    // An id or a name stands alone: the other of the two, the levels and the comment are cleared
    // and the stance goes back to its opening value. With level "30" set, entering a name empties
    // the level. The radio flags are kept.
    if (field == Field::Name || field == Field::Id) {
        temp_[int(field == Field::Name ? Field::Id : Field::Name)].clear();
        temp_[int(Field::FarmLevel)].clear();
        temp_[int(Field::MarriageLevel)].clear();
        temp_[int(Field::Comment)].clear();
        tempkState = m_baseState;
    } else {
        // The reverse case: any condition entered drops the id and the name.
        temp_[int(Field::Name)].clear();
        temp_[int(Field::Id)].clear();
    }
    refresh();
}

void FriendSearchEntry::OnEditKState() {
    const auto& slots = AppFunc::getGameData().m_friendSearchCateBKind;
    const std::string stored = slots.size() > 6 ? slots[6] : "";
    host_.pickStance(stored.empty() ? 0 : std::atoi(stored.c_str()));
}

void FriendSearchEntry::takeStance(int stance) {
    tempkState = std::to_string(stance);
    refresh();
    // From the first pick on, the second width limit replaces the one set in `InitView`.
    kStateObj->fitted(kStateWidthAfterPick);
}

void FriendSearchEntry::store() {
    SelectionState& game = AppFunc::getGameData();
    // The sizes make every index below valid, even on an empty store. Slot 4 is not written here
    // and keeps its content.
    game.m_friendSearchCateAKind.resize(4);
    game.m_friendSearchCateBKind.resize(7);
    for (int i = 0; i < 4; ++i) game.m_friendSearchCateAKind[i] = saveRadioFlags[i] == 1;
    for (const Field field :
         {Field::FarmLevel, Field::TotalAssets, Field::MarriageLevel, Field::DivorceNum, Field::Comment}) {
        game.m_friendSearchCateBKind[slotOf(field)] = temp_[int(field)];
    }
    game.m_friendSearchCateBKind[6] = tempkState;
}

void FriendSearchEntry::restartSearch() {
    host_.searchAgain();
}

void FriendSearchEntry::OnSearch() {
    SelectionState& game = AppFunc::getGameData();
    // From now on the window opens with the stored conditions and not with the presets.
    game.m_friendSearchPopupFirstFlag = false;
    game.m_friendSearchCateCKindID.clear();
    game.m_friendSearchCateCKindName.clear();
    // The comment is kept twice: here for `loadWorkingValues`, and in slot 5 through `store()` for
    // the search itself.
    game.m_friendSearchCateCKindComment = temp_[int(Field::Comment)];
    store();
    game.m_friendSearchIDFlag = false;
    Hide();
    restartSearch();
}

void FriendSearchEntry::OnIDSearch() {
    SelectionState& game = AppFunc::getGameData();
    game.m_friendSearchPopupFirstFlag = false;
    // The id is tried first, the name only when there is no id. With both empty the search is
    // refused and the window stays as it is.
    if (!temp_[int(Field::Id)].empty()) {
        game.m_friendSearchCateCKindID = temp_[int(Field::Id)];
        game.m_friendSearchCateCKindName.clear();
    } else if (!temp_[int(Field::Name)].empty()) {
        game.m_friendSearchCateCKindID.clear();
        game.m_friendSearchCateCKindName = temp_[int(Field::Name)];
    } else {
        return refuse(T::_("FriendSearchEntry#1197"));
    }
    playSE("tap");
    game.m_friendSearchCateCKindComment.clear();
    // The other conditions are stored as well, but `searchFields` ignores them while the id flag
    // is set.
    store();
    game.m_friendSearchIDFlag = true;
    Hide();
    restartSearch();
}

} // namespace grelo
