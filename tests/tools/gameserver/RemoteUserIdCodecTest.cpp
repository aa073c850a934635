#include "tools/gameserver/RemoteUserIdCodec.h"

#include "tools/gameserver/ServerSecrets.h"

#include <gtest/gtest.h>

namespace gameserver {
namespace {

RemoteUserIdCodec BuildCodec() {
  const auto secrets = ServerSecrets::FromBuild();
  return RemoteUserIdCodec(secrets.userIdKeyPrefix, secrets.userIdIv);
}

// Expected ids were computed outside this code with the openssl command line tool
// (aes-128-cbc, the default build key prefix and vector), so they check the cipher, the key
// building and the Base64 together.
struct KnownId {
  const char* deviceId;
  const char* edition;
  const char* id;
};

class RemoteUserIdKnownAnswer : public ::testing::TestWithParam<KnownId> {};

TEST_P(RemoteUserIdKnownAnswer, EncryptGivesTheIdOpensslGives) {
  const auto& known = GetParam();
  const auto codec = BuildCodec();
  EXPECT_EQ(codec.Encrypt(known.deviceId, known.edition), known.id);
  EXPECT_EQ(codec.Decrypt(known.id, known.edition), std::string(known.deviceId));
}

INSTANTIATE_TEST_SUITE_P(
    DefaultSecrets, RemoteUserIdKnownAnswer,
    ::testing::Values(
        // Prefix and "pomeli" are 18 characters: the key is cut to 16.
        KnownId{"device-123", "Pomeli", "ShbyHHJoCCmb4Av2lNcSVg=="},
        // Prefix and "x" are 13 characters: the key is padded with NULs.
        KnownId{"device-123", "x", "59PN6se3E0Z5ucfLmh0Igw=="},
        // A whole block of plaintext gets a whole block of padding.
        KnownId{"0123456789abcdef", "pomeli", "hkmTgwktQrGqz3lw2chjGAD67/5Kv4Tu5z79prl8cUU="}));

TEST(RemoteUserIdCodec, KeyTextLowersTheEditionAndPadsOrCuts) {
  const RemoteUserIdCodec codec("ABCDEFGHIJKL", {});
  EXPECT_EQ(codec.KeyText("Xy"), std::string("ABCDEFGHIJKLxy\0\0", 16));
  EXPECT_EQ(codec.KeyText("Glimmer"), "ABCDEFGHIJKLglim");
}

TEST(RemoteUserIdCodec, DecryptRefusesOtherEditionsAndDamagedIds) {
  const auto codec = BuildCodec();
  const std::string id = codec.Encrypt("device-123", "dastel");
  EXPECT_TRUE(codec.Decrypt(id, "dastel"));
  EXPECT_FALSE(codec.Decrypt(id, "pomeli"));
  EXPECT_FALSE(codec.Decrypt("AAAA", "dastel")) << "three bytes are no cipher block";
  EXPECT_FALSE(codec.Decrypt("not base64!", "dastel"));
  EXPECT_FALSE(codec.Decrypt("", "dastel"));
}

TEST(RemoteUserIdCodec, Base64RoundTripsEveryTailLength) {
  for (std::size_t size = 0; size < 7; ++size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(0xF0 + i);
    const auto text = RemoteUserIdCodec::EncodeBase64(bytes);
    EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
    if (size > 0) {
      EXPECT_EQ(RemoteUserIdCodec::DecodeBase64(text), bytes) << text;
    }
  }
}

TEST(RemoteUserIdCodec, Base64DecodeIsStrict) {
  EXPECT_EQ(RemoteUserIdCodec::DecodeBase64("TWE="), (std::vector<std::uint8_t>{'M', 'a'}));
  for (const char* bad : {"TWE", "TW=E", "T===", "TWE=TWE=", "TW E", "TWF=", "TWE\n", "TW-_"}) {
    EXPECT_FALSE(RemoteUserIdCodec::DecodeBase64(bad)) << bad;
  }
}

}  // namespace
}  // namespace gameserver
