/*
 * Pins down the contest upload token: an MD5 in hex over the salt followed by ten upload bytes,
 * each written as a decimal number. One test fixes the digest itself, one the text that is hashed,
 * and the others which bytes count and how long an upload must be.
 */
#include "tools/gameserver/ContestToken.h"

#include <gtest/gtest.h>

namespace gameserver {
namespace {

constexpr const char* kSalt = "abcdefghijklmnopq";

std::string UploadWithTokenBytes() {
  std::string upload(150, 'x');
  const unsigned char tokenBytes[] = {7, 80, 200, 0, 1, 2, 3, 4, 5, 255};
  // The bytes land at offsets 100 to 109. Values such as 7, 80 and 255 have different digit
  // counts, so zero padding or reading them as signed chars would change the digest.
  for (std::size_t i = 0; i < sizeof tokenBytes; ++i) upload[100 + i] = static_cast<char>(tokenBytes[i]);
  return upload;
}

TEST(ContestToken, Md5MatchesTheKnownDigest) {
  EXPECT_EQ(ContestToken::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(ContestToken, HashesTheSaltAndTheDecimalBytesBackToBack) {
  // md5("abcdefghijklmnopq" "7" "80" "200" "0" "1" "2" "3" "4" "5" "255"), from md5sum.
  EXPECT_EQ(ContestToken::Compute(kSalt, UploadWithTokenBytes()), "d4dfb2937c092f4c3583bfedb7612e99");
}

TEST(ContestToken, DependsOnlyOnBytesHundredToHundredNine) {
  const std::string upload = UploadWithTokenBytes();
  const auto token = ContestToken::Compute(kSalt, upload);
  for (std::size_t i = 0; i < upload.size(); ++i) {
    std::string changed = upload;
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    const bool covered = i >= 100 && i < 110;
    EXPECT_EQ(ContestToken::Compute(kSalt, changed) != token, covered) << "byte " << i;
  }
  EXPECT_NE(ContestToken::Compute("abcdefghijklmnopr", upload), token);
}

TEST(ContestToken, UploadShorterThanTheCoveredBytesHasNoToken) {
  // 109 characters end at offset 108, one short of the last covered byte.
  EXPECT_FALSE(ContestToken::Compute(kSalt, std::string(109, 'x')));
  EXPECT_TRUE(ContestToken::Compute(kSalt, std::string(110, 'x')));
}

}  // namespace
}  // namespace gameserver
