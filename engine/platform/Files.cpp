/*
 * Reads, writes, moves and lists files through POSIX calls and std::filesystem. Saving goes
 * through WriteAllBytes, which fills a temporary file beside the target, flushes it and renames it
 * into place, so the path shows either the old content or the new. WriteAllText, the folder check
 * and the copying branch of Move build on it. The only state shared between calls is the counter
 * that keeps temporary names apart.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Reads errno, so it has to be called right after the failing system call, before another call can
// change it.
std::string ErrnoText(std::string_view what, const std::string& path) {
  return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

std::string CodeText(std::string_view what, const std::string& path, const std::error_code& ec) {
  return std::string(what) + " '" + path + "': " + ec.message();
}

// Owns a POSIX file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Two owners of one descriptor would close it twice, so copying is ruled out.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now so that a failing close (possible on network file systems) is seen.
  bool Close() {
    const int fd = fd_;
    // Cleared before closing so that the destructor does not close the same number again, even
    // when this close fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Buffer is a byte vector or a string. The error pointer may be null and is written only on
// failure.
template <typename Buffer>
std::optional<Buffer> ReadWhole(const std::string& path, std::string* error) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) {
    if (error) *error = ErrnoText("cannot open", path);
    return std::nullopt;
  }
  struct stat info {};
  // Asks the open descriptor and not the path, so the file that was checked is the one that is
  // read. Folders and devices are refused.
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    if (error) *error = "not a regular file '" + path + "'";
    return std::nullopt;
  }
  Buffer buffer;
  // The reported size is only a hint for the reservation; reading goes on until read returns 0, so
  // a file that grows meanwhile is still read to its end.
  buffer.reserve(static_cast<size_t>(info.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the call before data arrived; try again.
      if (errno == EINTR) continue;
      if (error) *error = ErrnoText("cannot read", path);
      return std::nullopt;
    }
    buffer.insert(buffer.end(), chunk, chunk + n);
  }
  return buffer;
}

std::string TempPathFor(const std::string& path) {
  // The process id separates running programs and the atomic counter separates calls and threads
  // within one. Extending the target's own path keeps the temporary file in the same folder, where
  // a rename needs no copying.
  static std::atomic<uint64_t> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

}  // namespace

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as absent.
  return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<int64_t> Files::Length(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<int64_t>(info.st_size);
}

std::optional<DateTime> Files::LastWriteTimeUtc(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // A tick is 100 nanoseconds, so 1500 ns add 15 ticks and any remainder below 100 ns is dropped.
  const int64_t ticks = DateTime::kUnixEpochTicks +
                        static_cast<int64_t>(info.st_mtim.tv_sec) * TimeSpan::kTicksPerSecond +
                        info.st_mtim.tv_nsec / 100;
  return DateTime::FromTicks(ticks, DateTimeKind::Utc);
}

Status Files::SetLastWriteTimeUtc(const std::string& path, DateTime utc) {
  const int64_t sinceEpoch = utc.Ticks() - DateTime::kUnixEpochTicks;
  int64_t seconds = sinceEpoch / TimeSpan::kTicksPerSecond;
  int64_t rest = sinceEpoch % TimeSpan::kTicksPerSecond;
  // Division rounds toward zero, but tv_nsec must not be negative. One tick before 1970 gives 0
  // seconds and rest -1, which becomes -1 seconds and 9999999 ticks.
  if (rest < 0) {
    rest += TimeSpan::kTicksPerSecond;
    --seconds;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // access time stays
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = static_cast<long>(rest * 100);
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    return Status::Error(ErrnoText("cannot set the write time of", path));
  }
  return Status::Ok();
}

std::optional<std::vector<uint8_t>> Files::ReadAllBytes(const std::string& path, std::string* error) {
  return ReadWhole<std::vector<uint8_t>>(path, error);
}

std::optional<std::string> Files::ReadAllText(const std::string& path, std::string* error) {
  return ReadWhole<std::string>(path, error);
}

Status Files::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
  if (path.empty()) return Status::Error("cannot write a file with an empty path");
  const fs::path target(path);
  if (target.has_parent_path()) {
    if (Status made = CreateDirectory(target.parent_path().string()); !made) return made;
  }
  const std::string temp = TempPathFor(path);
  // O_EXCL makes the call fail if the temporary name already exists, so a leftover file is not
  // overwritten.
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.Valid()) return Status::Error(ErrnoText("cannot create", temp));
  // The message argument is built before the body runs, so errno is read before unlink can change
  // it.
  auto fail = [&](std::string message) {
    ::unlink(temp.c_str());
    return Status::Error(std::move(message));
  };
  size_t written = 0;
  // write may take fewer bytes than offered: if 4 of 10 were taken, the next pass offers the 6
  // that start at offset 4.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrnoText("cannot write", temp));
    }
    written += static_cast<size_t>(n);
  }
  // Flush before the rename: otherwise a crash soon after could leave the new name on empty content.
  if (::fsync(fd.Get()) != 0) return fail(ErrnoText("cannot flush", temp));
  // Closed before the rename, so an error reported only at close still leaves the old file in
  // place.
  if (!fd.Close()) return fail(ErrnoText("cannot close", temp));
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(ErrnoText("cannot replace", path));
  // The rename lives in the folder: flushed too, a power cut keeps the old file or the new one. A file
  // system that cannot flush a folder has nothing more to offer; the new content is written either way.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) (void)::fsync(dir.Get());
  return Status::Ok();
}

Status Files::WriteAllText(const std::string& path, std::string_view text) {
  // The bytes are written as they are, with no change of encoding or line ends.
  return WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Status Files::Delete(const std::string& path) {
  std::error_code ec;
  // Looks at a link itself and not at its target, so a dangling link is found and removed too.
  const fs::file_status status = fs::symlink_status(path, ec);
  // A missing file is a success, so deleting twice does no harm.
  if (status.type() == fs::file_type::not_found) return Status::Ok();
  if (status.type() == fs::file_type::directory)
    return Status::Error("cannot delete folder '" + path + "' as a file");
  // remove answers false without an error when the file vanished in the meantime; that counts as
  // deleted.
  if (!fs::remove(path, ec) && ec) return Status::Error(CodeText("cannot delete", path, ec));
  return Status::Ok();
}

Status Files::Move(const std::string& from, const std::string& to, bool overwrite) {
  // Exists accepts regular files only, so a folder cannot be moved with this.
  if (!Exists(from)) return Status::Error("cannot move '" + from + "': no such file");
  if (!overwrite && fs::exists(fs::symlink_status(to))) {
    return Status::Error("cannot move '" + from + "' to '" + to + "': the target exists");
  }
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return Status::Ok();
  // Only a move between file systems falls through to copying; other errors are final.
  if (ec != std::errc::cross_device_link)
    return Status::Error(CodeText("cannot move '" + from + "' to", to, ec));
  // Another file system: copy whole, then remove the source.
  std::string error;
  auto bytes = ReadAllBytes(from, &error);
  if (!bytes) return Status::Error(error);
  // The source is removed only after the copy is complete, so a failed write leaves it untouched.
  // If the removal fails, both files exist and its error is returned.
  if (Status written = WriteAllBytes(to, *bytes); !written) return written;
  return Delete(from);
}

Status Files::CheckWritableFolder(const std::string& path) {
  if (Status made = CreateDirectory(path); !made) return made;
  // A real write finds out what permission bits alone do not show, such as a read-only mount.
  const std::string probe = Combine(path, ".write-check");
  if (Status written = WriteAllText(probe, "ok"); !written) return written;
  return Delete(probe);
}

Status Files::CreateDirectory(const std::string& path) {
  std::error_code ec;
  // A folder that already exists is not an error here.
  fs::create_directories(path, ec);
  if (ec) return Status::Error(CodeText("cannot create folder", path, ec));
  if (!fs::is_directory(path, ec))
    return Status::Error("cannot create folder '" + path + "': a file is in the way");
  return Status::Ok();
}

Status Files::DeleteDirectory(const std::string& path) {
  std::error_code ec;
  // Removes the whole tree; a path that does not exist counts as success.
  fs::remove_all(path, ec);
  if (ec) return Status::Error(CodeText("cannot delete folder", path, ec));
  return Status::Ok();
}

std::optional<std::vector<std::string>> Files::EnumerateFiles(const std::string& folder, bool recursive) {
  std::error_code ec;
  std::vector<std::string> paths;
  // Generic because the recursive and the flat iterator are different types. Both report through
  // the shared ec.
  auto collect = [&](auto iterator) -> bool {
    for (auto it = iterator; it != decltype(iterator)(); it.increment(ec)) {
      if (ec) return false;
      // Kept apart from ec so that one entry whose type cannot be read is left out without failing
      // the whole listing.
      std::error_code typeError;
      if (it->is_regular_file(typeError)) paths.push_back(it->path().string());
    }
    return !ec;
  };
  bool listed = recursive ? collect(fs::recursive_directory_iterator(folder, ec))
                          : collect(fs::directory_iterator(folder, ec));
  // A failed increment also ends the loop, so ec is what tells a broken listing from a complete
  // one. An empty folder gives an empty list, not nullopt.
  if (ec || !listed) return std::nullopt;
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string Files::Combine(std::string_view a, std::string_view b) {
  // An absolute second path replaces the first: "/data" and "/tmp/x" give "/tmp/x".
  if (a.empty() || (!b.empty() && b.front() == '/')) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  // Adds a slash only where none is there: "a" and "a/" with "b" both give "a/b".
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

}  // namespace engine
