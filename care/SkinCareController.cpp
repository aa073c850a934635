/*
 * Sets up, runs and takes apart one care game at a time. RunInitialize draws a care type, brings
 * in the doll or the hand, draws a kit, loads its tool slots and creates the bad things those
 * tools treat. The tools and bad-thing controllers are made on the first start and reused;
 * TearDownGame only empties them and destroys the doll or hand. Setup waits on loading, so it
 * holds the controller through a Ref and looks it up again after each wait. While the player
 * works, live list callbacks trigger the shine, the button notice and the final award.
 */
#include "care/SkinCareController.h"

#include <exception>

#include "app/root/IProgressAwards.h"
#include "care/NailParts.h"
#include "content/loaders/DefaultAssetLoader.h"
#include "content/loaders/DownloadManager.h"
#include "content/loaders/IDollAssetLoader.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/IZTracker.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/IProgressWithCount.h"
#include "foundation/helpers/WeightedList.h"
#include "foundation/popups/PopUp.h"
#include "foundation/screens/IScreenBus.h"

namespace game {
namespace {

// Null when no pop-up manager is subscribed, so callers check before use.
IPopUpManager* PopUps() {
  return EventBus::GetSubscribers<IPopUpManager>().FirstOrDefault();
}

// Clearing the reference makes a repeated call harmless, and an object that was never made is
// skipped. TearDownGame relies on this, as a game has either a hand or a doll.
void DestroyObject(engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* o = object.Get()) o->scene().Destroy(*o);
  object.Reset();
}

}  // namespace

// Copies only the settings reference and the content sources. Controllers, live objects and
// subscription flags start at their defaults, so the copy owns nothing of the other's game and
// must subscribe for itself.
SkinCareController::SkinCareController(const SkinCareController& other)
    : IGlobalSubscriber(other),
      ComponentT(other),
      ISkinCareScreen(other),
      IBadOnFaceListListener(other),
      skinCareSettings(other.skinCareSettings),
      content(other.content) {}

// Must run before the members die: the bus holds a raw pointer to the founder entity, and
// UnsubscribeComponents calls into both controllers.
SkinCareController::~SkinCareController() {
  UnsubscribeComponents();
  UnsubscribeSelf();
}

// The flag keeps registration to one entry however many games are started on this screen.
void SkinCareController::SubscribeSelf() {
  if (selfSubscribed_) return;
  selfSubscribed_ = true;
  EventBus::Subscribe(static_cast<IBadOnFaceListListener*>(this));
}

void SkinCareController::UnsubscribeSelf() {
  if (!selfSubscribed_) return;
  selfSubscribed_ = false;
  EventBus::Unsubscribe(static_cast<IBadOnFaceListListener*>(this));
}

// Does nothing until the first start has made the controllers. OnDisable undoes it, and the next
// RunInitialize subscribes again.
void SkinCareController::SubscribeComponents() {
  if (componentsSubscribed_ || !_toolsController || !_badOnFaceController) return;
  componentsSubscribed_ = true;
  _badOnFaceController->SubscribeComponent();
  _toolsController->SubscribeComponent();
  if (_founderEntity) EventBus::Subscribe(_founderEntity.get());
}

// The flag is set only when both controllers exist, and they are not released before destruction,
// so no null check is needed here.
void SkinCareController::UnsubscribeComponents() {
  if (!componentsSubscribed_) return;
  componentsSubscribed_ = false;
  _badOnFaceController->UnsubscribeComponent();
  _toolsController->UnsubscribeComponent();
  if (_founderEntity) EventBus::Unsubscribe(_founderEntity.get());
}

// Skin is always in the draw, so there is always a result. Teeth and nails join only when their
// kit lists have entries: with all three the weights are 30 of 90 each, with teeth alone added 30
// of 60.
CareType SkinCareController::PickAvailableCareType() const {
  WeightedList<CareType> types;
  types.Add(CareType::Skin, 30);
  const SkinCareSettings* s = skinCareSettings.Get();
  if (s != nullptr && s->teethCareKits && !s->teethCareKits->Kits.empty()) types.Add(CareType::Teeth, 30);
  if (s != nullptr && s->nailsCareKits && !s->nailsCareKits->Kits.empty()) types.Add(CareType::Nails, 30);
  return types.GetRandom();
}

// Returns a bare pointer to a kit held by the doll or the settings, so it is good only while they
// hold it. For skin, the doll must already be spawned or her own kit is left out of the draw.
const IToolKit* SkinCareController::GetKitByCareType(CareType careType) const {
  WeightedList<const IToolKit*> kits;
  const SkinCareSettings* s = skinCareSettings.Get();
  switch (careType) {
    case CareType::Skin:
      // The doll's own kit outweighs a common one four to one: beside four common kits it has 20
      // of 40, half the draw.
      if (const DollSkinningCare* doll = _dollSkinningCare.Get(); doll != nullptr && doll->skinCareKit) {
        kits.Add(doll->skinCareKit.get(), 20);
      }
      if (s != nullptr) {
        for (const auto& kit : s->commonKits.Kits) {
          if (kit) kits.Add(kit.get(), 5);
        }
      }
      break;
    case CareType::Teeth:
      if (s != nullptr && s->teethCareKits) {
        for (const auto& kit : s->teethCareKits->Kits) {
          if (kit) kits.Add(kit.get(), 30);
        }
      }
      break;
    case CareType::Nails:
      if (s != nullptr && s->nailsCareKits) {
        for (const auto& kit : s->nailsCareKits->Kits) {
          if (kit) kits.Add(kit.get(), 30);
        }
      }
      break;
  }
  if (kits.Count() == 0) {
    DebugLog::LogErrorFormat("SkinCareController: No kits for CareType={0}", CareTypeName(careType));
    return nullptr;
  }
  return kits.GetRandom();
}

// The result mirrors the input, slots[page][tool], and slots load one after another in that order.
// One missing or unsuitable slot fails the whole load, which RunInitialize turns into a teardown.
engine::Task<std::vector<std::vector<engine::Ref<SlotOnTable>>>> SkinCareController::LoadSetOfTools(
    std::vector<ToolsGroup> tools) {
  // Copied to a local so that the loop does not read the controller's member again after a wait.
  auto load = content.loadToolsSlot;
  if (!load) {
    load = [](std::string name) -> engine::Task<engine::Ref<engine::GameObject>> {
      const DefaultAssetLoader* loader = DownloadManager::DefaultAssetLoader();
      if (loader == nullptr) throw std::runtime_error("SkinCareController: no loader of the tool slots");
      return loader->LoadToolsSlot(std::move(name));
    };
  }
  std::vector<std::vector<engine::Ref<SlotOnTable>>> slots(tools.size());
  for (size_t g = 0; g < tools.size(); ++g) {
    slots[g].resize(tools[g].Tools.size());
    for (size_t i = 0; i < tools[g].Tools.size(); ++i) {
      const std::string name = ToolName(tools[g].Tools[i]);
      engine::Task<engine::Ref<engine::GameObject>> loading = load(name);
      engine::Ref<engine::GameObject> slot = co_await loading;
      SlotOnTable* component = slot ? slot->GetComponent<SlotOnTable>() : nullptr;
      if (component == nullptr) {
        throw std::runtime_error(std::string("SkinCareController: the slot of ") +
                                 ToolName(tools[g].Tools[i]) + " holds no table slot");
      }
      slots[g][i] = component;
    }
  }
  co_return slots;
}

// Lists what each tool on the table treats, page by page. Slots without a table tool are skipped
// and repeats are kept, so two slots against the same type list it twice.
std::vector<BadType> SkinCareController::GetBadEntityByToolsSlot(
    const std::vector<std::vector<engine::Ref<SlotOnTable>>>& slots) {
  std::vector<BadType> types;
  for (const auto& page : slots) {
    for (const auto& slot : page) {
      if (slot && slot->setOfTools.toolOnTable) types.push_back(slot->setOfTools.toolOnTable->Against());
    }
  }
  return types;
}

void SkinCareController::OverrideBadOnFace() {
  // The doll's own hair templates and dark-circle picture reach her creators for her own game only: the
  // scene's settings keep their defaults for the next doll.
  if (!_badOnFaceController) return;
  // Stays empty when there is no doll, and is still passed on, so a nail game replaces whatever
  // the previous doll had set.
  DollBadOnFaceOverrides overrides;
  if (const DollSkinningCare* doll = _dollSkinningCare.Get()) {
    overrides.eyebrowHairs = doll->eyebrowHairsCreatorData;
    overrides.darkCirclesSprite = doll->darkCirclesSprite;
  }
  _badOnFaceController->SetDollOverrides(std::move(overrides));
}

void SkinCareController::ClosePopUp() {
  if (IPopUpManager* popUps = PopUps()) popUps->OnClosePopUp(PopUpName::LoadingProgress);
}

engine::Task<void> SkinCareController::InitializeScreen(std::string dollName) {
  return RunInitialize(this, std::move(dollName));
}

// Static, with the controller passed as a Ref, because the screen can be destroyed while a load is
// pending. An empty lookup after a wait ends the setup quietly.
engine::Task<void> SkinCareController::RunInitialize(engine::Ref<SkinCareController> self,
                                                     std::string dollName) {
  SkinCareController* c = self.Get();
  if (c == nullptr) co_return;
  SkinCareSettings* settings = c->skinCareSettings.Get();
  // Thrown before anything is made and outside the try block, so no teardown is needed.
  if (settings == nullptr) throw std::logic_error("SkinCareController: no care settings in the scene");
  if (!c->_toolsController) {
    c->_toolsController =
        std::make_unique<ToolsController>(settings->toolsMoverData, settings->currentToolsOnTableListData);
    c->_badOnFaceController = std::make_unique<BadOnFaceController>();
    c->_founderEntity = std::make_unique<FounderBadEntity>();
    // Taken off the bus here so that SubscribeComponents is what puts it on, in step with
    // componentsSubscribed_.
    EventBus::Unsubscribe(c->_founderEntity.get());
  }
  c->SubscribeComponents();
  c->SubscribeSelf();
  // Reverses the flag that TearDownGame sets on the reused live list.
  c->_badOnFaceController->LiveList().SetIsReleaseMemoryPhase(false);
  // Set before any object is made; otherwise TearDownGame would return at once after a failed
  // setup and leave its objects behind.
  c->gameStarted_ = true;

  IProgressWithCount* progress = nullptr;
  if (IPopUpManager* popUps = PopUps())
    progress = dynamic_cast<IProgressWithCount*>(popUps->OnCallPopUp(PopUpName::LoadingProgress));
  // Tracks the pop-up's lifetime: the loader may report after the pop-up is gone, and the raw
  // pointer alone could not show that.
  engine::Ref<engine::Object> progressRef(dynamic_cast<engine::Object*>(progress));
  ProgressReport report = [progress, progressRef](float value) {
    if (progress != nullptr && progressRef) progress->Report(value);
  };

  std::exception_ptr failure;
  try {
    c->currentCareType = c->PickAvailableCareType();
    if (c->currentCareType == CareType::Nails) {
      if (engine::GameObject* hand = settings->handPrefab.Get()) {
        engine::Transform* parent = settings->parentForHand ? &settings->parentForHand->transform() : nullptr;
        engine::GameObject& made = c->gameObject().scene().Instantiate(*hand, parent);
        made.SetActive(true);
        c->_hand = &made;
      }
      if (engine::SpriteRenderer* bg = settings->background.Get()) bg->sprite = settings->handBG;
    } else {
      IDollAssetLoader* loader =
          c->content.dollLoader != nullptr ? c->content.dollLoader : DownloadManager::DollLoader();
      if (loader == nullptr) throw std::runtime_error("SkinCareController: no doll loader");
      engine::Transform* parent = settings->parentForDoll ? &settings->parentForDoll->transform() : nullptr;
      engine::Ref<engine::GameObject> doll = co_await loader->SpawnSkinningCareDoll(dollName, parent, report);
      // The wait may have outlived the controller, so the pointer from before it must not be used.
      c = self.Get();
      if (c == nullptr) co_return;
      c->_dollObject = doll;
      c->_dollSkinningCare = doll ? doll->GetComponent<DollSkinningCare>() : nullptr;
      if (engine::SpriteRenderer* bg = settings->background.Get()) bg->sprite = settings->dollBG;
    }
    // Comes after the spawn because the skin draw reads the doll's own kit.
    const IToolKit* kit = c->GetKitByCareType(c->currentCareType);
    IScreenPageChanger* pages = c->PageChanger();
    if (kit == nullptr) {
      // One page, so the screen sequence can still leave the screen.
      if (pages != nullptr) pages->SetPageCount(1);
      c->ClosePopUp();
      co_return;
    }
    if (const auto* skin = dynamic_cast<const SkinCareKit*>(kit)) {
      // Written before CreateBad, as the face-mask creator reads both values. Without a doll
      // component the scale falls back to 70.
      settings->maskSprite = skin->Mask();
      settings->pixelsPerUnit = c->_dollSkinningCare ? c->_dollSkinningCare->pixelsPerUnit : 70.0f;
    }
    // Problems with the nails are only logged and the game goes on without painted pictures.
    // Otherwise one picture is drawn from the kit and shared by all nails of the hand.
    if (const auto* nailsKit = dynamic_cast<const NailsCareKit*>(kit)) {
      Hand* hand = c->_hand ? c->_hand->GetComponent<Hand>() : nullptr;
      if (nailsKit->Nails().empty()) {
        DebugLog::LogError("SkinCareController: the nail kit holds no nail picture");
      } else if (hand == nullptr || hand->nails.empty()) {
        DebugLog::LogError("SkinCareController: the hand has no nails to paint");
      } else {
        const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(nailsKit->Nails().size())));
        hand->SetNailSprites(nailsKit->Nails()[pick]);
      }
    }
    // A kit without tool groups still gets one page; three groups give three.
    if (pages != nullptr) pages->SetPageCount(std::max(1, static_cast<int>(kit->ToolsGroups().size())));
    // Taken before the wait, with shared ownership, so the atlas lives through the load. The kit
    // itself is a bare pointer and is not used after the wait.
    std::shared_ptr<engine::SpriteAtlas> atlas = kit->Atlas();
    auto slots = co_await c->LoadSetOfTools(kit->ToolsGroups());
    c = self.Get();
    if (c == nullptr) co_return;
    // Read before the slots are moved into CreateObjects, which leaves this list without them.
    const std::vector<BadType> targets = GetBadEntityByToolsSlot(slots);
    engine::Transform* tableParent =
        settings->parentForTools ? &settings->parentForTools->transform() : nullptr;
    c->_toolsController->CreateObjects(std::move(slots), atlas, tableParent);
    // Goes before CreateBad so that the creators work with this doll's overrides.
    c->OverrideBadOnFace();
    if (targets.empty()) {
      // An empty target list would run every creator: a kit without tools would leave the player
      // blemishes that nothing on the table can treat.
      DebugLog::LogError("SkinCareController: the kit holds no tools; no bad things are made");
    } else {
      c->_badOnFaceController->CreateBad(*settings, targets);
    }
    // Reached only by a full setup: a start without a kit returns earlier. TearDownGame does not
    // clear it, so it tells that some start succeeded, not that a game is open now.
    c->_isInitialize = true;
    c->ClosePopUp();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Nothing half-made stays behind: the pop-up goes, what was made is destroyed, and the error goes on
    // to the game's opener, which returns to the main menu.
    if (SkinCareController* after = self.Get()) {
      after->ClosePopUp();
      after->TearDownGame();
    }
    engine::PlatformLog::Error(
        "SkinCareController: the care game could not be set up; its objects are taken apart");
    std::rethrow_exception(failure);
  }
}

// Called on close and after a failed setup; the flag turns a second call into a no-op. The
// controllers and their bus subscriptions stay for the next start.
void SkinCareController::TearDownGame() {
  if (!gameStarted_) return;
  gameStarted_ = false;
  // First, so that emptying the live list below cannot reach this screen's callbacks and give a
  // star for a game that was merely closed.
  UnsubscribeSelf();
  if (_badOnFaceController) {
    _badOnFaceController->LiveList().SetIsReleaseMemoryPhase(true);
    _badOnFaceController->ClearData();
  }
  if (_toolsController) _toolsController->DestroyObjects();
  DestroyObject(_hand);
  DestroyObject(_dollObject);
  _dollSkinningCare.Reset();
}

void SkinCareController::OnCloseScreen() {
  TearDownGame();
}

// Page events can arrive before the first start, when there is no tools controller yet; the same
// check guards the two handlers below.
void SkinCareController::OnPage(int index) {
  if (_toolsController) _toolsController->CreatedSlotsList().SetActiveSlots(index);
}

void SkinCareController::OnNextPage(int /*index*/) {
  if (_toolsController) _toolsController->CreatedSlotsList().DisplaceSlotsLeft();
}

void SkinCareController::OnPreviousPage(int /*index*/) {
  if (_toolsController) _toolsController->CreatedSlotsList().DisplaceSlotsRight();
}

// Skin and teeth games have a doll, who plays her own shine. A nail game has none, so the scene's
// particles and a voice line stand in.
void SkinCareController::OnSomethingBadRemoved() {
  if (currentCareType != CareType::Nails) {
    if (DollSkinningCare* doll = _dollSkinningCare.Get()) doll->Shine().Forget();
    return;
  }
  if (SkinCareSettings* s = skinCareSettings.Get()) {
    if (engine::ParticleSystem* shine = s->shine.Get()) shine->Play();
  }
  // The call needs a variable to take by reference; its value is not used afterwards.
  float length = 0;
  EventBus::RaiseEvent<IAudioManger>(
      [&length](IAudioManger* audio) { audio->PlayDollVoiceInSkinningCare(length); });
}

void SkinCareController::OnAllSomethingBadOnScreenRemoved() {
  EventBus::RaiseEvent<IUpButtonsController>([](IUpButtonsController* buttons) { buttons->OnAllBadOnFaceDestroy(); });
}

// The award runs on its own, so the completion event is tracked without waiting for the star.
void SkinCareController::OnAllSomethingBadRemoved() {
  DelayAndAward().Forget();
  TrackCompletedAction(EVENT_ACTION);
}

// Static and free of members, so the star is still given if the screen closes during the delay.
engine::Task<void> SkinCareController::DelayAndAward() {
  co_await engine::Delay(0.7);
  co_await AwardOneStar();
}

}  // namespace game
