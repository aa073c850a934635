#pragma once
// The player's preference store as the foundation reads it (the switches "music" and "sounds" and the
// language index "language"). The application installs the real store; until then an in-memory one
// answers, so a fresh install reads every switch as absent.

#include <map>
#include <memory>
#include <string>

namespace game {

class IPreferenceStore {
 public:
  virtual ~IPreferenceStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetInt(const std::string& key, int defaultValue) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
};

class MemoryPreferenceStore final : public IPreferenceStore {
 public:
  bool HasKey(const std::string& key) const override { return ints_.count(key) != 0; }
  int GetInt(const std::string& key, int defaultValue) const override {
    auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
  }
  void SetInt(const std::string& key, int value) override { ints_[key] = value; }
  void DeleteKey(const std::string& key) override { ints_.erase(key); }

 private:
  std::map<std::string, int> ints_;
};

class Preferences {
 public:
  static IPreferenceStore& Current();
  /// Installs the store (null: a fresh in-memory one). The caller keeps ownership.
  static void SetCurrent(IPreferenceStore* store);
};

}  // namespace game
