#include <httplib.h>

#include "localserver/core/refusal.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// Near the largest body the server takes, sent as it stands so that no escaping swells it.
constexpr std::size_t kFieldSize = 1'000'000;

std::string repeated(std::string_view piece, std::size_t size) {
    std::string text;
    while (text.size() + piece.size() <= size) text += piece;
    return text;
}

struct Shape {
    const char* name;
    std::string field;
};

std::vector<Shape> megabyteShapes() {
    const std::size_t half = kFieldSize / 2;
    return {
        {"small objects", "{\"1\":[" + repeated("{\"k\":1,\"i\":1},", kFieldSize - 8) + "{}]}"},
        {"deep nesting", std::string(half, '[') + std::string(half, ']')},
        {"many keys", "{" + repeated("\"1\":{},", kFieldSize - 8) + "\"2\":{}}"},
        {"numbers", "[" + repeated("1,", kFieldSize - 4) + "1]"},
        {"one long text", "{\"1\":[{\"k\":\"" + std::string(kFieldSize - 24, 'a') + "\",\"i\":1}]}"},
        {"blanks", "{" + std::string(kFieldSize - 2, ' ') + "}"},
        {"not JSON", "[" + std::string(kFieldSize - 1, 'x')},
    };
}

class LargeFormTest : public ServerTest {
protected:
    /// What `body` did beside `plain`, counted (`Work`): none of a field past the bounds reaches the parser, and the
    /// world does as much as for the plain command.
    void expectNoMoreThanPlain(const std::string& plain, const std::string& body, Json& reply, const char* name) {
        const Work quiet = once(plain, nullptr);
        const Work large = once(body, &reply);
        EXPECT_LE(large.parsed, std::int64_t{Form::kLongestJson}) << name << ": bytes parsed";
        EXPECT_LE(large.steps, 2 * quiet.steps) << name << ": " << large.steps << " steps against " << quiet.steps;
    }

private:
    Work once(const std::string& body, Json* reply) {
        server.control().takeWork();
        httplib::Client client("127.0.0.1", server.port());
        // The library gives up a write after 5 s by default, which a megabyte read by a sanitized server beside other
        // work may take.
        client.set_read_timeout(std::chrono::seconds(60));
        client.set_write_timeout(std::chrono::seconds(60));
        const auto result = client.Post("/vexo/", body, "application/x-www-form-urlencoded");
        if (reply) *reply = result ? Json::parse(result->body, nullptr, false) : Json();
        const std::vector<Work> work = server.control().takeWork();
        EXPECT_EQ(work.size(), 1u);
        return work.empty() ? Work{} : work.front();
    }
};

TEST_F(LargeFormTest, AFieldOfAMegabyteOfAnyShapeCostsNoMoreThanAPlainCommandOfItsSize) {
    // The same command with a field of that size that it does not read: sending and reading the body are alike.
    const std::string plain = "api=data.get_data_list&item={}&pad=" + std::string(kFieldSize, 'a');
    std::vector<Shape> shapes = megabyteShapes();
    // Just inside the bounds, which is answered: items of a kind no package holds, so that the parse is most of it.
    shapes.push_back({"a long list", "{\"1\":[" + repeated("{\"k\":99,\"i\":1},", 18'000) + "{\"k\":99,\"i\":1}]}"});
    for (const Shape& shape : shapes) {
        Json reply;
        expectNoMoreThanPlain(plain, "api=data.get_data_list&item=" + shape.field, reply, shape.name);
        const bool inside = &shape == &shapes.back();
        EXPECT_EQ(reply.value("res_code", 1), inside ? 0 : kBadRequest) << shape.name;
        EXPECT_EQ(reply.value("error", "").starts_with("item "), !inside) << shape.name;
    }
}

TEST_F(LargeFormTest, TheBoundsHoldForWhatTheParserReadsWhateverComesFirst) {
    const std::string plain = "api=data.get_data_list&item={}&pad=" + std::string(kFieldSize, 'a');
    const std::string objects = megabyteShapes().front().field;
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string fields;
        bool answered = false;
    };
    const Case cases[] = {
        {"a byte-order mark", "item=" + mark + objects},
        {"the mark percent-encoded", "item=%EF%BB%BF" + objects},
        {"the mark before blanks", "item=" + mark + "%20%0A%09" + objects},
        {"blanks before the mark", "item=%20" + mark + objects},
        {"a mark of UTF-16", "item=\xFF\xFE" + objects},
        {"a quoted text", "item=\"" + std::string(kFieldSize, 'a') + "\""},
        {"the mark before a quoted text", "item=" + mark + "\"" + std::string(kFieldSize, 'a') + "\""},
        {"given twice, the large one first", "item=" + mark + objects + "&item={}"},
        {"given twice, the large one last", "item={}&item=" + mark + objects, true},
        {"beside a key with brackets", "item={}&item[]=" + mark + objects, true},
    };
    for (const Case& shape : cases) {
        Json reply;
        expectNoMoreThanPlain(plain, "api=data.get_data_list&" + shape.fields, reply, shape.name);
        EXPECT_EQ(reply.value("res_code", 1), shape.answered ? 0 : kBadRequest) << shape.name;
        EXPECT_EQ(reply.value("error", "").find("item") != std::string::npos, !shape.answered) << shape.name;
    }
}

TEST_F(LargeFormTest, ALongListIsTurnedDownBeforeACommandWorksThroughIt) {
    play("farmer");
    std::string ids = "1";
    for (std::size_t id = 2; id <= Form::kMostValues + 1; ++id) ids += "," + std::to_string(id);
    for (const auto& [api, key] : {std::pair{"present.receive", "idx"}, {"notice.check_already_read", "id"}}) {
        const Json reply = device.send(api, {{key, ids}});
        EXPECT_EQ(reply.at("res_code"), kBadRequest) << api;
        EXPECT_EQ(reply.value("error", ""), std::string(key) + " holding too many values") << api;
    }
}
} // namespace
} // namespace grelo::server
