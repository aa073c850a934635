/*
 * Copies a picture file into an album folder below the pictures folder, making that folder when
 * needed. Each step that fails reports its reason and returns, so `done` is called once, before
 * SaveImageToGallery itself returns.
 */
#include "menu/photo/PhotoGallery.h"

#include "engine/platform/Files.h"

namespace game {

void DesktopPhotoGallery::SaveImageToGallery(const std::string& path, const std::string& album,
                                             const std::string& fileName, Done done) {
  auto report = [&](bool saved, const std::string& error) {
    if (done) done(saved, error);
  };
  if (picturesFolder_.empty()) {
    report(false, "the desktop has no pictures folder (no XDG_PICTURES_DIR and no HOME)");
    return;
  }
  std::string reason;
  // The source is read whole before the album folder is made, so an unreadable photo does not
  // leave a new empty folder behind.
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(path, &reason);
  if (!bytes) {
    report(false, "the photo " + path + " could not be read: " + reason);
    return;
  }
  const std::string folder = engine::Files::Combine(picturesFolder_, album);
  if (engine::Status made = engine::Files::CreateDirectory(folder); !made) {
    report(false, "the folder " + folder + " could not be made: " + made.Message());
    return;
  }
  const std::string target = engine::Files::Combine(folder, fileName);
  if (engine::Status written = engine::Files::WriteAllBytes(target, *bytes); !written) {
    report(false, "the photo could not be written to " + target + ": " + written.Message());
    return;
  }
  report(true, {});
}

bool DesktopPhotoGallery::Contains(const std::string& album, const std::string& fileName) const {
  // Without a pictures folder no name counts as used, which leaves the choice of name to the
  // caller's other checks.
  if (picturesFolder_.empty()) return false;
  return engine::Files::Exists(
      engine::Files::Combine(engine::Files::Combine(picturesFolder_, album), fileName));
}

}  // namespace game
