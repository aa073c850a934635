#pragma once
// Content beside the dolls: pets, category animations, backgrounds, particles, extra category
// atlases, sticker doll sets, dating challenges, and the bundles built into the application.

#include <string>
#include <vector>

#include "tools/contentgen/BundleContent.h"
#include "tools/contentgen/DollBuilder.h"

namespace contentgen {

/// A bundle together with the server folder it is listed under.
struct FolderBundle {
  std::string folder;
  BundleContent bundle;
};

/// "pet_001" and on: skeleton with colourable slots, "PetColor", preview and templates.
std::vector<BundleContent> MakePets(unsigned long long seed);
/// "catanim_01" and on: an animated object and its "prev_animation_NN.png" preview.
std::vector<BundleContent> MakeCategoryAnimations();
/// Dress-up and photo backgrounds and the extra category atlases (textures group).
std::vector<BundleContent> MakeTextures(const std::vector<DollLook>& dolls);
/// Background particle effects (particles group).
std::vector<BundleContent> MakeParticles(const std::vector<DollLook>& dolls);
/// Sticker doll sets: one per doll given, named doll + "_" + variant.
std::vector<BundleContent> MakeDollSets(const std::vector<const DollBuilder*>& dolls);
/// Dating challenges: ids without underscores (tools/contentgen/DatingContent.cpp).
std::vector<BundleContent> MakeDatingChallenges();
/// The application's own bundles, each with its built-in folder.
std::vector<FolderBundle> MakeBuiltInBundles();

/// Number of sample pets ("pet_001" on) and category animations ("catanim_01" on), and how many of the
/// first ones are built into the application (the others the host serves, listed for download).
inline int PetCount() { return 4; }
inline int CategoryAnimationCount() { return 4; }
inline size_t BuiltInPetCount() { return 2; }
inline size_t BuiltInCategoryAnimationCount() { return 2; }
/// Moves the first `count` bundles out of `bundles` and returns them.
std::vector<BundleContent> TakeFirst(std::vector<BundleContent>& bundles, size_t count);
/// The categories whose menu buttons are not in the built-in category atlas but in an extra atlas of
/// their own, named after the category, with the sprites "btn" and "btn_active".
const std::vector<std::string>& ExtraButtonCategories();

/// The care tools by enumeration order; their table slots are built-in bundles.
const std::vector<std::string>& CareToolNames();
/// Ids of the sample dating challenges.
const std::vector<std::string>& DatingIds();

}  // namespace contentgen
