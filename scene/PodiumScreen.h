#pragma once
// The podium screen in the scene: its camera, the stage the contestants walk on, the walking doll's
// name and rank, the message cloud and the timeline, the holder its pop-ups open under, and the
// instant contest's pop-ups (the star rating, the result table with its pedestals and rows, the wait for
// the server).

namespace engine {
class IClock;
class Scene;
}  // namespace engine

namespace game {

class EvaluateDollPopUp;
class GameController;
class GameScreen;
class InstaContestMessageCloudTextsController;
class PodiumController;
class PopUpHolder;
class PopUpManager;
class ResultTablePopUp;
class ScreenController;
class ServerRequesrInfoPopUp;
class TimelinePopUp;

struct PodiumScreenParts {
  GameScreen* screen = nullptr;
  PodiumController* controller = nullptr;
  PopUpHolder* popUpHolder = nullptr;
  InstaContestMessageCloudTextsController* cloud = nullptr;
  TimelinePopUp* timeline = nullptr;
  EvaluateDollPopUp* evaluate = nullptr;
  ResultTablePopUp* resultTable = nullptr;
  ServerRequesrInfoPopUp* serverRequest = nullptr;
};

/// Builds the screen (switched off, as every game screen until the sequence opens it), registers it with
/// the switcher, its holder and pop-ups with the pop-up manager, and hands the controller to the game
/// controller.
PodiumScreenParts BuildPodiumScreen(engine::Scene& scene, ScreenController& screens, PopUpManager& popUps,
                                    GameController& gameController, const engine::IClock& clock);

}  // namespace game
