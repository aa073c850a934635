#pragma once
// Reading records from text that comes from outside (saved files, preferences, other players' pictures).
// The JSON parser reports some inputs, such as a number too large for a double, with errors other than
// its parse error; here every failure of the text becomes a Status, so a bad record never ends the game.

#include <exception>
#include <string>
#include <string_view>

#include "engine/platform/Json.h"

namespace game {

/// Reads text into value; on any failure value is unchanged and the Status holds the message.
template <class T>
engine::Status ReadRecordJson(std::string_view text, T& value) {
  try {
    return engine::FromJson(text, value);
  } catch (const std::exception& e) {
    return engine::Status::Error(e.what());
  }
}

}  // namespace game
