#include <memory>
#include <string>
#include <vector>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/machine_clock.h"
#include "localserver/older_worlds.h"
#include "localserver/town.h"

// The store dates a receipt by the device's clock, the world by its own. A machine whose clock ran ahead and was set
// right, before the server started, after it or while the world slewed across a restart and a second step back,
// plays one script of purchases as a machine whose clock was right: each receipt is paid once and none is refused
// while it is fresh.
namespace grelo::server {
namespace {

/// One player's saved world on a machine, whose server stops and starts again.
class Machine {
public:
    explicit Machine(MachineClock clock) : clock_(clock), saved_("set-right-purchase", "farmer") {}

    /// The server starts as the machine's clock reads `real`; nothing is sent.
    void start(std::int64_t real) {
        server_.reset();
        saved_.options.time = clock_.reads(real);
        // Started again within one boot: its boot clock has run on.
        saved_.options.steadySeconds = real;
        server_ = std::make_unique<LocalServer>(saved_.options);
        device_ = std::make_unique<Device>(server_->port());
        device_->uuid = saved_.uuid;
        loggedIn_ = false;
        // The start's moment is the world's.
        world_ = std::max(world_, clock_.reads(real));
    }
    void stop() { server_.reset(); }
    void at(std::int64_t real) {
        real_ = real;
        server_->control().setSteady(real, 1);
        server_->control().setTime(clock_.reads(real));
    }
    /// Holds that the world's time never goes back, whatever the machine's clock did.
    Json send(const std::string& api, Fields fields = {}) {
        if (!loggedIn_) device_->login();
        loggedIn_ = true;
        Json reply = device_->send(api, std::move(fields));
        const std::int64_t world = timeOf(reply.at("request_dttm"));
        EXPECT_GE(world, world_) << api << ": the world's time went back";
        world_ = std::max(world_, world);
        return reply;
    }

    /// The store's receipt of a purchase made `ago` seconds before now, by the machine's clock.
    std::string buy(const std::string& order, std::int64_t ago = 0) {
        receipts_.push_back(sandboxReceipt(order, "gold_30", clock_.reads(real_) - ago));
        return receipts_.back();
    }
    /// Verifies `receipt`, then sends each receipt bought before it again, as a game does after a lost reply.
    void verify(const std::string& receipt) {
        codes.push_back(send("billing.verify", {{"id", "1"}, {"data", receipt}, {"signature", "sandbox"}})
                            .at("res_code")
                            .get<int>());
        EXPECT_EQ(codes.back(), 0) << "fresh: " << receipt;
        for (const std::string& earlier : receipts_) {
            if (earlier == receipt) continue;
            codes.push_back(send("billing.verify", {{"id", "1"}, {"data", earlier}, {"signature", "sandbox"}})
                                .at("res_code")
                                .get<int>());
            EXPECT_EQ(codes.back(), 4) << "paid already: " << earlier;
        }
    }
    std::int64_t gold() { return send("user.return").at("user_param").at("gold"); }
    std::size_t bought() const { return receipts_.size(); }

    std::vector<int> codes;

private:
    MachineClock clock_;
    SavedWorld saved_;
    std::unique_ptr<LocalServer> server_;
    std::unique_ptr<Device> device_;
    std::int64_t real_ = 0;
    std::int64_t world_ = 0;
    bool loggedIn_ = false;
    std::vector<std::string> receipts_;
};

enum class SetRight { BeforeAStart, AfterAStart, InASlewAcrossARestart };

/// The script, from the real moment `t`. The same receipts come under every clock: one bought nearly a week before
/// (the game kept it), one just before the clock runs ahead, one while it is ahead where the game plays then, one
/// three days old and one new after it is set right, one a day on and one once the world has met the machine.
std::vector<int> play(SetRight when, std::int64_t lead) {
    const std::int64_t t = *ServerTest::options().time;
    // A restart in a slew comes six quiet hours after the set-right; then the clock is stepped back 7 hours, past
    // the set-right, and the world slews again from where it was.
    const std::int64_t restart = t + 120 + 6 * kHour;
    MachineClock clock;
    if (lead != 0) {
        switch (when) {
        case SetRight::BeforeAStart: clock = {lead, t + 60, t + 180}; break;
        case SetRight::AfterAStart: clock = {lead, t + 90, t + 121}; break;
        case SetRight::InASlewAcrossARestart: clock = {lead, t + 60, t + 120, 7 * kHour, restart + 1}; break;
        }
    }
    Machine machine(clock);
    machine.start(t);
    machine.at(t);
    const std::int64_t gold = machine.gold();
    machine.verify(machine.buy("a week's wait", 6 * kDay + 22 * kHour));
    machine.verify(machine.buy("before"));
    std::int64_t after = 0;
    switch (when) {
    case SetRight::BeforeAStart:
        // Played ahead, stopped, set right, started.
        machine.at(t + 60);
        machine.verify(machine.buy("ahead"));
        machine.stop();
        machine.start(t + 180);
        after = t + 240;
        break;
    case SetRight::AfterAStart:
        // Stopped, run ahead, started ahead and set right before the next command.
        machine.stop();
        machine.start(t + 120);
        after = t + 180;
        break;
    case SetRight::InASlewAcrossARestart:
        machine.at(t + 60);
        machine.verify(machine.buy("ahead"));
        machine.at(t + 120);
        machine.gold();
        machine.stop();
        machine.start(restart);
        after = restart + 60;
        break;
    }
    machine.at(after);
    const Json neighbour = machine.send("user.get_profile", {{"tuid", "41"}});
    EXPECT_LE(timeOf(neighbour.at("profile").at("last_login_dttm")), timeOf(neighbour.at("request_dttm")))
        << "a neighbour was last seen no later than now";
    machine.verify(machine.buy("three days old", 3 * kDay));
    machine.verify(machine.buy("after"));
    machine.at(after + kDay);
    machine.verify(machine.buy("a day on"));
    machine.at(after + 2 * lead + 16 * kHour);
    machine.verify(machine.buy("once met"));
    EXPECT_EQ(machine.gold(), gold + 30 * static_cast<std::int64_t>(machine.bought())) << "each paid once";
    return machine.codes;
}

/// Plays the script under each lead and under a right clock.
void expectEachPaidOnce(SetRight when) {
    struct Lead {
        const char* name;
        std::int64_t seconds;
    };
    constexpr Lead kLeads[] = {{"2 s", 2},           {"1 h", kHour},         {"8 h", 8 * kHour},    {"a day", kDay},
                               {"8 days", 8 * kDay}, {"30 days", 30 * kDay}, {"a year", 365 * kDay}};
    const std::vector<int> right = play(when, 0);
    for (const Lead& lead : kLeads) {
        SCOPED_TRACE(lead.name);
        EXPECT_EQ(play(when, lead.seconds), right) << "as under a right clock";
    }
}

TEST(SetRightPurchase, EachReceiptIsPaidOnceAndNoneRefusedWhileFreshWhenTheClockIsSetRightBeforeAStart) {
    expectEachPaidOnce(SetRight::BeforeAStart);
}

TEST(SetRightPurchase, EachReceiptIsPaidOnceAndNoneRefusedWhileFreshWhenTheClockIsSetRightAfterAStart) {
    expectEachPaidOnce(SetRight::AfterAStart);
}

TEST(SetRightPurchase, EachReceiptIsPaidOnceAndNoneRefusedWhileFreshAcrossARestartInASlewAndAStepBack) {
    expectEachPaidOnce(SetRight::InASlewAcrossARestart);
}

/// A world that a release forgetting order ids opened, whose machine's clock is set back or set right across starts
/// of this release, each a minute after the last on the machine's steady clock: a receipt that release may have paid
/// and forgotten is refused as old (2), with no gold, though the clock is set back below its date, so long as the
/// machine has not read that date since; one bought under the clock as it reads is paid.
TEST(SetRightPurchase, AReceiptThatMayHaveBeenForgottenIsRefusedAndOneBoughtSinceIsPaidWhateverTheClockDid) {
    struct Receipt {
        const char* order;
        Time bought; ///< From the world's last moment, by the machine.
        int code;
    };
    struct Start {
        Time machine; ///< The machine's reading as the server starts, from the world's last moment.
        std::vector<Receipt> receipts;
    };
    const struct {
        const char* what;
        const char* fixture;
        /// Writes the clock's line and the order ids' line as an older release that kept them left them.
        void (*older)(Database&, Time last);
        std::vector<Start> starts;
    } cases[] = {
        {"paid and forgotten, sent again after a start 12 days back",
         "new-york-then-taipei-with-182f46df",
         nullptr,
         {{0, {}},
          {-12 * kDay + kHour,
           {{"forgotten", -8 * kDay, 2},
            {"bought 12 days back", -12 * kDay + kHour, 0},
            {"forgotten", -8 * kDay, 2}}}}},
        {"10 days ahead at the first start, then set right",
         "new-york-then-taipei-with-182f46df",
         nullptr,
         {{10 * kDay, {}},
          {kHour, {{"8 days before the first start", -8 * kDay, 2}, {"bought once set right", kHour, 0}}}}},
        {"a line that 8771f929 kept, first started 30 days ahead and set right while it ran",
         "pago-pago-then-athens-through-135ef0ca-through-8771f929",
         [](Database& db, Time last) {
             db.run("UPDATE world_starts SET machine = ?, world = ?", {last, last});
             db.run(
                 "REPLACE INTO settings VALUES ('world_clock', ?), ('world_slew_machine', ?), "
                 "('world_slew_world', ?), ('receipts_kept_since', ?), ('receipts_kept_since_by_the_machine', ?)",
                 {last + kHour, last - 30 * kDay + kHour, last + kHour, last, last});
         },
         {{-30 * kDay + 2 * kHour, {{"bought once set right", -30 * kDay + 2 * kHour, 0}}}}},
        // A set-right is no run through every moment: the steady clock tells the minute from 12 days.
        {"12 days back for one command and set right a minute later",
         "honolulu",
         nullptr,
         {{0, {}},
          {-12 * kDay, {{"bought 12 days back", -12 * kDay, 0}}},
          {kMinute, {{"forgotten", -8 * kDay, 2}, {"bought 12 days back", -12 * kDay, 4}}}}},
    };
    for (const auto& [what, name, older, starts] : cases) {
        SCOPED_TRACE(what);
        const Fixture fixture = fixtureNamed(name);
        Unpacked world(fixture);
        const Time last = lastWritten(world);
        if (older) {
            Database db(world.saved.file);
            older(db, last);
        }
        std::optional<Time> gold;
        int paid = 0;
        Time steady = 1000;
        for (const Start& start : starts) {
            world.saved.options.time = last + start.machine;
            world.saved.options.steadySeconds = steady += kMinute;
            world.saved.options.timeZone = fixture.zone;
            LocalServer server(world.saved.options);
            Device device(server.port());
            device.uuid = world.uuids.at(1001);
            ASSERT_EQ(device.login().at("res_code"), 0);
            const auto goldNow = [&] { return device.send("user.return").at("user_param").at("gold").get<Time>(); };
            if (!gold) gold = goldNow();
            for (const Receipt& receipt : start.receipts) {
                const std::string data = sandboxReceipt(receipt.order, "gold_30", last + receipt.bought);
                EXPECT_EQ(device.send("billing.verify", {{"id", "1"}, {"data", data}, {"signature", "sandbox"}})
                              .at("res_code"),
                          receipt.code)
                    << receipt.order;
                if (receipt.code == 0) ++paid;
            }
            EXPECT_EQ(goldNow(), *gold + 30 * paid) << "only the receipts paid";
        }
    }
}

} // namespace
} // namespace grelo::server
