#pragma once
// A logic-only engine with the care controllers' parts on the bus, sprites of a known size, and
// recorders of what the care game tells the rest of the game (the list events, stars, the event).

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/IProgressAwards.h"
#include "care/BadOnFace.h"
#include "care/CareTable.h"
#include "care/SomethingBadOnFaceList.h"
#include "engine/core/Scene.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IZTracker.h"
#include "tests/support/RecordingAudio.h"

namespace game::testing {

/// A square sprite of `pixels` at 100 pixels per unit.
inline std::shared_ptr<engine::Sprite> SquareSprite(int pixels, const std::string& name = "square") {
  auto texture = engine::Texture::Create(pixels, pixels, {255, 255, 255, 255});
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, name);
}

class ListEvents final : public IBadOnFaceListListener {
 public:
  void OnSomethingBadRemoved() override { log.push_back("kind"); }
  void OnAllSomethingBadOnScreenRemoved() override { log.push_back("page"); }
  void OnAllSomethingBadRemoved() override { log.push_back("all"); }
  std::vector<std::string> log;
};

class Awards final : public IProgressAwards {
 public:
  engine::Task<void> Award(int n) override {
    stars += n;
    co_return;
  }
  engine::Task<void> AwardOne() override { return Award(1); }
  int stars = 0;
};

class Tracker final : public IZTracker {
 public:
  void SendCustomEvent(const std::string&, const ZTrackerParams*) override {}
  void SendButtonClick(const std::string&) override {}
  void SendDollClick(const std::string&, EventPlace) override {}
  void SendCompletedAction(const std::string& action, const ZTrackerParams* params) override {
    actions.push_back(action);
    hadParams = params != nullptr;
  }
  std::vector<std::string> actions;
  bool hadParams = false;
};

/// A page check that answers what the test says.
class PageCheck final : public ICreatedSlotsList {
 public:
  void OnMainMenuClick() override {}
  void AddSlots(int, const std::vector<SlotOnTable*>&) override {}
  void RemoveSlots() override {}
  void SetActiveSlots(int) override {}
  void DisplaceSlotsLeft() override {}
  void DisplaceSlotsRight() override {}
  bool CheckAgainstOnCurrentScreen(const BadMap& map) override {
    for (BadType t : pageTypes) {
      auto f = map.find(t);
      if (f == map.end() || !f->second->empty()) return false;
    }
    return true;
  }
  std::vector<BadType> pageTypes;
};

class CareFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EventBus::ResetForTests();
    engine::Random::InitState(7);
    EventBus::Subscribe(&list);
    EventBus::Subscribe(&current);
  }
  void TearDown() override { EventBus::ResetForTests(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  /// A bad thing of kind T with a 1 x 1 unit sprite at (x, y); its box is formed after a frame.
  template <class T>
  T& Spawn(float x, float y, const std::string& name = "bad") {
    engine::GameObject& go = engine.scene().CreateGameObject(name);
    go.transform().SetPosition({x, y, 0});
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = SquareSprite(100);
    go.SetActive(false);
    T& bad = go.AddComponent<T>();
    bad.spriteRenderer = &renderer;
    go.SetActive(true);
    return bad;
  }

  engine::Engine engine{engine::EngineOptions{1080, 1920, false, true}};
  SomethingBadOnFaceList list;
  CurrentSomethingBadOnFace current;
};

}  // namespace game::testing
