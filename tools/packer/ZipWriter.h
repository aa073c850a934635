#pragma once
// Builds a zip archive in memory (libzip). Entries keep the order they were added in; already-compressed
// data (images, Ogg) is stored, everything else deflated. Timestamps are fixed so the same input always
// gives the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ZipWriter {
 public:
  enum class Method { Store, Deflate };

  /// Adds or replaces an entry.
  void Add(std::string path, std::vector<uint8_t> bytes, Method method = Method::Deflate);
  void Add(std::string path, const std::string& text, Method method = Method::Deflate);
  /// The archive; nullopt with the reason when libzip refuses it.
  std::optional<std::vector<uint8_t>> Finish(std::string* error) const;

 private:
  struct Entry {
    std::string path;
    std::vector<uint8_t> bytes;
    Method method;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
