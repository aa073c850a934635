/*
 * Every double writes a short text entry into one shared journal when a recorded call reaches it,
 * so a test can read the order of calls across different objects from a single list.
 * GameScreensSet builds the components in a scene and gives them the journal, and Wire then hands
 * them to a GameController. Screens that prepare asynchronously return the task made by their
 * Preparation, so a test sets that up before the controller opens the screen and can finish a held
 * one later.
 */
#pragma once
// Recording stand-ins for the four game screens, the top buttons and the screen sequence. A screen's
// preparation can be held open or made to fail.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/root/GameController.h"
#include "engine/async/CompletionSource.h"
#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"

namespace game::testing {

using ScreenJournal = std::shared_ptr<std::vector<std::string>>;

/// How a screen's preparation ends: at once, held until released, or with an error.
struct Preparation {
  bool hold = false;
  std::string failWith;
  // Null until a held Start runs. The test completes this source to let the waiting screen go on.
  std::shared_ptr<engine::CompletionSource<void>> pending;

  // An error text wins over hold: with both set, the task has already failed and nothing is left
  // pending. Both fields are read only here, so changing them later does not affect a task already
  // returned.
  engine::Task<void> Start() {
    if (!failWith.empty()) return engine::Task<void>::FromException(std::make_exception_ptr(std::runtime_error(failWith)));
    if (!hold) return engine::Task<void>::Completed();
    // A new source for each held call, so releasing an earlier preparation does not finish a later
    // one. Only the latest can be reached through this field.
    pending = std::make_shared<engine::CompletionSource<void>>();
    return pending->Task();
  }
};

/// Stands for the dress-up screen's holder of the dressed doll.
class DollHolderMark final : public engine::ComponentT<DollHolderMark> {};

class DressUpDouble final : public engine::ComponentT<DressUpDouble>, public IDressUpScreen {
 public:
  engine::Task<void> InitializeScreen(DressUpScreenDependencies dependencies, DressUpScreenParams params) override {
    // Written before the preparation starts, so a held or failing screen still leaves its entry.
    journal->push_back("dressup " + std::to_string(static_cast<int>(params.GameMode)));
    lastDependencies = dependencies;
    lastParams = params;
    // CurrentDollData hands out this same object, so changes made through that pointer show up in
    // the doll data the caller passed in.
    current = params.DollData;
    return preparation.Start();
  }
  engine::Ref<engine::Component> DollHolder() const override { return holder; }
  int StartScreenIndex() const override { return startIndex; }
  DollData* CurrentDollData() override { return current.get(); }
  // Ignores both states and returns whatever comparer the test has stored, which is null by
  // default.
  std::shared_ptr<DollStateComparer> MakeDollStateComparer(const DollState&, const DollState&) override {
    journal->push_back("comparer");
    return comparer;
  }

  // Must be set before the first recorded call, because the methods dereference it without a
  // check.
  ScreenJournal journal;
  Preparation preparation;
  engine::Ref<engine::Component> holder;
  int startIndex = 0;
  std::shared_ptr<DollData> current;
  std::shared_ptr<DollStateComparer> comparer;
  DressUpScreenDependencies lastDependencies;
  DressUpScreenParams lastParams;
};

class CareDouble final : public engine::ComponentT<CareDouble>, public ISkinCareScreen {
 public:
  engine::Task<void> InitializeScreen(std::string dollName) override {
    journal->push_back("care " + dollName);
    return preparation.Start();
  }
  ScreenJournal journal;
  Preparation preparation;
};

class PhotoDouble final : public engine::ComponentT<PhotoDouble>, public IScreenShotScreen {
 public:
  engine::Task<void> InitializeScreen(ScreenShotScreenDependencies dependencies, ScreenShotScreenParams params) override {
    // Whether the holder is present is decided at the moment of the call, giving for example
    // "photo 1 with holder".
    journal->push_back("photo " + std::to_string(static_cast<int>(params.GameMode)) +
                       (dependencies.DollHolder.Get() ? " with holder" : " without holder"));
    lastDependencies = dependencies;
    return preparation.Start();
  }
  ScreenJournal journal;
  Preparation preparation;
  ScreenShotScreenDependencies lastDependencies;
};

class PodiumDouble final : public engine::ComponentT<PodiumDouble>, public IPodiumScreen {
 public:
  void InitializeScreen() override { journal->push_back("podium"); }
  ScreenJournal journal;
};

class UpButtonsDouble final : public engine::ComponentT<UpButtonsDouble>, public IUpButtons {
 public:
  void SetGameMode(GameMode mode, std::shared_ptr<ScreenDependenciesCopyLook> copyLook) override {
    journal->push_back("buttons " + std::to_string(static_cast<int>(mode)));
    lastCopyLook = copyLook;
  }
  ScreenJournal journal;
  std::shared_ptr<ScreenDependenciesCopyLook> lastCopyLook;
};

class SequenceDouble final : public IGameScreensSequence {
 public:
  explicit SequenceDouble(ScreenJournal j) : journal(std::move(j)) {}
  void AddScreenChanger(IScreenPageChanger*) override {}
  // The three values are joined as numbers: mode 1, start 2 and page 0 give "sequence 1 2 0".
  void Init(GameMode mode, ScreenNames start, int page) override {
    journal->push_back("sequence " + std::to_string(static_cast<int>(mode)) + " " +
                       std::to_string(static_cast<int>(start)) + " " + std::to_string(page));
  }
  void Reset() override { journal->push_back("reset"); }
  ScreenJournal journal;
};

/// A game controller with every screen, all writing into one journal.
struct GameScreensSet {
  explicit GameScreensSet(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateGameObject("game screens");
    dressUp = &object.AddComponent<DressUpDouble>();
    care = &object.AddComponent<CareDouble>();
    photo = &object.AddComponent<PhotoDouble>();
    podium = &object.AddComponent<PodiumDouble>();
    buttons = &object.AddComponent<UpButtonsDouble>();
    // Copies one shared pointer into all five doubles, so their entries land in the same vector in
    // call order.
    dressUp->journal = care->journal = photo->journal = podium->journal = buttons->journal = journal;
    dressUp->holder = &scene.CreateGameObject("doll holder").AddComponent<DollHolderMark>();
    sequence = std::make_shared<SequenceDouble>(journal);
  }
  // The controller receives the same objects the set points to, so a test can adjust a preparation
  // after wiring.
  void Wire(GameController& controller) const {
    controller.dressUpController = dressUp;
    controller.skinCareController = care;
    controller.screenShotScreenController = photo;
    controller.podiumController = podium;
    controller.upButtonsController = buttons;
    controller.SetGameScreensController(sequence);
  }

  // Its initializer runs before the constructor's body, which already hands the journal out.
  ScreenJournal journal = std::make_shared<std::vector<std::string>>();
  DressUpDouble* dressUp = nullptr;
  CareDouble* care = nullptr;
  PhotoDouble* photo = nullptr;
  PodiumDouble* podium = nullptr;
  UpButtonsDouble* buttons = nullptr;
  std::shared_ptr<SequenceDouble> sequence;
};

}  // namespace game::testing
