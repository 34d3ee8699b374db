#include <gmock/gmock.h>

#include <fstream>
#include <regex>

#include "localserver/server_fixture.h"
#include "support/folders.h"

namespace grelo::server {
namespace {

/// The reply keys that docs/protocol.md gives a command: the names in backticks of its row's reply column, less those
/// marked with "?" as sent only at times.
std::vector<std::string> documentedReplyKeys(const std::string& api) {
    std::ifstream in(projectFolder() / "docs/protocol.md");
    const std::string start = "| `" + api + "` |";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(start)) continue;
        // Command, fields, reply: the reply is the third cell.
        std::size_t cell = 0;
        for (int bar = 0; bar < 3; ++bar) cell = line.find('|', cell) + 1;
        const std::string reply = line.substr(cell, line.find('|', cell) - cell);
        std::vector<std::string> keys;
        static const std::regex name(R"(`(\w+)`(\?)?)");
        for (auto it = std::sregex_iterator(reply.begin(), reply.end(), name); it != std::sregex_iterator(); ++it) {
            if (!(*it)[2].matched) keys.push_back((*it)[1]);
        }
        return keys;
    }
    ADD_FAILURE() << api << " has no row in docs/protocol.md";
    return {};
}

class ProtocolDocTest : public ServerTest {};

// The document is how the client's readers and the server meet by hand: a key it spells otherwise sends a reader
// astray.
TEST_F(ProtocolDocTest, TheUsersAndInventoryTableNamesWhatTheServerSends) {
    struct Case {
        const char* api;
        Fields fields = {};
        const char* setUp = nullptr;
    };
    const Case cases[] = {
        {"user.myroom", {{"invit", "126"}}},
        {"user.return"},
        {"user.up_status", {{"str", "1"}, {"int", "0"}}, "status_points 2"},
        {"user.get_item", {{"id", "31"}}},
        {"user.lock_item", {{"kind", "1"}, {"ids[]", "1"}}},
        {"item_dictionary.get_item_data", {{"item_kind", "2"}, {"item_id", "1"}}},
        {"user.sell_crop", {{"crop", "[[1,1,1]]"}}, "give crop_b 1 1"},
        {"user.get_consume_log", {}, "give gold 10"},
    };
    play("farmer");
    for (const Case& c : cases) {
        if (c.setUp) set(c.setUp);
        const Json reply = ok(c.api, c.fields);
        for (const std::string& key : documentedReplyKeys(c.api))
            EXPECT_TRUE(reply.contains(key)) << c.api << " " << key;
    }
}

} // namespace
} // namespace grelo::server
