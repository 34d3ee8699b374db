#include "engine/io/fields.h"

#include <gmock/gmock.h>

#include "engine/base/fault.h"
#include "engine/io/json_writer.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

enum class Rank { Seed, Good = 5 };
GRELO_ENUM_NAMES(Rank, Seed, Good)

struct Price {
    static constexpr const char* xmlName = "Price";
    std::int64_t gold = 0;

    void describe(Fields& f) { f.required("gold", gold); }
};

struct Crop {
    static constexpr const char* xmlName = "Crop";
    int id = -1;
    int growthMax = 0;
    Rank rank = Rank::Seed;
    std::string name;
    std::optional<std::string> note;
    bool locked = false;
    std::vector<int> seasons;
    std::vector<Price> prices;
    std::shared_ptr<Price> sale;
    int doubled = 0;

    void describe(Fields& f) {
        f("id", id)({"growth_max", "growthMax"}, growthMax, 7)("rank", rank)("name", name)("note", note);
        f.positive("locked", locked)("seasons", seasons)("prices", prices).jsonOnly("sale", sale);
    }
    void afterRead(const Json&) { doubled = id * 2; }
};

Json valueOf(const std::string& text) {
    return Json::parse("{\"v\":" + text + "}")["v"];
}

TEST(Json, ConvertsThroughTheTextForm) {
    for (const char* text : {"42", "\"42\"", "\" +42 \"", "42.0"}) EXPECT_EQ(valueOf(text).asInt(), 42) << text;
    for (const char* text : {"2147483648", "1.5", "\"4 2\"", "\"+-1\"", "\"\"", "true", "[1]", "null"}) {
        EXPECT_THROW(valueOf(text).asInt(), Fault) << text;
    }
    EXPECT_EQ(valueOf("9007199254740993").asInt64(), 9007199254740993);
    EXPECT_TRUE(valueOf("\" TRUE \"").asBool());
    EXPECT_THROW(valueOf("1").asBool(), Fault);
    EXPECT_EQ(valueOf("true").asText(), "True");
    EXPECT_EQ(valueOf("0.1").asText(), "0.1");
    EXPECT_EQ(valueOf("null")["deeper"].asInt(-1), -1);
    EXPECT_THROW(valueOf("5")["deeper"], Fault);
}

TEST(Json, KeepsArrivalOrderAndOutlivesItsRoot) {
    const std::string text = R"({"b":[1,"農\n",null],"a":{"on":true}})";
    std::vector<std::string> keys;
    for (const Json& member : valueOf(text)) keys.push_back(member.key());
    EXPECT_THAT(keys, ElementsAre("b", "a"));
    EXPECT_EQ(valueOf(text).dump(), text);
}

TEST(Json, RefusesMalformedAndBottomlessText) {
    for (const std::string& text : {std::string(), std::string("{\"a\":"), std::string("{} x"),
                                    std::string(100'000, '[') + std::string(100'000, ']')}) {
        EXPECT_FALSE(Json::tryParse(text));
    }
}

TEST(Fields, ReadsEveryKindFromJson) {
    const auto crop = fromJson<Crop>(Json::parse(R"({"id":"3","rank":9,"name":12,"locked":2,"seasons":[1,2],
        "prices":{"x":{"gold":8},"a":{"gold":9}},"sale":{"gold":4},"note":null})"));
    EXPECT_EQ(crop.doubled, 6);
    EXPECT_EQ(crop.rank, Rank{9});
    EXPECT_EQ(crop.name, "12");
    EXPECT_TRUE(crop.locked);
    EXPECT_FALSE(crop.note);
    EXPECT_THAT(crop.seasons, ElementsAre(1, 2));
    EXPECT_EQ(crop.prices.at(1).gold, 9);
    EXPECT_EQ(crop.sale->gold, 4);
}

TEST(Fields, AbsentKeysKeepTheValueUnlessItHasAFallback) {
    Crop crop{.id = 5, .growthMax = 1, .seasons = {1}};
    readJson(Json::parse(R"({"seasons":[2]})"), crop);
    EXPECT_EQ(crop.id, 5);
    EXPECT_EQ(crop.growthMax, 7);
    EXPECT_THAT(crop.seasons, ElementsAre(2));
}

TEST(Fields, AFaultNamesTheFieldAndKeepsEarlierRecords) {
    std::vector<Crop> crops;
    EXPECT_THAT([&] { appendJson(Json::parse(R"([{"id":1},{"prices":[{}]}])"), crops); },
                ThrowsMessage<Fault>(HasSubstr("prices: gold")));
    EXPECT_EQ(crops.size(), 1u);
    EXPECT_THROW(appendJson(Json::parse("[5]"), crops), Fault);
}

TEST(Fields, WritesTheSettingsFileFormat) {
    const std::vector<Crop> crops{{.id = 1, .rank = Rank::Good, .seasons = {4}}};
    EXPECT_EQ(toXml(crops),
              "\xEF\xBB\xBF"
              R"(<?xml version="1.0" encoding="utf-8"?>
<ArrayOfCrop xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <Crop>
    <id>1</id>
    <growthMax>0</growthMax>
    <rank>Good</rank>
    <name />
    <locked>false</locked>
    <seasons>
      <int>4</int>
    </seasons>
    <prices />
  </Crop>
</ArrayOfCrop>
)");
}

TEST(Fields, XmlGivesBackAwkwardValues) {
    for (const char* text : {"", " ", "<a> & \"b\"", "一\r\n二\t", "\x01"}) {
        const auto crop = fromXml<Crop>(toXml(Crop{.rank = Rank{77}, .note = text, .prices = {{3}}}));
        EXPECT_EQ(crop.note, text);
        EXPECT_EQ(crop.rank, Rank{77});
        EXPECT_EQ(crop.prices.at(0).gold, 3);
        EXPECT_EQ(fromXml<std::string>(toXml(std::string(text))), text);
    }
}

TEST(Fields, XmlIsReadInAnyOrderAndChecked) {
    const auto crop = fromXml<Crop>("<Crop><name>米</name><other/><rank>Good</rank></Crop>");
    EXPECT_EQ(crop.id, -1);
    EXPECT_EQ(crop.growthMax, 0);
    EXPECT_EQ(crop.rank, Rank::Good);
    for (const char* text :
         {"", "<Crop><id>1</id>", "<Price/>", "<Crop><id>x</id></Crop>", "<Crop><rank>Bad</rank></Crop>"}) {
        EXPECT_THROW(fromXml<Crop>(text), Fault) << text;
    }
}

} // namespace
} // namespace grelo
