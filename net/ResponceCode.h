#pragma once
// The result code of a game-server call: the HTTP status of the reply, 4 for a time-out, 0 when no
// reply arrived. Any other number may occur and passes through unchanged.

#include <cstdint>
#include <string>

namespace game {

enum class ResponceCode : std::int64_t {
  NONE = 0,
  TIME_OUT = 4,
  OK = 200,
  BAD_REQUEST = 400,
  FORBIDDEN = 403,
  NOT_FOUND = 404,
  INTERNAL_ERROR = 500,
  HTTP_2XX = 200,
  HTTP_3XX = 300,
  HTTP_4XX = 400,
  HTTP_5XX = 500,
  HTTP_6XX = 600,
};

/// The value's name where it has one ("OK", "NOT_FOUND"), else its decimal number.
std::string ResponceCodeName(ResponceCode code);

}  // namespace game
