/*
 * Shows one of two states, depending on whether the contest manager has the address of a sent
 * doll, and fills the second with that doll's picture. Show starts InitDoll, which gets the
 * picture through ContestDollHandler::RegisterFor and the shared cache. Release gives the picture
 * back and forgets the address, so the next Show loads it again.
 */
#include "contests/weekly/ChooseDollPanel.h"

#include "engine/core/GameObject.h"

namespace game {

void ChooseDollPanel::Show() {
  Panel::Show();
  const std::string url = contestManager != nullptr ? contestManager->GetSendedDollUrl() : std::string();
  if (engine::GameObject* before = beforeChooseDoll.Get()) before->SetActive(url.empty());
  if (engine::GameObject* after = afterChooseDoll.Get()) after->SetActive(!url.empty());
  if (!url.empty() && url != currentImageUrl_) InitDoll(this, url).Forget();
}

engine::Task<void> ChooseDollPanel::InitDoll(engine::Ref<ChooseDollPanel> self, std::string url) {
  ChooseDollPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->currentImageUrl_ = url;
  if (engine::Image* image = panel->dollImage.Get()) image->SetEnabled(false);
  auto registration = panel->Register(url);
  std::optional<Data::DollPreviewWithDollData> picture = co_await registration;
  // The panel may be destroyed during the wait, so the reference is resolved again before any
  // member is touched.
  panel = self.Get();
  if (panel == nullptr || !picture) co_return;
  if (engine::Image* image = panel->dollImage.Get()) {
    image->sprite =
        engine::Sprite::Create(picture->Texture, {}, {0.5f, 0.5f}, 100.0f, picture->Texture->Name());
    image->preserveAspect = true;
    image->SetEnabled(true);
  }
}

engine::Task<std::optional<Data::DollPreviewWithDollData>> ChooseDollPanel::Register(std::string url) {
  return ContestDollHandler::RegisterFor(this, this, &generation_, std::move(url));
}

void ChooseDollPanel::Unregister() {
  const std::string name = std::move(requaredImageName_);
  requaredImageName_.clear();
  // A registration still waiting in RegisterFor compares this number with its ticket, so raising
  // it makes a late picture come back as nothing.
  ++generation_;
  Unregister(name);
}

void ChooseDollPanel::Unregister(const std::string& imageName) {
  if (imageName.empty()) return;
  if (IContestImageController* cache = FindContestImageController()) cache->RemoveUseImage(imageName, this);
}

void ChooseDollPanel::Release() {
  Unregister();
  if (engine::Image* image = dollImage.Get()) {
    image->sprite.reset();
    image->SetEnabled(false);
  }
  currentImageUrl_.clear();
}

}  // namespace game
