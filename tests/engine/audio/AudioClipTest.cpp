/*
 * Checks that WAV and Ogg Vorbis bytes become 16-bit PCM clips, and that clips can be written back
 * as WAV. The inputs are built in memory, and damaged ones are made by patching, cutting or
 * scrambling a good file. They go through AudioClip::Decode, whose result converts to true when it
 * holds a clip and otherwise carries an error text. WAV samples are compared exactly, while Ogg
 * samples are compared by correlation because the coding is lossy.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "OggTestEncoder.h"
#include "WavBytes.h"
#include "engine/audio/WavWriter.h"

namespace engine {
namespace {

using test::MakeWav;
using test::WavLayout;

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out;
  for (float v : values) {
    std::uint32_t raw;
    // Copies the bit pattern rather than the value, so 0.5f becomes 0x3f000000; memcpy does this
    // without breaking the aliasing rules.
    std::memcpy(&raw, &v, sizeof raw);
    test::PutU32(out, raw);
  }
  return out;
}

// One input file and the interleaved samples it must decode to. Layout fields that a case leaves
// out keep the defaults of WavLayout, which are 16-bit mono PCM.
struct WavCase {
  const char* label;
  WavLayout layout;
  std::vector<std::uint8_t> data;
  std::vector<std::int16_t> expected;
};

// 8-bit samples are unsigned with 128 as silence, so a byte v becomes (v - 128) * 256: 0 gives
// -32768, 64 gives -16384 and 255 gives 32512. Wider integers are little-endian and keep their top
// 16 bits, so the bytes 00 34 12 give 0x1234.
TEST(AudioClipWav, DecodesEveryLayoutToSigned16BitSamples) {
  // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5 and so 16384, -1 gives -32767, and 2
  // is clipped to 32767. RIFF pads odd-sized chunks to an even length, so a reader that ignored
  // the pad byte would miss the format chunk. In the last case a stereo frame takes 4 bytes, so
  // the fifth byte is dropped.
  const std::vector<WavCase> cases = {
      {"8-bit mono", {.bits = 8}, Bytes({0, 128, 255, 64}), {-32768, 0, 32512, -16384}},
      {"8-bit stereo", {.channels = 2, .bits = 8}, Bytes({0, 255, 128, 129}), {-32768, 32512, 0, 256}},
      {"16-bit mono", {}, Bytes({0x00, 0x80, 0xff, 0x7f, 0x01, 0x00}), {-32768, 32767, 1}},
      {"16-bit stereo",
       {.channels = 2},
       Bytes({0xe8, 0x03, 0x18, 0xfc, 0xfe, 0xff, 0x03, 0x00}),
       {1000, -1000, -2, 3}},
      {"24-bit mono", {.bits = 24}, Bytes({0x00, 0x34, 0x12, 0xff, 0xff, 0xff}), {0x1234, -1}},
      {"32-bit stereo",
       {.channels = 2, .bits = 32},
       Bytes({0, 0, 0x34, 0x12, 0, 0, 0xcc, 0xed}),
       {0x1234, static_cast<std::int16_t>(0xedcc)}},
      {"float mono, out of range clipped",
       {.formatTag = 3, .bits = 32},
       FloatBytes({0.5f, -1.0f, 2.0f}),
       {16384, -32767, 32767}},
      {"extensible 16-bit stereo", {.channels = 2, .extensible = true}, Bytes({1, 0, 2, 0}), {1, 2}},
      {"odd metadata chunk before the format", {.listChunkFirst = true}, Bytes({7, 0, 9, 0}), {7, 9}},
      {"partial last frame dropped", {.channels = 2}, Bytes({1, 0, 2, 0, 3}), {1, 2}},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto result = AudioClip::Decode("clip", MakeWav(c.layout, c.data));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->Name(), "clip");
    // No case sets a frequency, so this is the layout's default.
    EXPECT_EQ(result.clip->Frequency(), 22050);
    EXPECT_EQ(result.clip->Channels(), c.layout.channels);
    // Samples counts per channel: four interleaved stereo values are two samples.
    EXPECT_EQ(result.clip->Samples(), c.expected.size() / c.layout.channels);
    EXPECT_EQ(result.clip->Pcm(), c.expected);
  }
}

TEST(AudioClipWav, WriterOutputDecodesToTheSameSamplesAndLength) {
  std::vector<std::int16_t> samples(2 * 6000);
  // The cast keeps the low 16 bits, so the ramp starts at -20000 and wraps around several times,
  // covering large values of both signs.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 37 - 20000);
  const auto bytes = WavWriter::Encode(samples, 8000, 2);
  // The header takes 44 bytes and each value 2, which makes 24044 bytes for the 12000 values.
  EXPECT_EQ(bytes.size(), 44 + samples.size() * 2);

  const auto result = AudioClip::Decode("round trip", bytes);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.clip->Samples(), 6000u);
  // 6000 frames at 8000 Hz last 0.75 s; counting both channels would wrongly give 1.5 s.
  EXPECT_FLOAT_EQ(result.clip->Length(), 0.75f);
  EXPECT_EQ(result.clip->Pcm(), samples);
  // Encoding the decoded clip must give the same file byte for byte, so both Encode overloads have
  // to agree.
  EXPECT_EQ(WavWriter::Encode(*result.clip), bytes);
}

TEST(AudioClipWav, WriterRejectsLayoutsItCannotDescribe) {
  // Three values do not divide into stereo frames. They do divide into three channels, so the
  // second call fails on the channel count itself, and the third on the zero frequency.
  const std::vector<std::int16_t> three = {1, 2, 3};
  EXPECT_THROW(WavWriter::Encode(three, 8000, 2), std::invalid_argument);
  EXPECT_THROW(WavWriter::Encode(three, 8000, 3), std::invalid_argument);
  EXPECT_THROW(WavWriter::Encode(three, 0, 1), std::invalid_argument);
}

// The error is a fragment that must occur in the message, not the whole text. The WAV and Ogg
// damage tests both use this type.
struct DamagedCase {
  const char* label;
  std::vector<std::uint8_t> bytes;
  const char* error;
};

// Works on its own copy, so the good file stays intact and calls can be nested to patch two
// fields. The offset plus the number of values must stay within the vector, as the index is not
// checked.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset,
                                  std::initializer_list<int> values) {
  for (int v : values) bytes[offset++] = static_cast<std::uint8_t>(v);
  return bytes;
}

TEST(AudioClipWav, DamagedOrUnsupportedFilesAreRejectedWithAReason) {
  const auto good = MakeWav({}, Bytes({1, 0, 2, 0}));  // fmt at 12, its fields at 20, data header at 36
  // Joins the 12-byte RIFF header directly to the data chunk at 36, which leaves the format chunk
  // out.
  std::vector<std::uint8_t> dataOnly(good.begin(), good.begin() + 12);
  dataOnly.insert(dataOnly.end(), good.begin() + 36, good.end());
  const std::vector<std::uint8_t> formatOnly(good.begin(), good.begin() + 36);
  const std::string text = "hello, world";

  // Patches overwrite the low bytes of little-endian fields. At 40 the data size becomes 0x1000,
  // or 4096 bytes where only 4 exist; at 16 lies the format chunk's size, at 20 the encoding, at
  // 22 the channels, at 24 the frequency, at 32 the block size and at 34 the bits. Mono 16-bit
  // needs a block size of 2, so 3 contradicts the other fields.
  const std::vector<DamagedCase> cases = {
      {"empty", {}, "no data"},
      {"not audio", std::vector<std::uint8_t>(text.begin(), text.end()), "unrecognised format"},
      {"RIFF but not WAVE", Patched(good, 8, {'A', 'V', 'I', ' '}), "no RIFF/WAVE header"},
      {"no format chunk", dataOnly, "no format chunk"},
      {"no data chunk", formatOnly, "no data chunk"},
      {"data longer than the file", Patched(good, 40, {0x00, 0x10}), "data chunk is truncated"},
      {"format chunk longer than the file", Patched(good, 16, {0xff, 0xff}), "format chunk is truncated"},
      {"format chunk too short", Patched(good, 16, {8}), "format chunk is too short"},
      {"compressed encoding", Patched(good, 20, {2}), "unsupported sample encoding 2"},
      {"12-bit samples", Patched(good, 34, {12}), "unsupported PCM sample size of 12 bits"},
      {"64-bit float", Patched(Patched(good, 20, {3}), 34, {64}), "unsupported float sample size"},
      {"no channels", Patched(good, 22, {0}), "unsupported channel count 0"},
      {"six channels", Patched(good, 22, {6}), "unsupported channel count 6"},
      {"zero frequency", Patched(good, 24, {0, 0, 0, 0}), "unsupported frequency 0"},
      {"block size off", Patched(good, 32, {3}), "block size 3"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto result = AudioClip::Decode("bad one", c.bytes);
    EXPECT_FALSE(result);
    // The message must name the clip as well as the reason, so that a log line points to the bad
    // asset.
    EXPECT_NE(result.error.find("'bad one'"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

TEST(AudioClipWav, EveryCutShortFileIsRejected) {
  const auto good = MakeWav({.channels = 2, .listChunkFirst = true}, Bytes({1, 0, 2, 0, 3, 0, 4, 0}));
  // The uncut file has to decode, or the loop below could pass for a reason that has nothing to do
  // with cutting.
  ASSERT_TRUE(AudioClip::Decode("whole", good));
  // Even a cut on a frame boundary inside the samples must fail, because the data chunk still
  // announces its full size. This differs from a complete chunk that ends in a partial frame.
  for (std::size_t length = 0; length < good.size(); ++length) {
    const auto result = AudioClip::Decode("cut", std::span(good.data(), length));
    EXPECT_FALSE(result) << "cut at " << length;
    EXPECT_FALSE(result.error.empty()) << "cut at " << length;
  }
}

// Writes one tone per channel, interleaved. The list needs exactly one entry per channel: a
// missing one leaves that channel silent, and an extra one would write into the next frame and
// past the end on the last.
std::vector<std::int16_t> Sine(std::size_t frames, int channels, int frequency,
                               std::initializer_list<double> hz) {
  std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    int c = 0;
    for (double f : hz) {
      // Half amplitude gives peaks of about 16384, which leaves headroom for the overshoot of
      // lossy coding.
      const double value = 0.5 * std::sin(2.0 * std::numbers::pi * f * static_cast<double>(i) / frequency);
      out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c++)] =
          static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
  }
  return out;
}

// Normalised correlation of one channel of two interleaved signals: near 1 when lossy coding kept the shape.
double Correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, int channels,
                   int channel) {
  // One product of two 16-bit samples can reach 2^30, so integer sums would overflow after a few
  // terms; doubles have the range.
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < std::min(a.size(), b.size());
       i += static_cast<std::size_t>(channels)) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  // A silent or empty channel gives 0 instead of a division by zero. A change of loudness alone
  // does not lower the result, since it scales both parts of the fraction equally.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(AudioClipOgg, DecodesMonoAndStereoWithTheirExactLength) {
  struct Case {
    int channels;
    int frequency;
    std::size_t frames;
    std::initializer_list<double> hz;
  };
  // The clips last 0.5 s and 0.3 s. The stereo case has a different tone in each channel, so
  // swapped channels would correlate at close to 0.
  for (const Case& c : {Case{1, 22050, 11025, {440.0}}, Case{2, 44100, 13230, {330.0, 880.0}}}) {
    SCOPED_TRACE(c.channels);
    const auto input = Sine(c.frames, c.channels, c.frequency, c.hz);
    const auto ogg = test::EncodeOggVorbis(input, c.frequency, c.channels);
    const auto result = AudioClip::Decode("voice", ogg);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->Channels(), c.channels);
    EXPECT_EQ(result.clip->Frequency(), c.frequency);
    // Vorbis codes audio in blocks, so the exact count shows that the padding at the end was
    // trimmed.
    EXPECT_EQ(result.clip->Samples(), c.frames);
    EXPECT_NEAR(result.clip->Length(), static_cast<double>(c.frames) / c.frequency, 1e-6);
    ASSERT_EQ(result.clip->Pcm().size(), input.size());
    for (int channel = 0; channel < c.channels; ++channel) {
      EXPECT_GT(Correlation(input, result.clip->Pcm(), c.channels, channel), 0.95) << "channel " << channel;
    }
  }
}

TEST(AudioClipOgg, DamagedStreamsAreRejectedWithAReason) {
  const auto ogg = test::EncodeOggVorbis(Sine(4410, 1, 22050, {500.0}), 22050, 1);
  std::vector<std::uint8_t> garbage = {'O', 'g', 'g', 'S'};
  // Growing the vector keeps the four magic bytes, so the data is taken for Ogg and fails only
  // afterwards.
  garbage.resize(300, 0x5a);
  auto badHeader = ogg;
  // The identification header's "vorbis" signature sits right after the first page header.
  const std::size_t signature = 28 + 1;
  // An Ogg page header with one segment takes 27 + 1 bytes and the packet starts with a type byte,
  // which puts the signature at 29. The check makes sure the patch below hits it and not some
  // other byte.
  ASSERT_EQ(std::memcmp(badHeader.data() + signature, "vorbis", 6), 0);
  badHeader[signature] = 'x';

  // The first page is 28 bytes of header plus the 30-byte identification packet, so a cut at 60
  // falls just inside the second page.
  const std::vector<DamagedCase> cases = {
      {"magic only, then garbage", garbage, "Ogg Vorbis"},
      {"cut inside the headers", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 60), "Ogg Vorbis"},
      {"identification header broken", badHeader, "Ogg Vorbis"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto result = AudioClip::Decode("bad voice", c.bytes);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("'bad voice'"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

TEST(AudioClipOgg, CutShortStreamsGiveAnErrorOrAShorterClip) {
  const std::size_t frames = 2205;
  const auto ogg = test::EncodeOggVorbis(Sine(frames, 1, 22050, {500.0}), 22050, 1);
  // Once the headers are complete, a cut stream can still hold whole packets, so a shorter clip is
  // a valid answer here, unlike for WAV.
  for (std::size_t length = 0; length < ogg.size(); length += 3) {
    const auto result = AudioClip::Decode("cut", std::span(ogg.data(), length));
    if (result) {
      EXPECT_LE(result.clip->Samples(), frames) << "cut at " << length;
    } else {
      EXPECT_FALSE(result.error.empty()) << "cut at " << length;
    }
  }
}

// Bytes from downloads can be damaged anywhere; decoding must answer with a clip or an error.
TEST(AudioClip, ScrambledBytesGiveAClipOrAnErrorNeverACrash) {
  const auto samples = Sine(2205, 2, 22050, {400.0, 600.0});
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files = {
      {"wav", WavWriter::Encode(samples, 22050, 2)},
      {"ogg", test::EncodeOggVorbis(samples, 22050, 2)},
  };
  // A fixed seed makes each run flip the same bytes, so a failing round can be repeated. It must
  // not be zero, because the shifts and xors below would then yield zero forever.
  std::uint32_t random = 12345;
  auto next = [&random] {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return random;
  };
  for (const auto& [label, original] : files) {
    for (int round = 0; round < 300; ++round) {
      // Each round starts from the undamaged file, so the damage does not add up between rounds.
      auto bytes = original;
      // Headers are where a bad byte does harm, so most flips land in the first few hundred bytes.
      const std::size_t span = round % 2 == 0 ? std::min<std::size_t>(bytes.size(), 300) : bytes.size();
      // Offsets start at 4, so the magic survives and the bytes still reach the matching decoder.
      // The xor value lies in 1 to 255, never 0, so each flip changes its byte.
      for (int flip = 0; flip < 4; ++flip)
        bytes[4 + next() % (span - 4)] ^= static_cast<std::uint8_t>(1 + next() % 255);
      const auto result = AudioClip::Decode("scrambled", bytes);
      // The two sides must differ, which means exactly one of clip and error text is present.
      EXPECT_NE(static_cast<bool>(result), !result.error.empty()) << label << " round " << round;
      if (result) {
        EXPECT_EQ(result.clip->Pcm().size(), result.clip->Samples() * result.clip->Channels());
      }
    }
  }
}

TEST(AudioClip, FromPcmChecksTheLayoutAndSilenceHasTheAskedLength) {
  EXPECT_FALSE(AudioClip::FromPcm("odd", 8000, 2, {1, 2, 3}));
  EXPECT_FALSE(AudioClip::FromPcm("rate", 0, 1, {1}));
  // Twelve values divide evenly into six channels, so only the channel count can be the reason for
  // refusal.
  EXPECT_FALSE(AudioClip::FromPcm("surround", 8000, 6, std::vector<std::int16_t>(12)));
  const auto stereo = AudioClip::FromPcm("ok", 8000, 2, {1, 2, 3, 4});
  ASSERT_TRUE(stereo) << stereo.error;
  EXPECT_EQ(stereo.clip->Samples(), 2u);
  // Two stereo frames at 8000 Hz last 2 / 8000 = 0.00025 s.
  EXPECT_FLOAT_EQ(stereo.clip->Length(), 0.00025f);

  const auto silence = AudioClip::Silence("pause", 1.5f, 1000);
  ASSERT_NE(silence, nullptr);
  EXPECT_EQ(silence->Samples(), 1500u);
  EXPECT_FLOAT_EQ(silence->Length(), 1.5f);
}

}  // namespace
}  // namespace engine
