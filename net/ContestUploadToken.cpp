/*
 * Hashes the build's salt followed by a fixed window of upload bytes written as unpadded decimals.
 */
#include "net/ContestUploadToken.h"

#include "engine/platform/Crypto.h"

#ifndef DOLLSALON_CONTEST_SALT
#error "the contest salt comes from the build (link dollsalon_secrets)"
#endif

namespace game {

std::string ContestUploadToken::Compute(std::span<const std::uint8_t> upload) {
  std::string text = DOLLSALON_CONTEST_SALT;
  // Bytes 7 and 255 append "7255"; an upload of 105 bytes stops after index 104.
  for (std::size_t i = kFirstByte; i < kFirstByte + kByteCount && i < upload.size(); ++i) {
    text += std::to_string(static_cast<unsigned>(upload[i]));
  }
  return engine::Crypto::Md5Hex(text);
}

}  // namespace game
