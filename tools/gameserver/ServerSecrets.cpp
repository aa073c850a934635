/*
 * Collects the secret values from build-time macros and turns the vector's hex text into bytes,
 * throwing when that text is malformed.
 */
#include "tools/gameserver/ServerSecrets.h"

#include <stdexcept>
#include <string_view>

namespace gameserver {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::array<std::uint8_t, 16> ParseIv(std::string_view hex) {
  std::array<std::uint8_t, 16> iv{};
  // Checking the length first keeps the digit pairs read below inside the text.
  if (hex.size() != iv.size() * 2) throw std::invalid_argument("user id vector must have 32 hex digits");
  for (std::size_t i = 0; i < iv.size(); ++i) {
    const int high = HexDigit(hex[i * 2]);
    const int low = HexDigit(hex[i * 2 + 1]);
    if (high < 0 || low < 0) throw std::invalid_argument("user id vector must be hexadecimal");
    // The high digit comes first: "1f" gives 1 * 16 + 15 = 31.
    iv[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return iv;
}

}  // namespace

ServerSecrets ServerSecrets::FromBuild() {
  ServerSecrets secrets;
  secrets.contestSalt = DOLLSALON_CONTEST_SALT;
  secrets.userIdKeyPrefix = DOLLSALON_USERID_KEY_PREFIX;
  secrets.userIdIv = ParseIv(DOLLSALON_USERID_IV);
  return secrets;
}

}  // namespace gameserver
