#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/io/enum_names.h"

// The records of the settings files. ConfigFileSetting loads them at the title; FileControler reads and writes one.

namespace grelo {

class Fields;

struct LoginData {
    static constexpr const char* xmlName = "LoginData";
    /// The player has played on this device.
    bool flag = false;

    void describe(Fields& f);
};

/// What the player has already been told.
struct PopUpData {
    static constexpr const char* xmlName = "PopUpData";
    int divorceCount = 0;
    int partnerNeglect = 0;
    bool neglectPopFlag = false;
    /// The time of the newest present that was announced.
    std::optional<std::string> presentTime;
    int manageNoticeIdx = 0;
    /// The time of the newest history entry that was shown as new.
    std::optional<std::string> historyTime;

    void describe(Fields& f);
};

struct BulkActionSetting {
    static constexpr const char* xmlName = "BulkActionSetting";
    bool animation = true;

    void describe(Fields& f);
};

struct ChatSetting {
    static constexpr const char* xmlName = "ChatSetting";
    bool positionSwap = false;
    /// The couple for which the first-visit pop-up has been shown.
    int coupleIdx = 0;

    void describe(Fields& f);
};

struct BgmSeSetting {
    static constexpr const char* xmlName = "BgmSeSetting";
    bool bgmFlag = false;
    bool seFlag = false;

    void describe(Fields& f);
};

struct AppVersionSetting {
    static constexpr const char* xmlName = "AppVersionSetting";
    /// The version that last ran on this device.
    int appversion = 0;

    void describe(Fields& f);
};

struct FarmAnimationSetting {
    static constexpr const char* xmlName = "FarmAnimationSetting";
    int animationFlag = 0;

    void describe(Fields& f);
};

/// How often one ticker message has been shown.
struct TelopSetting {
    static constexpr const char* xmlName = "TelopSetting";
    int id = 0;
    int num = 0;

    void describe(Fields& f);
};

struct TipsSetting {
    static constexpr const char* xmlName = "TipsSetting";
    int viewFlag = 0;

    void describe(Fields& f);
};

struct InteriorWhiteBGSetting {
    static constexpr const char* xmlName = "InteriorWhiteBGSetting";
    int viewFlag = 0;

    void describe(Fields& f);
};

enum class FarmShowModeKind { Automatic, Expansion, Reduction };

struct FarmShowMode {
    static constexpr const char* xmlName = "FarmShowMode";
    FarmShowModeKind mode = FarmShowModeKind::Automatic;

    void describe(Fields& f);
};

struct AllDlModeSetting {
    static constexpr const char* xmlName = "AllDlModeSetting";
    /// Download everything at the title, instead of each picture when it is needed.
    bool flag = true;

    void describe(Fields& f);
};

struct LocalNotice {
    static constexpr const char* xmlName = "LocalNotice";
    /// Notify the player when AP is full.
    bool recoveryMax = true;

    void describe(Fields& f);
};

namespace IdxList {
enum class Sort { None, UpdateTimeDesc, RareDesc, RareAsc, HarvestUpDesc, HarvestUpAsc, LockItem, ItemNum, Max };
GRELO_ENUM_NAMES(Sort, None, UpdateTimeDesc, RareDesc, RareAsc, HarvestUpDesc, HarvestUpAsc, LockItem, ItemNum, Max)
} // namespace IdxList

/// The saved view of one item list.
struct ListConfig {
    static constexpr const char* xmlName = "ListConfig";
    int kind = 0; ///< an ItemKind
    int optFilter = 0;
    IdxList::Sort sort = IdxList::Sort::None;

    void describe(Fields& f);
};

/// The list settings of one item screen.
struct ListConfigContainer {
    static constexpr const char* xmlName = "ListConfigContainer";
    static constexpr int schemeVar = 1;
    int dataSchemeVar = 0;
    std::vector<ListConfig> configs;

    /// The entry of an item kind, or null.
    ListConfig* getConfig(int kind);
    /// Drops the entries if they were written for an older version of the screen.
    void upgradeTo(int screenVersion, const std::string& fileName);

    void describe(Fields& f);
};

} // namespace grelo
