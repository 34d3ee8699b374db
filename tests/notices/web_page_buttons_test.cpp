#include "drive/inspect.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using WebPageButtonsTest = GameTest;

Rect areaOf(const std::string& path) {
    const std::vector<Node*> nodes = drive::findNodes(path);
    if (nodes.empty()) {
        ADD_FAILURE() << "no " << path;
        return {};
    }
    const std::optional<Rect> area = drive::touchAreaOf(*nodes.front());
    if (!area) ADD_FAILURE() << path << " takes no part of the screen";
    return area.value_or(Rect{});
}

// A web page draws above everything else, and the status panel above the tall windows: a button that reaches into
// either is cut off or crowded.
TEST_F(WebPageButtonsTest, APagesButtonsStandClearOfItsWebViewAndTheStatusPanel) {
    struct Case {
        const char* steps;
        std::vector<const char*> buttons;
        bool webView = true;
    };
    const std::vector<Case> cases{
        {R"(player farmer
            include common/farm.steps
            tap menuBtn
            tap snsBtn
            wait idle
            drag BannerListWindow/row[1]/banner by 0 -220 30
            tap BannerListWindow/row[3]/banner
            wait scene Help
            wait idle
            tap help102
            wait tappable HelpDetail/endBtn)",
         {"HelpDetail/endBtn"}},
        {R"(player farmer
            server set event comeback_time 10
            include common/farm.steps
            server patch notice.text {"notice":{"link":15,"link_param":"203"}}
            tap returnTimeBtn
            wait tappable NoticeDetail/linkBtn)",
         {"NoticeDetail/endBtn", "NoticeDetail/linkBtn"}},
        {R"(player farmer
            server set event comeback_time 10
            include common/farm.steps
            server patch notice.text {"notice":{"review":1}}
            tap returnTimeBtn
            wait tappable NoticeDetail/reviewBtn)",
         {"NoticeDetail/endBtn", "NoticeDetail/reviewBtn"}},
        {R"(player farmer
            include common/farm.steps
            tap menuBtn
            tap snsBtn
            wait tappable BannerListWindow/endBtn)",
         {"BannerListWindow/endBtn"},
         false},
        {R"(player farmer
            include common/farm.steps
            include common/settings.steps
            tap ShortMenuSetting/helpBtn
            wait tappable HelpMainPopup/endBtn)",
         {"HelpMainPopup/endBtn"},
         false},
        {R"(player farmer
            include common/farm.steps
            include common/settings.steps
            tap pushBtn
            wait tappable PushNotificationPopup/endBtn)",
         {"PushNotificationPopup/endBtn"},
         false},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        play(c.steps);
        const Rect status = areaOf("ShortMenuMain/GUI/STATUS/statusBG");
        const Rect page = c.webView ? areaOf("Platform/WebView/page") : Rect{};
        for (const char* button : c.buttons) {
            SCOPED_TRACE(button);
            const Rect area = areaOf(button);
            EXPECT_FALSE(area.overlaps(status));
            EXPECT_FALSE(area.overlaps(page));
        }
    }
}

} // namespace
} // namespace grelo
