/*
 * Collects entries in a list and, on Finish, runs them through libzip into a memory buffer that is
 * read back as one byte vector. libzip is not involved before Finish, which leaves the list
 * unchanged and so can be called again. The order of calls in Finish follows libzip's ownership
 * rules for sources and archives.
 */
#include "tools/packer/ZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// 1980-01-01, the earliest time a zip header can hold.
constexpr time_t kFixedTime = 315532800;

// Releases this code's own reference to the buffer on whichever return is taken.
struct SourceHolder {
  zip_source_t* source = nullptr;
  ~SourceHolder() {
    if (source != nullptr) zip_source_free(source);
  }
};
std::nullopt_t Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return std::nullopt;
}
}  // namespace

// A replaced entry keeps its old place in the archive: adding a, b and then a again gives a, b
// with the new bytes for a.
void ZipWriter::Add(std::string path, std::vector<uint8_t> bytes, Method method) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
  if (it != entries_.end()) {
    it->bytes = std::move(bytes);
    it->method = method;
    return;
  }
  entries_.push_back({std::move(path), std::move(bytes), method});
}

void ZipWriter::Add(std::string path, const std::string& text, Method method) {
  Add(std::move(path), std::vector<uint8_t>(text.begin(), text.end()), method);
}

std::optional<std::vector<uint8_t>> ZipWriter::Finish(std::string* error) const {
  zip_error_t status;
  zip_error_init(&status);
  SourceHolder holder;
  holder.source = zip_source_buffer_create(nullptr, 0, 0, &status);
  if (holder.source == nullptr) {
    zip_error_fini(&status);
    return Fail(error, "cannot create an archive buffer");
  }
  // A successful open hands the source to the archive; after a failure it still belongs to
  // `holder`, which frees it.
  zip_t* archive = zip_open_from_source(holder.source, ZIP_TRUNCATE, &status);
  if (archive == nullptr) {
    std::string why = zip_error_strerror(&status);
    zip_error_fini(&status);
    return Fail(error, "cannot start an archive: " + why);
  }
  zip_error_fini(&status);
  zip_source_keep(holder.source);  // the archive's close would free it; its bytes are read afterwards
  for (const Entry& entry : entries_) {
    // The last 0 tells libzip not to free the bytes. They are not copied either, so entries_ must
    // stay untouched until zip_close has read them.
    zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    const zip_int64_t index =
        data == nullptr ? -1 : zip_file_add(archive, entry.path.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // libzip takes over `data` only when the add succeeds, so it is freed by hand here. The
      // message is fetched before zip_discard destroys the archive that holds it.
      if (data != nullptr) zip_source_free(data);
      std::string why = zip_strerror(archive);
      zip_discard(archive);
      return Fail(error, "cannot add '" + entry.path + "': " + why);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, i, entry.method == Method::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    zip_file_set_mtime(archive, i, kFixedTime, 0);
  }
  if (zip_close(archive) != 0) {
    std::string why = zip_strerror(archive);
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(archive);
    return Fail(error, "cannot write the archive: " + why);
  }
  zip_source_t* source = holder.source;
  if (zip_source_open(source) != 0) return Fail(error, "cannot read the archive back");
  zip_source_seek(source, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(source);
  zip_source_seek(source, 0, SEEK_SET);
  std::vector<uint8_t> out(size > 0 ? static_cast<size_t>(size) : 0);
  const zip_int64_t got = out.empty() ? 0 : zip_source_read(source, out.data(), out.size());
  zip_source_close(source);
  // Catches a short read as well as a failed tell: with size -1 the vector is empty, `got` is 0,
  // and the two differ.
  if (got != size) return Fail(error, "cannot read the archive back");
  return out;
}

}  // namespace engine
