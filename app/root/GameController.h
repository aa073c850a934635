#pragma once
// Prepares the game screens for one play with one doll: the mode says which of the four screens the
// play uses, they are prepared one after the other (the photo screen needs the doll holder the dress-up
// screen made), the top buttons learn the mode, and the mode's screen sequence starts on the requested
// screen.

#include <memory>

#include "app/root/AdditionalGameSceneSettings.h"
#include "app/root/GameScreenServices.h"
#include "engine/core/Object.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

/// Which screens a mode prepares.
struct ScreensOfMode {
  bool dressUp = false;
  bool care = false;
  bool photo = false;
  bool podium = false;

  static ScreensOfMode For(GameMode mode);
  bool operator==(const ScreensOfMode&) const = default;
};

class GameController : public engine::ComponentT<GameController, EntityBehaviour> {
 public:
  GameController() = default;
  /// A copy keeps the scene references; the screen sequence is shared.
  GameController(const GameController& other);

  // Set in the scene; an empty one means that screen is not in the game yet.
  engine::Ref<ISkinCareScreen> skinCareController;
  engine::Ref<IDressUpScreen> dressUpController;
  engine::Ref<IPodiumScreen> podiumController;
  engine::Ref<IScreenShotScreen> screenShotScreenController;
  engine::Ref<IUpButtons> upButtonsController;
  /// The screen sequence of the game modes; subscribed on the bus while the controller lives.
  std::shared_ptr<IGameScreensSequence> gameScreensController;

  /// Sets the screen sequence (before the controller wakes, or it is subscribed at once).
  void SetGameScreensController(std::shared_ptr<IGameScreensSequence> sequence);

  IDressUpScreen* DressUpController() const { return dressUpController.Get(); }
  ISkinCareScreen* SkinCareController() const { return skinCareController.Get(); }
  IPodiumScreen* PodiumController() const { return podiumController.Get(); }

  /// Prepares the screens of the mode and starts its sequence; an error of a screen's preparation ends
  /// it there and reaches the caller.
  engine::Task<void> Init(std::shared_ptr<DollData> dollData, AdditionalGameSceneSettings additionalSettings);
  /// Ends the page state of the current mode's screens.
  void Reset();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> RunInit(engine::Ref<GameController> self, std::shared_ptr<DollData> dollData,
                                    AdditionalGameSceneSettings settings);
  bool subscribed_ = false;
};

}  // namespace game
