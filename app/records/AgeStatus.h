#pragma once

#include <cstdint>

namespace game {

/// The player's answer to the age question.
enum class AgeStatus : int32_t { None = 0, Under16 = 1, More16 = 2 };

}  // namespace game
