#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using TransferTest = ServerTest;

TEST_F(TransferTest, OnlyTheNewestCodeMovesTheAccountAndOnlyOnce) {
    play("farmer");
    const std::string replaced = ok("user.issue_transfer_code").at("code");
    const std::string newest = ok("user.issue_transfer_code").at("code");
    const auto transfer = [](Device& to, const std::string& id, const std::string& code) {
        return to.send("transfer", {{"id", id}, {"code", code}}).at("res_code");
    };

    Device second(server.port()), third(server.port());
    second.login();
    third.login();
    EXPECT_EQ(transfer(device, "1001", newest), 3);
    EXPECT_EQ(transfer(second, "1001", replaced), 1);
    EXPECT_EQ(transfer(second, "42", newest), 1);
    EXPECT_EQ(transfer(second, "1001", newest), 0);
    EXPECT_EQ(transfer(third, "1001", newest), 1);

    EXPECT_EQ(second.login().at("registered"), true);
    EXPECT_EQ(device.login().at("res_code"), -35);
}

TEST_F(TransferTest, ACodeExpires) {
    play("farmer");
    const std::string issued = ok("user.issue_transfer_code").at("code");
    wait(30 * 24 * 60 * 60);
    EXPECT_EQ(code("user.get_transfer_code"), 1);

    Device second(server.port());
    second.login();
    EXPECT_EQ(second.send("transfer", {{"id", "1001"}, {"code", issued}}).at("res_code"), 2);
}

TEST_F(TransferTest, AReceiptMustBeSignedAndForThatProduct) {
    play("farmer");
    const std::string receipt = sandboxReceipt("a1", "gold_30", now());
    EXPECT_EQ(code("billing.verify", {{"id", "1"}, {"data", receipt}, {"signature", "forged"}}), 2);
    EXPECT_EQ(code("billing.verify", {{"id", "1"}, {"data", "[1"}, {"signature", "sandbox"}}), 2);
    EXPECT_EQ(code("billing.verify", {{"id", "3"}, {"data", receipt}, {"signature", "sandbox"}}), 6);
    EXPECT_EQ(code("billing.verify", {{"id", "1"}, {"data", receipt}, {"signature", "sandbox"}}), 0);
}

} // namespace
} // namespace grelo::server
