/*
 * Verifies which components hear an application focus change, and in what order. Each listener
 * appends its name and the change to a list shared through the fixture, so a single comparison
 * covers both. A listener can also destroy another object while the change is being delivered,
 * which tests that delivery copes with the scene changing under it.
 */
#include "engine/core/ApplicationFocus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Needs its list pointer set before any change is sent, as the handler uses it unchecked. The
// fixture's Add does that.
class Listener final : public ComponentT<Listener>, public IApplicationFocusListener {
 public:
  std::vector<std::string>* heard = nullptr;
  std::string name;
  /// Destroyed at once by this listener when it hears a change.
  GameObject* destroys = nullptr;
  void OnApplicationFocus(bool hasFocus) override {
    heard->push_back(name + (hasFocus ? " gained" : " lost"));
    if (destroys != nullptr) {
      Scene::Current()->DestroyImmediate(*destroys);
      // The object is gone after the call above, so the pointer is cleared to keep a later change
      // from destroying it twice.
      destroys = nullptr;
    }
  }
};

class ApplicationFocusTest : public ::testing::Test {
 protected:
  Listener& Add(GameObject& object, const std::string& name) {
    Listener& l = object.AddComponent<Listener>();
    l.heard = &heard;
    l.name = name;
    return l;
  }
  Scene scene;
  // Makes the fixture's scene the current one, which the listener relies on when it destroys an
  // object.
  Scene::ScopedCurrent current{scene};
  std::vector<std::string> heard;
};

TEST_F(ApplicationFocusTest, OnlyEnabledListenersOfActiveObjectsHearInHierarchyOrder) {
  GameObject& root = scene.CreateGameObject("root");
  Add(root, "root");
  GameObject& child = scene.CreateGameObject("child", &root.transform());
  Add(child, "child");
  GameObject& off = scene.CreateGameObject("off");
  Add(off, "inactive object");
  off.SetActive(false);
  GameObject& disabled = scene.CreateGameObject("disabled");
  Add(disabled, "disabled component").SetEnabled(false);
  GameObject& model = scene.CreateTemplate("template");
  Add(model, "template");
  scene.CreateGameObject("plain");

  SendApplicationFocus(scene, false);
  SendApplicationFocus(scene, true);
  EXPECT_THAT(heard, ElementsAre("root lost", "child lost", "root gained", "child gained"));

  off.SetActive(true);
  heard.clear();
  // Sends the same state as the last call, and it is still delivered: repeated values are not
  // filtered out.
  SendApplicationFocus(scene, true);
  EXPECT_THAT(heard, ElementsAre("root gained", "child gained", "inactive object gained"));
}

TEST_F(ApplicationFocusTest, AListenerDestroyedByAnEarlierOneIsNotTold) {
  GameObject& first = scene.CreateGameObject("first");
  Listener& killer = Add(first, "first");
  GameObject& second = scene.CreateGameObject("second");
  Add(second, "second");
  GameObject& third = scene.CreateGameObject("third");
  Add(third, "third");
  killer.destroys = &second;
  SendApplicationFocus(scene, true);
  // The second object dies after the send has begun, so it must be skipped without losing the
  // third.
  EXPECT_THAT(heard, ElementsAre("first gained", "third gained"));
}

}  // namespace
}  // namespace engine
