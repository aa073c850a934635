#pragma once
// The pictures of the weekly contest's other contestants, for the game-server double: each sample doll
// as a square PNG that carries her record under "dolldata", as an uploaded entry does.

#include <cstdint>
#include <vector>

namespace contentgen {

class DollBuilder;

/// Folder (below the output's host folder) the pictures are written to, one "<doll>.png" per doll.
inline constexpr const char* kContestPictureFolder = "contest";

std::vector<std::uint8_t> ContestPicture(const DollBuilder& doll);

}  // namespace contentgen
