#pragma once

namespace grelo {

class Json;

/// Takes in the "quest_data" that may come with any reply, and queues the shows that are due. A screen starts the
/// queue, with `AppManager::StagingAction`.
void takeQuestEvents(const Json& questData);
/// For a level-up that the farm will not show itself.
void queueLevelUpShow();

} // namespace grelo
