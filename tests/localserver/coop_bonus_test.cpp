#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class CoopBonus : public ServerTest {
protected:
    void SetUp() override { play("new"); }

    Json confirm() { return ok("coop.coop_bonus_confirm", {{"uid", "1001"}}); }
    /// The gift box's co-op rewards, by their texts.
    std::vector<std::string> rewards() {
        std::vector<std::string> texts;
        const Json box = ok("present.list", {{"gift", "0"}});
        for (const Json& gift : box.at("list")) {
            const std::string text = gift.at("text");
            if (text.starts_with("合作獎勵")) texts.push_back(text);
        }
        return texts;
    }
};

/// 220 points reach four ranks (20, 50, 100 and 200). A period that ends unconfirmed is paid once, named by its days:
/// at the next confirmation, or at the first points of a later period.
TEST_F(CoopBonus, APeriodThatEndedUnconfirmedIsPaidOnceNamedByItsDays) {
    const std::string end = confirm().at("ed_dttm");
    // The last day as the range writes it: 5/21, without zeros.
    const std::string days =
        std::to_string(std::stoi(end.substr(5, 2))) + "/" + std::to_string(std::stoi(end.substr(8, 2)));
    set("coop_score 220");
    wait(15 * 24 * 3600);

    const Json late = confirm();
    const std::string message = late.at("message");
    EXPECT_NE(message.find(days + "的合作點數220點，4個階段"), std::string::npos) << message;
    EXPECT_EQ(late.at("after_score"), 0) << "the running period has its own score";
    EXPECT_NE(late.at("ed_dttm"), end);
    const std::vector<std::string> paid = rewards();
    ASSERT_EQ(paid.size(), 4u);
    for (const std::string& text : paid) EXPECT_NE(text.find(days + "）"), std::string::npos) << text;

    const Json again = confirm();
    EXPECT_EQ(again.at("message").get<std::string>().find("合作點數220點"), std::string::npos);
    EXPECT_EQ(rewards().size(), 4u) << "once";

    // Unconfirmed again, and closed by the next period's first points instead.
    set("coop_score 60");
    wait(15 * 24 * 3600);
    set("coop_score 10");
    EXPECT_EQ(rewards().size(), 6u) << "ranks 1 and 2 of 60 points";
    EXPECT_EQ(confirm().at("after_score"), 10);
    EXPECT_EQ(rewards().size(), 6u);
}

} // namespace
} // namespace grelo::server
