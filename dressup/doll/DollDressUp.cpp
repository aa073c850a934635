/*
 * Turns a skeleton's named slots into wearable items and keeps three views of the look in step:
 * the attachments on the skeleton, activeItems and the borrowed DollState. Init has to run before
 * items are changed, because it parses the skeleton into itemsList and then either records what
 * the skeleton wears or replays the saved record through SetItem. After that, putting on, taking
 * off and recolouring go through SetSlot, RemoveSlot and ChangeActiveItemColor, which update the
 * skeleton and the record together. Underwear is worked out again from the record after an item
 * goes on or off. Animations share one cancellation source, and replacing it tells a waiting
 * one-shot reaction that something newer has started.
 */
#include "dressup/doll/DollDressUp.h"

#include <algorithm>
#include <exception>

#include "app/root/GManager.h"
#include "engine/platform/Log.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/SpineExtensions.h"

namespace game {
namespace {

// The skeleton parser asks the item colour settings through its own small interface.
class ColorsSource final : public IPreviewColorsSource {
 public:
  explicit ColorsSource(const ColorsForItems* colors) : colors_(colors) {}
  std::optional<std::vector<ColorInHVS>> GetPreviewColorsItem(Category category, int id) const override {
    return colors_ != nullptr ? colors_->GetPreviewColorsItem(category, id) : std::nullopt;
  }

 private:
  // Borrowed from the doll's dependencies, so the adapter must not outlive them; InitItems keeps
  // it only for the parse. Null means no colour settings, and the parser then gets nullopt for
  // each item.
  const ColorsForItems* colors_;
};

bool Lists(const std::vector<Category>& list, Category category) {
  return std::find(list.begin(), list.end(), category) != list.end();
}

IAudioManger* Audio() {
  GManager* root = GManager::Instance();
  return root != nullptr ? root->fields.audioManager : nullptr;
}

// The parsed item as the saved record reads it: its id and each slot's colour part and colour.
struct SlotStateView {
  struct Entry {
    int NumberColor = 0;
    // Points at the colour held by the item's slot, so a view is good only while that item lives
    // and keeps its colour. Null when the slot has no colour.
    const ColorInHVS* Color = nullptr;
  };
  int ID = 0;
  std::vector<Entry> SlotsList;
};

SlotStateView View(const SkeletonSlotData& item) {
  SlotStateView view;
  view.ID = item.ID();
  for (const auto& slot : item.SlotsList) {
    if (slot) view.SlotsList.push_back({slot->NumberColor, slot->Color.get()});
  }
  return view;
}

std::string ItemName(Category category, int id) {
  return std::string(CategoryName(category)) + " " + std::to_string(id);
}

}  // namespace

// Members left out of the list take their in-class defaults: the copy has no state, has empty item
// maps of its own, and starts with subscribed_ false so that it makes its own bus subscription. It
// needs its own Awake for the collider and its own Init before items can be changed.
DollDressUp::DollDressUp(const DollDressUp& other)
    : IGlobalSubscriber(other),
      engine::ComponentT<DollDressUp, Doll>(other),
      IDollDressUp(other),
      IEntityDependedOnResolution(other),
      dependencies(other.dependencies),
      isHaveUnderPants(other.isHaveUnderPants),
      isHaveBra(other.isHaveBra),
      isHaveTouchAnimation(other.isHaveTouchAnimation),
      _zoomedSize(other._zoomedSize),
      _zoomedOffset(other._zoomedOffset) {}

void DollDressUp::Awake() {
  // The template's tap area is read here, before any zoom can change it, because OnZoomOutDoll
  // restores exactly these values. Without a collider both zoom handlers do nothing.
  _collider2D = gameObject().GetComponent<engine::BoxCollider2D>();
  if (engine::BoxCollider2D* box = _collider2D.Get()) {
    _defaultSize = box->size();
    _defaultOffset = box->offset();
  }
}

void DollDressUp::OnEnable() {
  // The flag pairs each Subscribe with one Unsubscribe, even if enable or disable is called twice
  // in a row.
  if (subscribed_) return;
  EventBus::Subscribe(this);
  subscribed_ = true;
}

void DollDressUp::OnDisable() {
  if (!subscribed_) return;
  EventBus::Unsubscribe(this);
  subscribed_ = false;
}

void DollDressUp::Start() {
  // A loop requested before Start has already set currentAnimation, and idle must not replace it.
  if (SpineAnimationState().AnimationState() != nullptr && currentAnimation.empty()) PlayIdleAnimation();
  GetRequiredPosSettings();
}

void DollDressUp::GetRequiredPosSettings() {
  try {
    const PositionsSetting& layout = GetPosSettings();
    _zoomedSize = layout.dressUpSettings.dollColliderSize.ToVec2();
    _zoomedOffset = layout.dressUpSettings.dollColliderOffset.ToVec2();
  } catch (const std::exception& e) {
    // Without the layout assets the doll keeps the zoomed tap area her template came with.
    engine::PlatformLog::Warning(std::string("DollDressUp: no layout for the zoomed tap area: ") + e.what());
  }
}

engine::Skeleton* DollDressUp::RuntimeSkeleton() {
  return SpineSkeleton().Skeleton();
}

void DollDressUp::Init(std::string dollName, DollState& state) {
  dollName_ = std::move(dollName);
  // Only the address is kept and later changes write through it, so the state must outlive the
  // doll or be replaced by another Init.
  dollState = &state;
  // Parsing comes first because InitDollState looks saved ids up in itemsList.
  InitItems();
  InitDollState();
}

void DollDressUp::InitItems() {
  // Fresh maps rather than cleared ones: after a first Init with a new state both pointers name
  // the same map, and a second Init has to separate them again.
  defaultItems = std::make_shared<WornItemByCategory>();
  activeItems = std::make_shared<WornItemByCategory>();
  itemsList = {};
  engine::Skeleton* skeleton = RuntimeSkeleton();
  if (skeleton == nullptr) {
    engine::PlatformLog::Warning("DollDressUp: " + dollName_ + " has no skeleton; she wears nothing");
    return;
  }
  ColorsSource colors(dependencies.colorsForItems.get());
  WornItemByCategory worn;
  itemsList = SkeletonAnimToSlotsListsParser::Parse(*skeleton, colors, worn);
  *defaultItems = std::move(worn);
}

void DollDressUp::InitDollState() {
  // A new doll's look is taken as the skeleton wears it, without SetItem, so no conflict is
  // resolved and no event is sent. From here defaultItems and activeItems are one shared map.
  if (!dollState->Initialized()) {
    std::vector<std::pair<Category, SlotStateView>> worn;
    for (const auto& [category, item] : *defaultItems) worn.emplace_back(category, View(*item));
    dollState->SetDefaultItems(worn);
    activeItems = defaultItems;
    for (auto& [category, item] : *defaultItems) UpdateSlotColor(*item);
    return;
  }
  // A copy: putting an item on rewrites the state's map.
  std::vector<std::pair<Category, SkeletonSlotState>> saved(dollState->DollItems().begin(),
                                                            dollState->DollItems().end());
  for (auto& [category, record] : saved) {
    std::shared_ptr<SkeletonSlotData> item = GetItem(record.Id(), category);
    if (!item) {
      // A record of another version of the doll: what she cannot wear is dropped, the rest still goes on.
      engine::PlatformLog::Warning("DollDressUp: " + dollName_ + " has no item " +
                                   ItemName(category, record.Id()) + "; it is dropped from her look");
      dollState->DollItems().erase(category);
      continue;
    }
    (*activeItems)[category] = item;
    // The saved colours must be on the item's slots before SetItem, because SetSlot builds the
    // record anew from those slots. In the other order the saved colours would be overwritten by
    // the parsed ones. Slots of one part share a single colour object.
    for (const auto& [part, colour] : record.SlotPartColors()) {
      auto shared = std::make_shared<ColorInHVS>(colour);
      for (auto& slot : item->SlotsList) {
        if (slot->NumberColor == part) slot->Color = shared;
      }
    }
    // Goes through the full path, so conflicts are applied between saved items too: if two of them
    // conflict, the one replayed later can take the earlier one off.
    SetItem(record.Id(), category);
  }
}

std::shared_ptr<SkeletonSlotData> DollDressUp::GetItem(int id, Category category) const {
  const auto* items = itemsList.Find(category);
  if (items == nullptr) return nullptr;
  for (const auto& item : *items) {
    if (item && item->ID() == id) return item;
  }
  return nullptr;
}

std::shared_ptr<SkeletonSlotData> DollDressUp::GetActiveItem(Category category) {
  std::shared_ptr<SkeletonSlotData>* found = activeItems->Find(category);
  return found != nullptr ? *found : nullptr;
}

void DollDressUp::SetItem(int id, Category category) {
  std::shared_ptr<SkeletonSlotData> item = GetItem(id, category);
  if (!item) {
    // Checked before the conflicts, so an unknown id takes nothing else off either.
    engine::PlatformLog::Warning("DollDressUp: " + dollName_ + " has no item " + ItemName(category, id) +
                                 " to put on");
    return;
  }
  // Conflicts go first because a category may list itself, and clearing after SetSlot would take
  // the new item off again. Underwear goes last because it reads the record that SetSlot has just
  // written.
  RemoveConflictingItems(category);
  SetSlot(item, category);
  UpdateUnderwear();
}

void DollDressUp::RemoveItem(int id, Category category) {
  std::shared_ptr<SkeletonSlotData> item = GetItem(id, category);
  if (!item) {
    engine::PlatformLog::Warning("DollDressUp: " + dollName_ + " has no item " + ItemName(category, id) +
                                 " to take off");
    return;
  }
  RemoveSlot(item, category);
  // Runs after the record has lost the category, so underwear that this item was hiding can come
  // back.
  UpdateUnderwear();
}

void DollDressUp::RemoveConflictingItems(Category category) {
  if (!dependencies.conflictingList) return;
  // The first entry for the category decides; later entries for the same category are not looked
  // at.
  const ConflictingCategory* entry = nullptr;
  for (const ConflictingCategory& c : dependencies.conflictingList->conflictsList) {
    if (c.category == category) {
      entry = &c;
      break;
    }
  }
  if (entry == nullptr) return;
  for (Category k : entry->conflictWith) {
    const auto* items = itemsList.Find(k);
    if (items == nullptr) continue;
    // Handlers hear of the category before its items come off, and whether or not one was worn, as
    // long as the skeleton has items there. The category being put on is cleared silently when it
    // lists itself, which is how its previous item leaves the skeleton, since SetSlot only adds
    // attachments.
    if (k != category) conflictedItemRemoved_.Invoke(k);
    // A copy: taking an item off does not change the list, but a handler above might re-init the doll.
    const std::vector<std::shared_ptr<SkeletonSlotData>> all = *items;
    for (const auto& item : all) RemoveSlot(item, k);
  }
}

void DollDressUp::SetSlot(const std::shared_ptr<SkeletonSlotData>& item, Category category) {
  if (engine::Skeleton* skeleton = RuntimeSkeleton()) {
    for (const std::string& name : item->Names) {
      // An attachment carries the same name as its slot, so one name serves for both. Names the
      // skeleton lacks are skipped.
      if (skeleton->FindSlot(name) != nullptr) skeleton->SetAttachment(name, name);
    }
  }
  UpdateSlotColor(*item);
  (*activeItems)[category] = item;
  // Replaces the whole record of the category, colours included, with what the item's slots hold
  // now.
  dollState->DollItems().insert_or_assign(category, SkeletonSlotState(View(*item)));
}

void DollDressUp::RemoveSlot(const std::shared_ptr<SkeletonSlotData>& item, Category category) {
  if (!item) return;
  if (engine::Skeleton* skeleton = RuntimeSkeleton()) {
    for (const std::string& name : item->Names) {
      if (skeleton->FindSlot(name) != nullptr) skeleton->ClearAttachment(name);
    }
  }
  // Both entries go by category, not by item, so RemoveConflictingItems can pass every item of a
  // category in turn without knowing which one was worn.
  activeItems->Erase(category);
  if (dollState != nullptr) dollState->DollItems().erase(category);
}

void DollDressUp::UpdateSlotColor(const SkeletonSlotData& item) {
  for (const auto& slot : item.SlotsList) {
    // Slots without a colour of their own, or without a skeleton slot behind them, keep the look
    // they have.
    if (!slot || !slot->Color || slot->Slot == nullptr) continue;
    slot->Slot->SetColor(slot->Color->GetColorInRGB());
  }
}

void DollDressUp::ShowUnderwear(const char* slotName, const Underwear& underwear) {
  engine::Skeleton* skeleton = RuntimeSkeleton();
  if (skeleton == nullptr || skeleton->FindSlot(slotName) == nullptr) return;
  bool takenOff = false;
  // One worn category from the list is enough to hide the piece. The record is read rather than
  // activeItems, so it must be up to date before this call.
  for (const auto& [category, record] : dollState->DollItems()) {
    if (Lists(underwear.categoryWithout, category)) {
      takenOff = true;
      break;
    }
  }
  if (takenOff) {
    skeleton->ClearAttachment(slotName);
  } else {
    skeleton->SetAttachment(slotName, slotName);
  }
}

void DollDressUp::UpdateUnderwear() {
  // Without the asset both lists are empty, so nothing hides the underwear and each piece the doll
  // has is shown.
  const UnderwearTakeOffCategories empty;
  const UnderwearTakeOffCategories& takeOff =
      dependencies.takeOffCategories ? *dependencies.takeOffCategories : empty;
  if (isHaveBra) ShowUnderwear(BraName, takeOff.Bra);
  if (isHaveUnderPants) ShowUnderwear(UnderPantsName, takeOff.UnderPants);
}

void DollDressUp::ChangeActiveItemColor(Category category, int colorIndex, const engine::Color& color) {
  std::shared_ptr<SkeletonSlotData> item = GetActiveItem(category);
  if (!item) return;
  // One colour object is shared by every slot of the part: index 2 recolours all slots whose
  // NumberColor is 2 and leaves the others. The colour stays on the item itself, so an item put on
  // by SetItem keeps it when taken off and put on again.
  auto shared = std::make_shared<ColorInHVS>(color);
  for (auto& slot : item->SlotsList) {
    if (slot->NumberColor == colorIndex) slot->Color = shared;
  }
  UpdateSlotColor(*item);
  // The record gets the colour converted back from the shared object, the same value the skeleton
  // slots were painted with, so a rebuilt look matches the one on screen.
  auto record = dollState->DollItems().find(category);
  if (record != dollState->DollItems().end())
    record->second.SlotPartColors()[colorIndex] = shared->GetColorInRGB();
}

std::map<Category, int> DollDressUp::GetActiveItems() const {
  std::map<Category, int> out;
  for (const auto& [category, item] : *activeItems) out[category] = item->ID();
  return out;
}

std::map<Category, std::vector<int>> DollDressUp::GetColorableItems() const {
  std::map<Category, std::vector<int>> out;
  for (const auto& [category, items] : itemsList) {
    // Creates the entry before looking at the items, so a category with nothing colourable is
    // present with an empty list.
    std::vector<int>& ids = out[category];
    for (const auto& item : items) {
      if (item && item->CountColors() > 0) ids.push_back(item->ID());
    }
  }
  return out;
}

std::vector<ColorInHVS> DollDressUp::GetActiveItemColors(Category category) const {
  std::vector<ColorInHVS> out;
  const std::shared_ptr<SkeletonSlotData>* item = activeItems->Find(category);
  if (item == nullptr || !*item) return out;
  // The map sorts by part and keeps the first coloured slot of each: slots of parts 2, 1, 2 give
  // part 1, then the first slot of part 2. Parts without a colour leave no gap, so with parts 1
  // and 3 the second result belongs to part 3.
  std::map<int, std::shared_ptr<ColorInHVS>> byPart;
  for (const auto& slot : (*item)->SlotsList) {
    if (slot->Color && !byPart.count(slot->NumberColor)) byPart[slot->NumberColor] = slot->Color;
  }
  for (const auto& [part, colour] : byPart) out.push_back(*colour);
  return out;
}

DollDressUpFullSettings DollDressUp::GetSettings() {
  DollDressUpFullSettings settings;
  settings.dependencies = dependencies;
  settings.isHaveUnderPants = isHaveUnderPants;
  settings.isHaveBra = isHaveBra;
  settings.isHaveTouchAnimation = isHaveTouchAnimation;
  const SkeletonComponent& skeleton = SpineSkeleton();
  if (engine::SkeletonAnimation* world = skeleton.World()) {
    settings.SkeletonData = world->skeletonData;
    settings.SkeletonAtlas = world->atlas;
  } else if (engine::SkeletonGraphic* ui = skeleton.Ui()) {
    settings.SkeletonData = ui->skeletonData;
    settings.SkeletonAtlas = ui->atlas;
  }
  return settings;
}

// Swaps the skeleton data but parses nothing. Init has to follow, or itemsList still describes the
// skeleton from before.
void DollDressUp::ApplySettings(const DollDressUpFullSettings& settings) {
  dependencies = settings.dependencies;
  isHaveUnderPants = settings.isHaveUnderPants;
  isHaveBra = settings.isHaveBra;
  isHaveTouchAnimation = settings.isHaveTouchAnimation;
  const SkeletonComponent& skeleton = SpineSkeleton();
  if (engine::SkeletonAnimation* world = skeleton.World()) {
    world->SetSkeletonData(settings.SkeletonData, settings.SkeletonAtlas);
  } else if (engine::SkeletonGraphic* ui = skeleton.Ui()) {
    ui->SetSkeletonData(settings.SkeletonData, settings.SkeletonAtlas);
  }
}

engine::Task<void> DollDressUp::PlayAnimation(std::string name, bool loop) {
  // Cancelling the old source ends the wait of the previous animation. This is a plain function,
  // not a coroutine, so the new source is already in place when the call returns, and HappyUp and
  // TouchReaction rely on that to remember their own.
  if (animationTokenSource) animationTokenSource->Cancel();
  animationTokenSource = std::make_shared<engine::CancellationTokenSource>();
  // Only loops are remembered; a one-shot leaves the name alone so that TouchReaction knows what
  // to return to.
  if (loop) currentAnimation = name;
  return SpineExtensions::PlayAnimationAwait(SpineAnimationState().AnimationState(), name, loop, 0,
                                             animationTokenSource->Token());
}

void DollDressUp::PlayIdleAnimation() {
  PlayAnimation(IdleAnim, true).Forget();
}
void DollDressUp::PlayScreenShotAnimation() {
  PlayAnimation(ScreenShotAnim, true).Forget();
}
void DollDressUp::PlayHappyAnimation() {
  PlayAnimation(HappyAnim, true).Forget();
}
void DollDressUp::PlayWalkAnimation() {
  PlayAnimation(PodiumAnim, true).Forget();
}

void DollDressUp::ClearAnimation() {
  // currentAnimation keeps its name, so a touch reaction played afterwards starts that loop again.
  if (engine::AnimationState* state = SpineAnimationState().AnimationState()) state->ClearTracks();
}

void DollDressUp::PlayHappyUpAnimation() {
  HappyUp(this).Forget();
}

engine::Task<void> DollDressUp::HappyUp(engine::Ref<DollDressUp> self) {
  if (IAudioManger* audio = Audio()) {
    // The length is not used here; the animation decides how long the reaction lasts.
    float length = 0;
    audio->PlayDollHappyDressUpSounds(length);
  }
  engine::Task<void> played = self->PlayAnimation(HappyUpAnim, false);
  std::shared_ptr<engine::CancellationTokenSource> source = self->animationTokenSource;
  co_await played;
  // The doll may have been destroyed during the wait, so she is fetched again through the
  // reference. A different source means another animation has started since, and going to idle
  // would cut it off.
  DollDressUp* doll = self.Get();
  if (doll == nullptr || doll->animationTokenSource != source || source->IsCancellationRequested()) co_return;
  doll->PlayIdleAnimation();
}

void DollDressUp::OnClick() {
  if (!isHaveTouchAnimation) return;
  TouchReaction(this).Forget();
}

engine::Task<void> DollDressUp::TouchReaction(engine::Ref<DollDressUp> self) {
  if (IAudioManger* audio = Audio()) {
    float length = 0;
    audio->PlayTouchVoiceInDressUp(length);
  }
  engine::Task<void> played = self->PlayAnimation(Touch, false);
  std::shared_ptr<engine::CancellationTokenSource> source = self->animationTokenSource;
  co_await played;
  DollDressUp* doll = self.Get();
  if (doll == nullptr || doll->animationTokenSource != source || source->IsCancellationRequested()) co_return;
  // Tapped during the "podium" loop, she plays "touch" and goes back to "podium". If no loop was
  // ever started, nothing follows.
  if (!doll->currentAnimation.empty()) doll->PlayAnimation(doll->currentAnimation, true).Forget();
}

void DollDressUp::OnZoomDoll() {
  if (engine::BoxCollider2D* box = _collider2D.Get()) {
    box->SetSize(_zoomedSize);
    box->SetOffset(_zoomedOffset);
  }
}

void DollDressUp::OnZoomOutDoll() {
  if (engine::BoxCollider2D* box = _collider2D.Get()) {
    box->SetSize(_defaultSize);
    box->SetOffset(_defaultOffset);
  }
}

void DollDressUp::Reflect(engine::FieldVisitor& v) {
  // Only the designer's settings are listed; the state, the parsed items and the default tap area
  // are filled in at run time by Init and Awake.
  if (v.BeginRecord("dependencies")) {
    v.Field("backGroundName", dependencies.backGroundName);
    v.Field("particleSystemForBackgroundName", dependencies.particleSystemForBackgroundName);
    v.Field("backGrounds", dependencies.backGrounds);
    v.AssetField("preview", dependencies.preview);
    v.AssetField("categoryForPlayAnimation", dependencies.categoryForPlayAnimation);
    v.AssetField("colorsForItems", dependencies.colorsForItems);
    v.AssetField("conflictingList", dependencies.conflictingList);
    v.AssetField("dollItemCategories", dependencies.dollItemCategories);
    v.AssetField("takeOffCategories", dependencies.takeOffCategories);
    v.EndRecord();
  }
  v.Field("isHaveUnderPants", isHaveUnderPants);
  v.Field("isHaveBra", isHaveBra);
  v.Field("isHaveTouchAnimation", isHaveTouchAnimation);
  v.Field("_zoomedSize", _zoomedSize);
  v.Field("_zoomedOffset", _zoomedOffset);
}

}  // namespace game
