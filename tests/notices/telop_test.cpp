#include "game/notices/telop.h"

#include "game/ui/config_file_setting.h"
#include "support/root_test.h"

namespace grelo {
namespace {

class TelopTest : public RootTest {
protected:
    Telop& read(const char* reply) {
        auto& telop = world().scene().spawn<Telop>("Telop");
        telop.setData(Json::parse(reply));
        return telop;
    }

    static constexpr const char* texts = R"({"telop": [
        {"id": 1, "text": "never", "limit_num": 0}, {"id": 2, "text": "twice", "limit_num": 2},
        {"id": 3, "text": "always"}, {"id": 4, "text": "once", "limit_num": 1}]})";
};

TEST_F(TelopTest, TextsTakeTurnsUntilTheirLimitAndStayAwayAfterARestart) {
    Telop& telop = read(texts);
    EXPECT_EQ(telop.rewind(), "twice");
    for (const char* next : {"always", "once", "twice", "always", "always"}) EXPECT_EQ(telop.advance(), next);

    game().m_telopSettings.clear();
    ConfigFileSetting::settingFileData();
    EXPECT_EQ(read(texts).list.size(), 1u);
}

TEST_F(TelopTest, AfterARewindTheTextThatWasShownIsTheOneCounted) {
    Telop& telop = read(texts);
    telop.rewind();
    telop.advance();
    ASSERT_EQ(telop.advance(), "once");
    ASSERT_EQ(telop.rewind(), "twice");
    EXPECT_EQ(telop.advance(), "always");
    EXPECT_EQ(telop.advance(), "once");
}

TEST_F(TelopTest, AMaintenanceTextRunsAloneAndForEver) {
    Telop& telop = read(R"({"telop": [{"id": 7, "text": "news", "limit_num": 1}], "maint": "closing soon"})");
    EXPECT_EQ(telop.rewind(), "closing soon");
    EXPECT_EQ(telop.advance(), "closing soon");
    EXPECT_EQ(game().m_telopSettings.size(), 1u);
    EXPECT_EQ(read(R"({"maint": ""})").rewind(), "");
}

} // namespace
} // namespace grelo
