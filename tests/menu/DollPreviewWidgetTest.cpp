// The doll preview widget over layers that answer when the test says: the picture alone for a record
// without a doll, the live doll when every layer builds, the picture when one cannot, the one-slot gate
// shared by every widget, and what a release does at each point.

#include <deque>

#include <gtest/gtest.h>

#include "engine/async/CompletionSource.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "tests/menu/PopUpFixture.h"
#include "tests/menu/preview/HeldPreviewLayer.h"

namespace game::testing {
namespace {

// Builds widgets whose three layers answer either at once, through instant, or when the test
// completes them. That makes it possible to stop a load at any point and look at the gate, the
// layers and the picture. Many checks read the debug log, since it is where the gate's waiting and
// the reasons for a fallback are visible.
class DollPreviewWidgetTest : public PopUpTest {
 protected:
  // The log switch is global, so it is turned on for the test and off again afterwards; without it
  // the expected lines would be missing.
  DollPreviewWidgetTest() { DebugLog::SetEnable(true); }
  ~DollPreviewWidgetTest() override { DebugLog::SetEnable(false); }

  // Plain pointers to components that belong to the scene's objects, so a copy is cheap but valid
  // only while those objects live.
  struct Widget {
    DollPreviewImageAndSpine* view = nullptr;
    HeldPreviewLayer* doll = nullptr;
    HeldPreviewLayer* pet = nullptr;
    HeldPreviewLayer* category = nullptr;
  };
  Widget Make(const std::string& name) {
    engine::GameObject& root = Ui(name);
    Widget w;
    auto layer = [&](const char* n) { return &Ui(n, &root.transform()).AddComponent<HeldPreviewLayer>(); };
    w.doll = layer("Doll");
    w.pet = layer("Pet");
    w.category = layer("Category");
    engine::GameObject& picture = Ui("Picture", &root.transform());
    auto& image = picture.AddComponent<engine::Image>();
    // The picture starts disabled and the circle inactive, so a test that finds either one on
    // knows that the widget did it.
    image.SetEnabled(false);
    engine::GameObject& circle = Ui("Circle", &root.transform());
    auto& circleImage = circle.AddComponent<engine::Image>();
    circle.SetActive(false);
    w.view = &root.AddComponent<DollPreviewImageAndSpine>();
    w.view->imageDollPreview = &image;
    w.view->loadingCircle = &circleImage;
    w.view->dollUIPlaceholder = w.doll;
    w.view->petUIPlaceholder = w.pet;
    w.view->categoryUIPlaceholder = w.category;
    return w;
  }
  // Makes a new texture on each call, so destroying one record's picture cannot affect another's.
  // DollData is left unset without a doll, and that is what sends the widget down the picture-only
  // path.
  Data::DollPreviewWithDollData Preview(bool withDoll, bool destroyable = false) {
    Data::DollPreviewWithDollData data;
    data.Texture = engine::Texture::Create(16, 16, {10, 20, 30, 255}, "preview");
    if (withDoll) data.DollData = DollData("Ava");
    data.IsTextureNeedDestroy = destroyable;
    return data;
  }
  // Both parts matter: an enabled image without a sprite does not count as showing the picture.
  bool PictureShown(const Widget& w) {
    engine::Image* image = w.view->imageDollPreview.Get();
    return image->enabled() && image->sprite != nullptr;
  }
  // One gate serves all widgets and outlives a test. A count of 1 means the slot is free; a test
  // that left it at 0 would make the loads of later tests wait.
  engine::AsyncGate& Gate() { return DollPreviewImageAndSpine::Semaphore(); }
  engine::ScopedLogCapture log;
};

TEST_F(DollPreviewWidgetTest, ARecordWithoutADollShowsThePictureAtOnceAndLeavesTheGateAlone) {
  Widget w = Make("Widget");
  engine::Task<void> load = w.view->Init(Preview(false));
  // Done without a single frame passing, since there is nothing to build and no slot to wait for.
  EXPECT_TRUE(load.IsCompleted());
  EXPECT_TRUE(log.Contains("Only sprite"));
  EXPECT_TRUE(PictureShown(w));
  EXPECT_EQ(w.view->imageDollPreview.Get()->color, engine::Color::White());
  EXPECT_EQ(w.view->imageDollPreview.Get()->sprite->Name(), "preview");
  // The status stays None even though the picture is visible; ImageOnly is kept for a doll that
  // failed to build.
  EXPECT_EQ(w.view->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
  EXPECT_EQ(w.doll->builds, 0);
  EXPECT_FALSE(log.Contains(">> Semafor"));
}

TEST_F(DollPreviewWidgetTest, EveryLayerBuiltShowsTheLiveDollAndLeavesThePictureAlone) {
  Widget w = Make("Widget");
  // The doll itself has to succeed, while a pet or category without data still counts as built.
  w.doll->instant = SpineHolderInitStatus::Successeful;
  w.pet->instant = SpineHolderInitStatus::EmptyData;
  w.category->instant = SpineHolderInitStatus::EmptyData;
  engine::Task<void> load = w.view->Init(Preview(true));
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(w.view->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine);
  EXPECT_EQ(w.doll->shows + w.pet->shows + w.category->shows, 3);
  EXPECT_FALSE(PictureShown(w));
  ASSERT_NE(w.doll->lastDoll, nullptr);
  EXPECT_EQ(w.doll->lastDoll->DollName(), "Ava");
  EXPECT_TRUE(log.Contains(">> Semafor skip"));
  // The number is the free count after the release: 1 here, as nobody is waiting.
  EXPECT_TRUE(log.Contains("<< Semafor release: 1"));
}

TEST_F(DollPreviewWidgetTest, ALayerThatCannotBeBuiltFallsBackToThePictureAndSaysWhich) {
  using S = SpineHolderInitStatus;
  struct Case {
    S doll, pet, category;
    const char* line;
  };
  // The three flags stand for doll, pet and category. Missing data is True for the last two but
  // False for the doll, so the row with no data at all still falls back to the picture.
  const Case cases[] = {
      {S::Successeful, S::Error, S::Successeful, "fail loading doll, fallback: True + False + True"},
      {S::Error, S::EmptyData, S::EmptyData, "fail loading doll, fallback: False + True + True"},
      {S::Successeful, S::Successeful, S::Cancel, "fail loading doll, fallback: True + True + False"},
      {S::EmptyData, S::EmptyData, S::EmptyData, "fail loading doll, fallback: False + True + True"},
  };
  for (const Case& c : cases) {
    Widget w = Make("Widget");
    w.doll->instant = c.doll;
    w.pet->instant = c.pet;
    w.category->instant = c.category;
    // The second and fourth rows expect the same line, so an old entry could otherwise pass for a
    // new one.
    log.Clear();
    ASSERT_TRUE(w.view->Init(Preview(true)).IsCompleted());
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    EXPECT_EQ(w.view->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageOnly) << c.line;
    EXPECT_TRUE(PictureShown(w)) << c.line;
    // A layer that did succeed must not appear beside the fallback picture, so none is shown, and
    // the doll layer is released even where it was built.
    EXPECT_EQ(w.doll->shows + w.pet->shows + w.category->shows, 0) << c.line;
    EXPECT_EQ(w.doll->releases, 1) << c.line;
    EXPECT_EQ(Gate().CurrentCount(), 1) << c.line;
  }
}

TEST_F(DollPreviewWidgetTest, AFailingBuildIsLoggedAndEveryLayerCountsAsFailed) {
  Widget w = Make("Widget");
  w.doll->instant = SpineHolderInitStatus::Successeful;
  w.category->instant = SpineHolderInitStatus::EmptyData;
  engine::Task<void> load = w.view->Init(Preview(true));
  // The pet has no instant answer, so Init is still waiting here. The failure turns all three
  // flags False, although the doll and the category had succeeded.
  w.pet->Fail();
  ASSERT_TRUE(load.IsCompleted());
  // The error ends in the log and the caller sees an ordinary finished load, with the picture as
  // its result.
  EXPECT_FALSE(load.IsFaulted());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "the pet's bundle is damaged"));
  EXPECT_TRUE(log.Contains("fail loading doll, fallback: False + False + False"));
  EXPECT_EQ(w.view->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageOnly);
  EXPECT_EQ(Gate().CurrentCount(), 1);
}

TEST_F(DollPreviewWidgetTest, TwoWidgetsTakeTurnsAndTheFirstHandsTheSlotStraightOn) {
  Widget first = Make("First");
  Widget second = Make("Second");
  engine::Task<void> a = first.view->Init(Preview(true));
  engine::Task<void> b = second.view->Init(Preview(true));
  EXPECT_TRUE(log.Contains(">> Semafor skip"));
  EXPECT_TRUE(log.Contains(">> Semafor wait"));
  EXPECT_EQ(first.doll->builds, 1);
  EXPECT_EQ(second.doll->builds, 0) << "the second builds only when the first gives the gate back";
  // Frames alone change nothing: the second widget waits for the slot, not for time to pass.
  Frames(3);
  EXPECT_EQ(second.doll->builds, 0);
  first.doll->Complete(SpineHolderInitStatus::Successeful);
  first.pet->Complete(SpineHolderInitStatus::EmptyData);
  // The load ends only with the last of the three answers, and that same call frees the slot and
  // starts the second widget's build.
  first.category->Complete(SpineHolderInitStatus::EmptyData);
  ASSERT_TRUE(a.IsCompleted());
  // The count stays 0 because the slot goes directly to the waiting widget and is never free in
  // between.
  EXPECT_TRUE(log.Contains("<< Semafor release: 0"));
  EXPECT_EQ(second.doll->builds, 1);
  second.doll->Complete(SpineHolderInitStatus::Successeful);
  second.pet->Complete(SpineHolderInitStatus::EmptyData);
  second.category->Complete(SpineHolderInitStatus::EmptyData);
  ASSERT_TRUE(b.IsCompleted());
  EXPECT_EQ(second.view->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine);
  EXPECT_EQ(Gate().CurrentCount(), 1);
}

TEST_F(DollPreviewWidgetTest, AWidgetReleasedWhileWaitingNeverBuildsAndPassesTheCancellationOn) {
  Widget first = Make("First");
  Widget second = Make("Second");
  Widget third = Make("Third");
  engine::Task<void> a = first.view->Init(Preview(true));
  // Turns the circle on first, so that finding it still active after the cancellation says
  // something.
  second.view->StartRotateAndShow();
  engine::Task<void> b = second.view->InitAndDisableLoaddingEffect(Preview(true));
  second.view->Release();
  ASSERT_TRUE(b.IsCompleted());
  // Either outcome is accepted, as long as the caller learns that the wait did not succeed. A
  // release during the build is different: that load ends without a fault.
  EXPECT_TRUE(b.IsCanceled() || b.IsFaulted());
  EXPECT_TRUE(second.view->loadingCircle.Get()->gameObject().activeSelf())
      << "a cancelled wait leaves the circle";
  // Joins the wait while the first widget still holds the slot, so there is someone behind the
  // released widget to receive it.
  engine::Task<void> c = third.view->Init(Preview(true));
  first.doll->Complete(SpineHolderInitStatus::Successeful);
  first.pet->Complete(SpineHolderInitStatus::EmptyData);
  first.category->Complete(SpineHolderInitStatus::EmptyData);
  EXPECT_EQ(second.doll->builds, 0);
  EXPECT_EQ(third.doll->builds, 1) << "the gate passes over the released widget";
  third.doll->Complete(SpineHolderInitStatus::Successeful);
  third.pet->Complete(SpineHolderInitStatus::EmptyData);
  third.category->Complete(SpineHolderInitStatus::EmptyData);
  EXPECT_EQ(Gate().CurrentCount(), 1);
}

TEST_F(DollPreviewWidgetTest, ReleasingWhileTheLayersBuildEndsTheLoadAndGivesTheGateBack) {
  Widget w = Make("Widget");
  engine::Task<void> load = w.view->Init(Preview(true));
  w.view->Release();
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_FALSE(load.IsFaulted());
  // The cancelled layers end the load at once, inside the release, which then leaves nothing shown.
  EXPECT_TRUE(log.Contains("fail loading doll, fallback: False + False + False"));
  // The fallback alone would have left ImageOnly; None shows that the release cleared up after it.
  EXPECT_EQ(w.view->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
  EXPECT_FALSE(PictureShown(w));
  EXPECT_EQ(Gate().CurrentCount(), 1);
  // A new load of the same widget replaces the old one's cancellation and builds again.
  w.doll->instant = SpineHolderInitStatus::Successeful;
  w.pet->instant = SpineHolderInitStatus::EmptyData;
  w.category->instant = SpineHolderInitStatus::EmptyData;
  ASSERT_TRUE(w.view->Init(Preview(true)).IsCompleted());
  EXPECT_EQ(w.view->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::ImageAndSpine);
}

TEST_F(DollPreviewWidgetTest, TheCircleSpinsOnceHowEverOftenItIsShownAndStopsAtRest) {
  Widget w = Make("Widget");
  w.view->StartRotateAndShow();
  w.view->StartRotateAndShow();
  // The second call must not add a tween, or two of them would turn the same circle.
  EXPECT_EQ(engine.tweens().ActiveCount(), 1);
  Frames(15);
  engine::Transform& circle = w.view->loadingCircle.Get()->transform();
  // Fifteen frames turn it by −90 degrees, which localEulerAngles reports as 270; the margin of 10
  // covers one frame of 6 degrees.
  EXPECT_NEAR(circle.localEulerAngles().z, 270, 10);  // a quarter turn clockwise in a quarter second
  w.view->DisableLoadingEffect();
  EXPECT_FALSE(w.view->Spinning());
  EXPECT_FALSE(circle.gameObject().activeSelf());
  // The angle returns to 0, so the next spin begins upright and not where this one stopped.
  EXPECT_FLOAT_EQ(circle.localEulerAngles().z, 0);
}

TEST_F(DollPreviewWidgetTest, OnlyAWidgetAllowedToDestroysAPictureMarkedForIt) {
  struct Case {
    bool widgetMay;
    bool recordMay;
    bool destroyed;
  };
  // Both permissions are needed; either one alone leaves the texture intact.
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    Widget w = Make("Widget");
    w.view->isDestroyDollTexture = c.widgetMay;
    Data::DollPreviewWithDollData data = Preview(false, c.recordMay);
    // The record is moved into Init, so the test keeps its own share of the texture to ask about
    // it after the widget has let go.
    std::shared_ptr<engine::Texture> texture = data.Texture;
    ASSERT_TRUE(w.view->Init(std::move(data)).IsCompleted());
    w.view->Release();
    EXPECT_EQ(texture->IsDestroyed(), c.destroyed) << c.widgetMay << c.recordMay;
    // The picture is hidden and the status reset in all the cases, whether or not the texture was
    // destroyed.
    EXPECT_FALSE(w.view->imageDollPreview.Get()->enabled());
    EXPECT_EQ(w.view->LoadingStatus, DollPreviewImageAndSpineLoadingStatus::None);
  }
}

}  // namespace
}  // namespace game::testing
