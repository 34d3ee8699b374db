#include <gmock/gmock.h>

#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "game/data/quest_priority.h"

namespace grelo {
namespace {

using testing::HasSubstr;

// The pin is read once, when the first keeper is made; a file that does not read is written again with no pin, so
// that its garbage does not outlive the start.
TEST(PinnedQuestFile, ADamagedOrMissingOneIsWrittenAgainWithNoPin) {
    struct Case {
        const char* contents; // null for no file
        int id;
        const char* after;
    };
    const Case cases[] = {
        {nullptr, -1, "<id>-1</id>"},
        {"", -1, "<id>-1</id>"},
        {"\x01\xff garbage", -1, "<id>-1</id>"},
        {"<QuestPriorityData><id>many</id></QuestPriorityData>", -1, "<id>-1</id>"},
        {"<QuestPriorityData><id>11</id>", -1, "<id>-1</id>"},
        {"<QuestPriorityData><id>11</id></QuestPriorityData>", 11, "<id>11</id></QuestPriorityData>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "no file");
        const TemporaryFolder folder;
        World world;
        world.provide<Folders>(folder.path());
        const std::filesystem::path file = folders().data() / "questPriorityData";
        if (c.contents) writeFile(file, c.contents);

        EXPECT_EQ(QuestPriority().getId(), c.id);
        EXPECT_EQ(QuestPriority::savedId(), c.id);
        EXPECT_THAT(tryReadFile(file).value_or("missing"), HasSubstr(c.after));
    }
}

} // namespace
} // namespace grelo
