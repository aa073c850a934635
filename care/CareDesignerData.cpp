/*
 * Moves the designer's values for the care games into the settings the games run on. Reflect fills
 * the fields by name and ApplyTo then copies them over, so a new field needs a line in both.
 */
#include "care/CareDesignerData.h"

namespace game {

void CareDesignerData::Reflect(engine::FieldVisitor& v) {
  v.Records("commonKits", commonKits);
  v.Records("teethCareKits", teethCareKits);
  v.Records("nailsCareKits", nailsCareKits);
  v.AssetField("acne", acne);
  v.Field("minCountOfAcne", minCountOfAcne);
  v.Field("maxCountOfAcne", maxCountOfAcne);
  v.AssetField("dirtUp", dirtUp);
  v.AssetField("dirtDown", dirtDown);
  v.AssetField("mask", mask);
  v.AssetField("jaw", jaw);
  v.AssetField("food", food);
  v.Field("minCountOfFood", minCountOfFood);
  v.Field("maxCountOfFood", maxCountOfFood);
  v.AssetField("badSmell", badSmell);
  v.AssetField("leftHairs", leftHairs);
  v.AssetField("rightHairs", rightHairs);
  v.AssetField("badCircle", badCircle);
  v.AssetField("handPrefab", handPrefab);
  v.AssetField("handBG", handBG);
  v.AssetField("dollBG", dollBG);
  v.Field("displacementSpeed", displacementSpeed);
}

void CareDesignerData::ApplyTo(SkinCareSettings& s) const {
  // Old kits are dropped first, so applying twice leaves no duplicates. The settings get their own
  // kit copies, and later edits to the lists here do not reach them.
  s.commonKits.Kits.clear();
  for (const SkinCareKit& kit : commonKits) s.commonKits.Kits.push_back(std::make_shared<SkinCareKit>(kit));
  s.teethCareKits = std::make_shared<TeethCareKits>();
  for (const TeethCareKit& kit : teethCareKits) s.teethCareKits->Kits.push_back(std::make_shared<TeethCareKit>(kit));
  s.nailsCareKits = std::make_shared<NailsCareKits>();
  for (const NailsCareKit& kit : nailsCareKits) {
    // A nail kit without a nail picture has nothing to give the hand: it is left out.
    if (!kit.nails.empty()) s.nailsCareKits->Kits.push_back(std::make_shared<NailsCareKit>(kit));
  }
  // These braces fill the structs by position: reordering the two counts in AcneCreatorData would
  // swap them without an error.
  s.acneCreatorData = {acne, minCountOfAcne, maxCountOfAcne};
  s.dirtCreatorData = {dirtUp, dirtDown};
  s.maskCreatorData = {mask};
  s.badToothCreatorData = {jaw};
  // The upper count is exclusive: 1 and 3 draw 1 or 2.
  s.foodInToothCreatorData = {food, minCountOfFood, maxCountOfFood};
  s.badSmellCreatorData = {badSmell};
  s.eyebrowHairsCreatorData = {leftHairs, rightHairs};
  // A null sprite keeps the picture of the badCircle template.
  s.badCircleCreatorData = {nullptr, badCircle};
  s.handPrefab = handPrefab;
  s.handBG = handBG;
  s.dollBG = dollBG;
  s.currentToolsOnTableListData.displacementSpeed = displacementSpeed;
}

}  // namespace game
