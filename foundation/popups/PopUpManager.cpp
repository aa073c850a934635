/*
 * Opens pop-ups by name and keeps three records in step: the registry, the instances already
 * created, and those showing. Opening finds the registry entry, copies it if it is a template,
 * parents it under the current holder and shows it. Closing runs the other way: the pop-up's own
 * Close raises an event that comes back here to update the records and tell the listeners. A
 * screen switch closes what is showing, then picks the new screen's holder.
 */
#include "foundation/popups/PopUpManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/screens/GameScreen.h"

namespace game {

// Only the registry and the holders are copied; the copy starts with no current holder and nothing
// created or showing.
PopUpManager::PopUpManager(const PopUpManager& other)
    : IGlobalSubscriber(other),
      engine::ComponentT<PopUpManager, EntityBehaviour>(other),
      IPopUpManager(other),
      IScreenSwitchListener(other),
      popUps(other.popUps),
      popUpHolders(other.popUpHolders) {}

void PopUpManager::AddPopUp(PopUp& popUp) { popUps.push_back({&popUp, nullptr}); }

// Entries whose pop-up no longer exists are skipped, so a later entry of the same name can be
// found instead.
PopUpManager::Entry* PopUpManager::FindEntry(PopUpName name) {
  for (Entry& entry : popUps) {
    if (PopUp* p = entry.popUp.Get(); p != nullptr && p->popUpName == name) return &entry;
  }
  return nullptr;
}

PopUp* PopUpManager::OnCallPopUp(PopUpName name) {
  Entry* entry = FindEntry(name);
  if (entry == nullptr) throw std::invalid_argument(std::string("OnCallPopUp") + PopUpNameText(name));
  PopUp* popUp = entry->popUp.Get();
  popUp->gameObject().SetActive(true);
  auto created = [&](PopUp* p) {
    return std::any_of(_alreadyCreatedPopUps.begin(), _alreadyCreatedPopUps.end(),
                       [p](const engine::Ref<PopUp>& r) { return r.Get() == p; });
  };
  // Runs once per instance: a scene pop-up is only recorded, a template is copied first.
  if (!created(popUp)) {
    if (popUp->gameObject().isTemplate()) {
      if (!_currentPopUpHolder.Get() && !popUpHolders.empty()) _currentPopUpHolder = popUpHolders.front();
      engine::Transform* parent = _currentPopUpHolder.Get() ? &_currentPopUpHolder.Get()->transform() : nullptr;
      PopUp& copy = engine::Scene::Current()->Instantiate(*popUp, parent);
      // The entry now points at the copy, so the next opening of this name finds it in the created
      // list and reuses it. The template is remembered so that closing can restore it.
      entry->fromTemplate = popUp;
      entry->popUp = &copy;
      popUp = &copy;
    }
    _alreadyCreatedPopUps.push_back(popUp);
  }
  // Parenting comes before Show, which sets the local position to zero and so centres the pop-up
  // relative to its holder.
  Parent(*popUp);
  popUp->Show();
  _activePopUps.push_back(popUp);
  return popUp;
}

// With no holder chosen for the screen, the first registered one is used and stays current until
// the next screen switch.
void PopUpManager::Parent(PopUp& popUp) {
  if (!_currentPopUpHolder.Get()) {
    if (popUpHolders.empty()) throw std::logic_error("PopUpManager: no pop-up holder");
    _currentPopUpHolder = popUpHolders.front();
  }
  engine::Transform& holder = _currentPopUpHolder.Get()->transform();
  if (popUp.transform().parent() != &holder) popUp.transform().SetParent(&holder, true);
  // Every opening, not only a re-parenting one: a fresh copy made under the holder needs the camera too.
  if (engine::Canvas* canvas = popUp.Canvas();
      canvas != nullptr && canvas->renderMode != engine::RenderMode::ScreenSpaceOverlay) {
    // An overlay canvas draws without a camera; other modes get the current screen's camera, or
    // null when there is no screen.
    IScreenController* screens = EventBus::GetSubscribers<IScreenController>().FirstOrDefault();
    GameScreen* current = screens != nullptr ? screens->CurrentScreen() : nullptr;
    canvas->worldCamera = current != nullptr ? current->Camera() : nullptr;
  }
}

// Reached through the event that PopUp::Close raises. It only updates the records and does not
// destroy the object itself.
void PopUpManager::OnClosePopUp(PopUp* popUp) {
  auto active = std::find_if(_activePopUps.begin(), _activePopUps.end(),
                             [popUp](const engine::Ref<PopUp>& r) { return r.Get() == popUp; });
  if (active != _activePopUps.end()) _activePopUps.erase(active);
  // Pop-ups that are kept after closing stay in the created list, and their entry goes on pointing
  // at the same instance.
  if (popUp->IsDestroyOnClose()) {
    auto made = std::find_if(_alreadyCreatedPopUps.begin(), _alreadyCreatedPopUps.end(),
                             [popUp](const engine::Ref<PopUp>& r) { return r.Get() == popUp; });
    if (made != _alreadyCreatedPopUps.end()) _alreadyCreatedPopUps.erase(made);
    for (Entry& entry : popUps) {
      if (entry.popUp.Get() == popUp && entry.fromTemplate.Get() != nullptr) {
        entry.popUp = entry.fromTemplate;  // the next opening makes a fresh copy
        entry.fromTemplate = nullptr;
      }
    }
  }
  // The name is copied out so that the listener call does not depend on the pop-up object.
  const PopUpName name = popUp->popUpName;
  EventBus::RaiseEvent<IPopUpClosedListener>([name](IPopUpClosedListener* l) { l->OnPopupClosed(name); });
}

void PopUpManager::OnClosePopUp(PopUpName name) {
  // Goes through the pop-up's own Close, which leads back to the pointer overload; an unknown name
  // is ignored.
  if (Entry* entry = FindEntry(name)) entry->popUp.Get()->Close();
}

bool PopUpManager::IsShowingPopUp(PopUpName name) const {
  return std::any_of(_activePopUps.begin(), _activePopUps.end(),
                     [name](const engine::Ref<PopUp>& r) { return r.Get() != nullptr && r.Get()->popUpName == name; });
}

void PopUpManager::ReplacePopup(PopUp& popUp) {
  if (IsShowingPopUp(popUp.popUpName)) {
    DebugLog::LogFormat("Can't replace '{0}' popup when this open.", PopUpNameText(popUp.popUpName));
    return;
  }
  Entry* entry = FindEntry(popUp.popUpName);
  // Only a name already in the registry can be replaced; an unknown one is ignored without a log
  // entry.
  if (entry == nullptr || entry->popUp.Get() == &popUp) return;
  entry->popUp = &popUp;
  // Clearing this keeps a later close from putting the old template back over the replacement.
  entry->fromTemplate = nullptr;
  for (auto it = _alreadyCreatedPopUps.begin(); it != _alreadyCreatedPopUps.end(); ++it) {
    if (PopUp* made = it->Get(); made != nullptr && made->popUpName == popUp.popUpName) {
      // The instance made for the old entry is hidden but still alive, so it is destroyed and
      // forgotten here. The loop stops at once because erasing invalidates the iterator.
      engine::Destroy(made->gameObject());
      _alreadyCreatedPopUps.erase(it);
      break;
    }
  }
}

void PopUpManager::OnScreenSwitched(ScreenNames screen, SreenSwitchAllowAction /*allowActions*/) {
  // Each Close removes its pop-up from _activePopUps, so the loop walks a copy; iterating the
  // member itself would use invalidated iterators.
  const std::vector<engine::Ref<PopUp>> snapshot = _activePopUps;
  for (const auto& ref : snapshot) {
    if (PopUp* p = ref.Get()) p->Close();
  }
  // If no holder matches the screen this stays null, and the next opening falls back to the first
  // holder.
  _currentPopUpHolder = nullptr;
  for (const auto& holder : popUpHolders) {
    if (holder.Get() != nullptr && holder.Get()->sceneName == screen) {
      _currentPopUpHolder = holder;
      break;
    }
  }
}

}  // namespace game
