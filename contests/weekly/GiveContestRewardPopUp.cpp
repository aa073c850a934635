/*
 * Enabling the pop-up fills the standings from the contest data and starts a coroutine that waits
 * for the reward id, fetches that pet's view from the pets manager and places an instance of it
 * under parentForPet, with the id as text for a fallback. The coroutine holds a Ref to the pop-up
 * and resolves it again after each wait, since the pop-up may be destroyed meanwhile. Disabling
 * releases the pictures of the standings, so the next enabling loads them again.
 */
#include "contests/weekly/GiveContestRewardPopUp.h"

#include "content/services/ContentServices.h"
#include "dressup/pets/PetInUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"

namespace game {

void GiveContestRewardPopUp::OnEnable() {
  // A pop-up closed and reopened while the reward id is still awaited keeps the load under way
  // instead of starting a second.
  if (!loading_) {
    loading_ = true;
    LoadPet(this).Forget();
  }
  if (ContestansListView* list = contestansList.Get(); list != nullptr && contestManager != nullptr) {
    list->Setup(contestManager->ContestData().MyId, contestManager->ContestData().contestants);
  }
}

void GiveContestRewardPopUp::OnDisable() {
  if (ContestansListView* list = contestansList.Get()) list->Release();
}

engine::Task<void> GiveContestRewardPopUp::LoadPet(engine::Ref<GiveContestRewardPopUp> self) {
  GiveContestRewardPopUp* popUp = self.Get();
  if (popUp == nullptr || popUp->contestManager == nullptr) co_return;
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) {
    float length = 0;
    audio->PlayNewContestItemCongratulation(length);
  });
  auto reward = popUp->contestManager->GetCurrentContestRewardId();
  const int petId = co_await reward;
  popUp = self.Get();
  if (popUp == nullptr) co_return;
  popUp->loading_ = false;
  popUp->shownPetId_ = petId;
  // One pet on show: the view of an earlier opening goes before the new one is placed.
  if (engine::GameObject* parent = popUp->parentForPet.Get()) {
    for (engine::Transform* child : parent->transform().children()) engine::Destroy(child->gameObject());
  }
  IPetsManager* pets = nullptr;
  // With several managers on the bus the last non-null one is used.
  for (IPetsManager* p : EventBus::GetSubscribers<IPetsManager>()) {
    if (p != nullptr) pets = p;
  }
  PetInUI* view = nullptr;
  // A negative id is not looked up: view stays null and the text branch below is taken, as it is
  // when the load throws.
  if (pets != nullptr && petId >= 0) {
    try {
      auto load = pets->GetPetUI(petId);
      view = co_await load;
    } catch (const std::exception& e) {
      engine::PlatformLog::Warning(std::string("contest: the won pet's picture cannot be had: ") + e.what());
    }
  }
  popUp = self.Get();
  if (popUp == nullptr) co_return;
  engine::GameObject* parent = popUp->parentForPet.Get();
  if (view != nullptr && parent != nullptr) {
    parent->scene().Instantiate(view->gameObject(), &parent->transform(), false);
    if (engine::GameObject* preloader = popUp->preloader.Get()) preloader->SetActive(false);
    if (TMPProWithFont* text = popUp->petText.Get()) text->SetText("");
  } else if (TMPProWithFont* text = popUp->petText.Get()) {
    // Without the pet's view the pop-up still names what was won.
    text->SetText("#" + std::to_string(petId));
    if (engine::GameObject* preloader = popUp->preloader.Get()) preloader->SetActive(false);
  }
}

}  // namespace game
