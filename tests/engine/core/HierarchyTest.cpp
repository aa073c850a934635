/*
 * Tests the object tree: how transforms combine, how reparenting affects placement and activation,
 * how objects are found, and how templates are cloned and destroyed. Most cases build a small
 * hierarchy in the fixture's scene and compare positions with values worked out by hand. Recorder
 * components write their lifecycle hooks to the journal, which shows when objects wake, enable and
 * disable. The Templates fixture adds a two-level template whose references point both inside and
 * outside itself, so cloning can be checked for correct remapping.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

// Compares with a small tolerance, because rotations and scaling leave rounding errors.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Hierarchy : public ::testing::Test {
 protected:
  Journal journal;  // outlives the scene, whose teardown still records
  Scene scene;
  FrameLoop loop{scene};
};

TEST_F(Hierarchy, WorldPlacementComposesParentTransforms) {
  GameObject& p = scene.CreateGameObject("p");
  p.transform().SetLocalPosition({10, 0, 0});
  p.transform().SetLocalEulerAngles({0, 0, 90});
  p.transform().SetLocalScale({2, 2, 1});
  GameObject& c = scene.CreateGameObject("c", &p.transform());
  c.transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotate, then move: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2) and
  // shifts to (10, 2).
  ExpectNear(c.transform().position(), {10, 2, 0});
  ExpectNear(c.transform().lossyScale(), {2, 2, 1});
  c.transform().SetPosition({10, 4, 0});
  // The same steps undone: (10, 4) less the parent's position is (0, 4), which turns back to (4,
  // 0) and halves to (2, 0).
  ExpectNear(c.transform().localPosition(), {2, 0, 0});
  p.transform().SetLocalPosition({0, 0, 0});  // children see a parent's move at once
  ExpectNear(c.transform().position(), {0, 4, 0});
}

TEST_F(Hierarchy, EulerAnglesReadWrappedAndRawValuesStayAsSet) {
  GameObject& go = scene.CreateGameObject("a");
  go.transform().SetLocalEulerAngles({0, 0, -30});
  // The normal getter wraps angles into a full positive turn, so -30 reads as 330, while the raw
  // getter returns the value as it was set.
  EXPECT_FLOAT_EQ(go.transform().localEulerAngles().z, 330);
  EXPECT_FLOAT_EQ(go.transform().rawLocalEulerAngles().z, -30);
}

TEST_F(Hierarchy, ReparentKeepsWorldPlacementOrLocalValues) {
  GameObject& a = scene.CreateGameObject("a");
  a.transform().SetLocalPosition({5, 5, 0});
  a.transform().SetLocalScale({2, 2, 2});
  GameObject& b = scene.CreateGameObject("b");
  b.transform().SetLocalPosition({1, 2, 3});
  GameObject& c = scene.CreateGameObject("c");
  c.transform().SetLocalPosition({1, 2, 3});

  // Keeping the world placement means rewriting the local values. Under a parent of scale 2 at (5,
  // 5, 0), the scale becomes 0.5 and the position (-2, -1.5, 1.5).
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {1, 2, 3});
  ExpectNear(b.transform().localScale(), {0.5f, 0.5f, 0.5f});

  // Without that flag the local values stay and the object moves in the world: (5 + 2, 5 + 4, 0 +
  // 6) is (7, 9, 6).
  c.transform().SetParent(&a.transform(), false);
  ExpectNear(c.transform().localPosition(), {1, 2, 3});
  ExpectNear(c.transform().position(), {7, 9, 6});
  EXPECT_EQ(scene.roots().size(), 1u);
}

TEST_F(Hierarchy, ReparentUnderInactiveParentDisablesAndBackEnables) {
  GameObject& off = scene.CreateGameObject("off");
  off.SetActive(false);
  GameObject& go = scene.CreateGameObject("go");
  go.AddComponent<Recorder>(&journal, "go");
  go.transform().SetParent(&off.transform());
  EXPECT_FALSE(go.activeInHierarchy());
  go.transform().SetParent(nullptr);
  // The first two entries come from adding the component. Moving under the inactive parent
  // disables it and moving back to the root enables it, with no second Awake.
  EXPECT_THAT(journal, ElementsAre("go.Awake", "go.OnEnable", "go.OnDisable", "go.OnEnable"));
}

TEST_F(Hierarchy, ReparentIntoOwnDescendantIsRefused) {
  GameObject& a = scene.CreateGameObject("a");
  GameObject& b = scene.CreateGameObject("b", &a.transform());
  // Accepting this would make a cycle, with each object an ancestor of the other.
  EXPECT_THROW(a.transform().SetParent(&b.transform()), std::invalid_argument);
}

TEST_F(Hierarchy, SiblingIndexOrdersChildren) {
  GameObject& p = scene.CreateGameObject("p");
  GameObject& x = scene.CreateGameObject("x", &p.transform());
  GameObject& y = scene.CreateGameObject("y", &p.transform());
  GameObject& z = scene.CreateGameObject("z", &p.transform());
  // The order goes from x, y, z to z, x, y, and then to z, y, x once x is moved last.
  z.transform().SetAsFirstSibling();
  x.transform().SetAsLastSibling();
  EXPECT_EQ(p.transform().GetChild(0), &z.transform());
  EXPECT_EQ(p.transform().GetChild(1), &y.transform());
  EXPECT_EQ(x.transform().GetSiblingIndex(), 2);
  y.transform().SetSiblingIndex(99);  // clamped
  // Index 99 is cut to the last valid one, 2, which leaves z, x, y.
  EXPECT_EQ(y.transform().GetSiblingIndex(), 2);
}

TEST_F(Hierarchy, FindByPathAndComponentSearches) {
  GameObject& canvas = scene.CreateGameObject("Canvas");
  GameObject& menu = scene.CreateGameObject("Menu", &canvas.transform());
  GameObject& play = scene.CreateGameObject("Play", &menu.transform());
  play.AddComponent<Recorder>(&journal, "play");
  // Paths name each object from the root down, separated by slashes, and a missing part gives
  // null.
  EXPECT_EQ(scene.Find("Canvas/Menu/Play"), &play);
  EXPECT_EQ(scene.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(play.Path(), "Canvas/Menu/Play");
  EXPECT_NE(canvas.GetComponentInChildren<Recorder>(), nullptr);
  // The search upwards begins with the object itself, so it finds the object's own component.
  EXPECT_EQ(play.GetComponentInParent<Recorder>(), play.GetComponent<Recorder>());
  EXPECT_NE(scene.FindFirstObjectOfType<Recorder>(), nullptr);

  // Play stays active in its own right but sits under an inactive parent, which is enough to hide
  // it from searches that do not ask for inactive objects.
  menu.SetActive(false);
  EXPECT_EQ(canvas.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(canvas.GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(scene.FindFirstObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(scene.FindFirstObjectOfType<Recorder>(true), nullptr);
}

TEST_F(Hierarchy, GetOrAddReusesAnExistingComponent) {
  GameObject& go = scene.CreateGameObject("go");
  Recorder& first = go.GetOrAddComponent<Recorder>();
  EXPECT_EQ(&go.GetOrAddComponent<Recorder>(), &first);
  EXPECT_EQ(go.GetComponents<Recorder>().size(), 1u);
}

TEST_F(Hierarchy, InstanceIdsAreStableAndDistinct) {
  GameObject& a = scene.CreateGameObject("a");
  GameObject& b = scene.CreateGameObject("b");
  const int id = a.GetInstanceID();
  // Reparenting must not assign a new id.
  b.transform().SetParent(&a.transform());
  EXPECT_EQ(a.GetInstanceID(), id);
  EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
}

class Templates : public Hierarchy {
 protected:
  // root (Recorder target=child, peer=child's recorder) / child (Recorder target=outside)
  GameObject& MakeTemplate() {
    // Objects created under a template belong to it, so adding recorders below writes nothing to
    // the journal.
    GameObject& root = scene.CreateTemplate("doll");
    root.transform().SetLocalPosition({3, 4, 0});
    GameObject& child = scene.CreateGameObject("hand", &root.transform());
    // Made before the root's recorder, which needs a pointer to it. Hook order does not follow
    // this creation order: clones still wake the root first.
    auto& childRecorder = child.AddComponent<Recorder>(&journal, "hand");
    childRecorder.target = &outside;
    auto& rootRecorder = root.AddComponent<Recorder>(&journal, "doll");
    rootRecorder.target = &child;
    rootRecorder.peer = &childRecorder;
    return root;
  }
  // Initialised after the Hierarchy base, so the scene already exists. It has no recorder and
  // therefore adds nothing to the journal.
  GameObject& outside = scene.CreateGameObject("outside");
};

TEST_F(Templates, TemplatesRunNoHooksAndAreNotFound) {
  GameObject& t = MakeTemplate();
  loop.Run(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(t.activeInHierarchy());
  // Passing true includes inactive objects, but templates remain excluded even then.
  EXPECT_EQ(scene.FindFirstObjectOfType<Recorder>(true), nullptr);
}

TEST_F(Templates, InstantiateRemapsInternalReferencesAndKeepsOutsideOnes) {
  GameObject& t = MakeTemplate();
  GameObject& holder = scene.CreateGameObject("holder");
  holder.transform().SetLocalPosition({100, 0, 0});
  GameObject& copy = scene.Instantiate(t, &holder.transform());

  EXPECT_EQ(copy.name(), "doll(Clone)");
  ExpectNear(copy.transform().localPosition(), {3, 4, 0});
  // The copy keeps the template's local position, so under a holder at x 100 it ends up at 103.
  ExpectNear(copy.transform().position(), {103, 4, 0});
  GameObject* hand = &copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(hand->name(), "hand");
  auto* rootRecorder = copy.GetComponent<Recorder>();
  // References to objects inside the template must lead to their counterparts in the copy. The
  // hand's reference to the outside object has no counterpart and stays as it was.
  EXPECT_EQ(rootRecorder->target.Get(), hand);
  EXPECT_EQ(rootRecorder->peer.Get(), hand->GetComponent<Recorder>());
  EXPECT_EQ(hand->GetComponent<Recorder>()->target.Get(), &outside);
  // The template itself is untouched.
  EXPECT_EQ(t.GetComponent<Recorder>()->target.Get(), &t.transform().GetChild(0)->gameObject());
}

TEST_F(Templates, AwakeAndOnEnableRunInsideInstantiateAfterPlacement) {
  GameObject& t = MakeTemplate();
  Vec3 seenAtAwake;
  // Set on the template, whose own hooks do not run, so the position is captured only if the copy
  // carries the callback along.
  t.GetComponent<Recorder>()->onHook = [&](Recorder& r, const std::string& hook) {
    if (hook == "Awake") seenAtAwake = r.transform().position();
  };
  GameObject& holder = scene.CreateGameObject("holder");
  holder.transform().SetLocalPosition({10, 0, 0});
  scene.Instantiate(t, &holder.transform());
  // Each object finishes both hooks before its child begins.
  EXPECT_THAT(journal, ElementsAre("doll.Awake", "doll.OnEnable", "hand.Awake", "hand.OnEnable"));
  // The holder's 10 plus the local 3 shows that the parent and position were already in place when
  // Awake ran.
  ExpectNear(seenAtAwake, {13, 4, 0});
}

TEST_F(Templates, InactiveTemplateGivesAHiddenCopyAwokenOnActivation) {
  GameObject& t = MakeTemplate();
  // The copy takes over this inactive flag, so its hooks wait until it is activated for the first
  // time.
  t.SetActive(false);
  GameObject& copy = scene.Instantiate(t);
  EXPECT_TRUE(journal.empty());
  copy.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("doll.Awake", "doll.OnEnable", "hand.Awake", "hand.OnEnable"));
}

TEST_F(Templates, InstantiateByComponentReturnsTheCopysComponent) {
  GameObject& t = MakeTemplate();
  const Recorder& templateRecorder = *t.transform().GetChild(0)->gameObject().GetComponent<Recorder>();
  // Copies the object that holds the component, here the hand without its root. With no parent
  // given the copy is active, although its source sits inside a template.
  Recorder& copied = scene.Instantiate(templateRecorder);
  EXPECT_NE(&copied, &templateRecorder);
  EXPECT_EQ(copied.gameObject().name(), "hand(Clone)");
  EXPECT_TRUE(copied.gameObject().activeInHierarchy());
}

TEST_F(Templates, CloningALiveObjectWithWorldPositionStays) {
  GameObject& a = scene.CreateGameObject("a");
  a.transform().SetLocalPosition({1, 1, 0});
  GameObject& parent = scene.CreateGameObject("parent");
  parent.transform().SetLocalPosition({5, 0, 0});
  GameObject& copy = scene.Instantiate(a, &parent.transform(), true);
  // The copy keeps its world position of (1, 1, 0), so its local x under a parent at 5 becomes 1 -
  // 5 = -4.
  ExpectNear(copy.transform().position(), {1, 1, 0});
  ExpectNear(copy.transform().localPosition(), {-4, 1, 0});
}

TEST_F(Templates, DestroyImmediateOfATemplateFreesItWithoutHooks) {
  GameObject& t = MakeTemplate();
  Ref<GameObject> ref(&t);
  const size_t before = scene.objectCount();
  scene.DestroyImmediate(t);
  EXPECT_FALSE(ref);
  // Templates count as scene objects, and destroying the root takes its child along: the doll and
  // the hand make two.
  EXPECT_EQ(scene.objectCount(), before - 2);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Lifetime, TheLifetimeTokenExpiresOnDestructionEvenWhileHandlesRemain) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("held");
  // The handle is still in scope when the token is checked, so it must not prolong the token's
  // life. It has to notice the destruction itself and read as empty.
  Ref<GameObject> handle(&go);
  std::weak_ptr<const void> token = go.LifetimeToken();
  EXPECT_FALSE(token.expired());
  scene.DestroyImmediate(go);
  EXPECT_TRUE(token.expired());
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace engine
