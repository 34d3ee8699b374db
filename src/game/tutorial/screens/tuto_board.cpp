/*
 * Fills a message board for the tutorial from a sample friend, without asking the server. The
 * board gets an owner, one topic by that owner, and two writers: the owner and the real player,
 * whose name, level and outfit come from the user data. The owner's looks are derived from sex and
 * name, so they agree with the other tutorial screens.
 */
#include "game/tutorial/screens/tuto_board.h"

#include <fmt/format.h>

#include "engine/io/strings.h"
#include "game/core/date_time.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/tutorial/screens/sample_users.h"

namespace grelo {
namespace {

// Pads with a zero: 7 becomes "07" and 12 stays "12".
std::string twoDigits(int value) {
    return fmt::format("{:02}", value);
}

} // namespace

BBSMain::Sample sampleBoard(const FriendUser& owner) {
    // Read once, so that the month, day, hour and minute of the topic belong to the same moment.
    const DateTime now = DateTime::now();
    BBSMain::Sample board;
    board.owner.id = owner.user_id;
    board.owner.sex = owner.sex;
    board.owner.name = owner.name;
    board.owner.comment = T::_("TutoBBS#448");
    board.owner.commentColor = 0;
    board.outfit = owner.avatar;
    // The faces that the friend list shows for the same sample friend.
    board.ownerFace = samplePortrait(owner.sex, owner.name, "TutoFriendList#1041", "TutoFriendList#1047");
    // The large figure shares the face's path but for the ending: "Image/avatar/ava/zumo_S"
    // becomes "Image/avatar/ava/zumo_L".
    board.ownerFigure = replaceAll(board.ownerFace, "_S", "_L");
    // Carries the owner's id and name, which match the first writer below.
    board.topics.push_back({.userId = owner.user_id,
                            .idx = 0,
                            .text = T::_("TutoBBS#427"),
                            .time = T::_("TutoBBS#428", twoDigits(now.month()), twoDigits(now.day()),
                                         twoDigits(now.hour()), twoDigits(now.minute())),
                            .name = owner.name});
    // The couple index is fixed at -1 and not taken from the owner, so the writer counts as
    // unmarried here.
    board.writers.push_back({.userId = owner.user_id,
                             .name = owner.name,
                             .level = owner.level,
                             .marriageLevel = owner.klevel,
                             .sex = owner.sex,
                             .friendState = 1,
                             .coupleIdx = -1,
                             .avatar = owner.avatar});
    const AppUserData& data = AppFunc::getUserData();
    const UserStatus& player = data.m_user;
    // The player is entered with the same friend state and couple index as the owner, whatever the
    // user data says about a marriage.
    board.writers.push_back({.userId = player.id,
                             .name = player.name,
                             .level = player.level,
                             .marriageLevel = player.marriyLevel,
                             .sex = player.sex,
                             .friendState = 1,
                             .coupleIdx = -1,
                             .avatar = data.m_wearAvatar});
    return board;
}

} // namespace grelo
