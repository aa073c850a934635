#pragma once
// The downloads the content loaders make, as one small port: configs as text, bundles and pictures as
// bytes. The game's web asset loader stands behind it in the running game; tests put a scripted one in.
// A failed transfer is a result with ok false and the transfer's error text, never an exception.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace engine {
class Texture;
}

namespace game {

/// How a download uses its file copy on the device.
enum class ContentCaching {
  None = 0,        ///< no file copy
  LocalFirst = 1,  ///< the file copy when readable, else download and keep a copy
  RemoteFirst = 2, ///< download and keep a copy; the copy only when the download fails
  NewerFirst = 3,  ///< the copy unless the server has a newer or different one
};

struct ContentWebRequest {
  std::string url;
  ContentCaching caching = ContentCaching::None;
  /// The file copy's path (with a caching strategy).
  std::string cachePath;
  /// Whole-exchange time-out; 0 for none.
  int timeoutSeconds = 0;
  /// Fractions 0..1 while the body arrives; may be empty.
  std::function<void(float)> progress;
  engine::CancellationToken token;
  /// Decode the body as a picture; a body that does not decode fails the download.
  bool asTexture = false;
  /// What the body must be (the reason it is not, "" when it is); a body that fails it fails the
  /// download and is never cached, so the file copy stays. May be empty.
  std::function<std::string(const std::vector<uint8_t>&)> checkBody;
};

struct ContentWebResult {
  bool ok = false;
  /// The transfer's error text when not ok.
  std::string error;
  std::vector<uint8_t> bytes;
  /// The decoded picture of a texture request.
  std::shared_ptr<engine::Texture> texture;
  std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

class IContentWeb {
 public:
  virtual ~IContentWeb() = default;
  /// One GET. Throws std::invalid_argument for a blank URL (a programming error, as everywhere).
  virtual engine::Task<ContentWebResult> Get(ContentWebRequest request) = 0;
};

}  // namespace game
