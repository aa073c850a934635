#pragma once
// A drop-down list: shows the chosen option (text and image) in its caption; a click opens a simple
// list of every option above the rest of the screen, with a full-screen blocker behind it that closes
// the list when tapped. Choosing an option sets the value and raises onValueChanged.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Dropdown : public ComponentT<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  Dropdown() = default;
  Dropdown(const Dropdown& other);

  Ref<Text> captionText;
  Ref<Image> captionImage;
  /// Copied for every option when set (an inactive object; its first Text and Image below show the
  /// option). Without one each item is a plain row with the caption's font.
  Ref<RectTransform> itemTemplate;
  /// Height of a row of the list in canvas units (0: the drop-down's own height).
  float itemHeight = 0;
  std::vector<OptionData> options;
  UiEvent<int> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  /// Shows the current option in the caption (after the options changed).
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& more);
  void ClearOptions();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_) && !list_->destroyQueued(); }
  /// The open list (null while closed).
  GameObject* list() const { return IsExpanded() ? list_.Get() : nullptr; }

  void OnPointerClick(PointerEventData& eventData) override;

  void Reflect(FieldVisitor& v) override;

 protected:
  /// Makes the object behind the list that closes it when tapped; a subclass may add to it.
  virtual GameObject& CreateBlocker(Canvas& rootCanvas);
  /// Removes the blocker when the list closes.
  virtual void DestroyBlocker(GameObject& blocker);
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  GameObject& CreateItem(Transform& parent, int index, float height);

  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace engine
