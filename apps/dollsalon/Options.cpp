/*
 * Turns the command line into an Options value, or into one error message and no options at all.
 * ParseOptions walks the arguments once and stops at the first one it cannot read; numbers and
 * sizes go through small parsers that accept a string just when the whole of it is used. Addresses
 * are checked after the walk, when their final values are known. Each flag is spelled both in
 * ParseOptions and in HelpText, so a change to one needs the same change in the other.
 */
#include "apps/dollsalon/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/net/Uri.h"

namespace dollsalon {
namespace {

// Accepts 0 to 1000000000 and writes `out` on success alone. The empty string needs its own test:
// strtol would read nothing, leave `end` at the string's end and pass for 0. A number too big for
// long comes back as the largest long, which the upper limit refuses, and that limit also makes
// the cast to int fit.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end != s.c_str() + s.size() || v < 0 || v > 1000000000) return false;
  out = static_cast<int>(v);
  return true;
}

// Splits at the first 'x': "1080x1920" gives 1080 and 1920, while "10x20x30" fails because "20x30"
// is no number. `w` and `h` may already be written when this returns false, so a caller must not
// use them then.
bool ParseSize(const std::string& s, int& w, int& h) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  if (!ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h)) return false;
  return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

// The addresses are used as given: a relative or schemeless one would only fail later, as a failed
// download the player cannot tell from a server that is down.
bool CheckAddress(const std::string& flag, const std::string& url, std::string& error) {
  std::string why;
  const auto uri = engine::Uri::Parse(url, &why);
  // Without this test "/tmp/main.json" would pass as a file address, since the parser gives a
  // plain path that scheme.
  const bool bare = !url.empty() && url.front() == '/';  // a path, which the parser takes as a file
  if (uri && !bare && (uri->Scheme() == "http" || uri->Scheme() == "https" || uri->Scheme() == "file")) return true;
  error = flag + " needs an absolute http://, https:// or file:// address, not '" + url + "'";
  return false;
}

}  // namespace

std::string HelpText() {
  return R"(dollsalon - a doll dress-up and beauty-salon game

Usage: dollsalon [options]

  --data DIR          device storage: DIR/persistent, DIR/cache and DIR/prefs.json
                      (default: the user's XDG data folder, dollsalon/)
  --config-url URL    address of the main config (default: the built-in sample content)
  --content-url URL   base address of the content bundles (default: the built-in sample content)
  --api-url URL       base address of the game server (default: none; online features stay offline)
  --headless          no window and no audio device; a fixed 1/60 s frame, run as fast as possible
  --frames N          stop after N frames
  --seconds S         stop after S seconds (game time headless, the real clock in a window)
  --script FILE       feed input from a script (see README: wait, tap, drag, tap-object,
                      screenshot, dump); the run ends with it unless bounded
  --screenshot FILE   write the last frame as PNG when the run ends
  --size WxH          screen size in pixels (default 1080x1920 headless; fitted to the display
                      in a window)
  --log FILE          also append every log line to FILE
  --seed N            seed the random numbers with N (default: from the clock, so each launch
                      differs); tests and screenshots use a fixed one
  --game              run the game (the default)
  --demo              show the engine's demonstration scene instead of the game
  --help              this text
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value, whatever it looks like, and moves `i` so that the loop
    // does not read it again as a flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still ends in an error
      // instead of the help text.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--game") {
      // Undoes an earlier --demo; of the two flags the last one given wins.
      o.demo = false;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--config-url") {
      if (!value(o.configUrl)) return std::nullopt;
    } else if (a == "--content-url") {
      if (!value(o.contentUrl)) return std::nullopt;
    } else if (a == "--api-url") {
      if (!value(o.apiUrl)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--log") {
      if (!value(o.logFile)) return std::nullopt;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, o.frames)) {
        error = "--frames needs a whole number, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      o.seconds = std::strtod(v.c_str(), &end);
      // strtod also reads "inf" and "nan", and turns an overflow such as "1e999" into infinity,
      // hence the finite test. Negative values are refused because -1 is the field's mark for no
      // bound.
      if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(o.seconds) || o.seconds < 0) {
        error = "--seconds needs a number, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
      // make a good seed look too large.
      errno = 0;
      const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps the value, so "-1" would otherwise become
      // 18446744073709551615.
      if (v.empty() || v.front() == '-' || end != v.c_str() + v.size() || errno == ERANGE) {
        error = "--seed needs a whole number, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, o.width, o.height)) {
        error = "--size needs WxH (16 to 8192 each), not '" + v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // The pairs hold references to the strings in `o`, so nothing is copied. Running after the loop
  // means a repeated flag is judged by its last value; an empty address keeps the default and is
  // skipped.
  for (const auto& [flag, url] : {std::pair<const char*, const std::string&>{"--config-url", o.configUrl},
                                  {"--content-url", o.contentUrl},
                                  {"--api-url", o.apiUrl}}) {
    if (!url.empty() && !CheckAddress(flag, url, error)) return std::nullopt;
  }
  return o;
}

}  // namespace dollsalon
