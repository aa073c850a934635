/*
 * Builds photo file names from a name and a local time, and numbers them when the plain name is
 * already used.
 */
#include "menu/photo/PhotoFiles.h"

#include "engine/platform/DateTimeFormat.h"

namespace game {

std::string PhotoFiles::PhotoFileName(const std::string& dollName, engine::DateTime localNow) {
  return dollName + " " + engine::FormatDateTime(localNow, "yyyy-MM-dd HHmmss") + ".jpg";
}

std::string PhotoFiles::FreePhotoFileName(const std::string& dollName, engine::DateTime localNow,
                                          const std::function<bool(const std::string&)>& taken) {
  const std::string stem = dollName + " " + engine::FormatDateTime(localNow, "yyyy-MM-dd HHmmss");
  std::string name = stem + ".jpg";
  // Numbering starts at 2 because the plain name counts as the first; the search ends at "
  // (9999)". An empty `taken` skips it.
  for (int n = 2; taken && taken(name) && n < 10000; ++n) name = stem + " (" + std::to_string(n) + ").jpg";
  return name;
}

}  // namespace game
