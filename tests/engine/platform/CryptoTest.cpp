/*
 * Checks hashing, Base64, AES-CBC and GUID creation, mostly against fixed expected texts, so one
 * changed output byte fails a test. Keys, initialisation vectors and blocks are written as hex and
 * become bytes through FromHex; ciphertext goes back through Crypto::ToHex to be compared. Refused
 * input comes back as an empty optional, not as an exception.
 */
#include "engine/platform/Crypto.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/platform/RandomGenerator.h"

namespace engine {
namespace {

// Reads two digits per byte, so "2b7e" becomes 0x2b, 0x7e. The bound i + 1 < size drops a lone
// last digit, and an empty text gives an empty vector. std::stoi throws if a pair holds no digit
// it can read, which fails the calling test.
std::vector<uint8_t> FromHex(std::string_view hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

TEST(Crypto, Md5IsLowerCaseHex) {
  EXPECT_EQ(Crypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Crypto::Md5Hex("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Crypto, Base64KnownValues) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Crypto::Base64Encode(std::string_view(c.plain)), c.encoded);
    auto decoded = Crypto::Base64Decode(c.encoded);
    ASSERT_TRUE(decoded.has_value()) << c.encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
  }
  // These bytes reach the two symbols that differ between Base64 alphabets: FB FF 00 splits into
  // the six-bit values 62, 63, 60, 0, which are '+', '/', '8', 'A'. The lone 3E then needs two '='
  // signs.
  const std::vector<uint8_t> binary = {0xFB, 0xFF, 0x00, 0x3E};
  EXPECT_EQ(Crypto::Base64Encode(binary), "+/8APg==");
  EXPECT_EQ(Crypto::Base64Decode("+/8A\r\nPg=="), binary) << "line breaks are skipped";
}

TEST(Crypto, Base64RejectsGarbage) {
  // Covers missing, surplus and misplaced padding, data after the padding, and characters outside
  // the alphabet. The '-' of the URL variant counts as foreign too.
  for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!", "Zm-v", "Zg==Zg==", "Zm=v", "=Zm9", "Zg==="}) {
    EXPECT_FALSE(Crypto::Base64Decode(text).has_value()) << text;
  }
}

TEST(Crypto, AesCbcMatchesTheStandardVector) {
  // First block of the CBC-AES128 example vectors; PKCS#7 adds one block of padding after it.
  const auto key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  auto cipher = Crypto::AesCbcEncrypt(plain, key, iv);
  ASSERT_TRUE(cipher.has_value());
  ASSERT_EQ(cipher->size(), 32u);
  // Only the first 16 bytes belong to the vector; the second block is pure padding, since the
  // plain text already fills a block.
  EXPECT_EQ(Crypto::ToHex(std::span(cipher->data(), 16)), "7649abac8119b246cee98e9b12e9197d");
  EXPECT_EQ(Crypto::AesCbcDecrypt(*cipher, key, iv), plain);
}

TEST(Crypto, AesCbcPadsShortInputsAndRefusesBadOnes) {
  const auto key = FromHex("000102030405060708090a0b0c0d0e0f");
  const auto iv = FromHex("0f0e0d0c0b0a09080706050403020100");
  auto cipher = Crypto::AesCbcEncrypt(Crypto::Bytes("hello salon"), key, iv);
  ASSERT_TRUE(cipher.has_value());
  // Eleven bytes of text take five padding bytes of value 5, which makes one block, or 32 hex
  // digits.
  EXPECT_EQ(Crypto::ToHex(*cipher), "ce3c8d5382e7280a9603c9817c2c7928");
  auto empty = Crypto::AesCbcEncrypt({}, key, iv);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(Crypto::ToHex(*empty), "efddc425a6fa0c5f25e444092eb0f503");
  auto plain = Crypto::AesCbcDecrypt(*cipher, key, iv);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(std::string(plain->begin(), plain->end()), "hello salon");

  EXPECT_FALSE(Crypto::AesCbcEncrypt(Crypto::Bytes("x"), std::span(key.data(), 15), iv).has_value());
  EXPECT_FALSE(Crypto::AesCbcEncrypt(Crypto::Bytes("x"), key, std::span(iv.data(), 8)).has_value());
  EXPECT_FALSE(Crypto::AesCbcDecrypt(std::span(cipher->data(), 15), key, iv).has_value())
      << "not whole blocks";
  // Even empty plain text encrypts to one block, so an empty ciphertext can't be valid.
  EXPECT_FALSE(Crypto::AesCbcDecrypt({}, key, iv).has_value());
  auto wrongKey = FromHex("ff0102030405060708090a0b0c0d0e0f");
  // A wrong key yields random padding bytes; over a few ciphertexts at least one must be refused, and
  // none may come back as the plain text.
  int refused = 0;
  for (const char* text : {"hello salon", "second text", "third one!", "x"}) {
    auto c = Crypto::AesCbcEncrypt(Crypto::Bytes(text), key, iv);
    auto p = Crypto::AesCbcDecrypt(*c, wrongKey, iv);
    if (!p)
      ++refused;
    else
      EXPECT_NE(std::string(p->begin(), p->end()), text);
  }
  EXPECT_GT(refused, 0);
}

TEST(Crypto, GuidsAreVersionFourHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string guid = Crypto::NewGuidHex();
    ASSERT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos) << guid;
    // Digit 12 holds the version. Digit 16 holds the variant, whose top bits 10 leave only 8, 9, a
    // or b.
    EXPECT_EQ(guid[12], '4') << guid;
    EXPECT_NE(std::string("89ab").find(guid[16]), std::string::npos) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 50u);
  // Two generators with the same seed must give the same GUID, so the injected generator is the
  // only source of randomness in this overload.
  RandomGenerator a(3), b(3);
  EXPECT_EQ(Crypto::NewGuidHex(a), Crypto::NewGuidHex(b));
  EXPECT_EQ(Crypto::NewGuidHex(a)[12], '4');
}

}  // namespace
}  // namespace engine
