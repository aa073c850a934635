/*
 * Reduces text to ASCII and returns its MD5 digest as lowercase hex; texts that differ only in
 * which non-ASCII characters they hold therefore share a digest.
 */
#include "foundation/HashUtils.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace game {

namespace {
// Decodes UTF-8 by code point so that one non-ASCII character becomes exactly one '?'.
std::string ToAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: 0xC3 shifted right by 5 is 6, so two bytes become
    // one '?'. A stray continuation byte counts as one, and a sequence cut off at the end simply
    // ends the loop.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    i += length;
  }
  return out;
}
}  // namespace

std::string HashUtils::CreateMD5(std::string_view text) {
  const std::string bytes = ToAscii(text);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    throw std::runtime_error("HashUtils: MD5 digest failed");
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0xF]);
  }
  return hex;
}

}  // namespace game
