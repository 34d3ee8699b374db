/*
 * Reads quests and their tasks for three uses: the list of current quests, a single quest, and the
 * list of finished ones. All go through QuestInfo's describe and afterRead, and each setter adds
 * what only its own reply needs. The list setters append and never clear.
 */
#include "game/data/records/quests.h"

#include "game/data/reading.h"

namespace grelo {

void QuestTask::describe(Fields& f) {
    f("kind", kind)("req_num", reqNum)("progress", progress)("charge", charge)("text", text);
}

void setQuestTask(std::vector<QuestTask>& list, const Json& rows) {
    appendJson(rows, list);
}

void QuestInfo::describe(Fields& f) {
    f("id", id)("type", type)("status", status)("started", started)("link", link)("review", review);
    f("title", title)("start_text", startText)("finish_text", finishText)("item_text", itemText);
    f("expiry_dttm", dttm)("lift", lift)("task", questTaskList);
}

void QuestInfo::afterRead(const Json& row) {
    readLinkParam(row, linkParam, linkParamStr);
}

void setQuestInfo(std::vector<QuestInfo>& list, const Json& rows, int finishId) {
    for (const Json& row : rows) {
        // The check for an id keeps a row without one from matching finishId 0 through the
        // fallback. With finishId 7, rows 6, 7 and 8 leave 6 and 8.
        const bool finished = row["id"] && row["id"].asInt(0) == finishId;
        if (!finished) list.push_back(fromJson<QuestInfo>(row));
    }
}

void setQuestInfo(QuestInfo& info, const Json& block) {
    // Absent means 1. Listed quests do not read this value and keep their default.
    info = readOver(block, QuestInfo{.start_popup = block["start_popup"].asInt(1)});
}

void setFinishQuestInfo(std::vector<QuestInfo>& list, const Json& rows) {
    for (const Json& row : rows) {
        auto quest = fromJson<QuestInfo>(row);
        // Replaces the expiry that describe has stored in the same member; without a finish time
        // it becomes empty, so no expiry passes for one.
        quest.dttm = row["finish_dttm"].asText("");
        quest.finishRequiredConditions = row["finish_required_conditions"].asInt(0);
        list.push_back(std::move(quest));
    }
}

} // namespace grelo
