/*
 * Places and scales the pet's anchor from the screen layout, once, on first enabling.
 */
#include "dressup/pets/PetParent.h"

#include <exception>

#include "engine/platform/Log.h"

namespace game {

void PetParent::Reflect(engine::FieldVisitor& v) { v.Field("isOnDate", isOnDate); }

void PetParent::OnEnable() {
  if (placed_) return;
  // Set before the lookup, so a missing layout is not tried again on later enabling.
  placed_ = true;
  GetRequiredPosSettings();
}

void PetParent::GetRequiredPosSettings() {
  const DressUpSettings* settings = nullptr;
  // A failed lookup is only logged, leaving position and scale both untouched.
  try {
    settings = &GetPosSettings().dressUpSettings;
  } catch (const std::exception& e) {
    engine::PlatformLog::Warning(std::string("PetParent: no layout for the screen's shape (") + e.what() +
                                 "); the pet stays where the scene put it");
    return;
  }
  const Vector2 pos = isOnDate ? settings->petParentPosOnDate : settings->petParentPos;
  const float scale = isOnDate ? settings->petParentScaleOnDate : settings->petParentScale;
  transform().SetLocalPosition({pos.x, pos.y, 1});
  transform().SetLocalScale({scale, scale, 1});
}

}  // namespace game
