/*
 * Sends form posts to the user endpoints for registration, inventory backup and restore, and event
 * tracking, then checks both the JSON reply and what the server keeps behind Users(). A refusal
 * shows in the body's returnCode, so tables of bad forms are posted in a loop and compared by
 * code. After each table one look at the store shows that a refused form left nothing behind. Time
 * moves only through AdvanceSeconds, which makes day counts and event times exact.
 */
#include "ServerTestSupport.h"

namespace gameserver::test {
namespace {

class UserEndpoints : public ServerTest {
 protected:
  // These four fields are the required minimum: the refusal table below drops each in turn and
  // gets MissingField. A test that needs an optional field appends it to the returned list.
  std::vector<Section> Registration(const std::string& id) {
    return {{"package_id", "com.example.salon"}, {"hw_id", id}, {"version", "1.4.0"}, {"store", "PlayMarket"}};
  }
};

// The reply carries the code as a plain JSON number, so the enum has to become an int before the
// two can be compared.
int Code(ReturnCode code) { return static_cast<int>(code); }

TEST_F(UserEndpoints, RegistrationAnswersTheFullUserRecordAndKeepsTheUser) {
  const std::string id = UserId("dev-1");
  auto sections = Registration(id);
  sections.push_back({"fire_user_id", "fb-1"});
  const auto answer = Post("/get_user.php", sections);
  ASSERT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body["returnCode"], 0);
  const auto& data = answer.body["data"];
  EXPECT_TRUE(data["avatar"].is_string());
  EXPECT_EQ(data["segment"], "new");
  EXPECT_TRUE(data["segmentDescription"].is_string());
  for (const char* flag : {"is_mega_pay", "is_active_now", "is_frequent_buyer", "is_established"}) {
    EXPECT_TRUE(data["flags"][flag].is_boolean()) << flag;
  }
  // The clock has not moved since this first visit, so no day has passed yet.
  EXPECT_EQ(data["flags"]["days_in_play"], 0);

  // The lookup can come back empty, so the assertion has to stop the test before the fields are
  // read.
  const auto user = server_->Users().User(id);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->store, "PlayMarket");
  EXPECT_EQ(user->firebaseId, "fb-1");
  // No such id was sent. An absent optional field is kept as an empty string and does not fail the
  // registration.
  EXPECT_EQ(user->appsFlyerId, "");
}

TEST_F(UserEndpoints, ReturningUserCountsDaysFromTheFirstVisit) {
  const std::string id = UserId("dev-2");
  Post("/get_user.php", Registration(id));
  // 40 * 24 * 3600 is 3,456,000 seconds, exactly 40 days. The second registration must count from
  // the stored first visit; counting from the current one would give 0.
  AdvanceSeconds(40LL * 24 * 3600);
  const auto answer = Post("/get_user.php", Registration(id));
  EXPECT_EQ(answer.body["data"]["flags"]["days_in_play"], 40);
  EXPECT_EQ(answer.body["data"]["flags"]["is_established"], true);
  // The long gap moves the user out of the "new" segment, and being dormant does not exclude being
  // established.
  EXPECT_EQ(answer.body["data"]["segment"], "dormant");
  EXPECT_EQ(server_->Users().User(id)->visits, 2);
}

// One refused form: what names the case in a failure message, sections are posted exactly as
// listed, and expected is the code the reply must carry.
struct BadForm {
  const char* what;
  std::vector<Section> sections;
  ReturnCode expected;
};

TEST_F(UserEndpoints, RegistrationRefusesMissingAndMalformedFields) {
  const std::string id = UserId("dev-3");
  // Each row departs from a valid form in one respect. A required field left out gives
  // MissingField, while a field that is there but unusable gives MalformedField: empty, repeated,
  // of an unknown store, or sent with a file name. The optional fire_user_id may be absent but not
  // empty. The id of 22 letters and "==" is proper base64 for 16 bytes, so it gets past the base64
  // check and fails only because it belongs to no edition.
  const std::vector<BadForm> cases = {
      {"no package", {{"hw_id", id}, {"version", "1"}, {"store", "IOS"}}, ReturnCode::MissingField},
      {"no hw_id", {{"package_id", "p"}, {"version", "1"}, {"store", "IOS"}}, ReturnCode::MissingField},
      {"no version", {{"package_id", "p"}, {"hw_id", id}, {"store", "IOS"}}, ReturnCode::MissingField},
      {"no store", {{"package_id", "p"}, {"hw_id", id}, {"version", "1"}}, ReturnCode::MissingField},
      {"unknown store", {{"package_id", "p"}, {"hw_id", id}, {"version", "1"}, {"store", "Steam"}}, ReturnCode::MalformedField},
      {"empty value", {{"package_id", ""}, {"hw_id", id}, {"version", "1"}, {"store", "IOS"}}, ReturnCode::MalformedField},
      {"id not base64", {{"package_id", "p"}, {"hw_id", "dev-3"}, {"version", "1"}, {"store", "IOS"}}, ReturnCode::MalformedField},
      {"id of no edition", {{"package_id", "p"}, {"hw_id", std::string(22, 'A') + "=="}, {"version", "1"}, {"store", "IOS"}},
       ReturnCode::MalformedField},
      {"field twice", {{"package_id", "p"}, {"hw_id", id}, {"hw_id", id}, {"version", "1"}, {"store", "IOS"}},
       ReturnCode::MalformedField},
      {"text as file", {{"package_id", "p", "p.txt"}, {"hw_id", id}, {"version", "1"}, {"store", "IOS"}},
       ReturnCode::MalformedField},
      {"empty analytics id", {{"package_id", "p"}, {"hw_id", id}, {"version", "1"}, {"store", "IOS"}, {"fire_user_id", ""}},
       ReturnCode::MalformedField},
  };
  for (const auto& bad : cases) {
    const auto answer = Post("/get_user.php", bad.sections);
    // A refused form is still a successful HTTP exchange; the failure is told by returnCode alone.
    EXPECT_EQ(answer.status, 200) << bad.what;
    EXPECT_EQ(answer.body["returnCode"], Code(bad.expected)) << bad.what;
    EXPECT_TRUE(answer.body["message"].is_string()) << bad.what;
  }
  // The rows with a usable hw_id all share this id, so a single lookup after the loop covers them.
  EXPECT_FALSE(server_->Users().User(id)) << "no refused registration may create the user";
}

TEST_F(UserEndpoints, IdOfAnyEditionPassesUnlessEditionsAreNarrowed) {
  // UserId takes no edition, so the test encrypts the id itself with the build's key prefix and
  // IV.
  const auto secrets = ServerSecrets::FromBuild();
  const RemoteUserIdCodec codec(secrets.userIdKeyPrefix, secrets.userIdIv);
  const std::string vantorId = codec.Encrypt("dev-4", "Vantor");
  EXPECT_EQ(Post("/get_inventory.php", {{"hw_id", vantorId}}).body["returnCode"], 0);
  // The narrowed list applies from the next request on: the id accepted just above is now refused.
  server_->UserIds().SetEditions({"pomeli"});
  EXPECT_EQ(Post("/get_inventory.php", {{"hw_id", vantorId}}).body["returnCode"], Code(ReturnCode::MalformedField));
  // An empty list switches the edition check off; it does not mean that no edition is allowed. The
  // id posted next is the one that registration refuses as belonging to no edition.
  server_->UserIds().SetEditions({});
  EXPECT_EQ(Post("/get_inventory.php", {{"hw_id", std::string(22, 'A') + "=="}}).body["returnCode"], 0)
      << "with no editions any whole-block cipher text passes";
}

TEST_F(UserEndpoints, BackupsSumPerKeyAndRestoreListsKeysInFirstArrivalOrder) {
  const std::string id = UserId("dev-5");
  // The single-item form and the JSON list below add to the same sums. The star key gets 3 + 1 = 4
  // and the pet key 1 + 1 = 2, although the pet key occurs twice within one list.
  EXPECT_EQ(Post("/add_inventory.php", {{"hw_id", id}, {"inventory_id", "global_dollstar"}, {"quantity", "3"}}).body["returnCode"], 0);
  const std::string items = R"([{"inventory_id":"global_pet_1","quantity":1},{"inventory_id":"global_dollstar","quantity":1},)"
                            R"({"inventory_id":"global_pet_1","quantity":1}])";
  EXPECT_EQ(Post("/add_inventory.php", {{"hw_id", id}, {"items", items}}).body["returnCode"], 0);
  // An empty list is a valid backup that adds nothing, unlike a form with no item fields at all,
  // which is refused as MissingField.
  EXPECT_EQ(Post("/add_inventory.php", {{"hw_id", id}, {"items", "[]"}}).body["returnCode"], 0);

  const auto answer = Post("/get_inventory.php", {{"hw_id", id}});
  ASSERT_EQ(answer.body["returnCode"], 0);
  const nlohmann::json expected = nlohmann::json::parse(
      R"([{"inventory_id":"global_dollstar","quantity":4},{"inventory_id":"global_pet_1","quantity":2}])");
  // Comparing whole arrays checks the order too: the star key comes first because this earlier
  // single-item backup brought it, even though the list names the pet key first.
  EXPECT_EQ(answer.body["data"]["items"], expected);

  const auto one = Post("/get_inventory_quantity.php", {{"hw_id", id}, {"inventory_id", "global_pet_1"}});
  EXPECT_EQ(one.body["data"]["quantity"], 2);
}

TEST_F(UserEndpoints, RestoreOfAnUnknownUserIsAnEmptyList) {
  const auto answer = Post("/get_inventory.php", {{"hw_id", UserId("dev-new")}});
  EXPECT_EQ(answer.body["returnCode"], 0);
  // The type is checked separately because empty() is also true for a JSON null.
  EXPECT_TRUE(answer.body["data"]["items"].is_array());
  EXPECT_TRUE(answer.body["data"]["items"].empty());
}

TEST_F(UserEndpoints, SetInventoryReplacesWhatTheRestoreAnswers) {
  const std::string id = UserId("dev-6");
  Post("/add_inventory.php", {{"hw_id", id}, {"inventory_id", "global_pet_9"}, {"quantity", "1"}});
  // The earlier pet item must vanish, as this call replaces and does not add. For the repeated key
  // the last quantity wins, giving 2 and not 1 + 2 = 3, while the key keeps its first place in the
  // list.
  server_->Users().SetInventory(id, {{"Anna_hair_3", 1}, {"global_dollstar", 5}, {"Anna_hair_3", 2}});
  const auto answer = Post("/get_inventory.php", {{"hw_id", id}});
  const nlohmann::json expected =
      nlohmann::json::parse(R"([{"inventory_id":"Anna_hair_3","quantity":2},{"inventory_id":"global_dollstar","quantity":5}])");
  EXPECT_EQ(answer.body["data"]["items"], expected);
}

TEST_F(UserEndpoints, BackupRefusesBadFormsAndAddsNothingFromThem) {
  const std::string id = UserId("dev-7");
  // A quantity must be plain digits from 1 up to 2147483647, so a sign, a trailing letter, zero
  // and 2147483648 all fail. The two ways of naming items may not be mixed in one form. In the
  // last row the first item is good and the second bad, which shows that a list is taken whole or
  // not at all.
  const std::vector<BadForm> cases = {
      {"no hw_id", {{"inventory_id", "global_pet_1"}, {"quantity", "1"}}, ReturnCode::MissingField},
      {"no quantity", {{"hw_id", id}, {"inventory_id", "global_pet_1"}}, ReturnCode::MissingField},
      {"no item at all", {{"hw_id", id}}, ReturnCode::MissingField},
      {"quantity not a number", {{"hw_id", id}, {"inventory_id", "global_pet_1"}, {"quantity", "1x"}}, ReturnCode::MalformedField},
      {"quantity with plus", {{"hw_id", id}, {"inventory_id", "global_pet_1"}, {"quantity", "+1"}}, ReturnCode::MalformedField},
      {"quantity zero", {{"hw_id", id}, {"inventory_id", "global_pet_1"}, {"quantity", "0"}}, ReturnCode::MalformedField},
      {"quantity too big", {{"hw_id", id}, {"inventory_id", "global_pet_1"}, {"quantity", "2147483648"}}, ReturnCode::MalformedField},
      {"key with newline", {{"hw_id", id}, {"inventory_id", "global\npet"}, {"quantity", "1"}}, ReturnCode::MalformedField},
      {"both forms", {{"hw_id", id}, {"items", "[]"}, {"inventory_id", "global_pet_1"}}, ReturnCode::MalformedField},
      {"items not json", {{"hw_id", id}, {"items", "[{"}}, ReturnCode::MalformedField},
      {"items an object", {{"hw_id", id}, {"items", R"({"inventory_id":"a","quantity":1})"}}, ReturnCode::MalformedField},
      {"item without quantity", {{"hw_id", id}, {"items", R"([{"inventory_id":"a"}])"}}, ReturnCode::MalformedField},
      {"item quantity text", {{"hw_id", id}, {"items", R"([{"inventory_id":"a","quantity":"1"}])"}}, ReturnCode::MalformedField},
      {"second item bad",
       {{"hw_id", id}, {"items", R"([{"inventory_id":"global_pet_1","quantity":1},{"inventory_id":"","quantity":1}])"}},
       ReturnCode::MalformedField},
  };
  for (const auto& bad : cases) {
    EXPECT_EQ(Post("/add_inventory.php", bad.sections).body["returnCode"], Code(bad.expected)) << bad.what;
  }
  // An item kept from the half-good list would show up here.
  EXPECT_TRUE(server_->Users().Inventory(id).empty());
}

TEST_F(UserEndpoints, SumPastTheLargestQuantityIsRefusedAndKeepsTheOldSum) {
  const std::string id = UserId("dev-8");
  // Both amounts are valid alone, but 2147483000 + 1000 = 2147484000 passes the 32-bit limit of
  // 2147483647. The addition must be refused, neither wrapped nor cut to the limit.
  server_->Users().SetInventory(id, {{"global_dollstar", 2147483000}});
  const auto answer = Post("/add_inventory.php", {{"hw_id", id}, {"inventory_id", "global_dollstar"}, {"quantity", "1000"}});
  EXPECT_EQ(answer.body["returnCode"], Code(ReturnCode::MalformedField));
  EXPECT_EQ(server_->Users().Quantity(id, "global_dollstar"), 2147483000);
}

TEST_F(UserEndpoints, TrackedEventIsKeptWithItsParameters) {
  const std::string id = UserId("dev-9");
  const auto answer = Post("/track_event.php", {{"hardware_id", id}, {"event_type", "button_click"},
                                                {"event_data", R"({"button":"play","screen":"menu"})"}});
  EXPECT_EQ(answer.body["returnCode"], 0);
  const auto events = server_->Users().Events();
  // The size is asserted first because the lines below index the first event.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].hardwareId, id);
  EXPECT_EQ(events[0].eventType, "button_click");
  EXPECT_EQ(events[0].data["screen"], "menu");
  // The event is stamped with the server's clock, in milliseconds, which this test never moves.
  EXPECT_EQ(events[0].timeMs, kStartMs);
}

TEST_F(UserEndpoints, TrackerRefusesBadFormsAndTheUserFieldName) {
  const std::string id = UserId("dev-10");
  // The tracker names the user hardware_id, so the hw_id of the other endpoints counts as missing.
  // Event data must be a JSON object, and a number as a value inside it is refused.
  const std::vector<BadForm> cases = {
      {"hw_id instead of hardware_id", {{"hw_id", id}, {"event_type", "e"}, {"event_data", "{}"}}, ReturnCode::MissingField},
      {"no event type", {{"hardware_id", id}, {"event_data", "{}"}}, ReturnCode::MissingField},
      {"no event data", {{"hardware_id", id}, {"event_type", "e"}}, ReturnCode::MissingField},
      {"data not json", {{"hardware_id", id}, {"event_type", "e"}, {"event_data", "{oops"}}, ReturnCode::MalformedField},
      {"data an array", {{"hardware_id", id}, {"event_type", "e"}, {"event_data", "[]"}}, ReturnCode::MalformedField},
      {"data with a number", {{"hardware_id", id}, {"event_type", "e"}, {"event_data", R"({"n":1})"}}, ReturnCode::MalformedField},
  };
  for (const auto& bad : cases) {
    EXPECT_EQ(Post("/track_event.php", bad.sections).body["returnCode"], Code(bad.expected)) << bad.what;
  }
  EXPECT_TRUE(server_->Users().Events().empty());
}

}  // namespace
}  // namespace gameserver::test
