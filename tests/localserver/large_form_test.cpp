#include <httplib.h>

#include "localserver/core/refusal.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using Clock = std::chrono::steady_clock;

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
    using Seconds = std::chrono::duration<double>;

    /// How many times as long `body` takes as `plain`, each the fastest of a few tries, which a busy machine slows
    /// least. The tries are taken in turn, so that a load that comes and goes slows both alike.
    double timesAsLong(const std::string& plain, const std::string& body, Json& reply, std::string& said) {
        Seconds fastestPlain = Seconds::max(), fastestBody = Seconds::max();
        for (int i = 0; i < 3; ++i) {
            fastestPlain = std::min(fastestPlain, once(plain, nullptr));
            fastestBody = std::min(fastestBody, once(body, &reply));
        }
        said = fmt::format("{} s against {}", fastestBody.count(), fastestPlain.count());
        return fastestBody / fastestPlain;
    }

private:
    Seconds once(const std::string& body, Json* reply) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(std::chrono::seconds(60));
        const auto start = Clock::now();
        const auto result = client.Post("/vexo/", body, "application/x-www-form-urlencoded");
        const Seconds taken = Clock::now() - start;
        if (reply) *reply = result ? Json::parse(result->body, nullptr, false) : Json();
        return taken;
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
        std::string said;
        const double times = timesAsLong(plain, "api=data.get_data_list&item=" + shape.field, reply, said);
        const bool inside = &shape == &shapes.back();
        EXPECT_EQ(reply.value("res_code", 1), inside ? 0 : kBadRequest) << shape.name;
        EXPECT_EQ(reply.value("error", "").starts_with("item "), !inside) << shape.name;
        EXPECT_LT(times, 4) << shape.name << ": " << said;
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
        std::string said;
        const double times = timesAsLong(plain, "api=data.get_data_list&" + shape.fields, reply, said);
        EXPECT_EQ(reply.value("res_code", 1), shape.answered ? 0 : kBadRequest) << shape.name;
        EXPECT_EQ(reply.value("error", "").find("item") != std::string::npos, !shape.answered) << shape.name;
        EXPECT_LT(times, 4) << shape.name << ": " << said;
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
