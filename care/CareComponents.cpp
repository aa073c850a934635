/*
 * Binds the care components to the text names under which templates in bundles refer to them. One
 * function fills the registry it is given, pairing each type with a string spelled like its class.
 * The string is data: renaming a class does not change it, and editing it would cut off templates
 * that use the old name.
 */
#include "care/CareComponents.h"

#include "care/BadGeneration.h"
#include "care/CareDesignerData.h"
#include "care/BadOnFace.h"
#include "care/CareTable.h"
#include "care/CreamTools.h"
#include "care/DollSkinningCare.h"
#include "care/FaceMask.h"
#include "care/MaskTools.h"
#include "care/EyeCircleTools.h"
#include "care/EyebrowTools.h"
#include "care/NailParts.h"
#include "care/TeethParts.h"
#include "care/TeethTools.h"
#include "dressup/input/DragHandlerRequiredEntity.h"
#include "engine/assets/ComponentRegistry.h"

namespace game {

void RegisterCareComponents(engine::ComponentRegistry& registry) {
  registry.Register<DollSkinningCare>("DollSkinningCare");
  // One area type and one point type serve all spawn markers. The marker field read by Reflect
  // tells them apart, so a new marker needs no new line here.
  registry.Register<SomethingBadOnFaceArea>("SomethingBadOnFaceArea");
  registry.Register<SomethingBadOnFacePoint>("SomethingBadOnFacePoint");
  // These kinds, up to BadSmell, differ in the BadType they report, and BadSmell also drops the
  // box margin. Their base BadOnFace has protected constructors and leaves Type() pure, so it
  // cannot be created on its own and has no entry.
  registry.Register<Acne>("Acne");
  registry.Register<Dirt>("Dirt");
  registry.Register<Rash>("Rash");
  registry.Register<NailPus>("NailPus");
  registry.Register<Scratch>("Scratch");
  registry.Register<BadSmell>("BadSmell");
  registry.Register<SlotOnTable>("SlotOnTable");
  registry.Register<CreamSlot>("CreamSlot");
  registry.Register<OilSlot>("OilSlot");
  registry.Register<SlotRequiringOpenMouth>("SlotRequiringOpenMouth");
  registry.Register<DropOfCream>("DropOfCream");
  registry.Register<CreamActive>("CreamActive");
  registry.Register<OilActive>("OilActive");
  registry.Register<CreamOnTable>("CreamOnTable");
  registry.Register<HandCreamOnTable>("HandCreamOnTable");
  registry.Register<OilOnTable>("OilOnTable");
  registry.Register<CottonActive>("CottonActive");
  registry.Register<CottonOnTable>("CottonOnTable");
  registry.Register<NailsFileActive>("NailsFileActive");
  registry.Register<NailsFileOnTable>("NailsFileOnTable");
  // The drag component of the tool icons (the dress-up screen registers nothing of its own yet).
  registry.Register<DragHandlerRequiredEntity>("DragHandlerRequiredEntity");
  // Holds settings rather than a thing on the face: its Reflect reads the kits and templates that
  // ApplyTo copies into SkinCareSettings.
  registry.Register<CareDesignerData>("CareDesignerData");
  registry.Register<Mask>("Mask");
  registry.Register<ColoringRawImage>("ColoringRawImage");
  registry.Register<BrushActive>("BrushActive");
  registry.Register<BrushOnTable>("BrushOnTable");
  registry.Register<ShowerActive>("ShowerActive");
  registry.Register<ShowerOnTable>("ShowerOnTable");
  registry.Register<DropOfWater>("DropOfWater");
  registry.Register<Nail>("Nail");
  registry.Register<BrokenNail>("BrokenNail");
  registry.Register<Hand>("Hand");
  registry.Register<NailsCuttersActive>("NailsCuttersActive");
  registry.Register<NailsCuttersOnTable>("NailsCuttersOnTable");
  registry.Register<PolishActive>("PolishActive");
  registry.Register<PolishOnTable>("PolishOnTable");
  registry.Register<BadCircle>("BadCircle");
  registry.Register<HealingPatches>("HealingPatches");
  registry.Register<HealingCucumber>("HealingCucumber");
  registry.Register<PatchesActive>("PatchesActive");
  registry.Register<CucumberActive>("CucumberActive");
  registry.Register<PatchesOnTable>("PatchesOnTable");
  registry.Register<CucumberOnTable>("CucumberOnTable");
  registry.Register<EyebrowHair>("EyebrowHair");
  // One type covers both eyebrows; left and right are separate templates in
  // EyebrowHairsCreatorData, not separate classes.
  registry.Register<EyebrowHairs>("EyebrowHairs");
  registry.Register<TweezerActive>("TweezerActive");
  registry.Register<TweezerOnTable>("TweezerOnTable");
  registry.Register<Caries>("Caries");
  registry.Register<YellowTooth>("YellowTooth");
  // The creator data for bad teeth holds just a jaw template with the teeth already in it, so no
  // tooth has a template field of its own.
  registry.Register<Jaw>("Jaw");
  registry.Register<FoodInTooth>("FoodInTooth");
  registry.Register<Bubble>("Bubble");
  registry.Register<ToothbrushActive>("ToothbrushActive");
  registry.Register<ToothbrushOnTable>("ToothbrushOnTable");
  registry.Register<ToothpickActive>("ToothpickActive");
  registry.Register<ToothpickOnTable>("ToothpickOnTable");
  registry.Register<TeethWhitenerActive>("TeethWhitenerActive");
  registry.Register<TeethWhitenerOnTable>("TeethWhitenerOnTable");
  registry.Register<TeethFreshenerActive>("TeethFreshenerActive");
  registry.Register<TeethFreshenerOnTable>("TeethFreshenerOnTable");
}

}  // namespace game
