/*
 * Exercises batches that run several requests with a bound on how many are in flight. Requests are
 * added, Routine() gives a task, and the driver's steps move it on as replies come in. The tests
 * watch the bound, the single completion call, the empty batch, and how a slot passes on after a
 * failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/WebAssetRequestBatch.h"
#include "tests/net/NetTestSupport.h"

namespace game {
namespace {

using engine::FakeHttpTransport;
using testing::NetTest;

TEST_F(NetTest, BatchOfZeroIsRefused) {
  // A try block rather than EXPECT_THROW, because the message is checked as well.
  try {
    WebAssetLoader::Batch(0);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Must be at least one"), std::string::npos);
  }
}

TEST_F(NetTest, BatchNeverRunsMoreThanItsBoundAndCompletesOnceAfterEveryRequest) {
  auto batch = WebAssetLoader::Batch(5);
  int finished = 0;
  int completions = 0;
  std::size_t mostInFlight = 0;
  for (int i = 0; i < 8; ++i) {
    const std::string url = "http://cdn.test/inner/" + std::to_string(i) + ".json";
    fake_.Script(engine::HttpMethod::Get, url, FakeHttpTransport::Reply::NeverAnswers());
    auto request = WebAssetLoader::Get(url);
    request->OnCompleted([&] { ++finished; });
    batch.Add(request);
  }
  batch.OnComplete([&] {
    ++completions;
    EXPECT_EQ(finished, 8) << "the batch completes after every request's callbacks";
  });
  auto task = batch.Routine();
  EXPECT_TRUE(batch.Started());
  // Release the oldest waiting transfer one frame at a time; the sixth starts only when one of the five ends.
  for (int frame = 0; frame < 100 && !task.IsCompleted(); ++frame) {
    driver_.Step();
    mostInFlight = std::max(mostInFlight, fake_.ActiveCount());
    EXPECT_LE(batch.NumActive(), 5u);
    auto waiting = fake_.Waiting();
    if (!waiting.empty()) {
      // Below six sends, each sent transfer must still be waiting. If a release did not let the
      // sixth start in the next step, this would see 4 waiting against 5 sent.
      if (fake_.Sent().size() < 6) {
        EXPECT_EQ(waiting.size(), fake_.Sent().size());
      }
      fake_.Release(*std::min_element(waiting.begin(), waiting.end()), FakeHttpTransport::Reply::Ok("{}"));
    }
  }
  // The loop gives up after 100 frames, so a batch that never ends fails here instead of hanging
  // the test.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(mostInFlight, 5u);
  EXPECT_EQ(fake_.Sent().size(), 8u);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(batch.Started());
  EXPECT_FALSE(batch.Busy());
}

TEST_F(NetTest, EmptyBatchCompletesAtItsFirstTest) {
  auto batch = WebAssetLoader::Batch(2);
  int completions = 0;
  batch.OnComplete([&] { ++completions; });
  auto task = batch.Routine();
  // One step is enough, as there is no request to wait for.
  driver_.Step();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(batch.Started());
}

TEST_F(NetTest, FailedRequestsCountAsFinishedAndRequestsAddedWhileRunningStartInAFreeSlot) {
  auto batch = WebAssetLoader::Batch(1);
  fake_.Script(engine::HttpMethod::Get, "http://cdn.test/a", FakeHttpTransport::Reply::Status(500));
  fake_.Script(engine::HttpMethod::Get, "http://cdn.test/b", FakeHttpTransport::Reply::Ok("b"));
  std::vector<std::string> order;
  auto a = WebAssetLoader::Get("http://cdn.test/a");
  a->OnError([&](const WebTransfer*) { order.push_back("a failed"); });
  batch.Add(a);
  auto task = batch.Routine();
  auto b = WebAssetLoader::Get("http://cdn.test/b");
  b->OnTextReceived([&](const std::string& t) { order.push_back(t); });
  // Added after the start with a bound of 1, so b has to wait for a's slot. If the failure with
  // status 500 did not free that slot, b would never be sent and the task would not finish.
  batch.Add(b);
  EXPECT_EQ(batch.NumActive(), 1u);
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(order, (std::vector<std::string>{"a failed", "b"}));
}

}  // namespace
}  // namespace game
