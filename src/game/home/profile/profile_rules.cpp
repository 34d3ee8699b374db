/*
 * Works out from two user records and a few limits which buttons a profile offers, and turns
 * stored user fields into the strings it shows. `buttons` starts from the defaults of `Buttons`
 * and fills in what the relation allows, leaving the proposal part between friends to
 * `chooseProposal`. The birthday text and the zodiac sign both go through `birthday`, so they
 * agree on the date.
 */
#include "game/home/profile/profile_rules.h"

#include <fmt/format.h>

#include "engine/io/strings.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"

namespace grelo::ProfileRules {
namespace {

bool sameDay(const DateTime& one, const DateTime& other) {
    return one.year() == other.year() && one.month() == other.month() && one.day() == other.day();
}

// -1 means no couple. Without the two tests for it, two single users would compare equal and pass
// for spouses.
bool isSpouse(const UserStatus& shown, const UserStatus& player) {
    return shown.coupleIdx != -1 && player.coupleIdx != -1 && shown.coupleIdx == player.coupleIdx;
}

// The order ranks the states: an ended proposal comes before one received, and that before one
// sent. With `sendProposeStatus` 3 and `recvProposeStatus` 1 the result is Close, not Request.
void chooseProposal(const Inputs& in, Buttons& out) {
    const UserStatus& shown = in.shown;
    if (shown.sendProposeStatus == 3 || shown.sendProposeStatus == 4) {
        out.propose = ProposeButton::Close;
        out.closeIcon = shown.sendProposeStatus == 3 ? 0 : 1;
    } else if (shown.recvProposeStatus == 1) {
        out.propose = ProposeButton::Request;
        out.proposeEffect = true;
    } else if (shown.sendProposeStatus == 1) {
        out.propose = ProposeButton::Confirm;
    } else if (shown.friendship >= in.friendshipNeed && in.player.marriyLevel >= in.marriageLevelNeed) {
        // Both limits are inclusive: with the defaults, friendship 900 and marriage level 10 offer
        // the button, 899 does not.
        out.propose = ProposeButton::Apply;
        out.proposeEffect = true;
    }
}

} // namespace

Buttons buttons(const Inputs& in) {
    const UserStatus& shown = in.shown;
    const UserStatus& player = in.player;
    Buttons out;
    out.own = shown.id == player.id;
    if (out.own) return out;

    out.black = shown.blackListFlag ? BlackButton::Sub : BlackButton::Add;
    if (shown.friendState == 1) {
        out.present = true;
        out.list = in.from == ProfileKind::Propose ? ListButton::Propose : ListButton::Friend;
        if (!isSpouse(shown, player)) {
            out.friendButton = FriendButton::Remove;
        } else if (player.divorceDttm.empty()) {
            out.divorce = UIKind::Divorce;
        } else {
            out.divorce = player.divorceUserId == player.id ? UIKind::DivorceCancel : UIKind::DivorceConfirm;
        }
        if (shown.coupleIdx == -1) chooseProposal(in, out);
        // A player in a couple loses whatever `chooseProposal` picked, so a proposal button needs
        // both users to be single.
        if (player.coupleIdx != -1) {
            out.propose = ProposeButton::None;
            out.proposeEffect = false;
        }
        const DateTime lastGood = CommonFunc::setDateTime(shown.avatarGoodDttm);
        // Compares calendar days, not 24 hours: after a good at 23:59 the button is back at 00:00
        // by the server's clock.
        out.good = !sameDay(lastGood, in.serverNow);
        return out;
    }

    out.list = in.from == ProfileKind::ApplyReply ? ListButton::ApplyReply
               : in.from == ProfileKind::Search   ? ListButton::Search
                                                  : ListButton::Friend;
    if (shown.friendState == 2) {
        out.friendButton = FriendButton::ApplyConfirm;
    } else if (!player.getTutorialFlg()) {
        out.friendButton = shown.friendState == 3 ? FriendButton::ApplyRequest : FriendButton::Apply;
    }
    // Blacklisting takes away only the plain Apply; a request already under way keeps its button.
    if (shown.blackListFlag && out.friendButton == FriendButton::Apply) out.friendButton = FriendButton::None;
    return out;
}

Greeting greeting(const UserStatus& user) {
    if (user.status == 1) return {T::_("myHomeProfile#1720"), 3};
    // Line breaks go first, so they don't count towards the limit, and a greeting made of nothing
    // else falls back to the default.
    Greeting shown{replaceAll(replaceAll(user.comment, "\r", ""), "\n", ""), user.commentColor};
    if (shown.text.empty()) shown.text = AppDefine::DEFAULT_BBSALLTATION();
    if (utf16Length(shown.text) > kGreetingLength) {
        shown.text = utf16Left(shown.text, kGreetingLength) + T::_("myHomeProfile#1751");
        shown.cut = true;
    }
    return shown;
}

DateTime birthday(const UserStatus& user) {
    // "MM-dd 00:00:00" is what a private birthday of another user looks like.
    const bool monthAndDay = user.birthDttm.size() == 14;
    // "02-29 00:00:00" has 14 characters and becomes "1988-02-29 00:00:00", which is a real date.
    return CommonFunc::setDateTime(monthAndDay ? "1988-" + user.birthDttm : user.birthDttm);
}

std::string birthdayText(const UserStatus& user) {
    const DateTime date = birthday(user);
    const std::string monthDay = fmt::format("{:02}/{:02}", date.month(), date.day());
    return user.birthPublic != 0 ? fmt::format("{:04}/{}", date.year(), monthDay) : monthDay;
}

std::string constellation(const UserStatus& user) {
    return CommonFunc::getgetConstellationName(CommonFunc::getConstellationKind(birthday(user)));
}

std::string expToNext(std::int64_t now, std::int64_t next) {
    if (next == 0) return T::_("myHomeProfile#1517");
    // 60 of 500 gives "440"; 520 of 500 gives "0" instead of "-20".
    return std::to_string(std::max<std::int64_t>(next - now, 0));
}

} // namespace grelo::ProfileRules
