/*
 * Puts a WebView in the world's scene, feeds it pages from stub servers or from strings, and
 * checks what it shows, which requests it sends and which taps it takes. A test usually loads a
 * page, calls settle until the load is over, and then reads the page's text, the pixels of a
 * screenshot, the requests a server got or the addresses handed to the browser. Taps and pixels
 * are worked out from the view's margins, so the pages are built from blocks of known height. The
 * splitting of text at line breaks is tested without a view.
 */
#include "platform/web_view.h"

#include "platform/fixture.h"
#include "platform/texts.h"
#include "platform/web/page_font.h"

namespace grelo::platform {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using Request = StubServer::Request;

// Tests add these margins to a position within the page to get the position on the screen, so the
// constructor and the tests must use the same values.
constexpr int sideMargin = 236;
constexpr int topMargin = 60;

std::string greenPng() {
    Image image(400, 120);
    // A pixel has four bytes. The odd ones, green and alpha, become 255 and the even ones 0, so
    // each pixel is 0, 255, 0, 255: opaque green.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = i % 2 == 1 ? 255 : 0;
    return encodePng(image);
}

// A link is a block 100 high, so stacked links can be hit by distance: 70 falls in the first, 170
// in the second and 270 in the third.
std::string link(const std::string& target) {
    return R"(<a style="display:block;height:100px" href=")" + target + R"(">連結</a>)";
}

class WebViewTest : public PlatformTest {
protected:
    WebViewTest() : view(world().scene().spawn<WebView>("view")) {
        view->setMargins(sideMargin, topMargin, sideMargin, 100);
        view->setVisible(true);
    }

    // The body runs before loading() is asked, so at least one frame passes even when nothing is
    // on its way. Each turn lets the network run first and then gives the view a frame to act on
    // what came.
    void settle() {
        do {
            http().wait(std::chrono::milliseconds(100));
            runFrames(1);
        } while (view->loading());
    }

    /// The screen point that far below the view's top edge.
    static Vec2 below(float distance) { return {sideMargin + 40, screen().size.y - topMargin - distance}; }

    Handle<WebView> view;
};

TEST_F(WebViewTest, ShowsAPageWithItsStyleSheetAndPictures) {
    server.serve("/a.png", {greenPng()});
    // The sheet imports itself, which must not keep the load from ending.
    server.serve("/html/a.css",
                 {"@import 'a.css'; .gone {display:none}"
                  ".box {border:3px dotted #F78FB3; border-radius:14px; padding:10px; background:#FFF0F5}"});
    server.serve("/html/page", {R"(<link rel="stylesheet" href="a.css"><title>題</title><script>hidden()</script>
        <img src="../a.png"><h1>春季活動 Spring</h1><p class="gone">隱藏</p>
        <div class="box">和好朋友一起種田吧！收成<b>黃金玉米</b>就能獲得「<font color="#F2785C">雙倍經驗值</font>」，詳情請見<a href="x">活動說明</a>。<br>第二行 <s>300</s> 🌽</div>
        <ul><li>每天澆水</ul><ol><li>播種<li>收成</ol><hr><table border="1"><tr><th>作物<td>玉米</table>)"});
    view->loadUrl(server.url("/html/page"), "");
    // Read before any frame has run: loadUrl puts up the notice at once.
    EXPECT_EQ(view->plainText(), texts::pageLoading);
    settle();
    // Since the text starts with the heading, neither the title nor the script's source has got
    // into it.
    EXPECT_THAT(visiblePageText(), testing::StartsWith("春季活動 Spring"));
    EXPECT_THAT(visiblePageText(), HasSubstr("收成黃金玉米就能"));
    EXPECT_THAT(visiblePageText(), testing::Not(HasSubstr("隱藏")));
    const Image image = shot("web_view");
    // Image rows count from the top, unlike the y of below(). The picture is 400 by 120 and opens
    // the page, so 100 across and 50 down lies within it.
    const std::uint8_t* pixel = image.pixel(sideMargin + 100, topMargin + 50);
    EXPECT_THAT(std::vector(pixel, pixel + 3), ElementsAre(0, 255, 0));
}

TEST_F(WebViewTest, TheSessionGoesToTheGameServerOnly) {
    StubServer other;
    other.serve("/page", {"<img src='" + server.url("/b.png") + "'>"});
    server.serve("/page", {"<img src='a.png'><img src='" + other.url("/a.png") + "'><img src='file:///etc/passwd'>"});
    for (const StubServer* origin : {&server, &other}) {
        // Both pages are loaded with the session, so what decides about the cookie is where each
        // request goes, not which page asks.
        view->loadUrl(origin->url("/page"), "sid=1");
        settle();
    }
    // This server gets /page and /a.png, and then /b.png for the other server's page. The other
    // gets /a.png and its own /page. The file picture adds no request to either.
    EXPECT_THAT(server.requests(), AllOf(testing::SizeIs(3), Each(Field(&Request::cookie, "sid=1"))));
    EXPECT_THAT(other.requests(), AllOf(testing::SizeIs(2), Each(Field(&Request::cookie, ""))));
}

TEST_F(WebViewTest, LinksOpenInTheViewOrInTheBrowser) {
    server.serve("/next", {"下一頁"});
    view->loadHtml(link("file:///etc/passwd") + link("https://example.com/") + link(server.url("/next")));
    settle();
    // The taps hit the file link, the outside link and the server's link in turn. The first must
    // leave the page in place, or the other two would find no links.
    for (const float distance : {70.0f, 170.0f, 270.0f}) tap(below(distance));
    settle();
    EXPECT_THAT(recording().openedAddresses, ElementsAre("https://example.com/"));
    EXPECT_EQ(view->plainText(), "下一頁");
}

TEST_F(WebViewTest, APageRunsNoScriptAndReachesNoLocalFile) {
    const std::filesystem::path secret = folders().data() / "secret.html";
    writeFile(secret, "秘密");
    writeFile(folders().data() / "green.png", greenPng());
    const std::string local = "file://" + secret.string();
    const std::string localPng = "file://" + (folders().data() / "green.png").string();
    server.serve("/away", {"", 302, {{"Location", local}}});
    // A base on the device is not taken, so the page's own pictures still come from its server.
    server.serve("/page", {"<base href='file://" + folders().data().string() + "/'>" +
                           link("javascript:document.write('腳本')") + link(local) +
                           "<meta http-equiv='refresh' content='0; url=" + local +
                           "'>"
                           "<link rel='stylesheet' href='" +
                           local +
                           "'>"
                           "<style>@import url('" +
                           local + "'); div { background: url('" + localPng +
                           "') }</style>"
                           "<body onload=\"document.body.innerHTML='腳本'\">"
                           "<script>document.write('腳本')</script>"
                           "<img src='green.png' onerror=\"document.write('腳本')\"><img src='" +
                           localPng +
                           "'>"
                           "<iframe src='" +
                           local + "'></iframe><object data='" + local +
                           "'></object>"
                           "<div style='height:200px'>頁面</div>"});
    view->loadUrl(server.url("/page"), "sid=1");
    settle();
    // The page's first two blocks are links: 70 hits the script address and 170 the local file.
    tap(below(70));
    tap(below(170));
    settle();
    EXPECT_THAT(view->plainText(),
                AllOf(HasSubstr("頁面"), testing::Not(HasSubstr("腳本")), testing::Not(HasSubstr("秘密"))));
    EXPECT_THAT(recording().openedAddresses, testing::IsEmpty());
    const Image image = shot("web_view_local");
    // 320 down is past the two links, where the div's background would show green if the local
    // picture were read.
    const std::uint8_t* pixel = image.pixel(sideMargin + 100, topMargin + 320);
    EXPECT_THAT(std::vector(pixel, pixel + 3), testing::Not(ElementsAre(0, 255, 0)));
    // The exact list proves two things: "green.png" was resolved against the address of the page,
    // and none of the local addresses became a request.
    EXPECT_THAT(server.requests(), ElementsAre(Field(&Request::path, "/page"), Field(&Request::path, "/green.png")));

    // Nor by a redirect from the server.
    view->loadUrl(server.url("/away"), "sid=1");
    settle();
    EXPECT_EQ(view->plainText(), texts::pageFailed);
}

TEST_F(WebViewTest, ScrollsByDragWheelAndAnchorWithinThePage) {
    std::string html = link("#end");
    for (int i = 1; i < 20; ++i) html += link("https://example.com/" + std::to_string(i));
    view->loadHtml(html + "<div id='end'></div>");
    settle();
    // The drag moves the page up by 200. The finger comes up over the link it went down on (170 +
    // 200 = 370, link 3), and that must not open it. The next tap, at 70, then lands on 270, which
    // is link 2.
    touches().press(0, below(370));
    runFrames(1);
    touches().move(0, below(170));
    runFrames(3);
    touches().release(0, below(170));
    runFrames(2);
    tap(below(70));
    // The wheel takes the page back to its top, where 70 is the "#end" link again. That one jumps
    // to the end, and 400 then falls on the last link, number 19.
    keys().onWheel(100);
    tap(below(70));
    tap(below(400));
    EXPECT_THAT(recording().openedAddresses, ElementsAre("https://example.com/2", "https://example.com/19"));
}

TEST_F(WebViewTest, APageThatFailsOrCannotBeLaidOutGivesANotice) {
    std::string bottomless;
    for (int i = 0; i < 5000; ++i) bottomless += "<span>";
    server.serve("/deep", {bottomless});
    server.serve("/wide", {"<table><tr><td colspan=50000000>a</table>"});
    const std::string addresses[] = {server.url("/missing"), server.url("/deep"), server.url("/wide"),
                                     "file:///etc/passwd"};
    // One view takes all four in turn, so a page that fails must leave it able to load the next.
    for (const std::string& address : addresses) {
        view->loadUrl(address, "");
        settle();
        EXPECT_EQ(view->plainText(), texts::pageFailed) << address;
    }
    view->loadHtml("<html style='display:table-cell !important'>表格");
    settle();
    EXPECT_EQ(view->plainText(), "表格");
}

TEST(PageText, BreaksBetweenWordsAsTheGamesOwnTextsDo) {
    // A line of a page may break between any two pieces, and within none; a function word stays with the word it
    // leans on.
    EXPECT_THAT(splitAtLineBreaks("Grelo 的世界在電腦上運作。鄰居都是虛構的角色。"),
                ElementsAre("Grelo", " ", "的", "世界", "在電腦上", "運作。", "鄰居", "都是虛構的角色。"));
    // Blanks and newlines are pieces of their own, so nothing of the input is lost.
    EXPECT_THAT(splitAtLineBreaks("不能兌換成現金。 \n"), ElementsAre("不能兌換", "成現金。", " ", "\n"));
    // An opening bracket stays with what follows it, a closing bracket and a comma with what
    // precedes them, and a number keeps its percent sign.
    EXPECT_THAT(splitAtLineBreaks("投入「許願幣」，換到100%的好運氣"),
                ElementsAre("投入", "「許願幣」，", "換", "到", "100%的", "好運氣"));
    EXPECT_THAT(splitAtLineBreaks("ok"), ElementsAre("ok"));
}

TEST_F(WebViewTest, GivesTouchesAndTheWheelBackWhenHiddenOrGone) {
    view->loadHtml("頁面");
    // Tells whether the view takes a tap at its place. Two frames let the last change take effect,
    // and the counter is reset so that it holds this tap alone. The wheel handler must be set
    // exactly while the taps are kept from the game.
    const auto coversTheGame = [this] {
        runFrames(2);
        gameTaps = 0;
        tap(below(200));
        EXPECT_EQ(static_cast<bool>(keys().onWheel), gameTaps == 0);
        return gameTaps == 0;
    };
    EXPECT_TRUE(coversTheGame());
    view->setVisible(false);
    EXPECT_FALSE(coversTheGame());
    view->setVisible(true);
    // The view itself is still set visible here, so switching off its node must be enough.
    view->node().setActive(false);
    EXPECT_FALSE(coversTheGame());
    view->node().setActive(true);
    EXPECT_TRUE(coversTheGame());
    destroy(view);
    EXPECT_FALSE(coversTheGame());
}

} // namespace
} // namespace grelo::platform
