#pragma once
// The two services the application root makes itself, the usage tracker and the rate-us manager, made
// by the scene's factory with what they need from the scene.

#include <memory>

#include "app/root/StartupServices.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class GameDataManager;

class RootServicesFactory final : public engine::ComponentT<RootServicesFactory, EntityBehaviour>,
                                  public IRootServicesFactory {
 public:
  RootServicesFactory() = default;
  RootServicesFactory(const RootServicesFactory& other)
      : IGlobalSubscriber(other),
        engine::ComponentT<RootServicesFactory, EntityBehaviour>(other),
        IRootServicesFactory(other),
        gameData(other.gameData) {}

  /// The tracker also becomes the one the UI buttons report their clicks to.
  std::shared_ptr<ZTracker> CreateTracker() override;
  std::shared_ptr<RateUsManager> CreateRateUsManager(PopUpManager* popUpManager) override;

  void OnEnable() override;
  void OnDisable() override;

  GameDataManager* gameData = nullptr;
};

}  // namespace game
