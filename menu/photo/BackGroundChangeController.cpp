/*
 * Keeps a list of sprites with a current index and puts the current one on the pictures in
 * `backgrounds`. SetData starts a list, button clicks step through it, and SetBackground changes
 * the pictures without touching the index.
 */
#include "menu/photo/BackGroundChangeController.h"

namespace game {

void BackGroundChangeController::OnEnable() {
  for (const engine::Ref<BackGroundButton>& ref : changeBackGroundsButton) {
    if (BackGroundButton* button = ref.Get()) {
      subscriptions_.emplace_back(ref, button->OnClickEvent.AddListener([this] { ChangeBgToNextInCycle(); }));
    }
  }
}

void BackGroundChangeController::OnDisable() {
  // The listeners capture `this`, so they are taken off by the ids kept in OnEnable; a button that
  // no longer resolves is skipped.
  for (auto& [ref, id] : subscriptions_) {
    if (BackGroundButton* button = ref.Get()) button->OnClickEvent.RemoveListener(id);
  }
  subscriptions_.clear();
}

void BackGroundChangeController::SetData(std::vector<std::shared_ptr<engine::Sprite>> sprites) {
  std::erase(sprites, nullptr);
  backgroundNamesList = std::move(sprites);
  _currBgId = 0;
  SetBackground(backgroundNamesList.empty() ? nullptr : backgroundNamesList.front());
}

void BackGroundChangeController::SetBackground(const std::shared_ptr<engine::Sprite>& sprite) {
  for (const engine::Ref<engine::SpriteRenderer>& ref : backgrounds) {
    if (engine::SpriteRenderer* picture = ref.Get()) picture->sprite = sprite;
  }
}

void BackGroundChangeController::ChangeBgToNextInCycle() {
  if (backgroundNamesList.empty()) return;
  // With three sprites the index goes 0, 1, 2, then (2 + 1) % 3 = 0. The empty check above keeps
  // the divisor from being zero.
  _currBgId = (_currBgId + 1) % static_cast<int>(backgroundNamesList.size());
  SetBackground(backgroundNamesList[static_cast<size_t>(_currBgId)]);
}

void BackGroundChangeController::OnExitToMainMenu() {
  backgroundNamesList.clear();
  _currBgId = 0;
  SetBackground(nullptr);
}

}  // namespace game
