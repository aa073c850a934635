#include "engine/assets/ZipReader.h"

#include <zip.h>

#include <algorithm>

#include "engine/assets/BundleFormat.h"

namespace engine {

namespace {
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ZipErrorHolder {
  zip_error_t error;
  ZipErrorHolder() { zip_error_init(&error); }
  ~ZipErrorHolder() { zip_error_fini(&error); }
  ZipErrorHolder(const ZipErrorHolder&) = delete;
  ZipErrorHolder& operator=(const ZipErrorHolder&) = delete;
};
void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}
}  // namespace

std::unique_ptr<ZipReader> ZipReader::Open(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "not a zip archive: no bytes");
    return nullptr;
  }
  ZipErrorHolder status;
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &status.error);
  if (source == nullptr) {
    SetError(error, std::string("not a zip archive: ") + zip_error_strerror(&status.error));
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &status.error);
  if (archive == nullptr) {
    zip_source_free(source);
    SetError(error, std::string("not a zip archive: ") + zip_error_strerror(&status.error));
    return nullptr;
  }
  std::unique_ptr<ZipReader> reader(new ZipReader(archive));
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<uint64_t>(count) > kBundleMaxEntries) {
    SetError(error, "zip archive has too many entries (" + std::to_string(count) + ")");
    return nullptr;
  }
  reader->names_.reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr) {
      SetError(error, "zip archive entry " + std::to_string(i) + " has no readable name");
      return nullptr;
    }
    reader->names_.emplace_back(name);
  }
  return reader;
}

ZipReader::~ZipReader() {
  // Read-only: nothing to write back, so discard rather than close.
  if (archive_ != nullptr) zip_discard(archive_);
}

bool ZipReader::Contains(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::optional<std::vector<uint8_t>> ZipReader::Read(const std::string& name, uint64_t maxBytes,
                                                    std::string* error) const {
  return ReadEntry(name, maxBytes, false, error);
}

std::optional<std::vector<uint8_t>> ZipReader::ReadSelfChecked(const std::string& name, uint64_t maxBytes,
                                                               std::string* error) const {
  return ReadEntry(name, maxBytes, true, error);
}

std::optional<std::vector<uint8_t>> ZipReader::ReadEntry(const std::string& name, uint64_t maxBytes, bool rawIfStored,
                                                         std::string* error) const {
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) {
    SetError(error, "entry '" + name + "' is missing from the archive");
    return std::nullopt;
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    SetError(error, "entry '" + name + "' has no readable size");
    return std::nullopt;
  }
  if (stat.size > maxBytes) {
    SetError(error, "entry '" + name + "' is too large (" + std::to_string(stat.size) + " bytes)");
    return std::nullopt;
  }
  // Raw reading of a stored entry gives its bytes unchanged and skips libzip's CRC pass over them.
  const bool raw = rawIfStored && (stat.valid & ZIP_STAT_COMP_METHOD) != 0 && stat.comp_method == ZIP_CM_STORE &&
                   (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method == ZIP_EM_NONE;
  std::unique_ptr<zip_file_t, ZipFileCloser> file(
      zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), raw ? ZIP_FL_COMPRESSED : 0));
  if (!file) {
    SetError(error, "entry '" + name + "' cannot be opened: " + zip_strerror(archive_));
    return std::nullopt;
  }
  // The declared size is only a hint: read one byte past it to see that the entry really ends there.
  std::vector<uint8_t> data(static_cast<size_t>(stat.size) + 1);
  size_t filled = 0;
  while (filled < data.size()) {
    const zip_int64_t got = zip_fread(file.get(), data.data() + filled, data.size() - filled);
    if (got < 0) {
      SetError(error, "entry '" + name + "' is damaged: " + zip_file_strerror(file.get()));
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  if (filled != stat.size) {
    SetError(error, "entry '" + name + "' holds " + std::to_string(filled) + " bytes, not the " +
                        std::to_string(stat.size) + " its header declares");
    return std::nullopt;
  }
  data.resize(filled);
  return data;
}

}  // namespace engine
