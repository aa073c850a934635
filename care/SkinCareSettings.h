#pragma once
// The care screen's scene settings: where the doll, the hand and the table go, the kit lists, the
// tools' move values and the blemish creators' templates and counts.

#include <memory>

#include "care/BadGeneration.h"
#include "care/CareKits.h"
#include "care/CareTable.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class SkinCareSettings final : public engine::ComponentT<SkinCareSettings, EntityBehaviour> {
 public:
  engine::Ref<engine::ParticleSystem> shine;
  engine::Ref<engine::GameObject> parentForDoll;
  engine::Ref<engine::GameObject> parentForHand;
  engine::Ref<engine::GameObject> handPrefab;
  engine::Ref<engine::SpriteRenderer> background;
  std::shared_ptr<engine::Sprite> handBG;
  std::shared_ptr<engine::Sprite> dollBG;
  SkinCareKits commonKits;
  std::shared_ptr<TeethCareKits> teethCareKits;
  std::shared_ptr<NailsCareKits> nailsCareKits;
  engine::Ref<engine::GameObject> parentForTools;
  ToolsMoverData toolsMoverData;
  CreatedSlotsListData currentToolsOnTableListData;
  AcneCreatorData acneCreatorData;
  DirtCreatorData dirtCreatorData;
  MaskCreatorData maskCreatorData;
  BadToothCreatorData badToothCreatorData;
  FoodInToothCreatorData foodInToothCreatorData;
  BadSmellCreatorData badSmellCreatorData;
  EyebrowHairsCreatorData eyebrowHairsCreatorData;
  BadCircleCreatorData badCircleCreatorData;
  /// Written at each start of a skin care game, read by the face-mask creator.
  std::shared_ptr<engine::Sprite> maskSprite;
  float pixelsPerUnit = 70.0f;
};

}  // namespace game
