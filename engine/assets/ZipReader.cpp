/*
 * Reads entries of a zip archive held in memory, through libzip. Open lists the entry names and
 * then parses the central directory itself to record where uncompressed entries lie. StoredInPlace
 * uses those places to return a span of the archive's own bytes without copying, while Read and
 * ReadSelfChecked copy an entry out through ReadEntry. The archive bytes are borrowed, so they
 * must outlive the reader and the spans it returns.
 */
#include "engine/assets/ZipReader.h"

#include <zip.h>

#include <algorithm>

#include "engine/assets/BundleFormat.h"

namespace engine {

namespace {
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
// Releases the error's message on each way out of Open. Copying is off because two holders would
// release the same one.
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
  // The 0 tells libzip not to free the buffer, which stays with the caller.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &status.error);
  if (source == nullptr) {
    SetError(error, std::string("not a zip archive: ") + zip_error_strerror(&status.error));
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &status.error);
  if (archive == nullptr) {
    // libzip takes over the source only when opening succeeds; after a failure it still has to be
    // freed here.
    zip_source_free(source);
    SetError(error, std::string("not a zip archive: ") + zip_error_strerror(&status.error));
    return nullptr;
  }
  // From here the reader owns the archive, so the early returns below discard it through the
  // destructor.
  std::unique_ptr<ZipReader> reader(new ZipReader(archive, bytes));
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // Checked before the reserve, so that the archive's own count cannot ask for unbounded memory.
  if (count < 0 || static_cast<uint64_t>(count) > kBundleMaxEntries) {
    SetError(error, "zip archive has too many entries (" + std::to_string(count) + ")");
    return nullptr;
  }
  reader->names_.reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    // Raw names are the bytes as stored, without conversion. ReadEntry looks names up with the
    // same flag, so both sides compare the same bytes.
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr) {
      SetError(error, "zip archive entry " + std::to_string(i) + " has no readable name");
      return nullptr;
    }
    reader->names_.emplace_back(name);
  }
  reader->FindStoredEntries();
  return reader;
}

namespace {
// Put together byte by byte, so it works at any alignment and on any host byte order: 50 4b 05 06
// gives 0x06054b50.
uint32_t Little32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;
// Sizes of the fixed parts of the records; names, extra fields and comments follow them.
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
}  // namespace

// libzip has already checked the archive's consistency (local headers against the directory) when it
// opened it; this only learns where the stored entries' bytes lie. Anything unusual (zip64 sizes,
// encryption, a directory that does not parse) leaves the entry to libzip's own reading.
void ZipReader::FindStoredEntries() {
  const std::span<const uint8_t> b = bytes_;
  if (b.size() < kEndOfDirectorySize) return;
  size_t end = b.size() - kEndOfDirectorySize;
  // The end record may be followed by a comment of up to 0xFFFF bytes, so the search runs
  // backwards over that range. For 70000 bytes it starts at 69978 and gives up at 4443.
  const size_t lowest = b.size() > kEndOfDirectorySize + 0xFFFF ? b.size() - kEndOfDirectorySize - 0xFFFF : 0;
  while (Little32(&b[end]) != kEndOfDirectory) {
    // Compared before the decrement, so end cannot wrap below zero.
    if (end == lowest) return;
    --end;
  }
  const uint64_t count = Little16(&b[end + 10]);
  const uint64_t directorySize = Little32(&b[end + 12]);
  const uint64_t directoryOffset = Little32(&b[end + 16]);
  // The size is compared with what remains after the offset, so the whole directory lies inside
  // the buffer.
  if (directoryOffset > b.size() || directorySize > b.size() - directoryOffset) return;
  size_t pos = static_cast<size_t>(directoryOffset);
  const size_t directoryEnd = static_cast<size_t>(directoryOffset + directorySize);
  for (uint64_t i = 0; i < count; ++i) {
    // pos never passes directoryEnd, because a larger next returns below, so this subtraction
    // cannot wrap.
    if (directoryEnd - pos < kDirectoryEntrySize || Little32(&b[pos]) != kDirectoryEntry) return;
    const uint16_t flags = Little16(&b[pos + 8]);
    const uint16_t method = Little16(&b[pos + 10]);
    const uint32_t compressed = Little32(&b[pos + 20]);
    const uint32_t size = Little32(&b[pos + 24]);
    const size_t nameLength = Little16(&b[pos + 28]);
    const size_t extraLength = Little16(&b[pos + 30]);
    const size_t commentLength = Little16(&b[pos + 32]);
    const uint32_t localHeader = Little32(&b[pos + 42]);
    const size_t next = pos + kDirectoryEntrySize + nameLength + extraLength + commentLength;
    if (next > directoryEnd) return;
    // Method 0 means stored, and flag bit 0 marks encryption. A field of all ones says that the
    // real value is in a zip64 extra field.
    const bool plain = method == 0 && (flags & 0x1) == 0 && compressed == size && size != 0xFFFFFFFFu &&
                       localHeader != 0xFFFFFFFFu;
    if (plain) {
      std::string name(reinterpret_cast<const char*>(&b[pos + kDirectoryEntrySize]), nameLength);
      // With a repeated name, emplace keeps the first entry.
      stored_.emplace(std::move(name), StoredPlace{localHeader, size});
    }
    pos = next;
  }
}

std::optional<std::span<const uint8_t>> ZipReader::StoredInPlace(const std::string& name, uint64_t maxBytes) const {
  auto it = stored_.find(name);
  if (it == stored_.end() || it->second.size > maxBytes) return std::nullopt;
  const std::span<const uint8_t> b = bytes_;
  const uint64_t header = it->second.localHeader;
  // The range is tested before the signature is read, so Little32 stays inside the buffer.
  if (header > b.size() || b.size() - header < kLocalHeaderSize || Little32(&b[header]) != kLocalHeader) {
    return std::nullopt;
  }
  // The local header has its own name and extra lengths, and the extra field may differ from the
  // directory's, so both are read here. A header at 100 with a name of 8 and an extra of 4 puts
  // the data at 142.
  const uint64_t start = header + kLocalHeaderSize + Little16(&b[header + 26]) + Little16(&b[header + 28]);
  if (start > b.size() || b.size() - start < it->second.size) return std::nullopt;
  return b.subspan(static_cast<size_t>(start), static_cast<size_t>(it->second.size));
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
  // Only stored, unencrypted entries go without the CRC check; others are read just as Read does.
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
  // libzip marks in valid which fields it filled in, so the size counts only when its bit is set.
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    SetError(error, "entry '" + name + "' has no readable size");
    return std::nullopt;
  }
  // Refused before the buffer is allocated.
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
  // One zip_fread may return less than asked, so reading goes on until the buffer is full or the
  // entry ends.
  while (filled < data.size()) {
    const zip_int64_t got = zip_fread(file.get(), data.data() + filled, data.size() - filled);
    if (got < 0) {
      SetError(error, "entry '" + name + "' is damaged: " + zip_file_strerror(file.get()));
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  // For a declared size of 10 the buffer has 11 bytes: 7 filled means the entry is short, 11 that
  // it runs on.
  if (filled != stat.size) {
    SetError(error, "entry '" + name + "' holds " + std::to_string(filled) + " bytes, not the " +
                        std::to_string(stat.size) + " its header declares");
    return std::nullopt;
  }
  // Drops the spare byte.
  data.resize(filled);
  return data;
}

}  // namespace engine
