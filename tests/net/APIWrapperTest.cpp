/*
 * Calls the server wrapper against a fake transport and checks both directions: the form each call
 * posts, and the pair of result code and optional record a scripted reply turns into. ApiTest adds
 * two helpers to the shared network fixture, one that reads back the latest request and one that
 * runs a task to its end. A reply has to be scripted before the call that uses it, and replies
 * scripted once are used up in order. Calls made only for their request are started with Forget,
 * and the driver is stepped afterwards. The closing tests cover code ranges, list text and the
 * upload token without sending anything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "net/ContestUploadToken.h"
#include "tests/net/NetTestSupport.h"

namespace game {
namespace {

using engine::FakeHttpTransport;
using testing::NetTest;
using Fields = std::vector<std::pair<std::string, std::string>>;

class ApiTest : public NetTest {
 protected:
  // Switched on before each test body, because several tests compare captured log lines.
  ApiTest() { DebugLog::SetEnable(true); }

  // Gives the latest request's form as name and text pairs in sending order, so comparing it with
  // a Fields list checks order and duplicates as well as values. It needs at least one request
  // already sent, since back() on an empty list is undefined, and a multipart body, since std::get
  // throws for another kind.
  Fields LastForm() const {
    Fields fields;
    const auto& body = std::get<engine::HttpMultipartBody>(fake_.Sent().back().request.body);
    for (const auto& part : body.parts) fields.emplace_back(part.name, part.DataText());
    return fields;
  }

  template <class T>
  ApiResult<T> Await(engine::Task<ApiResult<T>> task) {
    // A fatal ASSERT cannot be used in a function that returns a value, so a task that does not
    // finish is reported here and GetResult is still called.
    EXPECT_TRUE(Finish(task));
    return task.GetResult();
  }
};

TEST_F(ApiTest, EveryEndpointPostsItsFieldsInOrder) {
  struct Case {
    const char* name;
    // Held as a function so that nothing is sent while the table is built; the request goes out
    // when the loop runs the case.
    std::function<void()> call;
    std::string path;
    Fields fields;
  };
  // Declared before the table because its lambdas capture this string by reference and run later
  // in the loop.
  const std::string id = "aWQ=";
  // Optional values that are empty are left out instead of sent empty: the user call posts four
  // fields without analytics ids, five with one and six with both. In the same way cancel appears
  // only for a withdrawn vote, and doll_text only when there is a doll. Repeated items stay
  // separate entries of quantity 1. The field holding the player's id is hw_id, hardware_id or
  // user_id depending on the endpoint, so the names cannot be unified here alone. Package and
  // version are not arguments of the user call; they come from the wrapper's configuration.
  const std::vector<Case> cases = {
      {"user, no analytics ids", [&] { APIWrapper::GetUserInfo(id, "PlayMarket", "", "").Forget(); }, "/get_user.php",
       {{"package_id", "com.test.salon"}, {"hw_id", id}, {"version", "1.2.3"}, {"store", "PlayMarket"}}},
      {"user, analytics id only", [&] { APIWrapper::GetUserInfo(id, "IOS", "", "fb1").Forget(); }, "/get_user.php",
       {{"package_id", "com.test.salon"}, {"hw_id", id}, {"version", "1.2.3"}, {"store", "IOS"}, {"fire_user_id", "fb1"}}},
      {"user, both ids", [&] { APIWrapper::GetUserInfo(id, "Amazon", "af1", "fb1").Forget(); }, "/get_user.php",
       {{"package_id", "com.test.salon"}, {"hw_id", id}, {"version", "1.2.3"}, {"store", "Amazon"},
        {"apflyer_user_id", "af1"}, {"fire_user_id", "fb1"}}},
      {"one item", [&] { APIWrapper::AddInventoryItem(id, "global_pet_1", -3).Forget(); }, "/add_inventory.php",
       {{"hw_id", id}, {"inventory_id", "global_pet_1"}, {"quantity", "-3"}}},
      {"many items", [&] { APIWrapper::AddInventoryItemsOne(id, {"global_pet_1", "global_dollstar", "global_pet_1"}).Forget(); },
       "/add_inventory.php",
       {{"hw_id", id},
        {"items", R"([{"inventory_id":"global_pet_1","quantity":1},{"inventory_id":"global_dollstar","quantity":1},)"
                  R"({"inventory_id":"global_pet_1","quantity":1}])"}}},
      {"no items", [&] { APIWrapper::AddInventoryItemsOne(id, {}).Forget(); }, "/add_inventory.php",
       {{"hw_id", id}, {"items", "[]"}}},
      {"inventory", [&] { APIWrapper::GetInventoryAllItems(id).Forget(); }, "/get_inventory.php", {{"hw_id", id}}},
      {"one quantity", [&] { APIWrapper::GetInventoryItem(id, "k").Forget(); }, "/get_inventory_quantity.php",
       {{"hw_id", id}, {"inventory_id", "k"}}},
      {"event", [&] { APIWrapper::TrackEvent(id, "button", R"({"id":"play"})").Forget(); }, "/track_event.php",
       {{"hardware_id", id}, {"event_type", "button"}, {"event_data", R"({"id":"play"})"}}},
      {"contest time", [&] { APIWrapper::GetServerTimeFashingContest(id).Forget(); }, "/fashion_contest.php",
       {{"request_type", "0"}, {"user_id", id}}},
      {"contestants", [&] { APIWrapper::GetContestantsDataFashingContest(id, "com.pkg").Forget(); }, "/fashion_contest.php",
       {{"request_type", "1"}, {"user_id", id}, {"package_name", "com.pkg"}}},
      {"vote", [&] { APIWrapper::VoteFashingContest(id, 42, false).Forget(); }, "/fashion_contest.php",
       {{"request_type", "3"}, {"user_id", id}, {"candidate_id", "42"}}},
      {"vote cancel", [&] { APIWrapper::VoteFashingContest(id, 42, true).Forget(); }, "/fashion_contest.php",
       {{"request_type", "3"}, {"user_id", id}, {"candidate_id", "42"}, {"cancel", "1"}}},
      {"top dolls", [&] { APIWrapper::GetTopFromFashingWeekend(id).Forget(); }, "/get_weekend_dolls.php", {{"user_id", id}}},
      {"debug", [&] { APIWrapper::GetDebug1FashingWeekend(id).Forget(); }, "/fashion_weekend.php",
       {{"request_type", "10"}, {"user_id", id}}},
      {"instant info", [&] { APIWrapper::GetInstaContestPrepeareInfo(id).Forget(); }, "/dress_impress.php",
       {{"action", "contest_info"}, {"hardware_id", id}}},
      {"instant register", [&] { APIWrapper::RegisterInstaContestDoll(id, R"({"id":"d"})").Forget(); }, "/dress_impress.php",
       {{"action", "register_doll"}, {"hardware_id", id}, {"doll_text", R"({"id":"d"})"}}},
      {"instant register, no doll", [&] { APIWrapper::RegisterInstaContestDoll(id, "").Forget(); }, "/dress_impress.php",
       {{"action", "register_doll"}, {"hardware_id", id}}},
      {"instant group", [&] { APIWrapper::GetInstaContestParticipantDolls(id).Forget(); }, "/dress_impress.php",
       {{"action", "get_group_dolls"}, {"hardware_id", id}}},
      {"instant vote", [&] { APIWrapper::GiveInstaContestVote(id, 17, 5).Forget(); }, "/dress_impress.php",
       {{"action", "vote"}, {"hardware_id", id}, {"voted_participant_id", "17"}, {"vote_count", "5"}}},
      {"instant results", [&] { APIWrapper::GetInstaContestResults(id).Forget(); }, "/dress_impress.php",
       {{"action", "get_results"}, {"hardware_id", id}}},
      {"offline dolls", [&] { APIWrapper::GetInstaContestRandomDolls(id, 4).Forget(); }, "/get_dolls.php",
       {{"limit", "4"}, {"hardware_id", id}}},
  };
  for (const Case& c : cases) {
    // Counted before the call so the next check proves that exactly one request was added. The
    // driver has not been stepped yet, so the request must be on its way by the time the call
    // returns.
    const std::size_t before = fake_.Sent().size();
    c.call();
    // Fatal on purpose: without a new request, back() would give the previous case's request and
    // the checks below would compare the wrong one.
    ASSERT_EQ(fake_.Sent().size(), before + 1) << c.name;
    const auto& sent = fake_.Sent().back().request;
    EXPECT_EQ(sent.method, engine::HttpMethod::Post) << c.name;
    EXPECT_EQ(sent.url, "http://api.test" + c.path) << c.name;
    EXPECT_EQ(sent.timeoutSeconds, 5.0) << c.name;
    EXPECT_EQ(LastForm(), c.fields) << c.name;
    for (const auto& part : std::get<engine::HttpMultipartBody>(sent.body).parts) {
      EXPECT_EQ(part.contentType, "text/plain; encoding=utf-8") << c.name;
    }
  }
  // The forgotten calls have had no driver step so far; this lets them run on before the fixture
  // is torn down.
  driver_.Step(2);
}

TEST_F(ApiTest, AServerReplyPastTheLimitIsAFailedCallNotAMemoryHog) {
  // One byte over the limit is the smallest reply that crosses it. The limit also travels with the
  // request as maxBodyBytes, which tells the transport where to stop.
  fake_.Script(engine::HttpMethod::Post, "http://api.test/get_user.php",
               FakeHttpTransport::Reply::Ok(std::string(APIWrapper::kMaxReplyBytes + 1, ' ')));
  auto result = Await(APIWrapper::GetUserInfo("aWQ=", "PlayMarket", "", ""));
  EXPECT_EQ(fake_.Sent().back().request.maxBodyBytes, APIWrapper::kMaxReplyBytes);
  EXPECT_FALSE(result.second.has_value()) << "no record is read from a cut-off reply";
}

// The order of the five parts is fixed: request type, user id, picture, code, level. Only the
// picture is checked as a file part, with its own file name and a binary content type, and its
// bytes must arrive unchanged.
TEST_F(ApiTest, UploadSendsThePictureAsAFileSectionBetweenIdAndToken) {
  const std::vector<std::uint8_t> png = testing::SmallPng();
  APIWrapper::SendDollFashingContest("aWQ=", png, "0123abcd", 57).Forget();
  const auto& parts = std::get<engine::HttpMultipartBody>(fake_.Sent().back().request.body).parts;
  // Stops the test on a wrong count, because the lines below index up to parts[4].
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0].name, "request_type");
  EXPECT_EQ(parts[0].DataText(), "2");
  EXPECT_EQ(parts[1].name, "user_id");
  EXPECT_EQ(parts[2].name, "image_data");
  EXPECT_EQ(parts[2].kind, engine::MultipartPart::Kind::File);
  EXPECT_EQ(parts[2].fileName, "dollimage.png");
  EXPECT_EQ(parts[2].contentType, "application/octet-stream");
  EXPECT_EQ(parts[2].data, png);
  EXPECT_EQ(parts[3].name, "code");
  EXPECT_EQ(parts[4].name, "user_level");
  EXPECT_EQ(parts[4].DataText(), "57");
  driver_.Step(2);
}

// The code and the record are judged separately. The code tells how the exchange went, while a
// record needs both a success status and a body that can be read: 201 with valid JSON gives one,
// 404 with the same JSON gives none.
TEST_F(ApiTest, RepliesAreReadByTheRecordRules) {
  const std::string url = "http://api.test/get_inventory.php";
  struct Case {
    const char* name;
    FakeHttpTransport::Reply reply;
    ResponceCode code;
    bool record;
    // Compared only in rows that expect a record; the 0 in the other rows is a filler.
    std::int32_t returnCode;
    // True for a body that is present but cannot be read as a record. An empty body, a 404 and a
    // transport failure leave no line at error level.
    bool errorLogged;
  };
  // A negative returnCode still makes a record, so judging the status is left to the caller. A
  // bare array has no status of its own and is wrapped into a record holding kNoReturnCode; blanks
  // before the bracket do not prevent this. An empty body and a blank one differ: both give no
  // record, but three spaces go through the reader, fail there and log an error.
  const std::vector<Case> cases = {
      {"full reply", FakeHttpTransport::Reply::Ok(R"({"returnCode":0,"message":"ok","data":{"items":[]}})"),
       ResponceCode::OK, true, 0, false},
      {"negative status", FakeHttpTransport::Reply::Ok(R"({"returnCode":-1})"), ResponceCode::OK, true, -1, false},
      {"bare array is wrapped", FakeHttpTransport::Reply::Ok("[1,2]"), ResponceCode::OK, true,
       BaseResponse::kNoReturnCode, false},
      {"array after blanks is wrapped", FakeHttpTransport::Reply::Ok(" \n[1]"), ResponceCode::OK, true,
       BaseResponse::kNoReturnCode, false},
      {"object after blanks", FakeHttpTransport::Reply::Ok("  {\"returnCode\":3}"), ResponceCode::OK, true, 3, false},
      {"empty body", FakeHttpTransport::Reply::Ok(""), ResponceCode::OK, false, 0, false},
      {"blank body", FakeHttpTransport::Reply::Ok("   "), ResponceCode::OK, false, 0, true},
      {"not json", FakeHttpTransport::Reply::Ok("<html>"), ResponceCode::OK, false, 0, true},
      {"wrong member type", FakeHttpTransport::Reply::Ok(R"({"returnCode":"zero"})"), ResponceCode::OK, false, 0, true},
      {"created", FakeHttpTransport::Reply::Status(201, R"({"returnCode":0})"), static_cast<ResponceCode>(201), true, 0,
       false},
      {"404 with json", FakeHttpTransport::Reply::Status(404, R"({"returnCode":0})"), ResponceCode::NOT_FOUND, false, 0,
       false},
      {"time-out", FakeHttpTransport::Reply::Failure(engine::HttpOutcome::TimedOut, "timed out"), ResponceCode::TIME_OUT,
       false, 0, false},
      {"no reply", FakeHttpTransport::Reply::Failure(engine::HttpOutcome::ConnectionError, "refused"), ResponceCode::NONE,
       false, 0, false},
  };
  for (const Case& c : cases) {
    // One reply for each pass, so none is left over for the next case.
    fake_.ScriptOnce(engine::HttpMethod::Post, url, c.reply);
    // Created inside the loop so that each case sees only the lines of its own call.
    engine::ScopedLogCapture log;
    auto result = Await(APIWrapper::GetInventoryAllItems("aWQ="));
    EXPECT_EQ(result.first, c.code) << c.name;
    EXPECT_EQ(result.second.has_value(), c.record) << c.name;
    // The expectation above does not stop the test, so the second condition keeps a missing record
    // from being dereferenced.
    if (c.record && result.second) {
      EXPECT_EQ(result.second->returnCode, c.returnCode) << c.name;
    }
    bool error = false;
    // Only error level counts. Failed calls also write a red line, as the request number test
    // shows for a 404, yet the 404 row here expects no error, so that line has another level.
    for (const auto& line : log.Lines()) error = error || line.level == engine::LogLevel::Error;
    EXPECT_EQ(error, c.errorLogged) << c.name;
  }
}

// Items gives null both when data is absent and when data has no items member, so a caller has to
// test the pointer before reading the list. The three replies are used in the order they are
// scripted, one by each call.
TEST_F(ApiTest, InventoryItemsAreMissingWithoutDataOrItems) {
  const std::string url = "http://api.test/get_inventory.php";
  fake_.ScriptOnce(engine::HttpMethod::Post, url, FakeHttpTransport::Reply::Ok(R"({"returnCode":0})"));
  fake_.ScriptOnce(engine::HttpMethod::Post, url, FakeHttpTransport::Reply::Ok(R"({"returnCode":0,"data":{}})"));
  fake_.ScriptOnce(engine::HttpMethod::Post, url,
                   FakeHttpTransport::Reply::Ok(R"({"returnCode":0,"data":{"items":[{"inventory_id":"a","quantity":2}]}})"));
  EXPECT_EQ(Await(APIWrapper::GetInventoryAllItems("x")).second->Items(), nullptr);
  EXPECT_EQ(Await(APIWrapper::GetInventoryAllItems("x")).second->Items(), nullptr);
  auto full = Await(APIWrapper::GetInventoryAllItems("x"));
  ASSERT_NE(full.second->Items(), nullptr);
  EXPECT_EQ(full.second->Items()->at(0).ID(), "a");
  EXPECT_EQ(full.second->Items()->at(0).Quantity(), 2);
}

// A vote returns the body as plain text without reading it as a record. An empty body is therefore
// a present, empty string, whereas a record call gives no value for it.
TEST_F(ApiTest, TextRepliesComeBackUnchanged) {
  const std::string url = "http://api.test/fashion_contest.php";
  fake_.ScriptOnce(engine::HttpMethod::Post, url, FakeHttpTransport::Reply::Ok(R"({"returnCode":0})"));
  fake_.ScriptOnce(engine::HttpMethod::Post, url, FakeHttpTransport::Reply::Ok(""));
  EXPECT_EQ(Await(APIWrapper::VoteFashingContest("x", 1, false)).second, std::optional<std::string>(R"({"returnCode":0})"));
  EXPECT_EQ(Await(APIWrapper::VoteFashingContest("x", 1, false)).second, std::optional<std::string>(""));
}

// Each call takes the next number whether it succeeds or fails, and writes three lines: the form,
// the address and the outcome. Three calls make nine lines, with request 0 at indexes 0 to 2,
// request 1 at 3 to 5 and request 2 at 6 to 8. The counter must stand at 0 when the test begins.
TEST_F(ApiTest, LogLinesCarryTheRunningRequestNumber) {
  const std::string url = "http://api.test/get_inventory.php";
  fake_.ScriptOnce(engine::HttpMethod::Post, url, FakeHttpTransport::Reply::Ok(R"({"returnCode":0})"));
  fake_.ScriptOnce(engine::HttpMethod::Post, url, FakeHttpTransport::Reply::Failure(engine::HttpOutcome::TimedOut, "slow"));
  fake_.ScriptOnce(engine::HttpMethod::Post, url, FakeHttpTransport::Reply::Status(404, "gone"));
  engine::ScopedLogCapture log;
  Await(APIWrapper::GetInventoryAllItems("aWQ="));
  Await(APIWrapper::GetInventoryAllItems("aWQ="));
  Await(APIWrapper::GetInventoryAllItems("aWQ="));
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "POST #0: hw_id=aWQ=");
  EXPECT_EQ(lines[1], "<color=white>>>> #0 " + url + "</color>");
  EXPECT_EQ(lines[2], "<color=lime><<< #0 {\"returnCode\":0}</color>");
  EXPECT_EQ(lines[3], "POST #1: hw_id=aWQ=");
  // Searching backwards from position 0 can match only at the start, so this is a prefix check;
  // the text after the quote is left open. A time-out is logged under this label, although the
  // result code is TIME_OUT.
  EXPECT_EQ(lines[5].rfind("<color=red><<< #1 (NoInternet[ConnectionError]) '", 0), 0u) << lines[5];
  // The counter holds the number of the next request, which is 3 after requests 0, 1 and 2.
  EXPECT_EQ(APIWrapper::RequestIndex(), 3);
  const auto last = log.Lines().back().text;
  EXPECT_NE(last.find("<color=red><<< #2 (NOT_FOUND) '"), std::string::npos) << last;
}

// Each kind of part has its own form in the log: text is shown as it is, a file by name and length
// without its content, and other data as hex bytes.
TEST_F(ApiTest, FormLogShowsFilesByLengthAndOtherBytesInHex) {
  engine::ScopedLogCapture log;
  engine::MultipartPart raw = engine::MultipartPart::Text("blob", "");
  raw.contentType = "application/json";
  // Eleven bytes, one more than the log shows, so the line must list the first ten and end with
  // the dots and the full length.
  raw.data = {0x00, 0x01, 0xab, 0xff, 4, 5, 6, 7, 8, 9, 10};
  // Called directly with nothing sent, so the line carries 0, the number the first request would
  // get.
  APIWrapper::LogPostParams({APIWrapper::Text("a", "1"),
                             engine::MultipartPart::File("image_data", {1, 2, 3}, "dollimage.png"), raw});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text,
            "POST #0: a=1 | image_data=file[dollimage.png]len=3 | "
            "blob=0x00 0x01 0xAB 0xFF 0x04 0x05 0x06 0x07 0x08 0x09 ... len=11");
}

// The rows sit on or near the edges of the ranges. Only 200 counts as OK, while 204 is a success
// without being OK. 599 is still a server error and 600 belongs to no range. 4 and 600 still count
// as some code; in this table only 0 does not.
TEST_F(ApiTest, ResultCodesClassifyByRange) {
  struct Case {
    // A wide integer rather than the enum, so the table can hold numbers that have no name there.
    std::int64_t code;
    bool ok, success, redirect, client, server, any;
  };
  const Case cases[] = {{0, false, false, false, false, false, false},   {4, false, false, false, false, false, true},
                        {200, true, true, false, false, false, true},    {204, false, true, false, false, false, true},
                        {302, false, false, true, false, false, true},   {404, false, false, false, true, false, true},
                        {599, false, false, false, false, true, true},   {600, false, false, false, false, false, true}};
  for (const Case& c : cases) {
    const auto code = static_cast<ResponceCode>(c.code);
    EXPECT_EQ(APIWrapper::IsResponceOK(code), c.ok) << c.code;
    EXPECT_EQ(APIWrapper::IsSuccess(code), c.success) << c.code;
    EXPECT_EQ(APIWrapper::IsRedirection(code), c.redirect) << c.code;
    EXPECT_EQ(APIWrapper::IsClientError(code), c.client) << c.code;
    EXPECT_EQ(APIWrapper::IsServerError(code), c.server) << c.code;
    EXPECT_EQ(APIWrapper::IsResponceAnyCode(code), c.any) << c.code;
  }
  // A code with a name is printed by that name and one without as its decimal number, so 418 gives
  // "418".
  EXPECT_EQ(ResponceCodeName(ResponceCode::TIME_OUT), "TIME_OUT");
  EXPECT_EQ(ResponceCodeName(static_cast<ResponceCode>(418)), "418");
}

// Three things must hold together: the code is exactly OK, a record is present and its status is
// not negative. A good record that came with 201 is refused here, although IsSuccess is true
// across the 200 range.
TEST_F(ApiTest, WeeklyContestCallsSucceedOnlyWhenTheStatusSaysSo) {
  ContestTimeResponse good;
  good.returnCode = 0;
  ContestTimeResponse bad;
  bad.returnCode = -5;
  EXPECT_TRUE(APIWrapper::IsContestCallSuccessful(ApiResult<ContestTimeResponse>{ResponceCode::OK, good}));
  EXPECT_FALSE(APIWrapper::IsContestCallSuccessful(ApiResult<ContestTimeResponse>{ResponceCode::OK, bad}));
  EXPECT_FALSE(APIWrapper::IsContestCallSuccessful(ApiResult<ContestTimeResponse>{ResponceCode::OK, std::nullopt}));
  EXPECT_FALSE(APIWrapper::IsContestCallSuccessful(ApiResult<ContestTimeResponse>{static_cast<ResponceCode>(201), good}));
}

// The text has no spaces, puts inventory_id before quantity and has no object around the array. An
// empty list gives "[]" and not empty text, which matches the items field posted for an empty
// backup.
TEST(ListRequestTest, GivesACompactBareArray) {
  ListRequest<InventoryItemRequest> two({{"global_pet_1", 1}, {"global_dollstar", 1}});
  EXPECT_EQ(two.GetJsonArray(),
            R"([{"inventory_id":"global_pet_1","quantity":1},{"inventory_id":"global_dollstar","quantity":1}])");
  EXPECT_EQ(ListRequest<InventoryItemRequest>().GetJsonArray(), "[]");
}

TEST(ContestUploadTokenTest, DependsOnExactlyTheTenBytesFrom100) {
  // Long enough to have bytes on both sides of the ten that count.
  std::vector<std::uint8_t> upload(300);
  // Gives neighbouring bytes different values; the cast keeps the low eight bits, so index 100
  // holds 700 - 512 = 188.
  for (std::size_t i = 0; i < upload.size(); ++i) upload[i] = static_cast<std::uint8_t>(i * 7);
  const std::string token = ContestUploadToken::Compute(upload);
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Both ends of the upload and the two bytes right beside the range, 99 and 110. Inverting them
  // completely must leave the token as it was.
  for (std::size_t offset : {0u, 99u, 110u, 299u}) {
    auto changed = upload;
    changed[offset] ^= 0xff;
    EXPECT_EQ(ContestUploadToken::Compute(changed), token) << offset;
  }
  // Each of the ten bytes is changed alone, in a fresh copy and by a single bit, so a byte left
  // out of the calculation would show up.
  for (std::size_t offset = 100; offset < 110; ++offset) {
    auto changed = upload;
    changed[offset] ^= 0x01;
    EXPECT_NE(ContestUploadToken::Compute(changed), token) << offset;
  }
}

}  // namespace
}  // namespace game
