#pragma once
// The care screen's designer data as the built-in care bundle brings it: the kit lists, the blemish
// templates and counts, the hand and the backgrounds. The scene copies it into its care settings.

#include <memory>
#include <vector>

#include "care/CareKits.h"
#include "care/SkinCareSettings.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class CareDesignerData final : public engine::ComponentT<CareDesignerData, EntityBehaviour> {
 public:
  static constexpr const char* kBundle = "caresettings";
  static constexpr const char* kFolder = "care";
  static constexpr const char* kAsset = "CareDesignerData";

  std::vector<SkinCareKit> commonKits;
  std::vector<TeethCareKit> teethCareKits;
  std::vector<NailsCareKit> nailsCareKits;
  engine::Ref<engine::GameObject> acne;
  int32_t minCountOfAcne = 3;
  int32_t maxCountOfAcne = 5;
  engine::Ref<engine::GameObject> dirtUp;
  engine::Ref<engine::GameObject> dirtDown;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::GameObject> jaw;
  engine::Ref<engine::GameObject> food;
  int32_t minCountOfFood = 1;
  int32_t maxCountOfFood = 3;
  engine::Ref<engine::GameObject> badSmell;
  engine::Ref<engine::GameObject> leftHairs;
  engine::Ref<engine::GameObject> rightHairs;
  engine::Ref<engine::GameObject> badCircle;
  engine::Ref<engine::GameObject> handPrefab;
  std::shared_ptr<engine::Sprite> handBG;
  std::shared_ptr<engine::Sprite> dollBG;
  int32_t displacementSpeed = 40;

  /// Copies everything into the scene's settings (the lists replace the settings' own).
  void ApplyTo(SkinCareSettings& settings) const;
  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace game
