/*
 * Checks JSON text token by token and turns it into C++ values, and writes strings back out as
 * JSON. A read moves one shared position forward through the text: literals and numbers skip
 * leading spaces and then consume their token, while string contents are decoded piece by piece,
 * with escapes and UTF-8 checked on the way. Skipping a value uses the same readers, so ignored
 * members are held to the same grammar. After a failure the position and the output may be half
 * advanced, so a failed read has to be abandoned, not resumed.
 */
#include <charconv>
#include <cmath>

#include "app/state/RecordTextReader.h"
#include "app/state/RecordTextWriter.h"

namespace game::record_text {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool InRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// Expects a code point up to 0x10FFFF that is not a surrogate; StringRest rules those out before
// calling. The payload is split into six-bit groups behind a lead byte: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at text[pos] (lead byte 0x80 or above), or 0.
size_t Utf8SequenceLength(std::string_view text, size_t pos) {
  // Past the end this yields 0, which lies outside every range tested below, so a sequence cut off
  // by the end of the text fails without separate length checks.
  const auto at = [&](size_t i) -> unsigned char {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0;
  };
  const unsigned char lead = at(0);
  unsigned char low = 0x80, high = 0xBF;
  size_t length = 0;
  // Leads 0xC0 and 0xC1 are left out because they could only spell ASCII in two bytes.
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    // A smaller second byte would encode a value below 0x800, which has a shorter form; the 0xF0
    // case does the same for values below 0x10000.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (!InRange(at(1), low, high)) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!InRange(at(i), 0x80, 0xBF)) return 0;
  }
  return length;
}

}  // namespace

// On a mismatch just the spaces are consumed, so MemberValue can go on to read an ordinary value
// from the same place.
bool Scanner::TakeNull() {
  SkipSpace();
  if (text_.substr(pos_, 4) != "null") return false;
  pos_ += 4;
  return true;
}

bool Scanner::Bool(bool& value) {
  SkipSpace();
  if (text_.substr(pos_, 4) == "true") {
    pos_ += 4;
    value = true;
    return true;
  }
  if (text_.substr(pos_, 5) == "false") {
    pos_ += 5;
    value = false;
    return true;
  }
  return false;
}

std::string_view Scanner::NumberToken(bool& integral) {
  SkipSpace();
  const size_t n = text_.size();
  size_t p = pos_;
  integral = true;
  if (p < n && text_[p] == '-') ++p;
  if (p >= n) return {};
  // A leading zero ends the integer part: "01" gives the token "0", and the leftover "1" fails
  // when the caller looks for a comma or bracket.
  if (text_[p] == '0') {
    ++p;
  } else if (IsDigit(text_[p])) {
    while (p < n && IsDigit(text_[p])) ++p;
  } else {
    return {};
  }
  if (p < n && text_[p] == '.') {
    integral = false;
    if (++p >= n || !IsDigit(text_[p])) return {};
    while (p < n && IsDigit(text_[p])) ++p;
  }
  if (p < n && (text_[p] == 'e' || text_[p] == 'E')) {
    integral = false;
    ++p;
    if (p < n && (text_[p] == '+' || text_[p] == '-')) ++p;
    if (p >= n || !IsDigit(text_[p])) return {};
    while (p < n && IsDigit(text_[p])) ++p;
  }
  std::string_view token = text_.substr(pos_, p - pos_);
  pos_ = p;
  return token;
}

bool Scanner::Integer(int64_t& value) {
  bool integral = false;
  const size_t start = pos_;
  std::string_view token = NumberToken(integral);
  if (token.empty() || !integral) {
    pos_ = start;
    return false;
  }
  // A token beyond 64 bits makes from_chars report an error, so 9223372036854775808 is refused
  // here although Number takes it.
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  return ec == std::errc() && end == token.data() + token.size();
}

bool Scanner::Number(double& value) {
  bool integral = false;
  std::string_view token = NumberToken(integral);
  if (token.empty()) return false;
  const char* first = token.data();
  const char* last = first + token.size();
  if (integral) {
    // The tree holds integer tokens as 64-bit integers and widens them when a float is asked for;
    // "-0" is therefore plain 0.
    int64_t signedValue = 0;
    if (auto [end, ec] = std::from_chars(first, last, signedValue); ec == std::errc() && end == last) {
      value = static_cast<double>(signedValue);
      return true;
    }
    // Covers 9223372036854775808 to 18446744073709551615. Larger magnitudes, and negatives below
    // the signed range, fall through to the double parse.
    uint64_t unsignedValue = 0;
    if (auto [end, ec] = std::from_chars(first, last, unsignedValue); ec == std::errc() && end == last) {
      value = static_cast<double>(unsignedValue);
      return true;
    }
  }
  // An exponent too large for a double, such as 1e999, ends in false instead of infinity.
  auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && std::isfinite(value);
}

bool Scanner::Hex4(uint32_t& value) {
  if (pos_ + 4 > text_.size()) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text_[pos_++];
    uint32_t digit;
    if (IsDigit(c)) {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  return true;
}

bool Scanner::StringRest(std::string& value) {
  // SkipValue reuses one key string for all members of an object, so old contents must go first.
  value.clear();
  const size_t n = text_.size();
  while (pos_ < n) {
    const auto c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c < 0x20) return false;
    if (c == '\\') {
      if (++pos_ >= n) return false;
      const char escape = text_[pos_++];
      switch (escape) {
        case '"': value += '"'; break;
        case '\\': value += '\\'; break;
        case '/': value += '/'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // A low surrogate is valid only as the second half of a pair, which the next branch
          // consumes itself.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u") return false;
            pos_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(value, cp);
          break;
        }
        default:
          return false;
      }
    } else if (c < 0x80) {
      // Plain ASCII is appended as one run up to the next quote, backslash, control or non-ASCII
      // byte, which the outer loop then handles.
      size_t end = pos_ + 1;
      while (end < n) {
        const auto next = static_cast<unsigned char>(text_[end]);
        if (next == '"' || next == '\\' || next < 0x20 || next >= 0x80) break;
        ++end;
      }
      value.append(text_.data() + pos_, end - pos_);
      pos_ = end;
    } else {
      const size_t length = Utf8SequenceLength(text_, pos_);
      if (length == 0) return false;
      value.append(text_.data() + pos_, length);
      pos_ += length;
    }
  }
  return false;
}

// Recurses once per nesting level; Enter bounds that depth, so deeply nested text fails instead of
// exhausting the stack.
bool Scanner::SkipValue() {
  SkipSpace();
  if (pos_ >= text_.size()) return false;
  const char c = text_[pos_];
  if (c == '{' || c == '[') {
    const char close = c == '{' ? '}' : ']';
    ++pos_;
    if (!Enter()) return false;
    if (!Take(close)) {
      std::string key;
      // A comma commits to another element, so "[1,]" fails when SkipValue meets the bracket.
      do {
        if (c == '{' && (!String(key) || !Take(':'))) return false;
        if (!SkipValue()) return false;
      } while (Take(','));
      if (!Take(close)) return false;
    }
    Leave();
    return true;
  }
  if (c == '"') {
    std::string text;
    return String(text);
  }
  if (c == 't' || c == 'f') {
    bool ignored = false;
    return Bool(ignored);
  }
  if (c == 'n') return TakeNull();
  // Whatever is left must be a number, so stray characters are rejected here.
  double ignored = 0;
  return Number(ignored);
}

void Writer::String(std::string_view text) {
  bool plain = true;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Byte 0x7F and everything above it also take the slower path, along with quotes, backslashes
    // and control characters. An empty string counts as plain and becomes two quotes.
    if (byte < 0x20 || byte > 0x7E || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    out_ += '"';
    out_ += text;
    out_ += '"';
  } else {
    // Escapes and the replacement of broken UTF-8 are left to the tree writer, so they match it exactly.
    out_ += engine::DumpJson(engine::Json(std::string(text)));
  }
}

}  // namespace game::record_text
