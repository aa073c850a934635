/*
 * Files the live bad things in one shared list per kind and raises events when a removal leaves a
 * kind, the current screen or the whole map empty. A list stays in the map after its last entry
 * goes, so an empty list means a known kind with nothing in it, while a missing one is an error
 * for RemoveSomethingBad and SetAgainst. The holder class remembers one bad thing and passes a
 * strike on to it.
 */
#include "care/SomethingBadOnFaceList.h"

#include <stdexcept>
#include <string>

#include "foundation/helpers/DebugLog.h"

namespace game {

void SomethingBadOnFaceList::AddSomethingBad(IBadOnFace* bad) {
  if (bad == nullptr) return;
  BadListPtr& list = _activeBadOnFace[bad->Type()];
  if (!list) list = std::make_shared<BadList>();
  list->emplace_back(bad);
}

// Makes a kind known before its first bad thing exists; a list already there keeps its entries.
void SomethingBadOnFaceList::AddSomethingBadType(BadType type) {
  BadListPtr& list = _activeBadOnFace[type];
  if (!list) list = std::make_shared<BadList>();
}

void SomethingBadOnFaceList::RemoveSomethingBad(IBadOnFace* bad, bool /*destroyed*/) {
  if (bad == nullptr) return;
  auto found = _activeBadOnFace.find(bad->Type());
  if (found == _activeBadOnFace.end() || !found->second) {
    throw std::invalid_argument(std::string("SomethingBadOnFaceList: no list of ") +
                                BadTypeName(bad->Type()));
  }
  BadList& list = *found->second;
  // A thing missing from its list is no error: nothing is erased and the checks below still run.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->Get() == bad) {
      list.erase(it);
      break;
    }
  }
  // While memory is being released the entry goes quietly, so a teardown is not announced as a
  // cleared game.
  if (isReleaseMemoryPhase_) return;
  if (list.empty()) {
    EventBus::RaiseEvent<IBadOnFaceListListener>(
        [](IBadOnFaceListListener* l) { l->OnSomethingBadRemoved(); });
  }
  if (IsAllBadOnFaceDestroyedOnThisScreen()) {
    EventBus::RaiseEvent<IBadOnFaceListListener>(
        [](IBadOnFaceListListener* l) { l->OnAllSomethingBadOnScreenRemoved(); });
  }
  // The total spans the kinds: with one caries and one food bit left, removing the caries leaves
  // 1, so this event waits.
  if (IsAllBadOnFaceDestroyed()) {
    EventBus::RaiseEvent<IBadOnFaceListListener>(
        [](IBadOnFaceListListener* l) { l->OnAllSomethingBadRemoved(); });
  }
}

void SomethingBadOnFaceList::SetAgainst(BadType type) {
  BadListPtr list = GetBadByType(type);
  if (!list) {
    DebugLog::LogError(std::string("SomethingBadOnFaceList: nothing of ") + BadTypeName(type) +
                       " was ever listed");
    return;
  }
  // A copy: a pulse must not see the list change under it.
  const BadList snapshot = *list;
  for (const BadRef& bad : snapshot) {
    if (auto* animatable = dynamic_cast<IAnimatable*>(bad.Get())) animatable->Animate();
  }
  EventBus::RaiseEvent<IFounderBadEntity>([type, list](IFounderBadEntity* finder) {
    finder->SetAgainstType(type);
    finder->SetFoundedEntities(list);
  });
}

// Asks the slots list over the event bus; with no listener to answer, the screen counts as not
// clear.
bool SomethingBadOnFaceList::IsAllBadOnFaceDestroyedOnThisScreen() {
  bool answered = false;
  bool clear = false;
  EventBus::RaiseEvent<ICreatedSlotsList>([&](ICreatedSlotsList* slots) {
    answered = true;
    clear = slots->CheckAgainstOnCurrentScreen(_activeBadOnFace);
  });
  return answered && clear;
}

BadListPtr SomethingBadOnFaceList::GetBadByType(BadType type) const {
  auto found = _activeBadOnFace.find(type);
  return found != _activeBadOnFace.end() ? found->second : nullptr;
}

bool SomethingBadOnFaceList::IsAllBadOnFaceDestroyed() const {
  size_t total = 0;
  for (const auto& [type, list] : _activeBadOnFace) total += list ? list->size() : 0;
  return total == 0;
}

void CurrentSomethingBadOnFace::OnFightAgainstBadOnFace() {
  IBadOnFace* bad = current_.Get();
  if (bad == nullptr) {
    DebugLog::LogError("CurrentSomethingBadOnFace: no bad thing to strike");
    return;
  }
  bad->OnStruck();
}

}  // namespace game
