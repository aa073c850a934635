/*
 * Turns a device identifier into a Base64 user id and back with OpenSSL's AES-128-CBC. Both
 * directions take their key from KeyText and run through RunCipher, but failure surfaces
 * differently: Encrypt throws, while Decrypt answers none for an id it cannot accept. Decrypt
 * filters in stages, from the Base64 form and whole blocks to the padding and then the text
 * itself.
 */
#include "tools/gameserver/RemoteUserIdCodec.h"

#include <openssl/evp.h>

#include <cctype>
#include <memory>
#include <stdexcept>

namespace gameserver {

namespace {

// A character's position is its 6-bit value, so one string serves encoding by index and decoding
// by search: 'A' is 0, 'a' is 26, '0' is 52 and '/' is 63.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// AES-128 has a 16-byte key and a 16-byte block, so this also stands for the block size below, in
// the output room and the length check.
constexpr std::size_t kKeyLength = 16;

// Frees the context on every way out of RunCipher, the throwing one included.
struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

int Base64Value(char c) {
  const auto position = kBase64Alphabet.find(c);
  return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

// One pass of AES-128-CBC in either direction; none when OpenSSL rejects the input (for a
// decryption that means the padding did not check out).
std::optional<std::vector<std::uint8_t>> RunCipher(bool encrypt, const std::string& key,
                                                   const std::array<std::uint8_t, 16>& iv,
                                                   const std::uint8_t* input, std::size_t size) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) throw std::runtime_error("cannot create a cipher context");
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  // The key pointer carries no length and OpenSSL reads 16 bytes from it, which is why KeyText
  // must fix the size.
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, iv.data(),
                        encrypt ? 1 : 0) != 1) {
    throw std::runtime_error("cannot start the user id cipher");
  }
  // Padding can add up to a whole block: 20 input bytes encrypt to 32, 16 from the update and 16
  // from the final call, within the 36 reserved here.
  std::vector<std::uint8_t> output(size + kKeyLength);
  int written = 0;
  if (EVP_CipherUpdate(context.get(), output.data(), &written, input, static_cast<int>(size)) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &tail) != 1) return std::nullopt;
  output.resize(static_cast<std::size_t>(written + tail));
  return output;
}

// A wrong key still yields valid padding by chance, roughly once in 256 tries, so Decrypt uses
// this as a second test of the plain text.
bool IsValidUtf8(const std::vector<std::uint8_t>& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = bytes[i];
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would go past U+10FFFF,
    // so these are refused, as is a stray continuation byte.
    if (lead < 0x80) length = 1;
    else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) length = 2;
    else if ((lead & 0xF0) == 0xE0) length = 3;
    else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) length = 4;
    else return false;
    // Keeps the loop below from reading past the end when the text stops inside a character.
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

RemoteUserIdCodec::RemoteUserIdCodec(std::string keyPrefix, std::array<std::uint8_t, 16> iv)
    : keyPrefix_(std::move(keyPrefix)), iv_(iv) {}

std::string RemoteUserIdCodec::KeyText(std::string_view edition) const {
  std::string key = keyPrefix_;
  // The cast matters because tolower is undefined for negative values, which a plain char may
  // hold.
  for (const char c : edition) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  key.resize(kKeyLength, '\0');
  return key;
}

std::string RemoteUserIdCodec::Encrypt(std::string_view deviceId, std::string_view edition) const {
  const auto* input = reinterpret_cast<const std::uint8_t*>(deviceId.data());
  auto cipher = RunCipher(true, KeyText(edition), iv_, input, deviceId.size());
  if (!cipher) throw std::runtime_error("user id encryption failed");
  return EncodeBase64(*cipher);
}

std::optional<std::string> RemoteUserIdCodec::Decrypt(std::string_view userId,
                                                      std::string_view edition) const {
  const auto cipher = DecodeBase64(userId);
  if (!cipher || cipher->empty() || cipher->size() % kKeyLength != 0) return std::nullopt;
  const auto plain = RunCipher(false, KeyText(edition), iv_, cipher->data(), cipher->size());
  // An empty identifier encrypts to one block of pure padding, but its id is refused here.
  if (!plain || plain->empty() || !IsValidUtf8(*plain)) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::string RemoteUserIdCodec::EncodeBase64(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t remaining = bytes.size() - i;
    // Missing bytes count as zero: 0x41 0x42 form 0x414200, whose digits 16, 20 and 8 give "QUI",
    // and the absent third byte becomes '='.
    const std::uint32_t chunk = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                (remaining > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                (remaining > 2 ? static_cast<std::uint32_t>(bytes[i + 2]) : 0);
    text.push_back(kBase64Alphabet[(chunk >> 18) & 0x3F]);
    text.push_back(kBase64Alphabet[(chunk >> 12) & 0x3F]);
    text.push_back(remaining > 1 ? kBase64Alphabet[(chunk >> 6) & 0x3F] : '=');
    text.push_back(remaining > 2 ? kBase64Alphabet[chunk & 0x3F] : '=');
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> RemoteUserIdCodec::DecodeBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int values[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + static_cast<std::size_t>(k)];
      if (c == '=') {
        // Padding only at the very end, and only in the last two places.
        if (!last || k < 2) return std::nullopt;
        ++padding;
        values[k] = 0;
      } else {
        if (padding > 0) return std::nullopt;
        values[k] = Base64Value(c);
        if (values[k] < 0) return std::nullopt;
      }
    }
    const std::uint32_t chunk = (static_cast<std::uint32_t>(values[0]) << 18) |
                                (static_cast<std::uint32_t>(values[1]) << 12) |
                                (static_cast<std::uint32_t>(values[2]) << 6) |
                                static_cast<std::uint32_t>(values[3]);
    // Bits below the last full byte must be zero, or two texts would decode to the same bytes.
    if (padding == 1 && (chunk & 0xFF) != 0) return std::nullopt;
    // "QQ==" gives 0x410000 and passes, while "QR==" gives 0x411000 and fails.
    if (padding == 2 && (chunk & 0xFFFF) != 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(chunk));
  }
  return bytes;
}

}  // namespace gameserver
