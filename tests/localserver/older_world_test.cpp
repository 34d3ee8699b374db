#include <gmock/gmock.h>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

// An older world's first start carries its rows into today's rules as the release before showed them to its players.
namespace grelo::server {
namespace {

/// 1001 proposed to neighbour 41, a close friend, 26 hours before the upgrade. Lapsed, it marries nobody and stops
/// 1001's later proposal to 1002 from nothing; still waiting, 41 answers it.
TEST(OlderWorld, AProposalThatLapsedBeforeTheUpgradeStaysLapsed) {
    struct Case {
        /// The proposal's deadline, from the upgrade.
        std::int64_t deadline;
        bool marriesTheNeighbour;
    };
    for (const Case& proposal : {Case{-2 * kHour, false}, Case{2 * kHour, true}}) {
        SCOPED_TRACE(proposal.deadline);
        SavedWorld saved("older-proposal");
        const std::int64_t upgrade = 1'800'000'000;
        saved.options.time = upgrade - 2 * kDay;
        // Later than the tests' own release by more than a wrong clock's years: a release of its own, made then.
        saved.options.releasedOn = saved.options.time;
        std::string other;
        {
            LocalServer server(saved.options);
            saved.uuid = server.control().preparePlayer("farmer");
            server.control().set("friend", {"41", "900"});
            other = server.control().preparePlayer("farmer");
            server.control().set("friend", {"1001", "900"});
        }
        {
            // As the release before left it: no proposal kept apart for the neighbours to answer.
            Database db(saved.file);
            db.run("DELETE FROM seeds WHERE name = 'proposals_to_neighbours'");
            db.script("DROP TRIGGER proposals_to_neighbours_kept; DELETE FROM proposals_to_neighbours");
            db.run("INSERT INTO proposals VALUES (1001, 41, ?, 1, ?)",
                   {upgrade + proposal.deadline, upgrade + proposal.deadline - kDay});
            if (!proposal.marriesTheNeighbour)
                db.run("INSERT INTO proposals VALUES (1001, 1002, ?, 1, ?)", {upgrade + 23 * kHour, upgrade - kHour});
        }
        saved.options.time = upgrade;
        OpenWorld world(saved);
        Device answerer(world.server.port());
        answerer.uuid = other;
        answerer.login();
        if (proposal.marriesTheNeighbour) {
            EXPECT_GE(world.device.send("user.return").at("user_param").at("couple_idx"), 0);
            continue;
        }
        const Json yes = answerer.send("friend.reply_proposal", {{"tuid", "1001"}, {"reply", "1"}});
        EXPECT_EQ(yes.at("res_code"), 0);
        EXPECT_EQ(yes.value("partner", Json::object()).value("user_id", 0), 1001);
    }
}

} // namespace
} // namespace grelo::server
