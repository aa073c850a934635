#pragma once
// The flags of the dollsalon executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dollsalon {

struct Options {
  std::string dataDir;     ///< device storage root; empty: the user's XDG data folder
  std::string configUrl;   ///< main config address; empty: the built-in sample content
  std::string contentUrl;  ///< content bundle base address; empty: the built-in sample content
  std::string apiUrl;      ///< game server base address; empty: no game server
  bool headless = false;
  int frames = -1;         ///< stop after this many frames (-1: no bound)
  double seconds = -1;     ///< stop after this much time, game time headless (-1: no bound)
  std::string script;      ///< input script file
  std::string screenshot;  ///< PNG written from the last frame
  int width = 0;           ///< screen size in pixels; 0: 1080 x 1920 headless, fitted to the display in a window
  int height = 0;
  std::string logFile;     ///< also append the log here
  /// Seed of the engine's shared random numbers; none: taken from the clock, so each launch differs.
  std::optional<std::uint64_t> seed;
  /// Which scene to run: the game's (the default) or the engine's demonstration.
  bool demo = false;
  bool help = false;
};

/// Parses the arguments (without the program name). On a bad argument (an address that is not an absolute
/// http, https or file address among them) returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The --help text.
std::string HelpText();

}  // namespace dollsalon
