#include <algorithm>

#include "drive/inspect.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/home/gifts/gift_popups.h"
#include "game/home/home_screen.h"
#include "game/home/items/item_popups.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/windows/mini_message_window.h"
#include "support/game_test.h"

namespace grelo {
namespace {

/// The warehouse underneath, as far as the pop-ups see it.
class Shelf final : public WarehouseLink {
public:
    // One list records four kinds of calls in their order, told apart by range: a plain number is
    // the tab, and 100, 200 and 300 are added to the page for presents, saved valuables and
    // redraws. So 3 is the item tab read again, and 300 is page 0 drawn again.
    void reloadItems(WarehouseKind tab) override { reloads.push_back(static_cast<int>(tab)); }
    void reloadPresents(int page) override { reloads.push_back(100 + page); }
    void reloadSavedItems(int page) override { reloads.push_back(200 + page); }
    void redraw(int page) override { reloads.push_back(300 + page); }
    void leaveSelection() override {}
    // Nothing is filtered out, so a position among the shown gifts is also the position in the
    // box.
    std::vector<UserGift> shownGifts() const override { return AppFunc::getUserData().m_gift; }
    const std::vector<FriendUser>& presentSenders() const override { return senders; }
    int pageNum() const override { return 0; }
    // Because nothing more is listed, a receipt ends in a redraw, 300 in the record, and not in a
    // fetch.
    bool moreListed() const override { return false; }
    void hide() override { hidden = true; }

    std::vector<FriendUser> senders;
    std::vector<int> reloads;
    bool hidden = false;
};

// The smallest home the gift pop-ups can work with. Its way to the profile, the warehouse and the
// clothes does nothing, while the openers and sceneNum it inherits are what the tests set and
// read.
class Home final : public HomeScreen {
public:
    void showProfile() override {}
    void showWarehouse(WarehouseKind) override {}
    void showClothes() override {}
    // Finds the node that SetUp adds, so it may be called only after that node exists.
    Node& gui() override { return *world().scene().child("HomeTest"); }
};

class ItemPopupsTest : public GameTest {
protected:
    // The game has to run before there is a scene to add to, and the root gets its layer before
    // the pop-ups are built beneath it.
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
        Node& root = world().scene().addChild("HomeTest");
        root.layer = LayerName::GUI;
        items.make(root, shelf);
        gifts.make(root, shelf, home);
    }

    // Hands out the entry of the game's own table, so a change through it counts for the game too.
    // The id has to exist, because the result of the search is used without a check. Both callers
    // change the effect before they open the pop-up.
    static AppItem& supportItem(int id) {
        auto& list = AppFunc::getGameData().m_appItem;
        return *std::ranges::find(list, id, &AppItem::id);
    }

    // The pop-ups call back into the shelf and the home. Members are destroyed in reverse order,
    // so these two, declared first, outlive them.
    Shelf shelf;
    Home home;
    ItemPopups items;
    GiftPopups gifts;
};

TEST_F(ItemPopupsTest, AValuableSaleThatFailsClosesItsWarningToo) {
    // The server gets the same stock that the pop-up is told about: five of crop 25 at rank S.
    play("server set hold crop_s 5 25");
    items.myWareCrop->setItem(25, 5, false, CropRankEnum::S);
    // The refusal is armed while the warning stands, so it meets the sale confirmed there. The
    // command carries id 25, rank 3 for S and count 5. The warning must be gone while the error
    // still shows, and closing the error closes the sale as well.
    play(
        "wait idle\nshot sale-crop\ntap myHomeWarehouseCrop/yesBtn\nwait node SellFinalConfirm/yesBtn\nwait idle\n"
        "shot sale-warning\nserver refuse user.sell_crop 2\ntap SellFinalConfirm/yesBtn\n"
        "expect sent user.sell_crop crop=[[25,3,5]]\nexpect text myHomeWarehouseCrop#902\n"
        "wait no node SellFinalConfirm\nshot sale-error\ntap ErrorWnd/btn\nwait no node myHomeWarehouseCrop/yesBtn");
    // The crop tab, number 0, is read again once even though the sale failed.
    EXPECT_EQ(shelf.reloads, std::vector<int>{0});

    // The same sale again, this time accepted: the warning has to go on this path too.
    items.myWareCrop->setItem(25, 5, false, CropRankEnum::S);
    play(
        "tap myHomeWarehouseCrop/yesBtn\ntap SellFinalConfirm/yesBtn\nwait text myHomeWarehouseCrop#874\n"
        "wait no node SellFinalConfirm\nwait idle\nshot sale-done");
}

TEST_F(ItemPopupsTest, AnItemThatRestoresNoApIsUsedOneAtATime) {
    // With no AP restored, no count could fill the gap, so four held items still offer no arrow
    // and one tap uses a single item.
    supportItem(2).effect = 0;
    play("server set ap 10\nserver set hold item 4 2");
    AppFunc::player().ap = 10;
    items.myWareItem->setItem(2, 4, true);
    play(
        "wait idle\nexpect node myHomeWarehouseItem/yesBtn\nexpect no node myHomeWarehouseItem/rightBtn\n"
        "tap myHomeWarehouseItem/yesBtn\n"
        "expect sent user.use_item item=2 num=1");
}

TEST_F(ItemPopupsTest, TheUseCountRunsWithTheHeldArrowsUpToWhatFillsTheAp) {
    // The AP stands in the local player and on the server, and each has to be set by itself.
    AppFunc::player().ap = 10;
    play("server set ap 10\nserver set hold item 9 2");
    items.myWareItem->setItem(2, 9, true);
    // Nine are held, but the right arrow disappears at two, the count that fills the AP, and the
    // command carries that two.
    play(
        "wait idle\nhold myHomeWarehouseItem/rightBtn 20\nexpect no node myHomeWarehouseItem/rightBtn\n"
        "shot use-item\ntap myHomeWarehouseItem/yesBtn\nexpect sent user.use_item item=2 num=2\nwait idle");
    EXPECT_EQ(shelf.reloads, std::vector<int>{3});
}

TEST_F(ItemPopupsTest, TheCautionStandsWhenTheHeldItemsRunOutBeforeTheAp) {
    // At one AP each, the three held items give 3 and cannot fill the gap, so here the stock sets
    // the limit. The caution is absent at the starting count and appears at the end of the hold.
    supportItem(2).effect = 1;
    AppFunc::player().ap = 10;
    play("server set ap 10\nserver set hold item 3 2");
    items.myWareItem->setItem(2, 3, true);
    play(
        "wait idle\nexpect no text myHomeWarehouseItem#337\nhold myHomeWarehouseItem/rightBtn 20\n"
        "expect no node myHomeWarehouseItem/rightBtn\nexpect text myHomeWarehouseItem#337");
}

TEST_F(ItemPopupsTest, AnAvatarItemWithoutPatternsStillShowsItsPicture) {
    auto& avatars = AppFunc::getGameData().m_appAvatar;
    // Written into the shared table before the pop-up opens. The id has to be in the table, as the
    // found entry is used directly.
    std::ranges::find(avatars, 511, &AppAvatar::id)->pattern = 0;
    items.myWareConfirm->setItem(511, WarehouseKind::Avatar, 1, false, CropRankEnum::Seed, ItemKind::Avatar);
    // Zero patterns must still give picture0, but no picture1. The pop-up is closed so that the
    // next one starts afresh.
    play("wait idle\nexpect node myHomeWarehouseConfirm/picture0/imgObj\nexpect no node picture1\ntap noBtn");
    // Six patterns are numbered from 0, so picture5 is the last one to wait for.
    std::ranges::find(avatars, 511, &AppAvatar::id)->pattern = 6;
    items.myWareConfirm->setItem(511, WarehouseKind::Avatar, 2, false, CropRankEnum::Seed, ItemKind::Avatar);
    play(
        "wait idle\nexpect node picture5\nshot item-info-avatar\ntap myHomeWarehouseConfirm/yesBtn\n"
        "wait node myHomeWarehouseAvatar/yesBtn\nwait idle\nshot sale-avatar");
}

TEST_F(ItemPopupsTest, AReceivedPresentLeadsToTheThankYouAndTheReturnGift) {
    // The first of the prepared presents.
    AppFunc::getUserData().m_gift = {
        {.idx = 1, .sendUId = 42, .kind = ItemKind::CropA, .itemId = 3, .num = 4, .explain = "謝謝你上次幫我澆水！"}};
    // The sender is matched by user id: 42 here, in the present's sendUId and in setItem below.
    shelf.senders = {FriendUser{.user_id = 42, .name = "小滿", .sex = SexEnum::Woman}};
    // Status 0 together with the time of an earlier present makes the return gift ask through
    // PresentIntervalSend before it goes on.
    shelf.senders[0].presentStatus = 0;
    shelf.senders[0].present_dttm = "2025-05-14 11:40:00";
    int presentTo = 0;
    // The opener keeps a reference to the local above, so the script that sets it off has to
    // finish within this test.
    home.openers.presentSend = [&presentTo](int user) { presentTo = user; };
    play("forget sent");
    // The first argument is the position among the shown gifts, not the present's idx; the second
    // is the sender.
    gifts.myWareMove->setItem(0, 42);
    // Each pop-up leads to the next: receipt, thank-you, return gift, question about the interval.
    // The typed thanks end in an emoji, which the posted text no longer has.
    play(
        "wait idle\nshot present-receive\ntap myHomeWarehouseMove/yesBtn\nexpect sent present.receive idx=1\n"
        "wait node myHomeWarehousePresentReply/writeBtn\nwait idle\nshot present-reply\n"
        "tap myHomeWarehousePresentReply/commentBtn\ntype "
        "謝謝你送的高麗菜，明天我也送你一些好東西喔！真的真的非常感謝你😀\n"
        "tap myHomeWarehousePresentReply/writeBtn\n"
        "expect sent board.post_topic ouid=42 "
        "text=謝謝你送的高麗菜，明天我也送你一些好東西喔！真的真的非常感謝你\nwait text "
        "myHomeWarehousePresentReply#615\nwait idle\n"
        "shot present-reply-posted\ntap myHomeWarehousePresentReply/endBtn\n"
        "wait node myHomeWarehouseReturnGift/yesBtn\nwait idle\nshot return-gift\n"
        "tap myHomeWarehouseReturnGift/yesBtn\nwait node PresentIntervalSend/yesBtn\nwait idle\nshot interval-send\n"
        "tap PresentIntervalSend/yesBtn\nwait no node myHomeWarehouseReturnGift/yesBtn\nwait idle");
    EXPECT_TRUE(AppFunc::getUserData().m_gift.empty());
    // One redraw of page 0 for the whole chain; the steps after the receipt do not touch the list
    // again.
    EXPECT_EQ(shelf.reloads, std::vector<int>{300});
    EXPECT_TRUE(shelf.hidden);
    EXPECT_EQ(presentTo, 42);
    EXPECT_EQ(home.sceneNum, HomeScreen::SceneNum::WAREHOUSE);
}

// Outside the interval the yes goes straight on to the present screen, with the sound of going on after its own.
TEST_F(ItemPopupsTest, TheReturnGiftsYesSoundsBothWaysOnOutsideTheInterval) {
    FriendUser sender{.user_id = 42, .name = "小滿", .sex = SexEnum::Woman};
    // Status 1 skips the question about the interval, in contrast to the 0 of the test before.
    sender.presentStatus = 1;
    int presentTo = 0;
    home.openers.presentSend = [&presentTo](int user) { presentTo = user; };
    play("wait idle");
    gifts.myWareReturnGift->setInfo(UserGift{.idx = 1, .sendUId = 42, .itemId = 3, .num = 1}, sender);
    // The sounds so far are forgotten after the pop-up has settled, so the two counts belong to
    // this one tap.
    play(
        "wait idle\nforget heard\ntap myHomeWarehouseReturnGift/yesBtn\nexpect heard ok 1\nexpect heard tap 1\n"
        "wait no node myHomeWarehouseReturnGift/yesBtn\nwait idle");
    EXPECT_EQ(presentTo, 42);
    EXPECT_EQ(AppFunc::getGameData().m_friendPresentStatus, 1);
}

TEST_F(ItemPopupsTest, TheReturnGiftCountsTheMinuteUnderWayEvenAtTheIntervalsStart) {
    // Read from the tunables, so the expected text follows a change of the interval.
    const int interval = AppDefine::tunables().PRESENT_INTERVAL_TIME;
    // Pending traffic has to end first, because the time taken below is that of the last reply.
    play("wait idle");
    FriendUser sender{.user_id = 42, .name = "小滿", .sex = SexEnum::Woman};
    sender.presentStatus = 0;
    // Sent at the last reply: the whole interval lies ahead, and the minute under way counts on top.
    sender.present_dttm = serverClock().m_serverRequestDttm();
    gifts.myWareReturnGift->setInfo(UserGift{.idx = 1, .sendUId = 42, .itemId = 3, .num = 1}, sender);
    play("wait idle\ntap myHomeWarehouseReturnGift/yesBtn\nwait text myHomeWarehouseReturnGift#406");
    const auto* shown = drive::findNodes("explain0").at(0)->get<GUI3DTextBase>();
    // The remaining time is the full interval, and the minutes are rounded down with one added:
    // 3600 seconds would read as 61 and not 60.
    EXPECT_EQ(shown->text(), T::_("myHomeWarehouseReturnGift#406", AppDefine::PRESENT_NAME(),
                                  CommonFunc::changeSecondToHMSTime(interval), interval / 60 + 1));
    // White, as every screen that says the interval still runs.
    const auto* plate = drive::findNodes("MiniMessageWindow/parentPopBG").at(0)->get<GUI3DTextureBase>();
    EXPECT_EQ(plate->sprite().color, MiniMessageWindow::whitePlate);
}

TEST_F(ItemPopupsTest, ASelectionIsSoldInOneCommandAfterOneWarning) {
    play("server set hold object 2 5\nserver set hold object 1 6");
    // The line for id 7 has no count and must not appear in the command, which names 5 and 6.
    items.myWareSelectSalePopup->setItem(WarehouseKind::Object, {{.id = 5, .num = 2}, {.id = 6, .num = 1}, {.id = 7}});
    play(
        "wait idle\nshot multi-sale\ntap myHomeWarehouseSelectSalePopup/yesBtn\n"
        "expect sent user.sell_object item=[[5,2],[6,1]]\nwait node endBtn\nwait idle\nshot multi-sale-done\n"
        "expect text myHomeWarehouseSelectSalePopup#598\ntap endBtn");
    // One reload of the object tab, number 1, for the whole selection and not one per line.
    EXPECT_EQ(shelf.reloads, std::vector<int>{1});

    // A special crop of rank S among the lines asks once before anything goes.
    play("server set hold crop_s 2 25\nserver set hold crop_b 1 1\nforget sent");
    // The B line alone would not need the question. Once it is answered, both lines go out
    // together, with rank 1 for B and 3 for S.
    items.myWareSelectSalePopup->setItem(WarehouseKind::Crop, {{.id = 1, .rank = CropRankEnum::B, .num = 1},
                                                               {.id = 25, .rank = CropRankEnum::S, .num = 2}});
    play(
        "tap myHomeWarehouseSelectSalePopup/yesBtn\nwait node MultiSellFinalConfirm/yesBtn\nwait idle\n"
        "expect not sent user.sell_crop\nshot multi-sale-warning\ntap MultiSellFinalConfirm/yesBtn\n"
        "expect sent user.sell_crop crop=[[1,1,1],[25,3,2]]\nwait node endBtn");
}

// Thousands are not grouped, in the question nor in what the server paid.
TEST_F(ItemPopupsTest, ASaleOfThousandsWritesItsMoneyInPlainDigits) {
    play("server set hold object 30 10");
    // Thirty at 150 each come to 4500, the smallest kind of sum where a separator would show.
    items.myWareSelectSalePopup->setItem(WarehouseKind::Object, {{.id = 10, .num = 30}});
    const auto shown = [](const char* path) { return drive::findNodes(path).at(0)->get<GUI3DTextBase>()->text(); };
    play("wait idle");
    EXPECT_THAT(shown("explainText_0"), testing::HasSubstr("4500" + AppDefine::MONEY_UNIT()));
    play("tap myHomeWarehouseSelectSalePopup/yesBtn\nwait sent user.sell_object\nwait node endBtn\nwait idle");
    EXPECT_EQ(shown("explainText_1"), "賣出了30個物品，\n獲得4500" + AppDefine::MONEY_UNIT() + "！");
}

TEST_F(ItemPopupsTest, TickedPresentsThatDoNotAllFitLeaveTheRestInTheBox) {
    auto& box = AppFunc::getUserData().m_gift;
    // The box is a reference to the live list, so the removals below show in it directly.
    box = {{.idx = 1, .kind = ItemKind::CropA, .itemId = 3, .num = 4},
           {.idx = 2, .kind = ItemKind::Object, .itemId = 5, .num = 1},
           {.idx = 3, .kind = ItemKind::Item, .itemId = 1, .num = 3}};
    // These are idx values and not positions, and the command keeps the order in which they were
    // ticked.
    gifts.myWareMoveChoose->setInfo({3, 1});
    // The server confirms 3 alone, as a string, and reports that the rest did not fit. Present 1
    // was asked for as well but has to stay.
    play(
        "server patch present.receive {\"received\":[\"3\"],\"over\":true}\nwait idle\nshot present-chosen\n"
        "tap myHomeWarehouseMoveChoose/yesBtn\nexpect sent present.receive idx=3,1\n"
        "wait text myHomeWarehouseMoveChoose#475");
    // Stops the test on a wrong size, because the next line reads the second entry.
    ASSERT_EQ(box.size(), 2);
    EXPECT_EQ(box[1].idx, 2);

    // The bundle takes a page and not indexes, so it asks for the two presents left, 1 and 2. A
    // null list of received ones counts as empty.
    gifts.myWareMoveBundle->setInfo(0);
    play(
        "server patch present.receive {\"received\":null}\ntap myHomeWarehouseMoveBundle/yesBtn\n"
        "expect sent present.receive idx=1,2\nwait text myHomeWarehouseMoveBundle#512\ntap ErrorWnd/btn");
    EXPECT_EQ(box.size(), 2) << "nothing received, nothing removed";
}

TEST_F(ItemPopupsTest, SavedValuablesAreReceivedOneByOneOrAPageAtATime) {
    auto& saved = AppFunc::getUserData().m_savedItem;
    saved = {{.idx = 1, .kind = ItemKind::Gold, .num = 50, .text = "活動序號獎勵"},
             {.idx = 2, .kind = ItemKind::Object, .itemId = 10, .num = 1, .text = "比賽獎品"},
             {.idx = 3, .kind = ItemKind::Item, .itemId = 2, .num = 2, .text = "倉庫已滿時保管的物品"}};
    // Position 1 in the list is the entry with idx 2, which is what the command has to name.
    gifts.myWareValu->setItem(1);
    play(
        "wait idle\nshot valuable-one\ntap myHomeWarehouseValuables/yesBtn\n"
        "expect sent saved_item.receive idx=2\nwait text myHomeWarehouseValuables#629");
    EXPECT_EQ(saved.size(), 2);
    gifts.myWareValuBundle->setInfo(0);
    // Entries 1 and 3 are left and go in one command. The message counts entries, two, and not the
    // 50 gold and 2 items inside them.
    play(
        "wait idle\ntap myHomeWarehouseValuablesBundle/yesBtn\nexpect sent saved_item.receive idx=1,3\n"
        "wait text 領取了2個物品");
    EXPECT_TRUE(saved.empty());
    // One redraw of page 0 for the single receipt and one for the page.
    EXPECT_EQ(shelf.reloads, (std::vector<int>{300, 300}));
}

TEST_F(ItemPopupsTest, AReceiptWithoutWordsOrANameLeavesThoseLinesEmpty) {
    // A kind without a name, as the Field, and nothing written with it.
    AppFunc::getUserData().m_gift = {{.idx = 5, .kind = ItemKind::Field, .num = 1}};
    AppFunc::getUserData().m_savedItem = {{.idx = 6, .kind = ItemKind::Crop, .itemId = 1, .num = 3}};
    const auto shown = [](const std::string& path) {
        return drive::findNodes(path).at(0)->get<GUI3DTextBase>()->text();
    };
    // There is no sender, so -1 stands in place of a user id and the present counts as one without
    // a friend behind it.
    gifts.myWareMove->setItem(0, -1);
    play("wait idle");
    EXPECT_EQ(shown("myHomeWarehouseMove/explaObj"), "");
    EXPECT_EQ(shown("myHomeWarehouseMove/nameObj"), "");
    // Closed without receiving, so that the valuables open over a clear screen.
    play("tap myHomeWarehouseMove/noBtn\nwait no node myHomeWarehouseMove/yesBtn");
    gifts.myWareValu->setItem(0);
    play("wait idle");
    EXPECT_EQ(shown("myHomeWarehouseValuables/explaObj"), "");
    // The crop does have a name, so just the line for its words stays empty here, while the Field
    // above left both empty.
    EXPECT_EQ(shown("myHomeWarehouseValuables/nameObj"), CommonFunc::getItemNameWithRankUnit(ItemKind::Crop, 1));
}

TEST_F(ItemPopupsTest, AForcedPresentFromTheCardGoesOnOrPutsTheCardBack) {
    std::vector<std::string> heard;
    std::vector<bool> menu;
    // Records each request to show or hide the menu buttons, for the count at the end.
    uiHooks().showMenuButtons = [&menu](bool shown) { menu.push_back(shown); };
    // Spawned under a name of its own, which keeps its paths apart from the PresentIntervalSend
    // that the gift pop-ups use. Its host reports an open card throughout.
    auto& popup = world()
                      .scene()
                      .child("HomeTest")
                      ->spawn<PresentIntervalSend>("CardsPresentIntervalSend",
                                                   PresentIntervalSend::Host{.cardIsOpen = [] { return true; }});
    // No puts the card back and yes goes on to the present. Each writes its own word, so the list
    // shows which ran, how often and in what order.
    const CardTarget::Offer offer{.putCardBack = [&heard] { heard.push_back("card"); },
                                  .goOn = [&heard] { heard.push_back("present"); }};
    popup.openFromCard(offer);
    play("wait idle\ntap CardsPresentIntervalSend/noBtn\nwait no node CardsPresentIntervalSend/noBtn");
    // The same pop-up opens a second time with the same offer, so closing it must leave it fit for
    // use again.
    popup.openFromCard(offer);
    play("wait idle\ntap CardsPresentIntervalSend/yesBtn\nwait no node CardsPresentIntervalSend/yesBtn");
    EXPECT_EQ(heard, (std::vector<std::string>{"card", "present"}));
    EXPECT_EQ(std::ranges::count(menu, true), 0) << "the card keeps the menu hidden";
}

} // namespace
} // namespace grelo
