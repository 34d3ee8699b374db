/*
 * Offers to share a message on Twitter and, if the opener asks for every target, on LINE. A tweet
 * takes one of three ways: the web page when the app is not available, text alone when there is no
 * picture address, or a download followed by a post with the picture. `openFor` stores the message
 * before it opens, since `InitView` reads it.
 */
#include "game/menu/sns_pop.h"

#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/net/http_client.h"
#include "game/core/app_settings.h"
#include "game/core/text.h"
#include "platform/browser.h"
#include "platform/sharing.h"

namespace grelo {
namespace {

using platform::ShareTarget;

constexpr double pictureTimeOutSeconds = 20;

void post(ShareTarget target, std::string text, std::string picture = {}) {
    platform::sharing().post({target, std::move(text), "", std::move(picture)});
}

} // namespace

SNSPop::SNSPop() : Popup({.size = {0.47535f, 0.87291f}, .layer = LayerName::GUI}) {}

void SNSPop::openFor(Info info, Action closedByPlayer) {
    info_ = std::move(info);
    closedByPlayer_ = std::move(closedByPlayer);
    open();
}

void SNSPop::InitView(const View& view) {
    constexpr float buttonY = 0.35f;
    const bool all = info_.view == ViewBtn::All;
    view.picture("title", "parts_122").at(0.5f, 0.9f);
    // The opener breaks its own lines.
    view.text("explainText", info_.text, 52).at(0.5f, 0.75f, Anchor::UpperCenter);
    view.picture("btnBG", "parts_123").at(0.5f, buttonY);
    view.button("twitterBtn", "button_252", bind(&SNSPop::postTwitter)).at(all ? 0.35f : 0.5f, buttonY).sound("tap");
    if (all) view.button("lineBtn", "button_254", bind(&SNSPop::postLine)).at(0.65f, buttonY).sound("tap");
    view.button("endBtn", "button_193", bind(&SNSPop::OnEnd)).at(0.5f, 0.13f).sound("back");
}

void SNSPop::OnEnd() {
    Hide();
    // Emptied before it is called, so it runs once and may itself call `openFor` with a new
    // callback.
    std::exchange(closedByPlayer_, {})();
}

void SNSPop::postLine() const {
    post(ShareTarget::Line, info_.sendMessage);
}

void SNSPop::postTwitter() {
    // The hash tag follows the ending directly: "Hi", "Look" and "#farm" give "Hi Look#farm".
    const auto tweet = [this](const std::string& ending) { return info_.sendMessage + " " + ending + info_.hashTag; };
    if (!platform::sharing().isAvailable(ShareTarget::Twitter)) {
        // Encoded because an unescaped # would cut the text off as the address's fragment.
        platform::browser().open(appSettings().tweetPage + "?text=" + urlEncode(tweet(T::_("SNSPop#487"))));
    } else if (info_.imageURL.empty()) {
        post(ShareTarget::Twitter, tweet(T::_("SNSPop#484")));
    } else {
        start(shareTwitterImgFromServer(tweet(T::_("SNSPop#482")), info_.imageURL));
    }
}

// Both strings are taken by value, since the task goes on in later frames, when the caller's
// temporaries are gone.
Task SNSPop::shareTwitterImgFromServer(std::string text, std::string address) {
    const HttpTransfer fetch = http().get(std::move(address));
    const double deadline = world().time() + pictureTimeOutSeconds;
    while (!fetch.done() && world().time() < deadline) co_await nextFrame();

    std::string picture;
    // A failed, empty or late download costs only the picture; the text is posted all the same.
    if (fetch.succeeded() && !fetch.body().empty()) {
        picture = folders().cache() / "shareimage.png";
        writeFile(picture, fetch.body(), Flush::Later);
    }
    post(ShareTarget::Twitter, std::move(text), std::move(picture));
}

} // namespace grelo
