#pragma once

#include "tools/gameserver/RemoteUserIdCodec.h"

#include <mutex>
#include <string>
#include <vector>

namespace gameserver {

class FormData;

/// Decides whether a remote user id in a form is one the game could have made. Every id must be
/// Base64 of whole cipher blocks; when editions are set it must also decrypt under one of their keys.
/// Thread-safe: the server threads check while a test may change the editions.
class UserIdCheck {
 public:
  /// The codec holds the build's key prefix and vector.
  explicit UserIdCheck(RemoteUserIdCodec codec);

  /// The editions whose keys an id may be made with; empty accepts any well-formed id.
  void SetEditions(std::vector<std::string> editions);
  /// True when the id passes the check.
  bool Accepts(const std::string& userId) const;
  /// Reads the named text field and throws `RequestError` when it is missing or not an accepted id.
  const std::string& Read(const FormData& form, const std::string& fieldName) const;

  /// The eight editions of the game, as the key uses them.
  static std::vector<std::string> AllEditions();

 private:
  RemoteUserIdCodec codec_;
  mutable std::mutex mutex_;
  std::vector<std::string> editions_;
};

}  // namespace gameserver
