/*
 * Checks the PNG chunk library from both sides: chunks built from keyword and text are compared
 * with bytes laid out by the test helpers, and files assembled by hand are read back into typed
 * chunks. PngWith puts the signature and header in front, so in the result of ReadAll the header
 * is at index 0 and the chunks under test start at index 1. Reading runs through the chunk
 * enumerator, which reports damage by throwing, and ReadError turns that into a message to
 * compare. The later tests cover the checksum, endian and stream helpers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "app/png/CrcHelper.h"
#include "app/png/Helper.h"
#include "app/png/LibTextPng.h"
#include "app/png/PngErrors.h"
#include "app/png/StreamExtensions.h"
#include "app/png/iTXtChunk.h"
#include "app/png/tEXtChunk.h"
#include "app/png/zTXtChunk.h"
#include "engine/platform/Compression.h"
#include "engine/render/Texture.h"
#include "tests/app/PngTestFiles.h"

namespace game::LibTextPNG {
namespace {

using game::testing::Bytes;
using game::testing::MakeChunk;
using game::testing::PngWith;

std::vector<std::shared_ptr<Chunk>> ReadAll(const std::vector<uint8_t>& file) {
  LibTextPng reader{ByteStream(std::span<const uint8_t>(file))};
  return reader.ReadAllChunks();
}

std::vector<uint8_t> WriteAll(const std::vector<std::shared_ptr<Chunk>>& chunks) {
  ByteStream out;
  LibTextPng::WriteChunks(chunks, out);
  // WriteChunks closes the stream it is given, yet the bytes can still be taken out of it
  // afterwards.
  EXPECT_TRUE(out.IsClosed());
  return out.TakeBytes();
}

// The message of whatever the reader throws, or "" when it reads through.
std::string ReadError(const std::vector<uint8_t>& file) {
  try {
    ReadAll(file);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(PngChunkTest, CompressedChunkOfEmptyTextHasTheDocumentedBytesAndCrc) {
  zTXtChunk chunk("k", "");
  const std::vector<uint8_t> data = {0x6B, 0x00, 0x00, 0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
  // One keyword byte, its zero terminator, the compression method byte and eight bytes of zlib
  // stream make 11.
  EXPECT_EQ(chunk.Length, 11u);
  EXPECT_EQ(*chunk.ChunkData, data);
  EXPECT_EQ(chunk.RawData(), MakeChunk("zTXt", data));
  // The length and type are pinned as literals too, without MakeChunk: 11 as four big-endian
  // bytes, then the type's four characters.
  const std::vector<uint8_t> head = {0x00, 0x00, 0x00, 0x0B, 0x7A, 0x54, 0x58, 0x74};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), chunk.RawData().begin()));
}

TEST(PngChunkTest, PlainTextChunkHasKeywordZeroAndText) {
  tEXtChunk chunk("k", "abc");
  const std::vector<uint8_t> data = {0x6B, 0x00, 0x61, 0x62, 0x63};
  EXPECT_EQ(chunk.Length, 5u);
  EXPECT_EQ(*chunk.ChunkData, data);
  EXPECT_EQ(chunk.RawData(), MakeChunk("tEXt", data));
}

TEST(PngChunkTest, CompressedTextIsAZlibStreamWithTheFixedHeaderAndAdler) {
  const std::string text = R"({"id":0,"dollName":"DollA","previewPath":""})";
  zTXtChunk chunk("dolldata", text);
  const std::vector<uint8_t>& data = *chunk.ChunkData;
  // Guards the fixed indexes below: eight keyword letters and the terminator make 9, and a zlib
  // stream has a two-byte header and a four-byte trailer.
  ASSERT_GT(data.size(), 9u + 2 + 4);
  EXPECT_EQ(std::string(data.begin(), data.begin() + 8), "dolldata");
  EXPECT_EQ(data[8], 0);
  EXPECT_EQ(data[9], 0);  // compression method
  EXPECT_EQ(data[10], 0x78);
  EXPECT_EQ(data[11], 0xDA);
  // The stream starts at offset 10, after eight letters, the terminator and the method byte.
  const std::span<const uint8_t> stream(data.begin() + 10, data.end());
  auto inflated = engine::Compression::Inflate(stream, engine::DeflateFormat::Zlib, 1 << 16);
  ASSERT_TRUE(inflated.has_value());  // zlib checks the header bits and the Adler-32 trailer
  EXPECT_EQ(std::string(inflated->begin(), inflated->end()), text);
  // A chunk's CRC covers its type and data but not its length, so the sum skips the first 4 bytes
  // and takes 4 type bytes plus the data.
  EXPECT_EQ(chunk.Crc, engine::Compression::Crc32(std::span<const uint8_t>(chunk.RawData()).subspan(4, 4 + data.size())));
}

TEST(PngChunkTest, TextChunksReadBackWithNonAsciiAsQuestionMarks) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Replacement goes by UTF-16 code unit, not by byte: the two bytes of the accented letter give
  // one question mark, while the four-byte emoji, a surrogate pair in UTF-16, gives two. The
  // expected "?" "?!" is split into two literals because two question marks followed by an
  // exclamation mark would form a trigraph.
  const Case cases[] = {{"plain ascii {\"a\":1}", "plain ascii {\"a\":1}"},
                        {"caf\xC3\xA9", "caf?"},
                        {"\xF0\x9F\x98\x80!", "?" "?!"},
                        {"", ""}};
  for (const Case& c : cases) {
    const auto file = PngWith({zTXtChunk("kw", c.text).RawData(), tEXtChunk("t", c.text).RawData()});
    const auto chunks = ReadAll(file);
    ASSERT_EQ(chunks.size(), 4u);
    auto* z = dynamic_cast<zTXtChunk*>(chunks[1].get());
    auto* t = dynamic_cast<tEXtChunk*>(chunks[2].get());
    ASSERT_NE(z, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(z->Keyword, "kw");
    EXPECT_EQ(z->Text, c.expected) << c.text;
    EXPECT_EQ(t->Keyword, "t");
    EXPECT_EQ(t->Text, c.expected) << c.text;
  }
}

TEST(PngChunkTest, BytesAboveAsciiInStoredTextReadAsQuestionMarks) {
  const std::vector<uint8_t> data = {'k', 0, 'a', 0xE9, 'b'};
  const auto chunks = ReadAll(PngWith({MakeChunk("tEXt", data)}));
  // Text bytes above 127 become question marks, unlike the same byte 0xE9 in a keyword, which
  // Latin1KeywordsReadAsTheirCharacters expects as a real letter.
  EXPECT_EQ(dynamic_cast<tEXtChunk&>(*chunks[1]).Text, "a?b");
}

TEST(PngChunkTest, AdlerMismatchNamesBothValuesInHex) {
  zTXtChunk chunk("k", "abc");
  const uint8_t one[4] = {0, 0, 0, 1};
  // The last four data bytes are the big-endian Adler-32 trailer, so this replaces it with 1 and
  // leaves the compressed text intact. In the message, f is the stored value padded to four hex
  // digits, 0001, and d is the value computed from "abc", 0x024D0127 without its leading zero.
  chunk.ModifyChunkData(chunk.ChunkData->size() - 4, one);
  EXPECT_EQ(ReadError(PngWith({chunk.RawData()})), "CRC mismatch f:0001 d:24D0127");
}

TEST(PngChunkTest, WrongChunkCrcIsAcceptedAndWrittenBackUnchanged) {
  // The explicit length 3 keeps the zero byte between keyword and text, since a plain C string
  // would end there. The reader keeps the stored CRC and the writer emits it as it stands instead
  // of computing a new one.
  const auto file = PngWith({MakeChunk("tEXt", Bytes(std::string("a\0b", 3)), 0xDEADBEEF)});
  const auto chunks = ReadAll(file);
  EXPECT_EQ(chunks[1]->Crc, 0xDEADBEEFu);
  EXPECT_EQ(WriteAll(chunks), file);
}

TEST(PngChunkTest, EncodedPictureReadsAndWritesBackByteForByte) {
  auto texture = engine::Texture::Create(16, 9, {10, 200, 30, 255});
  texture->SetPixel32(3, 4, {255, 0, 0, 128});
  const std::vector<uint8_t> png = texture->EncodeToPNG();
  const auto chunks = ReadAll(png);
  EXPECT_EQ(chunks.front()->ChunkType, "IHDR");
  EXPECT_EQ(chunks.back()->ChunkType, "IEND");
  EXPECT_EQ(WriteAll(chunks), png);
}

TEST(PngChunkTest, BytesBehindTheEndChunkAreNotRead) {
  auto file = PngWith({});
  const auto clean = file;
  for (uint8_t b : {1, 2, 3, 4, 5}) file.push_back(b);
  // Reading stops at IEND, so writing the chunks back gives the file as it was before the five
  // extra bytes.
  EXPECT_EQ(WriteAll(ReadAll(file)), clean);
}

TEST(PngChunkTest, ReaderYieldsChunksBeforeAMissingEnd) {
  const auto file = PngWith({tEXtChunk("a", "1").RawData()}, /*withEnd=*/false);
  LibTextPng reader{ByteStream(std::span<const uint8_t>(file))};
  // Chunks are parsed on demand: the first two steps give the header and the text chunk, and the
  // third one finds the missing end. A caller can therefore use a text chunk from a file whose end
  // is absent, while ReadAllChunks would throw for the same file.
  ChunkEnumerator chunk = reader.GetChunks();
  ASSERT_TRUE(chunk.MoveNext());
  ASSERT_TRUE(chunk.MoveNext());
  EXPECT_EQ(dynamic_cast<tEXtChunk&>(*chunk.Current()).Text, "1");
  try {
    chunk.MoveNext();
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "IEND chunk expected.");
  }
}

TEST(PngChunkTest, HeaderIsYieldedWithoutDecodedFields) {
  const auto chunks = ReadAll(PngWith({}));
  auto* header = dynamic_cast<IHDRChunk*>(chunks[0].get());
  ASSERT_NE(header, nullptr);
  // The reader picks the right type but leaves its decoded fields at zero, so code that needs the
  // size must build an IHDRChunk from the yielded one, as below.
  EXPECT_EQ(header->Width, 0);
  EXPECT_EQ(header->Height, 0);
  EXPECT_EQ(header->ChunkData->size(), 13u);
  // Parsed on request, the same bytes give the real size.
  IHDRChunk parsed(static_cast<const Chunk&>(*header));
  EXPECT_EQ(parsed.Width, 2);
  EXPECT_EQ(parsed.Height, 3);
  EXPECT_EQ(parsed.BitDepth, 8);
  EXPECT_EQ(parsed.ColorType, 6);
}

TEST(PngChunkTest, DamagedFilesFailWithTheirMessages) {
  using game::testing::Signature;
  // PngWith puts a header chunk first, so a file that starts with some other chunk has to be
  // assembled here.
  auto withFirst = [](const std::vector<uint8_t>& chunk) {
    auto file = Signature();
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
  };
  auto longChunk = MakeChunk("tEXt", Bytes(std::string("a\0b", 3)));
  longChunk[0] = 0x7F;  // states about 2 GB of data in a 40-byte file
  auto cutInside = PngWith({tEXtChunk("a", "1").RawData()}, false);
  // Without an end chunk the last four bytes are the text chunk's CRC, so dropping three leaves
  // one byte of it and the file ends inside the chunk.
  cutInside.resize(cutInside.size() - 3);
  zTXtChunk bomb("k", std::string(4u << 20, 'x'));  // 4 MiB of text in a few kilobytes
  // The keyword, method byte and zlib header are well formed, so the failure has to come from the
  // compressed data behind them. The next array stops after one header byte, and the last one has
  // no zero to end its keyword.
  const std::vector<uint8_t> corrupt = {'k', 0, 0, 0x78, 0xDA, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  const std::vector<uint8_t> shortZlib = {'k', 0, 0, 0x78};
  const std::vector<uint8_t> noTerminator = {'k', 'e', 'y'};

  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::string message;  // empty: any error
  };
  const Case cases[] = {
      {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1}, "Not PNG file"},
      {"empty", {}, "Not PNG file"},
      {"text first", withFirst(tEXtChunk("a", "1").RawData()), "Bad PNG header"},
      {"cut at boundary", PngWith({}, false), "IEND chunk expected."},
      {"length past the end", PngWith({longChunk}), ""},
      {"cut inside a chunk", cutInside, ""},
      {"inflates past the cap", PngWith({bomb.RawData()}), "Compressed text inflates past 1048576 bytes."},
      {"corrupt deflate", PngWith({MakeChunk("zTXt", corrupt)}), ""},
      {"zlib data missing", PngWith({MakeChunk("zTXt", shortZlib)}), "End reached."},
      {"text without keyword end", PngWith({MakeChunk("tEXt", noTerminator)}), "End reached."},
      {"itxt without fields", PngWith({MakeChunk("iTXt", noTerminator)}), "End reached."},
  };
  for (const Case& c : cases) {
    const std::string error = ReadError(c.file);
    EXPECT_FALSE(error.empty()) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(error, c.message) << c.name;
    }
  }
}

TEST(PngChunkTest, LengthPastTheEndIsAnEndOfStreamError) {
  auto chunk = MakeChunk("IDAT", Bytes("abcd"));
  // Turns the length 4 into 0xFF000004, which is 4278190084 and would be negative as a signed
  // 32-bit number. The case with 0x7F above stays below that limit, so the two cover both halves
  // of the range.
  chunk[0] = 0xFF;
  EXPECT_THROW(ReadAll(PngWith({chunk})), EndOfStreamException);
}

TEST(PngChunkTest, InternationalTextIsParsedCompressedOrNot) {
  // The fields run in this order: keyword and zero, compression flag, compression method, language
  // tag and zero, translated keyword and zero, then the text. The second chunk sets the flag to 1
  // and leaves the language and translated keyword empty, so each of those is just its zero. The
  // text is UTF-8 here and keeps its accented letters.
  std::vector<uint8_t> plain = {'k', 0, 0, 0, 'e', 'n', 0, 'K', 0};
  for (char c : std::string("h\xC3\xA9llo")) plain.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> packed = {'z', 0, 1, 0, 0, 0};
  const auto zlib = game::testing::ZlibOf("w\xC3\xB6rld");
  packed.insert(packed.end(), zlib.begin(), zlib.end());
  const auto chunks = ReadAll(PngWith({MakeChunk("iTXt", plain), MakeChunk("iTXt", packed)}));
  auto& first = dynamic_cast<iTXtChunk&>(*chunks[1]);
  EXPECT_EQ(first.Keyword, "k");
  EXPECT_EQ(first.LanguageTag, "en");
  EXPECT_EQ(first.TranslatedKeyword, "K");
  EXPECT_EQ(first.Text, "h\xC3\xA9llo");
  auto& second = dynamic_cast<iTXtChunk&>(*chunks[2]);
  EXPECT_EQ(second.Keyword, "z");
  EXPECT_EQ(second.Text, "w\xC3\xB6rld");
}

TEST(PngChunkTest, Latin1KeywordsReadAsTheirCharacters) {
  const std::vector<uint8_t> data = {'c', 'a', 'f', 0xE9, 0, 'x'};
  const auto chunks = ReadAll(PngWith({MakeChunk("tEXt", data)}));
  EXPECT_EQ(dynamic_cast<tEXtChunk&>(*chunks[1]).Keyword, "caf\xC3\xA9");
}

TEST(PngChunkTest, BufferConstructorChecksTheWholeBufferIsOneChunk) {
  auto chunk = tEXtChunk("k", "abc").RawData();
  tEXtChunk parsed{std::span<const uint8_t>(chunk)};
  EXPECT_EQ(parsed.Text, "abc");
  // One byte after the CRC is enough to be refused: the stated length must account for the whole
  // buffer.
  chunk.push_back(0);
  try {
    tEXtChunk extra{std::span<const uint8_t>(chunk)};
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Chunk length not correct.");
  }
}

TEST(PngChunkTest, TypedCopySharesTheDataArray) {
  tEXtChunk source("k", "abc");
  // Copying into a plain Chunk drops the typed fields but keeps the pointer to the data. The typed
  // constructor then parses Keyword and Text from that same array, so the bytes aren't duplicated.
  Chunk plain = source;
  tEXtChunk copy(plain);
  EXPECT_EQ(copy.ChunkData.get(), source.ChunkData.get());
  EXPECT_EQ(copy.Keyword, "k");
  EXPECT_EQ(copy.Text, "abc");
}

TEST(PngChunkTest, SyncRebuildsDataAndCrcAfterAChange) {
  zTXtChunk chunk("k", "");
  const uint32_t before = chunk.Crc;
  chunk.Text = "abc";
  EXPECT_EQ(chunk.Crc, before);  // stale until synced
  // Assigning Text leaves the CRC as it was, so SyncChunkData has to run before RawData if the new
  // text is to reach the file.
  chunk.SyncChunkData();
  EXPECT_NE(chunk.Crc, before);
  const auto chunks = ReadAll(PngWith({chunk.RawData()}));
  EXPECT_EQ(dynamic_cast<zTXtChunk&>(*chunks[1]).Text, "abc");
}

TEST(PngChunkTest, EnumerationCannotRestartAndASecondPassFailsTheSignature) {
  const auto file = PngWith({});
  LibTextPng reader{ByteStream(std::span<const uint8_t>(file))};
  ChunkEnumerator first = reader.GetChunks();
  while (first.MoveNext()) {
  }
  EXPECT_THROW(first.Reset(), NotSupportedException);
  // Both enumerators draw on the reader's one stream. The first has consumed it up to the end, so
  // the second finds no signature there, and a reader is good for a single pass.
  ChunkEnumerator second = reader.GetChunks();
  try {
    second.MoveNext();
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Not PNG file");
  }
}

TEST(PngChunkTest, ChecksumsMatchZlib) {
  // The long input makes the modulo step count: 100000 bytes of 0xFF bring the plain Adler sum to
  // 25500001, far above its modulus 65521.
  const std::vector<std::string> inputs = {"", "a", "abc", std::string(100000, '\xFF'), "The quick brown fox"};
  for (const std::string& input : inputs) {
    const auto bytes = Bytes(input);
    EXPECT_EQ(CrcHelper::Calculate(bytes), engine::Compression::Crc32(bytes)) << input.size();
    EXPECT_EQ(CrcHelper::CalculateAdler32(bytes), engine::Compression::Adler32(bytes)) << input.size();
  }
  EXPECT_EQ(CrcHelper::CrcTable()[1], 0x77073096u);
  // For "abc" the low half is 1 + 97 + 98 + 99 = 295, or 0x0127, and the high half is the running
  // total 98 + 196 + 295 = 589, or 0x024D.
  EXPECT_EQ(CrcHelper::CalculateAdler32(Bytes("abc")), 0x024D0127u);
}

TEST(PngChunkTest, ModifyChunkDataWritesValuesLittleEndianAndResumsTheCrc) {
  tEXtChunk chunk("k", "abcdef");
  // Offset 2 is the first text byte, after the keyword and its zero. Four bytes replace "abcd",
  // lowest byte first, although PNG's own lengths and CRCs are big-endian.
  chunk.ModifyChunkData(2, 0x11223344u);
  const std::vector<uint8_t> expected = {'k', 0, 0x44, 0x33, 0x22, 0x11, 'e', 'f'};
  EXPECT_EQ(*chunk.ChunkData, expected);
  EXPECT_EQ(chunk.RawData(), MakeChunk("tEXt", expected));
}

TEST(PngChunkTest, EndianHelpersSwapAndRejectOddArrays) {
  EXPECT_EQ(Helper::ConvertEndian(0x11223344u), 0x44332211u);
  EXPECT_EQ(Helper::ConvertEndian(static_cast<uint16_t>(0x1122)), 0x2211);
  // As bytes, -2 is FF FF FF FE, and reversing them gives FE FF FF FF.
  EXPECT_EQ(Helper::ConvertEndian(static_cast<int32_t>(-2)), static_cast<int32_t>(0xFEFFFFFF));
  std::vector<uint8_t> even = {1, 2, 3, 4};
  Helper::ConvertEndian(std::span<uint8_t>(even));
  // The array is reversed as a whole, not swapped in pairs, which would give 2, 1, 4, 3.
  EXPECT_EQ(even, (std::vector<uint8_t>{4, 3, 2, 1}));
  std::vector<uint8_t> odd = {1, 2, 3};
  try {
    Helper::ConvertEndian(std::span<uint8_t>(odd));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "byte array length must multiply of 2");
  }
  EXPECT_TRUE(Helper::IsBytesEqual(even, std::vector<uint8_t>{4, 3, 2, 1}));
  EXPECT_FALSE(Helper::IsBytesEqual(even, std::vector<uint8_t>{4, 3, 2}));
}

TEST(PngChunkTest, StreamHelpersReadAndWriteLittleEndianAndPeekKeepsThePosition) {
  ByteStream stream;
  StreamExtensions::WriteUInt32(stream, 0x01020304u);
  StreamExtensions::WriteInt16(stream, -2);
  StreamExtensions::WriteUInt64(stream, 0x1122334455667788ull);
  // The three writes before this take 4 + 2 + 8 = 14 bytes. This one overwrites the first two, and
  // the position goes back to 14.
  StreamExtensions::WriteUInt16(stream, 0, 0xBEEF);  // positioned: restores the position
  EXPECT_EQ(stream.Position(), 14u);
  EXPECT_EQ(stream.Bytes()[0], 0xEF);
  EXPECT_EQ(stream.Bytes()[1], 0xBE);
  stream.SetPosition(2);
  // Bytes 2 and 3 still hold 02 01 from the first write, which read as 0x0102. The peek with an
  // offset counts from the start of the stream, so 4 reaches the stored -2.
  EXPECT_EQ(StreamExtensions::PeekUInt16(stream), 0x0102);
  EXPECT_EQ(stream.Position(), 2u);
  EXPECT_EQ(StreamExtensions::PeekInt16(stream, 4), -2);
  EXPECT_EQ(StreamExtensions::ReadUInt16(stream), 0x0102);
  EXPECT_EQ(StreamExtensions::ReadInt16(stream), -2);
  EXPECT_EQ(StreamExtensions::ReadUInt64(stream), 0x1122334455667788ull);
  EXPECT_THROW(StreamExtensions::ReadUInt32(stream), EndOfStreamException);
  EXPECT_THROW(StreamExtensions::ReadBytes(stream, 1), std::runtime_error);
}

}  // namespace
}  // namespace game::LibTextPNG
