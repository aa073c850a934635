#pragma once
// One picture of a saved doll in the gallery's grid. A tap on it raises Clicked; its edit and delete
// buttons (hidden until the gallery shows them) raise OpenDollRequested and DeleteDollRequested. The cell
// owns the preview picture it decoded and frees it when it is destroyed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class DollPlaceInGallery : public engine::ComponentT<DollPlaceInGallery, EntityBehaviour>,
                           public engine::IPointerClickHandler {
 public:
  static constexpr float animDuration = 0.2f;
  static constexpr float delayBetween = 0.01f;

  DollPlaceInGallery() = default;
  /// A copy keeps the references to its own picture and buttons; its events start empty.
  DollPlaceInGallery(const DollPlaceInGallery& other)
      : ComponentT(other),
        engine::IPointerClickHandler(other),
        dollImage(other.dollImage),
        deleteButton(other.deleteButton),
        editButton(other.editButton) {}

  engine::Ref<engine::Image> dollImage;
  engine::Ref<DefaultAnimatedButton> deleteButton;
  engine::Ref<DefaultAnimatedButton> editButton;

  engine::UiEvent<int> Clicked;
  engine::UiEvent<int> OpenDollRequested;
  engine::UiEvent<int> DeleteDollRequested;

  /// Sets the doll's id and preview file name, then loads the preview.
  void SetDollData(int dollId, std::string filename);
  void SetId(int dollId) { id = dollId; }
  void SetPreviewFilename(std::string filename) { previewFilename = std::move(filename); }
  int Id() const { return id; }
  const std::string& PreviewFilename() const { return previewFilename; }

  /// Reads the preview file through the saves' folder and shows it. A name the game does not write, a
  /// missing file or one that does not decode leaves the picture empty and is logged.
  void LoadPreview();

  /// A preview read and decoded, already shrunk for its cell; or the reason it could not be.
  struct DecodedPreview {
    std::optional<engine::ImageCodec::Image> image;
    std::string problem;
  };
  /// What LoadPreview reads: the preview file's path ("" when the saves do not answer for the name) and
  /// the size in screen pixels the cell shows it at (its picture's larger side times its canvas's
  /// scale; 0 when it has no picture).
  std::string PreviewPath() const;
  float ShownSize() const;
  /// Reads and decodes the file at `path` for a cell that shows it `shownSize` pixels wide: the picture
  /// is shrunk by halves while it stays at least that size. It touches nothing of the scene, so a gallery
  /// may decode its cells' previews side by side on worker threads.
  static DecodedPreview DecodePreview(int dollId, const std::string& path, float shownSize);
  /// Shows a decoded preview in place of the one shown (a problem is logged and leaves it empty).
  void ShowPreview(DecodedPreview preview);
  /// Pops the edit button in, then the delete button.
  void ActivateButtons();
  /// Hides both buttons at once.
  void HideButtons();
  /// The picture shown, or null.
  const std::shared_ptr<engine::Texture>& PreviewTexture() const { return dollPreviewTexture; }
  bool ButtonsAnimating() const { return buttonSequence.IsActive(); }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("dollImage", dollImage);
    v.Reference("deleteButton", deleteButton);
    v.Reference("editButton", editButton);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FreePreview();

  std::shared_ptr<engine::Texture> dollPreviewTexture;
  std::shared_ptr<engine::Sprite> dollPreviewSprite;
  int id = 0;
  std::string previewFilename;
  engine::Vec3 defaultScale{1, 1, 1};
  engine::Vec3 initialScale{0, 0, 0};
  engine::SequenceHandle buttonSequence;
  std::vector<engine::Ref<engine::GameObject>> animatedButtons;
};

}  // namespace game
