#pragma once
// The headless runner's input script: plain text, one command a line, '#' starts a comment.
//
//   wait 30                 wait 30 frames
//   wait 1.5s               wait 1.5 seconds of game time
//   tap X Y                 press and release at design coordinates (1080 x 1920, origin top-left)
//   drag X1 Y1 X2 Y2 [N]    press at the first point, move to the second over N frames (default 10), release
//   tap-object PATH         tap the centre of the object at this scene path ("Canvas/Menu/Play")
//   screenshot FILE         write the last drawn frame as PNG
//   dump FILE               write the live scene (paths, active flags, screen rectangles, texts) as JSON
//   focus lost|gained       the application loses or regains the focus (the window is left or activated)
//
// A line that is none of these is an error naming its line number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ScriptCommand {
  enum class Kind { WaitFrames, WaitSeconds, Tap, Drag, TapObject, Screenshot, Dump, Focus };
  Kind kind = Kind::WaitFrames;
  int line = 0;
  int frames = 0;
  double seconds = 0;
  Vec2 from;
  Vec2 to;
  std::string argument;  // path or file
  bool hasFocus = true;  // focus: gained (true) or lost
};

struct InputScript {
  std::vector<ScriptCommand> commands;

  /// Parses a script; on failure returns nothing and sets `error` ("line 3: unknown command 'jump'").
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
};

}  // namespace engine
