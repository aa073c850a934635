/*
 * Reads the server address record from JSON text through the shared JSON helper.
 */
#include "content/services/ServerPathStorage.h"

#include "foundation/helpers/Json.h"

namespace game {

ServerPathStorage ServerPathStorage::FromJson(const std::string& text) {
  return JSON::FromText<ServerPathStorage>(text, "server addresses");
}

}  // namespace game
