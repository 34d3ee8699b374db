/*
 * Builds the FriendUser rows that the lessons show in a friend list. lessonFriends puts the
 * player's own row first, the sample man at index 1 and the sample woman at index 2, whatever the
 * player's sex, and the lessons count on those places. Every row is returned by value, so a lesson
 * may change its rows without touching the player's own data.
 */
#include "game/tutorial/lessons/lesson_users.h"

#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/tutorial/screens/sample_users.h"

namespace grelo {

FriendUser lessonFriend(SexEnum sex, std::string name) {
    // Both sample friends carry the id 0, so a row has to be found by its index and not by its id.
    return {.user_id = 0,
            .name = std::move(name),
            .level = 20,
            .klevel = 40,
            .sex = sex,
            .couple_idx = -1,
            .avatar = sampleOutfit(sex, true),
            .presentStatus = 1,
            .kstate = MarriageStatus::Friend,
            .interior = sampleRoom(sex)};
}

std::vector<FriendUser> lessonFriends(bool withLastLogin, std::string man, std::string woman) {
    std::vector<FriendUser> friends;
    friends.push_back(playerEntry(MarriageStatus::Friend, withLastLogin));
    friends.push_back(lessonFriend(SexEnum::Man, std::move(man)));
    friends.push_back(lessonFriend(SexEnum::Woman, std::move(woman)));
    return friends;
}

FriendUser lessonSuitor(int userId, SexEnum sex, std::string name) {
    // The fields left out, such as kstate and presentStatus, keep the defaults of FriendUser.
    return {.user_id = userId,
            .name = std::move(name),
            .level = 20,
            .klevel = 40,
            .sex = sex,
            .couple_idx = -1,
            .friendship = 999,
            .avatar = sampleOutfit(sex, true),
            .interior = sampleRoom(sex)};
}

FriendUser playerEntry(MarriageStatus kstate, bool withLastLogin) {
    const AppUserData& data = AppFunc::getUserData();
    const UserStatus& own = data.m_user;
    return {.user_id = own.id,
            .name = own.name,
            .level = own.level,
            .klevel = own.marriyLevel,
            .sex = own.sex,
            .last_login_dttm = withLastLogin ? own.lastLoginDttm : std::string{},
            .couple_idx = own.coupleIdx,
            .avatar = data.m_wearAvatar,
            .birthDttm = own.birthDttm,
            .birthPublic = own.birthPublic,
            .kstate = kstate};
}

SexEnum otherSex(SexEnum player) {
    return player == SexEnum::Woman ? SexEnum::Man : SexEnum::Woman;
}

} // namespace grelo
