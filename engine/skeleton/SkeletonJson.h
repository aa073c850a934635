#pragma once
// Reads and writes skeleton data in our JSON format (described in FORMAT.md beside this file).

#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonJson {
 public:
  /// Parses a document. Damaged or inconsistent input gives no data and an error text naming the
  /// place and the problem (for example "animations[0] 'idle' keys[1]: unknown bone 'hipp'"); it never throws.
  static SkeletonDataResult Read(std::string_view text);
  /// Writes the data so that Read gives back equal data. Values at their defaults are left out.
  static std::string Write(const SkeletonData& data);
};

}  // namespace engine
