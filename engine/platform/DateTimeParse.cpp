// The readers declared in DateTimeFormat.h.
#include <array>
#include <cctype>

#include "engine/platform/DateTimeFormat.h"

namespace engine {
namespace {

// The index found here counts from zero; ParseHttpDate adds one to get the month.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Returns a view into the same characters. The casts matter because isspace is undefined for
// negative char values.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A cursor over the text; every reader either consumes what it matched or leaves the cursor alone.
class Scanner {
 public:
  // Keeps only a view, so the text must outlive the scanner.
  explicit Scanner(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The null character at the end lets callers test Peek() for a digit or sign without checking
  // for the end first.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Accept(char c) {
    // The AtEnd test keeps the end marker from matching when c itself is a null character.
    if (Peek() != c || AtEnd()) return false;
    ++pos_;
    return true;
  }
  bool AcceptAny(std::string_view chars) {
    if (AtEnd() || chars.find(Peek()) == std::string_view::npos) return false;
    ++pos_;
    return true;
  }
  // Skips blanks only, not tabs, and returns the count so that callers can insist on exactly one.
  int SkipSpaces() {
    int n = 0;
    while (Peek() == ' ') {
      ++pos_;
      ++n;
    }
    return n;
  }
  // Between minDigits and maxDigits decimal digits.
  std::optional<int64_t> Number(int minDigits, int maxDigits) {
    // Works on a local end position, so the cursor moves only once enough digits were found.
    size_t end = pos_;
    int64_t value = 0;
    // Stops after maxDigits and leaves further digits to the next reader: four digits of "20240"
    // give 2024 and leave "0".
    while (end < text_.size() && IsDigit(text_[end]) && static_cast<int>(end - pos_) < maxDigits) {
      value = value * 10 + (text_[end] - '0');
      ++end;
    }
    const int count = static_cast<int>(end - pos_);
    if (count < minDigits) return std::nullopt;
    pos_ = end;
    return value;
  }
  // Fraction digits after the point as ticks: the first seven count, further ones are cut off, or refused
  // when there are more than maxDigits.
  std::optional<int64_t> FractionTicks(int maxDigits = INT32_MAX) {
    int64_t ticks = 0;
    int digits = 0;
    while (IsDigit(Peek())) {
      // Digits past the seventh are consumed without being added, which keeps ticks below ten
      // million however long the fraction is.
      if (digits < 7) ticks = ticks * 10 + (Peek() - '0');
      ++digits;
      ++pos_;
    }
    if (digits == 0 || digits > maxDigits) return std::nullopt;
    // Scales short fractions up to ticks: "12" is multiplied by ten five times and gives 1200000,
    // which is 0.12 seconds.
    for (int i = digits; i < 7; ++i) ticks *= 10;
    return ticks;
  }
  // One of the names, case-insensitively; answers its index.
  template <size_t N>
  std::optional<int> Name(const std::array<std::string_view, N>& names) {
    // The first name that matches as a prefix wins, so order matters where one name begins
    // another. What follows the name is not looked at.
    for (size_t i = 0; i < N; ++i) {
      const std::string_view name = names[i];
      // Also keeps the comparison below from reading past the end of the text.
      if (text_.size() - pos_ < name.size()) continue;
      bool same = true;
      for (size_t k = 0; k < name.size() && same; ++k) {
        same = std::tolower(static_cast<unsigned char>(text_[pos_ + k])) ==
               std::tolower(static_cast<unsigned char>(name[k]));
      }
      if (same) {
        pos_ += name.size();
        return static_cast<int>(i);
      }
    }
    return std::nullopt;
  }
  // Inherits the prefix match: "GMTx" passes as "GMT", and the leftover "x" is caught by the
  // caller's end check.
  bool Word(std::string_view word) { return Name(std::array<std::string_view, 1>{word}).has_value(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// hh:mm:ss with two-digit parts (the HTTP forms).
bool ReadClock(Scanner& s, int& hour, int& minute, int& second) {
  auto h = s.Number(2, 2);
  if (!h || !s.Accept(':')) return false;
  auto m = s.Number(2, 2);
  if (!m || !s.Accept(':')) return false;
  auto sec = s.Number(2, 2);
  if (!sec) return false;
  // The outputs are set only after all three parts were read. Their ranges are not checked here,
  // so 99:99:99 passes on to DateTime::FromParts.
  hour = static_cast<int>(*h);
  minute = static_cast<int>(*m);
  second = static_cast<int>(*sec);
  return true;
}

}  // namespace

std::optional<ParsedDateTime> ParseDateTimeParts(std::string_view text) {
  Scanner s(Trim(text));
  auto year = s.Number(4, 4);
  if (!year) return std::nullopt;
  // The first separator is remembered because the second must be the same: "2024-05/01" is
  // refused.
  const char separator = s.Peek();
  if (separator != '-' && separator != '/') return std::nullopt;
  s.Accept(separator);
  auto month = s.Number(1, 2);
  if (!month || !s.Accept(separator)) return std::nullopt;
  auto day = s.Number(1, 2);
  if (!day) return std::nullopt;

  int64_t hour = 0, minute = 0, second = 0, fraction = 0;
  const bool letterT = s.AcceptAny("Tt");
  // Blanks are skipped only when there was no T, so "T 10:00" fails the digit test that follows.
  const bool hasTimeSeparator = letterT || s.SkipSpaces() > 0;
  if (letterT && !IsDigit(s.Peek())) return std::nullopt;
  if (hasTimeSeparator && IsDigit(s.Peek())) {
    auto h = s.Number(1, 2);
    if (!h || !s.Accept(':')) return std::nullopt;
    auto m = s.Number(2, 2);
    if (!m) return std::nullopt;
    hour = *h;
    minute = *m;
    // Seconds are optional, and a fraction is read only after them.
    if (s.Accept(':')) {
      auto sec = s.Number(2, 2);
      if (!sec) return std::nullopt;
      second = *sec;
      if (s.AcceptAny(".,")) {
        auto f = s.FractionTicks();
        if (!f) return std::nullopt;
        fraction = *f;
      }
    }
  } else if (hasTimeSeparator && !s.AtEnd()) {
    // After a blank only a time may follow: "2024-05-01 Z" is refused, while "2024-05-01Z" goes on
    // to the zone.
    return std::nullopt;
  }

  ParsedDateTime result;
  // Allows blanks between the time and its zone, as in "10:00 +02:00".
  s.SkipSpaces();
  if (s.AcceptAny("Zz")) {
    result.offset = TimeSpan();
  } else if (s.Peek() == '+' || s.Peek() == '-') {
    const bool negative = s.Peek() == '-';
    s.AcceptAny("+-");
    auto oh = s.Number(2, 2);
    if (!oh) return std::nullopt;
    int64_t om = 0;
    const bool colon = s.Accept(':');
    // A colon makes the minutes mandatory; without one they are read only if a digit follows. So
    // "+02" and "+0230" pass and "+02:" is refused.
    if (colon || IsDigit(s.Peek())) {
      auto m = s.Number(2, 2);
      if (!m) return std::nullopt;
      om = *m;
    }
    // The limit is 14 hours either way: 14:00 passes and 14:01 does not.
    if (*oh > 14 || om > 59 || (*oh == 14 && om > 0)) return std::nullopt;
    const TimeSpan offset(static_cast<int>(*oh), static_cast<int>(om), 0);
    // The sign covers hours and minutes together, so "-03:30" is minus 210 minutes.
    result.offset = negative ? -offset : offset;
  }
  if (!s.AtEnd()) return std::nullopt;

  // Month, day and clock have only had their digits counted so far; an impossible one, such as
  // month 13, is refused by the empty result here.
  auto clock = DateTime::FromParts(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day),
                                   static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second),
                                   fraction);
  if (!clock) return std::nullopt;
  result.clock = *clock;
  return result;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  auto parts = ParseDateTimeParts(text);
  if (!parts) return std::nullopt;
  if (!parts->offset) return parts->clock;
  // The offset is how far the written clock is ahead of UTC, so it is subtracted: 10:00 with
  // +02:00 is 08:00 UTC.
  return DateTime::FromTicks(parts->clock.Ticks() - parts->offset->Ticks(), DateTimeKind::Utc);
}

std::optional<TimeSpan> ParseTimeSpan(std::string_view text) {
  Scanner s(Trim(text));
  const bool negative = s.Accept('-');
  // Ten million days already exceed what 64-bit ticks hold, so eight digits are plenty.
  auto first = s.Number(1, 8);
  if (!first) return std::nullopt;
  int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  // What follows the first number decides its meaning: "5" is five days, "5:00" five hours and
  // "5.01:00" five days and one hour.
  if (s.AtEnd()) {
    days = *first;
  } else {
    if (s.Accept('.')) {
      days = *first;
      auto h = s.Number(1, 2);
      if (!h) return std::nullopt;
      hours = *h;
    } else {
      hours = *first;
    }
    // At least hours and minutes are needed once the text goes on, so "1.5" is refused and not
    // read as a day and a half.
    if (!s.Accept(':')) return std::nullopt;
    auto m = s.Number(1, 2);
    if (!m) return std::nullopt;
    minutes = *m;
    if (s.Accept(':')) {
      auto sec = s.Number(1, 2);
      if (!sec) return std::nullopt;
      seconds = *sec;
      if (s.Accept('.')) {
        // Stricter than the date reader: an eighth fraction digit refuses the text instead of
        // being cut.
        auto f = s.FractionTicks(/*maxDigits=*/7);
        if (!f) return std::nullopt;
        fraction = *f;
      }
    }
  }
  // Hours do not carry over into days: "24:00" is refused and has to be written "1.00:00".
  if (!s.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  const int64_t rest = hours * TimeSpan::kTicksPerHour + minutes * TimeSpan::kTicksPerMinute +
                       seconds * TimeSpan::kTicksPerSecond + fraction;
  // Dividing the limit avoids the multiplication that could overflow. As a bare number, 10675199
  // days still fit and 10675200 do not.
  if (days > (INT64_MAX - rest) / TimeSpan::kTicksPerDay) return std::nullopt;
  const int64_t ticks = days * TimeSpan::kTicksPerDay + rest;
  // ticks lies between zero and INT64_MAX here, so negating it cannot overflow.
  return TimeSpan(negative ? -ticks : ticks);
}

std::optional<DateTime> ParseHttpDate(std::string_view text) {
  Scanner s(Trim(text));
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Long names first: "Sunday" must not be read as "Sun" followed by "day".
  const bool longDay = s.Name(kLongDays).has_value();
  // The weekday only has to be a known name; its index is dropped, so it is not compared with the
  // date.
  if (!longDay && !s.Name(kShortDays)) return std::nullopt;
  // The comma separates the first two forms from asctime, and the character after the day then
  // tells those two apart.
  if (s.Accept(',')) {
    if (s.SkipSpaces() != 1) return std::nullopt;
    auto d = s.Number(2, 2);
    if (!d) return std::nullopt;
    day = static_cast<int>(*d);
    if (s.Accept('-')) {  // RFC 850: 06-Nov-94
      auto m = s.Name(kMonths);
      if (!m || !s.Accept('-')) return std::nullopt;
      auto y = s.Number(2, 2);
      if (!y) return std::nullopt;
      month = *m + 1;
      // 94 becomes 1994, 69 becomes 2069 and 70 becomes 1970.
      year = static_cast<int>(*y < 70 ? 2000 + *y : 1900 + *y);
    } else {  // IMF-fixdate: 06 Nov 1994
      if (s.SkipSpaces() != 1) return std::nullopt;
      auto m = s.Name(kMonths);
      if (!m || s.SkipSpaces() != 1) return std::nullopt;
      auto y = s.Number(4, 4);
      if (!y) return std::nullopt;
      month = *m + 1;
      year = static_cast<int>(*y);
    }
    // Both comma forms share this ending: one blank, the clock, one blank and the zone.
    if (s.SkipSpaces() != 1 || !ReadClock(s, hour, minute, second)) return std::nullopt;
    // Either zone name is taken in any letter case; numeric offsets are refused.
    if (s.SkipSpaces() != 1 || !(s.Word("GMT") || s.Word("UTC"))) return std::nullopt;
  } else {  // asctime: Nov  6 08:49:37 1994
    if (longDay || s.SkipSpaces() != 1) return std::nullopt;
    auto m = s.Name(kMonths);
    if (!m) return std::nullopt;
    // asctime pads a one-digit day with a second blank, so one or two are allowed. The count is
    // tested after the day is read.
    const int spaces = s.SkipSpaces();
    auto d = s.Number(1, 2);
    if (!d || spaces < 1 || spaces > 2) return std::nullopt;
    month = *m + 1;
    day = static_cast<int>(*d);
    if (s.SkipSpaces() != 1 || !ReadClock(s, hour, minute, second)) return std::nullopt;
    if (s.SkipSpaces() != 1) return std::nullopt;
    auto y = s.Number(4, 4);
    if (!y) return std::nullopt;
    year = static_cast<int>(*y);
  }
  if (!s.AtEnd()) return std::nullopt;
  // Calendar and clock ranges are left to FromParts, whose empty result is passed on.
  return DateTime::FromParts(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
}

}  // namespace engine
