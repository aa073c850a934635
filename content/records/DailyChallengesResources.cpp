/*
 * Derives the usable cooldown from its text form right after the JSON is read.
 */
#include "content/records/DailyChallengesResources.h"

#include "engine/platform/DateTimeFormat.h"

namespace game {

void DailyChallengesResources::OnAfterJsonRead() {
  DatingCoolDown = engine::ParseTimeSpan(datingCoolDown).value_or(engine::TimeSpan::Zero());
}

}  // namespace game
