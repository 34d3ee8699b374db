/*
 * Places the buttons beside the settings and help lists, and builds the support page's address
 * from the player's code, name and app version. The address is put together at the tap, from the
 * user data of that moment. What the agreement button does is up to the caller, and both pairs
 * come back as references for further adjustment.
 */
#include "game/menu/side_buttons.h"

#include "game/core/app_settings.h"
#include "game/core/define_app.h"
#include "game/data/app_user_data.h"
#include "game/ui/destinations.h"
#include "platform/browser.h"

namespace grelo {
namespace {

/// The support desk reads the whole query as one value, in a spelling of its own.
std::string escapeQuery(std::string_view query) {
    constexpr std::string_view reserved = R"(@&;:<>=?"'/\!#%+$,{}|^[]`)";
    std::string escaped;
    for (const char c : query) {
        const auto byte = static_cast<unsigned char>(c);
        // The separators are escaped as well: "pid=7&pname=Al Bo" becomes
        // "pid%3d7%26pname%3dAl+Bo". A real plus turns into %2b and so stays distinct from a
        // blank, and non-ASCII text is escaped byte by byte.
        if (byte < ' ' || byte > '~' || reserved.find(c) != reserved.npos) {
            escaped += fmt::format("%{:02x}", byte);
        } else {
            escaped += c == ' ' ? '+' : c;
        }
    }
    return escaped;
}

void OnSupport() {
    const UserStatus& user = AppFunc::getUserData().m_user;
    platform::browser().open(supportAddress(user.code, user.name));
}

} // namespace

std::string supportAddress(int code, const std::string& name) {
    const std::string query = fmt::format("pid={}&pname={}&gamever={}", code, name, AppDefine::APP_VERSION);
    return appSettings().supportPage + "?" + escapeQuery(query);
}

SupportButtons addSupportButtons(const View& screen, Action onAgreement) {
    // Made first, because the agreement button takes its size and its place from it.
    auto& supportBtn = screen.button("supportBtn", "button_188", OnSupport).at(0, 0.2f, Anchor::MiddleLeft);
    auto& agreementBtn = screen.button("userAgreementBtn", "btn_menu_011", std::move(onAgreement))
                             .sized(supportBtn.size())
                             .above(supportBtn)
                             .sound("tap");
    return {.support = supportBtn, .agreement = agreementBtn};
}

TravelButtons addTravelButtons(const View& screen) {
    auto& farmBtn = screen.button("farmBtn", "button_096", [] { goToOwnFarm(FarmType::Single); })
                        .at(1, 1, Anchor::UpperRight)
                        .sound("tap");
    auto& friendBtn = screen.button("friendBtn", "button_295", goToFriendList).at(0, 1, Anchor::UpperLeft).sound("tap");
    return {.farm = farmBtn, .friends = friendBtn};
}

} // namespace grelo
