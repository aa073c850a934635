#pragma once
// The photo screen's backdrops: every backdrop picture shows the current one of the doll's list, and
// each tap of a next-backdrop button moves to the next, round to the first.

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/photo/PhotoButtons.h"

namespace game {

class BackGroundChangeController : public engine::ComponentT<BackGroundChangeController, EntityBehaviour> {
 public:
  BackGroundChangeController() = default;
  BackGroundChangeController(const BackGroundChangeController& other)
      : ComponentT(other),
        backgrounds(other.backgrounds),
        changeBackGroundsButton(other.changeBackGroundsButton) {}

  /// The pictures that all show the current backdrop.
  std::vector<engine::Ref<engine::SpriteRenderer>> backgrounds;
  std::vector<engine::Ref<BackGroundButton>> changeBackGroundsButton;

  /// A new cycle: the first sprite shows. Missing sprites (backdrops that could not be had) are left out.
  void SetData(std::vector<std::shared_ptr<engine::Sprite>> sprites);
  void SetBackground(const std::shared_ptr<engine::Sprite>& sprite);
  void ChangeBgToNextInCycle();
  /// Forgets the cycle and clears the pictures.
  void OnExitToMainMenu();
  int CurrentIndex() const { return _currBgId; }
  const std::vector<std::shared_ptr<engine::Sprite>>& Backgrounds() const { return backgroundNamesList; }

  void Reflect(engine::FieldVisitor& v) override {
    v.References("backgrounds", backgrounds);
    v.References("changeBackGroundsButton", changeBackGroundsButton);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<engine::Sprite>> backgroundNamesList;
  int _currBgId = 0;
  std::vector<std::pair<engine::Ref<BackGroundButton>, int>> subscriptions_;
};

}  // namespace game
