#include "engine/io/strings.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// Texts that players write, each within every limit here. Each must come back exactly as it was written.
const std::string awkward[] = {
    "<color=#ff0000>紅</color>", "<b>粗</b>&amp;<script>x</script>", "\u202e倒過來\u202c\u200f",
    "a\x01\x1b[31mb\tc",         "🌽👩‍🌾🇹🇼e\u0301",   "'\";--\\%s{0}",
};

/// Where a text is written, and where it is read back.
struct Store {
    const char* what;
    std::function<Json(ServerTest&, const std::string&)> write;
    std::function<std::string(ServerTest&)> readBack;
    /// In UTF-16 units.
    int longest;
    /// The refusal of a text that is too long: the result code, and the reply key that says why, if any.
    int tooLong;
    const char* because;
};

class PlayerTexts : public ServerTest {
protected:
    void SetUp() override { play("married"); }

    Json send(const std::string& api, Fields fields) { return device.send(api, std::move(fields)); }
    Json read(const std::string& api, Fields fields = {}) { return ok(api, std::move(fields)); }

    int ownTopic() {
        if (topic_ == 0) topic_ = ok("board.post_topic", {{"ouid", me}, {"text", "話題"}}).at("idx");
        return topic_;
    }

    std::vector<Store> stores() {
        return {
            {"a topic",
             [](ServerTest& test, const std::string& text) {
                 return static_cast<PlayerTexts&>(test).send("board.post_topic", {{"ouid", me}, {"text", text}});
             },
             [](ServerTest& test) {
                 auto& self = static_cast<PlayerTexts&>(test);
                 const Json topics = self.read("board.topic_list").at("topics");
                 return self.read("board.topic", {{"topic", std::to_string(topics.at(0).at("idx").get<int>())}})
                     .at("topic")
                     .at("text")
                     .get<std::string>();
             },
             200, 5, "text_error"},
            {"a reply",
             [](ServerTest& test, const std::string& text) {
                 auto& self = static_cast<PlayerTexts&>(test);
                 return self.send("board.post_reply", {{"topic", std::to_string(self.ownTopic())}, {"text", text}});
             },
             [](ServerTest& test) {
                 auto& self = static_cast<PlayerTexts&>(test);
                 return self.read("board.topic", {{"topic", std::to_string(self.ownTopic())}})
                     .at("replies")
                     .at(0)
                     .at("text")
                     .get<std::string>();
             },
             200, 7, "text_error"},
            {"a greeting",
             [](ServerTest& test, const std::string& text) {
                 return static_cast<PlayerTexts&>(test).send("user.set_comment", {{"comment", text}, {"color", "2"}});
             },
             [](ServerTest& test) {
                 return static_cast<PlayerTexts&>(test)
                     .read("user.get_profile")
                     .at("profile")
                     .at("comment")
                     .get<std::string>();
             },
             150, 1, nullptr},
            {"a chat message",
             [](ServerTest& test, const std::string& text) {
                 // At a person's pace, which the chat holds its writers to.
                 auto& self = static_cast<PlayerTexts&>(test);
                 self.wait(3);
                 return self.send("couple.chat", {{"log", "1"}, {"message", text}});
             },
             [](ServerTest& test) {
                 return static_cast<PlayerTexts&>(test)
                     .read("couple.chat", {{"log", "1"}})
                     .at("log")
                     .at(0)
                     .at("text")
                     .get<std::string>();
             },
             48, 2, "text_error"},
        };
    }

    static constexpr const char* me = "1001";

private:
    int topic_ = 0;
};

TEST_F(PlayerTexts, AwkwardTextsAreKeptAsWrittenAndComeBackWhole) {
    for (Store& store : stores()) {
        for (const std::string& text : awkward) {
            const Json reply = store.write(*this, text);
            ASSERT_EQ(reply.at("res_code"), 0) << store.what << ": " << reply;
            EXPECT_EQ(store.readBack(*this), text) << store.what;
        }
        // Bytes that are no UTF-8 are stored mended, so that no later reply carries them.
        ASSERT_EQ(store
                      .write(*this,
                             "a\xFF"
                             "b")
                      .at("res_code"),
                  0)
            << store.what;
        EXPECT_EQ(store.readBack(*this), "a\uFFFDb") << store.what;
    }
}

TEST_F(PlayerTexts, TooLongIsCountedInUtf16UnitsAndRefusedWithNothingStored) {
    const auto repeated = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    for (Store& store : stores()) {
        // A Chinese character is one unit and three bytes, an emoji two units and four bytes.
        const std::string most = repeated("農", store.longest - 2) + "🌽";
        ASSERT_EQ(store.write(*this, most).at("res_code"), 0) << store.what;
        for (const std::string& text : {most + "a", repeated("農", store.longest + 1), std::string(10'000, 'a')}) {
            const Json reply = store.write(*this, text);
            EXPECT_EQ(reply.at("res_code"), store.tooLong) << store.what;
            if (store.because) EXPECT_EQ(reply.at(store.because), 2) << store.what;
            EXPECT_EQ(store.readBack(*this), most) << store.what;
        }
    }
}

TEST_F(PlayerTexts, TextsOfOnlyHiddenCharactersOrBlanksAreEmpty) {
    const std::string blank[] = {"\u200B\u200B",       " \u3000 ",       "\u3164\u00A0", "\u202E\u2066\uFEFF",
                                 "\u0E49\u0E4A\u0E31", " \u0301\u0301 ", "\u05B7\u05BC", "\u094D\u20DD"};
    for (Store& store : stores()) {
        for (const std::string& text : blank) {
            const Json reply = store.write(*this, text);
            EXPECT_EQ(reply.at("res_code"), store.tooLong) << store.what;
            // The same code as a text too long, told apart by the reason.
            if (store.because) EXPECT_EQ(reply.at(store.because), 1) << store.what;
        }
    }
}

TEST_F(PlayerTexts, NamesThatHideACharacterAreRefusedByRegistrationTheCheckAndTheChange) {
    enum { kLength = 1, kCharacters = 2, kReserved = 3 };
    const std::pair<std::string, int> names[] = {
        {"\u200B\u200B", kCharacters},
        {"\u3164", kCharacters},
        {"\u00A0\u00A0", kCharacters},
        {"\u202E\u2066", kCharacters},
        {"官\u200D方", kCharacters},
        {"客\u2060服", kCharacters},
        {"\u0E49\u0E49\u0E49", kCharacters},
        {"\u0301\u0308", kCharacters},
        {"\u05B7\u05BC", kCharacters},
        {"\u094D\u20DD", kCharacters},
        {"農\uE000", kCharacters},
        {"農\uFDD0", kCharacters},
        {"農\U000E0041", kCharacters},
        // Variation selectors of each range, on characters that have no such variant, and where an emoji has none.
        {"官\uFE00方", kCharacters},
        {"小\uFE0F滿", kCharacters},
        {"管理\U000E0100員", kCharacters},
        {"客\U000E01EF服", kCharacters},
        {"小\u180B滿", kCharacters},
        {"小\u180F滿", kCharacters},
        {"\U0001F33D\uFE0E農", kCharacters},
        {"\u2764\uFE0F\uFE0F", kCharacters},
        {"小\u034F滿", kCharacters},
        {"\U0001F3F4\U000E0074\U000E0077\U000E007F", kCharacters},
        // More marks on one letter than are drawn, and one accent twice.
        {"a\u0301\u0302\u0303\u0304", kCharacters},
        {"e\u0301\u0301", kCharacters},
        {"攻\u20DD\u20DD", kCharacters},
        {"敵\u20DD\u20DE", kCharacters},
        {"敵\u20DE\u20DD", kCharacters},
        // A line or paragraph separator lifts the name onto a line of its own; a format character steers it.
        {"攻一\u2028", kCharacters},
        {"\u2029攻一", kCharacters},
        {"攻\uFFF9一", kCharacters},
        {"攻\u202F一", kCharacters},
        {"官方", kReserved},
        {"官\u2F45", kReserved},
        {"管\uF9E4員", kReserved},
        {"我是客服", kReserved},
        {"🌽🌽🌽🌽農", kLength},
        {"農農農農農農農農農", kLength},
        {"　", kLength},
    };
    const Json gold = status().at("gold");
    Device newcomer(server.port());
    newcomer.login();
    for (const auto& [name, reason] : names) {
        for (const Json& reply : {send("check_name", {{"name", name}}), registerNewcomer(newcomer, name),
                                  send("user.change_name", {{"name", name}})}) {
            EXPECT_EQ(reply.at("res_code"), 2) << name;
            EXPECT_EQ(reply.value("name_error", 0), reason) << name;
        }
    }
    // Nothing refused was paid for or kept.
    EXPECT_EQ(status().at("gold"), gold);
    EXPECT_EQ(registerNewcomer(newcomer, "新芽").at("res_code"), 0);
}

TEST_F(PlayerTexts, ANameThatLooksLikeOneInUseIsTakenForItByRegistrationTheCheckAndTheChange) {
    // Each pair: a name in use, and one that a reader takes for it.
    const std::pair<std::string, std::string> names[] = {
        {"口口", "ロロ"}, {"博士", "博土"}, {"Farm0", "FarmO"}, {"Bill", "BiII"}, {"\u2764小芽", "\u2764\uFE0F小芽"},
    };
    for (const auto& [taken, alike] : names) {
        Device owner(server.port()), newcomer(server.port());
        owner.login();
        newcomer.login();
        ASSERT_EQ(registerNewcomer(owner, taken).at("res_code"), 0) << taken;
        for (const Json& reply : {send("check_name", {{"name", alike}}), registerNewcomer(newcomer, alike),
                                  send("user.change_name", {{"name", alike}})}) {
            EXPECT_EQ(reply.at("res_code"), 3) << alike;
        }
    }
    // A neighbour is called 小滿; a hidden character inside is refused, a look-alike is taken for it, and the
    // simplified form is another name.
    ASSERT_EQ(send("check_name", {{"name", "小滿"}}).at("res_code"), 3);
    EXPECT_EQ(send("user.change_name", {{"name", "小\uFEFF滿"}}).at("res_code"), 2);
    EXPECT_EQ(send("user.change_name", {{"name", "\u2F29滿"}}).at("res_code"), 3);
    EXPECT_EQ(send("check_name", {{"name", "小满"}}).at("res_code"), 0);
    for (const std::string name : {"🌽🌽🌽🌽", "農農農農農農農農", "小 禾", "❤️👍🏽", "小e\u0301", "攻\u20DD一"}) {
        EXPECT_EQ(send("check_name", {{"name", name}}).at("res_code"), 0) << name;
    }
}

TEST_F(PlayerTexts, ANameInFullwidthFormsCannotStandBesideItsPlainForm) {
    Device newcomer(server.port());
    newcomer.login();
    ASSERT_EQ(registerNewcomer(newcomer, "Ｆａｒｍ１").at("res_code"), 0);
    EXPECT_EQ(send("check_name", {{"name", "Farm1"}}).at("res_code"), 3);
    EXPECT_EQ(send("user.change_name", {{"name", "Ｆarm1"}}).at("res_code"), 3);
    EXPECT_EQ(send("check_name", {{"name", "Farm2"}}).at("res_code"), 0);
    // A change of name frees the old one and takes the new one as it looks.
    const std::string before = status().at("name");
    ASSERT_EQ(send("user.change_name", {{"name", "Farm2"}}).at("res_code"), 0);
    EXPECT_EQ(newcomer.send("check_name", {{"name", "Ｆａｒｍ２"}}).at("res_code"), 3);
    EXPECT_EQ(newcomer.send("check_name", {{"name", before}}).at("res_code"), 0);
}

TEST_F(PlayerTexts, ANameThatTheGamesFontsCannotDrawIsRefusedByRegistrationTheCheckAndTheChange) {
    const std::pair<std::string, bool> names[] = {
        {"𒀀𒀭𒂗", false},
        {"བཀྲ་ཤིས", false},
        {"ሰላም", false},
        {"ᏣᎳᎩ", false},
        {"𐀀𐀁𐀂", false},
        {"سلام", false},
        // The symbols face has these letters, but lines laid out left to right would show them reversed.
        {"שלום", false},
        {"小滿𒀀", false},
        {"稻香田園", true},
        {"さくらの", true},
        {"Zoë Café", true},
        {"農夫2026", true},
        {"👩‍🌾禾苗", true},
        {"🇹🇼1️⃣農", true},
        // Emoji sequences keep their selectors and joiners; three accents on a letter are still drawn.
        {"❤️👍🏽☺️", true},
        {"🏳️‍🌈農", true},
        {"Vi\u1EC7t", true},
        {"a\u0301\u0302\u0303", true},
    };
    for (const auto& [name, drawn] : names) {
        Device newcomer(server.port());
        newcomer.login();
        if (!drawn) {
            for (const Json& reply : {send("check_name", {{"name", name}}), registerNewcomer(newcomer, name),
                                      send("user.change_name", {{"name", name}})}) {
                EXPECT_EQ(reply.at("res_code"), 2) << name;
                EXPECT_EQ(reply.value("name_error", 0), 2) << name;
            }
            continue;
        }
        EXPECT_EQ(send("check_name", {{"name", name}}).at("res_code"), 0) << name;
        EXPECT_EQ(registerNewcomer(newcomer, name).at("res_code"), 0) << name;
        // Past the characters: taken now.
        EXPECT_EQ(send("user.change_name", {{"name", name}}).at("res_code"), 3) << name;
    }
}

TEST_F(PlayerTexts, AChangeToTheNameAlreadyHeldIsRefusedBeforeTheCharge) {
    set("give gold 100");
    ASSERT_EQ(send("user.change_name", {{"name", "禾苗香"}}).at("res_code"), 0);
    const Json gold = status().at("gold");
    for (const std::string name : {"禾苗香", " 禾苗香　"}) {
        EXPECT_EQ(send("user.change_name", {{"name", name}}).at("res_code"), 3) << name;
    }
    EXPECT_EQ(status().at("gold"), gold);
    EXPECT_EQ(status().at("name"), "禾苗香");
}

TEST_F(PlayerTexts, NamesRefuseMarkupAndControlsButTakeEmojiAndSearchesAnswerAnything) {
    const auto nameCode = [this](const std::string& name) { return send("check_name", {{"name", name}}); };
    EXPECT_EQ(nameCode("👩‍🌾小芽").at("res_code"), 0);
    const std::string refused[] = {"<color=#f00>紅", "a\x01b", "\xFF", std::string(10'000, 'a')};
    for (const std::string& name : refused) {
        EXPECT_NE(nameCode(name).at("res_code"), 0) << name.substr(0, 20);
    }
    // A search finds somebody or, as code 1, nobody.
    for (const std::string& words : awkward) {
        EXPECT_LE(send("friend.search", {{"name", words}}).at("res_code"), 1) << words;
        EXPECT_EQ(send("board.topic_list", {{"related", "0"}, {"text", words}}).at("res_code"), 0) << words;
    }
    EXPECT_LE(send("friend.search", {{"name", std::string(10'000, 'a')}}).at("res_code"), 1);
    EXPECT_LE(send("friend.search", {{"code", "12\u202e3"}}).at("res_code"), 1);
}

} // namespace
} // namespace grelo::server
