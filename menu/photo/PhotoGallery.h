#pragma once
// Where a photo the player takes ends up besides the game's own folder: the device's photo gallery. On
// the desktop that is the user's pictures folder, in a folder named after the game.

#include <functional>
#include <string>

namespace game {

/// The photo-gallery service: copies a saved picture file into an album.
class IPhotoGallery {
 public:
  /// Told once whether the copy was made; `error` says why not.
  using Done = std::function<void(bool saved, const std::string& error)>;
  virtual ~IPhotoGallery() = default;
  virtual void SaveImageToGallery(const std::string& path, const std::string& album,
                                  const std::string& fileName, Done done) = 0;
  /// Whether a picture of that name is already in the album (so a new one does not replace it).
  virtual bool Contains(const std::string& album, const std::string& fileName) const = 0;
};

/// The desktop's: the file is copied whole into picturesFolder/album/fileName.
class DesktopPhotoGallery final : public IPhotoGallery {
 public:
  /// Empty: there is no pictures folder, and every save reports so.
  explicit DesktopPhotoGallery(std::string picturesFolder) : picturesFolder_(std::move(picturesFolder)) {}
  void SaveImageToGallery(const std::string& path, const std::string& album, const std::string& fileName,
                          Done done) override;
  bool Contains(const std::string& album, const std::string& fileName) const override;
  const std::string& PicturesFolder() const { return picturesFolder_; }

 private:
  std::string picturesFolder_;
};

}  // namespace game
