// game_server_double: the local game server and content host for playing without the real one.
#include "tools/gameserver/GameServerDouble.h"
#include "tools/gameserver/WeeklyContestControl.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// This is the type that a signal handler may portably write while the main loop reads it.
volatile std::sig_atomic_t gStopRequested = 0;

// Only sets the flag, because very little may be done inside a signal handler; main does the
// actual stopping.
void OnSignal(int) { gStopRequested = 1; }

void PrintUsage(std::ostream& out) {
  out << "Usage: game_server_double [--port N] [--content DIR] [--any-user-id]\n"
         "                          [--contest-prep-seconds S] [--contest-active-seconds S]\n"
         "                          [--no-instant-cycle] [--contest-pictures DIR]\n"
         "Serves the game's server scripts and a content folder on 127.0.0.1 until stopped.\n"
         "  --port N                   port to listen on (default: a free port)\n"
         "  --content DIR              folder served as the content host\n"
         "  --any-user-id              accept user ids of any edition key\n"
         "  --contest-prep-seconds S   length of the weekly contest's entry phase\n"
         "  --contest-active-seconds S length of the weekly contest's voting phase\n"
         "  --no-instant-cycle         no repeating instant contests (none is scheduled then)\n"
         "  --contest-pictures DIR     enter eight other players into the weekly contest with these\n"
         "                             doll pictures (the content generator's host/contest folder)\n"
         "  --help                     this text\n";
}

// Succeeds only if the whole text is a number within the limits: "80x" leaves end short of the
// terminator, and an empty text is refused. A number too big for long long is clamped by strtoll
// and then fails against max. The value is written even on failure, so use it only after true.
bool ParseNumber(std::string_view text, long long min, long long max, long long& value) {
  char* end = nullptr;
  // strtoll needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  value = std::strtoll(copy.c_str(), &end, 10);
  return !copy.empty() && end && *end == '\0' && value >= min && value <= max;
}

}  // namespace

// Returns 0 after the help text or a stop by signal, 1 when the port cannot be opened, and 2 for a
// bad argument, a missing content folder or a folder without contest pictures.
int main(int argc, char** argv) {
  gameserver::GameServerOptions options;
  long long prepSeconds = 4LL * 24 * 60 * 60;
  long long activeSeconds = 3LL * 24 * 60 * 60;
  bool instantCycle = true;
  std::string contestPictures;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option whose value is missing or out of range matches no branch below and ends in the
    // bad-argument message.
    const bool hasValue = i + 1 < argc;
    long long number = 0;
    if (arg == "--help" || arg == "-h") {
      PrintUsage(std::cout);
      return 0;
    } else if (arg == "--port" && hasValue && ParseNumber(argv[i + 1], 0, 65535, number)) {
      options.port = static_cast<int>(number);
      ++i;
    } else if (arg == "--content" && hasValue) {
      options.contentDir = argv[++i];
    } else if (arg == "--any-user-id") {
      options.userIdEditions.clear();
    } else if (arg == "--contest-prep-seconds" && hasValue && ParseNumber(argv[i + 1], 1, 1LL << 40, number)) {
      prepSeconds = number;
      ++i;
    } else if (arg == "--contest-active-seconds" && hasValue && ParseNumber(argv[i + 1], 1, 1LL << 40, number)) {
      activeSeconds = number;
      ++i;
    } else if (arg == "--contest-pictures" && hasValue) {
      contestPictures = argv[++i];
    } else if (arg == "--no-instant-cycle") {
      instantCycle = false;
    } else {
      std::cerr << "game_server_double: bad argument '" << arg << "'\n";
      PrintUsage(std::cerr);
      return 2;
    }
  }
  if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir)) {
    std::cerr << "game_server_double: content folder " << options.contentDir << " does not exist\n";
    return 2;
  }

  gameserver::GameServerDouble server(options);
  server.Weekly().SetPhaseDurations(prepSeconds * 1000, activeSeconds * 1000);
  if (instantCycle) server.Instant().SetCycle(gameserver::InstantContestCycle{});
  if (!server.Start()) {
    std::cerr << "game_server_double: cannot listen on port " << options.port << "\n";
    return 1;
  }
  if (!contestPictures.empty()) {
    const auto pictures = gameserver::WeeklyContestControl::ReadPictures(contestPictures);
    if (pictures.empty()) {
      std::cerr << "game_server_double: no contest pictures in " << contestPictures << "\n";
      return 2;
    }
    // Seeding waits until the server has started, because AddContestant copies the base URL into
    // each picture address, and that URL depends on the port.
    gameserver::WeeklyContestControl control(server.Weekly());
    // Asking for the phase also starts the first one, so the players join the contest that is
    // current now. With fewer than eight pictures, some are used more than once.
    control.SeedContestants(server.Weekly().Phase(server.NowMs()).contestId, pictures, 8);
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Printed after the seeding, so whoever waits for this address finds the contestants in place;
  // endl flushes it at once, even into a pipe.
  std::cout << server.BaseUrl() << std::endl;
  // The server runs on its own threads; this one only waits for the signal.
  while (!gStopRequested) {
    // A tenth of a second between looks at the flag, so a stop request is noticed quickly without
    // a busy loop.
    struct timespec pause {0, 100'000'000};
    nanosleep(&pause, nullptr);
  }
  server.Stop();
  return 0;
}
