#pragma once
// The instant contest's message cloud and timeline, made for each place that shows them: the podium,
// the dress-up screen (both fade in while the player dresses) and the main menu's instant-contest group
// (the cloud only, shown with its group while the player picks her doll).

#include "contests/instant/InstaContestViews.h"
#include "engine/core/Math.h"

namespace engine {
class IClock;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class MainMenuViewRoot;

/// A cloud card under `parent`. With `fades` it carries a canvas group the cloud fades (the dress-up
/// screen's and the podium's); without one it is seen whenever its parent is (the main menu's).
InstaContestMessageCloudTextsController& MakeInstaContestCloud(
    engine::Scene& scene, engine::Transform& parent, const engine::IClock& clock,
    MessageCloudTextsPalce place, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size, bool fades);

/// The dressing and voting bars side by side under `parent`, hidden until the contest's status shows them.
TimelinePopUp& MakeInstaContestTimeline(engine::Scene& scene, engine::Transform& parent,
                                        const engine::IClock& clock, engine::Vec2 anchor, engine::Vec2 at);

struct InstantContestClouds {
  InstaContestMessageCloudTextsController* menuCloud = nullptr;
  InstaContestMessageCloudTextsController* dressUpCloud = nullptr;
  TimelinePopUp* dressUpTimeline = nullptr;
};

/// The main menu's cloud in the top part of its instant-contest group, and the dress-up screen's cloud and
/// timeline at the top of its canvas, below the top buttons.
InstantContestClouds PlaceInstantContestClouds(engine::Scene& scene, const engine::IClock& clock,
                                               MainMenuViewRoot& instaContestGroup,
                                               engine::Transform& dressUpCanvas);

}  // namespace game
