/*
 * Keeps the values in one JSON object in memory and writes it whole, either on the caller's thread
 * or on a lazily started writer thread. A background save serializes the values under mutex_,
 * numbers that snapshot and hands it to Writer, whose thread writes it under fileMutex_. The
 * numbers stop an older snapshot from replacing a newer one on disk. A process-wide count of
 * writes per path lets a new store wait for another store's write before it loads. Locks nest from
 * mutex_ to either fileMutex_ or the writer's own mutex, and from there to the in-flight mutex;
 * the opposite order could deadlock.
 */
#include "engine/platform/Preferences.h"

#include <condition_variable>
#include <limits>
#include <map>
#include <optional>
#include <thread>

#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

/// The background writes under way, by file, across every store of the process.
struct WritesInFlight {
  // Guards count; changed is notified after a write ends.
  std::mutex mutex;
  std::condition_variable changed;
  // A path is present just while its number is above zero, so waiters test for the key alone.
  // Paths are compared as text, so two spellings of one file count separately.
  std::map<std::string, int, std::less<>> count;
};

WritesInFlight& InFlight() {
  static WritesInFlight writes;
  return writes;
}

void BeginWrite(const std::string& path) {
  WritesInFlight& w = InFlight();
  std::lock_guard lock(w.mutex);
  ++w.count[path];
}

void EndWrite(const std::string& path) {
  WritesInFlight& w = InFlight();
  {
    std::lock_guard lock(w.mutex);
    auto it = w.count.find(path);
    // With one snapshot being written and another pending the number is 2; the first end leaves 1
    // and waiters go on waiting, the second erases the key.
    if (it != w.count.end() && --it->second <= 0) w.count.erase(it);
  }
  w.changed.notify_all();
}

}  // namespace

/// One thread that writes the snapshots it is handed, the newest replacing one not yet begun.
class Preferences::Writer {
 public:
  explicit Writer(Preferences& owner) : owner_(owner), thread_([this] { Run(); }) {}
  // Sets stop_ under the mutex so the thread cannot miss it between testing its condition and
  // going to sleep. The join then lasts until a pending snapshot has been written.
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Called with the owner's mutex_ held, which keeps snapshots arriving in generation order.
  void Post(std::string text, uint64_t generation) {
    {
      std::lock_guard lock(mutex_);
      // One write is counted per snapshot the thread will take; a replaced one was never taken.
      if (!pending_) BeginWrite(owner_.filePath_);
      pending_ = Snapshot{std::move(text), generation};
    }
    wake_.notify_all();
  }
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    // Both conditions are needed: pending_ is already empty while the thread is still writing the
    // snapshot it took.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
  }

 private:
  struct Snapshot {
    std::string text;
    uint64_t generation = 0;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      // What is pending is written before the thread stops.
      wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
      // Woken with nothing pending means stop_ is set.
      if (!pending_) return;
      Snapshot snapshot = std::move(*pending_);
      pending_.reset();
      busy_ = true;
      // The write runs unlocked so Post can queue the next snapshot without waiting for the disk.
      // It also keeps the lock order: a failed write takes the owner's mutex_, which a thread
      // inside Post already holds while it wants this one.
      lock.unlock();
      owner_.WriteInBackground(snapshot.text, snapshot.generation);
      EndWrite(owner_.filePath_);
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }

  Preferences& owner_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Snapshot> pending_;
  bool busy_ = false;
  bool stop_ = false;
  // Declared last so the mutex, conditions and flags exist before the thread starts using them.
  std::thread thread_;
};

// Waits before loading, since another store on the same path may have handed its last values to a
// writer that has not finished.
Preferences::Preferences(std::string filePath, const IClock& clock) : filePath_(std::move(filePath)) {
  WaitForWritesTo(filePath_);
  Load(clock);
}

// Changes for which no save was requested are dropped here. The writer is joined while the members
// its thread uses are still alive.
Preferences::~Preferences() {
  if (SaveRequested()) (void)Save();
  writer_.reset();
}

void Preferences::WaitForWritesTo(const std::string& filePath) {
  WritesInFlight& w = InFlight();
  std::unique_lock lock(w.mutex);
  w.changed.wait(lock, [&] { return !w.count.contains(filePath); });
}

// Runs from the constructor alone, before the object can be shared, and so takes no lock. Every
// early return leaves values_ as the empty object.
void Preferences::Load(const IClock& clock) {
  if (!Files::Exists(filePath_)) {
    if (Files::DirectoryExists(filePath_)) {
      PlatformLog::Error("Preferences: '" + filePath_ + "' is a folder; starting with empty preferences");
    }
    return;
  }
  std::string error;
  auto text = Files::ReadAllText(filePath_, &error);
  if (!text) {
    // Unreadable is not damaged: leave the file alone, it may be readable next run.
    PlatformLog::Error("Preferences: " + error + "; starting with empty preferences");
    return;
  }
  // With exceptions off, bad input yields a discarded value instead of a throw. An empty file
  // counts as bad input too.
  nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    MoveAside(clock, "it is not valid JSON");
    return;
  }
  if (!parsed.is_object()) {
    MoveAside(clock, "it is not a JSON object");
    return;
  }
  values_ = std::move(parsed);
}

void Preferences::MoveAside(const IClock& clock, std::string_view reason) {
  const std::string stem = filePath_ + ".damaged-" + FormatDateTime(clock.LocalNow(), "yyyyMMdd-HHmmss");
  std::string aside = stem;
  // A second damaged file within the same second gets "-2" after the time, the next one "-3", so
  // an earlier copy is not overwritten.
  for (int n = 2; Files::Exists(aside) || Files::DirectoryExists(aside); ++n)
    aside = stem + "-" + std::to_string(n);
  const Status moved = Files::Move(filePath_, aside);
  if (moved) {
    PlatformLog::Error("Preferences: '" + filePath_ + "' is damaged (" + std::string(reason) +
                       "); kept as '" + aside + "', starting with empty preferences");
  } else {
    PlatformLog::Error("Preferences: '" + filePath_ + "' is damaged (" + std::string(reason) +
                       ") and could not be moved aside (" + moved.Message() +
                       "); starting with empty preferences and not saving over it");
  }
  // When the move failed the damaged file still sits at our path; saving would destroy it.
  damagedInPlace_ = !moved;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return defaultValue;
  // The parser stores non-negative integers as unsigned, while SetInt stores signed ones, so the
  // same value can take either branch before and after a reload. Out-of-range numbers give the
  // default instead of wrapping: 4294967295 does not become -1.
  if (it->is_number_unsigned()) {
    const auto value = it->get<uint64_t>();
    return value <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                           : defaultValue;
  }
  const auto value = it->get<int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // An integer in the file, such as 3, does not count as a float and gives the default.
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  return static_cast<float>(it->get<double>());
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

void Preferences::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  values_[std::string(key)] = static_cast<int64_t>(value);
  // Set even when the new value equals the old one, so the next save writes the file again.
  dirty_ = true;
}

void Preferences::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  // Kept as the double nearest the float's shortest decimal form: the file says 0.1, not 0.100000001.
  values_[std::string(key)] = json_detail::FloatToStored(value);
  dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // Removing an absent key leaves dirty_ alone and causes no write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (values_.empty()) return;
  // Must be an empty object and not a null value: null would be saved as "null", which Load treats
  // as damage.
  values_ = nlohmann::json::object();
  dirty_ = true;
}

namespace {

Status RefuseDamaged(const std::string& filePath) {
  const Status refused = Status::Error("Preferences: not saving over the damaged file '" + filePath + "'");
  PlatformLog::Error(refused.Message());
  return refused;
}

// Invalid UTF-8 in a stored text is written with replacement characters rather than failing the save.
std::string Serialized(const nlohmann::json& values) {
  return values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Holds mutex_ through the write, so no setter can slip in between the snapshot and the clearing
// of dirty_.
Status Preferences::Save() {
  // Has to come before the lock: a failing background write needs mutex_ to finish, so waiting
  // with it held would deadlock.
  WaitForBackgroundSave();
  std::lock_guard lock(mutex_);
  saveRequested_ = false;
  if (!dirty_) return Status::Ok();
  if (damagedInPlace_) return RefuseDamaged(filePath_);
  const std::string text = Serialized(values_);
  Status written = Status::Ok();
  {
    std::lock_guard file(fileMutex_);
    // The number is used up even if the write fails; a retry takes a higher one and is not
    // mistaken for an old snapshot.
    written = WriteSnapshot(text, ++generation_);
  }
  if (!written) {
    PlatformLog::Error("Preferences: cannot save: " + written.Message());
    return written;
  }
  dirty_ = false;
  return Status::Ok();
}

void Preferences::RequestSave() {
  std::lock_guard lock(mutex_);
  saveRequested_ = true;
}

bool Preferences::SaveRequested() const {
  std::lock_guard lock(mutex_);
  return saveRequested_;
}

// The caller pays for serializing the values but not for the disk write.
void Preferences::SaveRequestedInBackground() {
  std::lock_guard lock(mutex_);
  if (!saveRequested_) return;
  saveRequested_ = false;
  if (!dirty_) return;
  if (damagedInPlace_) {
    (void)RefuseDamaged(filePath_);
    return;
  }
  // The thread is created at the first background save that has something to write.
  if (!writer_) writer_ = std::make_unique<Writer>(*this);
  // Taken as it is now; the changes count as saved unless the write fails.
  writer_->Post(Serialized(values_), ++generation_);
  // Cleared now and not when the write ends, because a setter called meanwhile marks the store
  // dirty again and that mark must survive.
  dirty_ = false;
}

void Preferences::WaitForBackgroundSave() const {
  Writer* writer = nullptr;
  {
    // Just the pointer is read under the lock; waiting with it held would block the writer
    // thread's failure path.
    std::lock_guard lock(mutex_);
    writer = writer_.get();
  }
  if (writer != nullptr) writer->WaitIdle();
}

Status Preferences::WriteSnapshot(const std::string& text, uint64_t generation) {
  // A save made meanwhile on the caller's thread already holds newer values.
  if (generation <= writtenGeneration_) return Status::Ok();
  Status written = Files::WriteAllText(filePath_, text);
  if (written) writtenGeneration_ = generation;
  return written;
}

void Preferences::WriteInBackground(const std::string& text, uint64_t generation) {
  Status written = Status::Ok();
  {
    // fileMutex_ is released before mutex_ is taken below, because Save takes them in the opposite
    // order.
    std::lock_guard file(fileMutex_);
    written = WriteSnapshot(text, generation);
  }
  if (written) return;
  PlatformLog::Error("Preferences: cannot save: " + written.Message());
  std::lock_guard lock(mutex_);
  dirty_ = true;
}

bool Preferences::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

}  // namespace engine
