// dollsalon: the game's executable (a desktop window, or headless with --headless).

#include <cstdio>
#include <string>
#include <vector>

#include "apps/dollsalon/App.h"
#include "apps/dollsalon/Options.h"

// A bad command line puts its message on stderr and exits with 2; help goes to stdout and exits
// with 0. Both return before an App is made. Otherwise App::Run decides the exit code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = dollsalon::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "dollsalon: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(dollsalon::HelpText().c_str(), stdout);
    return 0;
  }
  dollsalon::App app(std::move(*options));
  return app.Run();
}
