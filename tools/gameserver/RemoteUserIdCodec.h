#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

/// The remote user id cipher: Base64 of AES-128-CBC (PKCS#7 padding, fixed vector) of the device
/// identifier, under a key made of the build's prefix and the edition name in lower case. The server
/// side needs it to tell an id the game made from a made-up one; tests need it to make ids.
class RemoteUserIdCodec {
 public:
  /// Keeps copies of the prefix and vector; they are never shown.
  RemoteUserIdCodec(std::string keyPrefix, std::array<std::uint8_t, 16> iv);

  /// The 16-character key text: prefix and lower-case edition, padded with NULs or cut to 16.
  std::string KeyText(std::string_view edition) const;
  /// The id the game makes for this device identifier and edition.
  std::string Encrypt(std::string_view deviceId, std::string_view edition) const;
  /// The device identifier inside an id, or none when the id is not Base64, has a length that no
  /// cipher text has, or does not decrypt under this edition's key.
  std::optional<std::string> Decrypt(std::string_view userId, std::string_view edition) const;

  /// Standard Base64 with padding.
  static std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);
  /// Strict standard Base64: padding required, no white space, no stray characters.
  static std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

 private:
  std::string keyPrefix_;
  std::array<std::uint8_t, 16> iv_;
};

}  // namespace gameserver
