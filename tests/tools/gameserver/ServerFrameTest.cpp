/*
 * Checks what the server double does around its scripts: recording requests, injecting failures
 * and delays, refusing bodies that are no form, starting and stopping. Tests send requests through
 * Post or an httplib client and then read the recorder, the user store or the raw reply. A failure
 * must be added before the request it should hit, and is matched by path and, if one is given, by
 * action. Two tests call Stop themselves and TearDown calls it again, so Stop has to bear being
 * repeated.
 */
#include "ServerTestSupport.h"

#include <chrono>
#include <thread>

namespace gameserver::test {
namespace {

using namespace std::chrono_literals;

class ServerFrame : public ServerTest {};

TEST_F(ServerFrame, RecordsEveryRequestWithItsSectionsInArrivalOrder) {
  const std::string id = UserId("dev-1");
  Post("/add_inventory.php", {{"hw_id", id}, {"inventory_id", "global_pet_1"}, {"quantity", "1"}});
  Post("/fashion_contest.php", {{"request_type", "2"}, {"user_id", id}, {"image_data", std::string(120, 'p'), "dollimage.png"},
                                {"code", "abc"}, {"user_level", "7"}});
  // The reply is ignored; what matters is that a GET for a missing file is recorded like the
  // forms.
  client_->Get("/missing.json");

  const auto requests = server_->Recorder().Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/add_inventory.php");
  ASSERT_EQ(requests[0].parts.size(), 3u);
  EXPECT_EQ(requests[0].parts[0].name, "hw_id");
  EXPECT_EQ(requests[0].parts[1].name, "inventory_id");
  EXPECT_EQ(requests[0].parts[1].value, "global_pet_1");
  EXPECT_EQ(requests[0].parts[2].name, "quantity");
  EXPECT_EQ(requests[0].parts[2].contentType, "text/plain; encoding=utf-8");

  const auto& upload = requests[1].parts;
  ASSERT_EQ(upload.size(), 5u);
  const std::vector<std::string> names = {"request_type", "user_id", "image_data", "code", "user_level"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(upload[i].name, names[i]);
  // Of these sections only image_data was sent with a file name, so it alone may count as a file.
  EXPECT_TRUE(upload[2].IsFile());
  EXPECT_EQ(upload[2].fileName, "dollimage.png");
  EXPECT_EQ(upload[2].value.size(), 120u);
  EXPECT_EQ(upload[2].contentType, "application/octet-stream");
  EXPECT_FALSE(upload[3].IsFile());

  EXPECT_EQ(requests[2].method, "GET");
  EXPECT_EQ(requests[2].path, "/missing.json");
  EXPECT_TRUE(requests[2].parts.empty());
}

TEST_F(ServerFrame, ParallelRequestsAreAllRecordedAndAllCounted) {
  const std::string id = UserId("dev-parallel");
  constexpr int kThreads = 6;
  constexpr int kPerThread = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread has a client of its own, so requests can overlap at the server. The capture by
    // reference holds because the threads are joined before id goes out of scope.
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", server_->Port());
      httplib::MultipartFormDataItems items = {{"hw_id", id, "", ""}, {"inventory_id", "global_dollstar", "", ""},
                                               {"quantity", "2", "", ""}};
      for (int i = 0; i < kPerThread; ++i) client.Post("/add_inventory.php", items);
    });
  }
  // The counts are final only after the join. Six threads with ten posts each give 60 records, and
  // at 2 points a post the quantity must be 120; a lost update would leave it lower.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(server_->Recorder().Requests().size(), static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(server_->Users().Quantity(id, "global_dollstar"), 2 * kThreads * kPerThread);
}

TEST_F(ServerFrame, InjectedFailureAnswersItsStatusAndBodyForItsCountThenRecovers) {
  const std::string id = UserId("dev-2");
  // The fields are path, action, status, body, delay and how many requests to hit. With the action
  // left empty the path alone decides, so the first two requests get the 500 and the third gets
  // the normal answer.
  server_->Failures().Add({"/get_inventory.php", "", 500, R"({"returnCode":0})", 0ms, 2});
  for (int i = 0; i < 2; ++i) {
    const auto failed = Post("/get_inventory.php", {{"hw_id", id}});
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.raw, R"({"returnCode":0})");
  }
  const auto recovered = Post("/get_inventory.php", {{"hw_id", id}});
  EXPECT_EQ(recovered.status, 200);
  EXPECT_EQ(recovered.body["returnCode"], 0);
  EXPECT_EQ(server_->Recorder().Requests().size(), 3u) << "failed requests are recorded too";
}

TEST_F(ServerFrame, FailureWithAnActionOnlyHitsThatAction) {
  const std::string id = UserId("dev-3");
  // The contest began ten seconds ago, so contest_info falls into a running dressing phase.
  server_->Instant().Schedule({0, kStartMs / 1000 - 10, kStartMs / 1000 + 100, kStartMs / 1000 + 110,
                               kStartMs / 1000 + 200, kStartMs / 1000 + 260, 3});
  // A count of -1 sets no limit, so the failure stays until Clear removes it.
  server_->Failures().Add({"/dress_impress.php", "vote", 404, "", 0ms, -1});
  // For this script the action is the value of request_type: "0" is hit, while "1" below still
  // gets its normal answer.
  server_->Failures().Add({"/fashion_contest.php", "0", 200, "not json", 0ms, -1});

  EXPECT_EQ(Post("/dress_impress.php", {{"action", "contest_info"}, {"hardware_id", id}}).status, 200);
  EXPECT_EQ(Post("/dress_impress.php", {{"action", "vote"}, {"hardware_id", id}}).status, 404);
  const auto broken = Post("/fashion_contest.php", {{"request_type", "0"}, {"user_id", id}});
  EXPECT_EQ(broken.status, 200);
  EXPECT_EQ(broken.raw, "not json");
  EXPECT_EQ(Post("/fashion_contest.php", {{"request_type", "1"}, {"user_id", id}, {"package_name", "p"}}).body["returnCode"], 0);

  server_->Failures().Clear();
  // This vote lacks its other fields, but the script reports that in the returnCode of a 200
  // reply, so the status alone shows that the 404 is gone.
  EXPECT_EQ(Post("/dress_impress.php", {{"action", "vote"}, {"hardware_id", id}}).status, 200);
}

TEST_F(ServerFrame, DelayRunsPastTheClientTimeOutAndStopCutsItShort) {
  // Far longer than the client's time-out, so the server is still holding the request when the
  // client gives up.
  server_->DelayEndpoint("/track_event.php", 60s);
  httplib::Client impatient("127.0.0.1", server_->Port());
  // Zero seconds plus 200,000 microseconds, which is 0.2 seconds.
  impatient.set_read_timeout(0, 200'000);
  httplib::MultipartFormDataItems items = {{"hardware_id", UserId("dev-4"), "", ""}};
  const auto result = impatient.Post("/track_event.php", items);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), httplib::Error::Read);
  EXPECT_TRUE(server_->Recorder().WaitForCount(1, 5s)) << "the stalled request is recorded on arrival";

  // At most some five seconds have passed since the request, so over 50 seconds of the delay
  // remain. Stopping in under 30 therefore proves that the wait was broken off.
  const auto before = std::chrono::steady_clock::now();
  server_->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 30s) << "stop must not wait out the delay";
}

TEST_F(ServerFrame, DelayWithoutStatusStillAnswersNormally) {
  // Status 0 replaces nothing: the request is held for 50 ms and then the script answers as usual.
  server_->Failures().Add({"/get_inventory.php", "", 0, "", 50ms, 1});
  const auto answer = Post("/get_inventory.php", {{"hw_id", UserId("dev-5")}});
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body["returnCode"], 0);
}

TEST_F(ServerFrame, BodyThatIsNoMultipartFormIsRefused) {
  // Goes through client_ directly because the fixture's Post can only build multipart forms.
  const auto result = client_->Post("/get_user.php", "hw_id=abc", "application/x-www-form-urlencoded");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 400);
  EXPECT_EQ(nlohmann::json::parse(result->body)["returnCode"], static_cast<int>(ReturnCode::NotAForm));
}

TEST_F(ServerFrame, UnknownScriptIsNotFoundAndRecorded) {
  const auto answer = Post("/fashion_weekend.php", {{"request_type", "10"}});
  EXPECT_EQ(answer.status, 404);
  const auto requests = server_->Recorder().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/fashion_weekend.php");
  ASSERT_EQ(requests[0].parts.size(), 1u);
  EXPECT_EQ(requests[0].parts[0].value, "10");
}

TEST_F(ServerFrame, SecondDoubleCannotTakeATakenPortAndBaseUrlIsLoopback) {
  EXPECT_EQ(server_->BaseUrl(), "http://127.0.0.1:" + std::to_string(server_->Port()));
  GameServerOptions options;
  // The first double still listens on this port, so Start must return false and Port must stay 0
  // instead of reporting the port asked for.
  options.port = server_->Port();
  GameServerDouble second(options);
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(second.Port(), 0);
}

TEST_F(ServerFrame, RestartsAfterStopOnANewPort) {
  server_->Stop();
  ASSERT_TRUE(server_->Start());
  // client_ was built for the port used before the stop, so a new client is needed for the current
  // one.
  httplib::Client client("127.0.0.1", server_->Port());
  httplib::MultipartFormDataItems items = {{"hw_id", UserId("dev-6"), "", ""}};
  const auto result = client.Post("/get_inventory.php", items);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
}

}  // namespace
}  // namespace gameserver::test
