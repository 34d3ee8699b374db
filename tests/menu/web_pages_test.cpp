/*
 * Checks the web pages shown inside the game and the windows around them: which view is visible,
 * where its area lies, what is fetched for it and what sharing hands to the platform. The fixture
 * sets a session and logs the HTTP calls, so a test can tell a request that carries the session
 * from one that does not. The page's text, the shared posts and the areas are read back from the
 * platform layer, not from the windows that asked for them.
 */
#include <gmock/gmock.h>

#include "drive/inspect.h"
#include "engine/gfx/drawable.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/net/http_client.h"
#include "game/core/app_settings.h"
#include "game/core/text.h"
#include "game/menu/agreement.h"
#include "game/menu/sns_pop.h"
#include "game/menu/web_view_base.h"
#include "game/menu/web_view_pop.h"
#include "game/net/api_request.h"
#include "game/ui/kit/ui_hooks.h"
#include "platform/recording.h"
#include "platform/web_view.h"
#include "support/folders.h"
#include "support/root_test.h"

namespace grelo {
namespace {

using testing::HasSubstr;

class WebPages : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        apiRequest().sessionId = "session=abc";
        // The observer is added after the base set-up, so calls counts only what is requested from
        // here on.
        http().observe([this](const HttpCall& call) { calls.push_back(call); });
    }

    // The page is loaded but not activated; the caller does that. The reference holds until the
    // page's node is destroyed.
    static WebViewBase& pageSaying(const char* html) {
        WebViewBase& page = WebViewBase::Instantiate(world().scene(), {0.1f, 0.1f, 0.5f, 0.5f});
        page.loadHtml(html);
        return page;
    }

    std::string shownText() {
        // Two steps let a change of the active view take effect before the text is read.
        step(2);
        return platform::visiblePageText();
    }

    platform::SharedPost tweetWithPicture(const std::string& path) {
        appManager().snsPop->openFor({"", "hello", "#tag", appSettings().serverRoot() + path}, {});
        // The picture has to be fetched before the post goes out, hence the wait; posts.at(0)
        // throws if nothing was posted.
        play("tap twitterBtn\nwait idle");
        return platform::recording().posts.at(0);
    }

    std::vector<HttpCall> calls;
};

TEST_F(WebPages, OnlyTheActiveViewShowsAndAPopUpCanCoverIt) {
    WebViewBase& first = pageSaying("first");
    WebViewBase& second = pageSaying("second");
    first.setActive(true);
    second.setActive(true);
    // By now the second view is the active one, so switching off the first must not take the
    // second away.
    first.setActive(false);
    EXPECT_THAT(shownText(), AllOf(HasSubstr("second"), Not(HasSubstr("first"))));

    uiHooks().showWebView(false);
    EXPECT_EQ(shownText(), "");
    uiHooks().showWebView(true);
    EXPECT_THAT(shownText(), HasSubstr("second"));

    // The shared pointer to the active view must be cleared along with its node, or it would point
    // at a destroyed page.
    second.node().destroy();
    EXPECT_EQ(WebViewBase::activeWebView(), nullptr);
}

TEST_F(WebPages, PlaceholdersAreFilledIn) {
    // The view is half the design wide, 0.5 x 1136 = 568, which lies within the pattern's 500 to
    // 599.
    pageSaying("__DATA_PATH__a.png __WEBVW__").setActive(true);
    EXPECT_THAT(shownText(), testing::ContainsRegex("/vexo/a.png 5[0-9][0-9]"));
}

TEST_F(WebPages, ALegalDocumentIsFetchedWithTheStartStampAndNoSession) {
    // Parts of one digit show that the stamp is joined without padding: 2024, 1, 5, 9, 3 and 7
    // give 202415937.
    game().m_StartTime = DateTime(2024, 1, 5, 9, 3, 7);
    auto& agreement = world().scene().spawn<Agreement>("Agreement");
    agreement.open();
    agreement.setInfo("terms", "userAgreement.html");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_THAT(calls[0].url, testing::EndsWith("/vexo/html/userAgreement.html?tm=202415937"));
    EXPECT_TRUE(calls[0].headers.empty());
}

// The window heads a legal document with its title, so the page does not say it again.
TEST_F(WebPages, ALegalDocumentLeavesItsTitleToTheWindow) {
    const std::pair<const char*, const char*> documents[] = {
        {"userAgreement.html", "ShortMenuSetting#1989"},
        {"actOnSettlementOfFunds.html", "ShopGold#810"},
        {"actOnSpecifiedCommercialTransactions.html", "ShopGold#811"},
    };
    for (const auto& [page, title] : documents) {
        const std::string html = readFile(projectFolder() / "assets/server/html" / page);
        // Only the text from the body on is searched, so the title may still stand in the page's
        // head. A page without that tag makes substr throw.
        EXPECT_THAT(html.substr(html.find("<body>")), testing::Not(HasSubstr(T::_(title)))) << page;
    }
}

TEST_F(WebPages, PagesStandOnTheirRectanglesOfTheDesign) {
    const auto areaOf = [](const Node& page) { return page.get<platform::WebView>()->area(); };
    // Turns margins into a rectangle counted from the lower left corner: 236, 6, 234 and 117 give
    // x 236, y 117, width 666 and height 517.
    const auto margins = [](float left, float top, float right, float bottom) {
        return Rect{left, bottom, 1136 - right - left, 640 - top - bottom};
    };
    // Each margin is cut to whole points from the unrounded rectangle.
    const Node& banner = WebViewBase::Instantiate(world().scene(), {0.2086f, 0.184f, 0.5847f, 0.8055f}).node();
    EXPECT_EQ(areaOf(banner), margins(236, 6, 234, 117));
    const Node& notice = WebViewBase::Instantiate(world().scene(), {0.01f, 0.2f, 0.9805f, 0.775f}).node();
    EXPECT_EQ(areaOf(notice), margins(11, 16, 10, 128));

    auto& agreement = world().scene().spawn<Agreement>("Agreement");
    agreement.open();
    EXPECT_EQ(areaOf(*agreement.node().FindDeep("WebViewBase")), margins(237, 68, 238, 126));

    auto& bannerPage = world().scene().spawn<WebViewPop>("WebViewPop");
    bannerPage.openPage("banner.view", LinkKind::WebView, {});
    EXPECT_EQ(areaOf(*bannerPage.node().FindDeep("WebViewBase")), margins(236, 6, 234, 117));
}

// The page is drawn above every picture, so the enlarged close button must stay wholly below it.
TEST_F(WebPages, TheLegalDocumentsCloseButtonStandsEnlargedBelowItsPage) {
    auto& agreement = world().scene().spawn<Agreement>("Agreement");
    agreement.open();
    const Node& endBtn = *agreement.node().FindDeep("endBtn");
    // The button's bounds are relative to its parent, so it is the parent's transform that takes
    // them into the scene.
    const Rect button = endBtn.parent()->worldTransform().apply(endBtn.get<Widget>()->bounds());
    const Rect page = agreement.node().FindDeep("WebViewBase")->get<platform::WebView>()->area();
    // The scene's origin is the screen's centre; the page's is its lower left corner.
    const Vec2 fromLowerLeft = button.centre() + Vec2(568, 320);
    EXPECT_NEAR(fromLowerLeft.x, 568, 0.01f);
    EXPECT_NEAR(fromLowerLeft.y, 0.14f * 640, 0.01f);
    EXPECT_NEAR(button.width, 1.3f * 170, 0.01f);
    // The button's centre lies at 89.6 and the page begins at 126, so half the button's enlarged
    // height may be 36.4 at most.
    EXPECT_LE(button.yMax() + 320, page.y);
}

TEST_F(WebPages, SharingComesBackToThePageWithoutFetchingItAgain) {
    int closed = 0;
    appManager().snsInfo = {.description = "tell them", .postText = "look"};
    appManager().webViewPop->openPage("welcome", LinkKind::WebViewSns, [&] { ++closed; });
    // Cleared while the page is open: the post must still say "look", the text that was set when
    // the page opened.
    appManager().snsInfo = {};
    play("tap popBtn\ntap lineBtn\ntap SNSPop/endBtn\nexpect tappable WebViewPop/endBtn");
    EXPECT_EQ(platform::recording().posts.at(0).text, "look");
    // One call in all, counted after the sharing window has closed, shows that the page was kept
    // and not loaded again.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_THAT(calls[0].url, testing::EndsWith("/vexo/?api=welcome"));
    EXPECT_THAT(calls[0].headers, testing::Contains(testing::Pair("Cookie", "session=abc")));

    play("tap WebViewPop/endBtn");
    EXPECT_EQ(closed, 1);

    appManager().webViewPop->openPage("welcome", LinkKind::WebView, [&] { ++closed; });
    play("expect no node popBtn\nscene Gacha\nexpect no node WebViewPop");
    // A change of scene takes the window away without running its callback, so the count stays at
    // the one close by button.
    EXPECT_EQ(closed, 1);
}

TEST_F(WebPages, TheSharingTextKeepsTheLinesItBrings) {
    const std::string line = "把農場的好消息分享給朋友吧！今天的收成特別多喔！";
    appManager().snsPop->openFor({line + "\n" + line, "look"}, {});
    play("wait idle");
    const std::vector<Node*> texts = drive::findNodes("SNSPop/explainText");
    ASSERT_EQ(texts.size(), 1u);
    const Rect bounds = texts[0]->get<Drawable>()->localBounds();
    // Two lines of 24 characters, each wider than the window's text room, and no third.
    EXPECT_GT(bounds.width, 24 * 26 * 0.9f);
    EXPECT_LT(bounds.height, 3 * 26);
}

TEST_F(WebPages, ATweetCarriesTheFetchedPicture) {
    // An HTML file serves as the picture, because the test only needs to find known text in the
    // saved file.
    const platform::SharedPost post = tweetWithPicture("html/userAgreement.html");
    EXPECT_EQ(post.text, "hello #Grelo #tag");
    EXPECT_THAT(readFile(post.picture), HasSubstr("Grelo"));
}

TEST_F(WebPages, ATweetWhosePictureFailsGoesAsTextAlone) {
    EXPECT_EQ(tweetWithPicture("image/none.png").picture, "");
    // A failed fetch must not leave a file behind in the cache either.
    EXPECT_FALSE(std::filesystem::exists(folders().cache() / "shareimage.png"));
}

} // namespace
} // namespace grelo
