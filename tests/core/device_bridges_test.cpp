/*
 * Checks the links between the game and the device's services: store, milestones, web analytics,
 * push messages, keyboard and clipboard. The tests call the game's side, let frames pass where an
 * answer or a sending is delayed, and read from recording() what reached the platform. Events come
 * back through an EventDispatcher, whose own rules for stopping and removing are tested first,
 * without a game. Listener notes the data of each event in the order heard, empty data included.
 */
#include <gmock/gmock.h>

#include "engine/input/keys.h"
#include "game/core/app_flyer_manager.h"
#include "game/core/google_analytics.h"
#include "game/core/in_app_purchase.h"
#include "game/core/push_notifications.h"
#include "game/core/save_keyboard_text.h"
#include "game/core/text.h"
#include "game/ui/app_manager.h"
#include "game/ui/device_messages.h"
#include "platform/push_messaging.h"
#include "platform/recording.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using platform::recording;
using testing::ElementsAre;
using Tovak::InAppPurchase;

/// Notes the events that it hears.
struct Listener : Object {
    void hear(EventArg& event) { heard.push_back(event.data); }
    EventHandler handler() { return bindTo(*this, &Listener::hear); }

    std::vector<std::string> heard;
};

class DeviceBridges : public GameTest {
protected:
    DeviceBridges() { launchEmpty(); }
};

TEST(EventDispatcher, StoppingSparesOnlyTheOwnersOtherHandlers) {
    for (const bool immediate : {false, true}) {
        Listener owner;
        Listener other;
        EventDispatcher events;
        // The stopping handler is added first, so that the two after it can show the difference:
        // stopPropagation() still lets the owner's second handler run, stopImmediatePropagation()
        // silences that one too. The owner is the object given to bindTo().
        events.addEventListener("e", bindTo(owner, [immediate](EventArg& event) {
                                    immediate ? event.stopImmediatePropagation() : event.stopPropagation();
                                }));
        events.addEventListener("e", other.handler());
        events.addEventListener("e", owner.handler());
        events.dispatchEvent("e", "x");
        EXPECT_EQ(owner.heard.empty(), immediate);
        EXPECT_TRUE(other.heard.empty());
    }
}

TEST(EventDispatcher, ChangesTakeEffectFromTheNextDispatch) {
    Listener listener;
    EventDispatcher events;
    const EventHandler handler = listener.handler();
    // A dispatch works on the handlers it began with, and each removal takes out one of the two
    // equal entries. So "1" is heard twice, "2" once although its entry is removed in that same
    // dispatch, and "3" not at all.
    events.addEventListener("e", bindTo(listener, [&] { events.removeEventListener("e", handler); }));
    events.addEventListener("e", handler);
    events.addEventListener("e", handler);
    for (const char* data : {"1", "2", "3"}) events.dispatchEvent("e", data);
    EXPECT_THAT(listener.heard, ElementsAre("1", "1", "2"));
}

TEST_F(DeviceBridges, AProductRequestIsAlwaysAnswered) {
    Listener products;
    Listener none;
    InAppPurchase::AndroidServiceStart();
    InAppPurchase::AddEventListener(InAppPurchase::onBILLING_RESPONSE_OK, products.handler());
    InAppPurchase::ProductRequest();
    play("wait frames 1");
    // No product was asked for, and still an empty answer comes a frame later, so a caller that
    // waits is released.
    EXPECT_THAT(products.heard, ElementsAre(""));

    InAppPurchase::AddEventListener(InAppPurchase::onRequestComplete, none.handler());
    // Now that onRequestComplete has a listener, the empty answer goes there, and the products
    // listener hears next the list of a and b.
    InAppPurchase::ProductRequest();
    InAppPurchase::AddProductId("a");
    InAppPurchase::AddProductId("b");
    InAppPurchase::ProductRequest();
    play("wait frames 1");
    EXPECT_EQ(recording().storeCalls.back(), "getPurchaseItems a;b");
    EXPECT_THAT(none.heard, ElementsAre(""));
    // The entry added at the end lacks its fields and is skipped, which leaves two products.
    const auto list = InAppPurchase::parseProducts(products.heard.at(1) + ";incomplete");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, "b");
    EXPECT_EQ(list[1].price, "0");
}

TEST_F(DeviceBridges, PassedMilestonesLeaveEveryFourthFrame) {
    AppFlyerManager& analytics = AppFlyerManager::Instance();
    analytics.playerId = [] { return 77; };
    // The new level comes first, then the one before. 20 after 20 and 10 after 30 pass nothing; 55
    // after 18 passes 20 and 50; 25 after 19 passes 20 of the other kind. That makes three events.
    analytics.LevelUp(20, 20);
    analytics.LevelUp(10, 30);
    analytics.LevelUp(55, 18);
    analytics.KLevelUp(25, 19);
    // The first event leaves in the first frame and the next in the fifth, so four frames show one
    // and five show two.
    play("wait frames 4");
    EXPECT_EQ(recording().events.size(), 1u);
    play("wait frames 1");
    EXPECT_EQ(recording().events.size(), 2u);
    play("wait frames 20");
    std::vector<std::string> sent;
    for (auto& event : recording().events)
        sent.push_back(event.customerId + " " + event.name + " " + event.values["af_level"]);
    EXPECT_THAT(sent, ElementsAre("77 af_level_achieved 20", "77 af_level_n50 50", "77 af_klevel_achieved 20"));
}

TEST_F(DeviceBridges, WebAnalyticsPassOnTheirEventsAndKeepNothing) {
    auto& holder = world().scene().spawn<CGoogleAnalytics>("GoogleAnalyticsManager");
    play("wait frames 1");
    EXPECT_EQ(holder.appname, "Grelo");
    EXPECT_EQ(holder.appversion, "3.0.4");
    holder.setUIEventTrackCategory("");
    // The prefix is put before whatever category is set, so an empty one leaves the prefix alone.
    EXPECT_EQ(holder.getEventTrackCategory(), "UI_");

    holder.autoConnect = false;
    holder.setUserId("a uuid");
    // While autoConnect is off there is no sink, even with a user set. Once it is on, the first
    // call of analytics() makes one and later calls return the same.
    EXPECT_EQ(holder.analytics(), nullptr);
    holder.autoConnect = true;
    GoogleAnalyticsForApps* sink = holder.analytics();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(holder.analytics(), sink);
    sink->TrackEvent(holder.getEventTrackCategory(), "label", "action", 1);
    holder.setAppVersion("137");
    EXPECT_EQ(holder.appversion, "137");
    EXPECT_TRUE(recording().events.empty()) << "the milestones are another service";
    ASSERT_EQ(recording().webEvents.size(), 1u);
    const platform::WebAnalyticsEvent& event = recording().webEvents[0];
    EXPECT_EQ(event.category + " " + event.label + " " + event.action + " " + std::to_string(event.value),
              "UI_ label action 1");
}

TEST_F(DeviceBridges, PushMessagesWithABodyBecomeNotifications) {
    world().scene().spawn<FireBaseObject>("push", nullptr);
    const auto& deliver = platform::pushMessaging().onMessage;
    // Without a body the message is dropped, so two notifications remain of three messages.
    deliver({.data = {{"notification_id", "1"}}});
    deliver({.data = {{"message", "hello"}, {"notification_id", "x"}}});
    deliver({.alert = {{"title", "body", "bell"}}, .data = {{"notification_id", "5"}, {"sound_name", "horn"}}});
    const auto& waiting = recording().notifications;
    ASSERT_EQ(waiting.size(), 2u);
    // The id "x" is no number, and the notification is filed under -10 with the default title.
    EXPECT_EQ(waiting.at(-10).title, T::_("FireBaseObject#23"));
    EXPECT_EQ(waiting.at(5).text, "body");
    // The sound named in the data wins over the one in the alert.
    EXPECT_EQ(waiting.at(5).sound, "horn");
}

TEST_F(DeviceBridges, TheTextOfACancelledKeyboardIsHeldOnce) {
    SaveKeyBoardText& holder = SaveKeyBoardText::Instance();
    const auto entry = platform::keyboard().open("a\nb");
    // Nothing has been cancelled yet, so this text is not kept.
    holder.setSaveText("before the cancel");
    keys().onKey({KeyEvent::Kind::Escape});
    holder.setSaveText(entry->text);
    // The first text after the cancel is the one held; a later one does not replace it.
    holder.setSaveText("later");
    // The first read hands out the held text, without its line break, and uses it up; the second
    // leaves the caller's own text as it was.
    for (const char* expected : {"ab", "own"}) {
        std::string text = "own";
        holder.setInitSaveText(text);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(DeviceBridges, CopyingAndCancellingAreConfirmed) {
    appManager().Init();
    // 40 characters: the clipboard gets them all, while the notice shows the first 38 and then its
    // own wording.
    const std::string text = std::string(38, 'a') + "bc";
    CommonFunc::setClipBoard(text);
    EXPECT_EQ(recording().clipboard, text);
    play("wait frames 10\nexpect text " + std::string(38, 'a') + T::_("CommonFunc#4546"));
    EXPECT_EQ(CommonFunc::ShowKeyBoardInputResult(std::nullopt, platform::KeyboardStatus::Canceled), "");
    play("wait frames 10\nexpect text " + T::_("CommonFunc#4791") + "\nexpect text " + T::_("CommonFunc#4797"));
}

} // namespace
} // namespace grelo
