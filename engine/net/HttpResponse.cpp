/*
 * Gives outcomes their log names and turns reply bytes into text. The decoder walks the input
 * once: ASCII is copied, a complete sequence is appended whole, and a broken one becomes a
 * replacement mark, after which decoding resumes at the first byte not yet consumed.
 */
#include "engine/net/HttpResponse.h"

namespace engine {

std::string_view HttpOutcomeName(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Success: return "Success";
    case HttpOutcome::ConnectionError: return "ConnectionError";
    case HttpOutcome::ProtocolError: return "ProtocolError";
    case HttpOutcome::DataProcessingError: return "DataProcessingError";
    case HttpOutcome::TimedOut: return "TimedOut";
    case HttpOutcome::Aborted: return "Aborted";
  }
  return "ConnectionError";
}

std::string DecodeUtf8Lossy(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(size);
  std::size_t i = 0;
  // The size test comes first, so an empty body, whose data pointer may be null, is not read.
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) i = 3;
  while (i < size) {
    const std::uint8_t lead = data[i];
    if (lead < 0x80) {
      text.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Sequence length and the range the second byte may take, which rules out overlong forms,
    // surrogates and code points past U+10FFFF.
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    // Counts the bytes that fit, lead included; 0 marks a byte that cannot start a sequence, such
    // as a stray 0x80 or 0xC0.
    std::size_t valid = 0;
    if (length != 0) {
      valid = 1;
      while (valid < length && i + valid < size) {
        const std::uint8_t next = data[i + valid];
        const std::uint8_t lo = valid == 1 ? low : 0x80;
        const std::uint8_t hi = valid == 1 ? high : 0xBF;
        if (next < lo || next > hi) break;
        ++valid;
      }
    }
    if (length != 0 && valid == length) {
      text.append(reinterpret_cast<const char*>(data + i), length);
      i += length;
    } else {
      // One replacement for the longest valid prefix (at least the lead byte), as decoders usually do.
      text.append(kReplacement);
      // E2 82 41 has a valid prefix of 2, so it yields one mark and 41 is then read as A; E0 80
      // breaks after the lead byte and yields two marks.
      i += valid == 0 ? 1 : valid;
    }
  }
  return text;
}

std::string HttpResponse::Text() const { return DecodeUtf8Lossy(body.data(), body.size()); }

}  // namespace engine
