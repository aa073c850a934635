/*
 * Checks what becomes of running requests when the scene object that carries the loader is
 * destroyed. Work started with Run(), on a request or on a batch, stops with that object, while a
 * task taken from Routine() goes on under its caller. The tests script transfers that stay
 * unanswered, step the driver until they wait, destroy the loader and step again, then look at the
 * transport and the callback counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "net/WebAssetRequestBatch.h"
#include "tests/net/NetTestSupport.h"

namespace game {
namespace {

using engine::FakeHttpTransport;

constexpr const char* kUrl = "http://cdn.test/configs/live.json";

class LoaderLifetimeTest : public testing::NetTest {
 protected:
  void DestroyLoader() {
    engine::Destroy(WebAssetLoader::Instance()->gameObject());
    // Destroy() leaves the object in the scene's queue; emptying it here makes the loader go
    // before the next driver step.
    scene_.ProcessDestroyQueue();
  }

  engine::Scene scene_;
  // Declared after scene_, so it is built from a live scene and torn down before it.
  engine::Scene::ScopedCurrent current_{scene_};
};

TEST_F(LoaderLifetimeTest, TheLoaderIsOneSceneObjectFoundOrMadeOnFirstUse) {
  WebAssetLoader* loader = WebAssetLoader::Instance();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->gameObject().name(), "WebAssetLoader");
  EXPECT_EQ(WebAssetLoader::Instance(), loader);
  EXPECT_EQ(scene_.objectCount(), 1u);
}

TEST_F(LoaderLifetimeTest, RunRoutinesEndWithTheLoaderObjectAndAbortTheirTransfer) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::NeverAnswers());
  int callbacks = 0;
  auto request = WebAssetLoader::Get(kUrl);
  request->OnSuccess([&](const WebTransfer*) { ++callbacks; })
      .OnError([&](const WebTransfer*) { ++callbacks; })
      .OnCompleted([&] { ++callbacks; });
  request->Run();
  driver_.Step(2);
  ASSERT_EQ(fake_.Waiting().size(), 1u);
  ASSERT_TRUE(request->Active());

  DestroyLoader();
  driver_.Step(2);
  EXPECT_TRUE(fake_.Waiting().empty()) << "the transfer was aborted";
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(request->Active());
  EXPECT_EQ(WebAssetLoader::TaskCount(), 0u) << "the request does not stay shared";

  // Once the loader is gone, a request run on it sends nothing and calls nobody back.
  WebAssetLoader::Get("http://cdn.test/configs/after.json")->OnCompleted([&] { ++callbacks; }).Run();
  driver_.Step(2);
  // Still the one transfer sent before the loader went.
  EXPECT_EQ(fake_.Sent().size(), 1u);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(LoaderLifetimeTest, AnAwaitedRoutineBelongsToItsCallerNotToTheLoader) {
  fake_.Script(engine::HttpMethod::Get, kUrl, FakeHttpTransport::Reply::NeverAnswers());
  std::string text;
  auto request = WebAssetLoader::Get(kUrl);
  request->OnTextReceived([&](const std::string& t) { text = t; });
  auto task = request->Routine();
  driver_.Step(2);
  DestroyLoader();
  driver_.Step(2);
  // The test holds the task, so the transfer outlives the loader's object and its reply still
  // reaches the callback set earlier.
  ASSERT_EQ(fake_.Waiting().size(), 1u);
  fake_.Release(fake_.Waiting()[0], FakeHttpTransport::Reply::Ok("still wanted"));
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(text, "still wanted");
}

TEST_F(LoaderLifetimeTest, ARunBatchStopsWithTheLoaderAndIsIdleAgain) {
  auto batch = WebAssetLoader::Batch(2);
  int completions = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string url = "http://cdn.test/inner/" + std::to_string(i) + ".json";
    fake_.Script(engine::HttpMethod::Get, url, FakeHttpTransport::Reply::NeverAnswers());
    batch.Add(WebAssetLoader::Get(url));
  }
  batch.OnComplete([&] { ++completions; });
  batch.Run();
  driver_.Step(2);
  ASSERT_TRUE(batch.Started());
  // With a bound of 2, two of the three requests are waiting and the third has not been sent.
  ASSERT_EQ(fake_.Waiting().size(), 2u);
  DestroyLoader();
  driver_.Step(3);
  EXPECT_FALSE(batch.Started());
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(fake_.Waiting().empty());
}

}  // namespace
}  // namespace game
