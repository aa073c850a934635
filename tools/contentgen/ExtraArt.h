#pragma once
// The drawings of the content beside the dolls: pets, animations, backgrounds, buttons, icons.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Json.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Animation.h"
#include "tools/contentgen/DollBuilder.h"

namespace contentgen {

/// One drawn part of a small skeleton: its slot, the bone it hangs on (empty: root) and where.
struct ArtPart {
  std::string slot;
  std::string bone;
  engine::Vec2 pivot;  ///< the bone's position (the first part that names a bone places it)
  engine::Rect box;
  engine::Color tint = engine::Color::White();
  std::shared_ptr<engine::Texture> art;
};

/// One channel of a small skeleton's looping animation.
struct ArtMotion {
  enum class Kind { Rotate, Translate, Scale } kind = Kind::Rotate;
  std::string bone;
  std::vector<engine::FloatKey> floats;
  std::vector<engine::Vec2Key> vectors;
};

struct PetArt {
  std::vector<ArtPart> parts;
  std::vector<ArtMotion> motions;
  std::vector<engine::Color> colours;  ///< default colour of each colour part
  std::shared_ptr<engine::Texture> preview;
};

struct AnimationArt {
  std::vector<ArtPart> parts;
  std::vector<ArtMotion> motions;
  std::shared_ptr<engine::Texture> preview;
};

struct BoyArt {
  std::vector<ArtPart> parts;
  std::vector<ArtMotion> motions;
  std::shared_ptr<engine::Texture> picture;
};

/// Kinds 0..3: kitten, puppy, bunny, bear; colourable slots are named like "body_f1".
PetArt DrawPet(int kind, float hueShift);
/// Ids 1..3: floating hearts, twinkling stars, fluttering butterflies.
AnimationArt DrawCategoryAnimation(int id);
BoyArt DrawBoy(int index);
/// A portrait-format background picture chosen by its name's theme.
std::shared_ptr<engine::Texture> DrawBackground(const std::string& name);
/// A round category button with the category's symbol; `chosen` is the highlighted one.
std::shared_ptr<engine::Texture> DrawCategoryButton(const std::string& category, bool chosen);
std::shared_ptr<engine::Texture> DrawParticleSprite(const std::string& name);
/// Sets up a particle system for the effect of that name (its sprite is the caller's).
void ConfigureParticles(engine::ParticleSystem& system, const std::string& name);
std::shared_ptr<engine::Texture> DrawToolIcon(const std::string& tool);
/// Default textures of the care doll (skin, mask, nails) by sprite name.
std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> DrawCareDollTextures();
/// A sticker of the picture: its white outline layer or its coloured layer.
std::shared_ptr<engine::Texture> StickerLayer(const engine::Texture& picture, bool whiteOutline);
/// A round button showing the top of the picture; `halo` is the glowing ring behind it.
std::shared_ptr<engine::Texture> DrawRoundIcon(const engine::Texture& picture, bool halo);
/// The doll record of a doll in her first outfit (what a sticker set asks the player to copy).
engine::Json ExampleDollData(const DollBuilder& doll);

}  // namespace contentgen
