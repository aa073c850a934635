#pragma once
// Hashes, text encodings and the one cipher the game needs, over OpenSSL. Inputs from outside (Base64
// text, cipher text) are validated: a bad one gives nullopt, never a crash or an exception.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RandomGenerator;

/// Static helpers; each call is independent and thread-safe.
class Crypto {
 public:
  /// MD5 of the bytes as 32 lower-case hex digits.
  static std::string Md5Hex(std::span<const uint8_t> bytes);
  static std::string Md5Hex(std::string_view bytes);

  /// Standard Base64 alphabet with "=" padding.
  static std::string Base64Encode(std::span<const uint8_t> bytes);
  static std::string Base64Encode(std::string_view bytes);
  /// Decodes standard padded Base64; ASCII blanks and line breaks are skipped. Any other character
  /// outside the alphabet, a length that is not a multiple of four or misplaced padding gives nullopt.
  static std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

  /// AES-128-CBC with PKCS#7 padding. The key and the IV must be 16 bytes each (nullopt otherwise).
  static std::optional<std::vector<uint8_t>> AesCbcEncrypt(std::span<const uint8_t> plain,
                                                           std::span<const uint8_t> key,
                                                           std::span<const uint8_t> iv);
  /// The reverse; nullopt for a wrong key or IV size, a length that is not whole blocks, or bad padding.
  static std::optional<std::vector<uint8_t>> AesCbcDecrypt(std::span<const uint8_t> cipher,
                                                           std::span<const uint8_t> key,
                                                           std::span<const uint8_t> iv);

  /// A random version-4 GUID as 32 lower-case hex digits without dashes, from the system's secure source.
  static std::string NewGuidHex();
  /// The same from a given generator (repeatable in tests).
  static std::string NewGuidHex(RandomGenerator& random);

  /// Lower-case hex of the bytes.
  static std::string ToHex(std::span<const uint8_t> bytes);
  /// The text's bytes, as a span (no copy).
  static std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
  }
};

}  // namespace engine
