#pragma once

#include <unordered_map>
#include <vector>

#include "game/data/master/avatar_records.h"
#include "game/data/master/farm_records.h"
#include "game/data/master/item_records.h"
#include "game/data/master/text_records.h"

namespace grelo {

/// The master data: what exists in the game, as opposed to what a player holds.
///
/// A look-up never fails: a miss gives a blank record. Its id is -1 for objects, fountains, avatar items, interior
/// items and own-farm cells, the asked id for genres, tips and ranking costs, and otherwise 0.
/// Loading replaces the lists, so keep an id or a copy from frame to frame, never a reference.
class MasterLists {
public:
    std::vector<AppField> m_appMyFarm;
    std::vector<AppField> m_appCoupleFarm;
    std::vector<AppField> m_appResortFarm;
    std::vector<AppField> m_appMyFixed;
    std::vector<AppField> m_appCoupleFixed;
    std::vector<AppField> m_appResortFixed;

    // Searched by halving, so they must be in ascending id order.
    std::vector<AppCrop> m_appCrop;
    std::vector<AppObject> m_appObject;
    std::vector<AppFountainObject> m_appFountainObject;
    std::vector<AppAvatar> m_appAvatar;
    std::vector<AppItem> m_appItem;
    std::vector<AppInterior> m_appInterior;

    std::vector<AvatarItemPlayGroup> m_avatarItemPlayGroup;
    std::vector<AppAvatarSeries> m_appAvatarSeries;
    std::vector<AppFarmHouse> m_appFarmHouse;
    std::vector<AppHouse> m_appHouse;
    std::vector<AppFarmBG> m_appFarmBG;
    std::vector<AppGacha> m_appGacha;
    std::vector<RankingCost> m_rankingCost;
    std::vector<AppHelp> m_appHelp;
    std::vector<AppHelpChapter> m_appHelpChapter;
    std::vector<AppBBSGenre> m_appBBSGenre;
    std::vector<AppTips> m_appTips;
    std::vector<TransitionImageInfo> m_transitionImage;
    std::vector<AppFixedPhraseCategory> m_appFixedPhraseCategory;
    std::vector<AppFixedPhraseSubCategory> m_appFixedPhraseSubCategory;
    std::vector<AppFixedPhrase> m_appFixedPhrase;

    /// The cells and the fixed anchors of a kind of farm. A friend's farm is laid out like one's own.
    const std::vector<AppField>& farmCells(FarmType farm) const;
    const std::vector<AppField>& fixedAnchors(FarmType farm) const;

    const AppField& getMyFarmData(int id) const;
    const AppField& getCoupleFarmData(int id) const;
    const AppField& getResortFarmData(int id) const;
    const AppCrop& getCropData(int id) const;
    const AppObject& getObjectData(int id) const;
    const AppFountainObject& getFountainObjectData(int objectId) const;
    const AppAvatar& getAvatarData(int id) const;
    const AppAvatarSeries& getAvatarSeriesData(int id) const;
    const AppItem& getItemData(int id) const;
    const AppInterior& getInteriorData(int id) const;
    const AppHouse& getHouseData(int grade) const;
    const AppGacha& getGachaData(int id) const;
    const AppFarmBG& getAppFarmBG(int id) const;
    const AppHelp& getHelpData(int helpId) const;
    const AppHelpChapter& getAppHelpChapter(int chapterId) const;
    AppBBSGenre getAppBBSGenre(int genre) const;
    AppTips getAppTips(int id) const;
    RankingCost getRankingCost(int id) const;

    int getAppTipsCount(int level) const;
    /// The tips for a player of this level; a level below 1 counts as 1.
    std::vector<AppTips> getAppTipsList(int level) const;

    /// Whether the support item's period, both ends included, holds the time of the last reply.
    bool checkAppItemInterval(int itemId) const;

private:
    // Id to position in m_appAvatar. An entry is checked before it is believed, so a new list needs no notice.
    mutable std::unordered_map<int, int> m_appAvatarIdxCache;
};

} // namespace grelo
