/*
 * Replaces a file by renaming a finished temporary over it, so a failed write leaves the old
 * content in place.
 */
#include "foundation/Json.h"

#include <system_error>

namespace game {

void JSON::WriteWhole(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    // The inner scope closes the stream before the rename, which Windows can refuse for an open
    // file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write file '" + temp + "'.");
    out << text;
    out.flush();
    if (!out) throw std::runtime_error("Cannot write file '" + temp + "'.");
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) {
    std::filesystem::remove(temp, error);
    throw std::runtime_error("Cannot replace file '" + path + "'.");
  }
}

}  // namespace game
