#pragma once
// The game's start-up logo, drawn in code: "Doll Salon" in the game's title font on a soft pink card,
// with a bow that pops on above the name, a heart that beats beside it and sparkles that twinkle round
// it. Two plays of one skeleton: "long" for a first launch and "short" for the later ones. The logo has
// its own camera above the menu's, so it covers the menu (and its UI) while it plays.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/UiFont.h"
#include "foundation/localization/LocalizationTypes.h"

namespace game {

class CompanyLogo;

/// Lengths of the two plays, in seconds.
inline constexpr float kLogoLongSeconds = 2.5f;
inline constexpr float kLogoShortSeconds = 1.0f;

struct LogoArt {
  std::shared_ptr<const engine::SkeletonData> skeleton;
  std::shared_ptr<const engine::SpriteAtlas> atlas;
  /// Why the art could not be made ("" when it was).
  std::string error;
};

/// The logo's skeleton and its painted atlas. `titleFont` is the game's title font; without one the
/// name is left out (and `error` says so) but the rest still plays.
LogoArt MakeLogoArt(const std::shared_ptr<engine::UiFont>& titleFont);

/// The title font of the first language in `languages` (null when there is none).
std::shared_ptr<engine::UiFont> LogoTitleFont(const Languages& languages);

/// Gives `logo` its skeleton and camera (children of the logo's object, so they go with it). The logo
/// stays hidden until it plays. Returns the error of the art ("" when all is well).
std::string AttachLogoArt(CompanyLogo& logo, const std::shared_ptr<engine::UiFont>& titleFont);

}  // namespace game
