#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

enum class QuestReviewKind { None, Start, Finish, Both };

/// Who has to do a task.
enum class QuestCharge { Own, Husband, Wife };

struct QuestTask {
    int kind = 0;
    int reqNum = 0;
    int progress = 0;
    QuestCharge charge = QuestCharge::Own;
    std::string text;

    void describe(Fields& f);
};

void setQuestTask(std::vector<QuestTask>& list, const Json& rows);

struct QuestInfo {
    int id = -1;
    QuestKind type = QuestKind::Own;
    int status = 0; ///< 2 when cleared, and a last digit of 1 while in progress.
    int started = 0;
    LinkKind link = LinkKind::None;
    int linkParam = -1;       ///< The link's parameter when it is a number.
    std::string linkParamStr; ///< The parameter when it is not.
    QuestReviewKind review = QuestReviewKind::None;
    int start_popup = 1;
    std::string title;
    std::string startText;
    std::string finishText;
    std::string itemText;
    std::string dttm; ///< The expiry, or the time at which it was finished.
    int finishRequiredConditions = 0;
    int lift = 0;
    std::vector<QuestTask> questTaskList;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

/// Leaves out the quest `finishId`, which has just been finished.
void setQuestInfo(std::vector<QuestInfo>& list, const Json& rows, int finishId = -1);
void setQuestInfo(QuestInfo& info, const Json& block);
void setFinishQuestInfo(std::vector<QuestInfo>& list, const Json& rows);

} // namespace grelo
