#pragma once
// The care vocabulary: the three care games, the sixteen tools (each tool's name is also the name its
// table slot is stored under), the sprite names a kit atlas holds, and the kinds of bad things. Names
// are part of the content format, so they are kept in one table each.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class CareType : int32_t { Skin = 0, Teeth = 1, Nails = 2 };

enum class Tool : int32_t {
  cotton = 0,
  cream = 1,
  patches = 2,
  cucumber = 3,
  tweezers = 4,
  brush = 5,
  shower = 6,
  toothbrush = 7,
  toothpick = 8,
  teethfreshener = 9,
  teethwhitener = 10,
  handcream = 11,
  nailsoil = 12,
  nailsfile = 13,
  nailscutters = 14,
  polish = 15,
};
inline constexpr int32_t kToolCount = 16;

enum class ChangeableSalonKitSprite : int32_t {
  cotton = 0,
  cotton_active = 1,
  cream = 2,
  cream_active = 3,
  cream_drop = 4,
  cream_lid = 5,
  miska_maska = 6,
  cucumber = 7,
  cucumber_active = 8,
  patch = 9,
  patch_active = 10,
  tweazers = 11,
  tweazer_active = 12,
  shower = 13,
  tooth = 14,
  toothbrush = 15,
  toothpick = 16,
  teethfreshener = 17,
  spray = 18,
  teethwhitener = 19,
  ray = 20,
  toothpaste = 21,
  paste = 22,
  bubble = 23,
  food = 24,
  oil = 25,
  oil_active = 26,
  oil_drop = 27,
  oil_lid = 28,
  nailsfile = 29,
};

/// The kind of a bad thing: the key of the live list, of a tool's target and of a creator's output.
enum class BadType : int32_t {
  Acne = 0,
  Dirt,
  EyebrowHair,
  BadCircle,
  Mask,
  Caries,
  YellowTooth,
  FoodInTooth,
  BadSmell,
  Rash,
  NailPus,
  Scratch,
  BrokenNail,
  Nail,
};

const char* CareTypeName(CareType type);
/// The tool's name ("cotton", "nailscutters", ...).
const char* ToolName(Tool tool);
/// A stored tool value checked against the enumeration: none for anything else.
std::optional<Tool> ToolFromValue(int64_t value);
const char* SpriteName(ChangeableSalonKitSprite sprite);
const char* BadTypeName(BadType type);

/// Whether the finder fights this kind again on every move over it (not only when met anew).
bool IsFightSecondTime(BadType type);
/// Whether the finder also fights this kind once more where a drag ends (implies fight-again).
bool IsFightOnEndDrag(BadType type);

}  // namespace game
