#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of a test;
// the engine's tests and the game's use the same one.

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace testsupport {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("test-folder-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace testsupport

namespace game::testing {
using ::testsupport::TempFolder;
}  // namespace game::testing

namespace engine::testing {
using ::testsupport::TempFolder;
}  // namespace engine::testing
