/*
 * Shows the user agreement as a web page, with a consent switch that unlocks the way to the name
 * entry. The consent is kept in parentBase and not in this page; OnConsent flips it, and
 * setnNextBtn redraws both buttons from it.
 */
#include "game/startup/entry/user_entry_agreement.h"

#include "game/core/text.h"
#include "game/menu/web_view_base.h"
#include "game/net/command.h"

namespace grelo {
namespace {

constexpr Rect pageArea{0.2136f, 0.204f, 0.5747f, 0.7055f};

} // namespace

void UserEntryAgreement::InitView(const View& view) {
    const View window = addWindow({0.5f, 0.5f}, {0.65535f, 0.97291f});
    WebViewBase& page = WebViewBase::Instantiate(view.node(), pageArea);
    page.loadDocument("userAgreement.html");
    page.setActive(true);

    addBackButton("button_339", goTo("Title")).sound("tap");
    nextBtn = addNextButton("button_182", handOverTo(parentBase.userEntryInputName)).sound("tap");

    auto& caption = window.text("consentText", T::_("UserEntryAgreement#264"), 52).at(0.5f, 0.1f);
    consentBtn = window.faces("consentBtn", {"parts_156_0", "parts_156_1"}).leftOf(caption, 0);
    consentBtn->onTap(bind(&UserEntryAgreement::OnConsent)).sound("tap");
    // Needs both buttons to exist. It also shows a consent that parentBase already holds when the
    // page is built.
    setnNextBtn();
}

void UserEntryAgreement::OnConsent() {
    parentBase.agreementConsentFlag = !parentBase.agreementConsentFlag;
    setnNextBtn();
}

void UserEntryAgreement::setnNextBtn() {
    nextBtn->setEnabled(parentBase.agreementConsentFlag);
    // The index follows the order of the faces given in InitView: 0 without consent, 1 with it.
    consentBtn->ChangeTexture(parentBase.agreementConsentFlag ? 1 : 0);
}

} // namespace grelo
