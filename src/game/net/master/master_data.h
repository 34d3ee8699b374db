#pragma once

#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/scene/task.h"
#include "game/net/master/master_versions.h"

namespace grelo {

class DLView;
class MasterLists;

/// Keeps the master data and the game constants on the device in step with the server, and loads them into the game
/// data store. A task that fails shows the player the way to the title and ends, together with any task awaiting it.
/// Each runs under the wait overlay.
class MasterData final : public Object {
public:
    enum class MDataCtrlUpdateState { None, Check, Ready, End };
    enum class LoadDataType { None, Tutorial, DBData };

    explicit MasterData(DLView& window) : window_(window) {}

    /// Works out `gMVerSum`, and the data version that commands carry.
    Task checkMasterDataUpdate();
    /// Fetches what the check found, then loads the data that suits the player: the tutorial's or the server's.
    Task updateMasterData(bool isGameStart);
    /// Loads the cached data. The settings list needs only the help, and says so with `isSettingFlag`.
    Task loadMasterData(bool isSettingFlag);
    /// Loads the data that the game carries for its tutorial.
    Task setTutorialMasterData(bool isSettingFlag);

    /// Puts the constants in force: the cached ones if they are of the version that the check reported, or else fresh
    /// ones. The master data must be loaded.
    Task updateConstData();

    MDataCtrlUpdateState state = MDataCtrlUpdateState::None;
    /// The categories still to fetch, or MDATA_ADD_NONE.
    int gMVerSum = MDATA_ALL;
    int newConstVer = -1;
    /// What the store holds.
    LoadDataType loadDataType = LoadDataType::None;
    /// The last load has ended.
    bool loadMDataEnd = false;

private:
    void readSplits(const Json& rows);
    int staleCategories() const;
    SplitData splitOf(int bit) const;

    Task fetchParts();
    void saveMasterSplitData(const MasterLists& fetched);
    Task fetchRest();
    void save(const MasterCategory& category, const MasterLists& fetched) const;

    bool checkConstDataVersion() const;
    Task getConstData();

    DLView& window_;
    MasterVersions m_resVersions;
    std::vector<SplitData> splitDatas;
};

} // namespace grelo
