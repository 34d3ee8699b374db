#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/core/date_time.h"
#include "game/data/records/outfit.h"

namespace grelo {

class UserEntryScreen;

/// The scene "UserEntry", in which a new player makes an account. It holds what has been entered so far; its five
/// screens read and write that, and hand over to each other.
class UserEntryBase final : public Component {
public:
    /// The initial outfit of the chosen sex.
    const UserWearAvatar& userWear() const { return userSex == SexEnum::Woman ? userWearWom : userWearMan; }

    bool agreementConsentFlag = false;
    std::string userName;
    /// The server refused the name at the very end.
    bool onceAgainInputNameFlag = false;
    SexEnum userSex = SexEnum::Man;
    UserWearAvatar userWearMan;
    UserWearAvatar userWearWom;
    DateTime birthDay;
    /// The year of birth is public.
    bool westernCalendarFlag = true;

    Handle<UserEntryScreen> userEntryAgreement;
    Handle<UserEntryScreen> userEntryInputName;
    Handle<UserEntryScreen> userEntrySexSelect;
    Handle<UserEntryScreen> userEntryBirthday;
    Handle<UserEntryScreen> userEntryConfirm;

private:
    void onStart() override;
    void getRequestInitAvatar(const Json& reply);
};

} // namespace grelo
