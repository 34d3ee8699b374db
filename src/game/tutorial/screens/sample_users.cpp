/*
 * Makes the invented users that the tutorial shows in place of real ones: their list rows, cards,
 * outfits, rooms and faces. InitSearchDummyData gives the rows, and sampleCardUser turns one of
 * them into a full card by adding a greeting, a decorated outfit and a room. Sex and name are what
 * tell the samples apart when a look is chosen.
 */
#include "game/tutorial/screens/sample_users.h"

#include "game/core/text.h"

namespace grelo {

UserWearAvatar sampleOutfit(SexEnum sex, bool decorated) {
    UserWearAvatar outfit;
    if (sex == SexEnum::Woman) {
        outfit.itemIds = {100020, 1100000, 2100020, 3100060, 4100000, 5100070, 6100080};
        // Added to the seven basic items, so a decorated woman wears nine and a decorated man
        // eight.
        if (decorated) outfit.itemIds.insert(outfit.itemIds.end(), {15211690, 16210040});
    } else {
        outfit.itemIds = {30, 1000000, 2000020, 3000000, 4000030, 5000010, 6000000};
        if (decorated) outfit.itemIds.push_back(15214620);
    }
    return outfit;
}

std::vector<SimpleUserData> InitSearchDummyData() {
    struct Sample {
        SexEnum sex;
        const char* name;
        int coupleIdx;
    };
    // An index of -1 marks the unmarried ones.
    static constexpr Sample samples[] = {
        {SexEnum::Man, "TutorialFriendEntry#714", -1},
        {SexEnum::Woman, "TutorialFriendEntry#724", -1},
        {SexEnum::Man, "TutorialFriendEntry#715", 2},
        {SexEnum::Woman, "TutorialFriendEntry#725", 3},
    };
    std::vector<SimpleUserData> users;
    for (const Sample& sample : samples) {
        SimpleUserData user;
        // Shared by all four, so the id cannot be used to find one of them.
        user.userId = 0;
        user.name = T::_(sample.name);
        user.level = 20;
        user.marriageLevel = 40;
        user.sex = sample.sex;
        user.coupleIdx = sample.coupleIdx;
        user.kstate = MarriageStatus::Friend;
        user.friendStatus = {.friend_num = 0, .friend_pow = 25, .friend_cap = 0};
        user.wearAvatar = sampleOutfit(sample.sex, false);
        users.push_back(std::move(user));
    }
    return users;
}

std::vector<UserPutInterior> sampleRoom(SexEnum sex) {
    const bool man = sex == SexEnum::Man;
    const auto at = [](int slot, int item) { return UserPutInterior{.fieldId = slot, .interiorId = item}; };
    // Seven pieces for either sex, three of them with field id 0. The slots are the same for both
    // and the items differ.
    return {at(0, man ? 1 : 2),  at(0, man ? 29 : 28), at(0, man ? 25 : 26), at(3, man ? 4 : 6),
            at(1, man ? 9 : 14), at(5, man ? 16 : 12), at(2, man ? 21 : 23)};
}

FriendUser sampleCardUser(const SimpleUserData& row, const char* commentKey, int friendState) {
    FriendUser user;
    user.user_id = row.userId;
    user.name = row.name;
    user.level = row.level;
    user.klevel = row.marriageLevel;
    user.couple_idx = row.coupleIdx;
    user.sex = row.sex;
    user.comment = T::_(commentKey);
    // The row's own plain outfit is not carried over; the card builds the decorated one anew from
    // the sex.
    user.avatar = sampleOutfit(row.sex, true);
    user.friendState = friendState;
    user.interior = sampleRoom(row.sex);
    return user;
}

// Compares translated names, so the name must come from the same text in the same language. A man
// with any name but the first man's gets the second man's face. The "_S" ending matters to
// sampleBoard, which swaps it for "_L".
std::string samplePortrait(SexEnum sex, std::string_view name, const char* firstManKey, const char* firstWomanKey) {
    if (sex == SexEnum::Man) {
        return name == T::_(firstManKey) ? "Image/avatar/ava/pamelo_S" : "Image/avatar/ava/zumo_S";
    }
    return name == T::_(firstWomanKey) ? "Image/avatar/ava/sirelda_S" : "Image/avatar/ava/ninuva_S";
}

} // namespace grelo
