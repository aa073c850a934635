#pragma once
// The names of the photos the player keeps: "<name> <yyyy-MM-dd HHmmss>.jpg" in local time.

#include <functional>
#include <string>

#include "engine/platform/DateTime.h"

namespace game {

class PhotoFiles {
 public:
  /// "{0} {1:yyyy-MM-dd HHmmss}.jpg" of the name and the local time (hours 00 to 23).
  static std::string PhotoFileName(const std::string& dollName, engine::DateTime localNow);
  /// The photo's name, or, while `taken` says a name is already used, the same with " (2)", " (3)"...
  /// before the extension: two photos within one second keep both pictures.
  static std::string FreePhotoFileName(const std::string& dollName, engine::DateTime localNow,
                                       const std::function<bool(const std::string&)>& taken);
};

}  // namespace game
