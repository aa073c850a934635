#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gameserver {

/// The values the game and its server share in secret. They never appear in a log line, a reply or
/// a help text; only the checks of the upload token and the user id read them.
struct ServerSecrets {
  /// Text put in front of the upload token's digits before hashing.
  std::string contestSalt;
  /// Fixed start of the remote user id key; the edition name follows it.
  std::string userIdKeyPrefix;
  /// Initialisation vector of the remote user id cipher.
  std::array<std::uint8_t, 16> userIdIv{};

  /// The values this build was configured with.
  static ServerSecrets FromBuild();
};

}  // namespace gameserver
