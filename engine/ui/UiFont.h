#pragma once
// A font asset as texts use it: one TrueType file opened at whatever pixel sizes the texts ask for.
// Each language can have its own asset; a text changes font by changing its asset.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

class UiFont {
 public:
  /// Reads the font file; null (and `error` set) when it cannot be read or is no font.
  static std::shared_ptr<UiFont> LoadFile(const std::string& path, std::string* error = nullptr);
  /// Same from bytes (copied).
  static std::shared_ptr<UiFont> LoadBytes(std::span<const uint8_t> bytes, std::string name = {},
                                           std::string* error = nullptr);

  const std::string& Name() const { return name_; }
  /// The font at `pixelSize` (clamped to 1..512), opened on first use and kept; null only if it
  /// cannot be opened at that size.
  std::shared_ptr<Font> AtSize(int pixelSize);

  struct PrivateTag {};
  UiFont(PrivateTag, std::vector<uint8_t> bytes, std::string name)
      : bytes_(std::move(bytes)), name_(std::move(name)) {}

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
  std::map<int, std::shared_ptr<Font>> sizes_;
};

}  // namespace engine
