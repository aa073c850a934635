// The game-server endpoints: each builds its form in the server's order and posts it.

#include "net/APIWrapper.h"

namespace game {

namespace {

// The endpoint is read at each call, so a request goes to the server that is current when it is
// built. The parts are joined with no separator, so a slash between them has to come from one of
// them.
std::string Url(const char* path) { return APIWrapper::GetCurrentEndpoint() + path; }
// Widening to 64 bits lets the int arguments and the cast request types share one helper; -3
// becomes "-3".
std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

// The package id and version come from the shared settings, the rest from the caller.
// StartupAndRestory awaits this call before anything is restored.
engine::Task<ApiResult<UserResponse>> APIWrapper::GetUserInfo(std::string hardwareId, std::string marketType,
                                                             std::string appsFlyerID, std::string fireBaseID) {
  FormSections form;
  form.push_back(Text("package_id", settings_.packageId));
  form.push_back(Text("hw_id", hardwareId));
  form.push_back(Text("version", settings_.version));
  form.push_back(Text("store", marketType));
  // An empty id leaves its field out altogether instead of sending an empty value, so with both
  // ids empty the form ends at "store" and holds four fields.
  if (!appsFlyerID.empty()) form.push_back(Text("apflyer_user_id", appsFlyerID));
  if (!fireBaseID.empty()) form.push_back(Text("fire_user_id", fireBaseID));
  return Post<UserResponse>(Url(USER_CREATE_OR_GET), std::move(form));
}

engine::Task<ApiResult<BaseResponse>> APIWrapper::AddInventoryItem(std::string hardwareId, std::string inventoryId,
                                                                  int quantity) {
  FormSections form;
  form.push_back(Text("hw_id", hardwareId));
  form.push_back(Text("inventory_id", inventoryId));
  form.push_back(Text("quantity", Number(quantity)));
  return Post<BaseResponse>(Url(INVENTORY_ADD), std::move(form));
}

// This is no coroutine: the ids are copied into the form before the function returns, so the
// referenced vector need only live for the call itself.
engine::Task<ApiResult<BaseResponse>> APIWrapper::AddInventoryItemsOne(std::string hardwareId,
                                                                      const std::vector<std::string>& inventoryIds) {
  std::vector<InventoryItemRequest> items;
  items.reserve(inventoryIds.size());
  // A repeated id stays a separate entry: "a", "b", "a" gives three records of quantity 1, not one
  // "a" with 2.
  for (const auto& key : inventoryIds) items.emplace_back(key, 1);
  FormSections form;
  form.push_back(Text("hw_id", hardwareId));
  // GetJsonArray strips the wrapping object, so the field holds a bare array; an empty id list
  // still sends "[]".
  form.push_back(Text("items", ListRequest<InventoryItemRequest>(std::move(items)).GetJsonArray()));
  return Post<BaseResponse>(Url(INVENTORY_ADD), std::move(form));
}

// The reply's list can be absent even on success, so read it through Items() and test for null, as
// RestoryFromRemote does.
engine::Task<ApiResult<InventoryAllItemsResponse>> APIWrapper::GetInventoryAllItems(std::string hardwareId) {
  FormSections form;
  form.push_back(Text("hw_id", hardwareId));
  return Post<InventoryAllItemsResponse>(Url(INVENTORY_GET_ALL), std::move(form));
}

engine::Task<ApiResult<InventoryItemResponse>> APIWrapper::GetInventoryItem(std::string hardwareId,
                                                                           std::string inventoryId) {
  FormSections form;
  form.push_back(Text("hw_id", hardwareId));
  form.push_back(Text("inventory_id", inventoryId));
  return Post<InventoryItemResponse>(Url(INVENTORY_GET_AMOUNT), std::move(form));
}

engine::Task<ApiResult<BaseResponse>> APIWrapper::TrackEvent(std::string hardwareId, std::string eventType,
                                                            std::string data) {
  FormSections form;
  // The player id goes out as "hardware_id" here, but as "hw_id" in the user and inventory calls
  // and "user_id" in the fashion contest ones. The names are not interchangeable: keep the one
  // used with each address.
  form.push_back(Text("hardware_id", hardwareId));
  form.push_back(Text("event_type", eventType));
  form.push_back(Text("event_data", data));
  return Post<BaseResponse>(Url(TRACKER), std::move(form));
}

engine::Task<ApiResult<ContestTimeResponse>> APIWrapper::GetServerTimeFashingContest(std::string hardwareId) {
  FormSections form;
  // Several contest calls share the FASHION_CONTEST address and are told apart by this number. It
  // is the enum's own value, so renumbering ContestRequestType would change what is requested.
  form.push_back(Text("request_type", Number(static_cast<int>(ContestRequestType::GetServerTime))));
  form.push_back(Text("user_id", hardwareId));
  return Post<ContestTimeResponse>(Url(FASHION_CONTEST), std::move(form));
}

engine::Task<ApiResult<ContestContestantsResponse>> APIWrapper::GetContestantsDataFashingContest(
    std::string fwHardwareId, std::string packageName) {
  FormSections form;
  form.push_back(Text("request_type", Number(static_cast<int>(ContestRequestType::GetContestData))));
  form.push_back(Text("user_id", fwHardwareId));
  form.push_back(Text("package_name", packageName));
  return Post<ContestContestantsResponse>(Url(FASHION_CONTEST), std::move(form));
}

// The image is taken by value and moved into the file part, so a caller that moves its vector in
// avoids a copy. The code is passed through as given and has to be computed before the bytes are
// handed over.
engine::Task<ApiResult<ContestSendDollResponse>> APIWrapper::SendDollFashingContest(
    std::string fwHardwareId, std::vector<std::uint8_t> imageInfo, std::string ourMD5, int progressPoints) {
  FormSections form;
  form.push_back(Text("request_type", Number(static_cast<int>(ContestRequestType::SendContestant))));
  form.push_back(Text("user_id", fwHardwareId));
  form.push_back(engine::MultipartPart::File("image_data", std::move(imageInfo), "dollimage.png"));
  form.push_back(Text("code", ourMD5));
  form.push_back(Text("user_level", Number(progressPoints)));
  return Post<ContestSendDollResponse>(Url(FASHION_CONTEST), std::move(form));
}

// Giving and withdrawing a vote use the same request type; withdrawing differs only by the extra
// "cancel" field, which is otherwise absent, not "0". The result is a plain string, so
// BaseResponseCheckHelper cannot be applied to it.
engine::Task<ApiResult<std::string>> APIWrapper::VoteFashingContest(std::string fwHardwareId, int participantId,
                                                                   bool cancel) {
  FormSections form;
  form.push_back(Text("request_type", Number(static_cast<int>(ContestRequestType::VotePlus))));
  form.push_back(Text("user_id", fwHardwareId));
  form.push_back(Text("candidate_id", Number(participantId)));
  if (cancel) form.push_back(Text("cancel", "1"));
  return Post<std::string>(Url(FASHION_CONTEST), std::move(form));
}

// This call has an address of its own and sends no "request_type".
engine::Task<ApiResult<TopContestantsResponse>> APIWrapper::GetTopFromFashingWeekend(std::string fwHardwareId) {
  FormSections form;
  form.push_back(Text("user_id", fwHardwareId));
  return Post<TopContestantsResponse>(Url(FASHION_WEEKEND_TOP_DOLLS), std::move(form));
}

engine::Task<ApiResult<std::string>> APIWrapper::GetDebug1FashingWeekend(std::string fwHardwareId) {
  FormSections form;
  form.push_back(Text("request_type", Number(static_cast<int>(ContestRequestType::Debug1))));
  form.push_back(Text("user_id", fwHardwareId));
  return Post<std::string>(Url(FASHION_WEEKEND_LEGACY), std::move(form));
}

// The calls on INSTACONTEST_COMMON are told apart by a word in "action" instead of a number in
// "request_type".
engine::Task<ApiResult<InstaContestPrepeareResponse>> APIWrapper::GetInstaContestPrepeareInfo(std::string hardwareId) {
  FormSections form;
  form.push_back(Text("action", "contest_info"));
  form.push_back(Text("hardware_id", hardwareId));
  return Post<InstaContestPrepeareResponse>(Url(INSTACONTEST_COMMON), std::move(form));
}

engine::Task<ApiResult<InstaContestRegisterDollResponse>> APIWrapper::RegisterInstaContestDoll(std::string hardwareId,
                                                                                              std::string dollData) {
  FormSections form;
  form.push_back(Text("action", "register_doll"));
  form.push_back(Text("hardware_id", hardwareId));
  // Without doll data the request still goes out, with no "doll_text" field at all.
  if (!dollData.empty()) form.push_back(Text("doll_text", dollData));
  return Post<InstaContestRegisterDollResponse>(Url(INSTACONTEST_COMMON), std::move(form));
}

engine::Task<ApiResult<InstaContestParticipantsResponse>> APIWrapper::GetInstaContestParticipantDolls(
    std::string hardwareId) {
  FormSections form;
  form.push_back(Text("action", "get_group_dolls"));
  form.push_back(Text("hardware_id", hardwareId));
  return Post<InstaContestParticipantsResponse>(Url(INSTACONTEST_COMMON), std::move(form));
}

// Both numbers are sent unchanged, so the caller settles how many stars a vote may carry. The
// answer is a participant list like that of GetInstaContestParticipantDolls, not just a status.
engine::Task<ApiResult<InstaContestParticipantsResponse>> APIWrapper::GiveInstaContestVote(std::string hardwareId,
                                                                                          int participant_id,
                                                                                          int stars) {
  FormSections form;
  form.push_back(Text("action", "vote"));
  form.push_back(Text("hardware_id", hardwareId));
  form.push_back(Text("voted_participant_id", Number(participant_id)));
  form.push_back(Text("vote_count", Number(stars)));
  return Post<InstaContestParticipantsResponse>(Url(INSTACONTEST_COMMON), std::move(form));
}

engine::Task<ApiResult<InstaContestParticipantsResponse>> APIWrapper::GetInstaContestResults(std::string hardwareId) {
  FormSections form;
  form.push_back(Text("action", "get_results"));
  form.push_back(Text("hardware_id", hardwareId));
  return Post<InstaContestParticipantsResponse>(Url(INSTACONTEST_COMMON), std::move(form));
}

// The address alone selects this request, so no "action" is sent, and count goes first in the form
// as "limit".
engine::Task<ApiResult<InstaContestParticipantsResponse>> APIWrapper::GetInstaContestRandomDolls(std::string hardwareId,
                                                                                                int count) {
  FormSections form;
  form.push_back(Text("limit", Number(count)));
  form.push_back(Text("hardware_id", hardwareId));
  return Post<InstaContestParticipantsResponse>(Url(INSTACONTEST_GET_RANDOM_DOLLS), std::move(form));
}

}  // namespace game
