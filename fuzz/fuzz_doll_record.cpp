// Any text as a doll record, as it arrives in a picture's "dolldata" entry. A record that reads must hold
// only known categories and write out as text that reads back to the same record.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/state/DollData.h"
#include "app/state/RecordJson.h"
#include "engine/platform/Json.h"
#include "foundation/helpers/DebugLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::DebugLog::SetEnable(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::DollData doll;
  if (!game::ReadRecordJson(text, doll)) return 0;
  for (const auto& [category, item] : doll.DollState().DollItems()) {
    if (!game::IsKnownCategory(category)) std::abort();
  }
  for (const auto& [category, id] : doll.CatogorySettings()) {
    if (!game::IsKnownCategory(category)) std::abort();
  }
  const std::string once = engine::ToJson(doll);
  game::DollData again;
  if (!engine::FromJson(once, again)) std::abort();
  if (engine::ToJson(again) != once) std::abort();
  return 0;
}
