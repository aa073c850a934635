#pragma once
// An independent reading of the names the game parses out of doll content (skeleton slots,
// preview sprites, pet slots), so the tests check the generator against the rules and not
// against itself.

#include <optional>
#include <string>

namespace contentgen_test {

/// What a doll slot name stands for. `category` is 42 for a name part that is no category.
struct SlotMeaning {
  int category = 42;
  int id = 0;
  int colourPart = 0;  ///< 0: none
};

/// nullopt for a slot the game skips (skin, sleep, fewer than two parts); throws
/// std::invalid_argument for an id or colour part that does not parse.
std::optional<SlotMeaning> ParseDollSlot(std::string name);

/// Category and id of a preview sprite "prev_<category>_<id>[(...)]"; throws std::invalid_argument
/// for any other name.
SlotMeaning ParsePreviewSprite(const std::string& name);

/// The colour part of a pet slot, or 0 when the slot is not colourable.
int PetColourPart(const std::string& name);

}  // namespace contentgen_test
