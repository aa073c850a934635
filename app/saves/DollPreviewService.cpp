/*
 * Saves doll pictures as PNG files and moves text records in and out of them. File names pass one
 * strict check before they become paths, and an unusable name is replaced when saving but gives an
 * empty path when looking up or deleting. Records are written either while the texture is encoded
 * or by splicing chunks into finished PNG bytes, and both forms are read back by walking the
 * chunks. Failed file writes throw, whereas chunk errors are logged and leave the caller with
 * whatever could be kept.
 */
#include "app/saves/DollPreviewService.h"

#include <exception>

#include "app/png/LibTextPng.h"
#include "app/png/TextEncoding.h"
#include "app/png/tEXtChunk.h"
#include "app/png/zTXtChunk.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/ImageCodec.h"

namespace game::Saves::Preview {

using LibTextPNG::ByteStream;
using LibTextPNG::Chunk;
using LibTextPNG::LibTextPng;

DollPreviewService::DollPreviewService(const std::string& folder, NameSource newName)
    : previewsDirectory(engine::Files::Combine(folder, kFolderName)), newName_(std::move(newName)) {
  engine::Status created = engine::Files::CreateDirectory(previewsDirectory);
  // Construction goes on without the folder; a save that then fails to write throws from
  // WriteFile.
  if (!created) engine::PlatformLog::Error("Previews folder could not be created: " + created.Message());
}

bool DollPreviewService::IsPreviewFilename(std::string_view filename) {
  // The length is 32 digits plus 4 characters of extension. Testing it first also keeps substr(32)
  // within range, since substr throws when the start lies past the end.
  if (filename.size() != 36 || filename.substr(32) != ".png") return false;
  for (char c : filename.substr(0, 32)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string DollPreviewService::NewFilename() const {
  return (newName_ ? newName_() : engine::Crypto::NewGuidHex()) + ".png";
}

void DollPreviewService::WriteFile(const std::string& path, std::span<const uint8_t> bytes) const {
  // Checked before the file is touched, so a destroyed texture, for which EncodePreview returns no
  // bytes, cannot replace an existing preview with an empty file.
  if (bytes.empty()) throw PreviewFileError("Preview has no pixels to write: " + path);
  engine::Status written = engine::Files::WriteAllBytes(path, bytes);
  if (!written) throw PreviewFileError(written.Message());
}

std::string DollPreviewService::SavePreview(const engine::Texture& texture, const std::string& filename) {
  // A valid name is kept, so saving again under it targets the same file. A name such as "cat.png"
  // fails the length check and gets a fresh one.
  const std::string name = IsPreviewFilename(filename) ? filename : NewFilename();
  WriteFile(GetPreviewPath(name), texture.EncodeToPNG());
  return name;
}

std::string DollPreviewService::SavePreviewWithData(const engine::Texture& texture, const std::string& key,
                                                    const std::string& text, const std::string& filename) {
  const std::string name = IsPreviewFilename(filename) ? filename : NewFilename();
  const std::string path = GetPreviewPath(name);
  WriteFile(path, EncodePreview(texture, key, text));
  return path;
}

std::vector<uint8_t> DollPreviewService::EncodePreview(const engine::Texture& texture, const std::string& key,
                                                       const std::string& text) {
  if (texture.IsDestroyed()) return {};
  // The same compressed text chunk AddDataToPreview writes (the text as ASCII, anything else as '?'),
  // in the picture's own encoding pass rather than a second one over its chunks.
  const std::vector<uint8_t> ascii = LibTextPNG::TextEncoding::ToAscii(text);
  const engine::ImageCodec::PngText entry{key, std::string(ascii.begin(), ascii.end()), true};
  std::vector<uint8_t> png =
      engine::ImageCodec::EncodePng(texture.Data(), texture.Width(), texture.Height(),
                                    std::span<const engine::ImageCodec::PngText>(&entry, 1));
  // Losing the record is preferred to losing the picture, so the texture is encoded again without
  // the entry.
  if (png.empty()) {
    engine::PlatformLog::Error("Preview: the record '" + key +
                               "' could not be written; the picture is saved without it");
    png = texture.EncodeToPNG();
  }
  return png;
}

std::string DollPreviewService::GetPreviewPath(const std::string& filename) const {
  if (!IsPreviewFilename(filename)) return {};
  return engine::Files::Combine(previewsDirectory, filename);
}

bool DollPreviewService::DeletePreview(const std::string& filename) {
  const std::string path = GetPreviewPath(filename);
  // An invalid name has already become an empty path, so it ends here like a missing file.
  if (path.empty() || !engine::Files::Exists(path)) return false;
  engine::Status deleted = engine::Files::Delete(path);
  if (!deleted) engine::PlatformLog::Error("Preview could not be deleted: " + deleted.Message());
  return true;
}

std::vector<uint8_t> DollPreviewService::AddDataToPreview(std::span<const uint8_t> bytes, const std::string& key,
                                                          const std::string& text) {
  return AddDataToPreview(bytes, {{key, text}});
}

std::vector<uint8_t> DollPreviewService::AddDataToPreview(
    std::span<const uint8_t> bytes, const std::vector<std::pair<std::string, std::string>>& entries) {
  try {
    LibTextPng reader{ByteStream(bytes)};
    std::vector<std::shared_ptr<Chunk>> chunks = reader.ReadAllChunks();
    for (const auto& [key, text] : entries) {
      // The last chunk is IEND, which must stay last. Each insertion lands just before it and
      // after the earlier ones: adding a and b to IHDR, IDAT, IEND gives IHDR, IDAT, a, b, IEND.
      chunks.insert(chunks.end() - 1, std::make_shared<LibTextPNG::zTXtChunk>(key, text));
    }
    ByteStream out;
    LibTextPng::WriteChunks(chunks, out);
    return out.TakeBytes();
  } catch (const std::exception& e) {
    engine::PlatformLog::Error(e.what());
    // The chunks were edited in a local list, so a failure midway returns the input with none of
    // the entries added.
    return {bytes.begin(), bytes.end()};
  }
}

std::optional<std::map<std::string, std::string>> DollPreviewService::GetDataFromPreview(const std::string& path) {
  if (path.empty() || !engine::Files::Exists(path)) return std::nullopt;
  std::string error;
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(path, &error);
  if (!bytes) {
    engine::PlatformLog::Error("Preview could not be read: " + error);
    // An existing file that cannot be read gives an empty map, which callers can tell from the
    // nullopt of a missing one.
    return std::map<std::string, std::string>{};
  }
  return GetDataFromPreview(*bytes);
}

std::map<std::string, std::string> DollPreviewService::GetDataFromPreview(std::span<const uint8_t> bytes) {
  // Declared outside the try block so that entries gathered before an exception survive it.
  std::map<std::string, std::string> entries;
  try {
    LibTextPng reader{ByteStream(bytes)};
    LibTextPNG::ChunkEnumerator chunk = reader.GetChunks();
    while (chunk.MoveNext()) {
      // Chunks that are neither of the two text types are passed over.
      if (auto* text = dynamic_cast<LibTextPNG::tEXtChunk*>(chunk.Current().get())) {
        entries[text->Keyword] = text->Text;
      } else if (auto* compressed = dynamic_cast<LibTextPNG::zTXtChunk*>(chunk.Current().get())) {
        entries[compressed->Keyword] = compressed->Text;
      }
    }
  } catch (const std::exception& e) {
    engine::PlatformLog::Error(e.what());
  }
  return entries;
}

}  // namespace game::Saves::Preview
