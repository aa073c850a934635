#include "engine/platform/Preferences.h"

#include <limits>

#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace engine {
Preferences::Preferences(std::string filePath, const IClock& clock) : filePath_(std::move(filePath)) {
  Load(clock);
}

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
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (values_.empty()) return;
  values_ = nlohmann::json::object();
  dirty_ = true;
}

Status Preferences::Save() {
  std::lock_guard lock(mutex_);
  if (!dirty_) return Status::Ok();
  if (damagedInPlace_) {
    const Status refused = Status::Error("Preferences: not saving over the damaged file '" + filePath_ + "'");
    PlatformLog::Error(refused.Message());
    return refused;
  }
  // Invalid UTF-8 in a stored text is written with replacement characters rather than failing the save.
  const std::string text = values_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Status written = Files::WriteAllText(filePath_, text);
  if (!written) {
    PlatformLog::Error("Preferences: cannot save: " + written.Message());
    return written;
  }
  dirty_ = false;
  return Status::Ok();
}

bool Preferences::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

}  // namespace engine
