/*
 * Wraps OpenSSL for MD5, AES-128-CBC and random bytes, and does Base64 and hex by hand. Both
 * cipher directions share one routine that checks sizes before touching OpenSSL, and both GUID
 * makers share one that stamps the version bits and formats the hex. Bad caller data comes back as
 * nullopt, while a missing digest or random source throws. No state is kept between calls.
 */
#include "engine/platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "engine/platform/RandomGenerator.h"

namespace engine {
namespace {

// Lets unique_ptr free the OpenSSL context on each early return.
struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct DigestContextDeleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a Base64 character, or -1 outside the alphabet. '=' also gives -1, so
// the decoder must handle padding before calling this.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::vector<uint8_t>> RunCipher(bool encrypt, std::span<const uint8_t> input,
                                              std::span<const uint8_t> key, std::span<const uint8_t> iv) {
  if (key.size() != 16 || iv.size() != 16) return std::nullopt;
  // Padding always adds at least one byte, so valid cipher text is never empty. Empty plain text
  // is fine and encrypts to one 16-byte block.
  if (!encrypt && (input.empty() || input.size() % 16 != 0)) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Leaves room for the padding, which adds 1 to 16 bytes: 16 bytes of plain text become 32.
  std::vector<uint8_t> out(input.size() + 16);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  // The final step checks the padding when decrypting; a wrong key shows up here.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
  // Update and Final each write a part. Encrypting 20 bytes gives 16 + 16 = 32; decrypting those
  // gives 16 + 4 = 20.
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

// Overwrites six of the 128 bits and keeps the rest. A byte 6 of 0xAB becomes 0x4B and a byte 8 of
// 0xFF becomes 0xBF, so the 13th hex digit is 4 and the 17th is 8, 9, a or b.
std::string GuidFromBytes(std::array<uint8_t, 16> bytes) {
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Crypto::ToHex(bytes);
}

}  // namespace

std::string Crypto::Md5Hex(std::span<const uint8_t> bytes) {
  std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
  std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
  // The buffer fits OpenSSL's largest digest; length cuts it to MD5's 16 bytes.
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) {
    // Only an out-of-memory or a crypto library without MD5 gets here; both are fatal set-up faults.
    throw std::runtime_error("MD5 is not available");
  }
  return ToHex(std::span(digest.data(), length));
}

std::string Crypto::Md5Hex(std::string_view bytes) {
  return Md5Hex(Bytes(bytes));
}

std::string Crypto::Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes need 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Packs three bytes into 24 bits and cuts them into four 6-bit indexes: "Man" gives 19, 22, 5,
    // 46, which is "TWFu".
    const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += kBase64Alphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  // One or two bytes are left over; the missing ones count as zero and '=' fills the group. "M"
  // becomes "TQ==" and "Ma" becomes "TWE=".
  if (rest > 0) {
    const uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
  return Base64Encode(Bytes(bytes));
}

// Blanks are dropped first so that the length check and the position of the last group count real
// characters only. Empty or all-blank text gives an empty vector, not nullopt.
std::optional<std::vector<uint8_t>> Crypto::Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    clean += c;
  }
  if (clean.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(clean.size() / 4 * 3);
  for (size_t i = 0; i < clean.size(); i += 4) {
    const bool last = i + 4 == clean.size();
    int padding = 0;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = clean[i + k];
      if (c == '=') {
        // Padding only at the very end, only in the last two places, and nothing after it but padding.
        if (!last || k < 2) return std::nullopt;
        ++padding;
        // Shifting for padding too keeps the first byte at bits 16 to 23: "TQ==" gives 0x4D0000,
        // and with two paddings only 0x4D is stored.
        v <<= 6;
        continue;
      }
      if (padding > 0) return std::nullopt;
      const int value = Base64Value(c);
      if (value < 0) return std::nullopt;
      v = (v << 6) | static_cast<uint32_t>(value);
    }
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (padding < 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (padding < 1) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

std::optional<std::vector<uint8_t>> Crypto::AesCbcEncrypt(std::span<const uint8_t> plain,
                                                          std::span<const uint8_t> key,
                                                          std::span<const uint8_t> iv) {
  return RunCipher(true, plain, key, iv);
}

std::optional<std::vector<uint8_t>> Crypto::AesCbcDecrypt(std::span<const uint8_t> cipher,
                                                          std::span<const uint8_t> key,
                                                          std::span<const uint8_t> iv) {
  return RunCipher(false, cipher, key, iv);
}

std::string Crypto::NewGuidHex() {
  std::array<uint8_t, 16> bytes{};
  // Throws instead of falling back to a weaker source, since callers rely on these values not
  // repeating.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the system's random source is not available");
  }
  return GuidFromBytes(bytes);
}

std::string Crypto::NewGuidHex(RandomGenerator& random) {
  std::array<uint8_t, 16> bytes{};
  // Takes two 64-bit draws, lowest byte first, so a given generator state yields the same GUID
  // whatever the machine's byte order. Changing the number or order of draws changes repeatable
  // results.
  for (size_t i = 0; i < bytes.size(); i += 8) {
    const uint64_t bits = random.NextUInt64();
    for (size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(bits >> (8 * k));
  }
  return GuidFromBytes(bytes);
}

// High half first, two digits a byte: 0x4B becomes "4b".
std::string Crypto::ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace engine
