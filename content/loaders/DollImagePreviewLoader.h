#pragma once
// Contest and example dolls arrive as preview pictures that carry the doll's record in a PNG text entry.
// Each picture is fetched once into the contest picture folder and read from there afterwards.

#include <string>

#include "app/saves/DollPreviewWithTextData.h"
#include "engine/async/Task.h"

namespace game {

class DollImagePreviewLoader {
 public:
  static constexpr int kTimeoutSeconds = 10;
  /// The picture and its text entries; throws std::runtime_error "Failed to load texture: <error>" when
  /// neither its file copy nor a download gives a picture.
  engine::Task<Data::DollPreviewWithTextData> LoadDollImage(std::string url) const;
};

}  // namespace game
