/*
 * Builds, runs and takes down a dress-up session for one doll. InitializeScreen starts SetUp,
 * which places the doll, builds the category menu, the pet and animation controllers, the
 * background and the item panel, and then attaches listeners to them. From then on the panel's
 * events reach handlers that route by category to the pet controller, the animation controller or
 * the doll, and in copy-look mode some of them also inform the example doll. The handlers share
 * the current category and item id, which the palette handlers use to find what to recolour.
 * TearDown undoes a session; it runs on close, after a failed set-up and before each new one.
 */
#include "dressup/screen/DressUpController.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>

#include "app/root/GManager.h"
#include "content/loaders/AdditionalItemsAssetLoader.h"
#include "content/loaders/DefaultAssetLoader.h"
#include "content/loaders/DownloadManager.h"
#include "content/parsers/AtlasToSpritesListsParser.h"
#include "dressup/copylook/DollStateComparer.h"
#include "dressup/copylook/DressUpByExampleController.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUpManager.h"

namespace game {
namespace {

// A set-up resumed after its controller went away stops there.
DressUpController& Alive(const engine::Ref<DressUpController>& self) {
  // The Ref is resolved anew on each call. The reference returned holds good only until the
  // caller's next co_await, after which the caller has to ask again.
  DressUpController* controller = self.Get();
  if (controller == nullptr) throw engine::OperationCanceledException();
  return *controller;
}

IPopUpManager* PopUps() {
  GManager* root = GManager::Instance();
  return root != nullptr ? static_cast<IPopUpManager*>(root->fields.popUpManager) : nullptr;
}

void NotInGame(const std::string& what) {
  // Logs and nothing more: the caller carries on without the part, which is why later code tests
  // the controllers for null.
  engine::PlatformLog::Warning("DressUpController: " + what + " is not in the game yet");
}

CategoryWithButtons NewEntry(Category category, int page) {
  CategoryWithButtons entry;
  entry.category = category;
  // InitMiddleButtonController builds the names of the button sprites from this string, so it has
  // to be filled for entries made here as well as for the doll's own.
  entry.categoryString = std::string(CategoryName(category));
  entry.onWhichScreen = page;
  return entry;
}

}  // namespace

// Copies the settings and scene links. The doll, controllers and subscriptions that a set-up makes
// are not carried across, so a copy has to run a set-up of its own.
DressUpController::DressUpController(const DressUpController& other)
    : ComponentT(other),
      IDressUpScreen(other),
      IGlobalControllerSubscriber(other),
      dressUpSettings(other.dressUpSettings),
      zoomController(other.zoomController),
      dollHolder(other.dollHolder),
      panelMakers(other.panelMakers) {}

std::shared_ptr<DollStateComparer> DressUpController::MakeDollStateComparer(const DollState& reference,
                                                                            const DollState& current) {
  return std::make_shared<DollStateComparer>(reference, current);
}

// Puts pets on page 0, moves the doll's pages up by one and gives animations the page after the
// highest. Doll pages 0 and 1 thus become 1 and 2, with animations on 3. Disabled categories are
// then removed, and a page left with nothing on it is closed up. With no doll entries the result
// is pets on page 0 and animations on page 1.
std::vector<CategoryWithButtons> DressUpController::BuildMenu(
    const std::vector<CategoryWithButtons>& dollEntries,
    const std::optional<std::vector<Category>>& disabled) {
  std::vector<CategoryWithButtons> list;
  list.push_back(NewEntry(Category::pet, 0));
  int highest = 0;
  for (CategoryWithButtons entry : dollEntries) {
    entry.onWhichScreen += 1;
    highest = std::max(highest, entry.onWhichScreen);
    list.push_back(std::move(entry));
  }
  list.push_back(NewEntry(Category::animation, highest + 1));
  if (!disabled) return list;

  const std::set<Category> off(disabled->begin(), disabled->end());
  std::map<int, bool> pageKept;
  // A page stays if at least one of its categories is enabled. The map's operator[] starts a page
  // at false, so a single enabled entry is enough to turn it true, and later disabled ones do not
  // turn it back.
  for (const CategoryWithButtons& e : list)
    pageKept[e.onWhichScreen] = pageKept[e.onWhichScreen] || !off.count(e.category);
  std::vector<CategoryWithButtons> rebuilt;
  for (CategoryWithButtons e : list) {
    if (off.count(e.category)) continue;
    // Each entry moves down by the number of emptied pages below it. With pages 0 to 3 and just
    // the pets disabled, page 0 is emptied and pages 1, 2 and 3 become 0, 1 and 2.
    int droppedBelow = 0;
    for (const auto& [page, kept] : pageKept) {
      if (page < e.onWhichScreen && !kept) ++droppedBelow;
    }
    e.onWhichScreen -= droppedBelow;
    rebuilt.push_back(std::move(e));
  }
  return rebuilt;
}

int DressUpController::CountPages(const std::vector<CategoryWithButtons>& menu) {
  std::set<int> pages;
  // Counts distinct pages, not entries: entries on pages 0, 1, 1 and 2 give 3.
  for (const CategoryWithButtons& e : menu) pages.insert(e.onWhichScreen);
  return static_cast<int>(pages.size());
}

engine::Task<void> DressUpController::InitializeScreen(DressUpScreenDependencies dependencies,
                                                       DressUpScreenParams params) {
  // SetUp is static and takes a Ref, so the running coroutine can notice that the controller has
  // gone instead of using a dangling this.
  return SetUp(this, std::move(dependencies), std::move(params));
}

// The order of the steps matters. The doll comes first because the menu, the background and the
// item panel are all read from it. The page count needs the finished menu, zooming needs the doll
// and the background, and listeners can be attached only once the panels exist. The controller may
// disappear during any wait, so each stage fetches it again through Alive.
engine::Task<void> DressUpController::SetUp(engine::Ref<DressUpController> self,
                                            DressUpScreenDependencies dependencies,
                                            DressUpScreenParams params) {
  DressUpController& start = Alive(self);
  // Checked before the teardown below, so a call without a record leaves a running session as it
  // was.
  if (!params.DollData) throw std::invalid_argument("DressUpController: a set-up needs the doll's record");
  // A set-up that failed before left parts behind; they go before anything new is built.
  start.TearDown();
  start.dollData = params.DollData;
  start.gameMode = params.GameMode;
  start.copyLook_ = dependencies.CopyLookDependencies;

  IProgressWithCount* progressSink = nullptr;
  if (IPopUpManager* popUps = PopUps()) {
    try {
      PopUp* popUp = popUps->OnCallPopUp(PopUpName::LoadingProgress);
      start.loadingPopUp_ = popUp;
      // Null when the pop-up cannot show progress; the preloads are then handed a null sink. An
      // invalid_argument from the call costs the session its progress display and nothing else.
      progressSink = dynamic_cast<IProgressWithCount*>(popUp);
    } catch (const std::invalid_argument&) {
      NotInGame("the loading pop-up");
    }
  }
  engine::Ref<PopUp> popUpRef = start.loadingPopUp_;
  // The callback holds a Ref to the pop-up, so a report that arrives after the pop-up has gone is
  // dropped.
  ProgressReport progress = [popUpRef](float value) {
    if (auto* sink = dynamic_cast<IProgressWithCount*>(popUpRef.Get())) sink->Report(value);
  };

  std::exception_ptr failure;
  try {
    co_await InitDoll(self, progress);
    co_await InitMiddleButtonController(self, params.DisabledCategories);
    {
      DressUpController& p = Alive(self);
      IPetsManager* pets = EventBus::GetSubscribers<IPetsManager>().FirstOrDefault();
      // Needs both the catalogue and the doll holder. Without them petsController stays null, and
      // choosing, removing or recolouring a pet does nothing to the doll.
      if (pets != nullptr && p.dollHolder.Get() != nullptr) {
        p.petsController =
            std::make_unique<PetsController>(*p.dollHolder.Get(), p.dollData->PetData(), *pets);
        engine::Task<void> preload = p.petsController->PreloadAvailablePets(progressSink);
        co_await preload;
      } else {
        NotInGame("the pet catalogue");
      }
    }
    {
      DressUpController& a = Alive(self);
      ICategoryAnimationManager* animations =
          EventBus::GetSubscribers<ICategoryAnimationManager>().FirstOrDefault();
      if (animations != nullptr && a.dollHolder.Get() != nullptr) {
        a.categoryAnimationController =
            std::make_unique<CategoryAnimationController>(*a.dollHolder.Get(), *a.dollData, *animations);
        engine::Task<void> preload = a.categoryAnimationController->PreloadAvailableItems(progressSink);
        co_await preload;
      } else {
        NotInGame("the category-animation catalogue");
      }
    }
    DressUpController& c = Alive(self);
    // TearDown does not release the palette, so a later session uses the one made by the first.
    // After a completed set-up isInitialize is true, and a missing palette is no longer asked for.
    if (!c.isInitialize && !c.paletteController) {
      if (c.panelMakers.paletteController) {
        c.paletteController = c.panelMakers.paletteController();
      } else {
        NotInGame("the colour palette");
      }
    }
    // InitMiddleButtonController has set pageCount by now, from the menu without its disabled
    // categories.
    if (IScreenPageChanger* pages = c.PageChanger()) pages->SetPageCount(c.pageCount);
    co_await InitBackgound(self, progress);
    DressUpController& z = Alive(self);
    if (ZoomController* zoom = z.zoomController.Get()) {
      engine::SpriteRenderer* background = z.dressUpSettings.backgroundImage.Get();
      // It is the background's parent that is zoomed, not the image alone. It may be null, in
      // which case the doll is zoomed by itself.
      engine::Transform* backgroundParent =
          background != nullptr ? background->transform().parent() : nullptr;
      z.InitZoomableObjects(zoom, backgroundParent);
    }
    z.InitPreviewController();
    z.SubscribeComponent();
    // Attached before the start settings below, so that whatever the panels raise while applying
    // them already reaches the handlers.
    z.SubscribeOnControllersEvents();
    if (z.middleButtonsController)
      z.middleButtonsController->SetStartSettings(z.InitStartScreen(params.StartCategory));
    if (z.previewItemController) z.previewItemController->SetStartSettings(params.ActiveItems);
    if (z.gameMode == GameMode::CopyLook) {
      if (DressUpByExampleController* example = z.dressUpByExampleController.Get()) {
        // Runs after the player's own doll is in its holder, because the example is given that
        // holder.
        engine::Task<void> placed = example->Init(z.dollHolder.Get(), z.copyLook_);
        co_await placed;
      } else {
        NotInGame("the copy-look example doll");
      }
    }
    DressUpController& done = Alive(self);
    done.ClosePopUp();
    done.isInitialize = true;
  } catch (const engine::OperationCanceledException&) {
    // When Alive throws this there is no controller left to tear down, so the cancellation passes
    // straight through.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Nothing half-built stays: the pop-up closes, and the game's opener goes back to the main menu.
    if (DressUpController* c = self.Get()) c->TearDown();
    std::rethrow_exception(failure);
  }
}

engine::Task<void> DressUpController::InitDoll(engine::Ref<DressUpController> self, ProgressReport progress) {
  IDollAssetLoader* loader = DownloadManager::DollLoader();
  // Unlike the pets, the animations and the palette, the doll is not optional: each failure in
  // this method throws and so ends the set-up.
  if (loader == nullptr) throw std::runtime_error("DressUpController: no doll content service");
  const std::string name = Alive(self).dollData->DollName();
  engine::Ref<engine::GameObject> prototype = co_await loader->GetDressUpDoll(name, progress);
  DressUpController& c = Alive(self);
  if (!prototype)
    throw std::runtime_error("DressUpController: the dress-up bundle of '" + name + "' could not be had");
  DollDressUp* dollTemplate = prototype->GetComponent<DollDressUp>();
  if (dollTemplate == nullptr)
    throw std::runtime_error("DressUpController: '" + name + "DressUp' has no dress-up doll");
  ::game::DollHolder* holder = c.dollHolder.Get();
  if (holder == nullptr) throw std::runtime_error("DressUpController: no doll holder in the scene");
  DollDressUp& doll = holder->SetDoll(*dollTemplate);
  // What is kept is the doll that the holder returns, not the template from the bundle. The Ref
  // becomes null when that doll is destroyed, which the handlers test for.
  c.dollDressUp = &doll;
  // The name and the saved state are applied to the holder's doll, leaving the template as it was
  // loaded.
  doll.Init(name, c.dollData->DollState());
}

engine::Task<void> DressUpController::InitMiddleButtonController(
    engine::Ref<DressUpController> self, std::optional<std::vector<Category>> disabled) {
  DressUpController& c = Alive(self);
  const DollItemCategories* menu = c.dollDressUp->dependencies.dollItemCategories.get();
  // A doll without a category menu still gets the pet and animation entries.
  const std::vector<CategoryWithButtons> list =
      BuildMenu(menu != nullptr ? menu->categories : std::vector<CategoryWithButtons>{}, disabled);
  c.pageCount = CountPages(list);

  DefaultAssetLoader* defaults = DownloadManager::DefaultAssetLoader();
  if (defaults == nullptr) throw std::runtime_error("DressUpController: no built-in content loader");
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await defaults->GetDefaultSpriteAtlasItemCategory();
  std::vector<CategoryEntry> entries;
  for (const CategoryWithButtons& e : list) {
    CategoryEntry entry{e, nullptr, nullptr};
    // An entry of category None gets no sprites and is not required to have them.
    if (e.category != Category::None) {
      std::shared_ptr<engine::Sprite> plain = atlas ? atlas->GetSprite(e.categoryString + "_btn") : nullptr;
      std::shared_ptr<engine::Sprite> active =
          atlas ? atlas->GetSprite(e.categoryString + "_btn_active") : nullptr;
      // The category's own atlas is tried only when the built-in one has neither sprite. A
      // category with just one of the two is not looked up there and fails at the check below.
      if (!plain && !active) {
        AdditionalItemsAssetLoader* extra = DownloadManager::AdditionalItemsLoader();
        std::shared_ptr<engine::SpriteAtlas> own;
        if (extra != nullptr) own = co_await extra->GetAdditionalCategories(e.categoryString);
        // The built-in atlas prefixes its sprite names with the category, as in "<category>_btn";
        // a category's own atlas uses the bare "btn" and "btn_active".
        if (!own || !own->GetSprite("btn_active")) {
          throw std::runtime_error("DressUpController: no button sprites for the category '" +
                                   e.categoryString + "'");
        }
        plain = own->GetSprite("btn");
        active = own->GetSprite("btn_active");
      }
      // Both states of the button must exist; the error carries the name of the category.
      if (!plain || !active) throw std::runtime_error(e.categoryString);
      entry.DefaultBtnSprite = plain;
      entry.ChoosenBtnSprite = active;
    }
    entries.push_back(std::move(entry));
  }
  DressUpController& after = Alive(self);
  // The copy has to be taken before the list is moved into the controller on the next statement.
  // InitStartScreen reads it later.
  after.categories = entries;
  after.middleButtonsController = std::make_shared<MiddleButtonsController>(
      std::move(entries), after.pageCount, after.dressUpSettings.middleButtonsControllerData);
}

engine::Task<void> DressUpController::InitBackgound(engine::Ref<DressUpController> self,
                                                    ProgressReport progress) {
  AdditionalItemsAssetLoader* extra = DownloadManager::AdditionalItemsLoader();
  if (extra == nullptr) throw std::runtime_error("DressUpController: no additional items loader");
  const DollDressUpDependencies& deps = Alive(self).dollDressUp->dependencies;
  // Both names are copied before the first wait, since the doll that owns them may be gone when
  // the coroutine resumes.
  const std::string backName = deps.backGroundName;
  const std::string particleName = deps.particleSystemForBackgroundName;
  std::shared_ptr<engine::Sprite> sprite = co_await extra->LoadBackgroundDoll(backName, progress);
  if (engine::SpriteRenderer* background = Alive(self).dressUpSettings.backgroundImage.Get())
    background->sprite = sprite;
  // A doll without a particle name gets a still background.
  if (particleName.empty()) co_return;
  engine::ParticleSystem* particle = co_await extra->GetParticle(particleName, progress);
  DressUpController& c = Alive(self);
  if (BackGroundAnim* anim = c.dressUpSettings.backGroundAnim.Get(); anim != nullptr && particle != nullptr) {
    anim->SetParticleSystem(*particle);
  }
}

void DressUpController::InitPreviewController() {
  // Without a maker the panel stays null, the set-up goes on, and there are no item events for the
  // handlers to receive.
  if (!panelMakers.previewItemController) {
    NotInGame("the item panel");
    return;
  }
  PreviewItemPanelArgs args;
  args.dollName = dollData->DollName();
  // Relies on InitDoll having run: dollDressUp is used here without a test.
  args.activeItems = dollDressUp->GetActiveItems();
  // -1 stands for no pet, and must not be passed on as an active item.
  if (dollData->PetData().PetId() != -1) args.activeItems[Category::pet] = dollData->PetData().PetId();
  // Applied last, so for a category that is already in the map the id from the doll's record
  // replaces the one found before.
  for (const auto& [category, id] : dollData->CatogorySettings()) args.activeItems[category] = id;
  args.colorableItems = dollDressUp->GetColorableItems();
  IPetsManager* pets = EventBus::GetSubscribers<IPetsManager>().FirstOrDefault();
  if (pets != nullptr) args.colorableItems[Category::pet] = pets->GetColorablItems();
  // Collected before the atlas is parsed, because the parser takes this list along with the atlas.
  std::vector<Category> notRemovable;
  if (const DollItemCategories* menu = dollDressUp->dependencies.dollItemCategories.get()) {
    for (const CategoryWithButtons& e : menu->categories) {
      if (e.isNotRemovable) notRemovable.push_back(e.category);
    }
  }
  if (const engine::SpriteAtlas* atlas = dollDressUp->dependencies.preview.get()) {
    args.previewItems = AtlasToSpritesListsParser::Parse(*atlas, notRemovable);
  }
  // Pets are not in the doll's preview atlas; their pictures come from the catalogue and are
  // appended as separate copies owned by the panel's arguments. The animations below are added in
  // the same way.
  if (pets != nullptr) {
    auto& list = args.previewItems[Category::pet];
    for (const PreviewItem& item : pets->GetPetsPreviews())
      list.push_back(std::make_shared<PreviewItem>(item));
  }
  if (ICategoryAnimationManager* animations =
          EventBus::GetSubscribers<ICategoryAnimationManager>().FirstOrDefault()) {
    auto& list = args.previewItems[Category::animation];
    for (const PreviewItem& item : animations->GetPreviewIcons())
      list.push_back(std::make_shared<PreviewItem>(item));
  }
  previewItemController = panelMakers.previewItemController(std::move(args));
}

Category DressUpController::InitStartScreen(Category startCategory) {
  // Possible when the set-up disabled each category of the menu; there is then no entry to fall
  // back on.
  if (categories.empty()) throw std::runtime_error("DressUpController: the menu has no category left");
  // The first entry is the fallback when the requested category is disabled or not in the menu.
  // With pets first in the menu, an unknown request opens the pets on page 0.
  const CategoryEntry* entry = &categories.front();
  for (const CategoryEntry& c : categories) {
    if (c.entry.category == startCategory) {
      entry = &c;
      break;
    }
  }
  startScreenIndex = entry->entry.onWhichScreen;
  return entry->entry.category;
}

void DressUpController::InitZoomableObjects(ZoomController* zoom, engine::Transform* backgroundParent) {
  std::vector<engine::GameObject*> objects;
  // Objects that are absent are left out, so the zoom controller is not handed null pointers.
  if (DollDressUp* doll = dollDressUp.Get()) objects.push_back(&doll->gameObject());
  if (backgroundParent != nullptr) objects.push_back(&backgroundParent->gameObject());
  zoom->InitZoomableObjects(std::move(objects));
}

void DressUpController::SubscribeComponent() {
  // The flag keeps a second call from putting the same objects on the bus twice, and lets
  // UnsubscribeComponent run when nothing was subscribed.
  if (componentsSubscribed_) return;
  componentsSubscribed_ = true;
  if (previewItemController) EventBus::Subscribe(previewItemController.get());
  if (middleButtonsController) EventBus::Subscribe(middleButtonsController.get());
  if (paletteController) paletteController->SubscribeComponent();
}

void DressUpController::UnsubscribeComponent() {
  if (!componentsSubscribed_) return;
  componentsSubscribed_ = false;
  // The bus is given the same raw pointers as at subscription, so this must run before TearDown
  // resets the controllers.
  if (previewItemController) EventBus::Unsubscribe(previewItemController.get());
  if (middleButtonsController) EventBus::Unsubscribe(middleButtonsController.get());
  if (paletteController) paletteController->UnsubscribeComponent();
}

void DressUpController::SubscribeOnControllersEvents() {
  // Dropping the earlier listeners first keeps a repeated call from making the doll or the palette
  // fire a handler twice.
  UnsubscribeOnControllersEvents();
  // The listeners capture a Ref rather than this, so an event raised after the controller has gone
  // is ignored.
  engine::Ref<DressUpController> self(this);
  if (DollDressUp* doll = dollDressUp.Get()) {
    conflictHandler_ = doll->ConflictedItemRemoved().Add([self](Category c) {
      if (DressUpController* s = self.Get()) s->OnConflictedItemRemoved(c);
    });
  }
  if (paletteController) {
    paletteController->ColorChanged.Add([self](int part, engine::Color color) {
      if (DressUpController* s = self.Get()) s->OnActiveColorChanged(part, color);
    });
  }
  if (IPreviewItemPanel* panel = previewItemController.get()) {
    // These listeners are not removed one by one: TearDown lets go of the panel, and the next
    // set-up makes another.
    panel->CategoryChoosen.Add([self](Category c) {
      if (DressUpController* s = self.Get()) s->OnCategoryChoosen(c);
    });
    panel->ItemChoosen.Add([self](int id, Category c, bool recovery) {
      if (DressUpController* s = self.Get()) s->OnItemChoosen(id, c, recovery);
    });
    panel->ItemRemoved.Add([self](int id, Category c) {
      if (DressUpController* s = self.Get()) s->OnItemRemoved(id, c);
    });
    panel->TogglePaletteRequested.Add([self](bool on) {
      if (DressUpController* s = self.Get()) s->OnTogglePaletteRquested(on);
    });
  }
}

void DressUpController::UnsubscribeOnControllersEvents() {
  // The handle is 0 when nothing is attached. Removal needs the doll to be alive; if it has gone,
  // its event went with it and clearing the handle is enough.
  if (DollDressUp* doll = dollDressUp.Get(); doll != nullptr && conflictHandler_ != 0) {
    doll->ConflictedItemRemoved().Remove(conflictHandler_);
  }
  conflictHandler_ = 0;
  // The palette outlives the set-ups: its listeners are dropped with each close.
  if (paletteController) paletteController->ColorChanged = GameEvent<int, engine::Color>();
}

void DressUpController::OnConflictedItemRemoved(Category category) {
  // Passes the doll's notice on to the panel; currentItemId and currentCategory stay as they were.
  if (previewItemController) previewItemController->OnConflictedItemRemoved(category);
}

void DressUpController::OnCategoryChoosen(Category category) {
  // Decides what the palette handlers act on: the pet for the pet category, otherwise the doll's
  // item in this category.
  currentCategory = category;
}

void DressUpController::OnItemChoosen(int id, Category category, bool isRecoveryMode) {
  // Animations and pets go to their own controllers and return early, so they neither advance the
  // counter below nor reach the example doll.
  if (category == Category::animation) {
    if (categoryAnimationController) categoryAnimationController->SetItem(id);
    currentItemId = id;
    return;
  }
  if (category == Category::pet) {
    if (petsController) petsController->SetPet(id);
    currentItemId = id;
    return;
  }
  DollDressUp* doll = dollDressUp.Get();
  if (doll == nullptr) return;
  doll->SetItem(id, category);
  currentItemId = id;
  if (gameMode == GameMode::CopyLook) {
    // An item put back in recovery mode is worn by the doll but not reported to the example.
    if (DressUpByExampleController* example = dressUpByExampleController.Get();
        example != nullptr && !isRecoveryMode)
      example->OnItemChoosen(id, category);
    return;
  }
  // Each item put on the doll outside copy-look counts, recovered ones included. The animation
  // plays when the count reaches 3, 6, 9 and so on; if that very item is a recovery it is skipped,
  // and the next chance is three items later.
  ++dressUpCounter;
  if (dressUpCounter % 3 == 0 && !isRecoveryMode) doll->PlayHappyUpAnimation();
}

void DressUpController::OnItemRemoved(int id, Category category) {
  if (category == Category::animation) {
    if (categoryAnimationController) categoryAnimationController->RemoveItem(id);
  } else if (category == Category::pet) {
    if (petsController) petsController->RemovePet(id);
  } else if (DollDressUp* doll = dollDressUp.Get()) {
    doll->RemoveItem(id, category);
  }
  // -1 means that no item is current.
  currentItemId = -1;
}

void DressUpController::OnTogglePaletteRquested(bool isOn) {
  if (!paletteController) return;
  if (!isOn) {
    paletteController->HidePalette(true);
    return;
  }
  std::vector<ColorInHVS> colours;
  if (currentCategory == Category::pet) {
    // A pet without colours gives an empty list, and the palette is opened with that.
    if (petsController) colours = petsController->GetCurrentPetColors().value_or(std::vector<ColorInHVS>{});
  } else if (DollDressUp* doll = dollDressUp.Get()) {
    colours = doll->GetActiveItemColors(currentCategory);
  }
  paletteController->OpenPalette(colours);
}

void DressUpController::OnActiveColorChanged(int part, const engine::Color& color) {
  if (currentCategory == Category::pet) {
    if (petsController) petsController->ChangeCurrentPetColors(part, color);
  } else if (DollDressUp* doll = dollDressUp.Get()) {
    doll->ChangeActiveItemColor(currentCategory, part, color);
  }
  // Reached for pets as well as doll items, so a pet's colour change is reported to the example
  // although the choice of the pet was not. The id sent is that of the last item chosen.
  if (gameMode == GameMode::CopyLook) {
    if (DressUpByExampleController* example = dressUpByExampleController.Get())
      example->OnActiveColorChanged(currentCategory, currentItemId, part, color);
  }
}

void DressUpController::OnEnterScreen() {
  if (::game::DollHolder* holder = dollHolder.Get()) {
    engine::GameObject* parent = dressUpSettings.parentForDoll.Get();
    engine::Transform& t = holder->transform();
    // The parent is set first because the scale and position that follow are relative to it.
    // Without a configured parent the holder has none.
    t.SetParent(parent != nullptr ? &parent->transform() : nullptr, false);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
  }
  if (ZoomController* zoom = zoomController.Get()) zoom->OnChangeScreen(true).Forget();
  if (middleButtonsController) {
    // Page 0 is used when there is no page changer to ask.
    middleButtonsController->OnSwapScreen(PageChanger() != nullptr ? PageChanger()->CurrentIndex() : 0);
  }
}

void DressUpController::OnLeftScreen() {
  // Leaving only hides and pauses the parts: the doll and the controllers remain for the next
  // OnEnterScreen. Taking them down is left to OnCloseScreen.
  if (paletteController) paletteController->HidePalette(false);
  if (middleButtonsController) middleButtonsController->OnMoveOnOtherScreen();
  if (ZoomController* zoom = zoomController.Get()) zoom->OnChangeScreen(false).Forget();
}

void DressUpController::OnNextPage(int index) {
  // The index is already the page to show, so moving forward and moving back make the same call.
  if (middleButtonsController) middleButtonsController->OnSwapScreen(index);
}

void DressUpController::OnPreviousPage(int index) {
  if (middleButtonsController) middleButtonsController->OnSwapScreen(index);
}

void DressUpController::OnCloseScreen() {
  TearDown();
}

void DressUpController::ClosePopUp() {
  // The pop-up's own close hides it and tells the manager; telling the manager alone would leave it
  // shown over the next screen, taking every tap.
  engine::Ref<PopUp> shown = loadingPopUp_;
  // Cleared before Close is called, so a close that leads back here finds nothing more to do.
  // Repeated calls are harmless for the same reason.
  loadingPopUp_ = nullptr;
  if (PopUp* popUp = shown.Get(); popUp != nullptr && popUp->gameObject().activeSelf()) popUp->Close();
}

void DressUpController::DestroyObject() {
  // Has to run while the holder still has its doll and the item panel still exists, so TearDown
  // calls it before it resets either.
  if (::game::DollHolder* holder = dollHolder.Get()) {
    if (DollDressUp* doll = holder->Doll()) doll->gameObject().scene().Destroy(doll->gameObject());
  }
  if (BackGroundAnim* anim = dressUpSettings.backGroundAnim.Get()) anim->DestroyParticleSystem();
  if (previewItemController) previewItemController->DestroyPreviewSprites();
  if (engine::SpriteRenderer* background = dressUpSettings.backgroundImage.Get())
    background->sprite = nullptr;
}

// Each part is tested before use, so this can run when a set-up stopped halfway or none has taken
// place. The doll's record and the palette are left in place.
void DressUpController::TearDown() {
  // Leaving while zoomed: everything goes back under its own parent before the doll is taken apart.
  if (ZoomController* zoom = zoomController.Get()) zoom->OnChangeScreen(false).Forget();
  // Comes before the panels are told to close, so that nothing the doll or the palette raises
  // meanwhile reaches the handlers.
  UnsubscribeOnControllersEvents();
  if (previewItemController) previewItemController->OnMainMenuClick();
  if (middleButtonsController) middleButtonsController->OnMainMenuClick();
  if (paletteController) paletteController->HidePalette(false);
  if (petsController) petsController->OnMainMenuClick();
  if (categoryAnimationController) categoryAnimationController->Dispose();
  if (DressUpByExampleController* example = dressUpByExampleController.Get()) example->Clear();
  // The bus must let go of the controllers before they are released below, as it was given plain
  // pointers to them.
  UnsubscribeComponent();
  DestroyObject();
  if (::game::DollHolder* holder = dollHolder.Get()) holder->Reset();
  ClosePopUp();
  // Released last because the steps above still call into these controllers. With them null and
  // the categories cleared, the next set-up starts from nothing.
  previewItemController.reset();
  middleButtonsController.reset();
  petsController.reset();
  categoryAnimationController.reset();
  dollDressUp = nullptr;
  categories.clear();
}

}  // namespace game
