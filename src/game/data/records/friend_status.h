#pragma once

#include <cstdint>
#include <string>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// One user's friend counts and couple facts.
struct FriendStatus {
    int friend_num = 0;
    int friend_pow = 0; ///< Slots on top of friend_cap.
    int friend_cap = 0;
    int friend_space_grade = 0;
    int send_friend_request = 0;
    int recv_friend_request = 0;
    int send_proposal = 0;
    int recv_proposal = 0;
    int couple_idx = 0; ///< The server sends -1 for a single user.
    int couple_love = 0;
    std::string couple_st_dttm;
    std::string divorce_dttm;
    int divorce_user_id = 0;
    int divorce_num = 0;
    int comment_color = 0;

    void describe(Fields& f);
};

void setFriendStatus(FriendStatus& info, const Json& block);

/// The next friend-slot upgrade on offer.
struct FriendSpace {
    int grade = 0;
    int cap = 0;
    int price = 0;

    void describe(Fields& f);
};

void setFriendSpace(FriendSpace& info, const Json& block);

/// A wedding that the friend list announces.
struct FriendWedding {
    int couple_idx = -1;
    std::string name_0;
    std::string name_1;
    PartEnum part_0 = PartEnum::None;
    PartEnum part_1 = PartEnum::None;

    void describe(Fields& f);
};

void setFriendWedding(FriendWedding& info, const Json& block);

/// A user suggested as a friend.
struct FriendAdvice {
    int user_id = 0;
    std::string name;
    SexEnum sex = SexEnum::Man;

    void describe(Fields& f);
};

void setFriendAdvice(FriendAdvice& info, const Json& block);

/// The server-wide counts of couples and friendships that the friend list last saw, kept between runs.
struct FriendStatistical {
    static constexpr const char* xmlName = "FriendStatistical";
    int all_couples = 0;
    std::int64_t all_friends = 0;

    void describe(Fields& f);
};

} // namespace grelo
