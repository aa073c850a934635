/*
 * Turns script text into a list of commands in one pass, line by line. Each line loses its
 * comment, is split into words, and is checked and converted according to its first word. The
 * first bad line ends the parse with a message and no script, so a caller never gets half of one.
 * Numbers go through ToNumber, which accepts a word only as a whole.
 */
#include "engine/runtime/InputScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The end pointer must reach the end of the word, so "12px" fails although strtod reads 12 from
// it. The finite check turns away "inf", "nan" and overflowing input such as "1e999".
bool ToNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

bool ToPoint(const std::string& x, const std::string& y, Vec2& out) {
  double a = 0, b = 0;
  if (!ToNumber(x, a) || !ToNumber(y, b)) return false;
  out = {static_cast<float>(a), static_cast<float>(b)};
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Cut before splitting, so a '#' cannot be part of an object path or file name either.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string> w = Words(line);
    // Blank and comment-only lines still count, which keeps the line numbers in errors true to the
    // text.
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };
    ScriptCommand c;
    c.line = lineNumber;
    const std::string& verb = w[0];
    if (verb == "wait") {
      if (w.size() != 2) return fail("wait takes one number of frames, or of seconds ending in 's'");
      std::string amount = w[1];
      double value = 0;
      // "1.5s" loses its suffix and gives 1.5 seconds; a lone "s" leaves an empty word, which
      // ToNumber refuses.
      if (!amount.empty() && amount.back() == 's') {
        amount.pop_back();
        if (!ToNumber(amount, value) || value < 0) return fail("bad number of seconds '" + w[1] + "'");
        c.kind = ScriptCommand::Kind::WaitSeconds;
        c.seconds = value;
      } else {
        // Compared with its floor, "30" passes and "1.5" fails, as there is no half frame to wait.
        if (!ToNumber(amount, value) || value < 0 || value != std::floor(value)) {
          return fail("bad number of frames '" + w[1] + "'");
        }
        c.kind = ScriptCommand::Kind::WaitFrames;
        c.frames = static_cast<int>(value);
      }
    } else if (verb == "tap") {
      if (w.size() != 3 || !ToPoint(w[1], w[2], c.from)) return fail("tap takes X Y");
      c.kind = ScriptCommand::Kind::Tap;
    } else if (verb == "drag") {
      if ((w.size() != 5 && w.size() != 6) || !ToPoint(w[1], w[2], c.from) || !ToPoint(w[3], w[4], c.to)) {
        return fail("drag takes X1 Y1 X2 Y2 [frames]");
      }
      c.kind = ScriptCommand::Kind::Drag;
      c.frames = 10;
      if (w.size() == 6) {
        double frames = 0;
        // At least one frame, because the runner divides by this count to place the pointer.
        if (!ToNumber(w[5], frames) || frames < 1 || frames != std::floor(frames)) {
          return fail("bad number of frames '" + w[5] + "'");
        }
        c.frames = static_cast<int>(frames);
      }
    } else if (verb == "tap-object" || verb == "screenshot" || verb == "dump") {
      // The argument is the rest of the line: object names and file names may hold spaces.
      if (w.size() < 2) return fail(verb + " takes one argument");
      c.kind = verb == "tap-object"   ? ScriptCommand::Kind::TapObject
               : verb == "screenshot" ? ScriptCommand::Kind::Screenshot
                                      : ScriptCommand::Kind::Dump;
      // Taken from the line and not from the words, so inner spaces survive: "dump  my scene.json
      // " gives "my scene.json". The size check above guarantees something is left to find, and
      // trimming '\r' lets files with Windows line endings work.
      std::string_view rest = line.substr(line.find(verb) + verb.size());
      const size_t first = rest.find_first_not_of(" \t\r");
      const size_t last = rest.find_last_not_of(" \t\r");
      c.argument = std::string(rest.substr(first, last - first + 1));
    } else if (verb == "focus") {
      if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained")) return fail("focus takes 'lost' or 'gained'");
      c.kind = ScriptCommand::Kind::Focus;
      c.hasFocus = w[1] == "gained";
    } else {
      return fail("unknown command '" + verb + "'");
    }
    script.commands.push_back(std::move(c));
    if (end == text.size()) break;
  }
  return script;
}

}  // namespace engine
