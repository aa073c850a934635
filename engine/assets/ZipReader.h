#pragma once
// Reads the entries of a zip archive held in memory (libzip). The bytes must outlive the reader. Sizes
// declared inside the archive are checked against limits and against what the entry really holds, so a
// damaged or hostile archive gives an error, never an oversized allocation or a crash.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace engine {

class ZipReader {
 public:
  /// Opens the archive; nullptr with the reason in `error` when the bytes are not a readable zip.
  static std::unique_ptr<ZipReader> Open(std::span<const uint8_t> bytes, std::string* error);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  /// Names of the entries in archive order.
  const std::vector<std::string>& EntryNames() const { return names_; }
  bool Contains(const std::string& name) const;
  /// The whole uncompressed entry; nullopt with a reason for a missing, oversized or damaged entry
  /// (a failed CRC check included).
  std::optional<std::vector<uint8_t>> Read(const std::string& name, uint64_t maxBytes, std::string* error) const;
  /// As Read, except that an entry stored without compression is taken as it is, without the archive's
  /// CRC check: for content that carries checksums of its own (PNG chunks), which the caller verifies.
  std::optional<std::vector<uint8_t>> ReadSelfChecked(const std::string& name, uint64_t maxBytes,
                                                      std::string* error) const;
  /// The bytes of an entry stored without compression or encryption, where they lie in the archive's own
  /// buffer (no copy, no CRC check: for content that carries checksums of its own, which the caller
  /// verifies). nullopt for any other entry, or one whose place cannot be told; Read it then.
  std::optional<std::span<const uint8_t>> StoredInPlace(const std::string& name, uint64_t maxBytes) const;

 private:
  struct StoredPlace {
    uint64_t localHeader = 0;
    uint64_t size = 0;
  };
  ZipReader(zip* archive, std::span<const uint8_t> bytes) : archive_(archive), bytes_(bytes) {}
  void FindStoredEntries();
  std::optional<std::vector<uint8_t>> ReadEntry(const std::string& name, uint64_t maxBytes, bool rawIfStored,
                                                std::string* error) const;

  zip* archive_;
  std::span<const uint8_t> bytes_;
  std::vector<std::string> names_;
  /// Stored entries by name, from the archive's central directory.
  std::unordered_map<std::string, StoredPlace> stored_;
};

}  // namespace engine
