#pragma once
// Preview pictures of saved dolls, and the text entries a preview PNG carries (the doll's record rides in
// a compressed text chunk, so a picture alone is enough to rebuild the doll).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace game::Saves::Preview {

/// A preview file could not be written; reaches the caller of the save.
class PreviewFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The files of the previews folder.
class DollPreviewService {
 public:
  static constexpr const char* kFolderName = "dollPreviews";
  /// Gives a new file-name stem: 32 lower-case hex digits.
  using NameSource = std::function<std::string()>;

  /// The previews folder is "dollPreviews" in the folder; created when missing. Without a name source,
  /// names come from new random GUIDs.
  explicit DollPreviewService(const std::string& folder, NameSource newName = {});

  /// Writes the texture as a plain PNG under the name (a new name when it is empty or not one the game
  /// writes); answers the name. Throws PreviewFileError when the file cannot be written.
  std::string SavePreview(const engine::Texture& texture, const std::string& filename);
  /// The same with one compressed text entry added before IEND (plain PNG when adding fails, logged);
  /// answers the full path.
  std::string SavePreviewWithData(const engine::Texture& texture, const std::string& key,
                                  const std::string& text, const std::string& filename);
  /// The PNG bytes SavePreviewWithData writes: the picture with the entry's compressed text chunk
  /// directly before IEND, in one encoding pass (plain PNG when the entry cannot be written, logged;
  /// empty for a destroyed texture).
  static std::vector<uint8_t> EncodePreview(const engine::Texture& texture, const std::string& key,
                                            const std::string& text);
  /// The folder joined with the name; empty when the name is not of the form the game writes.
  std::string GetPreviewPath(const std::string& filename) const;
  /// Deletes the preview; false when there was none (or the name is not one the game writes).
  bool DeletePreview(const std::string& filename);

  /// 32 lower-case hex digits and ".png": the only names used as files. Records come from other players'
  /// pictures too, and a name like "../x" must never reach the file system.
  static bool IsPreviewFilename(std::string_view filename);

  /// Adds one compressed text entry before IEND; on any error logs it and returns the input unchanged.
  static std::vector<uint8_t> AddDataToPreview(std::span<const uint8_t> bytes, const std::string& key,
                                               const std::string& text);
  /// Adds the entries in their order; text chunks already present stay.
  static std::vector<uint8_t> AddDataToPreview(std::span<const uint8_t> bytes,
                                               const std::vector<std::pair<std::string, std::string>>& entries);
  /// The text entries of the PNG at the path; none for an empty path or no file there.
  static std::optional<std::map<std::string, std::string>> GetDataFromPreview(const std::string& path);
  /// The tEXt and zTXt entries in file order (a later keyword wins). An error stops the reading, is
  /// logged, and the entries read before it are returned.
  static std::map<std::string, std::string> GetDataFromPreview(std::span<const uint8_t> bytes);

  const std::string& PreviewsDirectory() const { return previewsDirectory; }

 private:
  std::string NewFilename() const;
  void WriteFile(const std::string& path, std::span<const uint8_t> bytes) const;

  std::string previewsDirectory;
  NameSource newName_;
};

}  // namespace game::Saves::Preview
