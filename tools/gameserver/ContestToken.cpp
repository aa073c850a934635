/*
 * Builds a text from the salt and a fixed window of the upload, then hashes that text through
 * OpenSSL. An upload that ends before the window does gets no token.
 */
#include "tools/gameserver/ContestToken.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace gameserver {

std::optional<std::string> ContestToken::Compute(std::string_view salt, std::string_view upload) {
  if (upload.size() < kFirstByte + kByteCount) return std::nullopt;
  std::string text(salt);
  for (std::size_t i = kFirstByte; i < kFirstByte + kByteCount; ++i) {
    // Going through unsigned char keeps a byte such as 0xFF at 255; where char is signed it would
    // otherwise print as 4294967295.
    text += std::to_string(static_cast<unsigned>(static_cast<unsigned char>(upload[i])));
  }
  return Md5Hex(text);
}

std::string ContestToken::Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 is not available");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0F]);
  }
  return hex;
}

}  // namespace gameserver
