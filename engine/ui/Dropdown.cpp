/*
 * Keeps a chosen index into a list of options, mirrors that option in the caption, and builds the
 * pop-up list anew at each opening. A click goes through Show, which makes the blocker, then the
 * list, then one row per option; a row's button calls SetValue and then Hide, while the blocker's
 * button only calls Hide. Both setters meet in Set, which clamps the index and decides whether
 * listeners hear of it. The open state lives in list_ and blocker_: Show fills them and Hide
 * empties them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// The open list sorts above everything else on screen, its blocker right below it.
constexpr int kListSortingOrder = 30000;

void Stretch(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
}
}  // namespace

// The copy takes the settings, options and value but not onValueChanged, list_ or blocker_, so it
// starts closed and without the original's listeners.
Dropdown::Dropdown(const Dropdown& other)
    : ComponentT(other),
      IPointerClickHandler(other),
      captionText(other.captionText),
      captionImage(other.captionImage),
      itemTemplate(other.itemTemplate),
      itemHeight(other.itemHeight),
      options(other.options),
      value_(other.value_) {}

void Dropdown::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  v.Reference("captionText", captionText);
  v.Reference("captionImage", captionImage);
  v.Reference("itemTemplate", itemTemplate);
  v.Field("itemHeight", itemHeight);
  // Handed over directly rather than through Set, so nothing clamps it here; RefreshShownValue
  // checks the range itself.
  v.Field("value", value_);
}

// With 5 options, 9 becomes 4; with none, any value becomes 0. If the clamped index is already the
// current one, the caption is still refreshed but no event is raised, even when notify is true.
void Dropdown::Set(int v, bool notify) {
  const int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (clamped == value_) {
    RefreshShownValue();
    return;
  }
  value_ = clamped;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const OptionData* option =
      value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
  if (Text* t = captionText.Get()) t->text = option ? option->text : std::string();
  if (Image* i = captionImage.Get()) {
    i->sprite = option ? option->image : nullptr;
    // An enabled Image without a sprite would draw as a plain coloured rectangle, so it is
    // switched off for options that have no picture.
    i->SetEnabled(i->sprite != nullptr);
  }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
  Show();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

GameObject& Dropdown::CreateBlocker(Canvas& rootCanvas) {
  GameObject& blocker = gameObject().scene().CreateGameObject("Blocker", &rootCanvas.transform());
  Stretch(blocker.AddComponent<RectTransform>());
  Canvas& canvas = blocker.AddComponent<Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kListSortingOrder - 1;
  blocker.AddComponent<GraphicRaycaster>();
  // Being clear keeps it out of sight but not from the raycaster, which does not look at the
  // colour, so taps outside the list land here.
  blocker.AddComponent<Image>().color = Color::Clear();
  Button& button = blocker.AddComponent<Button>();
  button.transition = SelectionTransition::None;
  Ref<Dropdown> self(this);
  button.onClick.AddListener([self] {
    if (self) self->Hide();
  });
  return blocker;
}

void Dropdown::DestroyBlocker(GameObject& blocker) { Destroy(blocker); }

GameObject& Dropdown::CreateItem(Transform& parent, int index, float height) {
  const OptionData& option = options[static_cast<size_t>(index)];
  Scene& scene = gameObject().scene();
  GameObject* item = nullptr;
  if (RectTransform* tpl = itemTemplate.Get()) {
    item = &scene.Instantiate(tpl->gameObject(), &parent);
    item->SetActive(true);
  } else {
    item = &scene.CreateGameObject("Item", &parent);
    item->AddComponent<Image>().color = Color::White();
    GameObject& label = scene.CreateGameObject("Label", &item->transform());
    Stretch(label.AddComponent<RectTransform>());
    Text& text = label.AddComponent<Text>();
    text.raycastTarget = false;
    text.color = Color::Black();
    text.alignment = TextAnchor::MiddleLeft;
    if (Text* caption = captionText.Get()) {
      text.font = caption->font;
      text.fontSize = caption->fontSize;
    }
  }
  item->SetName("Item " + std::to_string(index) + ": " + option.text);
  RectTransform& rt = item->GetOrAddComponent<RectTransform>();
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({0, height});
  // Rows hang from the list's top edge: at height 40, row 2 sits at y = -80. The zero width delta
  // lets them follow the list's width.
  rt.SetAnchoredPosition({0, -height * static_cast<float>(index)});
  if (Text* text = item->GetComponentInChildren<Text>(true)) text->text = option.text;
  // A plain row's only Image is its background, so pictures are set on templated rows alone; an
  // option without one leaves the template's sprite in place.
  if (itemTemplate) {
    if (Image* image = item->GetComponentInChildren<Image>(true); image && option.image) image->sprite = option.image;
  }
  Button& button = item->GetOrAddComponent<Button>();
  Ref<Dropdown> self(this);
  button.onClick.AddListener([self, index] {
    if (!self) return;
    // The value is set before closing, so listeners of onValueChanged still find the list
    // expanded.
    self->SetValue(index);
    self->Hide();
  });
  return *item;
}

void Dropdown::Show() {
  if (IsExpanded() || options.empty()) return;
  Canvas* own = gameObject().GetComponentInParent<Canvas>();
  if (own == nullptr) return;
  Canvas& root = own->rootCanvas();
  auto* rootRect = root.gameObject().GetComponent<RectTransform>();
  auto* selfRect = gameObject().GetComponent<RectTransform>();
  if (rootRect == nullptr || selfRect == nullptr) return;

  blocker_ = &CreateBlocker(root);
  GameObject& list = gameObject().scene().CreateGameObject("Dropdown List", &root.transform());
  list_ = &list;
  Canvas& canvas = list.AddComponent<Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kListSortingOrder;
  list.AddComponent<GraphicRaycaster>();
  RectTransform& rt = list.AddComponent<RectTransform>();
  const float row = itemHeight > 0 ? itemHeight : selfRect->height();
  // Right below the drop-down, as wide as it.
  const Vec3 bottomLeft = root.transform().InverseTransformPoint(selfRect->GetWorldCorners()[0]);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0, 1});
  rt.SetSizeDelta({selfRect->width(), row * static_cast<float>(options.size())});
  rt.SetAnchoredPosition({bottomLeft.x, bottomLeft.y});
  for (int i = 0; i < static_cast<int>(options.size()); ++i) CreateItem(list.transform(), i, row);
}

void Dropdown::Hide() {
  // An object already queued for destruction is not queued twice. Emptying both references
  // afterwards lets Show open a new list at once.
  if (GameObject* list = list_.Get(); list && !list->destroyQueued()) Destroy(*list);
  if (GameObject* blocker = blocker_.Get(); blocker && !blocker->destroyQueued()) DestroyBlocker(*blocker);
  list_.Reset();
  blocker_.Reset();
}

}  // namespace engine
