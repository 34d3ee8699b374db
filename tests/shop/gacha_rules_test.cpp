/*
 * Checks the rules behind the gacha screen: which gachas a tab lists, which draws are offered and
 * affordable, how prizes are sorted and worded, and which pictures and files are asked for. The
 * GachaRules cases mostly build GachaInfo values by hand, change a field or two and compare the
 * result, often through a table of cases. The GachaShowTest cases run in a game started with
 * launchEmpty, and one of them fills the shared game and user data itself. Several tests go on
 * changing the same gacha, so later expectations rest on the values that earlier steps left.
 */
#include "game/shop/gacha/gacha_rules.h"

#include <gtest/gtest.h>

#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/shop/gacha/gacha_prize.h"
#include "game/shop/gacha/gacha_show.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// Sets just the fields that the tests tell gachas apart by; everything else keeps its default,
// such as an empty product list.
GachaInfo gachaOf(int id, std::string name, AvatarSexEnum sex, GachaSpecialKind special = GachaSpecialKind::Special) {
    GachaInfo gacha;
    gacha.id = id;
    gacha.name = std::move(name);
    gacha.sex = sex;
    gacha.special = special;
    return gacha;
}

// The result is a byte offset into the text as it was given, not into a narrowed copy. In UTF-8
// the last marker of the first text starts at byte 17 (6 for the name, 5 for the narrow marker, 6
// for the second name), and the wide Ａ puts B at byte 3.
TEST(GachaRules, TheSexMarkerIsFoundLastAndWidthInsensitively) {
    EXPECT_EQ(GachaRules::lastIndexWidthInsensitive("花園(男)花園(男)", "（男）"), std::string("花園(男)花園").size());
    EXPECT_EQ(GachaRules::lastIndexWidthInsensitive("ＡＢ", "B"), std::string("Ａ").size());
    EXPECT_EQ(GachaRules::lastIndexWidthInsensitive("花園", "（男）"), std::string::npos);
}

TEST(GachaRules, APartnerIsTheOtherSexVersionWhereverItsIdLies) {
    // Ids 10 and 11 are neighbours whose markers differ in width as well as in sex. Id 40 has a
    // neighbour of its own sex, and its partner lies further off at 55.
    const std::vector<GachaInfo> all = {
        gachaOf(10, "花園（男）", AvatarSexEnum::Man),   gachaOf(11, "花園(女)", AvatarSexEnum::Woman),
        gachaOf(20, "星光", AvatarSexEnum::None),        gachaOf(30, "（男）開頭", AvatarSexEnum::Man),
        gachaOf(40, "海邊（男）", AvatarSexEnum::Man),   gachaOf(41, "海邊（男）再版", AvatarSexEnum::Man),
        gachaOf(55, "海邊（女）", AvatarSexEnum::Woman),
    };
    // Reduces the answer to an id: a gacha without a sex marker gives its own id, and -1 means
    // that no partner was found.
    const auto partnerOf = [&](int id) {
        return GachaRules::searchPartner(GachaScreen::getGachaInfo(id, all), all, "（男）", "（女）").id;
    };
    EXPECT_EQ(partnerOf(10), 11);
    EXPECT_EQ(partnerOf(11), 10);
    EXPECT_EQ(partnerOf(20), 20);
    // A marker at the very start keeps the whole name, which no other gacha holds.
    EXPECT_EQ(partnerOf(30), -1);
    // The neighbouring id is of the same sex: the second pass returns the version that it found.
    EXPECT_EQ(partnerOf(40), 55);
    // An id that is not in the list goes through getGachaInfo first, and what comes back must not
    // be paired with anything.
    EXPECT_EQ(partnerOf(-1), -1);
}

TEST(GachaRules, TheTabsListAGachaForBothSexesUnderEitherAndSkipHiddenOnes) {
    std::vector<GachaInfo> all = {gachaOf(1, "a", AvatarSexEnum::Man), gachaOf(2, "b", AvatarSexEnum::None),
                                  gachaOf(3, "c", AvatarSexEnum::Woman),
                                  gachaOf(4, "d", AvatarSexEnum::None, GachaSpecialKind::Normal)};
    // Gacha 1 fits the men's tab by sex and kind, so its absence from the first list is due to
    // this field alone.
    all[0].hideEmpty = 1;
    const auto ids = [](const std::vector<GachaInfo>& list) {
        std::vector<int> found;
        for (const GachaInfo& gacha : list) found.push_back(gacha.id);
        return found;
    };
    // Gacha 2 has no sex of its own and shows under both tabs. Gacha 4 has none either, but its
    // kind keeps it out of the Special lists.
    EXPECT_EQ(ids(GachaRules::viewList(all, AvatarSexEnum::Man, GachaSpecialKind::Special)), std::vector<int>{2});
    EXPECT_EQ(ids(GachaRules::viewList(all, AvatarSexEnum::Woman, GachaSpecialKind::Special)),
              (std::vector<int>{2, 3}));
    EXPECT_EQ(ids(GachaRules::viewList(all, AvatarSexEnum::Woman, GachaSpecialKind::Normal)), std::vector<int>{4});
}

TEST(GachaRules, TheDrawButtonsFollowTheOptionsAndTickets) {
    GachaInfo gacha = gachaOf(1, "a", AvatarSexEnum::None);
    GachaProductInfo one, ten;
    one.price = 300;
    one.prizeNum = 1;
    ten.price = 50;
    ten.paymentType = 1;
    ten.prizeNum = 10;
    gacha.productList = {one, ten};
    // The first three numbers overwrite the first option's price and algt and the gacha's
    // ticketNum; algtHeld is passed to drawButtons as it is. The second option stays the same
    // throughout.
    struct Case {
        int firstPrice, firstAlgt, ticketNum, algtHeld;
        std::vector<GachaBtnKind> kinds;
    };
    // A price of 0 removes the first option's button. An option with algt adds Limit_Ticket even
    // when 0 are held, but not when algtHeld is -1, and the gacha's own tickets put Ticket in its
    // place.
    const Case cases[] = {
        {300, 0, 0, 0, {GachaBtnKind::Product_0, GachaBtnKind::Product_1}},
        {300, 1, 0, 0, {GachaBtnKind::Product_0, GachaBtnKind::Product_1, GachaBtnKind::Limit_Ticket}},
        {0, 1, 0, 3, {GachaBtnKind::Product_1, GachaBtnKind::Limit_Ticket}},
        {300, 1, 2, 3, {GachaBtnKind::Product_0, GachaBtnKind::Product_1, GachaBtnKind::Ticket}},
        {300, 1, 0, -1, {GachaBtnKind::Product_0, GachaBtnKind::Product_1}},
    };
    for (const Case& c : cases) {
        gacha.productList[0].price = c.firstPrice;
        gacha.productList[0].algt = c.firstAlgt;
        gacha.ticketNum = c.ticketNum;
        std::vector<GachaBtnKind> kinds;
        for (const auto& button : GachaRules::drawButtons(gacha, c.algtHeld)) kinds.push_back(button.kind);
        EXPECT_EQ(kinds, c.kinds) << c.firstPrice << " " << c.firstAlgt << " " << c.ticketNum << " " << c.algtHeld;
    }
    // The loop's last case left a price of 300 and algt 1 in the first option, and the checks from
    // here on build on that. The ticket button comes last in the list, hence back().
    gacha.ticketNum = 1;
    gacha.ticketId = 1006;
    EXPECT_EQ(GachaRules::drawButtons(gacha, 0).back().picture, "btn_gacha_ticket_1006_");
    // Ticket 1006 has a picture of its own, while 1001 falls back to the common one.
    gacha.ticketId = 1001;
    EXPECT_EQ(GachaRules::drawButtons(gacha, 0).back().picture, "btn_gacha_ticket_");
    gacha.ticketNum = 0;
    const auto buttons = GachaRules::drawButtons(gacha, 0);
    EXPECT_EQ(buttons[0].picture, "btn_1gacha_m_");
    // The number in the picture's name is not the number of draws: this button has 11 in its name
    // and a count of 10, which comes from prizeNum.
    EXPECT_EQ(buttons[1].picture, "btn_11gacha_");
    EXPECT_EQ(buttons[1].count, 10);
}

// The second argument of checkFirst says that the draw is paid with all-gacha tickets. The option
// needs 2 of them, so holding 1 falls short however much money and gold there is, and its price of
// 0 does not make it free.
TEST(GachaRules, AllGachaTicketDrawsCountTicketsWhateverTheOptionsCurrency) {
    GachaDrawOption free;
    free.algt = 2;
    free.price = 0;
    const GachaRules::Means poor{.money = 0, .gold = 0, .allGachaTickets = 1};
    const GachaRules::Means rich{.money = 99999, .gold = 999, .allGachaTickets = 1};
    EXPECT_EQ(GachaRules::checkFirst(free, true, poor), GachaRules::Shortage::AllGachaTickets);
    EXPECT_EQ(GachaRules::checkFirst(free, true, rich), GachaRules::Shortage::AllGachaTickets);
    EXPECT_EQ(GachaRules::checkFirst(free, true, {.allGachaTickets = 2}), GachaRules::Shortage::None);

    GachaDrawOption gold;
    gold.paymentType = 1;
    gold.price = 10;
    // Each purse is one short of the price, 9 of 10 gold and 299 of 300 money, while the other
    // currency is there in plenty or at least above the price. The shortage has to name the
    // currency that the option is paid with.
    EXPECT_EQ(GachaRules::checkFirst(gold, false, {.money = 50, .gold = 9}), GachaRules::Shortage::Gold);
    GachaDrawOption money;
    money.price = 300;
    EXPECT_EQ(GachaRules::checkFirst(money, false, {.money = 299, .gold = 999}), GachaRules::Shortage::Money);
}

TEST(GachaRules, TheSecondOfferCountsTicketsPerDrawAndTheSecondOptionsOwnCurrency) {
    GachaDrawOption first;
    first.algt = 2;
    struct Case {
        int held;
        bool limited;
        int buyAble;
        int offer;
    };
    // With 2 tickets a draw, 7 tickets give 3 draws and 25 give 12, cut to 10. 3 tickets give a
    // single draw, which is not worth a second offer, so the answer is -1. In the limited case 12
    // tickets would give 6 draws, but only 4 may still be bought.
    for (const Case& c : {Case{7, false, 0, 3}, Case{25, false, 0, 10}, Case{3, false, 0, -1}, Case{12, true, 4, 4}}) {
        EXPECT_EQ(GachaRules::secondOffer(first, nullptr, true, c.limited, c.buyAble, {.allGachaTickets = c.held}),
                  c.offer)
            << c.held;
    }

    GachaDrawOption money, gold;
    money.price = 300;
    gold.paymentType = 1;
    gold.price = 50;
    gold.name = "10次連轉";
    // The second option's price is held against the first option's currency, whatever the second is paid with.
    EXPECT_EQ(GachaRules::secondOffer(money, &gold, false, false, 0, {.money = 50, .gold = 0}), 10);
    EXPECT_EQ(GachaRules::secondOffer(money, &gold, false, false, 0, {.money = 49, .gold = 99999}), -1);
    // The number of draws is read from the option's name: "10次連轉" gave 10 above, and without a
    // number there is no offer even though the price can be paid.
    gold.name = "連轉";
    EXPECT_EQ(GachaRules::secondOffer(money, &gold, false, false, 0, {.money = 50, .gold = 50}), -1);
}

TEST(GachaRules, PrizesListNewOnesFirstThenByRarityAndPriority) {
    std::vector<GachaPrizeInfo> prizes(4);
    // Each prize remembers its starting place in `no`, so the sorted order can be read back as a
    // list of numbers.
    for (int i = 0; i < 4; ++i) prizes[static_cast<std::size_t>(i)].no = i;
    prizes[0].rarity = Raritykind::URare;
    prizes[1].rarity = Raritykind::Rare;
    prizes[1].priority = 1;
    prizes[2].rarity = Raritykind::Rare;
    prizes[2].priority = 5;
    // The window from May to June holds the date passed to the sort, May 14, which makes this
    // prize new. It has no rarity or priority set and still comes first.
    prizes[3].newStDttm = "2025-05-01 00:00:00";
    prizes[3].newEdDttm = "2025-06-01 00:00:00";
    GachaPrize::setGachaPriseNewSort(prizes, CommonFunc::setDateTime("2025-05-14 12:00:00"));
    std::vector<int> order;
    for (const GachaPrizeInfo& prize : prizes) order.push_back(prize.no);
    // After the new prize comes the URare one, and then the two Rare ones with priority 5 before
    // priority 1, so a higher priority goes first.
    EXPECT_EQ(order, (std::vector<int>{3, 0, 2, 1}));
}

TEST(GachaRules, ARepeatOffersWhatTheFirstButtonDrew) {
    GachaInfo gacha = gachaOf(1, "a", AvatarSexEnum::None);
    GachaProductInfo one, ten;
    one.price = 300;
    one.algt = 1;
    ten.price = 50;
    gacha.productList = {one, ten};
    // Starting from the first option a repeat offers both products, starting from the second just
    // that one.
    EXPECT_EQ(GachaRules::repeatOffer(gacha, GachaBtnKind::Product_0, 0).products.size(), 2u);
    EXPECT_EQ(GachaRules::repeatOffer(gacha, GachaBtnKind::Product_1, 0).products.size(), 1u);
    // Unlike drawButtons, which shows Limit_Ticket with 0 held, a repeat is offered only if a
    // ticket is left: 0 gives no offer, 1 does.
    EXPECT_FALSE(GachaRules::repeatOffer(gacha, GachaBtnKind::Limit_Ticket, 0).offered);
    EXPECT_TRUE(GachaRules::repeatOffer(gacha, GachaBtnKind::Limit_Ticket, 1).algt);
    EXPECT_FALSE(GachaRules::repeatOffer(gacha, GachaBtnKind::Ticket, 5).offered);
    // The same button was offered both products a few lines above, so the id of -1 alone withdraws
    // the offer.
    gacha.id = -1;
    EXPECT_FALSE(GachaRules::repeatOffer(gacha, GachaBtnKind::Product_0, 0).offered);
}

TEST(GachaRules, ADrawnCardAsksForTheFilesOfItsKind) {
    using enum ItemKind;
    struct Case {
        ItemKind kind;
        AvatarCategoryEnum part;
        FileCategory files;
    };
    // The part matters for Avatar, where Front and Back ask for an animation and Face for a middle
    // picture. The other kinds are listed with Face throughout. The last four kinds ask for no
    // file at all.
    const Case cases[] = {
        {Crop, AvatarCategoryEnum::Face, FileCategory::Middle},
        {Money, AvatarCategoryEnum::Face, FileCategory::Middle},
        {Gold, AvatarCategoryEnum::Face, FileCategory::Middle},
        {GachaTicket, AvatarCategoryEnum::Face, FileCategory::Middle},
        {GratuitousAlgt, AvatarCategoryEnum::Face, FileCategory::Middle},
        {ItemSet, AvatarCategoryEnum::Face, FileCategory::Middle},
        {Gold_Chip, AvatarCategoryEnum::Face, FileCategory::Middle},
        {Object, AvatarCategoryEnum::Face, FileCategory::Animation},
        {Interior, AvatarCategoryEnum::Face, FileCategory::Animation},
        {Avatar, AvatarCategoryEnum::Front, FileCategory::Animation},
        {Avatar, AvatarCategoryEnum::Back, FileCategory::Animation},
        {Avatar, AvatarCategoryEnum::Face, FileCategory::Middle},
        {PaidDiamond, AvatarCategoryEnum::Face, FileCategory::None},
        {CropS, AvatarCategoryEnum::Face, FileCategory::None},
        {OnerousAlgt, AvatarCategoryEnum::Face, FileCategory::None},
        {ResortFarm, AvatarCategoryEnum::Face, FileCategory::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GachaRules::resultFileCategory(c.kind, c.part), c.files) << static_cast<int>(c.kind);
    }
}

using GachaShowTest = GameTest;

TEST_F(GachaShowTest, TheVariantsFollowTheDrawAndTheLotteriesRollOnlyForHighPrizes) {
    launchEmpty();
    // Takes the first item of each wanted rarity, so a draw can be written as a list of rarities.
    // Each of those rarities needs at least one item, since front() on an empty list is undefined.
    const auto items = [](std::initializer_list<int> rarities) {
        std::vector<GachaResultInfo> drawn;
        for (const int rarity : rarities) drawn.push_back(GachaShow::itemsOfRarity(rarity).front());
        return drawn;
    };
    // The best rarity counts wherever it stands in the draw, here in the middle.
    EXPECT_EQ(GachaShow::choose(items({0, 2, 1}), 0, 0).bestRarity, 2);
    const GachaShow::Variants ur = GachaShow::choose(items({4}), 1, 3);
    // Rarity 4 is reported as 3, the same cap that turns a second argument of 3 into a
    // chaseProgress of 2 below.
    EXPECT_EQ(ur.bestRarity, 3);
    EXPECT_EQ(ur.chaseProgress, 1);
    EXPECT_EQ(ur.shine, 0);
    EXPECT_EQ(GachaShow::choose(items({3}), 3, 0).chaseProgress, 2);
    // An empty draw is allowed and counts as rarity 0.
    EXPECT_EQ(GachaShow::choose({}, 0, 0).bestRarity, 0);

    // Over many draws of two high prizes, both lotteries come up now and then, and never without them.
    int boxes = 0, shines = 0;
    for (int i = 0; i < 400; ++i) {
        const GachaShow::Variants v = GachaShow::choose(items({3, 4}), 0, 0);
        boxes += v.box;
        shines += v.shine;
        // Checked on every round, because a single draw could miss a box that comes up by chance.
        EXPECT_EQ(GachaShow::choose(items({2, 2}), 0, 0).box, 0);
    }
    // The limits are wide because the rolls are random: 11 to 89 boxes and 141 to 259 shines in
    // 400 draws, the latter centred on one half. If the odds change, these limits have to move
    // with them.
    EXPECT_GT(boxes, 10);
    EXPECT_LT(boxes, 90);
    EXPECT_GT(shines, 140);
    EXPECT_LT(shines, 260);
}

TEST_F(GachaShowTest, APrizesLinesFollowItsKind) {
    launchEmpty();
    AppGameData& game = AppFunc::getGameData();
    const auto object = [](int id, int harvestUp) {
        AppObject row;
        row.id = id;
        row.name = "裝飾" + std::to_string(id);
        row.harvestUp = harvestUp;
        return row;
    };
    // harvestUp is in tenths of a percent: 15 reads as 1.5%UP, 150 as 15%UP without a decimal, and
    // -50 as -5%DOWN with its sign kept. With 0 the category stands alone.
    game.m_appObject = {object(1, 15), object(2, 150), object(3, -50), object(4, 0)};
    // Set apart from the haveNum of 99 used further down, so that the 7 shown there can only come
    // from the user data.
    AppFunc::getUserData().m_algt = 7;
    const std::string category = CommonFunc::getItemKindName(ItemKind::Object, 1);
    // Were the category empty, the object without a bonus would be expected to have no text at
    // all, and a missing explanation would pass.
    ASSERT_FALSE(category.empty());
    struct Case {
        ItemKind kind;
        int id;
        int num;
        std::string explain;
    };
    const Case cases[] = {
        {ItemKind::Object, 1, 1, category + " 1.5%UP"},
        {ItemKind::Object, 2, 1, category + " 15%UP"},
        {ItemKind::Object, 3, 1, category + " -5%DOWN"},
        {ItemKind::Object, 4, 1, category},
        {ItemKind::GachaTicket, 0, 3, CommonFunc::getItemNum(ItemKind::GachaTicket, 3, 0)},
        {ItemKind::OnerousAlgt, 0, 2, CommonFunc::getItemNum(ItemKind::OnerousAlgt, 2, 0)},
        {ItemKind::Money, 0, 500, ""},
        {ItemKind::ResortFarm, 1, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GachaPrize::getGachaPrizeExplain(c.kind, c.id, c.num), c.explain) << static_cast<int>(c.kind);
    }

    // Money carries its amount in the name, and the held count stays blank although haveNum is 3.
    GachaPrizeInfo money{.kind = ItemKind::Money, .num = 500, .haveNum = 3};
    EXPECT_EQ(GachaPrize::cellTexts(money).name, CommonFunc::getItemNum(ItemKind::Money, 500, 0));
    EXPECT_EQ(GachaPrize::cellTexts(money).held, "");
    GachaPrizeInfo tickets{.kind = ItemKind::GratuitousAlgt, .haveNum = 99};
    EXPECT_EQ(GachaPrize::cellTexts(tickets).held, "7") << "the player's own all-gacha tickets";
    // Two billion still fits a 32-bit int, so what is tested is the cut to the warehouse limit and
    // not an overflow. The name is looked up by id in the table filled above.
    GachaPrizeInfo many{.kind = ItemKind::Object, .id = 1, .haveNum = 2000000000};
    EXPECT_EQ(GachaPrize::cellTexts(many).held, std::to_string(AppDefine::tunables().WAREHOUSE_ITEM_COUNT_MAX));
    EXPECT_EQ(GachaPrize::cellTexts(many).name, "裝飾1");
}

} // namespace
} // namespace grelo

namespace grelo {
namespace {

// Walks one step-up gacha through its states and then does the same with plain products. The price
// text has at most two lines, one for each of the first two options, and an option among them that
// has no price but takes tickets empties the whole text.
TEST_F(GachaShowTest, ThePriceBoxNamesTheLastStepAndTheCyclesEndAndHidesForTicketOnlyOptions) {
    launchEmpty();
    GachaInfo steps = gachaOf(3, "s", AvatarSexEnum::None);
    steps.type = GachaInfo::stepUpType;
    steps.max_step = 3;
    steps.loopLimitType = 1;
    steps.loopLimitNum = 2;
    GachaStepData one;
    one.name = "1次";
    one.paymentType = 1;
    one.price = 5;
    one.step = 1;
    steps.stepDataList = {one};
    EXPECT_EQ(GachaRules::priceText(steps), T::_("GachaMain#2109", "1次", "5", "鑽石"));
    // Step 3 equals max_step, which switches the first line from the ordinary step text to the one
    // for the last step.
    steps.stepDataList[0].step = 3;
    // The list holds its own copy of `one`, so this copy still has step 1 and not the 3 just set.
    GachaStepData two = one;
    two.paymentType = 0;
    two.price = 1200;
    two.name = "2次";
    steps.stepDataList.push_back(two);
    EXPECT_EQ(GachaRules::priceText(steps),
              T::_("GachaMain#2113", "1次", "5", "鑽石") + "\n" + T::_("GachaMain#2126", "2次", "1,200", "金幣"));
    // loopCnt now equals loopLimitNum. The ticket-only second step would empty the box, but the
    // text for the cycle's end takes precedence.
    steps.loopCnt = 2;
    steps.stepDataList[1].price = 0;
    steps.stepDataList[1].algt = 1;
    EXPECT_EQ(GachaRules::priceText(steps), T::_("GachaMain#2136")) << "the cycle's end shows even when blocked";
    // With this limit type the same counts no longer bring up the cycle's end, so the ticket-only
    // step takes effect and the text is empty.
    steps.loopLimitType = 3;
    EXPECT_EQ(GachaRules::priceText(steps), "");

    GachaInfo products = gachaOf(5, "p", AvatarSexEnum::None);
    GachaProductInfo money, ticketsOnly;
    money.name = "1次";
    money.price = 12345;
    ticketsOnly.algt = 1;
    GachaProductInfo gold = money;
    gold.name = "10次";
    gold.paymentType = 1;
    gold.price = 90;
    // In third place the ticket-only option lies beyond the two lines and changes nothing. Moved
    // up to second place below, it empties the text.
    products.productList = {money, gold, ticketsOnly};
    EXPECT_EQ(GachaRules::priceText(products), "1次12,345金幣\n10次90鑽石") << "joined with nothing; two lines at most";
    products.productList = {money, ticketsOnly};
    EXPECT_TRUE(GachaRules::priceText(products).empty());
}

TEST(GachaRules, TheTopAsksForItsPicturesByTypeSampleAndNumbers) {
    struct Case {
        int type, room, topImg, fontImg;
        bool outfit;
        bool top;
        int topStep;
        bool title;
        int titleStep;
        bool titleShown;
    };
    // Plain products ignore the image numbers and give -1 as the step; step-up gachas use them as
    // steps, and a negative one means no picture. A room of 0 or more drops the top picture, so 0
    // is a real sample and -1 means none. The title is hidden only in the first row, a plain
    // product with neither outfit nor room.
    const Case cases[] = {
        {GachaInfo::productType, -1, 4, 5, false, true, -1, true, -1, false},
        {GachaInfo::productType, -1, 4, 5, true, true, -1, true, -1, true},
        {GachaInfo::productType, 0, 4, 5, false, false, -1, true, -1, true},
        {GachaInfo::stepUpType, -1, 2, 3, true, true, 2, true, 3, true},
        {GachaInfo::stepUpType, -1, -1, -1, true, false, -1, false, -1, true},
        {GachaInfo::stepUpType, 2, 1, 0, false, false, 1, true, 0, true},
    };
    for (const Case& c : cases) {
        GachaInfo gacha = gachaOf(7, "g", AvatarSexEnum::None);
        gacha.type = c.type;
        gacha.interiorSampleId = c.room;
        gacha.topImgId = c.topImg;
        gacha.fontImgId = c.fontImg;
        if (c.outfit) gacha.outfit.itemIds = {12};
        const GachaRules::TopPictures got = GachaRules::topPictures(gacha);
        // Names the case in every message, since the checks of all the rows share the same lines.
        const std::string at = "type " + std::to_string(c.type) + " room " + std::to_string(c.room) + " top " +
                               std::to_string(c.topImg) + " font " + std::to_string(c.fontImg);
        EXPECT_EQ(got.top, c.top) << at;
        // The step is compared only if the picture is asked for, so in rows without one the step
        // in the table has no effect.
        if (got.top) EXPECT_EQ(got.topStep, c.topStep) << at;
        EXPECT_EQ(got.title, c.title) << at;
        if (got.title) EXPECT_EQ(got.titleStep, c.titleStep) << at;
        EXPECT_EQ(got.titleShown, c.titleShown) << at;
    }
}

} // namespace
} // namespace grelo
