/*
 * Holds one borrowed store pointer and answers from a function-local in-memory store while it is
 * null; installing null also empties that fallback.
 */
#include "foundation/Preferences.h"

namespace game {

namespace {
IPreferenceStore* installed = nullptr;
MemoryPreferenceStore& Fallback() {
  static MemoryPreferenceStore store;
  return store;
}
}  // namespace

IPreferenceStore& Preferences::Current() { return installed != nullptr ? *installed : Fallback(); }

void Preferences::SetCurrent(IPreferenceStore* store) {
  installed = store;
  if (store == nullptr) Fallback() = MemoryPreferenceStore();
}

}  // namespace game
