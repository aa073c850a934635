#pragma once
// The shared cache of contest doll pictures, and the views that show one such picture at a time.

#include <optional>
#include <string>

#include "app/saves/DollPreviewWithDollData.h"
#include "app/saves/DollPreviewWithTextData.h"
#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// A view that uses one contest picture at a time.
class IHaveContestDollImage {
 public:
  virtual ~IHaveContestDollImage() = default;
  virtual const std::string& RequaredImageName() const = 0;
  virtual void SetRequaredImageName(std::string name) = 0;
  /// Registers the picture (releasing the previous one) and yields it with its doll record; none when the
  /// registration was released or replaced before the picture came.
  virtual engine::Task<std::optional<Data::DollPreviewWithDollData>> Register(
      std::string requaredImageName) = 0;
  virtual void Unregister() = 0;
  virtual void Unregister(const std::string& imageName) = 0;
};

/// The picture cache; found on the bus while it is enabled.
class IContestImageController : public virtual IGlobalSubscriber {
 public:
  virtual IContestImageController* ImageController() = 0;
  virtual const Data::DollPreviewWithTextData& PlaceholderDollPreview() const = 0;
  /// Counts the view as a user of the picture and yields the picture once it is in memory (the
  /// placeholder when it cannot be had).
  virtual engine::Task<Data::DollPreviewWithTextData> RegisterCallImage(
      std::string imageName, IHaveContestDollImage* haveContestDollImage) = 0;
  /// The view stops using the picture; the last user frees it.
  virtual void RemoveUseImage(const std::string& imageName, IHaveContestDollImage* haveContestDollImage) = 0;
};
GAME_BUS_INTERFACE(IContestImageController);

/// The scene's picture cache, or null without one.
IContestImageController* FindContestImageController();

}  // namespace game
