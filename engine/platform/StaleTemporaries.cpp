/*
 * Walks a folder and deletes regular files whose names match one of two temporary patterns,
 * judging by name alone. Errors are collected in error codes: one on a single file skips that
 * file, while one in the walk ends it and keeps the paths removed so far.
 */
#include "engine/platform/StaleTemporaries.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "NAME.tmp-PID-N" of a process other than this one, or "NAME.N.part".
bool IsStaleTemporary(std::string_view name) {
  if (name.ends_with(".part")) {
    std::string_view rest = name.substr(0, name.size() - 5);
    // "song.ogg.12.part" matches through "12". No process id appears in this form, so a download
    // of this process would match as well; call it before any begins.
    const size_t dot = rest.rfind('.');
    return dot != std::string_view::npos && dot > 0 && AllDigits(rest.substr(dot + 1));
  }
  const size_t mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view rest = name.substr(mark + 5);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view pid = rest.substr(0, dash);
  if (!AllDigits(pid) || !AllDigits(rest.substr(dash + 1))) return false;
  // "save.json.tmp-4321-7" is stale unless 4321 is our own id.
  return pid != std::to_string(::getpid());
}

}  // namespace

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, bool recursive) {
  std::vector<std::string> removed;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Repeated for each entry because advancing the iterator turns recursion back on.
    if (!recursive) it.disable_recursion_pending();
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || !IsStaleTemporary(it->path().filename().string())) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) removed.push_back(it->path().string());
  }
  return removed;
}

}  // namespace engine
