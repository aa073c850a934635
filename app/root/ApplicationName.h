#pragma once

#include <cstdint>

namespace game {

/// The edition of the build; the attribution settings and the server identity depend on it.
enum class ApplicationName : int32_t {
  Pomeli = 0,
  Dastel = 1,
  Glimmer = 2,
  Brakken = 3,
  Tolvek = 4,
  Wendril = 5,
  Ombrel = 6,
  Vantor = 7,
};

}  // namespace game
